// The inputs and outputs pages and the info pane as a screen reader sees them, through
// QAccessible: every row control named after its row; a name set through the editable
// text interface and a phantom box toggled through its action applied like a typed name
// or a click (online: sent as a name frame), while the page's own rewrites of its edits
// (refresh, rebuild, another client's rename) write and send nothing; the info pane's ID
// and banner as text.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

#include "client/window/tree/info_form.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "tests/client/window/page_session_fixture.h"
#include "tests/support_gui/accessible_edits.h"

namespace silta::test {
namespace {

QAccessibleInterface* AccessibleOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(face, nullptr);
    return face;
}

// What a screen reader announces a control by: the label it is labelled by, else its name
// (a list's own name is its current item).
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* face = AccessibleOf(widget);
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? face->text(QAccessible::Name) : labels.front().first->text(QAccessible::Name);
}

// The ways a screen reader sets an edit's text.
struct SetText {
    const char* how;
    std::function<void(QAccessibleInterface&, const QString&)> set;
};

const SetText kSetTexts[] = {
    {"replace",
     [](QAccessibleInterface& face, const QString& text) {
         QAccessibleEditableTextInterface* editable = face.editableTextInterface();
         ASSERT_NE(editable, nullptr);
         editable->replaceText(0, face.textInterface()->characterCount(), text);
     }},
    {"insert",
     [](QAccessibleInterface& face, const QString& text) {
         QAccessibleEditableTextInterface* editable = face.editableTextInterface();
         ASSERT_NE(editable, nullptr);
         editable->deleteText(0, face.textInterface()->characterCount());
         editable->insertText(0, text);
     }},
    {"value", [](QAccessibleInterface& face, const QString& text) { face.setText(QAccessible::Value, text); }},
};

// Either page: the device it shows.
struct PageCase {
    const char* page;
    uint8_t slot;
    bool inputs;
};

// The inputs or outputs page of a case, shown and built for its device.
class ShownRowsPage {
public:
    void Open(const PageCase& c, CSiltaRecordingViewHost& host, CRecordingPageView& view) {
        owned_.reset();
        inputs = nullptr;
        outputs = nullptr;
        host.document.SelectDevice(c.slot);
        if (c.inputs) {
            inputs = Show<CSiltaInputsForm>(host, view);
            inputs->ShowSelection();
        } else {
            outputs = Show<CSiltaOutputsForm>(host, view);
            outputs->RebuildOutputs();
        }
    }
    QLineEdit* NameEdit(int row) const { return inputs ? inputs->NameEdit(row) : outputs->NameEdit(row); }
    QComboBox* GainCombo(int row) const { return inputs ? inputs->GainCombo(row) : outputs->GainCombo(row); }
    // The page's own refresh of one channel, as the view runs it for another client's rename.
    void RefreshName(int channel) {
        if (inputs) inputs->RefreshChannel(channel, true, false);
        else outputs->UpdateOutputChannel(channel);
    }

    CSiltaInputsForm* inputs = nullptr;
    CSiltaOutputsForm* outputs = nullptr;

private:
    template <class Page>
    Page* Show(CSiltaRecordingViewHost& host, CRecordingPageView& view) {
        auto page = std::make_unique<Page>(host);
        Page* shown = page.get();
        shown->SetPageView(&view);
        shown->resize(1800, 900);
        shown->show();
        owned_ = std::move(page);
        return shown;
    }

    std::unique_ptr<QWidget> owned_;
};

int ChannelOf(const CSiltaDevice& device, const PageCase& c, int row) {
    return c.inputs ? device.InputToChannel(row) : device.OutputToChannel(row);
}

class RowsPageAccessibility : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        host.options.GUIEnableFlags = 0x7F;
        AddDevice(32, kInputsSlot);   // 40 inputs with gains and phantom
        AddDevice(31, kOutputsSlot);  // line outputs
    }

    void Open(const PageCase& c) {
        shown.Open(c, host, pageView);
        inputs = shown.inputs;
        outputs = shown.outputs;
    }
    QLineEdit* NameEdit(int row) const { return shown.NameEdit(row); }
    int Channel(const PageCase& c, int row) { return ChannelOf(Device(c.slot), c, row); }
    // Another client's rename as the view shows it: into the model, then the page's refresh.
    void RenameFromElsewhere(const PageCase& c, int row, std::u16string_view name) {
        Device(c.slot).SetName(Channel(c, row), name);
        shown.RefreshName(Channel(c, row));
    }

    static constexpr uint8_t kInputsSlot = 2;
    static constexpr uint8_t kOutputsSlot = 4;
    const PageCase kPages[2] = {{"inputs", kInputsSlot, true}, {"outputs", kOutputsSlot, false}};

    ShownRowsPage shown;
    CSiltaInputsForm* inputs = nullptr;
    CSiltaOutputsForm* outputs = nullptr;
};

