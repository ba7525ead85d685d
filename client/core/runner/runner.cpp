/*
 * Carries one request from a caller's record to a final true or false. Run completes the record,
 * logs in and sends it, going round again while the log-in is refused; failures that the user can
 * settle go to a second loop in HandleFailure, which puts the answer into the record and resends.
 * The attempts of one run share a Call: its context holds the latest status, and its values are
 * what the record points at in the meantime. The flags value and the last accepted credentials
 * outlast a run and affect the next one.
 */
#include "client/core/runner/runner.h"

#include "client/core/runner/runner_call.h"
#include "client/core/runner/runner_mode.h"
#include "model/protocol/requests.h"
#include "model/wire/server_status.h"

namespace silta {

namespace {

// Not owned: whoever sets a runner must keep it alive until another value, or null, replaces it.
std::atomic<CSiltaRequestRunner*> processRunner{nullptr};

// The record's pointers as the caller set them; the runner points them at values of its
// own call, which must not outlive it.
class RecordPointers {
public:
    // A record may be either kind, both or neither; a failed cast leaves null, and the destructor
    // then skips that part.
    explicit RecordPointers(CSiltaSCommand::CIn& record)
        : point_(dynamic_cast<CSiltaSCommand::CInConnectionPoint*>(&record)),
          setup_(dynamic_cast<CSiltaSCommand::CInGlobalSetup*>(&record)) {
        if (point_) connectionPoint_ = point_->connectionPoint;
        if (setup_) {
            systemSetup_ = setup_->systemSetup;
            inputMap_ = setup_->inputMap;
            multiEmulation_ = setup_->multiEmulation;
        }
    }
    // Runs on each way out of Run, early returns included, because the record may by then point at
    // members of a Call that is gone.
    ~RecordPointers() {
        if (point_) point_->connectionPoint = connectionPoint_;
        if (setup_) {
            setup_->systemSetup = systemSetup_;
            setup_->inputMap = inputMap_;
            setup_->multiEmulation = multiEmulation_;
        }
    }
    RecordPointers(const RecordPointers&) = delete;
    RecordPointers& operator=(const RecordPointers&) = delete;

private:
    CSiltaSCommand::CInConnectionPoint* point_;
    CSiltaSCommand::CInGlobalSetup* setup_;
    const CSiltaConnectionPoint* connectionPoint_ = nullptr;
    const CSiltaSystemSetup* systemSetup_ = nullptr;
    const CSiltaAudioInputMap* inputMap_ = nullptr;
    const uint32_t* multiEmulation_ = nullptr;
};

}  // namespace

// Without options, server or ui it returns false and shows nothing. The other environment members
// may be empty, so each function is tested before it is called.
bool CSiltaRequestRunner::Run(CSiltaSCommand::CIn& record, const ReplyTarget& target, int mode) {
    if (!env_.options || !env_.server || !env_.ui) return false;
    // Must come before anything that repoints the record, since it keeps the values found at this
    // moment.
    const RecordPointers restore(record);
    Call call(record, mode);
    if (auto* authorized = dynamic_cast<CSiltaSCommand::CInAuthorization*>(&record)) {
        authorized->user = env_.options;
    }
    CSiltaNetwork* document = env_.activeNetwork ? env_.activeNetwork() : nullptr;
    call.context.request = &record;
    call.context.target = target;
    call.context.server = env_.server;
    call.context.session = env_.session;
    call.context.network = document;

    if (!IsRunnerMode(mode)) {
        // Nothing is sent in an unknown mode; the reporter is called directly so that the message
        // shown next belongs to this status.
        call.context.status = kStatusRequestNotBuilt;
        (void)call.reporter(call.context);
        ShowCallMessage(call);
        return false;
    }
    if (call.point) {
        // The document's device is copied under its lock: the request is written on
        // another thread.
        const CSiltaConnectionPoint* documentPoint = nullptr;
        if (document) {
            CSiltaNetworkLock lock(*document);
            if (document->connectionPointPresent) {
                call.connectionPoint = document->connectionPoint;
                documentPoint = &call.connectionPoint;
            }
        }
        // The flags carry over between requests: ApplyRunnerMode is given the last value, and what
        // it leaves is stored for later calls.
        uint8_t flags = flagsValue_.load();
        ApplyRunnerMode(*call.point, mode, flags, document != nullptr, documentPoint);
        flagsValue_.store(flags);
    }

    // The first pass uses known credentials without asking; a later one follows a refusal and
    // prompts. Cancelling that prompt leaves AccessDenied in the status, so the switch below
    // returns false with no further message.
    for (bool retry = false;; retry = true) {
        if (!LogIn(retry)) break;
        // Read again in each pass, so an attempt follows the session's state after the prompt, not
        // before it.
        const bool online = env_.sessionRunning && env_.sessionRunning();
        if (!Attempt(call, online)) break;
        if (ServerStatus{call.context.status} != ServerStatus::AccessDenied) break;
        // The server took these credentials when the session started (this one, or offline
        // the last one, whose privileges the client still holds): a User refused now lacks
        // the right, and asking the password again would not help.
        if ((online || WereAccepted()) && !env_.server->Privileges().IsAdministrator()) {
            (void)env_.ui->ShowMessage(u"Access denied: the account \"" + env_.options->name +
                                           u"\" does not have the right to do this.",
                                       kStyleWarning);
            return false;
        }
    }
    bool succeeded = false;
    switch (call.context.status) {
        case uint8_t(ServerStatus::Success):
            succeeded = true;
            break;
        case uint8_t(ServerStatus::AccessDenied):
        case kStatusNotRun:
            return false;
        default:
            succeeded = HandleFailure(call);
            break;
    }
    // Only a session's start tells the account's category: kept with the credentials it
    // came for.
    if (succeeded && env_.sessionRunning && env_.sessionRunning())
        accepted_ = AcceptedCredentials{*env_.options, env_.server->Host(), env_.server->Port()};
    return succeeded;
}

// Compares only the user part of the options, so a change to another option does not matter, but a
// new host or port does: credentials accepted on port 5000 do not count after a switch to port
// 5001.
bool CSiltaRequestRunner::WereAccepted() const {
    return accepted_ && accepted_->user == static_cast<const CSiltaUser&>(*env_.options) &&
           accepted_->host == env_.server->Host() && accepted_->port == env_.server->Port();
}

// A cancelled prompt returns before anything is written, so the old credentials stay. After OK the
// options are filled first, because SetUser takes the account from them.
bool CSiltaRequestRunner::LogIn(bool retry) {
    CSiltaOptions& options = *env_.options;
    if (!retry && options.CredentialsKnown) return true;
    CSiltaLoginFields fields{options.name, options.password, options.RememberPassword != 0};
    if (!env_.ui->LogIn(fields, retry)) return false;
    options.name = std::move(fields.userName);
    options.password = std::move(fields.password);
    options.CredentialsKnown = true;
    options.RememberPassword = fields.rememberPassword ? 1 : 0;
    env_.server->SetUser(options);
    return true;
}

// The result of ExecuteRequest is dropped because callers read the outcome from
// call.context.status. The work refers to the call by reference, so it must be finished when
// RunWithProgress returns.
bool CSiltaRequestRunner::Attempt(Call& call, bool online) {
    const auto work = [&call] { (void)ExecuteRequest(call.context, call.reporter); };
    if (online) {
        work();
        return true;
    }
    return env_.ui->RunWithProgress(work);
}

void CSiltaRequestRunner::ShowCallMessage(const Call& call) {
    const std::u16string note =
        call.record.failureNote ? call.record.failureNote(call.context.status, call.data.failedInstruction) : u"";
    if (note.empty()) {
        (void)env_.ui->ShowMessage(call.context.messageText, call.context.messageStyle);
        return;
    }
    (void)env_.ui->ShowMessage(call.context.messageText + u"\n\n" + note, call.context.messageStyle);
}

// The inner block releases the document's lock before markDocumentModified, so the callback does
// not run under it.
void CSiltaRequestRunner::RememberDevice(const CSiltaConnectionPoint& point) {
    CSiltaNetwork* document = env_.activeNetwork ? env_.activeNetwork() : nullptr;
    if (!document) return;
    {
        CSiltaNetworkLock lock(*document);
        document->connectionPoint = point;
        document->connectionPointPresent = 1;
    }
    if (env_.markDocumentModified) env_.markDocumentModified();
}

bool CSiltaRequestRunner::HandleFailure(Call& call) {
    // Taken once on entry, before a device choice in the loop can set the pointer. These modes
    // offer no choice: the message is shown and the request ends.
    const bool pointGiven = call.point && call.point->connectionPoint;
    if (call.mode == kRunnerReuseFlags || (call.mode == kRunnerChosenDeviceWrite && pointGiven)) {
        ShowCallMessage(call);
        return false;
    }
    ISiltaRunnerUi& ui = *env_.ui;
    for (;;) {
        RequestContext& context = call.context;
        switch (ServerStatus{context.status}) {
            case ServerStatus::Success:
                return true;
            case ServerStatus::NetworkDiffers: {
                if (ui.ShowMessage(context.messageText, context.messageStyle) != RunnerAnswer::kYes) return false;
                // Adds the force bit and keeps the others. Storing it matters within this call
                // too: if the resend ends in DeviceList, that case reloads the stored value and
                // the consent is not lost.
                const uint8_t flags = uint8_t(flagsValue_.load() | kFlagForce);
                flagsValue_.store(flags);
                if (call.point) call.point->flags = flags;
                break;
            }
            case ServerStatus::DeviceList: {
                if (!call.point) {
                    ShowCallMessage(call);
                    return false;
                }
                CSiltaDeviceChoice choice;
                if (!ui.ChooseDevice(call.mode, call.data.foundDevices, choice) ||
                    choice.index >= call.data.foundDevices.size()) {
                    return false;
                }
                // Copied out of the found devices, which belong to the report data of the
                // attempts, so the record's pointer does not depend on that list during the
                // resend.
                call.connectionPoint = call.data.foundDevices[choice.index].connectionPoint;
                call.point->connectionPoint = &call.connectionPoint;
                call.point->flags = flagsValue_.load();
                if (choice.remember) RememberDevice(call.connectionPoint);
                break;
            }
            case ServerStatus::DevicesAbsent: {
                auto* absent = dynamic_cast<CSiltaSCommand::CInAbsentDevices*>(&call.record);
                if (!absent) {
                    ShowCallMessage(call);
                    return false;
                }
                const CSiltaAbsentDevicesAnswer answer = ui.AskAbsentDevices(context.messageText);
                // For example, discard without remember sends 0 and 0; keeping the devices and
                // remembering it sends 1 and 1.
                absent->absentDevicesMode = answer.discard ? 0 : 1;
                absent->remember = answer.remember ? 1 : 0;
                break;
            }
            case ServerStatus::SetupDisagrees: {
                bool resend = false;
                // HandleConflicts has already shown a message whenever it returns false, so none
                // is added here.
                if (!HandleConflicts(call, resend) || !resend) return false;
                break;
            }
            default:
                ShowCallMessage(call);
                return false;
        }
        // Every resend goes behind the progress run, online too. One that cannot start
        // ends the request rather than offer the same choice again.
        if (!env_.ui->RunWithProgress([&call] { (void)ExecuteRequest(call.context, call.reporter); })) return false;
    }
}

void SetProcessRequestRunner(CSiltaRequestRunner* runner) { processRunner.store(runner); }

CSiltaRequestRunner* GetProcessRequestRunner() { return processRunner.load(); }

// Until a runner is set, a request simply fails with false and no message.
bool CSiltaSCommand::CIn::Run(const ReplyTarget& target, int mode) {
    CSiltaRequestRunner* runner = GetProcessRequestRunner();
    return runner && runner->Run(*this, target, mode);
}

}  // namespace silta
