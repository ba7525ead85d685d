/*
 * Gives the audio pages labels that show a routing and open a menu to change it. A right click
 * builds a fresh menu model, keeps the routing snapshot that came with it, turns the entries into
 * a QMenu and returns at once. A triggered action comes back through Choose with its command and
 * payload, and Apply writes the route against that snapshot. FinishWrite then carries a successful
 * write on to the session, the document and the page view. The dialogs are reached through the
 * runners in the shared context, which must outlive the labels because they hold it by reference.
 */
#include "client/window/pages/channel_labels.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "client/core/document/document_tqs.h"
#include "client/dialogs/matrix_by_name_dialog.h"
#include "client/dialogs/statistics_dialog.h"
#include "client/core/options/options.h"
#include "client/window/pages/page.h"
#include "client/window/view.h"

namespace silta {
namespace {

// Plain text as a tip that neither reads markup nor loses its line breaks.
QString TipHtml(const QString& text) {
    // The escaping has to come first, or the line break tags put in next would be escaped too.
    // "a<b" and "c" on two lines become "a&lt;b<br>c".
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(html);
}

// Calls itself for submenus, so the nesting of the model becomes the nesting of the menu.
void AddEntries(QMenu& menu, const std::vector<LabelMenuEntry>& entries,
                const std::function<void(LabelMenuCommand, const LabelChannelKey&)>& choose) {
    for (const LabelMenuEntry& entry : entries) {
        const QString text = QString::fromStdU16String(entry.text);
        // A submenu entry only opens its list: it gets no payload, no "command" property and no
        // connection to choose.
        if (entry.command == LabelMenuCommand::Submenu) {
            QMenu* sub = menu.addMenu(text);
            sub->setEnabled(entry.enabled);
            AddEntries(*sub, entry.submenu, choose);
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setData(QVariant::fromValue(entry.payload));
        action->setProperty("command", int(entry.command));
        // Only a ticked entry is made checkable, and that has to happen before setChecked, which
        // does nothing on an action that is not checkable.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        // Copies for the lambda: entry refers into the caller's vector, which in BuildMenu is a
        // local that is gone by the time the user picks something.
        const LabelMenuCommand command = entry.command;
        const LabelChannelKey payload = entry.payload;
        QObject::connect(action, &QAction::triggered, &menu, [choose, command, payload] { choose(command, payload); });
    }
}

}  // namespace

// The runners capture host by reference and parent as a plain pointer, so both must still exist
// whenever a runner is called.
CSiltaLabelRunners ModalLabelRunners(ISiltaViewHost& host, QWidget* parent) {
    CSiltaLabelRunners runners;
    runners.showStatistics = [&host, parent](const CSiltaDestinationMap& destinations) {
        CSiltaStatisticsDlg dialog(destinations, host.Profile(), parent);
        dialog.exec();
    };
    runners.matrixByName = [&host, parent](const CSiltaMatrixByNameRequest& request) -> std::optional<MatrixByNameEntry> {
        CSiltaMatrixByNameDlg dialog(request, host.Profile(), parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const int chosen = dialog.Chosen();
        // The sign is tested before the cast, since -1 as size_t would be a huge index. With 3
        // entries, 0 to 2 give an entry and 3 gives none, the same result as a cancelled dialog.
        if (chosen < 0 || size_t(chosen) >= request.entries.size()) return std::nullopt;
        return request.entries[size_t(chosen)];
    };
    return runners;
}

CSiltaPageRightsContext CSiltaLabelContext::Rights() const {
    return {.online = host.SessionRunning(), .guiEnableFlags = host.Options().GUIEnableFlags, .user = host.Privileges()};
}

// A write that did not happen leaves session, document and view alone. The document is marked
// modified even when no view is set; only the refresh marks need one.
void CSiltaLabelContext::FinishWrite(const CSiltaRoutingWrite& write) const {
    if (!write.written) return;
    if (write.wakeSession) host.WakeSession();
    host.SetModified();
    if (view == nullptr) return;
    for (PendingRefresh r : write.markPending) view->MarkPending(r);
    for (PendingRefresh r : write.clearPending) view->ClearPending(r);
}

// ---- CSiltaTTStatic

CSiltaTTStatic::CSiltaTTStatic(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

// Returns true for a tip request so that QLabel does not show its own tip afterwards. An empty
// text hides a tip that may still be on the screen.
bool CSiltaTTStatic::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = ToolTipText();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TipHtml(tip), this);
        return true;
    }
    return QLabel::event(event);
}

// ---- Menus

QMenu* MakeLabelQMenu(const std::vector<LabelMenuEntry>& entries, QWidget* parent,
                      const std::function<void(LabelMenuCommand, const LabelChannelKey&)>& choose) {
    auto* menu = new QMenu(parent);
    AddEntries(*menu, entries, choose);
    return menu;
}

// An action without data holds an invalid QVariant, which converts to nothing, so it yields none
// rather than a default key.
std::optional<LabelChannelKey> LabelActionPayload(const QAction& action) {
    if (!action.data().canConvert<LabelChannelKey>()) return std::nullopt;
    return action.data().value<LabelChannelKey>();
}

CSiltaRoutingLabel::CSiltaRoutingLabel(CSiltaLabelContext& context, QWidget* parent)
    : CSiltaTTStatic(parent), context_(context) {}

// Replaces the last menu with one of a fresh model. The old menu goes through deleteLater because
// it may still be delivering an event, and menu_ is cleared at once so that an empty model leaves
// no stale pointer behind.
QMenu* CSiltaRoutingLabel::BuildMenu() {
    CSiltaLabelMenu model = BuildMenuModel();
    if (menu_ != nullptr) menu_->deleteLater();
    menu_ = nullptr;
    if (model.entries.empty()) return nullptr;
    snapshot_ = model.snapshot;
    // A dialog that cannot run is offered disabled.
    for (LabelMenuEntry& entry : model.entries) {
        // Looks at the top level of the model only; entries inside a submenu keep the state the
        // model gave them.
        if (entry.command == LabelMenuCommand::MatrixByName && !context_.runners.matrixByName) entry.enabled = false;
        if (entry.command == LabelMenuCommand::Statistics && !context_.runners.showStatistics) entry.enabled = false;
    }
    menu_ = MakeLabelQMenu(model.entries, this,
                           [this](LabelMenuCommand command, const LabelChannelKey& payload) { Choose(command, payload); });
    return menu_;
}

// popup returns without waiting for a choice, unlike exec. The event is accepted even when no menu
// opens, so it does not travel on to the parent widget.
void CSiltaRoutingLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = BuildMenu()) menu->popup(event->globalPos());
    event->accept();
}

