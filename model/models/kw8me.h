#pragma once
// The MADI ring devices KW8ME (type 9) and KW9FE (17): MADI ports of an IN and an OUT
// stream each, no analog channels. The channel space is the MADI streams one after
// another in stream order (entry 2k the IN and 2k + 1 the OUT stream of MADI port k),
// each as long as the MADI stream table assigns at the time of the call; channels of
// IN streams are inputs, of OUT streams outputs.
//
//   CSiltaDeviceKW8ME  the model (also the base of the KW8MR-FX family)
//   CSiltaDeviceKW9FE  the same model under type 17

#include <array>
#include <cstdint>
#include <string>

#include "model/models/kw57_routed_device.h"
#include "model/ports/device_port_madi.h"

namespace silta {

class CSiltaDeviceKW8ME : public CSiltaDeviceRouted {
public:
    static constexpr int kStreamCount = CSiltaStreamTable::kEntryCount;  // 16 stream ports
    static constexpr int kMadiPortCount = kStreamCount / 2;
    static constexpr uint32_t kStreamChannels = 64;  // records of each stream in use

    CSiltaDeviceKW8ME() : CSiltaDeviceKW8ME(9) {}
    // The first GetMadiStreamCount(type) streams get their records.
    explicit CSiltaDeviceKW8ME(DeviceTypeCode type);
    ~CSiltaDeviceKW8ME() override = default;

    void WriteInputChannelsScript(std::u16string& out) const override;   // MADI names
    void WriteOutputChannelsScript(std::u16string& out) const override;  // MADI names, maps

    bool IsInputStream(int k) const override;  // k below half the stream count
    int GetMadiStreamCount() const override;   // the type's
    // MADI port k (0 to 7): its IN stream 2k and OUT stream 2k + 1.
    int GetMadiInputCount(int k) const override;
    int MadiInputToChannel(int n, int k) const override;
    int GetMadiOutputCount(int k) const override;
    int MadiOutputToChannel(int n, int k) const override;
    int InputToMadiInput(int in, int k) const override;
    int OutputToMadiOutput(int out, int k) const override;
    int MadiInputToInput(int n, int k) const override;
    int MadiOutputToOutput(int n, int k) const override;
    int MadiStreamOfInput(int in) const override;
    int MadiStreamOfOutput(int out) const override;

    // Common lines; clock source (four arguments); RS485 input and ports; video; MADI
    // streams 0 to 3; the channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

    // Kinds: 0 the MADI streams, 5 to 12 MADI port kind - 5, 26 everything (the MADI
    // CAT kinds 21 and 22 have no records on this model: 0).
    uint32_t GetChannelCount(int kind) const override;
    // All IN (OUT) streams; the kind is not used.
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

    // c(s): channels of MADI stream s (0 when unassigned or beyond the records).
    uint32_t StreamCount(int s) const;
    // M: the MADI channels, streams 0 to 15 in order.
    uint32_t MadiChannelCount() const;
    uint32_t MadiInputs() const;
    uint32_t MadiOutputs() const;
    // Device channel of MADI input (output) n below MadiInputs (MadiOutputs), else -1.
    int MadiSpaceInputToChannel(int n) const;
    int MadiSpaceOutputToChannel(int n) const;
    // The stream holding MADI channel ch and ch's index in it; -1 past the streams.
    int StreamOfChannel(int ch, int& index) const;
    // The MADI lines of WriteInputChannelsScript / WriteOutputChannelsScript.
    void WriteMadiInputLines(std::u16string& out) const;
    void WriteMadiOutputLines(std::u16string& out) const;

private:
    // Counts of the IN (parity 0) or OUT (parity 1) streams of MADI ports below k.
    uint32_t DirectionCountBelow(int k, int parity) const;
    int MadiSpaceToChannel(int n, int parity) const;
    // The MADI port whose IN (OUT) stream holds device input (output) n, or -1.
    int MadiPortOf(int n, int parity) const;

    std::array<CSiltaDevicePortMADI, kStreamCount> madi_;
};

class CSiltaDeviceKW9FE : public CSiltaDeviceKW8ME {
public:
    CSiltaDeviceKW9FE() : CSiltaDeviceKW8ME(17) {}
};

}  // namespace silta
