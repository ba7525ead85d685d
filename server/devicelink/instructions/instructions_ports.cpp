/*
 * Builds and decodes the instructions that read and write a device's port, stream and card setup.
 * Several of them share one frame code and length, and differ only in how the data bytes are laid
 * out. The settings record is input as well as output: its type code picks the layout and its
 * sample rate takes part in coding the streams, so both must be set before a reply is decoded.
 * Writes allocate the frame first, fill unused data bytes with 0xFF where the layout has gaps, and
 * then encode over them.
 */
#include "server/devicelink/instructions/instructions_ports.h"

#include <algorithm>

#include "model/settings/device_value_coding.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_ports.h"

namespace silta {
namespace {

constexpr uint32_t kBlockFrame = 21;  // 16 data bytes from byte 4
constexpr uint32_t kWriteReply = 5;
constexpr uint32_t kSpecialWriteReply = 6;
constexpr uint32_t kMadiCatFrame = 37;  // 32 data bytes from byte 4
constexpr size_t kCardIdOffset = 6;     // within the pairs' data: byte 10, or 11 in the special block

const CSiltaLocalSettings* SourceSettings(const DeviceInstruction& in) {
    return RecordOf<const CSiltaLocalSettings>(in.source);
}

// Port pairs (and the card ID) from `data`, the first data byte of the pairs.
void EncodePortPairs(const CSiltaLocalSettings& s, uint8_t* data) {
    // Only the bytes of existing pairs are written; the caller fills the rest beforehand. Eight
    // pairs take offsets 0 to 15, three pairs end at offset 5.
    const int pairs = PortPairCount(s.typeCode);
    for (int i = 0; i < pairs; ++i) {
        data[2 * i] = EncodeModuleKind(s.modules[size_t(i)]);
        data[2 * i + 1] = EncodePortLayout(s.modules[size_t(i)].layout);
    }
    // Offset 6 would be the kind byte of a fourth pair, so a type with a card ID has to stay at
    // three pairs.
    if (CarriesCardId(s.typeCode)) data[kCardIdOffset] = EncodeIdPlusOne(s.parentId);
}

// Byte i of an accepted reply frame; 0 beyond it.
uint8_t At(std::span<const uint8_t> frame, size_t i) { return i < frame.size() ? frame[i] : uint8_t(0); }

// The offset is clamped because subspan past the end is undefined; a pair starting beyond the
// frame is looked up in an empty span.
CSiltaModuleCode PairAt(std::span<const uint8_t> frame, size_t at) {
    return PortPairOf(frame.subspan(std::min(at, frame.size())), 0);
}

// The number of pairs comes from the record's type code, not from the reply. For a type without a
// card ID, parentId stays as it was.
void DecodePortPairs(CSiltaLocalSettings& s, std::span<const uint8_t> frame, size_t first) {
    const int pairs = PortPairCount(s.typeCode);
    for (int i = 0; i < pairs; ++i) s.modules[size_t(i)] = PairAt(frame, first + 2 * size_t(i));
    if (CarriesCardId(s.typeCode)) s.parentId = DecodeIdPlusOne(At(frame, first + kCardIdOffset));
}

// firstEntry shifts only the table side; the bytes start at data[0]. With firstEntry 2 and count
// 2, entries 2 and 3 go to data[0] to data[3].
void EncodeStreams(const CSiltaStreamTable& table, size_t firstEntry, size_t count, uint8_t sampleRate,
                   uint8_t* data) {
    for (size_t i = 0; i < count; ++i) {
        const CSiltaStreamEntry& e = table.entries[firstEntry + i];
        data[2 * i] = EncodeStreamMode(e.standard);
        data[2 * i + 1] = EncodeStreamCount(sampleRate, e.channels);
    }
}

// Bytes missing from the frame are decoded as zeros, so count entries are overwritten even when
// the frame is short. A caller that wants to keep the old ones must lower count.
void DecodeStreams(CSiltaStreamTable& table, size_t firstEntry, size_t count, uint8_t sampleRate,
                   std::span<const uint8_t> frame, size_t first) {
    for (size_t i = 0; i < count; ++i)
        table.entries[firstEntry + i] =
            DecodeStreamEntry(sampleRate, At(frame, first + 2 * i), At(frame, first + 2 * i + 1));
}

uint8_t SampleRateOf(const CSiltaLocalSettings& s) { return s.globalSetup.system.sampleRate; }

}  // namespace

int PortPairCount(DeviceTypeCode type) {
    // This test comes first and wins: a type that matches it has eight pairs whatever the card ID
    // test would say.
    if (IsFxCardType(type) || IsKw57RFxType(type)) return 8;
    if (CarriesCardId(type)) return 3;
    return 4;
}

bool CarriesCardId(DeviceTypeCode type) {
    // The exclusions override the rest, so 46 and 70 carry no card ID even if they count as card
    // satellites, while 66 and 67 need not be satellites to qualify.
    return !IsFxCardType(type) && type != 46 && type != 70 &&
           (IsCardSatelliteType(type) || type == 66 || type == 67);
}

bool HasMadiCatPortPairs(DeviceTypeCode type) { return IsMadiFxType(type); }

// ---- 14, 15 port setup: pairs from byte 4, card ID at byte 10.

bool CSiltaPCommandPortSetupRead::BuildRequest(const DeviceInstruction& in) {
    // The MADI, card and HJ6 reads send this same code and length, so the decoder chosen by the
    // instruction number alone gives the 16 bytes their meaning.
    return BuildFixedRead(in, 0x85, kBlockFrame);
}

bool CSiltaPCommandPortSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    DecodePortPairs(*out, ReplyFrame(), 4);
    return true;
}

