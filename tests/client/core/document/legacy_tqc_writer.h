#pragma once
// Writes legacy configuration files (.tqc) for tests, field by field from the layout of
// the format, independently of the reader: the archive's scalars and strings, the device
// record with its version conditions, the whole file from version 2001 on, and the
// two-device file of versions 9 and 1000.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/document/legacy_configuration.h"
#include "client/core/document/legacy_type_codes.h"
#include "model/factory/device_factory.h"
#include "model/traits/device_type_traits.h"

namespace silta::test {

// A version number as its file text: 211029 -> "2.11.029".
inline std::u16string TqcVersionText(int32_t v) {
    const std::string t = std::to_string(v / 100000) + "." + std::to_string(v / 1000 % 100) + "." +
                          std::to_string(v % 1000 + 1000).substr(1);
    return {t.begin(), t.end()};
}

// Width of a string's length prefix: the shortest that fits, or 1, 3 or 7 bytes.
enum class StringWidth { kShortest, k1, k3, k7 };

class TqcBytes {
public:
    TqcBytes& Byte(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    TqcBytes& Word(uint16_t v) { return Byte(uint8_t(v)).Byte(uint8_t(v >> 8)); }
    TqcBytes& Int(int32_t v) {
        const auto u = uint32_t(v);
        return Word(uint16_t(u)).Word(uint16_t(u >> 16));
    }
    // 8-bit text, the bytes as given.
    TqcBytes& Text8(std::string_view text, StringWidth width = StringWidth::kShortest) {
        Length(text.size(), width, false);
        for (char c : text) Byte(uint8_t(c));
        return *this;
    }
    // UTF-16 text behind the 0xFF 0xFE 0xFF marker.
    TqcBytes& Text16(std::u16string_view text, StringWidth width = StringWidth::kShortest) {
        Byte(0xFF).Word(0xFFFE);
        Length(text.size(), width, true);
        for (char16_t c : text) Word(uint16_t(c));
        return *this;
    }
    // A name: ASCII as 8-bit text, anything else as UTF-16.
    TqcBytes& Text(std::u16string_view text) {
        for (char16_t c : text) {
            if (c >= 0x80) return Text16(text);
        }
        std::string narrow;
        for (char16_t c : text) narrow += char(c);
        return Text8(narrow);
    }

    std::vector<uint8_t> bytes;

private:
    void Length(size_t n, StringWidth width, bool wide) {
        if (width == StringWidth::kShortest) {
            width = n < 0xFF ? StringWidth::k1 : (n < 0xFFFE || (wide && n < 0xFFFF)) ? StringWidth::k3 : StringWidth::k7;
        }
        if (width == StringWidth::k1) {
            Byte(uint8_t(n));
        } else if (width == StringWidth::k3) {
            Byte(0xFF).Word(uint16_t(n));
        } else {
            Byte(0xFF).Word(0xFFFF).Int(int32_t(uint32_t(n)));
        }
    }
};

struct TqcChannel {
    int32_t ignored = 0;
    std::u16string name;
    int32_t gain = 10;  // the file's value: the gain plus 10 in the low byte
    int32_t phantom = 0;
    int32_t sourceDevice = 255;
    int32_t sourceChannel = 0xFFFF;
};

struct TqcDevice {
    int32_t legacyType = 0;
    int32_t slot = 0;
    DeviceTypeCode type = 0;  // what the legacy type stands for, for the field conditions
    std::pair<int32_t, int32_t> consoleCard{0, 0};
    std::vector<std::pair<int32_t, int32_t>> madi;  // one pair per MADI stream of the type
    std::u16string name;
    std::vector<TqcChannel> channels;
    std::vector<std::pair<int32_t, int32_t>> ports;  // one pair per port slot of the type
    int32_t clockByte2 = 0;
    int32_t skipped = 0;
    int32_t sampleRate = 0;
    std::pair<int32_t, int32_t> clockSources{0, 0};  // clock source, termination
    int32_t masterPriority = 0;
    int32_t systemEthernetAfterPriority = 0;
    int32_t systemEthernet = 0;
    int32_t firstVideo = 255;
    int32_t secondVideo = 255;
    std::vector<std::pair<int32_t, int32_t>> rs485;  // entries 0 and 2 for type 15, else one per port
};

// A device record with distinct values in every field and as many channels, streams,
// ports and RS485 entries as the model has for `type` in `slot` of a network whose
// audio input map is `inputMap` when the record is read (the UB5 counts its inputs from
// it); `seed` varies the values.
inline TqcDevice MakeTqcDevice(int32_t legacyType, DeviceTypeCode type, int32_t slot, int seed = 0,
                               const CSiltaAudioInputMap& inputMap = {}) {
    TqcDevice d;
    d.legacyType = legacyType;
    d.slot = slot;
    d.type = type;
    d.consoleCard = {2, 5 + seed};
    for (int i = 0; i < GetMadiStreamCount(type); ++i) d.madi.push_back({i % 2, 8 * (i + 1)});
    d.name = u"Dev" + std::u16string(1, char16_t(u'A' + seed));
    if (auto device = CreateDevice(type)) {
        device->SetDeviceId(uint8_t(slot));
        device->globalSetup.inputMap = inputMap;
        // The channels follow the console card and the MADI streams, which come first.
        if (type == 15) device->SetConsoleCard({uint8_t(d.consoleCard.first), uint8_t(d.consoleCard.second)});
        for (size_t i = 0; i < d.madi.size(); ++i) {
            device->SetMadiStream(int(i), {uint8_t(d.madi[i].first), uint8_t(d.madi[i].second)});
        }
        const int count = int(device->GetChannelCount(kAllChannelsKind));
        for (int c = 0; c < count; ++c) {
            TqcChannel ch;
            ch.ignored = 0x7777;
            ch.name = u"c" + std::u16string(1, char16_t(u'a' + c % 26)) + std::u16string(1, char16_t(u'0' + seed));
            ch.gain = 0x100 + 10 + (c + seed) % 40;  // only the low byte counts
            ch.phantom = (c + seed) % 2;
            ch.sourceDevice = (c + seed) % 24;
            ch.sourceChannel = 0x10000 + c;  // only the low 16 bits count
            d.channels.push_back(ch);
        }
    }
    for (int i = 0; i < GetPortSlotCount(type); ++i) d.ports.push_back({i + 1, 2});
    d.clockByte2 = 1;
    d.skipped = 0x5A5A;
    d.sampleRate = (slot + seed) % 6;
    d.clockSources = {2, 1};
    d.masterPriority = 1;
    d.systemEthernetAfterPriority = 0;
    d.systemEthernet = 0;
    d.firstVideo = 1;
    d.secondVideo = 2;
    const int entries = type == 15 ? 2 : GetRs485PortCount(type);
    for (int e = 0; e < entries; ++e) d.rs485.push_back({e == 1 ? 9 : e + seed % 3, 1});
    return d;
}

inline void WriteTqcDevice(TqcBytes& out, const TqcDevice& d, int32_t v) {
    const DeviceTypeCode t = d.type;
    out.Int(d.legacyType).Int(d.slot);
    if (t == 15 || t == 16 || t == 66) out.Int(d.consoleCard.first).Int(d.consoleCard.second);
    for (const auto& [a, b] : d.madi) out.Int(a).Int(b);
    out.Text(d.name);
    for (const TqcChannel& ch : d.channels) {
        out.Int(ch.ignored).Text(ch.name).Int(ch.gain).Int(ch.phantom).Int(ch.sourceDevice).Int(ch.sourceChannel);
    }
    for (const auto& [a, b] : d.ports) out.Int(a).Int(b);
    if (v > 203013) out.Int(d.clockByte2);
    if (v > 211006 && (t <= 6 || t == 8 || t == 9 || t == 15 || t == 17)) out.Int(d.skipped);
    if (v > 203013) out.Int(d.sampleRate);
    if (v > 203023 && HasClockSourceSetup(t)) out.Int(d.clockSources.first).Int(d.clockSources.second);
    if (v > 210024 && HasMasterPrioritySetup(t)) {
        out.Int(d.masterPriority);
        if (v != 211001) out.Int(d.systemEthernetAfterPriority);
    }
    if (v > 210043 && IsRingNodeTypeOrGenericFx(t) && !HasMasterPrioritySetup(t)) out.Int(d.systemEthernet);
    if (v > 203013 && HasFirstVideoSetting(t)) out.Int(d.firstVideo);
    if (v > 203013 && HasSecondVideoSetting(t)) out.Int(d.secondVideo);
    if (v > 203013) {
        for (const auto& [a, b] : d.rs485) out.Int(a).Int(b);
    }
}

struct TqcAutocalibrate {
    std::array<std::u16string, 8> ranges{u"1-4", u"", u"2,5", u"", u"", u"", u"", u"8"};
    int32_t headroom = 12;
    int32_t updatePeriod = 7;
    int32_t decrease = 3;
    int32_t threshold = -25;
};

struct TqcFile {
    std::u16string versionText = u"2.11.029";
    int32_t version = 211029;  // the number the writer's conditions use
    std::u16string magic = u"TQC";
    std::array<int32_t, 8> earlyMap{8, 16, 24, 32, 40, 48, 56, 64};  // written as second ints

