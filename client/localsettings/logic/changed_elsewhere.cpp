#include "client/localsettings/logic/changed_elsewhere.h"

#include <optional>

#include "client/localsettings/logic/network_lock_fields.h"

namespace silta {
namespace {

using LsSameField = bool (*)(const CSiltaLocalSettings&, const CSiltaLocalSettings&);

struct CLsComparedField {
    const char16_t* name;
    // The editors' field; none for the global setup, which only a device-mode write carries.
    std::optional<LsField> field;
    LsSameField same;
};

bool LsSameSystemRest(const CSiltaLocalSettings& a, const CSiltaLocalSettings& b) {
    CSiltaSystemSetup x = a.globalSetup.system;
    CSiltaSystemSetup y = b.globalSetup.system;
    x.systemEthernet = y.systemEthernet = 0;
    x.sampleRate = y.sampleRate = 0;
    return x == y;
}

// Every field an editor's write sends; the type, revisions, serial number and the
// emulation-mode setup are never written by an editor.
const CLsComparedField kLsComparedFields[] = {
    {u"ID", LsField::kId, [](const auto& a, const auto& b) { return a.id == b.id; }},
    {u"parent ID", LsField::kParentId, [](const auto& a, const auto& b) { return a.parentId == b.parentId; }},
    {u"sample rate", LsField::kSampleRate,
     [](const auto& a, const auto& b) { return a.globalSetup.system.sampleRate == b.globalSetup.system.sampleRate; }},
    {u"System Ethernet", LsField::kSystemEthernet,
     [](const auto& a, const auto& b) {
         return a.globalSetup.system.systemEthernet == b.globalSetup.system.systemEthernet;
     }},
    {u"system setup", std::nullopt, LsSameSystemRest},
    {u"audio input map", std::nullopt,
     [](const auto& a, const auto& b) { return a.globalSetup.inputMap == b.globalSetup.inputMap; }},
    {u"Local Ethernet", LsField::kLocalEthernet, [](const auto& a, const auto& b) { return a.ethernet == b.ethernet; }},
    {u"clock source", LsField::kClockSource,
     [](const auto& a, const auto& b) { return a.clockSource == b.clockSource; }},
    {u"master priority", LsField::kMasterPriority,
     [](const auto& a, const auto& b) { return a.masterPriority == b.masterPriority; }},
    {u"75 Ohm termination", LsField::kTermination,
     [](const auto& a, const auto& b) { return a.termination == b.termination; }},
    {u"clock output", LsField::kClockOutput,
     [](const auto& a, const auto& b) { return a.clockOutput == b.clockOutput; }},
    {u"sample-rate converters", LsField::kSrcMask, [](const auto& a, const auto& b) { return a.srcMask == b.srcMask; }},
    {u"RS485 setup", LsField::kRs485, [](const auto& a, const auto& b) { return a.rs485 == b.rs485; }},
    {u"video setup", LsField::kVideo,
     [](const auto& a, const auto& b) { return a.videoA == b.videoA && a.videoB == b.videoB; }},
    {u"console card", LsField::kConsoleCard,
     [](const auto& a, const auto& b) { return a.consoleCard == b.consoleCard; }},
    {u"port setup", LsField::kPortModules, [](const auto& a, const auto& b) { return a.modules == b.modules; }},
    {u"MADI setup", LsField::kMadiStreams, [](const auto& a, const auto& b) { return a.madiStreams == b.madiStreams; }},
    {u"MADI Cat setup", LsField::kMadiCatStreams,
     [](const auto& a, const auto& b) { return a.madiCatStreams == b.madiCatStreams; }},
    {u"HJ6 port setup", LsField::kAuxPort, [](const auto& a, const auto& b) { return a.auxPort == b.auxPort; }},
    {u"Ethernet setup", LsField::kEthernetSetup,
     [](const auto& a, const auto& b) { return a.ethernetSetup == b.ethernetSetup; }},
};

bool LsWriteCarries(const CLsComparedField& f, LsMode mode) {
    if (mode != LsMode::kNetwork) return true;
    return f.field && NetworkWritesField(*f.field);
}

}  // namespace

std::vector<std::u16string> FieldsChangedElsewhere(const CLsExpectedDevice& expected, const CSiltaLocalSettings& found,
                                                   const CSiltaLocalSettings& ours, LsMode mode) {
    std::vector<std::u16string> names;
    for (const CLsComparedField& f : kLsComparedFields) {
        if (!LsWriteCarries(f, mode)) continue;
        const bool expectedValue = f.same(found, expected.startedFrom) || f.same(found, expected.foundBeforeLastWrite);
        if (!expectedValue && f.same(ours, expected.startedFrom)) names.emplace_back(f.name);
    }
    return names;
}

}  // namespace silta
