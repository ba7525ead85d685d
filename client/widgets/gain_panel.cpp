/*
 * Wraps the gain panel control's numbered dispatch methods in typed calls and turns its three
 * events into Qt signals. To set up a whole panel, a plan is first made from the scope, then sent
 * to the control in order: direction, lever set, window size, and last the details of each lever.
 * The wrappers keep no copy of the control's state, so the getters ask the control each time.
 * Without a control the size getters answer with the size of the message instead, which lets a
 * page lay itself out the same way in both cases.
 */
#include "client/widgets/gain_panel.h"

#include "controls/host/dispatch_driver.h"
#include "controls/host/dispatch_interface.h"

#include <functional>

namespace silta {

namespace {

// Dispatch ids of the gain panel's interface.
struct GainPanelDisp {
    // The numbers are the contract with the control: each must stay the id of the same method in
    // its interface, whatever the enumerator is called.
    enum Id : int {
        kSetSliderSet = 1,
        kSetGain = 2,
        kGetGain = 3,
        kSetPhantom = 4,
        kGetPhantom = 5,
        kGetWidth = 6,
        kGetHeight = 7,
        kSetGainEnabledAll = 8,
        kSetPhantomEnabledAll = 9,
        kSetSize = 10,
        kHeightOf = 11,
        kGetSize = 12,
        kSetGainLeverEnabled = 13,
        kSetPhantomEnabled = 14,
        kSetSlider = 15,
        kSetGainLeverReadOnly = 16,
        kSetSliderPositionValue = 17,
        kSetIO = 18,
        kSetPAD = 19,
        kGetPAD = 20,
        kSetPADEnabled = 21,
        kSetPADEnabledAll = 22,
        kSetPADLimits = 23,
        kSetNightMode = 24,
    };
};

// Events are numbered apart from the methods: 1 is the gain event here and the lever set method
// above.
enum GainPanelEventId : int { kGainChanged = 1, kPhantomChanged = 2, kPADChanged = 3 };

}  // namespace

CSiltaGainPanel::CSiltaGainPanel(QWidget* parent, const controls::ControlLoader* loader)
    : CSiltaControlWindow(controls::GainPanelInterface(), QStringLiteral("gain panel"), parent, loader) {
    if (Driver() != nullptr && Control() != nullptr) ConnectEvents();
}

// Each handler's parameter types must match what the control's event carries, qint16 for the lever
// and for the gain; the signals widen them to int.
void CSiltaGainPanel::ConnectEvents() {
    // The control fires from its mouse handlers after its own model holds the change;
    // the page may call back into it from the signal.
    const bool gain = Driver()->ConnectEvent(
        kGainChanged, std::function<void(qint16, qint16)>([this](qint16 lever, qint16 value) {
            emit vGainChanged(lever, value);
        }));
    const bool phantom = Driver()->ConnectEvent(
        kPhantomChanged,
        std::function<void(qint16, bool)>([this](qint16 lever, bool on) { emit vPhantomChanged(lever, on); }));
    const bool pad = Driver()->ConnectEvent(
        kPADChanged, std::function<void(qint16, bool)>([this](qint16 lever, bool on) { emit vPADChanged(lever, on); }));
    // All three connections are tried before the check, so one mismatch does not keep the others
    // from working. The control stays in place, and only the creation error tells of the mismatch.
    if (!gain || !phantom || !pad) SetCreationError(QStringLiteral("the gain panel's events do not match"));
}

// The return value tells whether a plan was found and sent; the answers of the single calls to the
// control do not change it.
bool CSiltaGainPanel::SetupGainPanel(const GainPanelScope& scope, uint32_t guiEnableFlags, int extraHeight) {
    if (Control() == nullptr) {
        // Room for the message that says why.
        resize(ContentSize() + QSize(0, extraHeight));
        return false;
    }
    const std::optional<GainPanelPlan> plan = PlanGainPanel(scope, guiEnableFlags);
    // Leaves before the first call, so the control keeps its previous levers and the window its
    // size.
    if (!plan) return false;

    vSetIO(plan->inputs);
    bSetSliderSet(plan->leverCount, plan->leverHeight, plan->phantomRow, plan->padRow);
    // The size is asked for only after the lever set is described, because it has to fit the new
    // levers and rows. The base class's resize handler then gives the control the whole window,
    // extra height included.
    resize(iGetWidth(), iGetHeight() + extraHeight);

    for (int i = 0; i < int(plan->levers.size()); ++i) {
        const GainLeverPlan& lever = plan->levers[size_t(i)];
        // Tests whether the plan holds a switch state, not whether the switch is on: a planned
        // "off" is sent too, and without a state the control's switch is left alone.
        if (lever.phantom) bSetPhantom(i, *lever.phantom);
        if (lever.pad) bSetPAD(i, *lever.pad);
        // A disabled lever still shows the switch states sent above, but gets no slider range,
        // limits or position values.
        if (lever.disabled) {
            bSetGainLeverEnabled(i, false);
            bSetPhantomEnabled(i, false);
            bSetPADEnabled(i, false);
            continue;
        }
        // Without a lever description there is no range to send, and the lever's enabled state is
        // not touched either.
        if (!lever.lever) continue;
        const ConnectorKindLever& kind = *lever.lever;
        bSetSlider(i, kind.start, kind.step, kind.steps, kind.colourSteps, lever.gain);
        if (lever.padLimits) bSetPADLimits(i, true, kPadLimitLower, kPadLimitUpper);
        for (const SliderPositionValue& p : kind.positions) bSetSliderPositionValue(i, p.position, p.value);
        // Here only the two switches are locked; the lever itself can still be moved.
        if (lever.switchesDisabled) {
            bSetPhantomEnabled(i, false);
            bSetPADEnabled(i, false);
        }
    }
    return true;
}

QSize CSiltaGainPanel::ContentSize() const { return {iGetWidth(), iGetHeight()}; }

bool CSiltaGainPanel::bSetSliderSet(int levers, int height, bool phantoms, bool pads) {
    return CallBool(GainPanelDisp::kSetSliderSet, {levers, height, phantoms, pads});
}
bool CSiltaGainPanel::bSetGain(int lever, int value) { return CallBool(GainPanelDisp::kSetGain, {lever, value}); }
bool CSiltaGainPanel::bSetPhantom(int lever, bool on) { return CallBool(GainPanelDisp::kSetPhantom, {lever, on}); }
int CSiltaGainPanel::iGetWidth() const {
    // Pages can reserve this width without asking whether the control exists; a refused call gives
    // 0.
    return HasControl() ? CallLong(GainPanelDisp::kGetWidth, {}, 0) : MissingControlSize().width();
}
int CSiltaGainPanel::iGetHeight() const {
    return HasControl() ? CallLong(GainPanelDisp::kGetHeight, {}, 0) : MissingControlSize().height();
}
void CSiltaGainPanel::vSetGainEnabled(bool enabled) { CallVoid(GainPanelDisp::kSetGainEnabledAll, {enabled}); }
void CSiltaGainPanel::vSetPhantomEnabled(bool enabled) { CallVoid(GainPanelDisp::kSetPhantomEnabledAll, {enabled}); }
bool CSiltaGainPanel::bSetSize(int sizeIndex) { return CallBool(GainPanelDisp::kSetSize, {sizeIndex}); }
int CSiltaGainPanel::iHeight(int sizeIndex, int leverHeight, bool phantoms, bool pads) const {
    if (!HasControl()) return MissingControlSize().height();
    // -1 marks a refusal by the control itself; a missing control has already returned the
    // message's height.
    return CallLong(GainPanelDisp::kHeightOf, {sizeIndex, leverHeight, phantoms, pads}, -1);
}
// -1 rather than 0, so that a refusal cannot be read as size index 0.
int CSiltaGainPanel::iGetSize() const { return CallLong(GainPanelDisp::kGetSize, {}, -1); }
bool CSiltaGainPanel::bSetGainLeverEnabled(int lever, bool enabled) {
    return CallBool(GainPanelDisp::kSetGainLeverEnabled, {lever, enabled});
}
bool CSiltaGainPanel::bSetPhantomEnabled(int lever, bool enabled) {
    return CallBool(GainPanelDisp::kSetPhantomEnabled, {lever, enabled});
}
bool CSiltaGainPanel::bSetSlider(int lever, int start, int step, int steps, int colourSteps, int value) {
    return CallBool(GainPanelDisp::kSetSlider, {lever, start, step, steps, colourSteps, value});
}
bool CSiltaGainPanel::bSetGainLeverReadOnly(int lever, bool readOnly) {
    return CallBool(GainPanelDisp::kSetGainLeverReadOnly, {lever, readOnly});
}
bool CSiltaGainPanel::bSetSliderPositionValue(int lever, int position, int value) {
    return CallBool(GainPanelDisp::kSetSliderPositionValue, {lever, position, value});
}
void CSiltaGainPanel::vSetIO(bool inputs) { CallVoid(GainPanelDisp::kSetIO, {inputs}); }
bool CSiltaGainPanel::bSetPAD(int lever, bool on) { return CallBool(GainPanelDisp::kSetPAD, {lever, on}); }
bool CSiltaGainPanel::bSetPADEnabled(int lever, bool enabled) { return CallBool(GainPanelDisp::kSetPADEnabled, {lever, enabled}); }
void CSiltaGainPanel::vSetPADEnabled(bool enabled) { CallVoid(GainPanelDisp::kSetPADEnabledAll, {enabled}); }
bool CSiltaGainPanel::bSetPADLimits(int lever, bool limits, int lower, int upper) {
    return CallBool(GainPanelDisp::kSetPADLimits, {lever, limits, lower, upper});
}
void CSiltaGainPanel::vSetNightMode(bool night) { CallVoid(GainPanelDisp::kSetNightMode, {night}); }

// A gain of 0 may also mean that the call was refused, for instance without a control.
int CSiltaGainPanel::shGetGain(int lever) const { return CallLong(GainPanelDisp::kGetGain, {lever}, 0); }
bool CSiltaGainPanel::bGetPhantom(int lever) const { return CallBool(GainPanelDisp::kGetPhantom, {lever}); }
bool CSiltaGainPanel::bGetPAD(int lever) const { return CallBool(GainPanelDisp::kGetPAD, {lever}); }

}  // namespace silta
