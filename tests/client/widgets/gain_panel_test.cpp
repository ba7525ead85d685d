// The gain panel window on the real control module: a whole panel described from a
// device, read back through the control's getters and by dragging its levers; the
// control's events as the window's signals; the gain combo lists in a real combo box.

#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "tests/controls/host/host_fixture.h"
#include "tests/support/device_helpers.h"

#include "model/traits/device_type_traits.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace silta {
namespace {

// Size 4 of the control's size table, and the layout it gives.
constexpr int kLeftX = 80;
constexpr int kTopY = 22;
constexpr int kUnit = 8;
constexpr int kPitch = 10;
constexpr int kTrackX = 2;
constexpr int kTrackW = 6;
constexpr int kSwitchX = 1;
constexpr int kSwitchW = 8;
constexpr int kSwitchH = 8;
constexpr int kRowGap = 5;

// A test model whose inputs have the connector kinds given, in order.
class CKindsDevice : public test::CTestDeviceModel {
public:
    CKindsDevice(DeviceTypeCode type, std::vector<int> kinds, int outputs = 2)
        : CTestDeviceModel(type, int(kinds.size()), outputs), kinds_(std::move(kinds)) {}
    int GetConnectorKind(int ch) const override {
        return ch >= 0 && ch < int(kinds_.size()) ? kinds_[size_t(ch)] : CTestDeviceModel::GetConnectorKind(ch);
    }

private:
    std::vector<int> kinds_;
};

class GainPanelTest : public controls::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(Register("SiltaGainPanel"), 0u);
        loader_.emplace(Loader());
        panel_ = std::make_unique<CSiltaGainPanel>(nullptr, &*loader_);
        ASSERT_TRUE(panel_->HasControl()) << panel_->CreationError().toStdString();
        panel_->show();
    }

    QWidget& Control() { return *panel_->Control(); }

    int LeverX(int lever) const { return kLeftX + lever * kPitch + kTrackX + kTrackW / 2; }
    int SwitchX(int lever) const { return kLeftX + lever * kPitch + kSwitchX + kSwitchW / 2; }
    // Rows under a lever area of `height` units: PAD first, phantom under it.
    static int PadRowY(int height) { return kTopY + height * kUnit + kRowGap + kSwitchH / 2; }
    static int PhantomRowY(int height) { return PadRowY(height) + kSwitchH + kRowGap; }

    // Presses on the lever, drags below its area, then pixel by pixel up past its top and
    // lets go: the values the lever took from below the area on, in order.
    std::vector<int> DragUp(int lever, int height) {
        const int bottom = kTopY + height * kUnit - 1;
        QTest::mousePress(&Control(), Qt::LeftButton, {}, QPoint(LeverX(lever), bottom));
        QTest::mouseMove(&Control(), QPoint(LeverX(lever), bottom + 10));
        QSignalSpy spy(panel_.get(), &CSiltaGainPanel::vGainChanged);
        std::vector<int> values{panel_->shGetGain(lever)};
        for (int y = bottom; y >= kTopY - 10; --y) QTest::mouseMove(&Control(), QPoint(LeverX(lever), y));
        QTest::mouseRelease(&Control(), Qt::LeftButton, {}, QPoint(LeverX(lever), kTopY - 10));
        for (int i = 0; i < spy.count(); ++i) {
            EXPECT_EQ(spy.at(i).at(0).toInt(), lever);
            const int value = spy.at(i).at(1).toInt();
            if (value != values.back()) values.push_back(value);
        }
        return values;
    }

    std::optional<controls::ControlLoader> loader_;
    std::unique_ptr<CSiltaGainPanel> panel_;
};

