#pragma once
// The wire record of the local settings byte by byte, each span named with the field whose
// controls edit it; seeded random records drawn over every byte's range; and the words the
// editors' lines name each field with. Shared by the editors' random walks.

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "client/localsettings/logic/ls_controls.h"
#include "client/widgets/qt_text.h"
#include "model/settings/local_settings.h"
#include "model/settings/settings_wire.h"

namespace silta::test {

// One span of the wire record: its name and the field whose controls edit it.
struct UntouchedSpan {
    std::string name;
    int size;
    LsField field;
};

// The record in wire order (settings_wire.cpp), each byte named.
inline const std::vector<UntouchedSpan>& UntouchedLayout() {
    static const std::vector<UntouchedSpan> layout = [] {
        std::vector<UntouchedSpan> l;
        auto add = [&](std::string name, int size, LsField field) { l.push_back({std::move(name), size, field}); };
        add("tag", 1, LsField::kNone);
        add("type code", 1, LsField::kNone);
        add("parent ID", 1, LsField::kParentId);
        add("ID", 1, LsField::kId);
        for (int byte : {1, 2, 0, 15, 16, 17, 18, 19, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
            add("system byte " + std::to_string(byte), 1,
                byte == 0 ? LsField::kSystemEthernet : byte == 2 ? LsField::kSampleRate : LsField::kRingSetup);
        for (int id = 0; id < 24; ++id) add("input map ID " + std::to_string(id), 1, LsField::kRingSetup);
        add("Local Ethernet", 1, LsField::kLocalEthernet);
        add("clock source", 1, LsField::kClockSource);
        add("master priority", 1, LsField::kMasterPriority);
        add("termination", 1, LsField::kTermination);
        add("clock output kind", 1, LsField::kClockOutput);
        add("clock output phase", 8, LsField::kClockOutput);
        add("clock output unit", 4, LsField::kClockOutput);
        add("video In", 1, LsField::kVideo);
        add("video Out", 1, LsField::kVideo);
        add("hardware revision", 2, LsField::kNone);
        add("firmware revision", 2, LsField::kNone);
        add("connection point", 5, LsField::kNone);
        add("RS485 input", 1, LsField::kRs485);
        for (int p = 1; p <= 4; ++p) {
            add("RS485 port " + std::to_string(p) + " channel", 1, LsField::kRs485);
            add("RS485 port " + std::to_string(p) + " mode", 1, LsField::kRs485);
        }
        for (int i = 0; i < 16; ++i) {
            add("port " + std::to_string(i) + " kind", 1, LsField::kPortModules);
            add("port " + std::to_string(i) + " layout", 1, LsField::kPortModules);
        }
        for (const char* table : {"MADI", "MADI Cat"})
            for (int i = 0; i < 16; ++i) {
                add(std::string(table) + " row " + std::to_string(i) + " standard", 1,
                    table[4] ? LsField::kMadiCatStreams : LsField::kMadiStreams);
                add(std::string(table) + " row " + std::to_string(i) + " channels", 1,
                    table[4] ? LsField::kMadiCatStreams : LsField::kMadiStreams);
            }
        add("console card kind", 1, LsField::kConsoleCard);
        add("console card number", 1, LsField::kConsoleCard);
        add("emulation setup", 30, LsField::kEmulation);
        add("Tova operation", 1, LsField::kAuxPort);
        add("Tova in count", 1, LsField::kAuxPort);
        add("Tova in start", 1, LsField::kAuxPort);
        add("Tova out count", 1, LsField::kAuxPort);
        add("Tova out start", 1, LsField::kAuxPort);
        for (const char* part : {"IP", "mask"})
            for (int i = 0; i < 4; ++i) add(std::string("Ethernet ") + part + " byte " + std::to_string(i), 1, LsField::kEthernetSetup);
        for (int i = 0; i < 6; ++i) add("Ethernet MAC byte " + std::to_string(i), 1, LsField::kEthernetSetup);
        add("Ethernet setup mode", 1, LsField::kEthernetSetup);
        add("converter mask", 1, LsField::kSrcMask);
        return l;
    }();
    return layout;
}

// The span of wire byte `offset`, and the offset it starts at.
inline std::pair<const UntouchedSpan*, int> UntouchedSpanAt(int offset) {
    int start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (offset < start + span.size) return {&span, start};
        start += span.size;
    }
    return {nullptr, start};
}

// The values the editors show in a check box.
inline bool UntouchedIsSwitch(const std::string& name) {
    return name == "Local Ethernet" || name == "master priority" || name == "termination" || name == "system byte 0";
}

inline bool UntouchedIsSplitCount(const std::string& name) {
    return name == "system byte 16" || name == "system byte 17" || name == "system byte 18" || name == "system byte 19";
}

inline std::vector<uint8_t> UntouchedBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// A record of `type`: each value either the type's default or drawn from its whole byte
// range, so that an odd value stands among ordinary ones; the phase is a number a device
// could hold (whole, half or a fraction of a unit, either sign).
inline CSiltaLocalSettings UntouchedRandomRecord(std::mt19937& rng, DeviceTypeCode type) {
    CSiltaLocalSettings base(type);
    base.id = 2;
    std::vector<uint8_t> bytes = UntouchedBytes(base);
    int start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (rng() % 2)
            for (int i = 0; i < span.size; ++i) bytes[size_t(start + i)] = uint8_t(rng());
        start += span.size;
    }
    start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (span.name == "tag") bytes[size_t(start)] = kLocalSettingsTag;
        if (span.name == "type code") bytes[size_t(start)] = type;
        if (span.name == "connection point") bytes[size_t(start)] = kConnectionPointTag;
        start += span.size;
    }
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteBytes(bytes));
    CSiltaLocalSettings s;
    EXPECT_TRUE(ReadLocalSettings(b, s));
    const int whole = int(rng() % 2001) - 1000;
    switch (rng() % 3) {
    case 0: s.clockOutput.phase = whole; break;
    case 1: s.clockOutput.phase = whole + 0.5; break;
    default: s.clockOutput.phase = whole / 7.0; break;
    }
    return s;
}

