// The window items of the whole client offscreen: a legacy configuration's floating
// meters opening as windows with their channels' values, and a floating macro button's
// font size chosen in the font size dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "client/core/app/app_command_ids.h"
#include "client/widgets/color_buttons.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/font_size_dialog.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/core/document/legacy_configuration_reader.h"
#include "client/core/document/legacy_document.h"
#include "platform/atomic_file.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/client/core/document/legacy_tqc_writer.h"
#include "tests/client/window/app_fixture.h"
#include "tests/support/text.h"
#include "tests/support_gui/qt_text.h"

namespace silta::test {
namespace {

constexpr int32_t kLegacyFloaterSlot = 3;

// A legacy file with one device (legacy type 2: inputs with 48V and PAD) and two floaters:
// input 2 wide and shown, output 1 tall and minimised. Every channel has 48V on and gain 35.
TqcFile LegacyFileWithFloaters() {
    TqcFile f;
    f.devices = {MakeTqcDevice(2, 5, kLegacyFloaterSlot, 1, f.MapBeforeDevices())};
    for (TqcChannel& channel : f.devices[0].channels) {
        channel.gain = 10 + 35;
        channel.phantom = 1;
    }
    f.floaters = {{{100, 50, 400, 130, -1, -1}, 1, kLegacyFloaterSlot, 1, 1},
                  {{500, 50, 590, 400, 7, 8}, 2, kLegacyFloaterSlot, 0, 0}};
    return f;
}

TEST_F(AppFixture, LegacyConfigurationFloatersOpenWithTheirChannelsValues) {
    const std::filesystem::path path = File("legacy.tqc");
    ASSERT_TRUE(WriteFileAtomic(path, WriteTqc(LegacyFileWithFloaters())));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(path.u16string())}));
    CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
    ASSERT_EQ(window.GetKind(), CSiltaDocumentWindow::Kind::kConfiguration);
    ASSERT_EQ(client.Floaters()->List().size(), 2u);
    EXPECT_TRUE(client.Floaters()->Shown());

    const CSiltaDevice& device = *window.Document().network.GetDevice(kLegacyFloaterSlot);
    const CSiltaFloater& input = *client.Floaters()->List()[0];
    const int inputChannel = device.InputToChannel(1);
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ(input.windowTitle(), QStringLiteral("ID 4 : In 2"));
    EXPECT_EQ(input.Rect(), (WindowRect{100, 50, 400, 130}));
    EXPECT_TRUE(input.Level().Horizontal());
    EXPECT_EQ(input.Level().Name(), Q(device.GetName(inputChannel)));
    EXPECT_FALSE(input.Level().Name().isEmpty());
    EXPECT_EQ(input.Level().Values().gain, 35);
    EXPECT_TRUE(input.Level().Values().phantom);
    EXPECT_TRUE(input.Level().Scale().phantomBadge);

    const CSiltaFloater& output = *client.Floaters()->List()[1];
    EXPECT_EQ(output.windowTitle(), QStringLiteral("ID 4 : Out 1"));
    EXPECT_TRUE(output.isMinimized());
    EXPECT_FALSE(output.Level().Horizontal());
    EXPECT_EQ(output.Level().Name(), Q(device.GetName(device.OutputToChannel(0))));
    EXPECT_EQ(output.MinimizedPosition(), (WindowPoint{7, 8}));

    // Saved as a script, both come back as lines.
    std::u16string lines;
    window.WriteFloaterScriptLines(lines);
    EXPECT_NE(lines.find(u"SetFloatLevelMeter(ID 4, In 2, 100, 50, 400, 130, -1, -1, 8);"), std::u16string::npos)
        << Narrow(lines);
    EXPECT_NE(lines.find(u"SetFloatLevelMeter(ID 4, Out 1, 500, 50, 590, 400, 7, 8, 7);"), std::u16string::npos)
        << Narrow(lines);
}

