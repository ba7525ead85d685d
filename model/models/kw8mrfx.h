#pragma once
// The KW8MR-FX family: a KW8ME with a group of seven card ports (the Tova port group,
// "MADI CAT 1" in scripts) and the two MADI CAT 2 streams. The channel space is the MADI
// streams (M channels), then the port group (T, 16 per port up to the highest equipped
// one), then the MADI CAT 2 IN and the MADI CAT 2 OUT channels.
//
//   CSiltaDeviceKW8MRFX        KW8MR-FX (type 61); also the base of the Rax55 MADI and
//                              J3 models
//   CSiltaDeviceKW9FRFX        KW9FR-FX (62)
//   CSiltaDeviceWD7_MADI_C_FX  WD7-MADI-C-FX (71)
//   CSiltaDeviceWD7_MADI_F_FX  WD7-MADI-F-FX (72)

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "model/models/kw8me.h"
#include "model/ports/device_port_madi.h"
#include "model/ports/device_port_tova.h"
#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"

namespace silta {

class CSiltaDeviceKW8MRFX : public CSiltaDeviceKW8ME {
public:
    static constexpr int kCatPortCount = 4;       // MADI CAT 1 IN, 1 OUT, 2 IN, 2 OUT
    static constexpr uint32_t kCatChannels = 64;  // records of MADI CAT ports 2 and 3
    static constexpr int kTovaGroup = 0;
    static constexpr int kCatGroup = 1;

    CSiltaDeviceKW8MRFX() : CSiltaDeviceKW8MRFX(61) {}
    explicit CSiltaDeviceKW8MRFX(DeviceTypeCode type);
    ~CSiltaDeviceKW8MRFX() override = default;

    // Stores code i (i below 8); for i up to 6 lays Tova port i out again.
    void SetPortModule(int i, CSiltaModuleCode code) override;
    // MADI names; Tova and MADI CAT 2 names; analog lines of every input with a gain.
    void WriteInputChannelsScript(std::u16string& out) const override;
    // MADI lines; Tova and MADI CAT 2 names and maps; gain lines of every output.
    void WriteOutputChannelsScript(std::u16string& out) const override;
    // The port group's own remap inside its range.
    int RemapChannel(int ch) const override;
    int GetPortCount() const override;  // 7

    // Group 0 is the Tova port group, group 1 MADI CAT 2; others are absent.
    int GetGroupInputCount(int g) const override;
    int GroupInputToChannel(int n, int g) const override;
    int GetGroupOutputCount(int g) const override;
    int GroupOutputToChannel(int n, int g) const override;
    int InputToGroupInput(int in, int g) const override;
    int OutputToGroupOutput(int out, int g) const override;
    int GroupInputToInput(int n, int g) const override;
    int GroupOutputToOutput(int n, int g) const override;
    int GroupOfInput(int in) const override;
    int GroupOfOutput(int out) const override;
    bool IsValidGroup(int g) const override;     // 0 and 1
    int GetMadiCatStreamCount() const override;  // 4

    // Common lines; clock source (three arguments); RS485 input and ports; video;
    // Ethernet; MADI streams 0 to 3; MADI CAT streams 0 to 3; the port lines; the
    // channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

    // Kinds: 0 MADI, 5 to 8 MADI port kind - 5, 21 the port group, 22 MADI CAT 2, 26 all.
    uint32_t GetChannelCount(int kind) const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // -1 past the last input
    int OutputToChannel(int n) const override;  // -1 past the last output
    bool IsInput(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    int GetConnectorKind(int ch) const override;
    uint32_t GetAllFlags() const override;

protected:
    CSiltaChannelRoute Route(int ch) const override;

    CSiltaDevicePortTova& Tova() { return tova_; }
    const CSiltaDevicePortTova& Tova() const { return tova_; }
    uint32_t TovaChannels() const;  // T
    uint32_t TovaInputs() const;
    uint32_t TovaOutputs() const;
    uint32_t CatInCount() const;   // MADI CAT stream 2
    uint32_t CatOutCount() const;  // MADI CAT stream 3

private:
    // The port group's and the MADI CAT 2 streams' counts with what they were taken
    // from: the module codes and the MADI CAT table, public records compared at each
    // use. The group's ports change their layouts only in SetPortModule, which drops
    // the counts.
    struct GroupCounts {
        std::array<CSiltaModuleCode, kModuleCount> modules{};
        CSiltaStreamTable catStreams;
        bool valid = false;
        uint32_t tovaChannels = 0;
        uint32_t tovaInputs = 0;
        uint32_t tovaOutputs = 0;
        uint32_t catIn = 0;
        uint32_t catOut = 0;
    };
    const GroupCounts& Counts() const {
        static_assert(std::has_unique_object_representations_v<CSiltaModuleCode>);
        const bool same = counts_.valid && std::memcmp(&counts_.modules, &modules, sizeof modules) == 0 &&
                          std::memcmp(&counts_.catStreams, &madiCatStreams, sizeof madiCatStreams) == 0;
        return same ? counts_ : RefreshCounts();
    }
    const GroupCounts& RefreshCounts() const;

    // The MADI CAT stream (2 or 3) of channel ch past the port group and its index there;
    // -1 when it falls in neither.
    int CatStreamOf(int ch, int& index) const;

    std::array<CSiltaDevicePortMADI, kCatPortCount> catPorts_;
    CSiltaDevicePortTova tova_;
    mutable GroupCounts counts_;
};

class CSiltaDeviceKW9FRFX : public CSiltaDeviceKW8MRFX {
public:
    CSiltaDeviceKW9FRFX() : CSiltaDeviceKW8MRFX(62) {}
};

class CSiltaDeviceWD7_MADI_C_FX : public CSiltaDeviceKW8MRFX {
public:
    CSiltaDeviceWD7_MADI_C_FX() : CSiltaDeviceKW8MRFX(71) {}
};

class CSiltaDeviceWD7_MADI_F_FX : public CSiltaDeviceKW8MRFX {
public:
    CSiltaDeviceWD7_MADI_F_FX() : CSiltaDeviceKW8MRFX(72) {}
};

}  // namespace silta
