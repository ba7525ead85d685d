// The info pane offscreen: the info box in the device's colours, the ONLINE / OFFLINE
// banner with its red corner, the redraw hints and the colour commands.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QTest>

#include "client/window/tree/info_form.h"
// GCC 12 at -O2 takes the optional QString copies of the shared prompt fake for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support_gui/view_host_fake.h"
#pragma GCC diagnostic pop

namespace silta {
namespace {

// Each channel is 200, or 0xC8, which is why this colour shows up as 0xC8C8C8 in a stored device
// colour.
const QColor kFace(200, 200, 200);
const QColor kButtonText(10, 20, 30);

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts and returns false, so the event still reaches the form and it paints as usual.
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class InfoFormTest : public ::testing::Test {
protected:
    InfoFormTest() {
        QPalette palette;
        palette.setColor(QPalette::Button, kFace);
        palette.setColor(QPalette::ButtonText, kButtonText);
        form.setPalette(palette);
        form.resize(240, 320);
    }

    // Puts a type 9 device in the slot, names it and makes it the document's selection. A failed
    // ASSERT leaves this helper alone; the calling test goes on.
    void SelectDevice(uint8_t slot, std::u16string_view name) {
        ASSERT_TRUE(host.document.network.SetDevice(9, slot));
        host.document.network.GetDevice(slot)->SetName(name);
        ASSERT_TRUE(host.document.SelectDevice(slot));
    }

    QImage Render() {
        QImage image(form.size(), QImage::Format_RGB32);
        // Black is none of the expected colours, so a pixel the form leaves unpainted fails the
        // comparison.
        image.fill(Qt::black);
        form.render(&image);
        return image;
    }

    test::CSiltaRecordingViewHost host;
    // Built on host, so it has to be declared after it; it is then also destroyed first.
    CSiltaInfoForm form{host};
};

TEST_F(InfoFormTest, OfflineWithoutDeviceIsButtonFace) {
    const QImage image = Render();
    const QRect box = form.InfoBoxRect();
    const QRect banner = form.BannerRect();
    EXPECT_EQ(box.top(), 0);
    // The rows stack from the top: info box, a frame of kFrameHeight, then a banner as tall as the
    // box.
    EXPECT_EQ(banner.top(), box.height() + CSiltaInfoForm::kFrameHeight);
    EXPECT_EQ(banner.height(), box.height());
    EXPECT_EQ(image.pixelColor(2, 2), kFace);
    EXPECT_EQ(image.pixelColor(3, banner.top() + 3), kFace);
    EXPECT_EQ(image.pixelColor(banner.right() - 3, banner.bottom() - 2), kFace);
    EXPECT_EQ(image.pixelColor(3, banner.bottom() + CSiltaInfoForm::kFrameHeight + 10), kFace);
}

TEST_F(InfoFormTest, BannerIsGreenOnlineWithARedCornerWhenTheNetworkIsNot) {
    host.sessionRunning = true;
    host.document.network.online = 1;
    QImage image = Render();
    const QRect banner = form.BannerRect();
    const QColor green(0, 255, 0), red(255, 0, 0);
    EXPECT_EQ(image.pixelColor(3, banner.top() + 3), green);
    EXPECT_EQ(image.pixelColor(banner.right() - 3, banner.bottom() - 2), green);

    // The session still runs, so the banner stays green; the network flag alone turns the corner
    // red.
    host.document.network.online = 0;
    image = Render();
    EXPECT_EQ(image.pixelColor(3, banner.top() + 3), green);
    EXPECT_EQ(image.pixelColor(banner.right() - 3, banner.bottom() - 2), red);
    // Two pixels from the right edge and a quarter of the way down is still red, so the corner
    // reaches well up the banner's side.
    EXPECT_EQ(image.pixelColor(banner.right() - 2, banner.top() + banner.height() / 4), red);
}

TEST_F(InfoFormTest, InfoBoxInTheDeviceColours) {
    SelectDevice(4, u"");
    EXPECT_EQ(Render().pixelColor(2, 2), kFace);
    // Colours are stored as 0x00BBGGRR, text first and background second. The background
    // 0x00336699 therefore has red 0x99, green 0x66 and blue 0x33. The last 0 clears isDefault, so
    // the stored colours are used.
    host.document.deviceColors[4] = {0x000000FF, 0x00336699, 0};
    EXPECT_EQ(Render().pixelColor(2, 2), QColor(0x99, 0x66, 0x33));
    const QRect box = form.InfoBoxRect();
    EXPECT_EQ(Render().pixelColor(box.right() - 1, box.bottom() - 1), QColor(0x99, 0x66, 0x33));
}

TEST_F(InfoFormTest, RedrawsOnItsHintsOnly) {
    form.show();
    // A window that is not exposed gets no paint events, and every count below would stay 0.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PaintCounter counter;
    form.installEventFilter(&counter);
    auto paintsAfter = [&](uint32_t hint) {
        counter.paints = 0;
        form.OnUpdate(nullptr, hint, nullptr);
        // A requested repaint arrives through the event loop, so the events must run before the
        // count is read.
        QCoreApplication::processEvents();
        return counter.paints;
    };
    // The values hint repaints when the online state differs from what was last shown: nothing at
    // first, a paint after online becomes 1, and nothing again when the hint is repeated.
    EXPECT_EQ(paintsAfter(kHintValuesChanged), 0);
    host.document.network.online = 1;
    EXPECT_GE(paintsAfter(kHintValuesChanged), 1);
    EXPECT_EQ(paintsAfter(kHintValuesChanged), 0);
    for (uint32_t hint : {kHintTreeSelection, kHintStructureChanged, kHintOnlineModeStarted})
        EXPECT_GE(paintsAfter(hint), 1) << hint;
    for (uint32_t hint : {kHintOptionsChanged, kHintPageContents, kHintExpandTree})
        EXPECT_EQ(paintsAfter(hint), 0) << hint;
}

TEST_F(InfoFormTest, ColourCommands) {
    EXPECT_TRUE(form.PrepareColorMenu().empty());
    SelectDevice(2, u"Stage");
    std::vector<CSiltaContextMenuEntry> menu = form.PrepareColorMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_FALSE(menu[0].enabled);
    // With no colour chooser plugged in the entry is disabled, and sending its command anyway
    // leaves the document unmodified.
    form.OnCommand(kCmdInfoTextColor);
    EXPECT_FALSE(host.documentHost.IsModified());

    std::vector<QColor> offered;
    host.dialogs.chooseColor = [&](const QColor& initial) -> std::optional<QColor> {
        offered.push_back(initial);
        return QColor(255, 0, 0);
    };
    EXPECT_TRUE(form.PrepareColorMenu()[0].enabled);
    form.OnCommand(kCmdInfoTextColor);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], kButtonText);
    // Red is 0x0000FF in this byte order. Changing the text of a device with default colours also
    // stores the palette's face as its background, since one isDefault flag covers both.
    EXPECT_EQ(host.document.deviceColors[2], (CSiltaDeviceColor{0x0000FF, 0xC8C8C8, 0}));
    EXPECT_TRUE(host.documentHost.IsModified());

    form.OnCommand(kCmdInfoBackgroundColor);
    EXPECT_EQ(offered[1], kFace);
    EXPECT_EQ(host.document.deviceColors[2], (CSiltaDeviceColor{0x0000FF, 0x0000FF, 0}));
    form.OnCommand(kCmdInfoDefaultColors);
    EXPECT_NE(host.document.deviceColors[2].isDefault, 0u);

    // A chooser that returns nullopt stands for a cancelled dialog; the device must keep its
    // default colours.
    host.dialogs.chooseColor = [](const QColor&) -> std::optional<QColor> { return std::nullopt; };
    form.OnCommand(kCmdInfoTextColor);
    EXPECT_NE(host.document.deviceColors[2].isDefault, 0u);
}

}  // namespace
}  // namespace silta