bool CSiltaPCommandPortSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s || !BuildFixedWrite(in, 0x05, kBlockFrame, kWriteReply)) return false;
    // The fill must precede the encoding, which it would otherwise erase. For three pairs and a
    // card ID, bytes 11 to 19 stay 0xFF.
    std::fill_n(RequestBytes() + 4, 16, uint8_t(0xFF));
    EncodePortPairs(*s, RequestBytes() + 4);
    return true;
}

// ---- 25, 26 MADI setup: 8 stream entries from byte 4.

bool CSiltaPCommandPortMADISetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x85, kBlockFrame);
}

bool CSiltaPCommandPortMADISetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    DecodeStreams(out->madiStreams, 0, 8, SampleRateOf(*out), ReplyFrame(), 4);
    return true;
}

bool CSiltaPCommandPortMADISetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s || !BuildFixedWrite(in, 0x05, kBlockFrame, kWriteReply)) return false;
    // Eight entries of two bytes cover bytes 4 to 19 completely, so no 0xFF fill is needed.
    EncodeStreams(s->madiStreams, 0, 8, SampleRateOf(*s), RequestBytes() + 4);
    return true;
}

// ---- 27, 28 card setup: card code at bytes 4 and 5, card ID at byte 10.

bool CSiltaPCommandCardSetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x85, kBlockFrame);
}

bool CSiltaPCommandCardSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    out->consoleCard = DecodeCardCode(ReplyByte(4), ReplyByte(5));
    // Unlike the port setup decoder, this one takes the card ID whatever the record's type.
    out->parentId = DecodeIdPlusOne(ReplyByte(10));
    return true;
}

bool CSiltaPCommandCardSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s || !BuildFixedWrite(in, 0x05, kBlockFrame, kWriteReply)) return false;
    uint8_t* b = RequestBytes();
    // Bytes 6 to 9 and 11 to 19 keep this value.
    std::fill_n(b + 4, 16, uint8_t(0xFF));
    b[4] = EncodeCardKind(s->consoleCard.kind);
    b[5] = s->consoleCard.number;
    b[10] = EncodeIdPlusOne(s->parentId);
    return true;
}

// ---- 32, 33 MADI CAT block: seven pairs and streams 2 and 3, or streams 0..7.

bool CSiltaPCommandPortMADICATSetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x87, kMadiCatFrame);
}

bool CSiltaPCommandPortMADICATSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    const uint8_t rate = SampleRateOf(*out);
    if (HasMadiCatPortPairs(out->typeCode)) {
        // The pairs take bytes 4 to 17, bytes 18 and 19 are skipped, and streams 2 and 3 follow at
        // 20 to 23. The other streams in the record are left alone.
        for (size_t i = 0; i < 7; ++i) out->modules[i] = PairAt(ReplyFrame(), 4 + 2 * i);
        DecodeStreams(out->madiCatStreams, 2, 2, rate, ReplyFrame(), 20);
    } else {
        DecodeStreams(out->madiCatStreams, 0, 8, rate, ReplyFrame(), 4);
    }
    return true;
}

bool CSiltaPCommandPortMADICATSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s || !BuildFixedWrite(in, 0x07, kMadiCatFrame, kWriteReply)) return false;
    uint8_t* data = RequestBytes() + 4;
    // With pairs, data bytes 14, 15 and 20 to 31 stay 0xFF; with eight streams, bytes 16 to 31 do.
    std::fill_n(data, 32, uint8_t(0xFF));
    const uint8_t rate = SampleRateOf(*s);
    if (HasMadiCatPortPairs(s->typeCode)) {
        for (size_t i = 0; i < 7; ++i) {
            data[2 * i] = EncodeModuleKind(s->modules[i]);
            data[2 * i + 1] = EncodePortLayout(s->modules[i].layout);
        }
        // Offset 16 is frame byte 20, where the read decoder looks for streams 2 and 3.
        EncodeStreams(s->madiCatStreams, 2, 2, rate, data + 16);
    } else {
        EncodeStreams(s->madiCatStreams, 0, 8, rate, data);
    }
    return true;
}