// A floater that a script line or a legacy file brings is configured as an opened one:
// offline its lever, 48V and PAD take the mouse, and its warning mark is WarningLevel.
TEST_F(AppFixture, FloatersFromFilesTakeTheMouseOfflineAndTheWarningLevel) {
    MachineDword("WarningLevel", 45);
    const std::filesystem::path legacy = File("legacy.tqc");
    ASSERT_TRUE(WriteFileAtomic(legacy, WriteTqc(LegacyFileWithFloaters())));
    // The same network as a script, with the floater as a SetFloatLevelMeter line.
    const std::filesystem::path script = File("meters.tqs");
    {
        CSiltaLegacyConfiguration configuration;
        ASSERT_TRUE(LoadLegacyConfigurationFile(legacy, configuration).Loaded());
        configuration.floaters.clear();
        RecordingDocumentHost host;
        host.window.meters.push_back({uint8_t(kLegacyFloaterSlot), 1, true, {100, 50, 400, 130, -1, -1}, 1, -1});
        CSiltaDocTqs document(host);
        ISiltaLegacyWindows noWindows;
        ASSERT_TRUE(TakeLegacyConfiguration(configuration, document, noWindows));
        ASSERT_TRUE(document.OnSaveDocument(script));
    }
    for (const std::filesystem::path& path : {script, legacy}) {
        SCOPED_TRACE(path.filename().string());
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({Q(path.u16string())}));
        ASSERT_FALSE(client.Floaters()->List().empty());
        CSiltaFloater& floater = *client.Floaters()->List()[0];
        ASSERT_TRUE(floater.isVisible());
        CSiltaFloatLevel& level = floater.Level();
        EXPECT_EQ(level.Values().warning, 45);
        ASSERT_TRUE(level.Scale().phantomBadge);
        EXPECT_TRUE(level.Values().gainEnabled);
        EXPECT_TRUE(level.Values().phantomEnabled);
        EXPECT_EQ(level.Values().padEnabled, level.Scale().padBadge);

        // A drag on the lever reaches the model, as on any floater.
        (void)level.ToggleLever();
        ASSERT_TRUE(level.LeverShown());
        QCoreApplication::processEvents();
        const QRect track = level.TrackRect();
        ASSERT_FALSE(track.isEmpty());
        // From the low end to the high end: left to right on a lying lever.
        const bool lying = level.Horizontal();
        const QPoint low = lying ? QPoint(track.left() + 1, track.center().y())
                                 : QPoint(track.center().x(), track.bottom() - 1);
        const QPoint high = lying ? QPoint(track.right(), track.center().y()) : QPoint(track.center().x(), track.top());
        QTest::mousePress(&level, Qt::LeftButton, {}, low);
        QTest::mouseMove(&level, high);
        QTest::mouseRelease(&level, Qt::LeftButton, {}, high);
        const CSiltaDevice& device = *client.ActiveDocumentWindow()->Document().network.GetDevice(kLegacyFloaterSlot);
        EXPECT_EQ(level.Values().gain, level.Scale().Maximum());
        EXPECT_EQ(device.GetGain(device.InputToChannel(1)), level.Values().gain);
        app.reset();
    }
}

// The macro button's "Font Size..." runs the dialog: it opens on the button's size, a
// size outside 1..256 or none keeps it open after the range message, a typed size and
// OK apply, Cancel keeps the size.
TEST_F(AppFixture, MacroButtonFontSizeIsChosenInTheFontSizeDialog) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_NE(client.MacroButtons(), nullptr);
    CSiltaMacroDlg& window = *client.MacroButtons()->CreateMacroButton(0, QStringLiteral("One"), true, true);
    QString shownSize;
    bool refusedStayedOpen = false;
    QString typed = QStringLiteral("14");
    answerDialog = [&](QDialog& dialog) {
        auto* sizes = qobject_cast<CSiltaFontSizeDlg*>(&dialog);
        if (sizes == nullptr) return int(QDialog::Rejected);
        dialog.show();
        shownSize = sizes->Combo().currentText();
        QLineEdit& edit = *sizes->Combo().lineEdit();
        QPushButton& ok = *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // 0 and an emptied field are refused with the range, and the dialog stays open.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("0"));
        QTest::mouseClick(&ok, Qt::LeftButton);
        refusedStayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::mouseClick(&ok, Qt::LeftButton);
        refusedStayedOpen = refusedStayedOpen && dialog.isVisible() && dialog.result() != QDialog::Accepted;
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        if (typed.isEmpty()) {
            dialog.reject();
            return dialog.result();
        }
        QTest::mouseClick(&ok, Qt::LeftButton);
        return dialog.result();
    };
    window.OnMenuCommand(kCmdMacroButtonFontSize);
    EXPECT_EQ(shownSize, QStringLiteral("8"));  // a button without its own size shows 8
    EXPECT_TRUE(refusedStayedOpen);
    ASSERT_EQ(prompt.messages.size(), 2u);
    for (const auto& message : prompt.messages) {
        EXPECT_EQ(message.text, QStringLiteral("Please enter an integer between 1 and 256."));
        EXPECT_EQ(message.style, kPromptOk | kPromptIconWarning);
    }
    EXPECT_EQ(window.Button().CaptionPointSize(), 14);
    EXPECT_TRUE(client.MacroButtons()->Changed());

    // Reopened on 14; Cancel changes nothing.
    typed.clear();
    window.OnMenuCommand(kCmdMacroButtonFontSize);
    EXPECT_EQ(shownSize, QStringLiteral("14"));
    EXPECT_EQ(window.Button().CaptionPointSize(), 14);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), std::string("silta::CSiltaFontSizeDlg")), 2);

    // "Set Default Font Size" goes back to the dialog font and keeps 14 for the next choice.
    window.OnMenuCommand(kCmdMacroButtonDefaultFontSize);
    EXPECT_FALSE(window.Button().CaptionPointSize().has_value());
    window.OnMenuCommand(kCmdMacroButtonFontSize);
    EXPECT_EQ(shownSize, QStringLiteral("14"));
    EXPECT_FALSE(window.Button().CaptionPointSize().has_value());
}

}  // namespace
}  // namespace silta::test
