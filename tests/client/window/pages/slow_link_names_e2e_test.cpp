// Names typed key by key on the pages of the whole client, online through the real
// SiltaServer -debug on a simulated ring over a slow link: every byte the server sends
// reaches this client 300 ms late, so each key goes out while the echoes, updates and
// replacing updates of the keys before it are still on their way. The name ends as typed,
// in the edit and at the server, with no other writer and while another console sends
// its network; two consoles renaming one channel at once end with the same name.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "client/window/pages/inputs_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_status_page.h"
#include "tests/client/window/client_on_ring.h"
#include "tests/support/delaying_relay.h"

namespace silta::test {
namespace {

constexpr int kSlowLinkWaitMs = 15000;
constexpr auto kSlowLinkDelay = std::chrono::milliseconds(300);
constexpr int kKeyIntervalMs = 125;

// The PC device and a video device with a status page of its video channels (type 105),
// whose first channels are inputs.
constexpr const char* kVideoStatusRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 105 auto 0010 00DD A01-0006 vstatus@0=163803E8100000001000000010000000\n";

struct SlowLinkPage {
    const char* name;
    const char* ring;
    uint8_t slot;
    bool videoEntry;  // the device's "Video" entry in the tree, not the device
    PageKind kind;
    const char16_t* tab;
    std::function<QLineEdit&(QWidget& page)> edit;  // of row 0
    std::function<int(const CSiltaDevice& d)> channel;  // -1 until the device lays it out
    bool video;  // a video channel's name
};

void PrintTo(const SlowLinkPage& p, std::ostream* os) { *os << p.name; }

const SlowLinkPage kSlowLinkPages[] = {
    {"inputs", kMicRoutingRing, 2, false, PageKind::kInputs, u"Inputs",
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaInputsForm&>(p).NameEdit(0); },
     [](const CSiltaDevice& d) { return d.InputToChannel(0); }, false},
    {"outputs", kMicRoutingRing, 0, false, PageKind::kOutputs, u"Outputs",
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaOutputsForm&>(p).NameEdit(0); },
     [](const CSiltaDevice& d) { return d.OutputToChannel(0); }, false},
    {"video_status", kVideoStatusRing, 1, false, PageKind::kVideoStatus, u"Video",
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoForm&>(p).NameEdit(0); },
     [](const CSiltaDevice& d) { return d.Video().GetKind(0) == 255 ? -1 : 0; }, true},
    {"video_inputs", kVideoRing, 1, true, PageKind::kVideoInputs, u"Video inputs",
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoInputForm&>(p).NameEdit(0); },
     [](const CSiltaDevice& d) { return d.Video().FindInput(0); }, true},
};

class SlowLinkNamesOnRing : public ClientOnRing, public ::testing::WithParamInterface<SlowLinkPage> {
protected:
    SlowLinkNamesOnRing() : ClientOnRing(GetParam().ring) {}