// ---- 42, 43 HJ6 port: operation at byte 4, in and out counts and starts at 6..9.

bool CSiltaPCommandPortSetupHJ6Read::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x85, kBlockFrame);
}

bool CSiltaPCommandPortSetupHJ6Read::DecodeReply(const DeviceTarget& target) {
    CSiltaAuxPortSetup* out = RecordOf<CSiltaAuxPortSetup>(target);
    if (!out) return false;
    // Byte 5 is not used. The counts and starts are stored as received, with no range check.
    out->tovaInCount = ReplyByte(6);
    out->tovaInStart = ReplyByte(7);
    out->tovaOutCount = ReplyByte(8);
    out->tovaOutStart = ReplyByte(9);
    out->tovaOperation = ReplyByte(4);
    return true;
}

bool CSiltaPCommandPortSetupHJ6Write::BuildRequest(const DeviceInstruction& in) {
    const CSiltaAuxPortSetup* aux = RecordOf<const CSiltaAuxPortSetup>(in.source);
    if (!aux || !BuildFixedWrite(in, 0x05, kBlockFrame, kWriteReply)) return false;
    const std::array<uint8_t, 16> block = Hj6PortBlock(*aux);
    std::copy(block.begin(), block.end(), RequestBytes() + 4);
    return true;
}

// ---- 51, 52 special port block: byte 4 = 0, pairs from byte 5, card ID at byte 11.

bool CSiltaPCommandPortSetupSpecialRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x8B, 0, 22);
}

bool CSiltaPCommandPortSetupSpecialRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    // Starting one byte later than the plain port setup also moves the card ID, from byte 10 to
    // 11.
    DecodePortPairs(*out, ReplyFrame(), 5);
    return true;
}

bool CSiltaPCommandPortSetupSpecialWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s || !BuildFixedWrite(in, 0x0B, 22, kSpecialWriteReply)) return false;
    // The fill starts at byte 5 to keep clear of byte 4, which is not pair data, and ends at byte
    // 20, just before the last byte of the 22-byte frame.
    std::fill_n(RequestBytes() + 5, 16, uint8_t(0xFF));
    EncodePortPairs(*s, RequestBytes() + 5);
    return true;
}

// ---- 53, 54 special MADI block: byte 4 = 1 for 16 entries (type 119), entries from 5.

bool CSiltaPCommandPortMADISetupSpecialRead::BuildRequest(const DeviceInstruction& in) {
    // A read has no settings record while its request is built, so the caller must pass the device
    // type in param1; the write takes it from its source.
    const bool sixteen = in.param1 == kSixteenStreamType;
    // The lengths are five leading bytes, two bytes per entry and one closing byte: 5 + 32 + 1 =
    // 38 and 5 + 16 + 1 = 22.
    return BuildFixedRead(in, 0x8B, sixteen ? 1 : 0, sixteen ? 38 : 22);
}

bool CSiltaPCommandPortMADISetupSpecialRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    // Never more entries than the reply holds.
    const size_t room = (std::max<size_t>(ReplyFrame().size(), 6) - 6) / 2;
    // The reply's own byte 4 decides, not param1. A 22-byte reply has room for 8 entries, so a 1
    // in byte 4 cannot make it yield 16. Under 6 bytes the room is 0, because the max keeps the
    // unsigned subtraction from wrapping.
    const size_t entries = std::min<size_t>(ReplyByte(4) == 1 ? 16 : 8, room);
    // After an 8-entry reply, entries 8 to 15 of the table keep their old values.
    DecodeStreams(out->madiStreams, 0, entries, SampleRateOf(*out), ReplyFrame(), 5);
    return true;
}

bool CSiltaPCommandPortMADISetupSpecialWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = SourceSettings(in);
    if (!s) return false;
    const bool sixteen = s->typeCode == kSixteenStreamType;
    if (!BuildFixedWrite(in, 0x0B, sixteen ? 38 : 22, kSpecialWriteReply)) return false;
    // This byte has to agree with the frame length chosen above, since it tells how many entries
    // follow.
    RequestBytes()[4] = sixteen ? 1 : 0;
    EncodeStreams(s->madiStreams, 0, sixteen ? 16 : 8, SampleRateOf(*s), RequestBytes() + 5);
    return true;
}

}  // namespace silta
