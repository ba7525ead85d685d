#pragma once
// A device's 80 video channels (inputs, outputs and absent slots) with level, status,
// routing source, name and change flags, and the video set's wire form (tag 10).
//
// The operations are deliberately not virtual: a device also carries an audio channel
// set whose virtual operations share several of these names (GetName, GetFlags, ...),
// and an override of the audio one must never catch the video one. On a device, reach
// these through CSiltaDevice::Video().

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/wire/buffer.h"

namespace silta {

inline constexpr uint8_t kVideoSetTag = 10;

// Channel kinds.
inline constexpr uint8_t kVideoKindInput = 0;
inline constexpr uint8_t kVideoKindOutput = 1;
inline constexpr uint8_t kVideoKindOutput2 = 2;
inline constexpr uint8_t kVideoKindAbsent = 255;

// Change flags of a video channel (set by the client while online).
inline constexpr int32_t kVideoFlagSource = 0x02;
inline constexpr int32_t kVideoFlagName = 0x08;

struct CSiltaVideoChannelRecord {
    float level = -100.0f;              // dB
    int32_t source = -1;                // outputs: the video channel that feeds it
    uint16_t statusValue = 0;
    uint8_t kind = kVideoKindAbsent;
    uint8_t statusCode = 255;
    uint8_t statusFlag = 0;
    std::u16string name;
    int32_t flags = 0;                  // change flags; never on the wire

    friend bool operator==(const CSiltaVideoChannelRecord&, const CSiltaVideoChannelRecord&) = default;
};

// A video source a configuration-script line can name: none (-1, "Disabled") and 0 to
// 254 ("Channel 1" to "Channel 255"). A device may hold a word past that (a source past
// the channel list), which the script saves as "Disabled".
inline constexpr int32_t kVideoSourceLineLimit = 255;
inline bool IsVideoSourceScriptable(int32_t source) { return source < kVideoSourceLineLimit; }

class CSiltaVideoChannelSet {
public:
    static constexpr int kChannelCount = 80;

    CSiltaVideoChannelSet() = default;
    CSiltaVideoChannelSet(const CSiltaVideoChannelSet&) = default;
    CSiltaVideoChannelSet& operator=(const CSiltaVideoChannelSet&) = default;
    CSiltaVideoChannelSet(CSiltaVideoChannelSet&&) = default;
    CSiltaVideoChannelSet& operator=(CSiltaVideoChannelSet&&) = default;
    virtual ~CSiltaVideoChannelSet() = default;

    // The span of channels in use (kind not 255).
    int GetUsedCount() const;   // GetUsedEnd - GetFirstUsed
    int GetFirstUsed() const;   // -1 when none
    int GetUsedEnd() const;     // one past the last in use, 0 when none
    int GetInputCount() const;  // kind 0
    int GetOutputCount() const; // kinds 1 and 2
    int FindInput(int n) const;   // channel of the n-th input, -1
    int FindOutput(int n) const;  // channel of the n-th output, -1

    // Getters answer a channel outside 0..79 with the defaults of an absent record.
    bool GetRecord(int ch, CSiltaVideoChannelRecord& out) const;  // false out of range
    std::u16string GetName(int ch) const;
    float GetLevel(int ch) const;
    uint16_t GetStatusValue(int ch) const;
    uint8_t GetKind(int ch) const;
    uint8_t GetStatusCode(int ch) const;
    uint8_t GetStatusFlag(int ch) const;
    int32_t GetSource(int ch) const;
    int GetIndexInKind(int ch) const;  // lower channels of the same kind; -1 out of range
    int32_t GetFlags(int ch) const;
    int32_t GetAllFlags() const;       // OR over all 80
    bool IsInput(int ch) const;        // kind 0

    // Setters return false for a channel outside 0..79 and change nothing.
    bool SetRecord(int ch, const CSiltaVideoChannelRecord& rec);
    // Level, status value, kind, status code and status flag; source, name, flags kept.
    bool SetStatus(int ch, const CSiltaVideoChannelRecord& rec);
    bool SetLevel(int ch, float level);
    bool SetStatusValue(int ch, uint16_t value);
    bool SetKind(int ch, uint8_t kind);
    bool SetStatusCode(int ch, uint8_t code);
    bool SetStatusFlag(int ch, uint8_t flag);
    bool SetSource(int ch, int32_t source);
    bool SetName(int ch, std::u16string_view name);
    bool SetFlags(int ch, int32_t bits);    // flags |= bits
    bool ClearFlags(int ch, int32_t bits);  // flags &= ~bits
    // Every kind 255 and every name empty; nothing else changes.
    void Reset();

    // Tag 10, first index, count, then per record: level, source, status value, kind,
    // status code, status flag, name. Write(b, n) sends channels 0..n-1 (n clamped to
    // 0..80); WriteUsed sends the span in use (first -1, count 1, no records when none).
    [[nodiscard]] bool Write(CSiltaDataBuffer& b, int count) const;
    [[nodiscard]] bool WriteUsed(CSiltaDataBuffer& b) const;
    // Requires the tag; accepts first -1 (no records) or 0 <= first, 0 <= count,
    // first + count <= 80; then resets the set and reads the records from `first` on.
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);

    const CSiltaVideoChannelSet& Video() const { return *this; }
    CSiltaVideoChannelSet& Video() { return *this; }

private:
    [[nodiscard]] bool WriteRange(CSiltaDataBuffer& b, int32_t first, int32_t count) const;
    const CSiltaVideoChannelRecord* At(int ch) const;
    CSiltaVideoChannelRecord* At(int ch);

    std::array<CSiltaVideoChannelRecord, kChannelCount> videoChannels_{};
};

}  // namespace silta
