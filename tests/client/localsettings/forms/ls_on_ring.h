#pragma once
// The editors against the real SiltaServer -debug on a simulated ring: a headless client whose
// runner the requests go through, an open configuration document, and OpenEditor, which runs
// the real openers (requests 8 and 18) and hands the test the editor's dialog instead of a
// modal loop. Message boxes go to `prompt`; Paste's chooser to `chooseDevice`; `steps` run just
// before the editor's own requests, to place another client's between them.

#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <memory>
#include <utility>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/ls_openers.h"
#include "client/localsettings/logic/ls_requests.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {

// What a test runs just before an editor host sends a write or a read of the device.
struct LsRequestSteps {
    std::function<void()> beforeWrite;
    std::function<void(ISiltaLsHost::ReadWhy)> beforeRead;
};

class LsOnRing : public ::testing::Test {
protected:
    // The editor's host on screen, running `steps` before its requests.
    class SteppedQtHost : public CSiltaLsQtHost {
    public:
        SteppedQtHost(Services services, const LsRequestSteps& steps)
            : CSiltaLsQtHost(std::move(services), nullptr), steps_(steps) {}
        bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint* point,
                           bool withEmulation) override {
            if (steps_.beforeWrite) steps_.beforeWrite();
            return CSiltaLsQtHost::WriteSettings(s, mode, point, withEmulation);
        }
        ReadAgain ReadSettingsAgain(const CSiltaLocalSettings& read, LsMode mode, ReadWhy why,
                                    LocalSettingsReply& reply) override {
            if (steps_.beforeRead) steps_.beforeRead(why);
            return CSiltaLsQtHost::ReadSettingsAgain(read, mode, why, reply);
        }

    private:
        const LsRequestSteps& steps_;
    };

    explicit LsOnRing(const char* ringText = kThreeDeviceRing) : ring(ringText), client(ring.Port()) {
        client.options.name = u"Administrator";
        client.options.password = kAdminPassword;
        client.options.CredentialsKnown = true;
        SetProcessRequestRunner(&client.runner());
    }

    // The runner's own messages so far (failures name their status here).
    std::string RunnerMessages() const {
        std::string out;
        for (const auto& m : client.ui.messages) out += QString::fromStdU16String(m.text).toStdString() + "\n";
        return out;
    }
    ~LsOnRing() override { SetProcessRequestRunner(nullptr); }

    using Makers = std::function<std::unique_ptr<CSiltaLocalSettingsEditorModel>(LsEditorKind)>;
    using FormMaker = std::function<std::unique_ptr<CSiltaLsForm>(CSiltaLocalSettingsEditorModel&)>;
    using Drive = std::function<void(CSiltaLocalSettingsBaseDlg&, CSiltaLocalSettingsEditorModel&)>;

    // Opens the editor of the device on the port (`network` false) or of ring slot `slot`,
    // shows its dialog and runs `drive` on it. Empty makers: the registries. 1 when shown.
    int OpenEditor(bool network, uint8_t slot, const Drive& drive, const Makers& makeModel = {},
                   const FormMaker& makeForm = {}) {
        CSiltaLsOpenServices services;
        services.activeConfiguration = [this]() -> CSiltaNetwork* { return document ? &client.doc.network : nullptr; };
        services.online = [this] { return client.session.IsRunning(); };
        services.message = [this](const std::u16string& text, uint32_t style) {
            prompt.Message(nullptr, QString::fromStdU16String(text), style);
        };
        services.makeModel = makeModel;
        services.show = [&](CSiltaLocalSettingsEditorModel& model, CSiltaLocalSettingsEditorModel::Inputs inputs) {
            SteppedQtHost host({&prompt, [this] { return client.session.IsRunning(); },
                                [this](QDialog& d) { return chooseDevice ? chooseDevice(d) : int(QDialog::Rejected); },
                                {}},
                               steps);
            std::unique_ptr<CSiltaLsForm> form = makeForm ? makeForm(model) : MakeEditorForm(model);
            ASSERT_TRUE(form) << "no form for the editor";
            model.Open(host, std::move(inputs));
            CSiltaLocalSettingsBaseDlg dialog(model, std::move(form));
            host.SetParent(&dialog);
            dialog.show();
            lastKind = model.kind();
            if (drive) drive(dialog, model);
        };
        const int networkFlag = network ? 1 : 0;
        return EditDeviceLocalSettings(services, networkFlag, slot);
    }

    // What the device on the port, or ring slot `slot`, holds now (the real reads).
    std::optional<CSiltaLocalSettings> ReadBack(bool network = false, uint8_t slot = 255) {
        LocalSettingsReply reply;
        const bool read = network ? RunLocalSettingsNetworkRead(slot, reply) : RunLocalSettingsRead(reply);
        if (!read) return std::nullopt;
        return reply.settings;
    }

    SimulatedServer ring;
    Client client;
    LsRequestSteps steps;
    CSiltaScriptedPrompt prompt;
    bool document = true;
    std::function<int(QDialog&)> chooseDevice;
    std::optional<LsEditorKind> lastKind;
};

}  // namespace silta::test
