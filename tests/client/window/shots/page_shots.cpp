/*
 * Rebuilds the open document's network from fixed device tables, steers the real main window to a
 * page, and saves pictures of the window, of single widgets and of popups through a ShotFolder. A
 * scenario normally goes through Build, which replaces the network and refreshes the views, then
 * Show, which picks device and tab, then a grab. The scenarios share one application, one document
 * and its options, so each either rebuilds the network or relies on what the one before it left.
 * Failures are recorded in the folder and the run goes on with the next picture.
 */
#include "tests/client/window/shots/page_shots.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QTextStream>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/core/options/options.h"
#include "client/core/pages/outputs_page_rules.h"
#include "client/core/pages/page_sets.h"
#include "client/core/pages/video_matrix_rules.h"
#include "client/core/app/view_hints.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/patch_panel.h"
#include "client/widgets/search_edit.h"
#include "client/window/frame/application.h"
#include "client/window/pages/channel_labels.h"
#include "client/window/frame/child_frame.h"
#include "client/window/frame/document_window.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/frame/main_frame.h"
#include "client/window/pages/matrix_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/tree/tree_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "model/traits/card_module_names.h"
#include "tests/client/window/shots/shot_folder.h"
#include "tests/support_gui/no_control_modules.h"
#include "client/widgets/control_window.h"
#include "controls/host/dispatch_interface.h"

