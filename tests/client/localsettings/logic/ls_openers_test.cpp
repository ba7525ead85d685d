/*
 * Checks how the openers turn a read into a shown editor: which read is used, which editor kind is
 * made, and what it is given. All services are lambdas on the fixture, so a test scripts the reply
 * and the flags, calls an opener and looks at what was recorded. An opener returns 1 when it
 * showed an editor and 0 when it did not.
 */
#include "client/localsettings/logic/ls_openers.h"

#include <gtest/gtest.h>

#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

// The openers with scripted reads; the shown editor's kind, mode and inputs are kept.
class LsOpenersTest : public ::testing::Test {
protected:
    // The lambdas read the fixture's fields when they are called, not when they are set up, so a
    // test can change the reply or a flag between two calls.
    LsOpenersTest() {
        services.readDevice = [this](LocalSettingsReply& r) {
            ++deviceReads;
            r = reply;
            return readSucceeds;
        };
        services.readNetwork = [this](uint8_t slot, LocalSettingsReply& r) {
            readSlot = slot;
            // This has to be checked before the reply is copied over the record, which would
            // replace the id the opener put there.
            EXPECT_EQ(r.settings.id, slot) << "the default record carries the slot";
            r = reply;
            return readSucceeds;
        };
        services.activeConfiguration = [this] { return document ? &net : nullptr; };
        services.online = [this] { return online; };
        services.message = [this](const std::u16string& text, uint32_t) { messages.push_back(text); };
        // A probe model stands in for each family and only takes on the requested kind, so the
        // choice of editor is tested without the real editors.
        services.makeModel = [this](LsEditorKind kind) {
            made = kind;
            auto m = std::make_unique<ProbeLsModel>();
            m->SetKind(kind);
            return m;
        };
        services.show = [this](CSiltaLocalSettingsEditorModel& m, CSiltaLocalSettingsEditorModel::Inputs in) {
            // Only the kind is kept from the model, since the reference need not be valid after
            // the opener returns.
            shownKind = m.kind();
            shown = std::move(in);
        };
    }

    CSiltaLsOpenServices services;
    LocalSettingsReply reply;
    CSiltaNetwork net;
    bool document = true, online = false, readSucceeds = true;
    int deviceReads = 0;
    std::optional<uint8_t> readSlot;
    std::vector<std::u16string> messages;
    std::optional<LsEditorKind> made, shownKind;
    std::optional<CSiltaLocalSettingsEditorModel::Inputs> shown;
};

TEST_F(LsOpenersTest, DeviceModeOpensTheDispatchedEditorWithTheDocument) {
    reply.settings = ProbeSettings(16);
    const int network = 0;
    EXPECT_EQ(EditDeviceLocalSettings(services, network, 255), 1);
    EXPECT_EQ(shownKind, LsEditorKind::kUF5);
    EXPECT_EQ(shown->mode, LsMode::kDevice);
    // A document is open at this point, so the null is the card editor's own rule and not a lack
    // of configuration.
    EXPECT_EQ(shown->configuration, nullptr) << "the card editor never gets a configuration";

    reply.settings = ProbeSettings(9);
    reply.portConnectionPoint = CSiltaConnectionPoint{'X', 1, 1, 1};
    EXPECT_EQ(EditDeviceLocalSettings(services, network, 255), 1);
    EXPECT_EQ(shownKind, LsEditorKind::kKW8ME);
    EXPECT_EQ(shown->configuration, &net);
    // The reply does carry a connection point, but device mode does not pass it on.
    EXPECT_FALSE(shown->returnedPoint.has_value());

    document = false;
    EXPECT_EQ(EditDeviceLocalSettings(services, network, 255), 1);
    EXPECT_EQ(shown->configuration, nullptr);
}

TEST_F(LsOpenersTest, NetworkModeReadsTheSlotAndKeepsTheReturnedPoint) {
    reply.settings = ProbeSettings(16);
    reply.portConnectionPoint = CSiltaConnectionPoint{'E', 2, 0, 9};
    const int network = 1;
    EXPECT_EQ(EditDeviceLocalSettings(services, network, 6), 1);
    EXPECT_EQ(readSlot, 6);
    EXPECT_EQ(deviceReads, 0);
    // The same type 16 opened kUF5 in device mode; over the network it gets the generic editor.
    EXPECT_EQ(shownKind, LsEditorKind::kGeneric);
    EXPECT_EQ(shown->mode, LsMode::kNetwork);
    EXPECT_EQ(shown->configuration, &net);
    EXPECT_EQ(shown->returnedPoint, reply.portConnectionPoint);
}

TEST_F(LsOpenersTest, FailuresOpenNothing) {
    struct Case {
        const char* name;
        bool network, document, online, readSucceeds;
        std::vector<std::u16string> messages;
    };
    // Only a failed network read while online is reported. A missing document ends the call
    // silently, even though its read would have succeeded.
    const Case cases[] = {
        {"device read failed", false, true, true, false, {}},
        {"network without document", true, false, false, true, {}},
        {"network read failed online", true, true, true, false, {u"Failed to read local settings"}},
        {"network read failed offline", true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = c.document;
        online = c.online;
        readSucceeds = c.readSucceeds;
        // The cases share one fixture, so what the previous one recorded has to be cleared before
        // the next call.
        messages.clear();
        shown.reset();
        EXPECT_EQ(c.network ? EditNetworkDeviceLocalSettings(services, 3) : EditDeviceLocalSettings(services, 0, 255),
                  0);
        EXPECT_FALSE(shown.has_value());
        EXPECT_EQ(messages, c.messages);
    }
}

}  // namespace
}  // namespace silta::test
