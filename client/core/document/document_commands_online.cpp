// Going online and offline, receiving and sending the configuration, and the server's
// online mode: the document commands that send requests.

#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/document/document_commands.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/macro_host.h"
#include "client/core/session/start_replaced.h"
#include "client/core/runner/runner_mode.h"

namespace silta {

namespace {

// Synchronizing is set for the steps of going online and receiving, and cleared however
// they end, so that a cancelled prompt does not leave it set for the next close.
class SynchronizingScope {
public:
    explicit SynchronizingScope(CSiltaDocTqs& document) : document_(document) { document_.synchronizing = 1; }
    ~SynchronizingScope() { document_.synchronizing = 0; }
    SynchronizingScope(const SynchronizingScope&) = delete;
    SynchronizingScope& operator=(const SynchronizingScope&) = delete;

private:
    CSiltaDocTqs& document_;
};

// The absent-devices answer bytes of a request that leaves the choice to the server.
void LeaveAbsentDevicesToServer(CSiltaSCommand::CInAbsentDevices& in) {
    in.absentDevicesMode = 255;
    in.remember = 0;
}

template <class Record>
bool RunNetworkWrite(CSiltaNetwork& network) {
    Record in;
    in.network = &network;
    return in.Run({}, kRunnerOrdinary);
}

}  // namespace

void CSiltaDocumentCommands::OnOnlineMode() {
    if (host_.IsOnline()) {
        GoOffline();
    } else {
        GoOnline();
    }
}

void CSiltaDocumentCommands::GoOnline() {
    SynchronizingScope synchronizing(document_);
    if (!document_.SaveModified()) return;
    if (options_.AutoClearLog == 1) host_.ClearLog();
    if (WorkstationMode()) {
        CSiltaSCommandSetServerOnlineWS::CIn in;
        in.network = &document_.network;
        LeaveAbsentDevicesToServer(in);
        if (!in.Run({}, kRunnerOrdinary)) return;
    }
    // On success the reply has replaced the network and the session runs.
    CSiltaPlanValues plan;
    {
        CSiltaNetworkLock lock(document_.network);
        plan = NotePlanValues(document_.network);
    }
    CSiltaSCommandSetModeOnline::CIn in;
    SetModeOnlineTarget target{&document_.network, {}};
    (void)in.Run(&target, kRunnerOrdinary);

    ISiltaDocumentHost& views = document_.Host();
    views.SetModifiedFlag(true);
    views.UpdateAllViews(kHintStructureChanged, nullptr);
    if (!host_.IsOnline()) return;
    bool networkOnline = false;
    {
        CSiltaNetworkLock lock(document_.network);
        networkOnline = document_.network.online != 0;
    }
    if (!networkOnline) {
        const std::u16string_view text =
            WorkstationMode() ? kServerNetworkOfflineWorkstationLog : kServerNetworkOfflineLog;
        host_.Log({std::u16string(text), std::u16string(kLogWarning), 1});
    } else {
        LogStartReplaced(plan);
    }
    ReportTriggerFailures();
}

void CSiltaDocumentCommands::LogStartReplaced(const CSiltaPlanValues& plan) {
    std::vector<std::u16string> lines;
    {
        CSiltaNetworkLock lock(document_.network);
        lines = StartReplacedLines(plan, document_.network);
    }
    for (std::u16string& line : lines) host_.Log({std::move(line), std::u16string(kLogWarning), 1});
}

void CSiltaDocumentCommands::ReportTriggerFailures() {
    const bool port = host_.OpenTriggerPort(document_.triggerSetup);
    const bool midi = host_.OpenTriggerMidiInput(document_.triggerSetup);
    std::u16string_view text;
    if (!port && !midi) {
        text = kBothTriggersFailed;
    } else if (!port) {
        text = kRs232TriggersFailed;
    } else if (!midi) {
        text = kMidiTriggersFailed;
    } else {
        return;
    }
    document_.Host().ShowMessage(text, DocumentMessageIcon::kWarning);
}

void CSiltaDocumentCommands::OnCloseDocument() {
    CloseAutocalibrateDlg();
    document_.AbandonMacroRecording();
    if (host_.IsOnline()) {
        if (WorkstationMode()) {
            CSiltaSCommandSetServerOffline::CIn in;
            (void)in.Run({}, kRunnerOrdinary);
        }
        host_.CloseTriggerPort();
        host_.CloseTriggerMidiInput();
        host_.StopSession();
    }
    host_.HideAllFloaters();
    if (ISiltaMacroHost* macros = document_.Host().GetMacroHost()) {
        macros->ClearMacroButtonCaptions();
        macros->DestroyAllMacroButtons();
    }
}

void CSiltaDocumentCommands::GoOffline() {
    if (WorkstationMode()) {
        CSiltaSCommandSetServerOffline::CIn in;
        (void)in.Run({}, kRunnerOrdinary);
    }
    host_.CloseTriggerPort();
    host_.CloseTriggerMidiInput();
    CloseAutocalibrateDlg();
    // The session threads end before the views are told.
    host_.StopSession();
    ISiltaDocumentHost& views = document_.Host();
    views.UpdateAllViews(kHintValuesChanged, nullptr);
    views.UpdateAllViews(kHintOnlineModeStarted, nullptr);
}

void CSiltaDocumentCommands::OnReceive() {
    SynchronizingScope synchronizing(document_);
    if (!document_.SaveModified()) return;
    CSiltaNetwork& network = document_.network;
    if (WorkstationMode()) {
        CSiltaSCommandNetworkReadWS::CIn in;
        in.network = &network;
        LeaveAbsentDevicesToServer(in);
        (void)in.Run(&network, kRunnerOrdinary);
    } else {
        // The request is written on the runner's worker thread: it gets a copy of the map,
        // not a pointer into the network the reply replaces.
        CSiltaAudioInputMap map;
        {
            CSiltaNetworkLock lock(network);
            map = network.globalSetup.inputMap;
        }
        CSiltaSCommandNetworkRead::CIn in;
        in.inputMap = &map;
        (void)in.Run(&network, kRunnerOrdinary);
    }
    ISiltaDocumentHost& views = document_.Host();
    views.SetModifiedFlag(true);
    views.UpdateAllViews(kHintStructureChanged, nullptr);
}

void CSiltaDocumentCommands::Send(bool all) {
    if (!host_.AskYesNo(kSendQuestion)) return;
    CSiltaNetwork& network = document_.network;
    if (WorkstationMode()) {
        (void)(all ? RunNetworkWrite<CSiltaSCommandNetworkWriteAllWS::CIn>(network)
                   : RunNetworkWrite<CSiltaSCommandNetworkWriteWS::CIn>(network));
    } else {
        (void)(all ? RunNetworkWrite<CSiltaSCommandNetworkWriteAll::CIn>(network)
                   : RunNetworkWrite<CSiltaSCommandNetworkWrite::CIn>(network));
    }
}

void CSiltaDocumentCommands::OnServerOnline() {
    bool serverOnline = false;
    {
        CSiltaNetworkLock lock(document_.network);
        serverOnline = document_.network.online != 0;
    }
    // The check follows the network's online byte, which the next update changes.
    if (serverOnline) {
        CSiltaSCommandSetServerOffline::CIn in;
        (void)in.Run({}, kRunnerOrdinary);
    } else {
        // Noted before the request: the Start's network may arrive before its reply is read.
        if (host_.IsOnline()) {
            CSiltaPlanValues plan;
            {
                CSiltaNetworkLock lock(document_.network);
                plan = NotePlanValues(document_.network);
            }
            host_.ExpectStart(std::move(plan));
        }
        CSiltaSCommandSetServerOnline::CIn in;
        LeaveAbsentDevicesToServer(in);
        if (!in.Run({}, kRunnerOrdinary)) host_.ExpectStart(std::nullopt);
    }
}

}  // namespace silta