namespace silta::shots {
namespace {

// A device of a page network: the inputs it puts on the ring, and settings of its own.
struct PageDevice {
    uint8_t slot;
    DeviceTypeCode type;
    const char16_t* name;
    // Written to the audio input map under the device's slot; 0 for the video hub, which gets no
    // share.
    uint32_t mapped;
    const char* screen;  // the stem of its screen; none for a device that only feeds others
    // Runs after the device exists, has its name and any analog cards, but before the input map is
    // applied and channels are counted. May be null.
    std::function<void(CSiltaDevice&)> setup;
};

// Works on a copy and hands the whole of it back through ApplyLocalSettings, so the device gets
// one complete set of settings and not single field writes.
void EditSettings(CSiltaDevice& device, const std::function<void(CSiltaLocalSettings&)>& edit) {
    CSiltaLocalSettings settings = device.Settings();
    edit(settings);
    device.ApplyLocalSettings(settings);
}

// Stream table entry 2k is MADI port k's IN stream, 2k + 1 its OUT stream; 64 channels.
void EnableMadiStream(CSiltaDevice& device, int entry) {
    // Entry 2, for example, is the IN stream of port 1. The caller must pass an index inside the
    // table, as no check is made here.
    EditSettings(device, [entry](CSiltaLocalSettings& s) { s.madiStreams.entries[size_t(entry)] = {0, 64}; });
}

constexpr uint8_t kAnalogInCard = 7;   // 16MicIn
constexpr uint8_t kAnalogOutCard = 13;  // 16LineOut

// The first twelve inputs take the plain names; later ones repeat them with a round number, so
// names stay distinct. Input 12 is "Kick 2", and input 25 is "Snare 3" (25 % 12 = 1, 25 / 12 + 1 =
// 3).
std::u16string InputName(int input) {
    static constexpr const char16_t* kNames[] = {u"Kick",   u"Snare", u"Hi-hat", u"Tom",  u"Bass",  u"Guitar",
                                                 u"Keys L", u"Keys R", u"Vocal", u"Choir", u"Brass", u"Strings"};
    constexpr int kCount = int(std::size(kNames));
    std::u16string name = kNames[input % kCount];
    if (input >= kCount) name += u" " + QString::number(input / kCount + 1).toStdU16String();
    return name;
}

// The third output of each device is a PFL output, told apart by its device ID.
std::u16string OutputName(uint8_t slot, int output) {
    // For slot 4, output 2 becomes "PFL 5" and output 3 "Wedge 1". Only the PFL name depends on
    // the slot; the others repeat on each device.
    if (output < 2) return output == 0 ? u"Main L" : u"Main R";
    if (output == 2) return u"PFL " + QString::number(slot + 1).toStdU16String();
    return u"Wedge " + QString::number(output - 2).toStdU16String();
}

// Replaces the document's network by `devices`, every channel named, every device a field
// of every other's matrix. Each output of the devices but `routedFrom` takes one of its
// inputs (the feeder's own, the second device's); every fifth output stays unrouted.
// With `cards`, port devices get analog cards in place of their default modules. The type that builds no device, if any.
std::optional<DeviceTypeCode> BuildPageNetwork(CSiltaDocTqs& document, const char16_t* networkName,
                                               std::span<const PageDevice> devices, uint8_t routedFrom, bool cards) {
    CSiltaNetwork& network = document.network;
    // Held until the function returns, which covers the whole rebuild; Build refreshes the views
    // only after that.
    CSiltaNetworkLock lock(network);
    network.DeleteDevices();
    network.ClearMatrixVisibility();
    network.name = networkName;
    for (const PageDevice& p : devices) {
        // Leaves the network partly rebuilt. Build reports the type and returns false, so no page
        // is shown from that state.
        if (!network.SetDevice(p.type, p.slot)) return p.type;
        CSiltaDevice& device = *network.GetDevice(p.slot);
        device.SetName(p.name);
        // An analog input card, then analog output cards: the outputs have gains.
        for (int port = 0; cards && port < device.GetPortCount(); ++port) {
            // Port 0 gets the input card and each further port an output card. Without cards the
            // loop ends before its first pass and the modules stay as SetDevice made them.
            const uint8_t card = port == 0 ? kAnalogInCard : kAnalogOutCard;
            device.SetPortModule(port, {card, DefaultPortLayout(card)});
        }
        if (p.setup) p.setup(device);
        SetAudioInputMapEntry(network.globalSetup, p.slot, p.mapped);
        // Uses slots only, so it may name a device that a later pass of the outer loop has yet to
        // create.
        for (const PageDevice& to : devices)
            if (to.slot != p.slot) network.SetMatrixVisible(to.slot, p.slot);
    }
    network.ApplyAudioInputMap();
    // A second pass, because routing reads the feeder's input count and the feeder can stand later
    // in the list: the matrix fixtures route from slot 1 while slot 0 comes first.
    for (const PageDevice& p : devices) {
        // The feeder itself takes the next device's inputs.
        const uint8_t from = p.slot == routedFrom && devices.size() > 1 ? devices[1].slot : routedFrom;
        // In the outputs network slot 0 feeds the others and itself takes from slot 1. Where the
        // feeder is already the second entry, or the only device, the source comes out as its own
        // slot and its outputs get no route.
        const CSiltaDevice* feeder = network.GetDevice(from);
        const int feederInputs = feeder ? int(feeder->GetInputCount(kAllChannelsKind)) : 0;
        CSiltaDevice& device = *network.GetDevice(p.slot);
        for (int n = 0; n < int(device.GetInputCount(kAllChannelsKind)); ++n)
            device.SetName(device.InputToChannel(n), InputName(n));
        // With a feeder of 48 inputs, outputs 0 to 3 take inputs 0, 7, 14 and 21, output 4 stays
        // free, output 5 takes 35 and output 7 wraps round to 1 (49 % 48). A feeder without inputs
        // gives no routes, which also keeps the modulo from dividing by zero.
        for (int n = 0; n < int(device.GetOutputCount(kAllChannelsKind)); ++n) {
            const int channel = device.OutputToChannel(n);
            device.SetName(channel, OutputName(p.slot, n));
            // Spread over the feeder's inputs, so the matrix shows routes in every stripe.
            if (from != p.slot && feederInputs > 0 && n % 5 != 4)
                device.SetSource(channel, {from, uint16_t((n * 7) % feederInputs)});
        }
    }
    return std::nullopt;
}

// ---- The networks.

constexpr uint8_t kStageSlot = 0;

// The stage box feeds every other device; one device of each kind of output row.
const PageDevice kOutputsNetwork[] = {
    {kStageSlot, 0, u"Stage box", 48, "outputs-gain-lists-sources", nullptr},
    {1, 7, u"Monitor desk", 64, "outputs-panel-sources", nullptr},
    {2, 25, u"AES rack", 16, "outputs-panel-gain-column", nullptr},
    {4, 12, u"Drum satellite", 8, "outputs-analog-satellite", nullptr},
    {5, 17, u"Fibre splitter", 32, "outputs-names-sources",
     [](CSiltaDevice& d) {
         // Entries 0 and 1 are the IN and OUT streams of port 0, so the splitter has channels in
         // both directions.
         EnableMadiStream(d, 0);
         EnableMadiStream(d, 1);
     }},
    {6, 9, u"MADI bridge", 64, "outputs-madi",
     [](CSiltaDevice& d) {
         EnableMadiStream(d, 0);
         EnableMadiStream(d, 1);
     }},
    {7, 34, u"FX rack", 16, "outputs-tall-levers", nullptr},
};

// The matrix of "FOH" (slot 0) with one striped source in slot 1.
constexpr uint8_t kMatrixSlot = 0;

// Pairs a name part with the device that fills slot 1; Matrix adds the "FOH" device in slot 0
// itself. Scaled picks an entry by its index, so the order of the table matters.
struct MatrixFixture {
    const char* device;  // the screens' middle part
    PageDevice source;
};

const MatrixFixture kMatrixFixtures[] = {
    {"kw8me", {1, 9, u"MADI bridge", 128, nullptr, [](CSiltaDevice& d) {
                   // Entries 0 and 2 are the IN streams of ports 0 and 1: two times 64 channels,
                   // matching the 128 inputs mapped for this device.
                   EnableMadiStream(d, 0);
                   EnableMadiStream(d, 2);
               }}},
    {"tn6a", {1, 0, u"Stage box", 40, nullptr, nullptr}},
    {"tp", {1, 47, u"TP rack", 128, nullptr, nullptr}},
    {"fx-madi-cat", {1, 32, u"FX rack", 128, nullptr, [](CSiltaDevice& d) {
                         EditSettings(d, [](CSiltaLocalSettings& s) { s.madiCatStreams.entries[2] = {0, 32}; });
                     }}},
};

// Indexes count from 0, so the last entry of the size selector is one less than their number.
constexpr int kLargestSize = CSiltaMainFrame::kSizeEntries - 1;

// Holds references only, so application, folder and text stream must outlive it. The scenarios
// find the active document anew through Window and Child, either of which can be null, while Frame
// dereferences the main frame unchecked and needs it to exist.
class PageShots {
public:
    PageShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out) : app_(app), folder_(folder), out_(out) {}

