// The Rax55 editors offline, on a row of the configuration plan: what OK stores and what it
// leaves, the "Disabled" clock output, the BNC mark and refusal, and the budget.

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "client/localsettings/logic/rax55/rax55_fx_model.h"
#include "client/localsettings/logic/rax55/rax55_madi_model.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/client/localsettings/logic/rax55_test_records.h"

namespace silta {
namespace {

using rax55test::FxRecord;
using rax55test::MadiRecord;
using rax55test::Wire;

// These tests edit one plan row in memory: OpenOffline loads it into the model and Ok either
// stores the edits back into that same row or refuses and leaves it alone. The typed suite runs
// the shared rules against both the card and the MADI model, while plain tests cover the rules for
// a disabled clock output. Each check needs a copy of the row taken before Ok, since the row
// itself is the output. The host, row and model are declared in that order so that the model is
// destroyed first.
template <class Model>
class Rax55OfflineTest : public ::testing::Test {
protected:
    void Open(const CSiltaLocalSettings& s) {
        row_ = s;
        model_.OpenOffline(host_, row_, false, 40);
    }
    void Choose(CLsList& list, uint8_t data) {
        // The list works by position, so the data value is looked up first. A fatal assertion
        // leaves only this helper: it prevents a selection at -1, but the calling test carries on.
        // The cast to int prints the value as a number, not as a character.
        ASSERT_GE(list.IndexOfData(data), 0) << "control " << list.id << " lacks " << int(data);
        model_.UserSelect(list.id, list.IndexOfData(data));
    }
    test::ScriptedLsHost host_;
    CSiltaLocalSettings row_;
    Model model_;
};

using Rax55Models = ::testing::Types<CSiltaLsRax55FxModel, CSiltaLsRax55MadiModel>;
// Every TYPED_TEST below is built once per model. The fixture is then a dependent base class,
// which is why its members are reached through "this->".
TYPED_TEST_SUITE(Rax55OfflineTest, Rax55Models);

// Overloads choose the record by the model's type; the argument's value is not used.
CSiltaLocalSettings Rax55RecordFor(const CSiltaLsRax55FxModel&) { return FxRecord(); }
CSiltaLocalSettings Rax55RecordFor(const CSiltaLsRax55MadiModel&) { return MadiRecord(); }

TYPED_TEST(Rax55OfflineTest, UntouchedOkStoresTheRowAsItWas) {
    const CSiltaLocalSettings before = Rax55RecordFor(this->model_);
    this->Open(before);
    EXPECT_TRUE(this->host_.shown.empty());
    EXPECT_EQ(this->model_.firmwareText.text, u"2.21");
    EXPECT_FALSE(this->model_.ids.enabled);
    EXPECT_FALSE(this->model_.rates.enabled);
    EXPECT_FALSE(this->model_.masterPriority.enabled);
    EXPECT_FALSE(this->model_.systemEthernet.enabled);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The total after it is left open because both models share the line.
    EXPECT_EQ(this->model_.inputLabel.text.rfind(u"Number of inputs restricted to 40, currently selected ", 0), 0u);
    EXPECT_TRUE(this->model_.Ok());
    EXPECT_EQ(Wire(this->row_), Wire(before));
}

TYPED_TEST(Rax55OfflineTest, OkNeverStoresTheConfigurationsFields) {
    this->Open(Rax55RecordFor(this->model_));
    // A reference to the row that Ok writes to, and next to it a copy of its state before the
    // edits.
    CSiltaLocalSettings& row = this->row_;
    const CSiltaLocalSettings before = row;
    this->Choose(this->model_.clockSource, 1);
    // The text is still pending when Ok is called, so Ok has to read it: "10 px" becomes 10 in
    // unit 2.
    this->model_.UserEdit(this->model_.phase.id, u"10 px");
    this->model_.UserSelect(this->model_.rs485.channels[0].id, this->model_.rs485.channels[0].IndexOfData(255));
    EXPECT_TRUE(this->model_.Ok());
    EXPECT_EQ(row.clockSource, 1);
    EXPECT_EQ(row.clockOutput, (CSiltaClockOutputSetup{4, 10.0, 2}));
    EXPECT_EQ(row.rs485.ports[0], (CSiltaRs485Port{255, before.rs485.ports[0].mode}));  // mode kept
    // The ID, master priority and global setup belong to the configuration, so they must not
    // change even when other edits are stored.
    EXPECT_EQ(row.id, before.id);
    EXPECT_EQ(row.masterPriority, before.masterPriority);
    EXPECT_EQ(row.globalSetup, before.globalSetup);
}

TYPED_TEST(Rax55OfflineTest, BncWithoutMasterPriorityIsMarked) {
    CSiltaLocalSettings record = Rax55RecordFor(this->model_);
    record.masterPriority = 0;
    this->Open(record);
    // The mark is there from opening, whatever source is selected. The tip appears only once BNC,
    // value 2, is actually chosen.
    EXPECT_TRUE(this->model_.clockSource.items[std::size_t(this->model_.clockSource.IndexOfData(2))].marked);
    EXPECT_TRUE(this->model_.clockSource.tip.empty());
    this->Choose(this->model_.clockSource, 2);
    EXPECT_EQ(this->model_.clockSource.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    const bool madi = std::is_same_v<TypeParam, CSiltaLsRax55MadiModel>;
    // The card models only warn; the MADI models refuse.
    EXPECT_EQ(this->model_.Ok(), !madi);
    if (madi) {
        ASSERT_EQ(this->host_.shown.size(), 1u);
        EXPECT_EQ(this->host_.shown[0].text, u"Clock source BNC is not compatible with not set master priority flag.");
        EXPECT_EQ(this->host_.shown[0].style, kLsOk | kLsIconWarning);
        // A refused OK stores nothing, so the row still has its old clock source.
        EXPECT_EQ(this->row_.clockSource, record.clockSource);
    }
}

TYPED_TEST(Rax55OfflineTest, BudgetRefusesWithOneInformationBox) {
    CSiltaLocalSettings record = Rax55RecordFor(this->model_);
    // Seven rows of 16 inputs give the 112 named in the box. The limit is not checked here, only
    // the total.
    for (std::size_t r = 0; r < 7; ++r) record.modules[r] = {7, 0};
    this->Open(record);
    EXPECT_FALSE(this->model_.Ok());
    ASSERT_EQ(this->host_.shown.size(), 1u);
    EXPECT_EQ(this->host_.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_NE(this->host_.shown[0].text.find(u"112 inputs is selected in total."), std::u16string::npos);
    EXPECT_EQ(Wire(this->row_), Wire(record));
}

// The box shows "0 line"; the row keeps its offset until the person changes the phase.
TEST(Rax55OfflineClock, CardModelsOpenADisabledOutputAtZeroLines) {
    test::ScriptedLsHost host;
    CSiltaLocalSettings row = FxRecord();
    // A disabled output that still carries an offset of 0.75 frame.
    row.clockOutput = {0, 0.75, 0};
    CSiltaLsRax55FxModel model;
    model.OpenOffline(host, row, false, 0);
    EXPECT_EQ(model.phase.editText, u"0.0000 line");
    EXPECT_FALSE(model.phase.enabled);
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.clockOutput, (CSiltaClockOutputSetup{0, 0.75, 0}));

    // Going to output 1 and back ends on the same output, but it counts as a phase change. The
    // held 0.75 frame is given up and OK stores the zero lines that the box shows.
    model.OpenOffline(host, row, false, 0);
    model.UserSelect(model.clockOutput.id, model.clockOutput.IndexOfData(1));
    model.UserSelect(model.clockOutput.id, model.clockOutput.IndexOfData(0));
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.clockOutput, (CSiltaClockOutputSetup{0, 0.0, 1}));
}

TEST(Rax55OfflineClock, MadiModelsKeepTheOffsetUntilTheOutputChanges) {
    test::ScriptedLsHost host;
    CSiltaLocalSettings row = MadiRecord();
    row.clockOutput = {0, 0.75, 0};
    CSiltaLsRax55MadiModel model;
    model.OpenOffline(host, row, false, 0);
    // Unlike the card models, the MADI model shows the stored offset even while the output is
    // disabled.
    EXPECT_EQ(model.phase.editText, u"0.7500000 frame");
    const CSiltaLocalSettings before = row;
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.clockOutput, before.clockOutput);

