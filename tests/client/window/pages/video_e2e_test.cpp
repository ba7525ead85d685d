// Video between two clients through the real SiltaServer -debug on a simulated ring with
// a type-69 device: a route clicked in this client's video matrix reaches the other
// client, the other client's route shows on this video outputs page with its source's
// power, the ring's video status shows on the video status page, and the other client's
// video name shows here. A name typed here while the other client renames the same
// channel ends as the server's name on both and in the edit.

#include <QImage>
#include <QLineEdit>

#include "client/widgets/patch_panel.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_labels.h"
#include "client/window/pages/video_level.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

constexpr uint8_t kVideoDevice = 1;  // type 69: inputs on channels 0-3, outputs on 40-43
constexpr int kVideoWaitMs = 10000;

class VideoOnRing : public ClientOnRing {
protected:
    VideoOnRing() : ClientOnRing(kVideoRing) {}

    CSiltaChildFrame& Frame() { return *app->ActiveDocumentWindow()->Frame(); }

    // Selects the device's item (or its "Video" entry) and the page of `kind` by its tab.
    template <class Page>
    Page* ShowVideoPage(bool videoEntry, PageKind kind, std::u16string_view tab) {
        QTreeWidgetItem* item = Frame().Tree().FindDeviceItem(kVideoDevice);
        if (item != nullptr && videoEntry) {
            QTreeWidgetItem* device = item;
            item = nullptr;
            for (int i = 0; i < device->childCount(); ++i)
                if (device->child(i)->text(0) == QStringLiteral("Video")) item = device->child(i);
        }
        return dynamic_cast<Page*>(ShowTab(item, kind, tab));
    }

    // The tree shows the device and the ring's video status has laid the channels out:
    // four inputs, four outputs.
    void WaitForVideoChannels() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().Tree().FindDeviceItem(kVideoDevice) != nullptr; }, kVideoWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            CSiltaNetwork& n = app->ActiveDocumentWindow()->Document().network;
            CSiltaNetworkLock lock(n);
            const CSiltaDevice* d = n.GetDevice(kVideoDevice);
            return d != nullptr && d->Video().GetInputCount() == 4 && d->Video().GetOutputCount() == 4;
        }, kVideoWaitMs)) << ring.Stderr();
    }

    // The other client routes video output `output` from input `input`.
    static void Route(Client& other, int output, int32_t input) {
        other.Edit([=](CSiltaNetwork& n) {
            CSiltaVideoChannelSet& video = n.GetDevice(kVideoDevice)->Video();
            const int channel = video.FindOutput(output);
            (void)video.SetSource(channel, input);
            (void)video.SetFlags(channel, kVideoFlagSource);
        });
    }

    static int32_t SourceOf(CSiltaNetwork& n, int output) {
        const CSiltaDevice* d = n.GetDevice(kVideoDevice);
        return d == nullptr ? -2 : d->Video().GetSource(d->Video().FindOutput(output));
    }
};