    void Outputs();
    void Matrix();
    void MissingModules();
    void Controls();
    void Menus();
    void Scaled();
    void Video();

private:
    CSiltaMainFrame& Frame() const { return *app_.MainFrame(); }
    CSiltaDocumentWindow* Window() const { return app_.ActiveDocumentWindow(); }
    CSiltaChildFrame* Child() const { return Window() ? Window()->Frame() : nullptr; }
    bool Build(const QString& stage, const char16_t* name, std::span<const PageDevice> devices, uint8_t routedFrom,
               bool cards);
    // Selects the device as a click in the tree would, then the first tab showing `kind`.
    bool Show(uint8_t slot, PageKind kind);
    // Stays in force until the next call; Matrix reads the old index first and puts it back at the
    // end.
    void SetSize(int index);
    void SetMatrixOptions(bool vertical, bool night);
    void GrabMenu(const QString& name, QLabel* label);
    // The grabs of `widgets` laid where they are on the screen, over the window colour.
    bool SaveComposed(const QString& name, const std::vector<QWidget*>& widgets);

    CSiltaApp& app_;
    ShotFolder& folder_;
    QTextStream& out_;
};

// Checks for a document before touching anything, then rebuilds the network and tells the views.
// False means the failure is already recorded under the stage name, so callers just skip their
// pictures.
bool PageShots::Build(const QString& stage, const char16_t* name, std::span<const PageDevice> devices,
                      uint8_t routedFrom, bool cards) {
    CSiltaDocumentWindow* window = Window();
    if (!window || !Child()) {
        folder_.Fail(stage, QStringLiteral("no document"));
        return false;
    }
    if (const std::optional<DeviceTypeCode> type = BuildPageNetwork(window->Document(), name, devices, routedFrom, cards)) {
        folder_.Fail(stage, QStringLiteral("type %1 builds no device").arg(*type));
        return false;
    }
    // The network was changed directly in the model, so the views have to be told before the tree
    // can list the new devices and Show can find them.
    window->UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
    Child()->Tree().expandAll();
    ProcessEventsFor(30);
    return true;
}

// Returns false if the slot has no tree item or no tab shows the wanted kind; callers report that
// themselves. After a failed search the last tab is left current.
bool PageShots::Show(uint8_t slot, PageKind kind) {
    CSiltaChildFrame* child = Child();
    QTreeWidgetItem* item = child ? child->Tree().FindDeviceItem(slot) : nullptr;
    if (!item) return false;
    child->Tree().setCurrentItem(item);
    ProcessEventsFor(30);
    CSiltaView& view = child->PageView();
    QTabBar& tabs = view.TabBar();
    // Tab positions depend on the device, so each tab is opened in turn and the view is asked what
    // it shows, after events have had time to run.
    for (int tab = 0; tab < tabs.count(); ++tab) {
        tabs.setCurrentIndex(tab);
        ProcessEventsFor(30);
        if (view.ShownPage() == kind) return true;
    }
    return false;
}

// As a choice in the main toolbar's size selector.
void PageShots::SetSize(int index) {
    QComboBox& sizes = Frame().SizeCombo();
    sizes.setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is sent by hand to have the size take effect.
    emit sizes.activated(index);
    ProcessEventsFor(30);
}

// As the options dialog leaves them.
void PageShots::SetMatrixOptions(bool vertical, bool night) {
    CSiltaOptions& options = app_.Options();
    // The options belong to the application, not to the window, so they last beyond the picture.
    // Matrix ends each fixture by switching both off.
    options.VerticalMatrix = vertical ? 1 : 0;
    options.NightMode = night ? 1 : 0;
    if (CSiltaDocumentWindow* window = Window()) window->UpdateAllViews(nullptr, kHintOptionsChanged, nullptr);
    ProcessEventsFor(30);
}

void PageShots::Outputs() {
    // One build serves all pictures here; the loop only moves from device to device. A device
    // without an outputs page is reported and the rest still follow.
    if (!Build(QStringLiteral("outputs"), u"Outputs hall", kOutputsNetwork, kStageSlot, true)) return;
    for (const PageDevice& p : kOutputsNetwork) {
        const QString name = QLatin1String(p.screen);
        if (!Show(p.slot, PageKind::kOutputs)) {
            folder_.Fail(name, QStringLiteral("no outputs page for type %1").arg(p.type));
            continue;
        }
        // The type and layout line is written only when the grab succeeded, so the text output
        // lists the pictures that were saved.
        if (folder_.Grab(name, Frame())) out_ << "  type " << p.type << ", layout kind " << GetOutputsLayoutKind(p.type) << '\n';
    }
}

void PageShots::Matrix() {
    const int size = Frame().GetSizeIndex();
    for (const MatrixFixture& fixture : kMatrixFixtures) {
        const QString stem = QStringLiteral("matrix-") + QLatin1String(fixture.device);
        const PageDevice devices[] = {{kMatrixSlot, 0, u"FOH", 48, nullptr, nullptr}, fixture.source};
        // The source in slot 1 is the feeder, so the routes appear in the matrix of slot 0. No
        // analog cards are fitted, and each device keeps its default modules.
        if (!Build(stem, u"Matrix hall", devices, fixture.source.slot, false)) continue;
        if (!Show(kMatrixSlot, PageKind::kMatrix)) {
            folder_.Fail(stem, QStringLiteral("no matrix page"));
            continue;
        }
        SetSize(CSiltaMainFrame::kDefaultSizeIndex);
        folder_.Grab(stem + QStringLiteral("-size4"), Frame());
        SetSize(kLargestSize);
        folder_.Grab(stem + QStringLiteral("-size12"), Frame());
        // Back to the default size, so that the vertical and night pictures differ from the first
        // one in a single option each.
        SetSize(CSiltaMainFrame::kDefaultSizeIndex);
        SetMatrixOptions(true, false);
        folder_.Grab(stem + QStringLiteral("-vertical"), Frame());
        SetMatrixOptions(false, true);
        folder_.Grab(stem + QStringLiteral("-night"), Frame());
        SetMatrixOptions(false, false);
    }
    SetSize(size);
}

// The inputs and matrix pages of the shown device made while no panel module can be
// found, as a desktop user would see them: the panel's place says why and what to do.
void PageShots::MissingModules() {
    // Builds no network of its own: it needs a device in slot 0 from an earlier scenario, and in
    // RunPageShots that is the "FOH" device of the last matrix fixture.
    CSiltaDocumentWindow* window = Window();
    if (!window || !Show(kMatrixSlot, PageKind::kInputs)) {
        folder_.Fail(QStringLiteral("page-missing-modules"), QStringLiteral("no inputs page"));
        return;
    }
    // The forms below are made outside the page view, so they take over its size to look as they
    // would inside it.
    const QSize size = Child()->PageView().size();
    std::unique_ptr<CSiltaInputsForm> inputs;
    std::unique_ptr<CSiltaMatrixForm> matrix;
    {
        // The guard covers only the two constructors, where the forms look for their panels.
        // Showing and grabbing come after it has gone, and later scenarios find the modules again.
        const test::CNoControlModules none;
        inputs = std::make_unique<CSiltaInputsForm>(*window);
        matrix = std::make_unique<CSiltaMatrixForm>(*window);
    }
    inputs->resize(size);
    inputs->setAutoFillBackground(true);
    inputs->show();
    // Called by hand because this form is not one of the page view's own pages; the same goes for
    // BuildMatrix below.
    inputs->ShowSelection();
    folder_.Grab(QStringLiteral("page-inputs-gain-panel-missing"), *inputs);
    matrix->resize(size);
    matrix->setAutoFillBackground(true);
    matrix->show();
    matrix->BuildMatrix();
    folder_.Grab(QStringLiteral("page-matrix-patch-panel-missing"), *matrix);

    // Installed, but neither settings folder could take its registration.
    const QString gainPanel = QLatin1String(controls::GainPanelInterface().classId);
    std::unique_ptr<CSiltaInputsForm> unregistered;
    {
        const test::CNoControlModules none;
        // The failure text is kept per class ID outside the form, so it is set just before the
        // form is built and emptied right after, before any other panel is made.
        SetControlRegistrationFailure(
            gainPanel, QStringLiteral("the machine's settings in /etc/siltavox cannot be written (0x80040200), nor "
                                      "the user's settings in /home/operator/.config/siltavox (0x80040200)"));
        unregistered = std::make_unique<CSiltaInputsForm>(*window);
        SetControlRegistrationFailure(gainPanel, {});
    }
    unregistered->resize(size);
    unregistered->setAutoFillBackground(true);
    unregistered->show();
    unregistered->ShowSelection();
    folder_.Grab(QStringLiteral("page-inputs-gain-panel-unregistered"), *unregistered);
}

// Three separate host windows, each on the stack in its own block. The controls are children of
// their host and are deleted with it, which is why none of the raw pointers is freed.
void PageShots::Controls() {
    {
        QWidget host;
        host.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&host);
        const auto place = [grid](QWidget* button, int row, int column) {
            button->setFixedSize(120, 44);
            grid->addWidget(button, row, column);
        };
        auto* theme = new CColorButton(QStringLiteral("Theme look"), &host);
        place(theme, 0, 0);
        auto* disabled = new CColorButton(QStringLiteral("Theme, disabled"), &host);
        disabled->setEnabled(false);
        place(disabled, 0, 1);
        auto* custom = new CColorButton(QStringLiteral("Custom blue"), &host);
        custom->SetFaceColor(QColor(40, 110, 190));
        custom->SetTextColor(Qt::white);
        custom->SetThemeLook(false);
        place(custom, 1, 0);
        auto* macro = new CSiltaColorButton(QStringLiteral("Macro 12pt"), &host);
        macro->SetFaceColor(QColor(240, 170, 40));
        macro->SetTextColor(Qt::black);
        macro->SetThemeLook(false);
        macro->SetCaptionPointSize(12);
        place(macro, 1, 1);
        auto* pressed = new CColorButton(QStringLiteral("Custom, down"), &host);
        pressed->SetFaceColor(QColor(60, 150, 70));
        pressed->SetThemeLook(false);
        // setDown changes the look without emitting pressed or clicked, so the button stays down
        // for the picture and triggers nothing.
        pressed->setDown(true);
        place(pressed, 1, 2);
        auto* text = new CTextColorButton(QStringLiteral("Text colour only"), &host);
        text->SetTextColor(QColor(0, 0, 200));
        place(text, 0, 2);
        host.show();
        folder_.Grab(QStringLiteral("controls-color-buttons"), host);
    }
    {
        QWidget host;
        host.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&host);
        auto* marked = new CColorComboBox(&host);
        auto* plain = new CColorComboBox(&host);
        for (CColorComboBox* combo : {marked, plain}) {
            // Both boxes hold the same eight names with rows 1 and 4 marked. One then shows row 1,
            // "Snare", which is marked, the other row 0, "Kick", which is not.
            for (int n = 0; n < 8; ++n) combo->addItem(QString::fromStdU16String(InputName(n)));
            combo->AddMark(1);
            combo->AddMark(4);
            combo->setMinimumWidth(140);
        }
        marked->setCurrentIndex(1);
        plain->setCurrentIndex(0);
        grid->addWidget(new QLabel(QStringLiteral("Marked item:"), &host), 0, 0);
        grid->addWidget(marked, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Plain item:"), &host), 1, 0);
        grid->addWidget(plain, 1, 1);
        // The empty third row takes up the spare height, so the two boxes stay together at the top
        // of the host.
        grid->setRowStretch(2, 1);
        host.resize(260, 260);
        host.show();
        folder_.Grab(QStringLiteral("controls-color-combo"), host);
        // The list pops up without a loop of its own; its marked current item shows the
        // selected colour.
        marked->showPopup();
        ProcessEventsFor(50);
        // An open list sits in a popup window of its own. If the view's window is still the host,
        // or is hidden, there is no list to picture.
        QWidget* popup = marked->view()->window();
        if (popup == &host || !popup->isVisible())
            folder_.Fail(QStringLiteral("controls-color-combo-open"), QStringLiteral("the list did not pop up"));
        else
            SaveComposed(QStringLiteral("controls-color-combo-open"), {&host, popup});
        // Closed before the block ends, while the host and the box that own the popup still exist.
        marked->hidePopup();
        ProcessEventsFor(30);
    }
    {
        QWidget host;
        host.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&host);
        auto* group = new QGroupBox(QStringLiteral("Search"), &host);
        auto* inner = new QGridLayout(group);
        auto* search = new CEditSearch(group);
        search->setText(QStringLiteral("Keys"));
        auto* empty = new CEditSearch(group);
        inner->addWidget(new QLabel(QStringLiteral("Name:"), group), 0, 0);
        inner->addWidget(search, 0, 1);
        inner->addWidget(new QLabel(QStringLiteral("Empty:"), group), 1, 0);
        inner->addWidget(empty, 1, 1);
        grid->addWidget(group, 0, 0);
        host.resize(280, 110);
        host.show();
        // Asked for after show, so that the filled field is the one to have the focus and the
        // empty field is seen without it.
        search->setFocus();
        folder_.Grab(QStringLiteral("controls-search-edit"), host);
    }
}

