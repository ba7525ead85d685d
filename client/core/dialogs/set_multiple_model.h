#pragma once
// The set-multiple dialogs without their windows: the channels in scope, the rights, the
// common gain kind of a selection, and applying names, gains, PAD, phantom and sources
// to the selected channels (online with change flags for the push thread).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/dialogs/channel_ranges.h"
#include "client/core/document/document_commands_dialogs.h"
#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/page_rights.h"
#include "model/records/channel_source.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// The channel indexes of the inputs and outputs in scope: the video channels in video
// mode, else those the pages show for the selected port group, MADI stream, MADI CAT
// stream or console card (all of them: the pages' limit of rows does not apply), else
// every channel of the device.
struct SetMultipleScope {
    std::vector<int> inputs;
    std::vector<int> outputs;
};
SetMultipleScope GetSetMultipleScope(const CSiltaDevice& device, const CSiltaSetMultipleArgs& args);
// The group of the pages that the selection names.
ChannelGroup SetMultipleGroup(const CSiltaSetMultipleArgs& args);

struct SetMultipleRights {
    bool gain = true;
    bool phantom = true;
    bool source = true;
    bool pad = true;

    friend bool operator==(const SetMultipleRights&, const SetMultipleRights&) = default;
};
SetMultipleRights GetSetMultipleRights(uint8_t slot, const CSiltaPageRightsContext& context);

// The start-number list's last number for a type: 128, 256 or 64.
int SetMultipleNumberLimit(DeviceTypeCode type);
// "Name 5", or "5" without a name.
std::u16string NumberedName(const std::u16string& name, int number);

struct SetMultipleRecord {
    uint8_t selected = 0;
    int gainKind = -1;
    uint8_t pad = 0;
};

// One side's entries of the dialog.
struct SetMultipleSide {
    std::u16string range;
    bool setName = false;
    std::u16string name;
    bool appendNumber = false;
    int startNumber = 1;
    bool setGain = false;  // checked and enabled
    int gain = 0;
    // Inputs.
    bool padEnabled = false;  // the "Pad" box is enabled
    bool pad = true;
    bool setPhantom = false;  // checked and enabled
    bool phantom = false;
    // Outputs.
    bool setSource = false;
    uint8_t sourceDevice = CSiltaChannelSource::kNoDevice;
    int sourceChannel = 0;
    bool increment = false;
};

enum class SetMultipleOutcome : uint8_t {
    Done,           // written (or nothing to write)
    DeviceChanged,  // the device or its scope changed while the dialog was open: nothing written
};

class CSiltaSetMultipleModel {
public:
    // Reads the device's type, scope and records; the caller holds the lock.
    CSiltaSetMultipleModel(const CSiltaNetwork& network, const CSiltaSetMultipleArgs& args,
                           const CSiltaPageRightsContext& rights);

    bool HasDevice() const { return hasDevice_; }
    DeviceTypeCode Type() const { return type_; }
    int InputCount() const { return int(inputs_.size()); }
    int OutputCount() const { return int(outputs_.size()); }
    const SetMultipleRights& Rights() const { return rights_; }
    // The gain kind of the first input or output in scope, -1 when there is none; the
    // gain lists open with it.
    int FirstInputKind() const { return inputs_.empty() ? -1 : inputs_.front().gainKind; }
    int FirstOutputKind() const { return outputs_.empty() ? -1 : outputs_.front().gainKind; }

    // Parses a side's range into its records' selected flags.
    ChannelRangeResult ParseInputs(std::u16string_view text);
    ChannelRangeResult ParseOutputs(std::u16string_view text);
    // The gain kind common to the selected records; -1 when they differ or none is.
    int CommonInputKind() const { return CommonKind(inputs_); }
    int CommonOutputKind() const { return CommonKind(outputs_); }
    // The PAD state common to the selected inputs: none when none is selected, -1 mixed.
    std::optional<int> CommonInputPad() const;

    // Source devices for the outputs: present, visible in this device's matrix, with
    // inputs and a mapped entry; the caller holds the lock.
    std::vector<uint8_t> SourceDevices(const CSiltaNetwork& network) const;
    // The channels a source device offers: the smaller of its inputs and its map entry.
    static int SourceChannelCount(const CSiltaNetwork& network, uint8_t id);

    // Writes the selected channels; takes the lock. `changed` tells whether anything was
    // written.
    SetMultipleOutcome Apply(CSiltaNetwork& network, const SetMultipleSide& in, const SetMultipleSide& out,
                             bool& changed);

private:
    static int CommonKind(const std::vector<SetMultipleRecord>& records);
    // Video mode: names of the video inputs and outputs, and the outputs' video sources
    // (`sourceChannel` a video input index, -1 none).
    void ApplyVideo(CSiltaDevice& device, const SetMultipleScope& scope, const SetMultipleSide& in,
                    const SetMultipleSide& out, bool& changed);

    CSiltaSetMultipleArgs args_;
    CSiltaPageRightsContext context_;
    SetMultipleRights rights_;
    bool hasDevice_ = false;
    DeviceTypeCode type_ = kNoDeviceType;
    std::vector<SetMultipleRecord> inputs_;
    std::vector<SetMultipleRecord> outputs_;
};

// The video dialog's names on the device's video channels; takes the lock. Changed
// device: nothing written.
SetMultipleOutcome ApplySetMultipleVideoNames(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode type,
                                              const std::vector<uint8_t>& selected, const std::u16string& name,
                                              std::optional<int> firstNumber, bool online, bool& changed);

}  // namespace silta