// ---- CSiltaTTStaticInput

CSiltaTTStaticInput::CSiltaTTStaticInput(CSiltaLabelContext& context, QWidget* parent)
    : CSiltaRoutingLabel(context, parent) {}

// Device and channel are stored besides the text because LabelContext describes the current source
// to the menu models from them.
void CSiltaTTStaticInput::SetSource(const std::u16string& name, uint8_t device, int32_t channel) {
    device_ = device;
    channel_ = channel;
    name_ = name;
    setText(QString::fromStdU16String(SourceLabelText(name, device, channel)));
}

SourceLabelContext CSiltaTTStaticInput::LabelContext() const {
    return {.pageSlot = context_.pageSlot, .pageGroup = context_.pageGroup, .row = row_, .sourceDevice = device_,
            .sourceChannel = channel_};
}

CSiltaLabelMenu CSiltaTTStaticInput::BuildMenuModel() {
    return BuildSourceLabelMenu(context_.host.Document().network, LabelContext(), context_.Rights());
}

// The label takes its new name, device and channel from the result of the write, not from the
// choice. A refused write leaves the label as it was.
void CSiltaTTStaticInput::Apply(const LabelRoutingSnapshot& snapshot, const LabelChannelKey& choice) {
    const CSiltaSourceLabelChoice done =
        ApplySourceLabelChoice(context_.host.Document().network, snapshot, choice, context_.host.SessionRunning());
    if (!done.write.written) return;
    SetSource(done.name, done.device, done.channel);
    context_.FinishWrite(done.write);
}