// The picture covers the union of the widgets' screen rectangles. A 260 x 260 host at (100, 100)
// and a 140 x 150 popup at (200, 300) give 260 x 350, with the popup drawn at (100, 200). Later
// widgets are painted over earlier ones, so callers list them from bottom to top.
bool PageShots::SaveComposed(const QString& name, const std::vector<QWidget*>& widgets) {
    QRect bounds;
    for (QWidget* w : widgets) bounds |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    QImage image(bounds.size(), QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&image);
    for (QWidget* w : widgets) painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - bounds.topLeft(), w->grab());
    // The painter has to let go of the image before it is handed on for saving.
    painter.end();
    return folder_.Save(name, image);
}

// A right click on the label, as the user opens its menu; then, over the main window,
// the first enabled submenu of each level opened, three levels deep.
void PageShots::GrabMenu(const QString& name, QLabel* label) {
    // A null label lands here too, so callers may pass the result of a failed page cast and still
    // get a failure recorded under the right name.
    if (!label || !label->isVisible()) {
        folder_.Fail(name, QStringLiteral("no label shown"));
        return;
    }
    const QPoint at = label->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
    QCoreApplication::sendEvent(label, &event);
    ProcessEventsFor(50);
    // sendEvent returns once the label has handled the click, and the menu is then found as the
    // application's active popup. This works only with a menu that opens without blocking; one run
    // by exec would hold sendEvent until it closed.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        folder_.Fail(name, QStringLiteral("no menu popped up"));
        return;
    }
    folder_.Grab(name, *menu);
    std::vector<QWidget*> open = {&Frame(), menu};
    // The list starts with the frame and the first menu, so the limit of five leaves room for
    // three submenus.
    for (QMenu* level = menu; level && open.size() < 5;) {
        QAction* withSubmenu = nullptr;
        for (QAction* action : level->actions())
            if (action->menu() && action->isEnabled()) {
                withSubmenu = action;
                break;
            }
        if (!withSubmenu) break;
        level->setActiveAction(withSubmenu);
        ProcessEventsFor(50);
        level = withSubmenu->menu();
        // Setting the active action is no proof that the submenu opened, so a level joins the
        // picture only once it is visible.
        if (!level->isVisible()) break;
        open.push_back(level);
    }
    // More than two entries means that at least one submenu opened; otherwise a composed picture
    // would add no further menu level.
    if (open.size() > 2) SaveComposed(name + QStringLiteral("-open"), open);
    // Hides the deepest submenu first and works back to the first menu, stopping at the frame,
    // which has to stay on screen.
    for (auto it = open.rbegin(); it != open.rend() && *it != &Frame(); ++it) (*it)->hide();
    ProcessEventsFor(30);
}

