// The enable and check rules of the document's commands, as one table over the document,
// the session state and the dialogs plugged in.

#include <gtest/gtest.h>

#include <functional>

#include "client/core/app/command_enable.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_tqs.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/core/document/document_test_host.h"

namespace silta {
namespace {

constexpr DeviceTypeCode kPlain = 5;      // a KW57: a link family other than the analog satellites
constexpr DeviceTypeCode kSatellite = 10; // an analog satellite
constexpr DeviceTypeCode kNoMultiple = 8; // the type set-multiple does not edit

// Finds the lowest type code below 120 that the trait accepts, so the cases do not depend on a
// particular number; kNoDeviceType if there is none.
DeviceTypeCode Rax55() {
    for (int t = 0; t < 120; ++t)
        if (IsRax55Type(DeviceTypeCode(t))) return DeviceTypeCode(t);
    return kNoDeviceType;
}

// The values are positional, one for each of the six dialog flags. A flag added to the struct
// without a value here would start out unplugged or at its own default.
CSiltaDialogsPlugged AllPlugged() { return {true, true, true, true, true, true}; }

using Setup = std::function<void(CSiltaDocTqs&, CSiltaCommandState&)>;

// One row of the table: `setup` changes the common starting document, then the command `id` is
// queried. `checked` defaults to false, and the test compares it for each row, so a row that
// leaves it out still expects an unchecked command.
struct EnableCase {
    const char* what;
    uint32_t id;
    Setup setup;
    bool enabled;
    bool checked = false;
};

// The assertion only leaves this helper: a device that cannot be placed is reported as a failure,
// but the caller carries on without it. The lock is released on return.
void Put(CSiltaDocTqs& doc, DeviceTypeCode type, uint8_t slot) {
    CSiltaNetworkLock lock(doc.network);
    ASSERT_TRUE(doc.network.SetDevice(type, slot));
}
// Sets the session's online state only. The network's own online flag is separate and set by
// ServerOnline; the autocalibrate rows need both to expect an enabled command.
void Online(CSiltaDocTqs&, CSiltaCommandState& s) { s.online = true; }
void Nothing(CSiltaDocTqs&, CSiltaCommandState&) {}
// Runs `a` before `b`, which matters when `b` builds on what `a` left. Both are captured by value,
// so the combined setup in the static table does not refer to temporaries. Nested calls chain
// three or more.
Setup Then(Setup a, Setup b) {
    return [a, b](CSiltaDocTqs& d, CSiltaCommandState& s) { a(d, s); b(d, s); };
}
// The selection is cleared along with the devices, since slot 5, selected at the start of each
// case, no longer holds one.
void EmptyNetwork(CSiltaDocTqs& d) {
    CSiltaNetworkLock lock(d.network);
    d.network.DeleteDevices();
    d.selectedDevice = CSiltaDocTqs::kNoDevice;
}
void Empty(CSiltaDocTqs& d, CSiltaCommandState&) { EmptyNetwork(d); }
void NoSelection(CSiltaDocTqs& d, CSiltaCommandState&) { d.selectedDevice = CSiltaDocTqs::kNoDevice; }
void ServerOnline(CSiltaDocTqs& d, CSiltaCommandState&) { d.network.online = 1; }
// Needs the starting device in slot 5, as the pointer is used unchecked; it must not be chained
// after Empty or SelectOnly, which remove that device.
void SelectedAbsent(CSiltaDocTqs& d, CSiltaCommandState&) { d.network.GetDevice(5)->onlineFlag = 0; }
// Takes a pointer to member, so one helper can switch off whichever dialog flag a row names. It
// works on the state after all flags were set to true.
Setup Unplug(bool CSiltaDialogsPlugged::*dialog) {
    return [dialog](CSiltaDocTqs&, CSiltaCommandState& s) { s.plugged.*dialog = false; };
}
// Replaces both starting devices with a single one in slot 3 and selects it, so the rule sees just
// this type. EmptyNetwork and Put each take and release the lock on their own, one after the
// other.
Setup SelectOnly(DeviceTypeCode type) {
    return [type](CSiltaDocTqs& d, CSiltaCommandState&) {
        EmptyNetwork(d);
        Put(d, type, 3);
        d.selectedDevice = 3;
    };
}
void VideoPage(CSiltaDocTqs& d, CSiltaCommandState&) { d.videoPageSelected = 1; }

// The document of every case: a KW57 in slot 2 and one in slot 5, slot 5 selected, its
// mask showing slot 2 only; offline, not workstation mode, every dialog plugged in.
const EnableCase kCases[] = {
    {"configuration offline", kCmdConfiguration, Nothing, true},
    {"configuration online", kCmdConfiguration, Online, false},
    {"configuration without its dialog", kCmdConfiguration, Unplug(&CSiltaDialogsPlugged::configure), false},

    {"matrix visibility, other family", kCmdMatrixVisibility, Online, true},
    {"matrix visibility, empty network", kCmdMatrixVisibility, Empty, true},
    {"matrix visibility, analog satellites", kCmdMatrixVisibility, SelectOnly(kSatellite), false},
    {"matrix visibility without its dialog", kCmdMatrixVisibility, Unplug(&CSiltaDialogsPlugged::matrixVisibility),
     false},

    {"set multiple, device selected", kCmdSetMultiple, Nothing, true},
    {"set multiple, none selected", kCmdSetMultiple, NoSelection, false},
    {"set multiple, type 8", kCmdSetMultiple, SelectOnly(kNoMultiple), false},
    {"set multiple online, device present", kCmdSetMultiple, Online, true},
    {"set multiple online, device absent", kCmdSetMultiple, Then(Online, SelectedAbsent), false},
    {"set multiple offline, device absent", kCmdSetMultiple, SelectedAbsent, true},
    {"set multiple without its dialog", kCmdSetMultiple, Unplug(&CSiltaDialogsPlugged::setMultiple), false},
    {"set multiple video form needs the video dialog", kCmdSetMultiple,
     Then(Then(SelectOnly(Rax55()), VideoPage), Unplug(&CSiltaDialogsPlugged::setMultipleVideo)), false},
    {"set multiple, Rax55 off the video page uses the plain dialog", kCmdSetMultiple,
     Then(SelectOnly(Rax55()), Unplug(&CSiltaDialogsPlugged::setMultipleVideo)), true},

    {"online mode offline", kCmdOnlineMode, Nothing, true, false},
    {"online mode online", kCmdOnlineMode, Online, true, true},

    {"graphics size, device selected", kCmdGraphicsSize, Nothing, true},
    {"graphics size, none selected", kCmdGraphicsSize, NoSelection, false},

    {"send offline", kCmdSend, Nothing, true},
    {"send online", kCmdSend, Online, false},
    {"receive offline, empty network", kCmdReceive, Empty, true},
    {"receive online", kCmdReceive, Online, false},
    {"send all offline", kCmdSendAll, Nothing, true},
    {"send all online", kCmdSendAll, Online, false},

    {"autocalibrate online, server online", kCmdAutocalibrate, Then(Online, ServerOnline), true},
    {"autocalibrate online, server offline", kCmdAutocalibrate, Online, false},
    {"autocalibrate offline", kCmdAutocalibrate, ServerOnline, false},
    {"autocalibrate with its dialog open", kCmdAutocalibrate,
     Then(Then(Online, ServerOnline), [](CSiltaDocTqs&, CSiltaCommandState& s) { s.autocalibrateOpen = true; }),
     false},
    {"autocalibrate without its dialog", kCmdAutocalibrate,
     Then(Then(Online, ServerOnline), Unplug(&CSiltaDialogsPlugged::autocalibrate)), false},

    {"server online, online", kCmdServerOnline, Online, true, false},
    {"server online, checked by the network", kCmdServerOnline, Then(Online, ServerOnline), true, true},
    {"server online offline", kCmdServerOnline, ServerOnline, false, true},
    {"server online in workstation mode", kCmdServerOnline,
     Then(Online, [](CSiltaDocTqs&, CSiltaCommandState& s) { s.workstationMode = true; }), false},

    {"floating meters hidden", kCmdFloatingMeters, Nothing, true, false},
    {"floating meters shown", kCmdFloatingMeters,
     [](CSiltaDocTqs&, CSiltaCommandState& s) { s.floatersShown = true; }, true, true},

    {"reset offline with devices", kCmdReset, Nothing, true},
    {"reset offline, empty network", kCmdReset, Empty, false},
    {"reset online", kCmdReset, Online, false},
    {"reset without its dialog", kCmdReset, Unplug(&CSiltaDialogsPlugged::reset), false},

    {"toggle: slot 2 holds a device, bit set", kCmdMatrixToggleFirst + 2, Nothing, true, true},
    {"toggle: slot 3 is empty", kCmdMatrixToggleFirst + 3, Nothing, false, false},
    {"toggle: own slot, bit clear", kCmdMatrixToggleFirst + 5, Nothing, true, false},
    {"toggle: no device selected", kCmdMatrixToggleFirst + 2, NoSelection, false, false},
    {"toggle: slot 24, last button", kCmdMatrixToggleLast, Nothing, false, false},
};

// The document and state are built anew for each row, so no row depends on the order of the table
// or on what another row changed.
TEST(CommandEnable, Rules) {
    for (const EnableCase& c : kCases) {
        SCOPED_TRACE(c.what);
        test::RecordingDocumentHost host;
        CSiltaDocTqs doc(host);
        Put(doc, kPlain, 2);
        Put(doc, kPlain, 5);
        doc.selectedDevice = 5;
        // The mask of the selected slot 5 is 1 << 2 = 4. Toggle 2 is therefore enabled and
        // checked, toggle 5 enabled but unchecked because its bit is clear, and toggle 3 disabled
        // because the slot is empty.
        doc.network.matrixVisibility[5] = 1u << 2;
        CSiltaCommandState state;
        state.plugged = AllPlugged();
        // Runs last, so a row can override any of the starting values above.
        c.setup(doc, state);

        const auto ui = GetCommandUi(c.id, doc, state);
        // Guards the dereferences below. As an ASSERT it ends the whole test, so rows after a
        // command without a rule are not run, whereas the EXPECT checks let the loop go on.
        ASSERT_TRUE(ui.has_value());
        EXPECT_EQ(ui->enabled, c.enabled);
        EXPECT_EQ(ui->checked, c.checked);
    }
}

// An empty result means that the command has no rule here, which differs from a rule that answers
// disabled. The ID is streamed into the message because the loop has no trace to name the failing
// one.
TEST(CommandEnable, CommandsWithoutRuleHaveNone) {
    test::RecordingDocumentHost host;
    CSiltaDocTqs doc(host);
    for (uint32_t id : {uint32_t(kCmdNextPage), uint32_t(kCmdPreviousPage), 32834u, 32844u, 32863u, 1u})
        EXPECT_FALSE(GetCommandUi(id, doc, {}).has_value()) << id;
}

// Starts with no dialog assigned and then fills one slot, to show that a flag follows its own slot
// and no other.
TEST(CommandEnable, PluggedDialogsFollowTheSlots) {
    CSiltaDocumentDialogs dialogs;
    EXPECT_EQ(PluggedDialogs(dialogs).configure, false);
    dialogs.reset = [](CSiltaNetwork&) { return true; };
    const CSiltaDialogsPlugged plugged = PluggedDialogs(dialogs);
    EXPECT_TRUE(plugged.reset);
    // The other five flags are checked as one expression, so a failure tells that one of them is
    // set but not which.
    EXPECT_FALSE(plugged.configure || plugged.matrixVisibility || plugged.setMultiple || plugged.setMultipleVideo ||
                 plugged.autocalibrate);
}

}  // namespace
}  // namespace silta