// The fields a repair line names, by the words it names them with.
inline bool UntouchedRepairNames(const QString& repairs, LsField field) {
    // An undefined ID takes the family's default values with it.
    if (repairs.contains(QStringLiteral("Undefined ID found"))) return true;
    auto names = [&](std::initializer_list<const char*> words) {
        for (const char* word : words)
            if (repairs.contains(QString::fromLatin1(word), Qt::CaseInsensitive)) return true;
        return false;
    };
    switch (field) {
    case LsField::kId: return names({"device ID"});
    case LsField::kRs485: return names({"RS485 channel"});
    case LsField::kVideo: return names({"video channel"});
    case LsField::kClockSource: return names({"clock source"});
    case LsField::kMasterPriority: return names({"master priority"});
    case LsField::kTermination: return names({"termination"});
    case LsField::kLocalEthernet: return names({"Local Ethernet"});
    case LsField::kConsoleCard: return names({"card ID", "SUB-card"});
    case LsField::kAuxPort: return names({"Tova", "number of channels for", "start channel for"});
    case LsField::kSampleRate: return repairs.contains(QStringLiteral("sample rate"), Qt::CaseInsensitive);
    case LsField::kSystemEthernet: return repairs.contains(QStringLiteral("System Ethernet"));
    case LsField::kPortModules:
        return repairs.contains(QStringLiteral("Undefined setup for port")) ||
               repairs.contains(QStringLiteral("I/O configuration"));
    case LsField::kMadiStreams:
    case LsField::kMadiCatStreams: return repairs.contains(QStringLiteral("Undefined setup for port"));
    default: return false;
    }
}

inline const char* UntouchedModeName(LsMode mode) {
    switch (mode) {
    case LsMode::kDevice: return "device mode";
    case LsMode::kNetwork: return "network mode";
    default: return "offline";
    }
}

inline std::string UntouchedText(std::u16string_view text) { return ToQString(std::u16string(text)).toStdString(); }

}  // namespace silta::test
