#pragma once
// The rules of the special mode (console emulation) form, online for the device on the
// server's port and offline for a planned row. The two differ only in data: the value of
// the first MADI brand, the HA remote items of type 66, the title, and what Paste maps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/scan/emulation_pairs.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

enum class SpecialModeVariant { kOnline, kOffline };

struct CSiltaSpecialModeItem {
    std::u16string text;
    int data = 0;

    friend bool operator==(const CSiltaSpecialModeItem&, const CSiltaSpecialModeItem&) = default;
};
using CSiltaSpecialModeItems = std::vector<CSiltaSpecialModeItem>;

// The titles, head and row labels of the two mapping boxes.
struct CSiltaSpecialModeLabels {
    std::array<std::u16string, 2> titles;
    std::array<std::u16string, 2> heads;
    std::array<std::u16string, 12> rows;
};

inline constexpr std::u16string_view kSpecialModeReadOutNote =
    u"To read out settings Yamaha emulation mode was disabled.\nTo revert to the Yamaha emulation mode write settings back.";
inline constexpr std::u16string_view kSpecialModeComConfirmation =
    u"Enabling Yamaha emulation mode will disable device\nRS232 PC connection for Actions and Online";
inline constexpr std::u16string_view kSpecialModeNoPasteCandidate =
    u"The network configuration was changed.\nCannot find device of appropriate type to paste.";
inline constexpr std::u16string_view kSpecialModePasteOtherType =
    u"Cannot fetch emulation mode setup.\nDevice in configuration is of different type.";
inline constexpr std::u16string_view kSpecialModePasteAbsent =
    u"Cannot fetch emulation mode setup.\nDevice is absent in configuration.";
inline constexpr std::u16string_view kSpecialModeCloseQuestion = u"Emulation mode setup was changed.\n\rExit without writing?";

// What the form's controls show of a setup: none where no item carries the value.
struct CSiltaSpecialModeShown {
    std::optional<int> mode;
    std::optional<int> channel;
    std::optional<int> connection;
    std::optional<int> gainOffset;
    std::array<std::optional<int>, CSiltaEmulationModeSetup::kMapEntryCount> devices;
    std::array<std::optional<int>, CSiltaEmulationModeSetup::kMapEntryCount> banks;
    bool managePad = false;
    bool managePhantom = false;
};

// The setup Write or OK stores: each value the controls show, and where they show none the
// value of `held`, the setup last shown (as opened, pasted or proposed), so a value no item
// carries is written as it came, never replaced by one nobody chose.
CSiltaEmulationModeSetup GatherSpecialModeSetup(CSiltaEmulationModeSetup held, const CSiltaSpecialModeShown& shown);

class CSiltaSpecialModeRules {
public:
    explicit CSiltaSpecialModeRules(SpecialModeVariant variant) : variant_(variant) {}
    SpecialModeVariant Variant() const { return variant_; }

    // The brand value of "Studer": 2 online (as the server reports MADI connections), 3 offline.
    int StuderMode() const { return variant_ == SpecialModeVariant::kOnline ? 2 : 3; }
    CSiltaSpecialModeItems ModeItems(DeviceTypeCode type) const;
    CSiltaSpecialModeItems ConnectionItems(int mode, DeviceTypeCode type) const;
    static CSiltaSpecialModeItems ChannelItems();
    static CSiltaSpecialModeItems GainOffsetItems();
    static CSiltaSpecialModeItems DeviceItems();
    static CSiltaSpecialModeItems BankItems();

    // Online: "Special mode for ID - type"; offline with the row's name when it has one.
    std::u16string Title(uint8_t id, DeviceTypeCode type, const std::u16string& rowName) const;
    static CSiltaSpecialModeLabels Labels(bool yamaha);
    static std::u16string ConflictWording(bool yamaha);

    // Rows whose (device, bank) another row repeats; a disabled device never clashes.
    static std::array<bool, 12> Conflicts(const EmulationPairs& pairs);
    // After a bank change of `row`: only the rows on that row's device are re-marked.
    static std::array<bool, 12> ConflictsAfterBankChange(const EmulationPairs& pairs, int row,
                                                         const std::array<bool, 12>& marks);
    static bool HasDuplicate(const EmulationPairs& pairs);

    // The mode item a pasted setup selects: online a stored 3 is Studer (2).
    int PastedMode(uint8_t stored) const;
    // Online only: a Yamaha setup with a channel read over COM was switched off to read.
    bool ShowsReadOutNote(const CSiltaEmulationModeSetup& setup, uint8_t interfaceKind, DeviceTypeCode type) const;
    // Write asks first: Yamaha with a channel over COM.
    static bool AsksComConfirmation(uint8_t interfaceKind, int mode, int channel);

private:
    SpecialModeVariant variant_;
};

}  // namespace silta
