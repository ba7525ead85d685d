/*
 * Turns the settings records into a fixed byte sequence and back. Each record part has a writer
 * and a reader that walk the same fields in the same order, and WriteLocalSettings and
 * ReadLocalSettings chain these parts into the whole record. Nothing but the tags marks a position
 * in the stream, so a field added, dropped or moved in one function must change in its partner
 * too, or every later field is read from the wrong place. The && chains and early returns stop at
 * the first failed buffer call, which leaves the bytes or fields handled so far in place.
 */
#include "model/settings/settings_wire.h"

namespace silta {
namespace {

// Wire position k holds system-setup byte kSystemSetupWireOrder[k].
constexpr int kSystemSetupWireOrder[20] = {1, 2, 0, 15, 16, 17, 18, 19, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Byte `index` of a setup, const or not.
template <class Setup>
auto& SystemSetupByte(Setup& s, int index) {
    // Setup is deduced as const for the writer and non-const for the reader, so one switch serves
    // both directions. Indexes 3 to 14 fall to the default and become flags[0] to flags[11]; the
    // order table must hold only 0 to 19, since another index would land outside the flags array.
    switch (index) {
        case 0: return s.systemEthernet;
        case 1: return s.fibreSpeed;
        case 2: return s.sampleRate;
        case 15: return s.digicoControl;
        case 16: return s.audioChannels;
        case 17: return s.videoChannels;
        case 18: return s.serialChannels;
        case 19: return s.freeChannels;
        default: return s.flags[index - 3];
    }
}

bool WriteSettingsPair(CSiltaDataBuffer& b, uint8_t first, uint8_t second) {
    return b.WriteByte(first) && b.WriteByte(second);
}

bool ReadSettingsPair(CSiltaDataBuffer& b, uint8_t& first, uint8_t& second) {
    return b.ReadByte(first) && b.ReadByte(second);
}

}  // namespace

bool WriteSystemSetup(CSiltaDataBuffer& b, const CSiltaSystemSetup& s) {
    // The first wire bytes are therefore fibre speed, sample rate, System Ethernet and console
    // control, then the four channel counts, and the 12 flags fill wire bytes 8 to 19.
    for (int index : kSystemSetupWireOrder) {
        if (!b.WriteByte(SystemSetupByte(s, index))) return false;
    }
    return true;
}

bool ReadSystemSetup(CSiltaDataBuffer& b, CSiltaSystemSetup& s) {
    // Must walk the same table as the writer; a short read leaves the setup part new and part old.
    for (int index : kSystemSetupWireOrder) {
        if (!b.ReadByte(SystemSetupByte(s, index))) return false;
    }
    return true;
}

bool WriteAudioInputMap(CSiltaDataBuffer& b, const CSiltaAudioInputMap& m) {
    return b.WriteBytes(m.entries);
}

bool ReadAudioInputMap(CSiltaDataBuffer& b, CSiltaAudioInputMap& m) {
    for (auto& entry : m.entries) {
        if (!b.ReadByte(entry)) return false;
    }
    return true;
}

bool WriteSystemSetupAndInputMap(CSiltaDataBuffer& b, const CSiltaGlobalSetup& g) {
    // The two parts make 20 + 24 = 44 bytes. The map holds block counts, not channels, so its
    // bytes have a meaning only together with the sample rate sent before them.
    return WriteSystemSetup(b, g.system) && WriteAudioInputMap(b, g.inputMap);
}

bool ReadSystemSetupAndInputMap(CSiltaDataBuffer& b, CSiltaGlobalSetup& g) {
    return ReadSystemSetup(b, g.system) && ReadAudioInputMap(b, g.inputMap);
}

bool WriteClockOutput(CSiltaDataBuffer& b, const CSiltaClockOutputSetup& c) {
    return b.WriteByte(c.kind) && b.WriteDouble(c.phase) && b.WriteDword(c.unit);
}

bool ReadClockOutput(CSiltaDataBuffer& b, CSiltaClockOutputSetup& c) {
    return b.ReadByte(c.kind) && b.ReadDouble(c.phase) && b.ReadDword(c.unit);
}

bool WriteRs485Setup(CSiltaDataBuffer& b, const CSiltaRs485Setup& r) {
    // One input byte and four pairs make 9 bytes; the 255 that stands for an unused input or
    // channel travels like any other value.
    if (!b.WriteByte(r.input)) return false;
    for (const auto& port : r.ports) {
        if (!WriteSettingsPair(b, port.channel, port.mode)) return false;
    }
    return true;
}

bool ReadRs485Setup(CSiltaDataBuffer& b, CSiltaRs485Setup& r) {
    if (!b.ReadByte(r.input)) return false;
    for (auto& port : r.ports) {
        if (!ReadSettingsPair(b, port.channel, port.mode)) return false;
    }
    return true;
}

bool WritePairTable16(CSiltaDataBuffer& b, const CSiltaModuleTable& t) {
    // All 16 entries travel, 32 bytes in all, although SetPortModule can change only the first 8.
    for (const auto& code : t) {
        if (!WriteSettingsPair(b, code.kind, code.layout)) return false;
    }
    return true;
}

bool ReadPairTable16(CSiltaDataBuffer& b, CSiltaModuleTable& t) {
    for (auto& code : t) {
        if (!ReadSettingsPair(b, code.kind, code.layout)) return false;
    }
    return true;
}

bool WritePairTable16(CSiltaDataBuffer& b, const CSiltaStreamTable& t) {
    // Same 32-byte shape as the module table, which is why both overloads share a name; the
    // argument type picks the field pair.
    for (const auto& entry : t.entries) {
        if (!WriteSettingsPair(b, entry.standard, entry.channels)) return false;
    }
    return true;
}

bool ReadPairTable16(CSiltaDataBuffer& b, CSiltaStreamTable& t) {
    for (auto& entry : t.entries) {
        if (!ReadSettingsPair(b, entry.standard, entry.channels)) return false;
    }
    return true;
}

bool WriteEmulationModeSetup(CSiltaDataBuffer& b, const CSiltaEmulationModeSetup& e) {
    // The cast keeps the low eight bits of the gain offset, so -6 would travel as 250.
    if (!b.WriteByte(e.channelGroup) || !b.WriteByte(e.brand) || !b.WriteByte(e.connection) ||
        !b.WriteByte(uint8_t(e.gainOffset)) || !b.WriteByte(e.managePhantom) || !b.WriteByte(e.managePad)) {
        return false;
    }
    for (const auto& entry : e.map) {
        if (!WriteSettingsPair(b, entry.device, entry.bank)) return false;
    }
    return true;
}

bool ReadEmulationModeSetup(CSiltaDataBuffer& b, CSiltaEmulationModeSetup& e) {
    // The six single bytes must all be read before the map, because the map's pairs follow them
    // with no marker between.
    if (!b.ReadByte(e.channelGroup) || !b.ReadByte(e.brand) || !b.ReadByte(e.connection) ||
        !b.ReadByte(e.gainOffset) || !b.ReadByte(e.managePhantom) || !b.ReadByte(e.managePad)) {
        return false;
    }
    for (auto& entry : e.map) {
        if (!ReadSettingsPair(b, entry.device, entry.bank)) return false;
    }
    return true;
}

bool WriteAuxPortBlock(CSiltaDataBuffer& b, const CSiltaAuxPortSetup& a) {
    return b.WriteByte(a.tovaOperation) && b.WriteByte(a.tovaInCount) && b.WriteByte(a.tovaInStart) &&
           b.WriteByte(a.tovaOutCount) && b.WriteByte(a.tovaOutStart);
}

bool ReadAuxPortBlock(CSiltaDataBuffer& b, CSiltaAuxPortSetup& a) {
    return b.ReadByte(a.tovaOperation) && b.ReadByte(a.tovaInCount) && b.ReadByte(a.tovaInStart) &&
           b.ReadByte(a.tovaOutCount) && b.ReadByte(a.tovaOutStart);
}

bool WriteEthernetSetup(CSiltaDataBuffer& b, const CSiltaEthernetSetup& e) {
    // The arrays travel whole with no length in front, so their sizes are part of the wire format.
    return b.WriteBytes(e.address) && b.WriteBytes(e.mask) && b.WriteBytes(e.mac) && b.WriteByte(e.mode);
}

bool ReadEthernetSetup(CSiltaDataBuffer& b, CSiltaEthernetSetup& e) {
    return b.ReadBytes(e.address) && b.ReadBytes(e.mask) && b.ReadBytes(e.mac) && b.ReadByte(e.mode);
}

bool WriteConnectionPoint(CSiltaDataBuffer& b, const CSiltaConnectionPoint& p) {
    return b.WriteByte(kConnectionPointTag) && b.WriteByte(p.letter) && b.WriteByte(p.number) &&
           b.WriteByte(p.serialHigh) && b.WriteByte(p.serialLow);
}

bool ReadConnectionPoint(CSiltaDataBuffer& b, CSiltaConnectionPoint& p) {
    uint8_t tag = 0;
    // The tag is consumed even when it does not match, so a caller that wants to try another form
    // must restore the read position itself.
    if (!b.ReadByte(tag) || tag != kConnectionPointTag) return false;
    return b.ReadByte(p.letter) && b.ReadByte(p.number) && b.ReadByte(p.serialHigh) && b.ReadByte(p.serialLow);
}

bool WriteChannelSource(CSiltaDataBuffer& b, const CSiltaChannelSource& s) {
    return b.WriteByte(s.device) && b.WriteWord(s.channel);
}

bool ReadChannelSource(CSiltaDataBuffer& b, CSiltaChannelSource& s) {
    return b.ReadByte(s.device) && b.ReadWord(s.channel);
}

bool WriteRevision(CSiltaDataBuffer& b, uint16_t revision) {
    // The narrowing cast in the second write drops the high byte: 300 travels as 1, 44 and 221 as
    // 0, 221.
    return b.WriteByte(uint8_t(revision >> 8)) && b.WriteByte(uint8_t(revision));
}

bool ReadRevision(CSiltaDataBuffer& b, uint16_t& revision) {
    // Both bytes go to a local array first, so a short read leaves the old revision whole instead
    // of half replaced.
    uint8_t bytes[2];
    if (!b.ReadBytePair(bytes)) return false;
    revision = RevisionFromBytes(bytes[0], bytes[1]);
    return true;
}

bool WriteLocalSettings(CSiltaDataBuffer& b, const CSiltaLocalSettings& s) {
    // The wire order is this chain, not the member order of the class: the revisions and serial
    // number go before the RS485 setup, and the console card goes after the stream tables. With 8
    // bytes for a double and 4 for a dword the parts add up to kLocalSettingsWireSize, 234, so a
    // change here must change that constant as well. layoutStamp does not travel.
    return b.WriteByte(kLocalSettingsTag) && b.WriteByte(s.typeCode) && b.WriteByte(s.parentId) &&
           b.WriteByte(s.id) && WriteSystemSetupAndInputMap(b, s.globalSetup) && b.WriteByte(s.ethernet) &&
           b.WriteByte(s.clockSource) && b.WriteByte(s.masterPriority) && b.WriteByte(s.termination) &&
           WriteClockOutput(b, s.clockOutput) && b.WriteByte(s.videoA) && b.WriteByte(s.videoB) &&
           WriteRevision(b, s.hardwareRevision) && WriteRevision(b, s.firmwareRevision) &&
           WriteConnectionPoint(b, s.serialNumber) && WriteRs485Setup(b, s.rs485) &&
           WritePairTable16(b, s.modules) && WritePairTable16(b, s.madiStreams) &&
           WritePairTable16(b, s.madiCatStreams) && b.WriteByte(s.consoleCard.kind) &&
           b.WriteByte(s.consoleCard.number) && WriteEmulationModeSetup(b, s.emulation) &&
           WriteAuxPortBlock(b, s.auxPort) && WriteEthernetSetup(b, s.ethernetSetup) && b.WriteByte(s.srcMask);
}

bool ReadLocalSettings(CSiltaDataBuffer& b, CSiltaLocalSettings& s) {
    uint8_t tag = 0;
    // Checking the tag before any field is stored means that a message of another kind leaves the
    // record as it was.
    if (!b.ReadByte(tag) || tag != kLocalSettingsTag) return false;
    // Fields are stored directly, not through the virtual setters, so this call does not move
    // layoutStamp. A failure part way leaves a mix of new and old fields; reading into a scratch
    // record and assigning it on success keeps the live record whole, and the assignment moves the
    // stamp.
    return b.ReadByte(s.typeCode) && b.ReadByte(s.parentId) && b.ReadByte(s.id) &&
           ReadSystemSetupAndInputMap(b, s.globalSetup) && b.ReadByte(s.ethernet) && b.ReadByte(s.clockSource) &&
           b.ReadByte(s.masterPriority) && b.ReadByte(s.termination) && ReadClockOutput(b, s.clockOutput) &&
           b.ReadByte(s.videoA) && b.ReadByte(s.videoB) && ReadRevision(b, s.hardwareRevision) &&
           ReadRevision(b, s.firmwareRevision) && ReadConnectionPoint(b, s.serialNumber) &&
           ReadRs485Setup(b, s.rs485) && ReadPairTable16(b, s.modules) && ReadPairTable16(b, s.madiStreams) &&
           ReadPairTable16(b, s.madiCatStreams) && b.ReadByte(s.consoleCard.kind) &&
           b.ReadByte(s.consoleCard.number) && ReadEmulationModeSetup(b, s.emulation) &&
           ReadAuxPortBlock(b, s.auxPort) && ReadEthernetSetup(b, s.ethernetSetup) && b.ReadByte(s.srcMask);
}

}  // namespace silta
