// Every edit that types a name (channel, video channel, device and configuration label,
// configuration dialog, set multiple, macro, autocalibration range) takes none of the units a
// save drops, whether typed, pasted or set by a screen reader: the document holds the name
// without them, and a save and a fresh open give back exactly that name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "client/dialogs/autocalibrate_dialog.h"
#include "client/core/pages/device_tree_commands.h"
#include "client/dialogs/new_macro_dialog.h"
#include "client/dialogs/set_multiple_dialog.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/video_status_page.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/window/page_test_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support_gui/accessible_edits.h"

namespace silta {
namespace {

// The test runs every place against every way, 11 by 3, so 33 passes. Each pass makes a fresh host
// with two devices, has `open` build a widget and return its edit, lets `put` enter the salted
// text, and calls `commit` to carry it on. The plain name is then expected in the edit, in the
// document and in a second document read from the saved file. The lambdas of a row work together
// through the smart pointers at the top of the test: `open` fills one, `commit` acts on it, and
// the end of the pass empties it.
constexpr uint8_t kUnitsAudioSlot = 2;  // type 32: inputs page rows
constexpr uint8_t kUnitsVideoSlot = 1;  // type 111: video channels 0-15 inputs

// `name` (four units) with U+FEFF at the front, inside and at the end, and a NUL inside.
QString SaltedWithDroppedUnits(const QString& name) {
    // "Mic1" becomes FEFF M i FEFF c NUL 1 FEFF, eight units of which four must go. The NUL is a
    // real unit here, since a QString counts its length and does not stop at it.
    return QChar(0xFEFF) + name.left(2) + QChar(0xFEFF) + name.mid(2, 1) + QChar(0) + name.mid(3) + QChar(0xFEFF);
}

using TypedNameUnits = test::PageTest;

// `put` gets the whole salted text and hands it over unfiltered, so that any dropping is the
// edit's own work. `name` only labels the trace of a failure.
struct NameWay {
    const char* name;
    std::function<void(QLineEdit&, const QString&)> put;
};

// The name an edit shows, the name the document holds, and the same after a save and a
// fresh open of the file.
struct NamePlace {
    const char* name;
    // The returned edit belongs to a widget held by one of the test's smart pointers, so the
    // reference stays good until that pointer is reset at the end of the pass.
    std::function<QLineEdit&(test::CSiltaRecordingViewHost&)> open;
    // Does nothing for the two page edits, whose text has to be in the document as soon as it is
    // entered.
    std::function<void()> commit;
    // What the document holds; none where the edit hands the name on (`taken`) instead.
    std::function<std::u16string(const CSiltaDocTqs&)> held;
    // When set, the loop checks this value and skips the document and file checks. The empty
    // default lets the other rows end after `held`.
    std::function<std::u16string()> taken = {};
    // Four units long, to suit the cuts at 2 and 3 in SaltedWithDroppedUnits. The autocalibration
    // row replaces it with "1-16", a range of the same length.
    QString typed = QStringLiteral("Mic1");
};

TEST_F(TypedNameUnits, NoEditLetsAUnitASaveDropsReachTheDocument) {
    const NameWay ways[] = {
        {"typed", [](QLineEdit& e, const QString& t) {
             // A key per unit, carrying the unit as its text (an input method's way for U+FEFF).
             for (const QChar unit : t) {
                 // Key_unknown leaves the edit nothing but the event's text to go by.
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(unit));
                 // sendEvent delivers before it returns and does not take the event over, so an
                 // event on the stack will do.
                 QApplication::sendEvent(&e, &press);
             }
         }},
        {"pasted", [](QLineEdit& e, const QString& t) { e.insert(t); }},
        {"set by a screen reader", [](QLineEdit& e, const QString& t) { test::AccessibleSetText(e, t); }},
    };

