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
#include <cstring>
#include <string>
#include <type_traits>

#include "model/models/kw57_routed_device.h"
#include "model/ports/device_port_madi.h"
#include "model/settings/device_setup_records.h"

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

    // Kinds: 0 the MADI streams, 5 to 12 MADI port kind - 5, 21 MADI CAT streams 0 and 1,
    // 22 MADI CAT streams 2 and 3, 26 all of them. The MADI CAT channels have no records
    // on this model: they follow the MADI channels and answer with the defaults.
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
    uint32_t StreamCount(int s) const { return s >= 0 && s < kStreamCount ? Layout().count[size_t(s)] : 0; }
    // M: the MADI channels, streams 0 to 15 in order.
    uint32_t MadiChannelCount() const { return Layout().start[kStreamCount]; }
    uint32_t MadiInputs() const { return Layout().below[0][kMadiPortCount]; }
    uint32_t MadiOutputs() const { return Layout().below[1][kMadiPortCount]; }
    // Device channel of MADI input (output) n below MadiInputs (MadiOutputs), else -1.
    int MadiSpaceInputToChannel(int n) const { return Layout().ChannelOf(n, 0); }
    int MadiSpaceOutputToChannel(int n) const { return Layout().ChannelOf(n, 1); }
    // Where MADI channel ch lives; the default route past the MADI channels.
    CSiltaChannelRoute MadiRoute(int ch) const {
        int index = 0;
        const int s = Layout().StreamOf(ch, index);
        if (s < 0) return {};
        return {&madi_[size_t(s)], index, false, false};
    }
    // The stream holding MADI channel ch and ch's index in it; -1 past the streams.
    int StreamOfChannel(int ch, int& index) const;
    // The MADI lines of WriteInputChannelsScript / WriteOutputChannelsScript.
    void WriteMadiInputLines(std::u16string& out) const;
    void WriteMadiOutputLines(std::u16string& out) const;

private:
    // The stream counts, their sums and lookups, with the stream table they came from.
    // Setters, whole-record copies and decoders all write the public table, so each use
    // compares it rather than waiting to be told; the stream ports' records are fixed at
    // construction. Used under the network lock, like the rest of the device.
    struct StreamLayout {
        static constexpr int kMaxChannels = kStreamCount * int(kStreamChannels);

        CSiltaStreamTable table;
        bool valid = false;
        std::array<uint32_t, kStreamCount> count{};
        std::array<uint32_t, kStreamCount + 1> start{};  // start[kStreamCount] is M
        // [parity][k]: channels of the IN (0) or OUT (1) streams of MADI ports below k.
        std::array<std::array<uint32_t, kMadiPortCount + 1>, 2> below{};
        // The stream of each MADI channel below M, and [parity] the MADI port of each
        // channel of a direction: the lookups of every level and every route.
        std::array<uint8_t, kMaxChannels> streamOf{};
        std::array<std::array<uint8_t, kMaxChannels / 2>, 2> portOf{};

        // The MADI port whose IN (OUT) stream holds this direction's channel n, or -1.
        int PortOf(int n, int parity) const {
            if (n < 0 || uint32_t(n) >= below[size_t(parity)][kMadiPortCount]) return -1;
            return portOf[size_t(parity)][size_t(n)];
        }
        // The device channel of this direction's channel n, or -1.
        int ChannelOf(int n, int parity) const {
            const int k = PortOf(n, parity);
            if (k < 0) return -1;
            return int(start[size_t(2 * k + parity)] + (uint32_t(n) - below[size_t(parity)][size_t(k)]));
        }
        // The stream holding MADI channel ch and ch's index in it, or -1.
        int StreamOf(int ch, int& index) const {
            if (ch < 0 || uint32_t(ch) >= start[kStreamCount]) return -1;
            const int s = streamOf[size_t(ch)];
            index = int(uint32_t(ch) - start[size_t(s)]);
            return s;
        }
    };
    const StreamLayout& Layout() const {
        // Byte equality is table equality: the entries are bytes without padding.
        static_assert(std::has_unique_object_representations_v<CSiltaStreamTable>);
        const bool same = layout_.valid && std::memcmp(&layout_.table, &madiStreams, sizeof madiStreams) == 0;
        return same ? layout_ : RefreshLayout();
    }
    const StreamLayout& RefreshLayout() const;

    // Counts of the IN (parity 0) or OUT (parity 1) streams of MADI ports below k.
    uint32_t DirectionCountBelow(int k, int parity) const;
    // The MADI port whose IN (OUT) stream holds device input (output) n, or -1.
    int MadiPortOf(int n, int parity) const;

    std::array<CSiltaDevicePortMADI, kStreamCount> madi_;
    mutable StreamLayout layout_;
};

class CSiltaDeviceKW9FE : public CSiltaDeviceKW8ME {
public:
    CSiltaDeviceKW9FE() : CSiltaDeviceKW8ME(17) {}
};

}  // namespace silta