void CSiltaTTStaticInput::Choose(LabelMenuCommand command, const LabelChannelKey& payload) {
    switch (command) {
    case LabelMenuCommand::Channel: Apply(snapshot_, payload); break;
    case LabelMenuCommand::None: Apply(snapshot_, kNoSourceChoice); break;
    case LabelMenuCommand::MatrixByName: RunMatrixByName(); break;
    default: break;
    }
}

// Builds its own list and snapshot instead of using snapshot_, so the entry chosen is applied
// against the routing the dialog's list was made from.
void CSiltaTTStaticInput::RunMatrixByName() {
    if (!context_.runners.matrixByName) return;
    const std::optional<CSiltaLabelMatrixByName> list =
        BuildSourceMatrixByName(context_.host.Document().network, LabelContext(), context_.Rights());
    if (!list) return;
    const std::optional<MatrixByNameEntry> chosen = context_.runners.matrixByName(list->request);
    if (chosen) Apply(list->snapshot, {chosen->device, chosen->index});
}

// ---- CSiltaTTStaticOutput

CSiltaTTStaticOutput::CSiltaTTStaticOutput(CSiltaLabelContext& context, QWidget* parent)
    : CSiltaRoutingLabel(context, parent) {}

void CSiltaTTStaticOutput::ClearDestinations() {
    state_.ClearDestinations();
    setText(QString());
}

void CSiltaTTStaticOutput::AddDestination(int32_t output, uint8_t device, const std::u16string& name) {
    state_.AddDestination(output, device, name);
    setText(QString::fromStdU16String(state_.Text()));
}

QString CSiltaTTStaticOutput::ToolTipText() const { return QString::fromStdU16String(state_.ToolTip()); }

DestinationLabelContext CSiltaTTStaticOutput::LabelContext() const {
    return {.pageSlot = context_.pageSlot, .pageGroup = context_.pageGroup, .row = row_};
}

CSiltaLabelMenu CSiltaTTStaticOutput::BuildMenuModel() {
    return BuildDestinationLabelMenu(context_.host.Document().network, LabelContext(), state_.Destinations(),
                                     context_.Rights());
}

// The label does not edit its own destinations after a write; the refreshOutputLabels callback
// does that, and it runs last, after the session and view have been told.
void CSiltaTTStaticOutput::Apply(const LabelRoutingSnapshot& snapshot, const LabelChannelKey& choice) {
    const CSiltaRoutingWrite write =
        ApplyDestinationLabelChoice(context_.host.Document().network, snapshot, choice, context_.host.SessionRunning());
    if (!write.written) return;
    context_.FinishWrite(write);
    if (context_.refreshOutputLabels) context_.refreshOutputLabels();
}

// A Pfl entry takes the same path as a channel entry, as its payload alone says what to route.
void CSiltaTTStaticOutput::Choose(LabelMenuCommand command, const LabelChannelKey& payload) {
    switch (command) {
    case LabelMenuCommand::Channel:
    case LabelMenuCommand::Pfl: Apply(snapshot_, payload); break;
    case LabelMenuCommand::MatrixByName: RunMatrixByName(); break;
    case LabelMenuCommand::Statistics:
        if (context_.runners.showStatistics) context_.runners.showStatistics(state_.Destinations());
        break;
    default: break;
    }
}

void CSiltaTTStaticOutput::RunMatrixByName() {
    if (!context_.runners.matrixByName) return;
    const std::optional<CSiltaLabelMatrixByName> list =
        BuildDestinationMatrixByName(context_.host.Document().network, LabelContext(), context_.Rights());
    if (!list) return;
    const std::optional<MatrixByNameEntry> chosen = context_.runners.matrixByName(list->request);
    if (chosen) Apply(list->snapshot, {chosen->device, chosen->index});
}

}  // namespace silta
