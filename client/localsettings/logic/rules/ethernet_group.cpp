/*
 * Shows an Ethernet setup as a mode list and 14 byte texts, and reads them back into a record.
 * Fill and Paste load a record, ApplyMode lays the typed bytes over it and derives the bytes the
 * mode owns, and Gather writes mode and bytes out. A text that is no byte is skipped, so the
 * target keeps the value it had.
 */
#include "client/localsettings/logic/rules/ethernet_group.h"

#include <string>

#include "model/traits/ethernet_auto_address.h"
#include "model/text/script_format.h"

namespace silta {
namespace {

// The 14 bytes in edit order: address 0-3, mask 4-7, MAC 8-13.
std::array<uint8_t, CLsEthernetGroup::kBytes> EthernetBytesOf(const CSiltaEthernetSetup& setup) {
    std::array<uint8_t, CLsEthernetGroup::kBytes> out{};
    for (size_t i = 0; i < 4; ++i) out[i] = setup.address[i];
    for (size_t i = 0; i < 4; ++i) out[4 + i] = setup.mask[i];
    for (size_t i = 0; i < 6; ++i) out[8 + i] = setup.mac[i];
    return out;
}

// Whether a mode derives byte `index`: every mode the last two MAC bytes, "Auto 24x24" also the
// third and fourth address and mask bytes, "Auto 24x8" the fourth ones.
bool EthernetModeDerivesByte(uint8_t mode, int index) {
    switch (index) {
    case 12:
    case 13: return true;
    case 2:
    case 6: return mode == 0;
    case 3:
    case 7: return mode == 0 || mode == 1;
    default: return false;
    }
}

}  // namespace

std::optional<uint8_t> ParseEthernetByte(const std::u16string& text) {
    // Three digits at most also keep the sum at 999 or below, so it cannot overflow; leading zeros
    // pass, and "007" reads as 7.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + unsigned(c - u'0');
    }
    if (v > 255) return std::nullopt;
    return uint8_t(v);
}

CLsEthernetGroup::CLsEthernetGroup(int modeId, std::array<int, kBytes> byteIds) : mode(modeId, LsField::kEthernetSetup) {
    for (int i = 0; i < kBytes; ++i) bytes[size_t(i)] = CLsByteEdit(byteIds[size_t(i)], LsField::kEthernetSetup);
}

// The pointers lead into this object, so they hold only while the group stays where it is.
std::vector<CLsControl*> CLsEthernetGroup::Controls() {
    std::vector<CLsControl*> out{&mode};
    for (CLsByteEdit& b : bytes) out.push_back(&b);
    return out;
}

void CLsEthernetGroup::Load(const CSiltaEthernetSetup& setup) {
    lastGood_ = setup;
    const std::array<uint8_t, kBytes> values = EthernetBytesOf(setup);
    for (size_t i = 0; i < kBytes; ++i) bytes[i].text = Utf16FromAscii(std::to_string(values[i]));
}

void CLsEthernetGroup::Fill(const CSiltaEthernetSetup& setup) {
    mode.Clear();
    mode.Add(u"Auto 24x24", 0);
    mode.Add(u"Auto 24x8", 1);
    mode.Add(u"Manual", 2);
    heldMode_ = setup.mode;
    mode.SelectByData(setup.mode);
    Load(setup);
    // The last two MAC bytes always follow the IDs. Without a mode the fourth address and
    // mask bytes keep the locks every template gives them.
    bytes[12].readOnly = true;
    bytes[13].readOnly = true;
    bytes[3].readOnly = bytes[7].readOnly = true;
    // Runs last, so a listed mode replaces the default locks on bytes 3 and 7 set just above;
    // under "Manual" both open again.
    UpdateLocks();
}

void CLsEthernetGroup::UpdateLocks() {
    if (!mode.HasSelection()) return;
    // Mode 0 locks all four bytes, mode 1 only 3 and 7, mode 2 none.
    const uint8_t m = mode.SelectedData();
    // Address and mask bytes 3 and 4 (indexes 2, 3 and 6, 7).
    for (int i : {2, 3, 6, 7}) bytes[size_t(i)].readOnly = EthernetModeDerivesByte(m, i);
}

void CLsEthernetGroup::ApplyMode(uint8_t id, DeviceTypeCode type, uint8_t parentId) {
    if (!mode.HasSelection()) return;
    // Starting from the last good record gives a byte with unreadable text a valid value: with 10
    // loaded and "300" typed in a byte the mode does not derive, the buffer keeps 10 while the
    // edit still shows "300".
    CSiltaEthernetSetup buffer = lastGood_;
    Gather(buffer);
    const uint8_t m = mode.SelectedData();
    switch (m) {
    case 0: FillAutoEthernetAddress24x24(id, type, parentId, &buffer.address, &buffer.mask, &buffer.mac); break;
    case 1: FillAutoEthernetAddress24x8(id, type, parentId, &buffer.address, &buffer.mask, &buffer.mac); break;
    // Only the MAC is handed over, so the typed address and mask stay as they are.
    default: FillAutoEthernetAddress24x24(id, type, parentId, nullptr, nullptr, &buffer.mac); break;
    }
    lastGood_ = buffer;
    const std::array<uint8_t, kBytes> values = EthernetBytesOf(buffer);
    for (int i = 0; i < kBytes; ++i) {
        CLsByteEdit& b = bytes[size_t(i)];
        // A derived byte is rewritten even over unreadable text; a typed one is rewritten only
        // when it parses, which turns "007" into "7".
        if (EthernetModeDerivesByte(m, i) || ParseEthernetByte(b.text))
            b.text = Utf16FromAscii(std::to_string(values[size_t(i)]));
    }
}

std::optional<int> CLsEthernetGroup::FirstInvalidByte() const {
    for (const CLsByteEdit& b : bytes)
        if (!ParseEthernetByte(b.text)) return b.id;
    return std::nullopt;
}

void CLsEthernetGroup::Gather(CSiltaEthernetSetup& setup) const {
    setup.mode = mode.Gathered(heldMode_);
    // A failed parse writes nothing, so the caller passes a record already holding the values to
    // keep.
    auto take = [&](int i, uint8_t& to) {
        if (auto v = ParseEthernetByte(bytes[size_t(i)].text)) to = *v;
    };
    for (int i = 0; i < 4; ++i) take(i, setup.address[size_t(i)]);
    for (int i = 0; i < 4; ++i) take(4 + i, setup.mask[size_t(i)]);
    for (int i = 0; i < 6; ++i) take(8 + i, setup.mac[size_t(i)]);
}

// Relies on the mode items Fill added: without them no pasted mode can be selected.
void CLsEthernetGroup::Paste(const CSiltaEthernetSetup& source) {
    heldMode_ = source.mode;
    mode.SelectByData(source.mode);
    Load(source);
    UpdateLocks();
}

}  // namespace silta
