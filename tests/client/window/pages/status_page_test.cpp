// The status page offscreen: rows fitted to the device's health items, the texts, lamps
// and power bars by their pixels, and going offline.
#include "client/window/pages/status_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "client/core/pages/health_items.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

// Sets up one device with two links in slot 2 and checks the status page built from it by row
// texts, box states and grabbed pixels. The fixture selects the device but does not fill the page:
// a test calls ShowDevice to build the rows, and RefreshValues to update the rows already there.
// Link 0 carries usable values, while link 1 has the unknown transceiver and lost partner that
// must show no colour. The page reads the shared host, so tests change its session flag or devices
// and then call the page again.
class StatusPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page = std::make_unique<CSiltaStatusForm>(host);
        page->resize(600, 600);
        host.sessionRunning = true;
        CSiltaDevice& d = AddDevice(32, 2);
        d.links[0] = {.txPower = -16.0f, .rxPower = -10.0f, .transceiver = 1, .partner = 4};
        d.links[1] = {.txPower = -10.0f, .rxPower = -10.0f, .transceiver = 7, .partner = 255};
        // The reading is a raw byte holding a signed temperature: -21 is stored as 235.
        d.readings[health_reading::kTemperature] = uint8_t(int8_t(-21));
        host.document.SelectDevice(2);
    }
    static QColor Pixel(const CSiltaStatusBox& box, int x, int y) { return const_cast<CSiltaStatusBox&>(box).grab().toImage().pixelColor(x, y); }
    static QColor Face(const CSiltaStatusBox& box) { return box.palette().color(QPalette::Button); }

    std::unique_ptr<CSiltaStatusForm> page;
};

// Finds the row by position in the device's item list. The index counts only for kinds up to 3 and
// for kind 8; for other kinds the first item of that kind matches whatever its index. Gives -1
// when nothing matches.
int RowOf(const CSiltaDevice& d, int kind, int index) {
    for (size_t i = 0; i < d.healthItems.size(); ++i)
        if (d.healthItems[i].kind == kind && (kind > 3 && kind != 8 ? true : d.healthItems[i].index == index))
            return int(i);
    return -1;
}

TEST_F(StatusPageTest, RowsTextsAndBoxesFollowTheHealthItems) {
    page->ShowDevice();
    const CSiltaDevice& d = Device(2);
    ASSERT_EQ(page->ShownRowCount(), 15);
    EXPECT_TRUE(page->RowVisible(14));
    EXPECT_FALSE(page->RowVisible(15));
    const int tx0 = RowOf(d, health_kind::kTxPower, 0);
    EXPECT_EQ(page->ParameterText(tx0), QStringLiteral("Link 1 TX power"));
    EXPECT_EQ(page->ValueText(tx0), QStringLiteral("-16.0 dBm"));
    EXPECT_EQ(page->Box(tx0).State().mode, StatusBoxMode::PowerBar);
    // An unknown transceiver and a lost partner show no colour; the temperature is yellow.
    const int transceiver1 = RowOf(d, health_kind::kTransceiver, 1);
    EXPECT_EQ(page->ValueText(transceiver1), QStringLiteral("N/A"));
    EXPECT_EQ(page->Box(transceiver1).State().state, kStatusNone);
    EXPECT_EQ(page->Box(RowOf(d, health_kind::kPartner, 1)).State().state, kStatusNone);
    // Link 1 sends at -10.0 dBm, a level the bar would draw green, so the missing colour comes
    // from the link's condition and not from the value.
    EXPECT_EQ(page->Box(RowOf(d, health_kind::kTxPower, 1)).State().state, kStatusNone);
    const CSiltaStatusBox& temperature = page->Box(RowOf(d, health_kind::kTemperature, 0));
    EXPECT_EQ(temperature.State().state, kStatusYellow);
    const int h = temperature.height();
    EXPECT_EQ(Pixel(temperature, h / 2, h / 2), QColor(255, 255, 0));
    // The lamp stays within a square as wide as the box is high; just right of it the plain face
    // must show.
    EXPECT_EQ(Pixel(temperature, h + 4, h / 2), Face(temperature));
    EXPECT_EQ(page->Box(RowOf(d, health_kind::kPartner, 0)).State().state, kStatusGreen);
}