    // The audio input map the network holds when the device records are read.
    CSiltaAudioInputMap MapBeforeDevices() const {
        CSiltaAudioInputMap map;
        if (version > 211017) {
            for (size_t i = 0; i < earlyMap.size(); ++i) map.entries[i] = uint8_t(uint32_t(earlyMap[i]) >> 3);
        }
        return map;
    }
    std::u16string name = u"Legacy";
    std::string narrowName;  // when not empty, written as 8-bit text in place of `name`
    std::vector<TqcDevice> devices;
    int32_t deviceCount = -1;  // -1: the number of devices
    std::array<int32_t, 8> masks{1, 2, 4, 8, 16, 32, 64, 128};
    int32_t connectionPointSet = 0x101;  // only the low byte counts
    std::array<uint8_t, 4> connectionPoint{'K', 7, 3, 9};
    std::vector<CSiltaLegacyFloater> floaters;
    TqcAutocalibrate autocalibrate;
    std::array<int32_t, 8> lateMap{0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800};
    std::array<CSiltaDeviceColor, 8> colors{};
};

inline std::vector<uint8_t> WriteTqc(const TqcFile& f) {
    const int32_t v = f.version;
    TqcBytes out;
    out.Text(f.versionText);
    if (v > 203023) out.Text(f.magic);
    if (v > 211017) {
        for (int32_t m : f.earlyMap) out.Int(-1).Int(m);
    }
    if (f.narrowName.empty()) out.Text(f.name);
    else out.Text8(f.narrowName);
    out.Int(f.deviceCount < 0 ? int32_t(f.devices.size()) : f.deviceCount);
    for (const TqcDevice& d : f.devices) WriteTqcDevice(out, d, v);
    for (int32_t m : f.masks) out.Int(m);
    if (v > 210005) {
        out.Int(f.connectionPointSet);
        for (uint8_t b : f.connectionPoint) out.Byte(b);
    }
    if (v > 211016) {
        for (int i = 0; i < 24; ++i) out.Int(0x3333);
    }
    out.Int(int32_t(f.floaters.size()));
    for (const CSiltaLegacyFloater& fl : f.floaters) {
        const ScriptWindowPlacement& p = fl.placement;
        out.Int(p.left).Int(p.top).Int(p.right).Int(p.bottom).Int(p.minimizedX).Int(p.minimizedY);
        out.Int(int32_t(fl.showCommand)).Int(fl.deviceSlot).Int(fl.channel);
        if (v > 2001) out.Int(fl.input);
    }
    if (v > 210005) {
        for (const std::u16string& r : f.autocalibrate.ranges) out.Text(r);
        out.Int(f.autocalibrate.headroom).Int(f.autocalibrate.updatePeriod).Int(f.autocalibrate.decrease);
        out.Int(f.autocalibrate.threshold);
    }
    if (v >= 211013 && v <= 211019) {
        for (int32_t m : f.lateMap) out.Int(-1).Int(m);
    }
    if (v > 211020) {
        for (const CSiltaDeviceColor& c : f.colors) {
            out.Int(int32_t(c.textColor)).Int(int32_t(c.backgroundColor)).Int(int32_t(c.isDefault));
        }
    }
    return out.bytes;
}

// One of the 48 records of a version 9 or 1000 file.
struct TqcTwoDeviceRecord {
    std::u16string firstInputName;
    uint16_t firstInputGain = 0;
    uint16_t secondOutputGain = 10;
    uint16_t firstInputPhantom = 0;
    uint16_t secondOutputSource = 0;
    uint16_t groupWord = 0;
    std::u16string secondInputName;
};

inline std::vector<uint8_t> WriteTwoDeviceTqc(std::u16string_view versionText,
                                              const std::vector<TqcTwoDeviceRecord>& records) {
    TqcBytes out;
    out.Text(versionText);
    for (const TqcTwoDeviceRecord& r : records) {
        out.Text(r.firstInputName).Word(r.firstInputGain).Word(r.secondOutputGain).Word(r.firstInputPhantom);
        out.Word(r.secondOutputSource).Word(r.groupWord);
        out.Word(1).Word(2).Word(3).Int(4).Int(5).Int(6).Int(7);
        out.Text(r.secondInputName).Text(u"x").Text(u"y").Text(u"z");
    }
    return out.bytes;
}

}  // namespace silta::test
