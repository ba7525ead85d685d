/*
 * Walks the registered editor kinds, opens each on a made-up settings record and passes the
 * finished dialog to the caller's callback, which does the showing and grabbing. Each picture gets
 * its own model, host and form, while one scripted prompt and one network serve them all. The
 * network stays empty during the editors and gets its two devices only for the device writing
 * dialog at the end.
 */
#include "tests/client/window/shots/local_settings_shots.h"

#include <QDialog>

#include "client/localsettings/forms/device_writing_dialog.h"
#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "model/device/device.h"
#include "model/traits/device_type_traits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// A type code each editor serves.
DeviceTypeCode LsShotType(LsEditorKind kind) {
    // Indexed by the value of the editor kind, so the entries must follow the order of
    // LsEditorKind: the kind with value 0 gets type 5, the next type 9. Too many entries would not
    // compile, but a missing one would silently leave a type of 0 at the end.
    static constexpr DeviceTypeCode kTypes[kLsEditorKindCount] = {5,  9,  17, 65, 15, 16,  66,  18,  32,
                                                                  106, 46, 61, 62, 67, 118, 119, 68, 103};
    return kTypes[size_t(kind)];
}

// Lower case with hyphens for spaces: an editor named "Two Words" in mode "device" would give
// dialog-local-settings-two-words-device.
QString LsShotName(LsEditorKind kind, const char* mode) {
    QString name = QString::fromStdU16String(std::u16string(EditorKindName(kind))).toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("dialog-local-settings-%1-%2").arg(name, QString::fromLatin1(mode));
}

// A record in the family's own codings where a fresh record's defaults are not offered: the
// card satellite's own module in slot 0, a console card, the HJ6-TP's "Int".
CSiltaLocalSettings LsShotSettings(DeviceTypeCode type) {
    CSiltaLocalSettings s(type);
    if (IsCardSatelliteType(type)) s.modules[0].kind = GetModuleKindOfType(type);
    if (type == 15 || type == 16 || type == 66) s.consoleCard = {0, 0};
    if (type == 67) s.clockSource = 1;
    // Fixed identity and revisions, so the pictures show the same values on every run.
    s.id = 2;
    s.hardwareRevision = 100;
    s.firmwareRevision = 221;
    s.serialNumber = {'A', 1, 0, 7};
    return s;
}

}  // namespace

void GrabLocalSettingsDialogs(QWidget* parent, const std::function<void(const QString&, QDialog&)>& grab) {
    CSiltaScriptedPrompt prompt;
    CSiltaNetwork configuration;
    for (LsEditorKind kind : RegisteredEditorKinds()) {
        const DeviceTypeCode type = LsShotType(kind);
        for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
            // A type can open a different editor in one of the modes. Such a pair is skipped, so a
            // kind yields two, one or no online pictures.
            if (OnlineEditorKind(type, mode) != kind) continue;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
            if (!model) continue;
            // Declared after the model and before the dialog: locals are destroyed in reverse, so
            // the dialog goes first, while the host and model it works with still exist.
            CSiltaLsQtHost host({&prompt, {}, {}, [](auto&&...) { return false; }}, parent);
            std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
            if (!form) continue;
            CSiltaLocalSettingsEditorModel::Inputs in;
            in.settings = LsShotSettings(type);
            in.mode = mode;
            // Editors that take no configuration get null; the others see the network while it is
            // still empty.
            in.configuration = EditorTakesConfiguration(kind) ? &configuration : nullptr;
            model->Open(host, in);
            CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form), parent);
            grab(LsShotName(kind, mode == LsMode::kDevice ? "device" : "network"), dialog);
        }
        if (OfflineEditorKind(type) == kind) {
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
            // Without a model there is no form either, so the one test below covers both failures.
            std::unique_ptr<CSiltaLsForm> form = model ? MakeEditorForm(*model) : nullptr;
            if (!form) continue;
            CSiltaLsQtHost host({&prompt, {}, {}, {}}, parent);
            CSiltaLocalSettings row = LsShotSettings(type);
            model->OpenOffline(host, row, false, 32);
            CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, std::move(form), parent);
            grab(LsShotName(kind, "offline"), dialog);
        }
    }
    {
        // The HJ6-TP is planned in the generic editor, with its own ports.
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OfflineEditorKind(67));
        std::unique_ptr<CSiltaLsForm> form = model ? MakeEditorForm(*model) : nullptr;
        if (form) {
            CSiltaLsQtHost host({&prompt, {}, {}, {}}, parent);
            CSiltaLocalSettings row = LsShotSettings(67);
            // Set over the common record before OpenOffline, so that the editor opens with these
            // two modules already in place.
            row.modules[0] = {7, 0};
            row.modules[1] = {10, 3};
            model->OpenOffline(host, row, false, 32);
            CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, std::move(form), parent);
            grab(QStringLiteral("dialog-local-settings-generic-hj6-tp-offline"), dialog);
        }
    }
    {
        CSiltaNetworkLock lock(configuration);
        // The second device is tried only if the first was accepted, and the names are set only
        // when both exist. The lock is released before the dialog is built on this network.
        if (configuration.SetDevice(5, 0) && configuration.SetDevice(61, 3)) {
            configuration.GetDevice(0)->SetName(u"Front of house");
            configuration.GetDevice(3)->SetName(u"Stage box");
        }
    }
    // The callback writes nothing and answers false.
    CSiltaWriteDlg writing(configuration, &prompt, parent, [](const CSiltaLocalSettings&) { return false; });
    grab(QStringLiteral("dialog-device-writing"), writing);
}

}  // namespace silta::test
