/*
 * Walks all devices, resets routing sources and video values that have no list entry, and builds
 * one message from what it changed. Every such value is repaired, even when the message only
 * counts it. The empty text means nothing was changed, and OnOpenDocument relies on that to decide
 * whether the document is marked modified.
 */
#include "client/core/document/legacy_value_repairs.h"

#include <vector>

#include "client/core/session/channel_place.h"
#include "model/device/channel_identity.h"
#include "model/text/script_format.h"

namespace silta {
namespace {

constexpr uint8_t kLastRingSlot = 23;
// Beyond this many lines, the rest are counted: a damaged file could name hundreds.
constexpr size_t kMostLines = 12;

bool OutsideRing(const CSiltaChannelSource& source) {
    // Slot 23 passes, 24 is reset, and the "no device" value is left alone although it is larger
    // than 23.
    return source.device > kLastRingSlot && source.device != CSiltaChannelSource::kNoDevice;
}

bool OutsideVideoList(uint8_t value) { return value > 2 && value != CSiltaLocalSettings::kVideoDisabled; }

}  // namespace

std::u16string RepairLegacyValuesOutsideLists(CSiltaNetwork& network) {
    std::vector<std::u16string> lines;
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        CSiltaDevice& device = *network.GetDeviceAt(n);
        // Slots count from 0 but are shown from 1, so device id 0 reads "ID 1".
        const std::u16string id = u"ID " + DecimalText(device.id + 1);
        const std::vector<ChannelIdentity> identities = ChannelIdentities(device);
        for (size_t i = 0; i < identities.size(); ++i) {
            if (identities[i].role != 2) continue;  // only outputs are routed
            // The position in the identity list serves as the channel number.
            const int ch = int(i);
            CSiltaChannelSource source;
            device.GetSource(ch, source);
            if (!OutsideRing(source)) continue;
            // The line is built before the reset, as it quotes the old value.
            lines.push_back(id + u" " + ChannelPlaceText(identities[i], ch) + u": routing source slot " +
                            DecimalText(source.device) + u", set to \"None\"");
            device.SetSource(ch, CSiltaChannelSource{});
        }
        // The entries hold references, so setting the value in the loop below changes the device
        // itself.
        const struct {
            uint8_t& value;
            const char16_t* name;
        } videos[] = {{device.videoA, u"first"}, {device.videoB, u"second"}};
        for (const auto& video : videos) {
            if (!OutsideVideoList(video.value)) continue;
            lines.push_back(id + u": " + video.name + u" video value " + DecimalText(video.value) +
                            u", set to \"Disabled\"");
            video.value = CSiltaLocalSettings::kVideoDisabled;
        }
    }
    if (lines.empty()) return {};
    std::u16string text = u"The following values of the file are outside their lists and were set when loading "
                          u"configuration:";
    for (size_t i = 0; i < lines.size() && i < kMostLines; ++i) text += u"\n     - " + lines[i] + u";";
    // With 15 repairs the message lists 12 and ends with "3 more".
    if (lines.size() > kMostLines) text += u"\n     - " + DecimalText(int(lines.size() - kMostLines)) + u" more;";
    // Each list line ends in a semicolon, so this turns the last one into the full stop, whichever
    // line came last.
    text.back() = u'.';
    return text;
}

}  // namespace silta
