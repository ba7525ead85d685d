/*
 * Merges a client's device into one whose cards may differ. When the setups differ, a scratch
 * device is built with the held type and settings, filled with the held values and then overlaid
 * with the client's wherever a channel has a counterpart. That scratch device is what MergeDevice
 * receives, and the held device is not changed before that call. Values without a counterpart are
 * gathered as text along the way and logged last.
 */
#include "server/devicelink/writer/merge_held_cards.h"

#include <string>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/factory/device_factory.h"
#include "model/records/channel_source.h"
#include "platform/log.h"
#include "server/devicelink/reader/pending_changes.h"
#include "server/devicelink/writer/comparator.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/devicelink/writer/writer_merge.h"

namespace silta {
namespace {

// What a sent channel carries that a merge would take.
uint8_t CarriedBy(const CSiltaDevice& d, int ch, int8_t role) {
    uint8_t flags = 0;
    if (d.HasGain(ch)) flags |= kChannelFlagGainPad;
    CSiltaChannelSource source;
    d.GetSource(ch, source);
    if (role == 2 && source != CSiltaChannelSource{}) flags |= kChannelFlagSource;
    return flags;
}

}  // namespace

void MergeIntoHeldCards(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who,
                        bool markDirty) {
    if (DevicesMatch(config, client)) {
        MergeDevice(config, client, who, markDirty);
        return;
    }
    // The sent values laid onto a device with the held cards, which starts as the server
    // holds it, so that a channel nothing was sent for keeps its values.
    const std::unique_ptr<CSiltaDevice> sent = CreateDevice(config.typeCode);
    if (!sent) return;
    sent->id = config.id;
    // The settings must come before any channel value: applying them makes the model rebuild its
    // channels, and the identities taken from this device below depend on that layout.
    sent->ApplyLocalSettings(config.Settings());
    const int held = int(config.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < held; ++ch) {
        sent->SetName(ch, config.GetName(ch));
        sent->SetPhantom(ch, config.GetPhantom(ch));
        CSiltaChannelSource source;
        config.GetSource(ch, source);
        sent->SetSource(ch, source);
    }
    TakePadsThenGains(*sent, config, held);

    const std::vector<ChannelIdentity> from = ChannelIdentities(client);
    // same[i] is the held channel that corresponds to the client's channel i, or negative when
    // there is none. If same[8] is 0, the client's values at 8 land on channel 0.
    const std::vector<int> same = SameChannels(from, ChannelIdentities(*sent));
    std::string dropped;
    for (size_t ch = 0; ch < from.size(); ++ch) {
        const int c = int(ch);
        const int to = same[ch];
        if (to >= 0) {
            sent->SetPad(to, client.GetPad(c));
            continue;
        }
        const ChannelIdentity& id = from[ch];
        const uint8_t carried = CarriedBy(client, c, id.role);
        const std::u16string name = client.GetName(c);
        // An unmatched channel with no flag and no name would add nothing to the warning.
        if (!carried && name.empty()) continue;
        dropped += (dropped.empty() ? "" : "; ") + DescribeChannel(id, client.GetIndexInGroup(c), c, carried, name);
    }
    // Gains after every PAD: a dual-mic PAD moves its partner's gain, which then takes its own.
    for (size_t ch = 0; ch < from.size(); ++ch) {
        const int c = int(ch);
        const int to = same[ch];
        if (to < 0) continue;
        sent->SetGain(to, client.GetGain(c));
        sent->SetPhantom(to, client.GetPhantom(c));
        CSiltaChannelSource source;
        client.GetSource(c, source);
        sent->SetSource(to, source);
        sent->SetName(to, client.GetName(c));
    }
    sent->SetName(client.GetDeviceName());
    for (int ch = 0; ch < CopiedVideoChannelCount(client.typeCode); ++ch) {
        CSiltaVideoChannelRecord record;
        if (client.Video().GetRecord(ch, record)) (void)sent->Video().SetRecord(ch, record);
    }
    // Both devices now have the same type and settings, so equal channel numbers mean equal
    // channels in this merge.
    MergeDevice(config, *sent, who, markDirty);
    if (!dropped.empty())
        LogWarning("ID " + std::to_string(config.id + 1) + " is not on the ring and holds other cards than the " +
                   "network sent: what was sent for the channels it does not have was not kept (" + dropped + ").");
}

}  // namespace silta