    // Declared outside the loop because the lambdas capture them by reference and the opened
    // widget must outlive the call to `open`.
    std::unique_ptr<CSiltaInputsForm> inputs;
    std::unique_ptr<CSiltaVideoForm> video;
    std::unique_ptr<CSiltaTreeView> tree;
    std::unique_ptr<CSiltaNetworkConfigDlg> config;
    std::unique_ptr<CSiltaNewMacroDlg> macro;
    std::unique_ptr<CSiltaAutocalibrateDlg> calibrate;
    std::unique_ptr<CSiltaSetMultipleDlg> multiple;
    std::unique_ptr<CSiltaSetMultipleVideoDlg> multipleVideo;
    test::CSiltaScriptedPrompt prompt;
    CSiltaPrivileges admin;
    // The autocalibration dialog is handed its rights directly; the other widgets are built after
    // the host's own privileges are set in the loop.
    admin.category = CSiltaPrivileges::kAdministrator;
    // Opens the in-place label edit by the menu's route: the item is prepared first, then the
    // command acts on it. The item comes as a function because the tree it is looked up in is only
    // made here.
    const auto treeEdit = [&](test::CSiltaRecordingViewHost& h, QTreeWidgetItem* (*item)(CSiltaTreeView&)) -> QLineEdit& {
        tree = std::make_unique<CSiltaTreeView>(h);
        tree->resize(320, 480);
        tree->OnInitialUpdate();
        tree->show();
        tree->PrepareContextMenu(item(*tree));
        tree->OnCommand(kCmdTreeEditName);
        QLineEdit* edit = tree->findChild<QLineEdit*>();
        EXPECT_NE(edit, nullptr);
        edit->clear();
        return *edit;
    };
    const auto endTreeEdit = [&] {
        // Return ends the label edit. Processing events afterwards lets work queued by the key,
        // such as an item view's delayed commit, finish before `held` reads the document.
        QTest::keyClick(tree->findChild<QLineEdit*>(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const auto openConfig = [&](test::CSiltaRecordingViewHost& h) {
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt;
        // Answers a dialog that the configuration dialog wants to run with Rejected at once, so no
        // modal loop can block the test.
        services.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        config = std::make_unique<CSiltaNetworkConfigDlg>(h.document.network, std::move(services));
    };
    // The first channel of a side named through Set Multiple: its range, then "Set name".
    const auto multipleName = [&](test::CSiltaRecordingViewHost& h, bool inputs) -> QLineEdit& {
        CSiltaSetMultipleArgs args;
        args.slot = kUnitsAudioSlot;
        multiple = std::make_unique<CSiltaSetMultipleDlg>(h.document.network, args, CSiltaPageRightsContext{}, prompt);
        // `inputs` is the bool parameter here and hides the smart pointer of the same name.
        CSiltaSetMultipleDlg::Side& side = inputs ? multiple->Inputs() : multiple->Outputs();
        // Ranges count from 1, so "1" is the channel that firstName reads back as index 0.
        side.range->setText(QStringLiteral("1"));
        side.setName->setChecked(true);
        return *side.name;
    };
    // GetName wants a channel number, so the index within a side is mapped to one first. Taking
    // the document as a parameter lets the same check serve the live and the reopened one.
    const auto firstName = [](const CSiltaDocTqs& d, bool inputs) {
        const CSiltaDevice& device = *d.network.GetDevice(kUnitsAudioSlot);
        return device.GetName(inputs ? device.InputToChannel(0) : device.OutputToChannel(0));
    };
    const NamePlace places[] = {
        {"channel name",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             inputs = std::make_unique<CSiltaInputsForm>(h);
             inputs->SetPageView(&pageView);
             inputs->resize(1800, 900);
             inputs->show();
             // ShowSelection takes no slot, so the device must be selected in the document before
             // it is called.
             h.document.SelectDevice(kUnitsAudioSlot);
             inputs->ShowSelection();
             // Emptied first because the later comparison is with the edit's whole text, and a
             // name already shown would spoil it.
             inputs->NameEdit(0)->clear();
             return *inputs->NameEdit(0);
         },
         [] {}, [](const CSiltaDocTqs& d) { return d.network.GetDevice(kUnitsAudioSlot)->GetName(d.network.GetDevice(kUnitsAudioSlot)->InputToChannel(0)); }},
        {"video channel name",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             video = std::make_unique<CSiltaVideoForm>(h);
             video->SetPageView(&pageView);
             video->resize(700, 500);
             video->show();
             h.document.SelectDevice(kUnitsVideoSlot);
             video->ShowDevice();
             video->NameEdit(3).clear();
             return video->NameEdit(3);
         },
         [] {}, [](const CSiltaDocTqs& d) { return d.network.GetDevice(kUnitsVideoSlot)->Video().GetName(3); }},
        {"device label",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             return treeEdit(h, [](CSiltaTreeView& t) { return t.FindDeviceItem(kUnitsAudioSlot); });
         },
         endTreeEdit, [](const CSiltaDocTqs& d) { return std::u16string(d.network.GetDevice(kUnitsAudioSlot)->GetDeviceName()); }},
        {"configuration label",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             // The first top-level item carries the configuration's label, which `held` reads as
             // the network's name.
             return treeEdit(h, [](CSiltaTreeView& t) { return t.topLevelItem(0); });
         },
         endTreeEdit, [](const CSiltaDocTqs& d) { return d.network.name; }},
        {"configuration dialog name",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             openConfig(h);
             config->NameEdit().clear();
             return config->NameEdit();
         },
         [&] { config->Ok(false); }, [](const CSiltaDocTqs& d) { return d.network.name; }},
        {"configuration dialog device name",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             openConfig(h);
             config->Row(kUnitsAudioSlot).name->clear();
             return *config->Row(kUnitsAudioSlot).name;
         },
         [&] { config->Ok(false); },
         [](const CSiltaDocTqs& d) { return std::u16string(d.network.GetDevice(kUnitsAudioSlot)->GetDeviceName()); }},
        {"autocalibration range",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             calibrate = std::make_unique<CSiltaAutocalibrateDlg>(h.document.autocalibrateSetup, h.document.network,
                                                                  admin, prompt, CSiltaAutocalibrateHooks{});
             calibrate->RangeEdit(kUnitsAudioSlot).clear();
             return calibrate->RangeEdit(kUnitsAudioSlot);
         },
         [&] {
             // Start is what commits the range to the setup. StopRun then ends the run, so it does
             // not go on into the save and the next pass.
             calibrate->StartButton().click();
             calibrate->StopRun();
         },
         [](const CSiltaDocTqs& d) { return d.autocalibrateSetup.ranges[kUnitsAudioSlot]; }, {}, QStringLiteral("1-16")},
        {"set multiple input name", [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& { return multipleName(h, true); },
         [&] { multiple->accept(); }, [&](const CSiltaDocTqs& d) { return firstName(d, true); }},
        {"set multiple output name", [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& { return multipleName(h, false); },
         [&] { multiple->accept(); }, [&](const CSiltaDocTqs& d) { return firstName(d, false); }},
        {"set multiple video channel name",
         [&](test::CSiltaRecordingViewHost& h) -> QLineEdit& {
             multipleVideo = std::make_unique<CSiltaSetMultipleVideoDlg>(h.document.network, kUnitsVideoSlot, false, prompt);
             // "4" counted from 1 is channel 3, the one `held` reads.
             multipleVideo->Range().setText(QStringLiteral("4"));
             return multipleVideo->Name();
         },
         [&] { multipleVideo->accept(); }, [](const CSiltaDocTqs& d) { return d.network.GetDevice(kUnitsVideoSlot)->Video().GetName(3); }},
        {"macro name",
         [&](test::CSiltaRecordingViewHost&) -> QLineEdit& {
             // Gets nothing from the host, so the name can only be read from the dialog itself;
             // hence `taken` and an empty `held`.
             macro = std::make_unique<CSiltaNewMacroDlg>(NewMacroSlots{}, 0, false, nullptr, nullptr, prompt, nullptr);
             macro->NameEdit().clear();
             return macro->NameEdit();
         },
         [] {}, {}, [&] { return macro->Name(); }},
    };
    const test::TempFolder temp;
    for (const NamePlace& place : places) {
        for (const NameWay& way : ways) {
            SCOPED_TRACE(std::string(place.name) + ", " + way.name);
            // A new host for each pass, so a name left by an earlier way cannot make a later one
            // succeed.
            test::CSiltaRecordingViewHost h;
            {
                // The block ends the lock before any widget is opened on the network.
                CSiltaNetworkLock lock(h.document.network);
                ASSERT_TRUE(h.document.network.SetDevice(32, kUnitsAudioSlot));
                ASSERT_TRUE(h.document.network.SetDevice(111, kUnitsVideoSlot));
            }
            h.privileges.category = CSiltaPrivileges::kAdministrator;
            QLineEdit& edit = place.open(h);
            way.put(edit, SaltedWithDroppedUnits(place.typed));
            // Checked before the commit, which shows that the units are refused on entry and not
            // only on the way to the document.
            EXPECT_EQ(edit.text(), place.typed);
            place.commit();
            // Must leave the pass here: `held` is empty for such a row, and calling an empty
            // std::function throws.
            if (place.taken) {
                EXPECT_EQ(place.taken(), place.typed.toStdU16String());
                macro.reset();
                continue;
            }
            // Has to come before the save, which would drop the units itself and hide that the
            // document had held them.
            EXPECT_EQ(place.held(h.document), place.typed.toStdU16String());

            const auto file = temp.Path() / "names.tqs";
            ASSERT_TRUE(h.document.OnSaveDocument(file));
            CSiltaNullDocumentHost readerHost;
            // A separate document, so what it holds can only have come from the file.
            CSiltaDocTqs reopened(readerHost);
            ASSERT_TRUE(reopened.OnOpenDocument(file));
            EXPECT_EQ(place.held(reopened), place.held(h.document));
            // The widgets were built on `h`, which ends with this pass, so they must go first.
            // Resetting the pointers this place did not use does nothing.
            inputs.reset();
            video.reset();
            tree.reset();
            config.reset();
            calibrate.reset();
            multiple.reset();
            multipleVideo.reset();
        }
    }
}

}  // namespace
}  // namespace silta
