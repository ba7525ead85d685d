#include "server/core/container.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "script/reader/script_text_file.h"
#include "script/writers/script_file_frames.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/core/container_update.h"

namespace silta {
namespace {

std::string_view ProblemText(ScriptLoadProblem problem) {
    switch (problem) {
    case ScriptLoadProblem::kParseFailed: return "it does not parse";
    case ScriptLoadProblem::kFutureVersion: return "its script version is newer than this server's";
    case ScriptLoadProblem::kUnsupportedVersion: return "its script version is not supported";
    case ScriptLoadProblem::kCompileFailed: return "a statement does not compile";
    case ScriptLoadProblem::kNoEntryBlock: return "it has no default configuration block";
    }
    return "it cannot be used";
}

}  // namespace

CSiltaServerConfiguration::CSiltaServerConfiguration(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)) {}

bool CSiltaServerConfiguration::WriteNetworkBlock(CSiltaDataBuffer& b) const {
    CSiltaNetworkLock lock(network_);
    return network_.WriteNetworkBlock(b);
}

bool CSiltaServerConfiguration::WriteUpdateBlock(CSiltaDataBuffer& b) const {
    CSiltaNetworkLock lock(network_);
    return network_.WriteUpdateBlock(b);
}

bool CSiltaServerConfiguration::FillUpdate(CSiltaBufferCommand& notification,
                                           std::optional<CSiltaBufferCommand>* fullNetwork) {
    return silta::FillUpdate(network_, notification, fullNetwork);
}

bool CSiltaServerConfiguration::ReadNetworkBlock(CSiltaDataBuffer& b) {
    CSiltaNetworkLock lock(network_);
    return network_.ReadNetworkBlock(b);
}

void CSiltaServerConfiguration::CopyFrom(const CSiltaNetwork& sent) {
    CSiltaNetworkLock sentLock(sent);
    CSiltaNetworkLock lock(network_);
    (void)CopyTo(sent, network_);
}

bool CSiltaServerConfiguration::CopyDevice(const CSiltaDevice& source) {
    CSiltaNetworkLock lock(network_);
    return silta::CopyDevice(network_, source);
}

void CSiltaServerConfiguration::SetOnline(bool online) {
    CSiltaNetworkLock lock(network_);
    silta::SetOnline(network_, online);
}

ScriptLoadResult CSiltaServerConfiguration::LoadScript() {
    const std::filesystem::path path = ScriptPath();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return ScriptLoadResult::kMissing;

    const auto bytes = ReadWholeFile(path);
    std::u16string text;
    std::optional<ScriptLoadProblem> problem;
    std::string_view why;
    if (!bytes) {
        why = "it cannot be read";
    } else if (!DecodeScriptText(*bytes, text)) {
        why = "it is not UTF-16 text with one byte-order mark";
    } else {
        CSiltaNetworkLock lock(network_);
        problem = ApplyServerConfigurationScript(text, network_);
        if (problem) why = ProblemText(*problem);
    }
    if (!why.empty()) {
        std::u16string kept;
        {
            CSiltaNetworkLock lock(network_);
            WriteServerConfigurationScript(network_, kept);
        }
        {
            std::scoped_lock save(saveLock_);
            keptText_ = std::move(kept);
        }
        keepUnreadable_ = true;
        LogError("The configuration script " + path.string() + " was not loaded: " + std::string(why) +
                 ". The configuration is left as it was; the file is kept until the configuration changes.");
        return ScriptLoadResult::kUnreadable;
    }
    keepUnreadable_ = false;
    {
        // Shown as set until each device's first read says what it holds.
        CSiltaNetworkLock lock(network_);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            if (CSiltaDevice* device = network_.GetDevice(slot)) device->shownFromScript = 1;
    }
    return ScriptLoadResult::kLoaded;
}

bool CSiltaServerConfiguration::SaveScript(ScriptSaveCause cause) {
    const std::filesystem::path path = ScriptPath();
    // The text is taken under the network lock and written outside it; the two locks
    // never nest, and the generation keeps an older text from replacing a newer one.
    std::u16string text;
    uint64_t generation = 0;
    {
        CSiltaNetworkLock lock(network_);
        WriteServerConfigurationScript(network_, text);
        generation = ++textGeneration_;
    }
    std::scoped_lock save(saveLock_);
    // Every change reaches the file once there is one (a session's gains and names, a
    // network a client sent, what an online start read): only the configuration the
    // failed load left keeps the unreadable file.
    const bool replacesKeptFile = keepUnreadable_;
    if (cause == ScriptSaveCause::kRoutine && keepUnreadable_ && text == keptText_) {
        LogWarning("The configuration was not saved: " + path.string() +
                   " could not be loaded and is kept until the configuration changes.");
        return false;
    }
    if (generation < writtenGeneration_) return true;  // a newer text is on disk already
    if (!WriteScriptTextFile(path, text)) {
        LogWarning("The configuration script " + path.string() + " could not be written.");
        return false;
    }
    writtenGeneration_ = generation;
    if (replacesKeptFile) {
        keepUnreadable_ = false;
        keptText_.clear();
        LogWarning("The configuration changed since " + path.string() +
                   " could not be loaded: the file now holds the configuration the server holds.");
    }
    return true;
}

}  // namespace silta
