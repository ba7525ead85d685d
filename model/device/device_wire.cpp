// The configuration form (client to server) and the state form (server to client).

#include <algorithm>
#include <bit>

#include "model/device/device.h"
#include "model/settings/revision.h"
#include "model/settings/settings_wire.h"
#include "model/traits/device_type_traits.h"
#include "platform/process_kind.h"

namespace silta {

namespace {


// The models that carry their analog channels in the Tova port group.
bool WalksGroupZeroInputs(DeviceTypeCode type) { return IsMadiFxType(type); }

// Keeps stream loops inside the entry tables: a negative count gives no pairs and a large one
// stops at the table size. Writer and reader both go through here, so they agree on the number of
// pairs.
int StreamPairs(int count) { return std::clamp(count, 0, CSiltaStreamTable::kEntryCount); }

bool WritePair(CSiltaDataBuffer& b, uint8_t first, uint8_t second) {
    return b.WriteByte(first) && b.WriteByte(second);
}

// Both bytes are fetched before either output is set, so a failed read leaves the caller's values
// alone.
bool ReadPair(CSiltaDataBuffer& b, uint8_t& first, uint8_t& second) {
    uint8_t pair[2];
    if (!b.ReadBytePair(pair)) return false;
    first = pair[0];
    second = pair[1];
    return true;
}

// The name units (terminator included) of the configuration-form channel entry next in
// `b` (name, gain, phantom, PAD), or -1 when the entry is not all there.
int EntryNameUnits(const CSiltaDataBuffer& b) {
    // Peeks at the low-byte-first length without moving the read position. A length of 5 needs 2 +
    // 10 + 3 = 15 bytes: the length itself, five two-byte units and the three values.
    if (b.Remaining() < 2) return -1;
    const uint8_t* at = b.Data() + b.ReadPosition();
    const uint32_t units = uint32_t(at[0]) | uint32_t(at[1]) << 8;
    return b.Remaining() >= 2 + 2 * units + 3 ? int(units) : -1;
}

// The byte is consumed even when it does not match, so a caller can't try another tag after a
// false result.
bool ExpectTag(CSiltaDataBuffer& b, uint8_t tag) {
    uint8_t got = 0;
    return b.ReadByte(got) && got == tag;
}

// Clears the applying-update flag on every way out of a short update.
class ApplyingUpdateScope {
public:
    // The destructor sets 0 instead of restoring the earlier value, so two scopes on one flag must
    // not be nested. Copying is deleted because a copy's destructor would clear the flag early.
    explicit ApplyingUpdateScope(uint8_t& flag) : flag_(flag) { flag_ = 1; }
    ~ApplyingUpdateScope() { flag_ = 0; }
    ApplyingUpdateScope(const ApplyingUpdateScope&) = delete;
    ApplyingUpdateScope& operator=(const ApplyingUpdateScope&) = delete;

private:
    uint8_t& flag_;
};

}  // namespace

// Lists channel numbers in input order. The group 0 types go from group input to device input to
// channel; other types map each device input directly. A negative group count is treated as none.
std::vector<int> CSiltaDevice::AnalogSectionChannels() const {
    std::vector<int> channels;
    if (WalksGroupZeroInputs(typeCode)) {
        const int n = std::max(GetGroupInputCount(0), 0);
        for (int i = 0; i < n; ++i) channels.push_back(InputToChannel(GroupInputToInput(i, 0)));
    } else {
        const int n = int(GetInputCount(kAllChannelsKind));
        for (int i = 0; i < n; ++i) channels.push_back(InputToChannel(i));
    }
    return channels;
}

// Writes an entry per channel (name, gain, phantom, PAD) and then a source per output. No counts
// go on the wire, so the reading device must arrive at the same channel and output numbers by
// itself.
bool CSiltaDevice::WriteChannelSection(CSiltaDataBuffer& b) const {
    channelMap_.Refresh(*this, true);
    const std::vector<CSiltaDeviceChannelMap::Channel>& channels = channelMap_.Channels();
    const int count = int(channels.size());
    for (int ch = 0; ch < count; ++ch) {
        // A plain record gives its fields without a route or a copy.
        if (const CSiltaChannelRecord* record = channels[size_t(ch)].record) {
            const bool analog = channels[size_t(ch)].analog;
            if (!b.WriteString(record->name)) return false;
            uint8_t* out = b.WriteSpace(3);
            if (!out) return false;
            // Channels without analog settings still send three bytes, with neutral values,
            // because the reader expects the same entry shape for each channel.
            out[0] = uint8_t(analog ? record->gain : neutral::kGain);
            out[1] = analog ? record->phantom : neutral::kByte;
            out[2] = analog ? record->pad : neutral::kByte;
            continue;
        }
        if (!b.WriteString(GetName(ch)) || !b.WriteByte(uint8_t(GetGain(ch))) || !b.WriteByte(GetPhantom(ch)) ||
            !b.WriteByte(GetPad(ch))) {
            return false;
        }
    }
    const std::vector<CSiltaChannelRecord*>& outputs = channelMap_.Outputs();
    for (size_t n = 0; n < outputs.size(); ++n) {
        // An output without a plain record has its source fetched through the ordinary getter, by
        // channel number.
        CSiltaChannelSource source;
        if (const CSiltaChannelRecord* record = outputs[n])
            source = record->source;
        else
            GetSource(OutputToChannel(int(n)), source);
        if (!WriteChannelSource(b, source)) return false;
    }
    return true;
}

// Reads what WriteChannelSection wrote, using this device's own counts, so its layout must match
// the sender's beforehand. The donor lends only name storage and may be null. On failure the
// channels read so far keep their new values.
bool CSiltaDevice::ReadChannelSection(CSiltaDataBuffer& b, CSiltaDevice* donor) {
    const int window = EffectiveLevelWindow();
    const int count = int(GetChannelCount(kAllChannelsKind));
    const int donorCount = donor ? int(donor->GetChannelCount(kAllChannelsKind)) : 0;
    std::u16string text;
    // Each channel's own record while every channel so far had one.
    std::vector<CSiltaChannelRecord*> plain;
    plain.reserve(size_t(std::max(count, 0)));
    for (int ch = 0; ch < count; ++ch) {
        int8_t gain = 0;
        uint8_t phantom = 0;
        uint8_t pad = 0;
        const CSiltaChannelRoute r = RouteOf(ch);
        // The device's own record, reached through its own route.
        if (auto* record = const_cast<CSiltaChannelRecord*>(r.set ? r.set->PlainRecord(r.local) : nullptr)) {
            // A whole entry is read straight into the record; a cut one leaves it as it was.
            const int units = EntryNameUnits(b);
            const bool whole = units >= 0;
            // A whole read overwrites the name, so only the donor's storage is taken, and
            // only when the name would not fit the record's own.
            if (whole && ch < donorCount && size_t(units) > record->name.capacity()) {
                // The swap leaves the donor holding this record's old name, so the donor's names
                // can't be relied on afterwards.
                if (CSiltaChannelRecord* given = donor->PlainRecordOf(ch);
                    given && given->name.capacity() > record->name.capacity()) {
                    record->name.swap(given->name);
                }
            }
            if (whole) {
                // The three values follow the name, all there.
                const uint8_t* values = b.ReadString(record->name) ? b.ReadSpan(3) : nullptr;
                if (!values) return false;
                gain = int8_t(values[0]);
                phantom = values[1];
                pad = values[2];
            } else {
                if (!b.ReadString(text) || !b.ReadByte(gain) || !b.ReadByte(phantom) || !b.ReadByte(pad)) return false;
                record->name.assign(text);
            }
            // For a channel that is not analog the three bytes are consumed but dropped, since the
            // writer sent neutral fillers there.
            if (r.analog) {
                record->gain = gain;
                record->phantom = phantom;
                record->pad = pad;
            }
            record->ring.Resize(window);
            // Adds a record only while the list has no gap. With 4 channels and no record for
            // channel 2, the size stays at 2, channel 3 is not added, and the size never reaches
            // 4, which is how the output loop learns that a setter ran.
            if (plain.size() == size_t(ch)) plain.push_back(record);
            continue;
        }
        if (!b.ReadString(text) || !b.ReadByte(gain) || !b.ReadByte(phantom) || !b.ReadByte(pad)) return false;
        SetName(ch, text);
        SetGain(ch, gain);
        SetPhantom(ch, phantom);
        SetPad(ch, pad);
        SetLevelWindow(ch, window);
    }
    const int outputs = int(GetOutputCount(kAllChannelsKind));
    for (int n = 0; n < outputs; ++n) {
        CSiltaChannelSource source;
        if (!ReadChannelSource(b, source)) return false;
        const int ch = OutputToChannel(n);
        // The records found above stand while no setter ran (every channel had one).
        CSiltaChannelRecord* record =
            plain.size() == size_t(count) && ch >= 0 && ch < count ? plain[size_t(ch)] : PlainRecordOf(ch);
        if (record)
            record->source = source;
        else
            SetSource(ch, source);
    }
    return true;
}

// Null when the channel has no routed set or the set offers no plain record; ReadChannelSection
// then falls back to the ordinary setter.
CSiltaChannelRecord* CSiltaDevice::PlainRecordOf(int ch) const {
    const CSiltaChannelRoute r = RouteOf(ch);
    // The device's own record, reached through its own route.
    return const_cast<CSiltaChannelRecord*>(r.set ? r.set->PlainRecord(r.local) : nullptr);
}

// Refreshes the cached map before handing out a reference to it. The reference is to the member
// itself, so a later refresh acts on the same object the caller is holding.
const CSiltaDeviceChannelMap& CSiltaDevice::ChannelMap() const {
    channelMap_.Refresh(*this, false);
    return channelMap_;
}

// Errs towards true: if the question concerns a different channel selection than the level section
// uses, or some records are missing, the map can't rule a flag out. False means that each level
// record was checked and has no over flag.
bool CSiltaDevice::MayHaveOverFlag(bool everyChannel) const {
    const CSiltaDeviceChannelMap& map = ChannelMap();
    if (everyChannel != SendsLevelForEveryChannel() || !map.LevelRecordsComplete()) return true;
    return std::any_of(map.LevelRecords().begin(), map.LevelRecords().end(),
                       [](const CSiltaChannelRecord* r) { return r->overFlag != 0; });
}

// Writes the tag and one level byte per level channel, without a count. The reader takes the
// length from its own map, so both maps must list the same channels in the same order. With no
// channels the section is the tag alone.
bool CSiltaDevice::WriteLevelSection(CSiltaDataBuffer& b, const CSiltaDeviceChannelMap& map) const {
    if (!b.WriteByte(kLevelSectionTag)) return false;
    const std::vector<CSiltaChannelRecord*>& records = map.LevelRecords();
    const size_t count = records.size();
    if (count == 0) return true;
    uint8_t* out = b.WriteSpace(uint32_t(count));
    if (!out) return false;
    // A complete map has no null records, which lets this loop skip the test that the one below
    // needs.
    if (map.LevelRecordsComplete()) {
        for (size_t n = 0; n < count; ++n) out[n] = uint8_t(records[n]->level);
        return true;
    }
    const std::vector<int>& channels = map.LevelChannels();
    for (size_t n = 0; n < count; ++n) out[n] = uint8_t(records[n] ? records[n]->level : GetLevel(channels[n]));
    return true;
}

bool CSiltaDevice::ReadLevelSection(CSiltaDataBuffer& b, const CSiltaDeviceChannelMap& map) {
    if (!ExpectTag(b, kLevelSectionTag)) return false;
    const std::vector<CSiltaChannelRecord*>& records = map.LevelRecords();
    const std::vector<int>& channels = map.LevelChannels();
    // A short section applies the readings that are there, then fails.
    const uint32_t count = uint32_t(records.size());
    const uint32_t there = std::min(count, b.Remaining());
    // Having nothing to read counts as success only if nothing was expected.
    if (there == 0) return count == 0;
    const uint8_t* in = b.ReadSpan(there);
    if (!in) return false;
    // The server stores each reading raw; the client feeds it into the averaging meters. Where a
    // record is null, both go through AddLevelSample with the channel number found at the same
    // index.
    if (IsServerProcess()) {
        for (uint32_t n = 0; n < there; ++n) {
            if (records[n])
                records[n]->StoreRawLevel(int8_t(in[n]));
            else
                AddLevelSample(channels[n], int8_t(in[n]));
        }
    } else if (map.LevelRecordsComplete()) {
        // The meter settings are fetched once, so the whole section is averaged under the same
        // settings.
        const CSiltaMeterSettings settings = GetMeterSettings();
        for (uint32_t n = 0; n < there; ++n) records[n]->AddLevelSampleAveraged(int8_t(in[n]), settings);
    } else {
        const CSiltaMeterSettings settings = GetMeterSettings();
        for (uint32_t n = 0; n < there; ++n) {
            if (records[n])
                records[n]->AddLevelSampleAveraged(int8_t(in[n]), settings);
            else
                AddLevelSample(channels[n], int8_t(in[n]));
        }
    }
    return there == count;
}

// ---- Configuration form.

bool CSiltaDevice::WriteDevice(CSiltaDataBuffer& b) const {
    // The && chain fixes the wire order and stops at the first failure, which can leave a partly
    // written form in the buffer. ReadDeviceHeader and then ReadDeviceChannels take it in, in this
    // same order.
    return b.WriteByte(kDeviceTag) && b.WriteString(name) && WriteLocalSettings(b, *this) &&
           b.WriteByte(linkState) && b.WriteByte(onlineFlag) && b.WriteByte(alertFlag) &&
           b.WriteByte(kChannelSectionTag) && WriteChannelSection(b) &&
           Video().Write(b, GetVideoChannelCount(typeCode)) && WriteHealth(b, Health());
}

// Delivers the name and settings into the caller's variables and stops just before the link state
// byte, where ReadDeviceChannels continues.
bool CSiltaDevice::ReadDeviceHeader(CSiltaDataBuffer& b, std::u16string& name, CSiltaLocalSettings& settings) {
    return ExpectTag(b, kDeviceTag) && b.ReadString(name) && ReadLocalSettings(b, settings);
}

// Continues straight after ReadDeviceHeader. The channel section carries no counts, so the device
// must already have its final layout when this is called.
bool CSiltaDevice::ReadDeviceChannels(CSiltaDataBuffer& b, CSiltaDevice* donor) {
    return b.ReadByte(linkState) && b.ReadByte(onlineFlag) && b.ReadByte(alertFlag) &&
           ExpectTag(b, kChannelSectionTag) && ReadChannelSection(b, donor) && Video().Read(b) &&
           ReadHealth(b, Health());
}

// ---- State form.

bool CSiltaDevice::WriteDeviceState(CSiltaDataBuffer& b, bool full) const {
    // A pending settings reread turns a short update into a full one, whatever the caller asked
    // for.
    const bool fullForm = full || settingsReread != 0;
    uint8_t* head = b.WriteSpace(7);
    if (!head) return false;
    head[0] = kDeviceTag;
    head[1] = id;
    head[2] = typeCode;
    // Becomes the reader's settingsReread and decides which form it parses, so the form actually
    // written is sent here and not the device's own flag.
    head[3] = fullForm ? 1 : 0;
    // In the short form these three flags tell the reader which sections follow. The full form
    // carries the sections regardless of them.
    head[4] = analogChanged;
    head[5] = videoChanged;
    head[6] = healthRead;
    if (fullForm && !b.WriteString(name)) return false;
    uint8_t* state = b.WriteSpace(6);
    if (!state) return false;
    state[0] = linkState;
    state[1] = onlineFlag;
    // Revisions go high byte first: 0x0102 is sent as 01 02.
    state[2] = uint8_t(firmwareRevision >> 8);
    state[3] = uint8_t(firmwareRevision);
    state[4] = uint8_t(hardwareRevision >> 8);
    state[5] = uint8_t(hardwareRevision);
    if (fullForm) {
        if (!b.WriteByte(kLocalSettingsTag)) return false;
        // Parts that depend on the type have no presence marker. The reader asks the same
        // questions of its own typeCode, so a condition changed here must change in ReadDevice
        // too.
        if (HasRs485Setup(typeCode) && !WriteRs485Setup(b, rs485)) return false;
        if (HasVideoSetup(typeCode) && !(b.WriteByte(videoA) && b.WriteByte(videoB))) return false;
        if (!b.WriteByte(kChannelSectionTag)) return false;
        // The clamp keeps the index inside the modules array; the reader applies the same one.
        const int ports = std::clamp(GetPortCount(), 0, kModuleCount);
        for (int i = 0; i < ports; ++i) {
            if (!WritePair(b, modules[size_t(i)].kind, modules[size_t(i)].layout)) return false;
        }
        // The silta:: prefix selects the free function that takes a type code, which the member
        // function of the same name would otherwise hide.
        const int streams = StreamPairs(silta::GetMadiStreamCount(typeCode));
        for (int i = 0; i < streams; ++i) {
            const auto& e = madiStreams.entries[size_t(i)];
            if (!WritePair(b, e.standard, e.channels)) return false;
        }
        const int catStreams = StreamPairs(silta::GetMadiCatStreamCount(typeCode));
        for (int i = 0; i < catStreams; ++i) {
            const auto& e = madiCatStreams.entries[size_t(i)];
            if (!WritePair(b, e.standard, e.channels)) return false;
        }
        if (HasConsoleCard(typeCode) && !WritePair(b, consoleCard.kind, consoleCard.number)) return false;
        // The ports, streams and card come before the channels because the reader has to set up
        // its layout before it can count the channel entries.
        if (!WriteChannelSection(b) || !Video().Write(b, GetVideoChannelCount(typeCode)) ||
            !WriteHealth(b, Health())) {
            return false;
        }
        return WriteLevelSection(b, ChannelMap());
    }
    const CSiltaDeviceChannelMap& map = ChannelMap();
    {
        if (analogChanged) {
            const auto& section = map.AnalogSection();
            // An empty section also leaves the pointer null, so the failure test below checks for
            // emptiness first.
            uint8_t* out = section.empty() ? nullptr : b.WriteSpace(uint32_t(3 * section.size()));
            if (!section.empty() && !out) return false;
            for (const CSiltaDeviceChannelMap::Analog& a : section) {
                const CSiltaChannelRoute& r = a.route;
                if (a.record) {
                    *out++ = uint8_t(a.record->gain);
                    *out++ = a.record->phantom;
                    *out++ = a.record->pad;
                    continue;
                }
                // A channel with no set, or without analog settings, still fills its three bytes,
                // so the entries after it stay aligned for the reader.
                const bool analog = r.set && r.analog;
                *out++ = uint8_t(analog ? r.set->GetGain(r.local) : neutral::kGain);
                *out++ = analog ? r.set->GetPhantom(r.local) : neutral::kByte;
                *out++ = analog ? r.set->GetPad(r.local) : neutral::kByte;
            }
        }
        // The reader uses the same Video().Read for this form and for the full one, so both must
        // stay readable by it.
        if (videoChanged && !Video().WriteUsed(b)) return false;
        if (healthRead && !WriteHealth(b, Health())) return false;
    }
    // The level section closes the short form even when none of the change flags is set.
    return WriteLevelSection(b, map);
}

// Starts at the fourth byte of what WriteDeviceState wrote: the caller must already have consumed
// the tag, id and type code, and typeCode must be right because it selects the optional parts. The
// donor is used only by the full form. A failure part way leaves the fields read so far in place.
bool CSiltaDevice::ReadDevice(CSiltaDataBuffer& b, CSiltaDevice* donor) {
    // The fixed fields in one piece when they are all there; a cut head field by field.
    if (const uint8_t* flags = b.Remaining() >= 4 ? b.ReadSpan(4) : nullptr) {
        settingsReread = flags[0];
        analogChanged = flags[1];
        videoChanged = flags[2];
        healthRead = flags[3];
    } else if (!b.ReadByte(settingsReread) || !b.ReadByte(analogChanged) || !b.ReadByte(videoChanged) ||
               !b.ReadByte(healthRead)) {
        return false;
    }
    if (settingsReread && !b.ReadString(name)) return false;
    if (const uint8_t* state = b.Remaining() >= 6 ? b.ReadSpan(6) : nullptr) {
        linkState = state[0];
        onlineFlag = state[1];
        firmwareRevision = RevisionFromBytes(state[2], state[3]);
        hardwareRevision = RevisionFromBytes(state[4], state[5]);
    } else if (!b.ReadByte(linkState) || !b.ReadByte(onlineFlag) || !ReadRevision(b, firmwareRevision) ||
               !ReadRevision(b, hardwareRevision)) {
        return false;
    }
    if (settingsReread) {
        if (!ExpectTag(b, kLocalSettingsTag)) return false;
        if (HasRs485Setup(typeCode) && !ReadRs485Setup(b, rs485)) return false;
        if (HasVideoSetup(typeCode) && !(b.ReadByte(videoA) && b.ReadByte(videoB))) return false;
        if (!ExpectTag(b, kChannelSectionTag)) return false;
        const int ports = std::clamp(GetPortCount(), 0, kModuleCount);
        for (int i = 0; i < ports; ++i) {
            CSiltaModuleCode code;
            if (!ReadPair(b, code.kind, code.layout)) return false;
            // Layout changes go through setters, and before ReadChannelSection, which counts and
            // routes channels as the device stands at that moment. A pair that can't be read never
            // reaches its setter.
            SetPortModule(i, code);
        }
        const int streams = StreamPairs(silta::GetMadiStreamCount(typeCode));
        for (int i = 0; i < streams; ++i) {
            CSiltaStreamEntry e;
            if (!ReadPair(b, e.standard, e.channels)) return false;
            SetMadiStream(i, e);
        }
        const int catStreams = StreamPairs(silta::GetMadiCatStreamCount(typeCode));
        for (int i = 0; i < catStreams; ++i) {
            CSiltaStreamEntry e;
            if (!ReadPair(b, e.standard, e.channels)) return false;
            SetMadiCatStream(i, e);
        }
        if (HasConsoleCard(typeCode)) {
            CSiltaConsoleCard card;
            if (!ReadPair(b, card.kind, card.number)) return false;
            SetConsoleCard(card);
        }
        if (!ReadChannelSection(b, donor) || !Video().Read(b) || !ReadHealth(b, Health())) return false;
        // The map is requested only now, so that it is refreshed after the layout and channel
        // changes above.
        return ReadLevelSection(b, ChannelMap());
    }
    const CSiltaDeviceChannelMap& map = ChannelMap();
    {
        if (analogChanged) {
            // The flag covers just the analog loop, including its early return, and is cleared
            // again before the video and health sections are read.
            ApplyingUpdateScope applying(applyingUpdate);
            const auto& section = map.AnalogSection();
            // The whole section at once when it is all there; a short one value by value.
            const uint8_t* block = section.empty() || b.Remaining() < 3 * section.size()
                                       ? nullptr
                                       : b.ReadSpan(uint32_t(3 * section.size()));
            for (const CSiltaDeviceChannelMap::Analog& a : section) {
                const CSiltaChannelRoute& r = a.route;
                uint8_t values[3];
                if (block) {
                    values[0] = block[0];
                    values[1] = block[1];
                    values[2] = block[2];
                    block += 3;
                } else if (!b.ReadByteTriple(values)) {
                    return false;
                }
                if (CSiltaChannelRecord* record = a.record) {
                    record->gain = int8_t(values[0]);
                    record->pad = values[2];
                    record->phantom = values[1];
                    continue;
                }
                // The three bytes are already consumed at this point, so skipping the neutral
                // fillers keeps the next entry aligned.
                if (!r.set || !r.analog) continue;
                // The routed sets are the device's own members.
                auto* set = const_cast<ISiltaChannelSet*>(r.set);
                set->SetGain(r.local, int8_t(values[0]));
                set->SetPad(r.local, values[2]);
                set->SetPhantom(r.local, values[1]);
            }
        }
        if (videoChanged && !Video().Read(b)) return false;
        if (healthRead && !ReadHealth(b, Health())) return false;
    }
    // Uses the map fetched before the analog section, since the short form carries no layout
    // changes.
    return ReadLevelSection(b, map);
}

}  // namespace silta
