/*
 * Checks what Paste takes from a network configuration: when it is available, which device it
 * reads, what reaches the controls and which box appears if the source changed meanwhile. The
 * fixture holds the network, a probe model and a scripted host, whose chosen ID must be set before
 * a device-mode Paste. The table tests below it build the real editors through MakeEditorModel and
 * follow a value through Paste, in one test on through Write and a second opening. Devices in the
 * shared configuration are touched under CSiltaNetworkLock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

// An editor on a KW8ME (type 9) record with a configuration holding devices in some slots.
class LsPasteTest : public ::testing::Test {
protected:
    // Fills a slot, counted from 0, with values that differ from those the record brings: input 2
    // by default and MADI standard 0, where an editor opened on ProbeSettings shows 1 in both
    // lists. A control that moves off 1 therefore proves a copy. A failed ASSERT_TRUE leaves only
    // this helper, not the calling test.
    void Place(uint8_t slot, DeviceTypeCode type, uint8_t rs485Input = 2) {
        CSiltaNetworkLock lock(net);
        ASSERT_TRUE(net.SetDevice(type, slot));
        net.GetDevice(slot)->rs485.input = rs485Input;
        net.GetDevice(slot)->madiStreams.entries[0].standard = 0;
    }
    void Open(LsMode mode) {
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = ProbeSettings(9);
        in.mode = mode;
        // The model gets a pointer to the fixture's network, not a snapshot, so a change made
        // after Open is still seen by Paste.
        in.configuration = &net;
        model.Open(host, in);
    }
    // True when another thread could take the configuration's lock just now.
    bool LockFree() {
        // The attempt needs its own thread: try_lock by a thread that already holds the mutex is
        // undefined for a plain mutex and succeeds for a recursive one, so neither would show that
        // the lock is held. get() waits for the answer, and the thread that locked also unlocks.
        return std::async(std::launch::async, [this] {
                   const bool got = net.Mutex().try_lock();
                   if (got) net.Mutex().unlock();
                   return got;
               }).get();
    }

    CSiltaNetwork net;
    ProbeLsModel model;
    ScriptedLsHost host;
};

TEST_F(LsPasteTest, AvailabilityFollowsTheConfigurationAndTheMode) {
    Open(LsMode::kDevice);
    EXPECT_FALSE(model.pasteButton.enabled) << "no device of the type";

    Place(5, 9);
    // A new model is opened for each condition, because the button is checked as Open leaves it.
    // The same Inputs are changed step by step between the openings.
    ProbeLsModel device;
    CSiltaLocalSettingsEditorModel::Inputs in;
    in.settings = ProbeSettings(9);
    in.configuration = &net;
    device.Open(host, in);
    EXPECT_TRUE(device.pasteButton.enabled);

    in.mode = LsMode::kNetwork;
    // Network mode pastes from the slot the record's own ID names, so the ID must point at the
    // occupied slot 5. The same inputs then lose the button once the host is online.
    in.settings.id = 5;
    ProbeLsModel networkOffline;
    networkOffline.Open(host, in);
    EXPECT_TRUE(networkOffline.pasteButton.enabled);
    host.online = true;
    ProbeLsModel networkOnline;
    networkOnline.Open(host, in);
    EXPECT_FALSE(networkOnline.pasteButton.enabled);

    in.configuration = nullptr;
    in.mode = LsMode::kDevice;
    ProbeLsModel noDocument;
    noDocument.Open(host, in);
    EXPECT_FALSE(noDocument.pasteButton.enabled);
}

TEST_F(LsPasteTest, DeviceModeOffersTheSameTypeAndCopiesTheChosenOne) {
    Place(1, 9, 0);
    Place(4, 17);
    Place(7, 9, 3);
    {
        CSiltaNetworkLock lock(net);
        static_cast<CSiltaLocalSettings&>(*net.GetDevice(7)).rs485.input = 3;
    }
    Open(LsMode::kDevice);
    // The choice differs from the preselected ID 2, so the values checked below can only come from
    // the chooser's answer.
    host.chosen = 7;
    host.onMessage = [this] { EXPECT_TRUE(LockFree()) << "a message box under the network lock"; };
    model.Paste();
    // Slot 4 holds type 17 and is left out, which leaves 1 and 7. The preselection is the record's
    // own ID 2, although no device of that slot is among the candidates.
    EXPECT_EQ(host.offered, (std::vector<uint8_t>{1, 7}));
    EXPECT_EQ(host.offeredPreselection, 2);
    EXPECT_EQ(model.rs485.SelectedData(), 3);
    EXPECT_EQ(model.madi.SelectedData(), 0);
    // In device mode the ID is pasted too: the list moves from 2 to 7 along with input 3 and MADI
    // standard 0.
    EXPECT_EQ(model.ids.SelectedData(), 7);
    EXPECT_EQ(model.pastedPortCount, 0);
    EXPECT_TRUE(model.changed());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(LsPasteTest, MessagesLeaveTheControlsAlone) {
    struct Case {
        const char* name;
        std::function<void(CSiltaNetwork&)> onChoose;  // another thread's change meanwhile
        bool removeAllFirst;
        std::u16string box;
        uint32_t style;
    };
    // The first case empties the configuration before Paste starts, so there is no candidate and
    // the box is only informative. The other two alter slot 6 inside onChoose, after the
    // candidates were listed. Paste must look the chosen device up again and can then find it
    // absent or of another type, which are errors.
    const Case cases[] = {
        {"configuration lost its last device", nullptr, true,
         u"The network configuration was changed.\nCannot find device of appropriate type to paste.",
         kLsOk | kLsIconInformation},
        {"source removed while choosing",
         [](CSiltaNetwork& n) {
             // The removal runs on another thread and get() waits for it, so the test would hang
             // if Paste kept the network lock while the chooser is open.
             std::async(std::launch::async, [&n] {
                 CSiltaNetworkLock lock(n);
                 n.RemoveDevice(6);
             }).get();
         },
         false, u"Cannot fetch local settings.\nDevice is absent in configuration.", kLsOk | kLsIconError},
        {"source retyped while choosing",
         [](CSiltaNetwork& n) {
             CSiltaNetworkLock lock(n);
             // Slot 6 stays occupied but changes from type 9 to 17, so the type comparison has to
             // refuse it; a check for presence alone would let it through.
             ASSERT_TRUE(n.SetDevice(17, 6));
         },
         false, u"Cannot fetch local settings.\nDevice in configuration is of different type.", kLsOk | kLsIconError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CSiltaNetworkLock lock(net);
            // The cases share one network, so the slots are emptied first; otherwise the type 17
            // device or a removal would carry over. Model and host are new in each round for the
            // same reason.
            net.DeleteDevices();
        }
        Place(6, 9, 3);
        ProbeLsModel m;
        ScriptedLsHost h;
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = ProbeSettings(9);
        in.configuration = &net;
        m.Open(h, in);
        if (c.removeAllFirst) {
            CSiltaNetworkLock lock(net);
            net.RemoveDevice(6);
        }
        h.chosen = 6;
        if (c.onChoose) h.onChoose = [&] { c.onChoose(net); };
        m.Paste();
        ASSERT_EQ(h.shown.size(), 1u);
        EXPECT_EQ(h.shown[0].text, c.box);
        EXPECT_EQ(h.shown[0].style, c.style);
        // The source holds 3, so a list still on 1 shows that the refused paste copied nothing.
        EXPECT_EQ(m.rs485.SelectedData(), 1);
        EXPECT_FALSE(m.changed());
        if (c.removeAllFirst) {
            // Open had enabled the button, as a type 9 device was present then. Finding no
            // candidate makes Paste disable it.
            EXPECT_FALSE(m.pasteButton.enabled);
        }
    }
}

TEST_F(LsPasteTest, CancelledChooserPastesNothing) {
    Place(6, 9, 3);
    Open(LsMode::kDevice);
    // An empty optional is the chooser's answer for a cancelled choice.
    host.chosen.reset();
    model.Paste();
    EXPECT_EQ(model.rs485.SelectedData(), 1);
    EXPECT_FALSE(model.changed());
}

TEST_F(LsPasteTest, NetworkModePastesOnlyTheFieldsItWrites) {
    Place(2, 9, 3);
    Open(LsMode::kNetwork);
    // No choice is scripted: the record's ID is 2, so slot 2 is the source. Its input 3 arrives,
    // while its MADI standard 0 does not and the list stays on 1.
    model.Paste();
    EXPECT_TRUE(host.offered.empty()) << "network mode pastes from its own slot without asking";
    EXPECT_EQ(model.rs485.SelectedData(), 3);
    EXPECT_EQ(model.madi.SelectedData(), 1) << "the MADI field is locked in network mode";
}


// Every editor with an input-limit line, pasting from the device with ID 6 while "1" is
// selected: the line names what the map grants ID 6, not ID 1.
TEST(LsPasteInputLimit, TheLineFollowsThePastedId) {
    const DeviceTypeCode types[] = {6, 9, 17, 15, 32, 106, 46, 61, 62, 118, 119, 104, 103};
    for (DeviceTypeCode type : types) {
        const LsEditorKind kind = OnlineEditorKind(type, LsMode::kDevice);
        const std::u16string_view name = EditorKindName(kind);
        SCOPED_TRACE(std::to_string(int(type)) + " " + std::string(name.begin(), name.end()));
        CSiltaNetwork net;
        {
            CSiltaNetworkLock lock(net);
            // Map entries count inputs in groups of eight and are indexed by the ID from 0: entry
            // 0 holds 3, giving 24, and entry 5 holds 5, giving 40. Two different limits are
            // needed to tell which ID the line followed.
            net.globalSetup.system.sampleRate = 1;
            net.globalSetup.inputMap.entries[0] = 3;  // 24 inputs for ID 1
            net.globalSetup.inputMap.entries[5] = 5;  // 40 inputs for ID 6
            ASSERT_TRUE(net.SetDevice(type, 5));
        }
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = CSiltaLocalSettings(type);
        in.settings.id = 0;
        in.settings.globalSetup.system.sampleRate = 1;
        in.configuration = &net;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        ASSERT_EQ(model->kind(), kind);
        ScriptedLsHost host;
        model->Open(host, in);
        // Finds the line by its opening words, so the test needs no control id for each editor.
        // rfind with position 0 can match only at the start, which makes it a prefix test. An
        // editor without the line yields an empty string and fails the check for 24 below.
        auto line = [&]() -> std::u16string {
            for (CLsControl* c : model->Controls())
                if (const CLsText* t = model->Text(c->id); t && t->text.rfind(u"Number of inputs restricted to ", 0) == 0)
                    return t->text;
            return u"";
        };
        ASSERT_EQ(line().rfind(u"Number of inputs restricted to 24", 0), 0u);
        host.chosen = 5;
        model->Paste();
        ASSERT_EQ(host.offered, std::vector<uint8_t>{5});
        const std::u16string pasted = line();
        EXPECT_EQ(pasted.rfind(u"Number of inputs restricted to 40", 0), 0u)
            << std::string(pasted.begin(), pasted.end());
    }
}

// Device mode: a pasted port setup or card ID that opening would call undefined is replaced
// as opening replaces it and named with opening's line at the Paste, and Write sends the
// replacement, so that the next opening finds nothing to repair.
TEST(LsPasteUndefined, APastedUndefinedPortOrCardIsRepairedAsOpeningRepairsIt) {
    // undefine spoils one value in the source, line is the repair text Paste must show, and sent
    // tests the record that Write passes to the host.
    struct Case {
        const char* name;
        DeviceTypeCode type;
        std::function<void(CSiltaLocalSettings&)> undefine;
        std::u16string line;
        std::function<bool(const CSiltaLocalSettings&)> sent;
    };
    // Builds a check for one port, whose index counts from 0: port B is index 1 and port 6 is
    // index 5.
    const auto port = [](size_t p, CSiltaModuleCode code) {
        return [p, code](const CSiltaLocalSettings& r) { return r.modules[p] == code; };
    };
    const auto card = [](const CSiltaLocalSettings& r) { return r.consoleCard.kind == 0; };
    // One undefined half is enough to replace the whole pair. For KW57 port B, {0, 255} becomes
    // {0, 2}; for KW57R-FX port 6, {255, 1} becomes {kNoCard, 2}, so the valid 1 is not kept.
    const Case cases[] = {
        {"UB5 card", 15, [](CSiltaLocalSettings& r) { r.consoleCard.kind = 254; },
         u"Undefined card ID value found. Using default value.", card},
        {"KW57 port B", 6, [](CSiltaLocalSettings& r) { r.modules[1] = {0, 255}; },
         u"Undefined setup for port B found - using default values.", port(1, {0, 2})},
        {"KW57R-FX port 6", 46, [](CSiltaLocalSettings& r) { r.modules[5] = {255, 1}; },
         u"Undefined setup for port 6 found - using default values.", port(5, {CSiltaModuleCode::kNoCard, 2})},
        {"Z4R-FX port B", 32, [](CSiltaLocalSettings& r) { r.modules[1] = {255, 255}; },
         u"Undefined setup for port B found - using default values.", port(1, {0, 2})},
        {"Rax55 FX port B", 68, [](CSiltaLocalSettings& r) { r.modules[1] = {255, 2}; },
         u"Undefined setup for port B found - using default values.", port(1, {0, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLocalSettings read{c.type};
        read.id = 2;
        // What an opening leaves: its repairs done, so that only the Paste brings the undefined value.
        {
            ScriptedLsHost openHost;
            auto opening = MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice));
            opening->Open(openHost, {read, LsMode::kDevice, nullptr, std::nullopt});
            ASSERT_TRUE(opening->Write());
            read = openHost.written.back().settings;
        }
        CSiltaNetwork net;
        {
            CSiltaNetworkLock lock(net);
            ASSERT_TRUE(net.SetDevice(c.type, 2));
            // The source equals the repaired record except for the one spoiled value, so a repair
            // after Paste can be traced to that value.
            CSiltaLocalSettings source = read;
            c.undefine(source);
            // The cast selects the settings part of the device, so the assignment replaces that
            // part and leaves the device's other members alone.
            static_cast<CSiltaLocalSettings&>(*net.GetDevice(2)) = source;
        }
        ScriptedLsHost host;
        host.device = read;
        host.chosen = 2;
        auto model = MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice));
        model->Open(host, {read, LsMode::kDevice, &net, std::nullopt});
        // Boxes from the opening are dropped, so that the search below sees just those of Paste.
        host.shown.clear();
        model->Paste();
        std::u16string shown;
        // The expected line may share a box with other text or come in a later one, so all texts
        // are joined before the search.
        for (const auto& box : host.shown) shown += box.text + u"\n";
        EXPECT_NE(shown.find(c.line), std::u16string::npos) << Narrow(shown);
        host.shown.clear();
        ASSERT_TRUE(model->Write());
        EXPECT_TRUE(c.sent(host.written.back().settings));
        ScriptedLsHost freshHost;
        auto fresh = MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice));
        fresh->Open(freshHost, {host.written.back().settings, LsMode::kDevice, &net, std::nullopt});
        EXPECT_EQ(Narrow(fresh->repairText()), "");
    }
}

}  // namespace
}  // namespace silta::test
