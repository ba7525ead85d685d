// What a Start replaced: a plan taken online whose devices hold other gains on the ring. The Start reads the devices and the document then shows the ring's
// values; the client's log names each replaced value with the plan's side and the
// device's, so the operator sees what a later save would write.

#include <QStringList>

#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_tqs.h"
#include "client/widgets/list_control.h"
#include "client/window/log/log_window.h"
#include "model/traits/gain_text.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/client/window/client_on_ring.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

// ID 2's first two inputs hold their own gains on the ring.
constexpr const char* kRingWithOwnGains =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006 analog@0=1F1F\n"
    "2 6  auto 0011 00DD A01-0007\n";

class StartReplaced : public ClientOnRing {
protected:
    StartReplaced() : ClientOnRing(kRingWithOwnGains) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ClientOnRing::SetUp());
        // The plan: the same devices with their defaults.
        sim::SimRingDescription plan;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kThreeDeviceRing, plan, error)) << error;
        ASSERT_TRUE(WriteRingScript(std::move(plan), script, error)) << error;
    }

    // Every text of the log's rows.
    std::vector<std::u16string> LogTexts() const {
        std::vector<std::u16string> texts;
        (void)app->MainFrame()->LogWindow().Flush();
        CSiltaListCtrl& log = app->MainFrame()->LogWindow().List();
        for (int i = 0; i < log.topLevelItemCount(); ++i)
            for (int c = 0; c < log.columnCount(); ++c) texts.push_back(log.topLevelItem(i)->text(c).toStdU16String());
        return texts;
    }

    // What the plan file holds and the ring's device holds for ID 2's inputs 1 and 2: the
    // expected "input N (...)" parts of the log line; and the ring's system setup counts
    // that differ from the plan's, as "video channels 24, the ring holds 0".
    std::vector<std::u16string> ExpectedInputParts(std::vector<std::u16string>* setupParts = nullptr) {
        RecordingDocumentHost host;
        CSiltaDocTqs plan(host);
        EXPECT_TRUE(plan.OnOpenDocument(script));
        CSiltaNetwork& ring = app->ActiveDocumentWindow()->Document().network;
        CSiltaNetworkLock planLock(plan.network);
        CSiltaNetworkLock ringLock(ring);
        if (setupParts) {
            const CSiltaSystemSetup& a = plan.network.globalSetup.system;
            const CSiltaSystemSetup& b = ring.globalSetup.system;
            const std::pair<const char16_t*, std::pair<int, int>> counts[] = {
                {u"audio channels", {a.audioChannels, b.audioChannels}},
                {u"video channels", {a.videoChannels, b.videoChannels}},
                {u"serial channels", {a.serialChannels, b.serialChannels}}};
            for (const auto& [what, values] : counts)
                if (values.first != values.second)
                    setupParts->push_back(std::u16string(what) + u" " + Decimal(values.first) + u", the ring holds " +
                                          Decimal(values.second));
        }
        const CSiltaDevice* was = plan.network.GetDevice(1);
        const CSiltaDevice* held = ring.GetDevice(1);
        std::vector<std::u16string> parts;
        if (!was || !held) return parts;
        for (int input = 0; input < 2; ++input) {
            const int ch = held->InputToChannel(input);
            EXPECT_NE(was->GetGain(ch), held->GetGain(ch)) << "the ring keeps input " << input + 1 << "'s gain";
            parts.push_back(u"input " + Decimal(input + 1) + u" (gain " + FormatGainDb(was->GetGain(ch)) +
                            u", the device holds " + FormatGainDb(held->GetGain(ch)) + u")");
        }
        return parts;
    }

    static std::u16string Decimal(int n) {
        const std::string digits = std::to_string(n);
        return {digits.begin(), digits.end()};
    }
};

TEST_F(StartReplaced, GoingOnlineLogsEachValueTheRingReplaced) {
    ASSERT_NO_FATAL_FAILURE(StartInWorkstationMode());
    CSiltaApp& client = *app;
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    std::vector<std::u16string> setup;
    const std::vector<std::u16string> parts = ExpectedInputParts(&setup);
    ASSERT_EQ(parts.size(), 2u);
    std::vector<std::u16string> lines;
    for (const std::u16string& text : LogTexts())
        if (text.find(u"than the plan taken online") != std::u16string::npos) lines.push_back(text);
    // Only ID 2 holds other values; the ring's system setup is said when it differs.
    ASSERT_EQ(lines.size(), setup.empty() ? 1u : 2u);
    EXPECT_EQ(lines[0], u"ID 2 holds other values than the plan taken online; they are shown as the device holds "
                        u"them (" + parts[0] + u"; " + parts[1] + u").");
    for (const std::u16string& part : setup)
        EXPECT_NE(lines.back().find(part), std::u16string::npos) << Narrow(lines.back()) << " lacks " << Narrow(part);
    CloseAndExpectSaved();
}

// A console sends its plan while the server is offline, goes online, and puts the
// server's network online: that Start reads the ring, and the log names what it replaced,
// as for a plan taken online.
TEST_F(StartReplaced, ServerOnlineAfterAnOfflineSendLogsEachValueTheRingReplaced) {
    MachineDword("WorkstationMode", 0);
    answerDialog = [](QDialog& dialog) {
        if (!qobject_cast<CSiltaModesDlg*>(&dialog)) return dialog.exec();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Retype(dialog, "password", Q(kAdminPassword));
        ClickRadio(dialog.findChild<QRadioButton*>(QStringLiteral("offline")));
        Click(dialog, "ok");
        return dialog.result();
    };
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_FALSE(client.IsOnline());
    prompt.answers = {PromptAnswer::kYes};  // "Send configuration to Siltavox?"
    EXPECT_TRUE(client.OnCommand(kCmdSend));
    EXPECT_TRUE(client.OnCommand(kCmdOnlineMode));
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    for (const std::u16string& text : LogTexts())
        EXPECT_EQ(text.find(u"than the plan taken online"), std::u16string::npos) << "nothing read yet";
    EXPECT_TRUE(client.OnCommand(kCmdServerOnline));
    const auto line = [&]() -> std::optional<std::u16string> {
        for (const std::u16string& text : LogTexts())
            if (text.find(u"than the plan taken online") != std::u16string::npos) return text;
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return line().has_value(); }, 20000)) << ring.Stderr();
    const std::vector<std::u16string> parts = ExpectedInputParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(*line(), u"ID 2 holds other values than the plan taken online; they are shown as the device holds "
                       u"them (" + parts[0] + u"; " + parts[1] + u").");
    QStringList said;
    for (const auto& m : prompt.messages) said.push_back(m.text);
    EXPECT_EQ(said, (QStringList{QStringLiteral("Send configuration to Siltavox?"),
                                 QStringLiteral("Server is found offline. Only server configuration was updated.")}));
    prompt.answers = {PromptAnswer::kNo, PromptAnswer::kNo};
    EXPECT_TRUE(client.MainFrame()->close());
    EXPECT_FALSE(client.IsOnline());
}

}  // namespace
}  // namespace silta::test