void PageShots::Menus() {
    // Built again because the matrix fixtures left a network of two devices, and these menus need
    // the stage box with its many destinations.
    if (!Build(QStringLiteral("menus"), u"Outputs hall", kOutputsNetwork, kStageSlot, true)) return;
    // Row 0 of the monitor desk takes the stage box's first input, which feeds most outputs.
    const uint8_t destination = kOutputsNetwork[1].slot;
    if (Show(destination, PageKind::kOutputs)) {
        auto* outputs = dynamic_cast<CSiltaOutputsForm*>(&Child()->PageView().Page(PageKind::kOutputs));
        GrabMenu(QStringLiteral("menu-source-label"), outputs ? outputs->Source(0) : nullptr);
    } else {
        folder_.Fail(QStringLiteral("menu-source-label"), QStringLiteral("no outputs page"));
    }
    // Output 0 of each device fed by the stage box computes input 0 (0 * 7 = 0), so this first
    // input row has routes to show.
    if (Show(kStageSlot, PageKind::kInputs)) {
        auto* inputs = dynamic_cast<CSiltaInputsForm*>(&Child()->PageView().Page(PageKind::kInputs));
        GrabMenu(QStringLiteral("menu-destination-label"), inputs ? inputs->Destination(0) : nullptr);
    } else {
        folder_.Fail(QStringLiteral("menu-destination-label"), QStringLiteral("no inputs page"));
    }
    // The main window's View menu with a document open, ending with "Split".
    QMenu* view = nullptr;
    // The text is compared with its mnemonic ampersand, so a changed shortcut letter in the menu
    // title would end in the "no View menu" failure.
    for (QAction* action : Frame().menuBar()->actions())
        if (action->text() == QStringLiteral("&View")) view = action->menu();
    if (!view) {
        folder_.Fail(QStringLiteral("menu-view"), QStringLiteral("no View menu"));
        return;
    }
    // Brings the command states up to date before the menu opens. popup then returns at once,
    // where exec would wait for a choice.
    Frame().UpdateCommandUi();
    view->popup(Frame().mapToGlobal(QPoint(40, Frame().menuBar()->height())));
    ProcessEventsFor(50);
    folder_.Grab(QStringLiteral("menu-view"), *view);
    view->hide();
    ProcessEventsFor(30);
}

