#pragma once
// The plain channel set: an array of channel records with owner-set input and output
// counts. Card ports and simple devices derive from it or forward to it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/channels/channel_record.h"
#include "model/channels/channel_set_interface.h"

namespace silta {

class CSiltaChannelSet : public ISiltaChannelSet {
public:
    // Channel indexes travel as 16-bit words with 0xFFFF meaning none.
    static constexpr uint32_t kMaxChannels = 0xFFFF;

    CSiltaChannelSet() = default;
    CSiltaChannelSet(const CSiltaChannelSet&) = default;
    CSiltaChannelSet& operator=(const CSiltaChannelSet&) = default;
    CSiltaChannelSet(CSiltaChannelSet&&) = default;
    CSiltaChannelSet& operator=(CSiltaChannelSet&&) = default;
    ~CSiltaChannelSet() override = default;

    // n default records in place of the old ones. False, with no records left, when
    // memory runs out or n exceeds kMaxChannels. The counts are the caller's.
    [[nodiscard]] bool Allocate(uint32_t n);
    // Stores both counts, first moving the input records so that they stay with their
    // inputs: shrinking keeps the last inputs, growing puts the old inputs last.
    void SetLayout(uint32_t inputs, uint32_t outputs);
    // Stores both counts without moving anything.
    void SetCounts(uint32_t inputs, uint32_t outputs);

    // The record of ch, or null out of range.
    CSiltaChannelRecord* Record(int ch);
    const CSiltaChannelRecord* Record(int ch) const;

    uint32_t GetChannelCount(int kind) const override;
    int8_t GetGain(int ch) const override;
    void GetSource(int ch, CSiltaChannelSource& out) const override;
    int8_t GetLevel(int ch) const override;
    uint8_t GetPhantom(int ch) const override;
    uint8_t GetPad(int ch) const override;
    uint8_t GetFlags(int ch) const override;
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // n
    int OutputToChannel(int n) const override;  // n + inputs
    void SetGain(int ch, int8_t value) override;
    void SetName(int ch, std::u16string_view text) override;
    void SetPhantom(int ch, uint8_t value) override;
    void SetPad(int ch, uint8_t value) override;
    void SetSource(int ch, const CSiltaChannelSource& source) override;
    void SetFlags(int ch, uint8_t bits) override;
    void ClearFlags(int ch, uint8_t bits) override;
    void AddLevelSample(int ch, int8_t reading) override;
    bool IsInput(int ch) const override;
    bool HasGain(int ch) const override;
    void SetExtra(int ch, uint8_t value) override;
    uint8_t GetGainStep(int ch) const override;
    uint8_t GetExtra(int ch) const override;
    int8_t GetGainMin(int ch) const override;
    int8_t GetGainMax(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    std::u16string GetName(int ch) const override;
    void ResetLevel(int ch, bool resetPeak) override;
    int GetConnectorKind(int ch) const override;
    uint8_t GetOverCount(int ch) const override;
    void SetOverFlag(int ch, uint8_t value) override;
    int8_t GetPeak(int ch) const override;
    uint8_t GetOverWarning(int ch) const override;
    uint8_t GetOverFlag(int ch) const override;
    void SetLevelWindow(int ch, int n) override;
    void SetPeak(int ch, int8_t value) override;
    const CSiltaChannelRecord* PlainRecord(int ch) const override { return Record(ch); }

protected:
    // The number of records, whatever count a derived class shows.
    uint32_t RecordCount() const { return static_cast<uint32_t>(records_.size()); }
    // Limits the channels that exist to the first n records (the records beyond keep
    // their values for when the limit grows again).
    void SetVisibleLimit(uint32_t n) { visibleLimit_ = n; }
    uint32_t VisibleCount() const { return std::min(RecordCount(), visibleLimit_); }
    uint32_t Inputs() const { return inputs_; }
    uint32_t Outputs() const { return outputs_; }

private:
    std::vector<CSiltaChannelRecord> records_;
    uint32_t inputs_ = 0;
    uint32_t outputs_ = 0;
    uint32_t visibleLimit_ = UINT32_MAX;
};

}  // namespace silta
