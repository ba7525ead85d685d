/*
 * Builds and decodes the instructions that move a run of per-channel items in one block frame. A
 * read first builds its request, then checks that the caller's array matches in type and size, and
 * only then decodes items from the reply. A write checks its source, lets the base class lay out
 * the frame, and fills in the items afterwards. Frame code, item count and reply are kept in the
 * command object between the two calls, so a reply can be decoded only by the command that built
 * its request.
 */
#include "server/devicelink/instructions/instructions_channels.h"

#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/codecs/codec_levels.h"
#include "server/devicelink/codecs/codec_ring_channel.h"

namespace silta {
namespace {

constexpr uint8_t kAnalogBlockFlag = 0x40;  // ORed into the first channel's high byte
constexpr size_t kItems = 6;                // first item byte of a block frame

// Any non-zero param1 selects the second group, so 0xA2 becomes 0xA3.
uint8_t SecondGroup(uint8_t code, const DeviceInstruction& in) {
    return in.param1 ? uint8_t(code + 1) : code;
}

// The high byte comes first: 0x01, 0x2C gives 300. There is no bounds check here, so at + 1 must
// lie inside the frame.
uint16_t WordAt(std::span<const uint8_t> frame, size_t at) {
    return uint16_t(frame[at] << 8 | frame[at + 1]);
}

// A read's target must be the item array the instruction fills, with room for n items.
template <typename T>
bool Fits(const DeviceTarget& target, std::span<T> items, size_t n) {
    // With n = 0 the size test passes for any span, so the held type is tested as well to refuse a
    // target meant for another instruction.
    return std::holds_alternative<std::span<T>>(target) && items.size() >= n;
}

void PutWord(uint8_t* b, uint16_t v) {
    b[0] = uint8_t(v >> 8);
    b[1] = uint8_t(v);
}

}  // namespace

// ---- 18, 19 analog settings.

bool CSiltaPCommandAnalogSettingRead::BuildRequest(const DeviceInstruction& in) {
    return BuildBlockRead(in, 0x90, 1, kAnalogBlockFlag);
}

bool CSiltaPCommandAnalogSettingRead::DecodeReply(const DeviceTarget& target) {
    const std::span<AnalogChannelSetting> items = ItemsOf<AnalogChannelSetting>(target);
    // The target is measured before the first item is stored, so a refused target keeps its
    // contents.
    if (!Fits(target, items, BlockCount())) return false;
    const std::span<const uint8_t> frame = ReplyFrame();
    // The loop follows the number of items in the reply; array entries beyond it keep their old
    // values.
    const size_t n = ReplyItemCount(1);
    for (size_t i = 0; i < n; ++i) DecodeAnalogSetting(frame[kItems + i], items[i]);
    return true;
}

bool CSiltaPCommandAnalogSettingWrite::BuildRequest(const DeviceInstruction& in) {
    const std::span<const AnalogChannelSetting> items = ItemsOf<const AnalogChannelSetting>(in.source);
    // The source is checked first because the loop below indexes it up to count. The items can be
    // stored only once the frame has been allocated.
    if (items.size() < in.count || !BuildBlockWrite(in, 0x10, 1, kAnalogBlockFlag)) return false;
    for (size_t i = 0; i < in.count; ++i) RequestBytes()[kItems + i] = EncodeAnalogSetting(items[i]);
    return true;
}

// ---- output maps (20, 21, 29, 30, 34, 35).

bool CSiltaPCommandOutputMapRead::BuildRequest(const DeviceInstruction& in) {
    // DecodeReply uses this copy, so the request and its reply are handled under one setup even if
    // the stored one changes during the transfer.
    setup_ = GetCodecGlobalSetup();
    return BuildBlockRead(in, code_, 2);
}

bool CSiltaPCommandOutputMapRead::DecodeReply(const DeviceTarget& target) {
    const std::span<CSiltaChannelSource> items = ItemsOf<CSiltaChannelSource>(target);
    if (!Fits(target, items, BlockCount())) return false;
    const std::span<const uint8_t> frame = ReplyFrame();
    const size_t n = ReplyItemCount(2);
    // Items are two bytes wide, so item 2 is read from bytes 10 and 11.
    for (size_t i = 0; i < n; ++i) items[i] = DecodeRingChannel(setup_, WordAt(frame, kItems + 2 * i));
    return true;
}

bool CSiltaPCommandOutputMapWrite::BuildRequest(const DeviceInstruction& in) {
    const std::span<const CSiltaChannelSource> items = ItemsOf<const CSiltaChannelSource>(in.source);
    if (items.size() < in.count || !BuildBlockWrite(in, code_, 2)) return false;
    const CSiltaGlobalSetup setup = GetCodecGlobalSetup();
    for (size_t i = 0; i < in.count; ++i) PutWord(RequestBytes() + kItems + 2 * i, EncodeRingChannel(setup, items[i]));
    return true;
}

bool CSiltaPCommandAudioOutputMapMADICATRead::BuildRequest(const DeviceInstruction& in) {
    // The code must be set before the base builder runs, because that builder puts code_ into the
    // request.
    code_ = SecondGroup(0xA2, in);
    return CSiltaPCommandOutputMapRead::BuildRequest(in);
}

bool CSiltaPCommandAudioOutputMapMADICATWrite::BuildRequest(const DeviceInstruction& in) {
    code_ = SecondGroup(0x22, in);
    return CSiltaPCommandOutputMapWrite::BuildRequest(in);
}

// ---- levels (24, 31, 36).

bool CSiltaPCommandLevelRead::BuildRequest(const DeviceInstruction& in) { return BuildBlockRead(in, code_, 1); }

bool CSiltaPCommandLevelRead::DecodeReply(const DeviceTarget& target) {
    const std::span<int8_t> levels = ItemsOf<int8_t>(target);
    if (!Fits(target, levels, BlockCount())) return false;
    const std::span<const uint8_t> frame = ReplyFrame();
    const size_t n = ReplyItemCount(1);
    for (size_t i = 0; i < n; ++i) levels[i] = LevelFromCode(frame[kItems + i]);
    return true;
}

bool CSiltaPCommandAudioLevelMADICATRead::BuildRequest(const DeviceInstruction& in) {
    code_ = SecondGroup(0xC2, in);
    return CSiltaPCommandLevelRead::BuildRequest(in);
}

// ---- 46 video status.

bool CSiltaPCommandVideoStatusRead::BuildRequest(const DeviceInstruction& in) { return BuildBlockRead(in, 0xF3, 4); }

bool CSiltaPCommandVideoStatusRead::DecodeReply(const DeviceTarget& target) {
    const std::span<VideoStatusItem> items = ItemsOf<VideoStatusItem>(target);
    if (!Fits(target, items, BlockCount())) return false;
    const std::span<const uint8_t> frame = ReplyFrame();
    const size_t n = ReplyItemCount(4);
    for (size_t i = 0; i < n; ++i)
        items[i] = DecodeVideoStatusItem(frame.subspan(kItems + 4 * i).first<4>());
    return true;
}

// ---- 47, 48 video output map.

bool CSiltaPCommandVideoOutputMapRead::BuildRequest(const DeviceInstruction& in) { return BuildBlockRead(in, 0xB0, 2); }

bool CSiltaPCommandVideoOutputMapRead::DecodeReply(const DeviceTarget& target) {
    const std::span<int32_t> items = ItemsOf<int32_t>(target);
    if (!Fits(target, items, BlockCount())) return false;
    const std::span<const uint8_t> frame = ReplyFrame();
    const size_t n = ReplyItemCount(2);
    // The word is unsigned, so a result lies in 0..65535 and is never negative.
    for (size_t i = 0; i < n; ++i) items[i] = WordAt(frame, kItems + 2 * i);
    return true;
}

bool CSiltaPCommandVideoOutputMapWrite::BuildRequest(const DeviceInstruction& in) {
    const std::span<const int32_t> items = ItemsOf<const int32_t>(in.source);
    if (items.size() < in.count || !BuildBlockWrite(in, 0x30, 2)) return false;
    // The cast keeps the low 16 bits: -1 is sent as 0xFF, 0xFF and would be read back as 65535.
    for (size_t i = 0; i < in.count; ++i) PutWord(RequestBytes() + kItems + 2 * i, uint16_t(items[i]));
    return true;
}

}  // namespace silta