void PageShots::Scaled() {
    const QString ratio = QString::number(Frame().devicePixelRatioF());
    out_ << "  device pixel ratio " << ratio << '\n';
    // Compared as text: a ratio of 2.0 prints as "2" and 1.5 as "1.5". A wrong ratio is recorded
    // as a failure, but the pictures are still taken.
    if (ratio != QStringLiteral("2")) folder_.Fail(QStringLiteral("scale2"), QStringLiteral("ratio ") + ratio);
    // The stage box's inputs: an analog card, gain levers with phantom and PAD switches.
    if (Build(QStringLiteral("scale2-inputs"), u"Outputs hall", kOutputsNetwork, kStageSlot, true)) {
        if (Show(kStageSlot, PageKind::kInputs)) {
            folder_.Grab(QStringLiteral("scale2-inputs"), Frame());
            auto* inputs = dynamic_cast<CSiltaInputsForm*>(&Child()->PageView().Page(PageKind::kInputs));
            if (inputs) folder_.Grab(QStringLiteral("scale2-gain-panel"), inputs->GainPanel());
        } else {
            folder_.Fail(QStringLiteral("scale2-inputs"), QStringLiteral("no inputs page"));
        }
    }
    // Entry 1 is the stage box fixture. A failure in the inputs part above does not stop this
    // part, as it builds its own network.
    const MatrixFixture& fixture = kMatrixFixtures[1];
    const PageDevice devices[] = {{kMatrixSlot, 0, u"FOH", 48, nullptr, nullptr}, fixture.source};
    if (!Build(QStringLiteral("scale2-matrix"), u"Matrix hall", devices, fixture.source.slot, false)) return;
    if (!Show(kMatrixSlot, PageKind::kMatrix)) {
        folder_.Fail(QStringLiteral("scale2-matrix"), QStringLiteral("no matrix page"));
        return;
    }
    folder_.Grab(QStringLiteral("scale2-matrix"), Frame());
    auto* matrix = dynamic_cast<CSiltaMatrixForm*>(&Child()->PageView().Page(PageKind::kMatrix));
    if (matrix) folder_.Grab(QStringLiteral("scale2-patch-panel"), matrix->Panel());
}

}  // namespace