TEST_F(GainPanelTest, DescribesEachLeverByItsConnectorKind) {
    // Type 5 has phantom and PAD switches; one input of each kind, a ninth of an unknown one.
    CKindsDevice device(5, {0, 1, 2, 3, 4, 5, 6, 7, 9});
    ASSERT_TRUE(HasPhantomSwitch(5) && HasPadSwitch(5));
    const int gains[] = {0, 30, -10, 47, 10, 40, 0, 4, 0};
    for (int i = 0; i < 9; ++i) {
        device.SetGain(i, int8_t(gains[i]));
        device.SetPhantom(i, uint8_t(i % 2));
        device.SetPad(i, uint8_t(i == 5));
    }
    const GainPanelScope scope{{}, &device, true};
    ASSERT_TRUE(panel_->SetupGainPanel(scope, 0, 7));

    EXPECT_EQ(panel_->iGetWidth(), 9 * kPitch + 2 * kLeftX);
    EXPECT_EQ(panel_->iGetHeight(), 2 * kTopY + 6 * kUnit + 2 * (kSwitchH + kRowGap));
    EXPECT_EQ(panel_->ContentSize(), QSize(panel_->iGetWidth(), panel_->iGetHeight()));
    EXPECT_EQ(panel_->size(), QSize(panel_->iGetWidth(), panel_->iGetHeight() + 7));
    EXPECT_EQ(Control().geometry(), panel_->rect());
    EXPECT_TRUE(panel_->bSetGainLeverReadOnly(8, false));
    EXPECT_FALSE(panel_->bSetGainLeverReadOnly(9, false));

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const int kind = device.GetConnectorKind(i);
        // Kind 0 and unknown kinds keep the new lever's value.
        EXPECT_EQ(panel_->shGetGain(i), kind >= 1 && kind <= 7 ? gains[i] : 0);
        EXPECT_EQ(panel_->bGetPhantom(i), i % 2 == 1);
        EXPECT_EQ(panel_->bGetPAD(i), i == 5);
    }

    // What a lever reaches: the kind's values, exactly where the lever has a pixel for
    // each; from the first to the last elsewhere. Kind 0 does not move.
    for (int i = 0; i < 9; ++i) {
        const int kind = device.GetConnectorKind(i);
        if (kind < 1 || kind > 7) continue;
        SCOPED_TRACE(kind);
        const std::vector<int> expected = GetConnectorKindValues(kind);
        const std::vector<int> reached = DragUp(i, 6);
        if (expected.size() <= 12) {
            EXPECT_EQ(reached, expected);
        } else {
            EXPECT_EQ(reached.front(), expected.front());
            EXPECT_EQ(reached.back(), expected.back());
            EXPECT_TRUE(std::is_sorted(reached.begin(), reached.end()));
        }
    }
    EXPECT_EQ(DragUp(0, 6), std::vector<int>{0});

    // Switches: kind 0 and kind 6 have theirs disabled, kind 1's phantom works.
    QSignalSpy phantom(panel_.get(), &CSiltaGainPanel::vPhantomChanged);
    for (int lever : {0, 6, 1}) QTest::mouseClick(&Control(), Qt::LeftButton, {}, QPoint(SwitchX(lever), PhantomRowY(6)));
    ASSERT_EQ(phantom.count(), 1);
    EXPECT_EQ(phantom.at(0), (QVariantList{1, false}));
    EXPECT_FALSE(panel_->bGetPhantom(1));

    QSignalSpy pad(panel_.get(), &CSiltaGainPanel::vPADChanged);
    QTest::mouseClick(&Control(), Qt::LeftButton, {}, QPoint(SwitchX(3), PadRowY(6)));
    EXPECT_EQ(pad.count(), 0);  // PAD switches start disabled; the page enables them
    ASSERT_TRUE(panel_->bSetPADEnabled(3, true));
    QTest::mouseClick(&Control(), Qt::LeftButton, {}, QPoint(SwitchX(3), PadRowY(6)));
    ASSERT_EQ(pad.count(), 1);
    EXPECT_EQ(pad.at(0), (QVariantList{3, true}));
}