    void SetUp() override {
        ClientOnRing::SetUp();
        ASSERT_NE(relay.Port(), 0);
        // This client reaches the server over the slow link; the other console directly.
        MachineDword("SocketPort", relay.Port());
        ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
        CSiltaNetwork& here = app->ActiveDocumentWindow()->Document().network;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Channel(here) >= 0 && Frame().Tree().FindDeviceItem(GetParam().slot); },
                                    kSlowLinkWaitMs)) << ring.Stderr();
        QTreeWidgetItem* item = Frame().Tree().FindDeviceItem(GetParam().slot);
        if (GetParam().videoEntry)
            for (int i = 0; i < item->childCount(); ++i)
                if (item->child(i)->text(0) == QStringLiteral("Video")) item = item->child(i);
        QApplication::setActiveWindow(app->MainFrame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        page = ShowTab(item, GetParam().kind, GetParam().tab);
        ASSERT_NE(page, nullptr);
        edit = &GetParam().edit(*page);
        ASSERT_TRUE(edit->isVisible() && edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
    }
    void TearDown() override {
        EXPECT_TRUE(other.session.Stop());
        CloseAndExpectSaved();
    }

    CSiltaChildFrame& Frame() { return *app->ActiveDocumentWindow()->Frame(); }

    int Channel(CSiltaNetwork& n) {
        CSiltaNetworkLock lock(n);
        const CSiltaDevice* d = n.GetDevice(GetParam().slot);
        return d == nullptr ? -1 : GetParam().channel(*d);
    }
    std::u16string NameIn(CSiltaNetwork& n) {
        CSiltaNetworkLock lock(n);
        const CSiltaDevice* d = n.GetDevice(GetParam().slot);
        if (d == nullptr) return u"(none)";
        const int channel = GetParam().channel(*d);
        return GetParam().video ? d->Video().GetName(channel) : d->GetName(channel);
    }
    // What the server holds: a console that comes online now reads it.
    std::u16string ServerName() {
        Client late(ring.Port());
        GoOnlineAsAdministrator(late);
        const std::u16string name = NameIn(late.doc.network);
        EXPECT_TRUE(late.session.Stop());
        return name;
    }

    // Types `text` a key every kKeyIntervalMs; `between(i)` after key i.
    void TypeSlowly(const QString& text, const std::function<void(int)>& between = {}) {
        for (int i = 0; i < text.size(); ++i) {
            QTest::keyClick(edit, text[i].toLatin1());
            if (between) between(i);
            QTest::qWait(kKeyIntervalMs);
        }
    }

    // The name settles: the edit shows `name`, the other console holds it, and it stays so
    // once every frame held back has arrived.
    void ExpectSettled(const QString& name) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return NameIn(other.doc.network) == name.toStdU16String(); }, kSlowLinkWaitMs))
            << QString::fromStdU16String(NameIn(other.doc.network)).toStdString();
        QTest::qWait(int(4 * kSlowLinkDelay.count()));
        EXPECT_EQ(edit->text(), name);
        EXPECT_EQ(NameIn(app->ActiveDocumentWindow()->Document().network), name.toStdU16String());
        EXPECT_EQ(NameIn(other.doc.network), name.toStdU16String());
        EXPECT_EQ(ServerName(), name.toStdU16String());
    }

    DelayingRelay relay{ring.Port(), kSlowLinkDelay};
    Client other{ring.Port()};
    QWidget* page = nullptr;
    QLineEdit* edit = nullptr;
};

// Typed alone, then over it while another console sends its network (unchanged): the
// replacing update and the whole network it brings arrive among the keys.
TEST_P(SlowLinkNamesOnRing, ANameTypedKeyByKeyEndsAsTyped) {
    const QString alone = QStringLiteral("Lead Vocal Centre");
    TypeSlowly(alone);
    ASSERT_NO_FATAL_FAILURE(ExpectSettled(alone));
    EXPECT_TRUE(edit->hasFocus());

    edit->selectAll();
    const QString withSends = QStringLiteral("Bass DI Stage Right");
    TypeSlowly(withSends, [&](int i) {
        if (i != 4 && i != 11) return;
        SetProcessRequestRunner(&other.runner());
        other.commands.OnSend();
        SetProcessRequestRunner(nullptr);
    });
    ExpectSettled(withSends);
    EXPECT_TRUE(edit->hasFocus());
}

// Both consoles rename the channel at once: each ends with the name the server holds. One
// audio and one video page: the pages take the names alike.
class SlowLinkRenamesOnRing : public SlowLinkNamesOnRing {};

TEST_P(SlowLinkRenamesOnRing, TwoConsolesRenamingAtOnceConverge) {
    std::u16string theirs = u"Deck";
    TypeSlowly(QStringLiteral("Camera"), [&](int i) {
        theirs += char16_t(u'a' + i);
        other.Edit([&](CSiltaNetwork& n) {
            CSiltaDevice& d = *n.GetDevice(GetParam().slot);
            const int channel = GetParam().channel(d);
            if (GetParam().video) {
                (void)d.Video().SetName(channel, theirs);
                (void)d.Video().SetFlags(channel, kVideoFlagName);
            } else {
                d.SetName(channel, theirs);
                d.SetFlags(channel, kChannelFlagName);
            }
        });
    });
    QTest::qWait(int(6 * kSlowLinkDelay.count()));
    const std::u16string server = ServerName();
    EXPECT_TRUE(server == u"Camera" || server == theirs) << QString::fromStdU16String(server).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text().toStdU16String() == server; }, kSlowLinkWaitMs))
        << edit->text().toStdString();
    EXPECT_EQ(NameIn(app->ActiveDocumentWindow()->Document().network), server);
    EXPECT_TRUE(QTest::qWaitFor([&] { return NameIn(other.doc.network) == server; }, kSlowLinkWaitMs));
}

std::string SlowLinkPageName(const ::testing::TestParamInfo<SlowLinkPage>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Pages, SlowLinkNamesOnRing, ::testing::ValuesIn(kSlowLinkPages), SlowLinkPageName);
INSTANTIATE_TEST_SUITE_P(Pages, SlowLinkRenamesOnRing, ::testing::Values(kSlowLinkPages[0], kSlowLinkPages[3]),
                         SlowLinkPageName);

}  // namespace
}  // namespace silta::test
