/*
 * Notes the values a plan held before it is taken online and later words, for the log, which of
 * them the ring replaced. NotePlanValues copies the settings out of one network into a
 * CSiltaPlanValues; StartReplacedLines compares that copy with the network the ring sent and
 * returns the lines to log. Between them, DeviceLine matches channels by identity and
 * ChannelValues compares their settings, while GlobalSetupLine handles the system setup and input
 * map. An empty text means "no difference" throughout. Neither entry point takes the network lock,
 * so a caller reading a live network must already hold it.
 */
#include "client/core/session/start_replaced.h"

#include "client/core/session/channel_place.h"
#include "model/device/device.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/gain_text.h"

namespace silta {
namespace {

// Either sentinel alone means no route, and both are tested before the indexes are raised by one
// for display: device 4, channel 0 reads "the route from ID 5 channel 1".
std::u16string RouteText(const CSiltaChannelSource& source) {
    if (source.device == CSiltaChannelSource::kNoDevice || source.channel == CSiltaChannelSource::kNoChannel)
        return u"no route";
    return u"the route from ID " + DecimalText(source.device + 1) + u" channel " + DecimalText(source.channel + 1);
}

std::u16string OnOff(uint8_t value) { return value ? u"on" : u"off"; }

// The separator goes in only between parts, so a text with no parts stays empty, which the callers
// test for.
void AppendPart(std::u16string& text, std::u16string_view part, std::u16string_view separator) {
    if (!text.empty()) text += separator;
    text += part;
}

// `ch` is the channel's index on the device now, which can differ from `was.ch`. Gain needs both
// sides to have one; a route is compared only for role 2, although the plan records a source for
// every channel.
std::u16string ChannelValues(const CSiltaPlanValues::Channel& was, const CSiltaDevice& device, int ch) {
    std::u16string values;
    if (was.hasGain && device.HasGain(ch) && device.GetGain(ch) != was.gain)
        AppendPart(values,
                   u"gain " + FormatGainDb(was.gain) + u", the device holds " + FormatGainDb(device.GetGain(ch)),
                   u"; ");
    if (was.hasPhantom && device.GetPhantom(ch) != was.phantom)
        AppendPart(values,
                   u"phantom power " + OnOff(was.phantom) + u", the device holds " + OnOff(device.GetPhantom(ch)),
                   u"; ");
    if (was.identity.role == 2) {
        CSiltaChannelSource source;
        device.GetSource(ch, source);
        if (source != was.source)
            AppendPart(values, RouteText(was.source) + u", the device holds " + RouteText(source), u"; ");
    }
    return values;
}

// `same[i]` is the device's index for the plan's channel i, negative when it has no counterpart.
// With same[0] = 4, plan channel 0 is compared with device channel 4, but the text names the
// plan's place.
std::u16string DeviceLine(const CSiltaPlanValues::Device& was, const CSiltaDevice& device, int slot) {
    std::vector<ChannelIdentity> planIds;
    for (const CSiltaPlanValues::Channel& c : was.channels) planIds.push_back(c.identity);
    const std::vector<int> same = SameChannels(planIds, ChannelIdentities(device));
    std::u16string text;
    for (size_t i = 0; i < was.channels.size() && i < same.size(); ++i) {
        // A channel that is neither an input nor an output is no channel a user sets.
        if (same[i] < 0 || was.channels[i].identity.role == 0) continue;
        const std::u16string values = ChannelValues(was.channels[i], device, same[i]);
        if (!values.empty())
            AppendPart(text, ChannelPlaceText(was.channels[i].identity, was.channels[i].ch) + u" (" + values + u")", u"; ");
    }
    // Video routes are matched by plain index and only counted, so three changed routes give "3
    // video routes". The list is empty for types without a video output map.
    int video = 0;
    for (size_t ch = 0; ch < was.videoSources.size(); ++ch)
        if (device.Video().GetSource(int(ch)) != was.videoSources[ch]) ++video;
    if (video) AppendPart(text, DecimalText(video) + (video == 1 ? u" video route" : u" video routes"), u"; ");
    if (text.empty()) return text;
    return u"ID " + DecimalText(slot + 1) + u" holds other values than the plan taken online; they are shown as the " +
           u"device holds them (" + text + u").";
}

std::u16string GlobalSetupLine(const CSiltaGlobalSetup& shown, const CSiltaGlobalSetup& held) {
    std::u16string text;
    const auto add = [&text](std::u16string_view what, int was, int now) {
        // Audio channels 56 in the plan and 64 in the ring give "audio channels 56, the ring holds
        // 64".
        if (was != now)
            AppendPart(text, std::u16string(what) + u" " + DecimalText(was) + u", the ring holds " + DecimalText(now),
                       u"; ");
    };
    const CSiltaSystemSetup& a = shown.system;
    const CSiltaSystemSetup& b = held.system;
    add(u"System Ethernet", a.systemEthernet, b.systemEthernet);
    add(u"fibre speed", a.fibreSpeed, b.fibreSpeed);
    add(u"sample rate", a.sampleRate, b.sampleRate);
    add(u"console control", a.digicoControl, b.digicoControl);
    add(u"audio channels", a.audioChannels, b.audioChannels);
    add(u"video channels", a.videoChannels, b.videoChannels);
    add(u"serial channels", a.serialChannels, b.serialChannels);
    for (int id = 0; id < CSiltaAudioInputMap::kEntryCount; ++id)
        add(u"input map ID " + DecimalText(id + 1), shown.inputMap.entries[size_t(id)], held.inputMap.entries[size_t(id)]);
    if (text.empty()) return text;
    return u"The ring holds another system setup or input map than the plan taken online; it is shown as the ring "
           u"holds it (" + text + u").";
}

}  // namespace

CSiltaPlanValues NotePlanValues(const CSiltaNetwork& network) {
    CSiltaPlanValues plan;
    // Without this mark StartReplacedLines returns nothing.
    plan.noted = true;
    plan.globalSetup = network.globalSetup;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        // An empty slot keeps its default entry, whose empty lists give DeviceLine nothing to
        // report.
        if (!device) continue;
        CSiltaPlanValues::Device& d = plan.devices[size_t(slot)];
        d.typeCode = device->typeCode;
        const std::vector<ChannelIdentity> identities = ChannelIdentities(*device);
        for (size_t i = 0; i < identities.size(); ++i) {
            const int ch = int(i);
            CSiltaPlanValues::Channel c;
            c.identity = identities[i];
            c.ch = ch;
            c.hasGain = device->HasGain(ch);
            // The phantom value is recorded regardless; this flag decides whether it is ever
            // compared.
            c.hasPhantom = identities[i].role == 1 && c.hasGain && HasPhantomSwitch(device->typeCode);
            c.gain = device->GetGain(ch);
            c.phantom = device->GetPhantom(ch);
            device->GetSource(ch, c.source);
            d.channels.push_back(c);
        }
        if (HasVideoOutputMap(device->typeCode))
            for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
                d.videoSources.push_back(device->Video().GetSource(ch));
    }
    return plan;
}

std::vector<std::u16string> StartReplacedLines(const CSiltaPlanValues& plan, const CSiltaNetwork& ring) {
    std::vector<std::u16string> lines;
    if (!plan.noted) return lines;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaPlanValues::Device& was = plan.devices[size_t(slot)];
        // The same type on both sides also keeps the recorded video indexes applicable to the
        // device.
        const CSiltaDevice* device = ring.GetDevice(slot);
        // Another device in the slot, or none, is said by the devices found.
        if (!device || device->typeCode != was.typeCode) continue;
        if (std::u16string line = DeviceLine(was, *device, slot); !line.empty()) lines.push_back(std::move(line));
    }
    if (std::u16string line = GlobalSetupLine(plan.globalSetup, ring.globalSetup); !line.empty())
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace silta