// Every transceiver's name fits its value cell whole.
TEST_F(StatusPageTest, TransceiverNamesAreNotCut) {
    const int row = RowOf(Device(2), health_kind::kTransceiver, 0);
    for (uint8_t kind = 0; kind <= 5; ++kind) {
        Device(2).links[0].transceiver = kind;
        page->ShowDevice();
        const QString text = page->ValueText(row);
        QLabel* cell = nullptr;
        // Looks the cell up by its text, and by visibility relative to the page because the page
        // itself is never shown.
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(page.get())) cell = label;
        ASSERT_NE(cell, nullptr) << text.toStdString();
        EXPECT_LE(cell->fontMetrics().horizontalAdvance(text), cell->contentsRect().width()) << text.toStdString();
    }
}

TEST_F(StatusPageTest, PowerBarsColourAndLengthByTheValue) {
    struct Case {
        float value;
        QColor colour;  // at the bar's start; none: no bar
    };
    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 255, 0);
    const Case cases[] = {{-18.0f, red}, {-17.9f, yellow}, {-15.0f, yellow}, {-14.9f, green},
                          {0.0f, green}, {0.1f, red},      {-30.0f, {}},     {5.0f, red}};
    CSiltaStatusBox box;
    box.resize(CSiltaStatusForm::kBoxWidth, CSiltaStatusForm::kBoxHeight);
    box.SetMode(StatusBoxMode::PowerBar);
    // Any state but none lets the bar draw; its colour then follows the value, which is why red
    // and yellow are expected under a green state.
    box.SetState(kStatusGreen);
    const int innerWidth = box.width() - 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        box.SetValue(c.value);
        // The scale runs from -30 to 5 dBm across the width inside a 2 pixel edge, rounded to the
        // nearest pixel. With an inner width of 70, -15.0 gives 2 + 30 = 32: pixel 31 is the last
        // coloured one and 32 shows the face.
        const int end = 2 + int((c.value + 30.0f) * float(innerWidth) / 35.0f + 0.5f);
        const QColor expected = c.colour.isValid() ? c.colour : Face(box);
        EXPECT_EQ(Pixel(box, 3, 3), expected);
        // Skips the empty bar at -30.0, which has no colour to compare.
        if (end - 1 > 3) {
            EXPECT_EQ(Pixel(box, end - 1, 3), c.colour);
        }
        // A full bar at 5.0 ends at the edge, leaving no face pixel after it.
        if (end < 2 + innerWidth) {
            EXPECT_EQ(Pixel(box, end, 3), Face(box));
        }
    }
    // The value is still 5.0, so only the state can remove the bar.
    box.SetState(kStatusNone);
    EXPECT_EQ(Pixel(box, 3, 3), Face(box));
}

TEST_F(StatusPageTest, TwentyTwoItemsGiveTwentyRowsAndOfflineEmptiesThePage) {
    {
        CSiltaDevice& d = Device(2);
        // Seven more on top of the device's 15 items make 22, two beyond the page's 20 rows.
        for (int i = 0; i < 7; ++i) d.healthItems.push_back({health_kind::kTemperature, 2});
    }
    page->ShowDevice();
    EXPECT_EQ(page->ShownRowCount(), 20);
    EXPECT_TRUE(page->RowVisible(19));
    EXPECT_FALSE(page->ValueText(0).isEmpty());

    host.sessionRunning = false;
    page->RefreshValues();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(page->ValueText(i).isEmpty());
        EXPECT_EQ(page->CachedValue(i), kHealthValueNotAvailable);
        EXPECT_EQ(page->Box(i).State().state, kStatusNone);
    }
    // Back online, but the slot holds another type: nothing is refreshed.
    host.sessionRunning = true;
    // The page was built for type 32, so a refresh must leave the texts blank, as going offline
    // left them, until ShowDevice rebuilds the rows.
    AddDevice(33, 2);
    page->RefreshValues();
    EXPECT_TRUE(page->ValueText(0).isEmpty());
    // A device with fewer items hides the rest.
    page->ShowDevice();
    EXPECT_EQ(page->ShownRowCount(), 15);
    EXPECT_FALSE(page->RowVisible(15));
    EXPECT_FALSE(page->ValueText(0).isEmpty());
}

}  // namespace
}  // namespace silta