TEST_F(RowsPageAccessibility, RowControlsAreNamedAfterTheirRow) {
    Open(kPages[0]);
    for (const int row : {0, 2, 39}) {
        SCOPED_TRACE(row);
        const QString input = QStringLiteral("Input %1 ").arg(row + 1);
        EXPECT_EQ(AccessibleName(inputs->NameEdit(row)), input + QStringLiteral("name"));
        EXPECT_EQ(AccessibleName(inputs->GainCombo(row)), input + QStringLiteral("gain"));
        EXPECT_EQ(AccessibleName(inputs->PhantomBox(row)), input + QStringLiteral("phantom power"));
        EXPECT_EQ(AccessibleName(inputs->Level(row)), input + QStringLiteral("level"));
        // The label's name stays its text; the row says what it is.
        EXPECT_EQ(AccessibleOf(inputs->Destination(row))->text(QAccessible::Description), input + QStringLiteral("outputs"));
    }
    EXPECT_EQ(AccessibleName(&inputs->GainPanel()), QStringLiteral("Input gain levers"));

    Open(kPages[1]);
    EXPECT_EQ(AccessibleName(outputs->NameEdit(4)), QStringLiteral("Output 5 name"));
    EXPECT_EQ(AccessibleName(outputs->GainCombo(4)), QStringLiteral("Output 5 gain"));
    EXPECT_EQ(AccessibleName(outputs->Level(4)), QStringLiteral("Output 5 level"));
    EXPECT_EQ(AccessibleOf(outputs->Source(4))->text(QAccessible::Description), QStringLiteral("Output 5 source"));
}

TEST_F(RowsPageAccessibility, ANameSetThroughTheInterfaceIsWritten) {
    for (const PageCase& page : kPages) {
        for (const SetText& way : kSetTexts) {
            SCOPED_TRACE(std::string(page.page) + " " + way.how);
            Device(page.slot).SetName(Channel(page, 3), u"Old");
            Open(page);
            host.sessionRunning = true;
            host.documentHost.SetModifiedFlag(false);
            host.wakes = 0;
            pageView.pending.clear();
            way.set(*AccessibleOf(NameEdit(3)), QStringLiteral("Vox"));
            EXPECT_EQ(NameEdit(3)->text(), QStringLiteral("Vox"));
            EXPECT_EQ(Device(page.slot).GetName(Channel(page, 3)), u"Vox");
            EXPECT_EQ(Device(page.slot).GetFlags(Channel(page, 3)), kChannelFlagName);
            EXPECT_TRUE(host.documentHost.IsModified());
            EXPECT_GE(host.wakes, 1);
            // The pages that show the name learn of it.
            EXPECT_FALSE(pageView.pending.empty());
            Device(page.slot).ClearFlags(Channel(page, 3), 0xFF);
            host.sessionRunning = false;
        }
    }
}

TEST_F(RowsPageAccessibility, APhantomBoxToggledThroughTheInterfaceIsWritten) {
    Open(kPages[0]);
    QCheckBox& box = *inputs->PhantomBox(3);
    ASSERT_TRUE(box.isEnabled());
    ASSERT_FALSE(box.isChecked());
    host.sessionRunning = true;
    host.documentHost.SetModifiedFlag(false);
    AccessibleToggle(box);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(Device(kInputsSlot).GetPhantom(Channel(kPages[0], 3)), 1);
    EXPECT_EQ(Device(kInputsSlot).GetFlags(Channel(kPages[0], 3)), kChannelFlagPhantom);
    EXPECT_TRUE(host.documentHost.IsModified());
    host.sessionRunning = false;
}

TEST_F(RowsPageAccessibility, ThePagesOwnRewritesWriteNothing) {
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.page);
        Open(page);
        host.sessionRunning = true;
        host.documentHost.SetModifiedFlag(false);
        host.wakes = 0;
        RenameFromElsewhere(page, 1, u"Echo");
        EXPECT_EQ(NameEdit(1)->text(), QStringLiteral("Echo"));
        // Every channel renamed, then the whole page built again.
        for (int row = 0; row < 8; ++row) Device(page.slot).SetName(Channel(page, row), u"Rebuilt");
        if (inputs) inputs->ShowSelection();
        else outputs->RebuildOutputs();
        EXPECT_EQ(NameEdit(7)->text(), QStringLiteral("Rebuilt"));
        EXPECT_FALSE(host.documentHost.IsModified());
        EXPECT_EQ(host.wakes, 0);
        for (int row = 0; row < 8; ++row) EXPECT_EQ(Device(page.slot).GetFlags(Channel(page, row)), 0) << row;
        host.sessionRunning = false;
    }
}