// Needs a main frame and an open document. Hides the log bar to give the pages its room and leaves
// it hidden on return.
void RunScaledShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out) {
    app.MainFrame()->ShowLogBar(false);
    PageShots shots(app, folder, out);
    shots.Scaled();
}

// ---- Video.

// Video names, routes and readings of every kind: inputs "Cam n" with a mix of lock,
// format, cable and level; outputs "Mon n", output k fed by input 3k (every fifth
// unrouted, and none into a pair the type cannot route).
void FillVideo(CSiltaDevice& d) {
    // Input 0 gets flag 1, code 0, value 12 and level -4; input 3 gets flag 0, code 3, value 33
    // and level -20.5; input 5 drops to -45. The cycles of 4 and 6 differ in length, so flags and
    // levels combine in changing ways down the list.
    CSiltaVideoChannelSet& v = d.Video();
    const int inputs = v.GetInputCount();
    for (int i = 0; i < inputs; ++i) {
        const int ch = v.FindInput(i);
        (void)v.SetName(ch, u"Cam " + QString::number(i + 1).toStdU16String());
        (void)v.SetStatusFlag(ch, i % 4 != 3 ? 1 : 0);
        (void)v.SetStatusCode(ch, uint8_t(i % 4));
        (void)v.SetStatusValue(ch, uint16_t(12 + 7 * i));
        (void)v.SetLevel(ch, i % 6 == 5 ? -45.0f : -4.0f - float(i % 6) * 5.5f);
    }
    for (int k = 0; k < v.GetOutputCount(); ++k) {
        const int ch = v.FindOutput(k);
        (void)v.SetName(ch, u"Mon " + QString::number(k + 1).toStdU16String());
        // With 40 inputs, output 1 takes input 3, output 13 takes 39 and output 15 wraps to 5 (45
        // % 40). Without inputs the value is -1, which avoids a modulo by zero and leaves the
        // output unrouted.
        const int input = inputs > 0 ? (3 * k) % inputs : -1;
        const bool routed = k % 5 != 4 && input >= 0 && !IsVideoPairDisabled(d.typeCode, k, input);
        (void)v.SetSource(ch, routed ? input : -1);
        (void)v.SetLevel(ch, -6.0f - float(k % 4) * 6.0f);
    }
}

