/*
 * Forwards each typed call to the hosted control by its dispatch id, with arguments in a
 * positional list and texts converted by Text. The base window makes the control; the constructor
 * then connects the control's one event used here and passes it on as vConnectionSelected. Calls
 * go towards the control and the event comes back from it, and no routing state is kept here, so a
 * getter asks the control each time.
 */
#include "client/widgets/patch_panel.h"

#include "controls/host/dispatch_driver.h"
#include "controls/host/dispatch_interface.h"

#include <functional>

namespace silta {

namespace {

// Dispatch ids of the patch panel's interface.
struct PatchPanelDisp {
    // Methods are reached by these numbers and not by name, so each must equal the id in the
    // control's interface. Renumbering one would reach another method or none.
    enum Id : int {
        kSetDimensions = 1,
        kGetFieldData = 2,
        kSetTarget = 3,
        kSetColumnLabel = 4,
        kSetFieldLabel = 5,
        kGetWidth = 6,
        kGetHeight = 7,
        kSetEnabled = 8,
        kSetSize = 9,
        kSetFieldData = 10,
        kSetFieldColumns = 11,
        kGetFields = 12,
        kSetRowLabel = 13,
        kSetTargetImplicit = 14,
        kSetFieldTTText = 15,
        kSetTTText = 16,
        kSetFieldSplitter = 17,
        kSetFieldStripe = 18,
        kSetProtection = 19,
        kSetNightMode = 20,
        kSetTargetDisabled = 21,
        kSetVertical = 22,
    };
};

// Events are numbered apart from methods: 1 is also kSetDimensions, but this one goes to
// ConnectEvent.
enum PatchPanelEventId : int { kConnectionSelected = 1 };

}  // namespace

CSiltaPatchPanel::CSiltaPatchPanel(QWidget* parent, const controls::ControlLoader* loader)
    : CSiltaControlWindow(controls::PatchPanelInterface(), QStringLiteral("patch panel"), parent, loader) {
    // Without a control there is no event to connect. The window itself stays valid, and its
    // methods answer with their fallback values.
    if (Driver() == nullptr || Control() == nullptr) return;
    // Fired from the control's mouse handlers once its own model holds the change; the
    // page may call back into the control from the signal.
    const bool connected = Driver()->ConnectEvent(
        kConnectionSelected, std::function<void(qint32, qint32, qint32)>([this](qint32 row, qint32 field, qint32 column) {
            // The three numbers pass on unchanged, -1 included, in the order row, field, column.
            emit vConnectionSelected(row, field, column);
        }));
    // A panel that draws but never reports a drag would be hard to notice, so a failed connection
    // is recorded as a creation error.
    if (!connected) SetCreationError(QStringLiteral("the patch panel's event does not match"));
}

QString CSiltaPatchPanel::Text(std::u16string_view text) {
    // An empty text is still a text: the control refuses the null one for labels.
    if (text.empty()) return QStringLiteral("");
    // A view need not end in a zero unit, so its length goes along.
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QSize CSiltaPatchPanel::PreferredSize() {
    // Without a control both getters would give 0 and the window would have no room for its
    // message.
    if (!HasControl()) return MissingControlSize();
    return {lGetWidth(), lGetHeight()};
}

// Arguments are matched by position, here and in the calls below, so their order in the braces is
// part of the interface.
bool CSiltaPatchPanel::bSetDimensions(int32_t rows, int32_t fields) {
    return CallBool(PatchPanelDisp::kSetDimensions, {rows, fields});
}
// The last argument is the answer of a refused call: -1 here, so that it does not look like data
// of 0.
int32_t CSiltaPatchPanel::lGetFieldData(int32_t field) { return CallLong(PatchPanelDisp::kGetFieldData, {field}, -1); }
bool CSiltaPatchPanel::bSetTarget(int32_t row, int32_t field, int32_t column) {
    return CallBool(PatchPanelDisp::kSetTarget, {row, field, column});
}
// Field comes first here, while bSetTarget starts with the row.
bool CSiltaPatchPanel::bSetColumnLabel(int32_t field, int32_t column, std::u16string_view label) {
    return CallBool(PatchPanelDisp::kSetColumnLabel, {field, column, Text(label)});
}
bool CSiltaPatchPanel::bSetFieldLabel(int32_t field, std::u16string_view label) {
    return CallBool(PatchPanelDisp::kSetFieldLabel, {field, Text(label)});
}
// A refused call gives 0 for both sizes; PreferredSize checks for the control before it asks.
int32_t CSiltaPatchPanel::lGetWidth() { return CallLong(PatchPanelDisp::kGetWidth, {}, 0); }
int32_t CSiltaPatchPanel::lGetHeight() { return CallLong(PatchPanelDisp::kGetHeight, {}, 0); }
// The void calls give the caller no sign of a refusal, unlike the bool ones.
void CSiltaPatchPanel::vSetEnabled(bool enabled) { CallVoid(PatchPanelDisp::kSetEnabled, {enabled}); }
bool CSiltaPatchPanel::bSetSize(int32_t index) { return CallBool(PatchPanelDisp::kSetSize, {index}); }
bool CSiltaPatchPanel::bSetFieldData(int32_t field, int32_t data) { return CallBool(PatchPanelDisp::kSetFieldData, {field, data}); }
bool CSiltaPatchPanel::bSetFieldColumns(int32_t field, int32_t columns) {
    return CallBool(PatchPanelDisp::kSetFieldColumns, {field, columns});
}
// With 0 as the fallback, a loop over the fields does nothing when the call is refused.
int32_t CSiltaPatchPanel::lGetFields() { return CallLong(PatchPanelDisp::kGetFields, {}, 0); }
bool CSiltaPatchPanel::bSetRowLabel(int32_t row, std::u16string_view label) {
    return CallBool(PatchPanelDisp::kSetRowLabel, {row, Text(label)});
}
// Takes a text where bSetTarget takes field and column.
bool CSiltaPatchPanel::bSetTargetImplicit(int32_t row, std::u16string_view text) {
    return CallBool(PatchPanelDisp::kSetTargetImplicit, {row, Text(text)});
}
bool CSiltaPatchPanel::bSetFieldTTText(int32_t field, std::u16string_view text) {
    return CallBool(PatchPanelDisp::kSetFieldTTText, {field, Text(text)});
}
void CSiltaPatchPanel::vSetTTText(std::u16string_view text) { CallVoid(PatchPanelDisp::kSetTTText, {Text(text)}); }
bool CSiltaPatchPanel::bSetFieldSplitter(int32_t field, int32_t position) {
    return CallBool(PatchPanelDisp::kSetFieldSplitter, {field, position});
}
// The text goes last, after the width, and an empty one arrives as an empty string, not a null
// one.
bool CSiltaPatchPanel::bSetFieldStripe(int32_t field, int32_t width, std::u16string_view text) {
    return CallBool(PatchPanelDisp::kSetFieldStripe, {field, width, Text(text)});
}
// A flag of its own with its own id, 19, apart from vSetEnabled with 8.
void CSiltaPatchPanel::vSetProtection(bool enabled) { CallVoid(PatchPanelDisp::kSetProtection, {enabled}); }
void CSiltaPatchPanel::vSetNightMode(bool enabled) { CallVoid(PatchPanelDisp::kSetNightMode, {enabled}); }
// Names a target by the same three numbers as bSetTarget, in the same order.
bool CSiltaPatchPanel::bSetTargetDisabled(int32_t row, int32_t field, int32_t column) {
    return CallBool(PatchPanelDisp::kSetTargetDisabled, {row, field, column});
}
void CSiltaPatchPanel::vSetVertical(bool enabled) { CallVoid(PatchPanelDisp::kSetVertical, {enabled}); }

}  // namespace silta