TEST_F(RowsPageAccessibility, ADisabledNameEditTakesNoName) {
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.page);
        // Online, a user without the device's local settings right may not rename.
        host.privileges.category = CSiltaPrivileges::kUser;
        host.sessionRunning = true;
        Device(page.slot).onlineFlag = 1;
        Device(page.slot).SetName(Channel(page, 0), u"Kick");
        Open(page);
        ASSERT_FALSE(NameEdit(0)->isEnabled());
        host.documentHost.SetModifiedFlag(false);
        AccessibleOf(NameEdit(0))->setText(QAccessible::Value, QStringLiteral("Vox"));
        EXPECT_EQ(Device(page.slot).GetName(Channel(page, 0)), u"Kick");
        EXPECT_EQ(NameEdit(0)->text(), QStringLiteral("Kick"));
        EXPECT_FALSE(host.documentHost.IsModified());
        host.sessionRunning = false;
        host.privileges.category = CSiltaPrivileges::kAdministrator;
    }
}

// Online against a session: the name goes out as frame 36; the echo of another client's
// rename goes nowhere (the next frame is the gain edit made after it).
class RowsPageAccessibilityOnline : public PageSessionTest {};

TEST_F(RowsPageAccessibilityOnline, ANameSetThroughTheInterfaceGoesOutAndAnEchoDoesNot) {
    for (const PageCase& c : {PageCase{"inputs", kMicSlot, true}, PageCase{"outputs", kLineOutSlot, false}}) {
        SCOPED_TRACE(c.page);
        ShownRowsPage page;
        page.Open(c, host, pageView);
        QLineEdit& name = *page.NameEdit(0);
        QComboBox& gains = *page.GainCombo(0);
        const int channel = ChannelOf(Device(c.slot), c, 0);

        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&name);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->editableTextInterface(), nullptr);
        face->editableTextInterface()->replaceText(0, face->textInterface()->characterCount(), QStringLiteral("Vox"));
        EXPECT_EQ(peer.Read(), Body(36, NameWriteMessage{c.slot, uint32_t(channel), u"Vox"}));

        {
            CSiltaNetworkLock lock(host.document.network);
            Device(c.slot).SetName(channel, u"Echo");
        }
        host.documentHost.SetModifiedFlag(false);
        const int wakes = host.wakes;
        page.RefreshName(channel);
        ASSERT_EQ(name.text(), QStringLiteral("Echo"));
        EXPECT_EQ(host.wakes, wakes);
        EXPECT_FALSE(host.documentHost.IsModified());

        ASSERT_TRUE(gains.isEnabled());
        const int item = gains.currentIndex() == 0 ? 1 : 0;
        gains.setCurrentIndex(item);
        emit gains.activated(item);
        const std::optional<std::vector<uint8_t>> next = peer.Read();
        ASSERT_TRUE(next.has_value());
        ASSERT_FALSE(next->empty());
        EXPECT_EQ(next->front(), 10) << "a frame other than the gain edit went out";
    }
}

// ---- The info pane.

class InfoPaneAccessibility : public ::testing::Test {
protected:
    CSiltaRecordingViewHost host;
    CSiltaInfoForm form{host};
};

TEST_F(InfoPaneAccessibility, TheIdAndTheBannerAreText) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&form);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("No device selected"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("OFFLINE"));

    ASSERT_TRUE(host.document.network.SetDevice(9, 4));
    host.document.network.GetDevice(4)->SetName(u"Stage rack");
    ASSERT_TRUE(host.document.SelectDevice(4));
    host.sessionRunning = true;
    host.document.network.online = 1;
    form.OnUpdate(nullptr, kHintTreeSelection, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("ID 5, Stage rack"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("ONLINE"));

    // The red corner, in words; the values poll brings it.
    host.document.network.online = 0;
    form.OnUpdate(nullptr, kHintValuesChanged, nullptr);
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("ONLINE, network not online"));

    host.sessionRunning = false;
    host.document.network.GetDevice(4)->SetName(u"");
    form.OnUpdate(nullptr, kHintStructureChanged, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("ID 5"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("OFFLINE"));
}

}  // namespace
}  // namespace silta::test