TEST_F(GainPanelTest, KindFivePadLimitsOnlyWithThePadFunction) {
    const struct {
        const char* name;
        uint32_t flags;
        bool padOn;
        int bottom;  // the value at the lever's bottom
        int top;
    } cases[] = {
        {"PAD function off, PAD off", 0x1F, false, -4, 66},
        {"PAD function off, PAD on", 0x1F, true, -4, 66},
        {"PAD function on, PAD off", 0x20, false, 11, 66},
        {"PAD function on, PAD on", 0x20, true, -4, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKindsDevice device(5, {5, 5});
        device.SetGain(1, 30);
        device.SetPad(1, c.padOn);
        ASSERT_TRUE(panel_->SetupGainPanel({{}, &device, true}, c.flags));
        // Limits act only while the lever's PAD switch is enabled.
        ASSERT_TRUE(panel_->bSetPADEnabled(1, true));
        const std::vector<int> reached = DragUp(1, 6);
        EXPECT_EQ(reached.front(), c.bottom);
        EXPECT_EQ(reached.back(), c.top);
    }
}

TEST_F(GainPanelTest, SwitchRowsFollowThePhantomSwitchesOfInputsOnly) {
    const struct {
        const char* name;
        DeviceTypeCode type;
        bool inputs;
        int levers;
        int height;
        bool rows;
        bool padStates;
    } cases[] = {
        {"phantom and PAD", 5, true, 64, 6, true, true},  // 80 inputs, no group
        {"outputs", 5, false, 4, 4, false, false},
        {"phantom without PAD", 10, true, 64, 6, true, false},
        {"neither", 3, true, 64, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CTestDeviceModel device(c.type, 80, 4);
        for (int ch = 0; ch < 84; ++ch) {
            device.SetPad(ch, 1);
            device.SetPhantom(ch, 1);
        }
        ASSERT_TRUE(panel_->SetupGainPanel({{}, &device, c.inputs}, 0x20));
        EXPECT_EQ(panel_->iGetWidth(), c.levers * kPitch + 2 * kLeftX);
        EXPECT_EQ(panel_->iGetHeight(), 2 * kTopY + c.height * kUnit + (c.rows ? 2 * (kSwitchH + kRowGap) : 0));
        EXPECT_EQ(panel_->bSetPhantom(c.levers - 1, true), c.rows);
        EXPECT_EQ(panel_->bGetPAD(0), c.padStates);
        EXPECT_EQ(panel_->bSetPAD(c.levers - 1, false), c.rows);
        EXPECT_FALSE(panel_->bSetPAD(c.levers, false));
    }
}

TEST_F(GainPanelTest, RefusalsAndAPanelWithoutItsModule) {
    EXPECT_FALSE(panel_->SetupGainPanel({{}, nullptr, true}, 0));
    EXPECT_EQ(panel_->iGetWidth(), 4 * kPitch + 2 * kLeftX);  // the control's first four levers
    EXPECT_EQ(panel_->iGetSize(), 4);
    EXPECT_TRUE(panel_->bSetSize(12));
    EXPECT_FALSE(panel_->bSetSize(13));
    EXPECT_EQ(panel_->iGetSize(), 12);
    EXPECT_EQ(panel_->iHeight(4, 6, true, true), 118);
    EXPECT_EQ(panel_->iHeight(4, 0, true, true), -1);
    EXPECT_FALSE(panel_->bSetGain(4, 10));
    panel_->vSetNightMode(true);

    // Nothing registered in a fresh settings root: an empty placeholder.
    QTemporaryDir empty;
    const controls::ControlLoader nowhere(SettingsStore(std::filesystem::path(empty.path().toStdString())),
                                          {controls::test::BuildPluginDir()});
    CSiltaGainPanel placeholder(nullptr, &nowhere);
    EXPECT_FALSE(placeholder.HasControl());
    EXPECT_FALSE(placeholder.CreationError().isEmpty());
    CKindsDevice device(5, {1});
    EXPECT_FALSE(placeholder.SetupGainPanel({{}, &device, true}, 0));
    EXPECT_FALSE(placeholder.bSetGain(0, 10));
    // Its sizes are those of the message shown in the control's place.
    ASSERT_NE(placeholder.MissingControlMessage(), nullptr);
    EXPECT_GT(placeholder.iGetWidth(), 0);
    EXPECT_EQ(placeholder.iHeight(4, 6, true, true), placeholder.iGetHeight());
    EXPECT_EQ(placeholder.height(), placeholder.iGetHeight());
    placeholder.vSetNightMode(true);
}

TEST(GainCombo, KindFiveListsInAComboBox) {
    constexpr uint8_t kSlot = 6;
    CSiltaPrivileges user;  // category User
    user.gainMask = 1u << kSlot;
    CSiltaPrivileges noGain = user;
    noGain.gainMask = 0;
    noGain.padMask = 1u << kSlot;
    CSiltaPrivileges both = user;
    both.padMask = 1u << kSlot;
    const struct {
        const char* name;
        CSiltaPageRightsContext context;
        bool padOn;
        int count;
        int first;
        int last;
    } cases[] = {
        {"offline", {false, 0, {}}, true, 71, 66, -4},
        {"PAD function, PAD off", {false, 0x20, {}}, false, 56, 66, 11},
        {"PAD function, PAD on", {false, 0x20, {}}, true, 56, 51, -4},
        {"online User without the PAD right", {true, 0, user}, true, 56, 51, -4},
        {"online User without the gain right", {true, 0, noGain}, false, 56, 66, 11},
        {"online User with both", {true, 0, both}, false, 71, 66, -4},
    };
    QComboBox combo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillGainComboBox(combo, FillGainCombo(kConnectorKindPad, c.padOn, kSlot, c.context));
        ASSERT_EQ(combo.count(), c.count);
        EXPECT_EQ(combo.itemText(0), QStringLiteral("%1 dB").arg(c.first));
        EXPECT_EQ(ComboItemGain(combo, 0), c.first);
        EXPECT_EQ(ComboItemGain(combo, c.count - 1), c.last);
        EXPECT_EQ(ComboGainItems(combo), FillGainCombo(kConnectorKindPad, c.padOn, kSlot, c.context));
    }
    EXPECT_FALSE(ComboItemGain(combo, combo.count()));

    // Selecting by data; a missing gain leaves nothing selected, and an item without a
    // number does not stand for 0.
    FillGainComboBox(combo, FillGainCombo(7, false, kSlot, {}));
    EXPECT_TRUE(SelectComboItemByData(combo, 0));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_FALSE(SelectComboItemByData(combo, 5));
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.clear();
    combo.addItem(QStringLiteral("none"));
    AppendGainItems(combo, FillGainCombo(4, false, kSlot, {}));
    EXPECT_TRUE(SelectComboItemByData(combo, 0));
    EXPECT_EQ(combo.currentIndex(), 2);
}

}  // namespace
}  // namespace silta
