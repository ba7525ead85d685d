#pragma once
// The Ethernet setup group: the mode list ("Auto 24x24" 0, "Auto 24x8" 1, "Manual" 2) and the
// 14 byte edits in record order (address 0-3, mask 4-7, MAC 8-13). The automatic modes derive
// their bytes from the ring ID (and the parent's, for a card under a parent) and lock them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_control_ids.h"
#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/device_setup_records.h"
#include "model/traits/device_type_code.h"

namespace silta {

inline constexpr char16_t kLsByteRangeMessage[] = u"Please enter an integer between 0 and 255.";

class CLsEthernetGroup {
public:
    static constexpr int kBytes = 14;
    explicit CLsEthernetGroup(int modeId = kLsIdEthernetMode, std::array<int, kBytes> byteIds = kLsIdEthernetBytes);
    std::vector<CLsControl*> Controls();

    // The stored mode, the bytes, the locks. A mode the list lacks shows no selection and is
    // written back as read; the locks are then the template's (the fourth address and mask
    // bytes and the last two MAC bytes).
    void Fill(const CSiltaEthernetSetup& setup);
    // Read-only bytes by the selected mode; no selection changes nothing.
    void UpdateLocks();
    // Derives the selected mode's bytes for ring ID `id` (0-23) under `parentId` (255 none);
    // bytes typed so far are kept where the mode does not derive them, and a text that is not
    // a byte stays as typed (Write refuses it): the record never takes a byte nobody typed.
    void ApplyMode(uint8_t id, DeviceTypeCode type, uint8_t parentId = 255);
    // The id of the first byte edit whose text is not a number 0-255; none when all are.
    std::optional<int> FirstInvalidByte() const;
    // Mode and bytes into `setup` (bytes that do not parse are left as they were); a mode the
    // list cannot show, as it was filled or pasted.
    void Gather(CSiltaEthernetSetup& setup) const;
    void Paste(const CSiltaEthernetSetup& source);

    CLsList mode;
    std::array<CLsByteEdit, kBytes> bytes;

private:
    void Load(const CSiltaEthernetSetup& setup);

    // The bytes last shown or taken: what a byte whose text does not parse stands for.
    CSiltaEthernetSetup lastGood_;
    // The mode Fill or Paste was given: without a selection it is gathered as it came.
    uint8_t heldMode_ = 255;
};

// A byte as typed: decimal 0-255, digits only.
std::optional<uint8_t> ParseEthernetByte(const std::u16string& text);

}  // namespace silta