// The status page's mixed rows: the last two channels are outputs of kind 2, one with a
// cable, one without.
void FillMixedVideoStatus(CSiltaDevice& d) {
    // Runs first, so that channels 14 and 15 are filled by their former kind and then overwritten.
    // The channel numbers are fixed, so the device needs at least 16 video channels.
    FillVideo(d);
    CSiltaVideoChannelSet& v = d.Video();
    for (const auto& [ch, cable] : {std::pair{14, uint16_t(1)}, std::pair{15, uint16_t(0)}}) {
        (void)v.SetKind(ch, kVideoKindOutput2);
        (void)v.SetStatusFlag(ch, 1);
        (void)v.SetStatusValue(ch, cable);
    }
}

constexpr uint8_t kVideoShotSlot = 3;

// Each screen gets a network of a single device, rebuilt even when the type repeats. With no
// second device BuildPageNetwork sets no audio routes, so the routes seen here are the video ones
// from the setup function.
void PageShots::Video() {
    struct VideoScreen {
        DeviceTypeCode type;
        std::function<void(CSiltaDevice&)> setup;
        PageKind page;
        const char* screen;
    };
    const VideoScreen screens[] = {
        {111, FillMixedVideoStatus, PageKind::kVideoStatus, "video-status-111"},
        // 40 inputs and 40 outputs: both groups.
        {69, FillVideo, PageKind::kVideoInputs, "video-inputs-69"},
        {69, FillVideo, PageKind::kVideoOutputs, "video-outputs-69"},
        {111, FillVideo, PageKind::kVideoMatrix, "video-matrix-111"},
        {69, FillVideo, PageKind::kVideoMatrix, "video-matrix-69"},
    };
    for (const VideoScreen& v : screens) {
        const QString name = QLatin1String(v.screen);
        const PageDevice devices[] = {{kVideoShotSlot, v.type, u"Video hub", 0, v.screen, v.setup}};
        if (!Build(name, u"Video hall", devices, kVideoShotSlot, false)) continue;
        if (v.page == PageKind::kVideoStatus) {
            // Types 69 and 110-112 have no "Video" tab; the view builds the page all the same.
            CSiltaChildFrame* child = Child();
            QTreeWidgetItem* item = child ? child->Tree().FindDeviceItem(kVideoShotSlot) : nullptr;
            if (item == nullptr) {
                folder_.Fail(name, QStringLiteral("device not in the tree"));
                continue;
            }
            // Selecting the device in the tree is the first half of what Show does; the tab search
            // is left out, as it would find no tab for this page.
            child->Tree().setCurrentItem(item);
            ProcessEventsFor(30);
            QWidget* page = child->PageView().PageWidget(v.page);
            // The page is grabbed directly at its full content size, so the picture holds all its
            // rows and does not depend on the window's size.
            const QSize size(child->PageView().Page(v.page).ContentWidth(), child->PageView().Page(v.page).ContentHeight());
            page->resize(size);
            folder_.Grab(name, *page);
            continue;
        }
        if (!Show(kVideoShotSlot, v.page)) {
            folder_.Fail(name, QStringLiteral("no page for type %1").arg(v.type));
            continue;
        }
        if (folder_.Grab(name, Frame())) out_ << "  type " << v.type << '\n';
    }
}

// The order matters: MissingModules works on the network that Matrix leaves behind, while Menus
// and Video build their own. The log bar is hidden for the whole run and afterwards put back to
// the state it had on entry.
void RunPageShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out) {
    CSiltaMainFrame& frame = *app.MainFrame();
    const bool logShown = frame.LogBar().isVisible();
    frame.ShowLogBar(false);
    PageShots shots(app, folder, out);
    shots.Outputs();
    shots.Matrix();
    shots.MissingModules();
    shots.Menus();
    shots.Controls();
    shots.Video();
    frame.ShowLogBar(logShown);
    ProcessEventsFor(30);
}

}  // namespace silta::shots