TEST_F(VideoOnRing, RoutesStatusAndNamesTravelBothWays) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    ASSERT_NO_FATAL_FAILURE(WaitForVideoChannels());

    // ---- A click on this video matrix reaches the other client.
    CSiltaVideoMatrixForm* matrix = ShowVideoPage<CSiltaVideoMatrixForm>(true, PageKind::kVideoMatrix, u"Video matrix");
    ASSERT_NE(matrix, nullptr) << "tabs: " << Frame().PageView().TabTexts().size();
    ASSERT_TRUE(matrix->Panel().HasControl()) << matrix->Panel().CreationError().toStdString();
    ASSERT_FALSE(matrix->IsPanelHidden());
    QTest::mouseClick(matrix->Panel().Control(), Qt::LeftButton, {}, PatchCell(1, 0, 2));
    EXPECT_TRUE(other.WaitUntil([](CSiltaNetwork& n) { return SourceOf(n, 1) == 2; })) << ring.Stderr();

    // ---- The other client's route shows on this video outputs page's label.
    Route(other, 3, 0);
    CSiltaVideoOutputForm* outputs = ShowVideoPage<CSiltaVideoOutputForm>(true, PageKind::kVideoOutputs, u"Video outputs");
    ASSERT_NE(outputs, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outputs->Label(3).Source() == 0; }, kVideoWaitMs));
    EXPECT_EQ(outputs->Label(3).text(), QStringLiteral("1 "));
    EXPECT_EQ(outputs->Label(1).Source(), 2);
    // A routing refresh (as on hint 19) shows the power of the source input as the ring
    // reports it; an output without a source shows none. The next values refresh puts
    // back each output's own reading.
    outputs->RefreshRouting();
    EXPECT_EQ(outputs->PowerText(3), QStringLiteral("-10.0 dBm"));
    EXPECT_EQ(outputs->Level(3).Level(), -10.0f);
    EXPECT_EQ(outputs->Label(0).Source(), -1);
    EXPECT_EQ(outputs->PowerText(0), QString());

    // ---- The ring's video status on the video status page; then a change of it. The
    // device's own page set has no "Video" tab for this type; the view builds and
    // refreshes the page all the same.
    ASSERT_NE(ShowVideoPage<QWidget>(false, PageKind::kStatus, u"Status"), nullptr);
    auto* status = dynamic_cast<CSiltaVideoForm*>(Frame().PageView().PageWidget(PageKind::kVideoStatus));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ShownDeviceSlot(), kVideoDevice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->FormatText(0) == QStringLiteral("HD"); }, kVideoWaitMs));
    EXPECT_TRUE(status->Locked(0));
    EXPECT_EQ(status->CableText(0), QStringLiteral("35 m"));
    EXPECT_EQ(status->PowerText(0), QStringLiteral("-10.0 dBm"));
    // Input 2: 3G, locked, 0 m, -20 dBm.
    ring.EditDevice(kVideoDevice, [](sim::SimDevice& d) { d.video_status[1] = {0x1A, 0x00, 0x00, 0x64}; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->FormatText(1) == QStringLiteral("3G"); }, kVideoWaitMs))
        << "online: " << app->IsOnline() << "\n" << ring.Stderr();
    EXPECT_TRUE(status->Locked(1));
    EXPECT_EQ(status->CableText(1), QStringLiteral("0 m"));
    EXPECT_EQ(status->PowerText(1), QStringLiteral("-20.0 dBm"));

    // ---- A video name from the other client appears here, edited while the updates of the
    // status change may still be on their way to it: they leave its unsent name alone.
    other.Edit([](CSiltaNetwork& n) {
        CSiltaVideoChannelSet& video = n.GetDevice(kVideoDevice)->Video();
        (void)video.SetName(0, u"Cam 1");
        (void)video.SetFlags(0, kVideoFlagName);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->NameEdit(0).text() == QStringLiteral("Cam 1"); }, kVideoWaitMs));

    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

// Another client's video name reaches the labels of the other video pages that show it:
// a renamed input the video outputs page's source label, a renamed output the video
// inputs page's destination label, on show and, for the page on show, at once.
TEST_F(VideoOnRing, ARemoteRenameReachesTheLabelsOfTheOtherPages) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    ASSERT_NO_FATAL_FAILURE(WaitForVideoChannels());
    const auto rename = [&](bool input, int index, std::u16string name) {
        other.Edit([=](CSiltaNetwork& n) {
            CSiltaVideoChannelSet& video = n.GetDevice(kVideoDevice)->Video();
            const int channel = input ? video.FindInput(index) : video.FindOutput(index);
            (void)video.SetName(channel, name);
            (void)video.SetFlags(channel, kVideoFlagName);
        });
    };
    Route(other, 1, 2);  // output 2 fed by input 3
    auto* outputs = ShowVideoPage<CSiltaVideoOutputForm>(true, PageKind::kVideoOutputs, u"Video outputs");
    ASSERT_NE(outputs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputs->Label(1).Source() == 2; }, kVideoWaitMs)) << ring.Stderr();

    // Input 3 renamed while its own page is on show: the outputs page shows it when shown.
    auto* inputs = ShowVideoPage<CSiltaVideoInputForm>(true, PageKind::kVideoInputs, u"Video inputs");
    ASSERT_NE(inputs, nullptr);
    rename(true, 2, u"Cam 3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->NameEdit(2).text() == QStringLiteral("Cam 3"); }, kVideoWaitMs));
    EXPECT_TRUE(Frame().PageView().Pending().IsSet(PendingRefresh::kVideoMatrixColumnLabels));
    ASSERT_EQ(ShowVideoPage<CSiltaVideoOutputForm>(true, PageKind::kVideoOutputs, u"Video outputs"), outputs);
    EXPECT_EQ(outputs->Label(1).text(), QStringLiteral("3 Cam 3"));
    // Renamed again while the outputs page is on show: its label follows at once.
    rename(true, 2, u"Cam 3b");
    EXPECT_TRUE(QTest::qWaitFor([&] { return outputs->Label(1).text() == QStringLiteral("3 Cam 3b"); }, kVideoWaitMs))
        << outputs->Label(1).text().toStdString();

    // Output 2 renamed: input 3's destination label shows it when the inputs page is shown.
    rename(false, 1, u"Mon 2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputs->NameEdit(1).text() == QStringLiteral("Mon 2"); }, kVideoWaitMs));
    EXPECT_TRUE(Frame().PageView().Pending().IsSet(PendingRefresh::kVideoMatrixRowLabels));
    ASSERT_EQ(ShowVideoPage<CSiltaVideoInputForm>(true, PageKind::kVideoInputs, u"Video inputs"), inputs);
    EXPECT_EQ(inputs->Label(2).text(), QStringLiteral("2 Mon 2"));

    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

// Another client's video route arrives while this client shows the device's Status page:
// both video pages show it when their tabs are chosen, with no rebuild in between.
TEST_F(VideoOnRing, ARemoteRouteWhileTheStatusPageShowsReachesTheVideoPagesWhenShown) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    ASSERT_NO_FATAL_FAILURE(WaitForVideoChannels());
    auto* outputs = ShowVideoPage<CSiltaVideoOutputForm>(false, PageKind::kVideoOutputs, u"Video outputs");
    auto* inputs = ShowVideoPage<CSiltaVideoInputForm>(false, PageKind::kVideoInputs, u"Video inputs");
    ASSERT_NE(outputs, nullptr);
    ASSERT_NE(inputs, nullptr);
    ASSERT_NE(ShowVideoPage<QWidget>(false, PageKind::kStatus, u"Status"), nullptr);

    Route(other, 2, 1);  // output 3 fed by input 2
    CSiltaView& view = Frame().PageView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Pending().IsSet(PendingRefresh::kVideoOutputsRouting); },
                                kVideoWaitMs))
        << ring.Stderr();
    EXPECT_TRUE(view.Pending().IsSet(PendingRefresh::kVideoInputsLabels));
    ASSERT_EQ(ShowVideoPage<CSiltaVideoOutputForm>(false, PageKind::kVideoOutputs, u"Video outputs"), outputs);
    EXPECT_EQ(outputs->Label(2).Source(), 1);
    ASSERT_EQ(ShowVideoPage<CSiltaVideoInputForm>(false, PageKind::kVideoInputs, u"Video inputs"), inputs);
    EXPECT_TRUE(inputs->Label(1).text().startsWith(QStringLiteral("3"))) << inputs->Label(1).text().toStdString();

    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

