/*
 * Puts the model's questions on screen and carries its reads and writes to the server. Services
 * that were passed in are used first; the modal run, the write and the read fall back to the real
 * ones when empty. Prompt and online have no fallback: without them a question counts as cancelled
 * and the client as offline.
 */
#include "client/localsettings/forms/ls_qt_host.h"

#include "client/localsettings/forms/ls_busy.h"

#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/logic/ls_requests.h"
#include "client/widgets/prompt.h"
#include "client/widgets/qt_text.h"

namespace silta {

RunnerAnswer CSiltaLsQtHost::Message(const std::u16string& text, uint32_t style) {
    if (!services_.prompt) return RunnerAnswer::kCancel;
    return RunnerAnswer(services_.prompt->Message(parent_, ToQString(text), style));
}

std::optional<uint8_t> CSiltaLsQtHost::ChooseDevice(const std::vector<uint8_t>& candidates, uint8_t preselected) {
    CSiltaChooseDeviceDlg dialog(candidates, preselected, parent_);
    const int result = services_.runDialog ? services_.runDialog(dialog) : dialog.exec();
    // A dialog accepted with no device picked counts as no choice, the same as a cancelled one.
    if (result != QDialog::Accepted || dialog.ChosenId() == CSiltaChooseDeviceDlg::kNone) return std::nullopt;
    return dialog.ChosenId();
}

bool CSiltaLsQtHost::Online() const { return services_.online && services_.online(); }

bool CSiltaLsQtHost::WriteSettings(const CSiltaLocalSettings& settings, LsMode mode,
                                   const CSiltaConnectionPoint* point, bool withEmulation) {
    // Lives until the request has returned, so the editor stays disabled for the whole of it.
    CSiltaLsBusy busy(parent_, QStringLiteral("Writing the device..."));
    if (services_.write) return services_.write(settings, mode, point);
    return RunEditorWrite(settings, mode, point, withEmulation);
}

bool CSiltaLsQtHost::ServerPortIsCom() {
    // A test's own write has no server behind it.
    if (services_.write) return false;
    return RunServerPortIsCom();
}

ISiltaLsHost::ReadAgain CSiltaLsQtHost::ReadSettingsAgain(const CSiltaLocalSettings& read, LsMode mode, ReadWhy why,
                                                          LocalSettingsReply& reply) {
    // Tested before the busy guard is made, so a read that will not take place does not flash the
    // wait cursor.
    if (!services_.read && services_.write) return ReadAgain::kNotAvailable;
    CSiltaLsBusy busy(parent_, QStringLiteral("Reading the device..."));
    if (services_.read) return services_.read(read, mode, why, reply);
    return RunEditorReadAgain(read, mode, why == ReadWhy::kAfterWrite, reply) ? ReadAgain::kRead : ReadAgain::kFailed;
}

}  // namespace silta