    model.OpenOffline(host, row, false, 0);
    // Output 5 has 625 lines, so 0.75 frame is listed as 0.75 x 625 = 468.75 lines. The selected
    // unit stays frame, and so does the text.
    model.UserSelect(model.clockOutput.id, model.clockOutput.IndexOfData(5));
    EXPECT_TRUE(model.phase.enabled);
    EXPECT_EQ(model.phase.editText, u"0.7500000 frame");
    EXPECT_EQ(model.phase.items[1].text, u"468.7500 line");
}

// Offline "Disabled" only locks the count list; the list keeps what it offered.
TYPED_TEST(Rax55OfflineTest, DisabledOnlyDisablesTheCountList) {
    this->Open(Rax55RecordFor(this->model_));
    std::vector<CLsMadiRow*> rows{&this->model_.cat[0]};
    // A plain "if" would have to compile the madi member for the card model as well.
    if constexpr (std::is_same_v<TypeParam, CSiltaLsRax55MadiModel>) rows.push_back(&this->model_.madi[2]);
    for (CLsMadiRow* row : rows) {
        SCOPED_TRACE(row->standard.id);
        this->Choose(row->standard, 0);  // AES10-1991: "8" to "56"
        ASSERT_EQ(row->channels.items.size(), 7u);
        // Taken after the standard is chosen, since that choice can refill the count list and move
        // its selection.
        const int count = row->channels.selected;
        this->Choose(row->standard, 255);
        EXPECT_FALSE(row->channels.enabled);
        EXPECT_EQ(row->channels.items.size(), 7u);
        EXPECT_EQ(row->channels.selected, count);
    }
}

// A row the configuration dialog plans holds a "Disabled" clock output at 0 frame: the
// dialog shows "0 line", and an untouched OK leaves the row as it was.
TEST(Rax55OfflineClock, UntouchedOkKeepsAPlannedRowsClockOutput) {
    // Host, row and model are created anew for each device type, so no state carries over from one
    // type to the next.
    for (DeviceTypeCode type : {68, 104, 105, 110, 111, 112}) {
        SCOPED_TRACE(int(type));
        test::ScriptedLsHost host;
        CSiltaLocalSettings row = FxRecord(type);
        // The offset is zero either way, but the row says frame and the box says line. Storing
        // what the box shows would change the unit, so an untouched OK must keep the value as
        // read.
        row.clockOutput = {0, 0.0, 0};
        const CSiltaLocalSettings before = row;
        CSiltaLsRax55FxModel model;
        model.OpenOffline(host, row, false, 0);
        EXPECT_EQ(model.phase.editText, u"0.0000 line");
        EXPECT_TRUE(model.Ok());
        EXPECT_EQ(Wire(row), Wire(before));
    }
}

}  // namespace
}  // namespace silta
