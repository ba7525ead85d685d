// Macros played on the client's real window against the real SiltaServer on a simulated
// ring: online a macro renames a channel, and the inputs page and the floating meter show
// the name; offline a macro names a device, adds one and takes a card away, and the tree,
// the info pane, the pages and the meters show what a freshly opened document shows.

#include <QTest>

#include "client/core/document/document_commands_ids.h"
#include "client/core/pages/device_tree.h"
#include "model/traits/card_module_names.h"
#include "script/writers/script_file_frames.h"
#include "client/core/connection/commands_network.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/window/client_on_ring.h"
#include "tests/client/window/views_shown.h"

namespace silta::test {
namespace {

// The name the server holds for an input of the device at `slot`; empty when unread.
std::u16string ServerInputName(uint16_t port, uint8_t slot, int input) {
    const CSiltaUser administrator{u"Administrator", kAdminPassword};
    CSiltaServer server;
    server.SetAddress(u"127.0.0.1", port);
    CSiltaNetwork held;
    CSiltaAudioInputMap map{};
    CSiltaSCommandNetworkRead::CIn read;
    read.inputMap = &map;
    read.user = &administrator;
    if (RequestStatus(server, read, nullptr, &held) != 0) return {};
    CSiltaNetworkLock lock(held);
    const CSiltaDevice* device = held.GetDevice(slot);
    return device != nullptr ? device->GetName(device->InputToChannel(input)) : std::u16string();
}

class MacroViewsOnRing : public ClientOnRing {
protected:
    MacroViewsOnRing() : ClientOnRing(kMicRoutingRing) {}
};

TEST_F(MacroViewsOnRing, OnlineAndOfflineMacrosReachEveryView) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    CSiltaDocumentWindow& window = *app->ActiveDocumentWindow();
    CSiltaDocTqs& document = window.Document();
    CSiltaFloaters& floaters = *app->Floaters();
    floaters.ShowFloatingMeter(true, kRoutingMic, 0);
    floaters.ShowFloatingMeter(false, kRoutingPc, 0);
    ASSERT_EQ(floaters.List().size(), 2u);

    const std::u16string noCard(GetModuleKindName(254));
    const std::filesystem::path macros = File("show.tqm");
    ASSERT_TRUE(WriteScriptTextFile(
        macros, u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
                u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n"
                u"\r\nMacro(\"Names\", 1, True)\r\n{\r\n   SetChannelName(ID 3, In 1, \"Lead\");\r\n}\r\n"
                u"\r\nMacro(\"Set-up\", 2, True)\r\n{\r\n"
                u"   SetConfigurationName(\"Stage\");\r\n"
                u"   SetDeviceName(ID 1, \"Front\");\r\n"
                u"   SetDeviceBackgroundColor(ID 1, 0x8040c0);\r\n"
                u"   SetDevice(ID 5, KW57);\r\n"
                u"   SetDevicePort(ID 1, Port 1, " +
                    noCard + u");\r\n}\r\n"));
    ASSERT_TRUE(document.LoadMacroFile(macros, true));

    // Online: the name reaches the server, and the page and the meter show it.
    CSiltaTreeView& tree = window.Frame()->Tree();
    SelectTreeData(window, TreeDeviceData(kRoutingMic));
    document.ExecuteMacro(0, false);
    EXPECT_EQ(floaters.List().front()->Level().Name(), QStringLiteral("Lead"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServerInputName(ring.Port(), kRoutingMic, 0) == u"Lead"; }, 10000))
        << ring.Stderr();

    // Offline: the set-up lines run, and every view follows them.
    app->MainFrame()->Action(kCmdOnlineMode)->trigger();
    ASSERT_FALSE(app->IsOnline());
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    SelectTreeData(window, TreeDeviceData(kRoutingPc));
    window.SetModifiedFlag(true);
    QCoreApplication::processEvents();
    document.ExecuteMacro(1, false);
    const ViewsShown changed = Shown(window, floaters);
    EXPECT_TRUE(tree.topLevelItem(0)->text(0) == QStringLiteral("Stage"));
    EXPECT_EQ(floaters.List().size(), 1u);
    const uint32_t selected = CSiltaTreeView::ItemData(Selected(tree));
    const std::filesystem::path saved = File("after.tqs");
    ASSERT_TRUE(document.OnSaveDocument(saved));
    window.SetModifiedFlag(false);
    CSiltaDocumentWindow* fresh = app->OpenDocumentFile(Q(saved.u16string()));
    ASSERT_NE(fresh, nullptr);
    SelectTreeData(*fresh, selected);
    ExpectSameViews(changed, Shown(*fresh, floaters));
}

}  // namespace
}  // namespace silta::test