// This client types a video input's name key by key while the other client renames the
// same channel at once: the echoes of both cross. Once every rename has come back (each
// client renames a channel of its own last, this one before the other), the name edit,
// both clients and a client going online then all show the server's name.
TEST_F(VideoOnRing, ANameTypedWhileAnotherClientRenamesItEndsAsTheServersEverywhere) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    ASSERT_NO_FATAL_FAILURE(WaitForVideoChannels());
    auto* inputs = ShowVideoPage<CSiltaVideoInputForm>(true, PageKind::kVideoInputs, u"Video inputs");
    ASSERT_NE(inputs, nullptr);
    const auto rename = [&](int channel, std::u16string name) {
        other.Edit([=](CSiltaNetwork& n) {
            CSiltaVideoChannelSet& video = n.GetDevice(kVideoDevice)->Video();
            (void)video.SetName(channel, name);
            (void)video.SetFlags(channel, kVideoFlagName);
        });
    };
    const auto nameIn = [](CSiltaNetwork& n, int channel) {
        CSiltaNetworkLock lock(n);
        const CSiltaDevice* d = n.GetDevice(kVideoDevice);
        return d == nullptr ? std::u16string(u"(none)") : d->Video().GetName(channel);
    };
    CSiltaNetwork& here = app->ActiveDocumentWindow()->Document().network;

    QLineEdit& edit = inputs->NameEdit(0);  // channel 0
    std::u16string theirs = u"Deck";
    for (const char key : std::string("Camera")) {
        QTest::keyClick(&edit, key);
        theirs += char16_t(key);
        rename(0, theirs);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(&inputs->NameEdit(1), 'M');
    ASSERT_TRUE(other.WaitUntil([&](CSiltaNetwork& n) { return n.GetDevice(kVideoDevice)->Video().GetName(1) == u"M"; }))
        << ring.Stderr();
    other.posts.Drain();
    rename(2, u"End");
    EXPECT_TRUE(QTest::qWaitFor([&] { return inputs->NameEdit(2).text() == QStringLiteral("End"); }, kVideoWaitMs));
    EXPECT_TRUE(other.WaitFor({PostMessageId::VideoNameChanged, kVideoDevice, 2}));

    const std::u16string shown = edit.text().toStdU16String();
    EXPECT_TRUE(shown == u"Camera" || shown == theirs) << edit.text().toStdString();
    EXPECT_EQ(nameIn(here, 0), shown);
    EXPECT_EQ(nameIn(other.doc.network, 0), shown);
    Client late(ring.Port());
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsAdministrator(late));
    EXPECT_EQ(nameIn(late.doc.network, 0), shown) << "the server's name";

    EXPECT_TRUE(late.session.Stop());
    EXPECT_TRUE(other.session.Stop());
    CloseAndExpectSaved();
}

}  // namespace
}  // namespace silta::test
