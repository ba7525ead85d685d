// The inputs page's edits: every one writes through the same frame, then updates the
// page's own controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <optional>

#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

// Runs on each change of the text, not just when editing ends. The row range is checked by Edit,
// which also refuses the write when the device no longer fits the rows.
void CSiltaInputsForm::ApplyName(int row) {
    if (updating_) return;
    const std::u16string text = rows_[size_t(row)].name->text().toStdU16String();
    const bool written = Edit(row, [&](CSiltaDevice& device, int c) {
        device.SetName(c, text);
        return kChannelFlagName;
    });
    // Labels elsewhere go stale only if the model took the name.
    if (written) MarkNameRefreshes();
}

void CSiltaInputsForm::ApplyPhantom(int row) {
    if (updating_ || row < 0 || row >= cache_.rowCount) return;
    const bool on = rows_[size_t(row)].phantom->isChecked();
    const bool written = Edit(row, [&](CSiltaDevice& device, int c) {
        device.SetPhantom(c, on ? 1 : 0);
        return kChannelFlagPhantom;
    });
    // The box is the source here, so only the panel's switch has to follow; OnPhantomChanged does
    // the reverse.
    if (written) (void)panel_->bSetPhantom(row, on);
}

void CSiltaInputsForm::ApplyGainSelection(int row) {
    if (updating_ || row < 0 || row >= cache_.rowCount) return;
    QComboBox& combo = *rows_[size_t(row)].gain;
    // The new choice becomes the selection that a later typed text without a match falls back to.
    savedSelection_ = combo.currentIndex();
    const std::optional<int> gain = ComboItemGain(combo, savedSelection_);
    // An item that carries no gain writes nothing.
    if (!gain) return;
    // Shares the lever's path for the model write and the automatic PAD; the lever itself is moved
    // afterwards, as that path assumes it already stands at the gain.
    OnGainChanged(row, *gain);
    (void)panel_->bSetGain(row, *gain);
}

void CSiltaInputsForm::OnGainChanged(int lever, int gain) {
    if (updating_ || lever < 0 || lever >= cache_.rowCount) return;
    SelectGain(lever, gain);
    const uint32_t flags = host_.Options().GUIEnableFlags;
    // Carries the PAD out of the edit, and stays empty when it did not switch, so the panel is
    // touched only on a real change.
    std::optional<bool> padSwitched;
    (void)Edit(lever, [&](CSiltaDevice& device, int c) {
        device.SetGain(c, int8_t(gain));
        // Without the PAD function the PAD follows the gain.
        if (HasAutomaticPad(device.GetConnectorKind(c), flags)) {
            const bool pad = AutomaticPadFor(gain);
            if (pad != (device.GetPad(c) != 0)) {
                device.SetPad(c, pad ? 1 : 0);
                padSwitched = pad;
            }
        }
        // One flag covers gain and PAD, so a PAD switched along with the gain needs no second one.
        return kChannelFlagGainPad;
    });
    if (padSwitched) (void)panel_->bSetPAD(lever, *padSwitched);
}

void CSiltaInputsForm::OnPhantomChanged(int lever, bool on) {
    if (updating_ || lever < 0 || lever >= cache_.rowCount) return;
    {
        const bool updating = updating_;
        // Keeps the box's toggled signal from writing the same value a second time through
        // ApplyPhantom.
        updating_ = true;
        rows_[size_t(lever)].phantom->setChecked(on);
        updating_ = updating;
    }
    (void)Edit(lever, [&](CSiltaDevice& device, int c) {
        device.SetPhantom(c, on ? 1 : 0);
        return kChannelFlagPhantom;
    });
}

void CSiltaInputsForm::OnPADChanged(int lever, bool on) {
    if (updating_ || lever < 0 || lever >= cache_.rowCount) return;
    int gain = 0;
    int channel = -1;
    const bool written = Edit(lever, [&](CSiltaDevice& device, int c) {
        device.SetPad(c, on ? 1 : 0);
        // The same travel seen from the other side of the PAD, kept on the lever's range.
        gain = GainAfterPadSwitch(device.GetGain(c), on);
        // Gain and PAD are written within one edit, so under the lock nobody sees the new PAD with
        // the old gain.
        device.SetGain(c, int8_t(gain));
        channel = c;
        return kChannelFlagGainPad;
    });
    if (!written) return;
    (void)panel_->bSetGain(lever, gain);
    // The list must hold the gains for the new PAD state before the gain is selected in it.
    // Caching that state then spares the next refresh from filling the list again.
    RefillPadList(lever, on);
    (void)padCache_.Set(channel, on ? 1 : 0);
    SelectGain(lever, gain);
}

}  // namespace silta
