/*
 * Sets up a new document, forms its shown title, decides whether it may close and keeps the
 * operator's view selection in step with the selected device. Title changes end in UpdateTitle,
 * which passes the combined title to the host. SelectDevice comes first among the selection calls:
 * it sets the slot and resets the pages, and the other setters go through StoreSelection, which
 * tests a value against that slot's device. Device lookups hold the network lock, while the
 * closing questions are asked without it.
 */
#include "client/core/document/document_tqs.h"

#include "client/core/document/client_network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "script/framework/window_services.h"

namespace silta {
namespace {

// The system colours where no window answers.
constexpr uint32_t kFallbackButtonText = 0x00000000;
constexpr uint32_t kFallbackButtonFace = 0x00F0F0F0;


}  // namespace

CSiltaDocTqs::CSiltaDocTqs(ISiltaDocumentHost& host, const CSiltaDocumentLevelOptions& options) : host_(host) {
    const ISiltaScriptWindowServices* window = host_.GetScriptWindowServices();
    // Each record starts as a default in the window's button colours. The host may have no window
    // to ask, and the fixed colours then stand in.
    for (CSiltaDeviceColor& entry : deviceColors) {
        entry.textColor = window ? window->GetButtonTextColor() : kFallbackButtonText;
        entry.backgroundColor = window ? window->GetButtonFaceColor() : kFallbackButtonFace;
        entry.isDefault = 1;
    }
    SetLevelSampling(network, options.levelSampling);
    SetOverThreshold(options.overrangeReadouts);
}

CSiltaDocTqs::~CSiltaDocTqs() = default;

// ---- Title

void CSiltaDocTqs::SetTitle(std::u16string_view text) {
    title.assign(text);
    UpdateTitle();
}

std::u16string CSiltaDocTqs::ShownTitle() const {
    std::u16string shown;
    // With the title "Hall" and the macro file name "Cues" this gives "Hall + Cues"; without a
    // macro file it is the title alone.
    if (macroFileName.empty()) shown = title;
    else AppendFormat(shown, u"%s + %s", {Arg(title), Arg(macroFileName)});
    return shown;
}

void CSiltaDocTqs::UpdateTitle() { host_.SetShownTitle(ShownTitle()); }

std::u16string CSiltaDocTqs::PromptName() const {
    // The file name goes before the title, without its folders: a path ending in shows/Hall.tqs
    // gives "Hall.tqs".
    if (!pathName_.empty()) return pathName_.filename().u16string();
    if (!title.empty()) return title;
    return u"Untitled";
}

// ---- Closing

bool CSiltaDocTqs::SaveModified() {
    // While synchronizing, only the configuration is at stake, so the macros are not asked about
    // and the autoload setting is not stored. Yes lets the caller go on only if the save succeeds.
    if (synchronizing != 0) {
        if (!host_.IsModified()) return true;
        std::u16string text;
        AppendFormat(text,
                     u"Software is now synchronizing with network.\nYour software settings will be overwritten.\n"
                     u"Save changes to %s before going online?",
                     {Arg(PromptName())});
        switch (host_.AskYesNoCancel(text)) {
        case DocumentAnswer::kCancel: return false;
        case DocumentAnswer::kYes: return host_.SaveDocument();
        case DocumentAnswer::kNo: return true;
        }
        return false;
    }
    OnCloseMacroFile();
    // The macro file's closing reports nothing itself, so its outcome is read from these flags. If
    // either is still set, the macros were kept and the document has to stay open.
    if (macroFileOpen != 0 || macrosModified != 0) return false;
    if (!host_.SaveModifiedByFramework()) return false;
    // Reached only after both the macros and the configuration have agreed to close, so a
    // cancelled close stores nothing.
    host_.StoreAutoload(autoload);
    return true;
}

// ---- Selection

bool CSiltaDocTqs::SelectDevice(uint8_t slot) {
    CSiltaNetworkLock lock(network);
    if (network.GetDevice(slot) == nullptr) {
        selectedDevice = kNoDevice;
        return false;
    }
    selectedDevice = slot;
    // The pages chosen for the previous device may not exist on this one, so each goes back to
    // none until it is chosen again.
    portGroup = madiPort = viewMadiPort = madiCatPort = viewMadiCatPort = cardPort = kNoPage;
    videoMatrixSelected = videoPageSelected = deviceStatusSelected = 0;
    return true;
}

namespace {

using SelectionFits = bool (*)(const CSiltaDevice&, int32_t);

bool HasPortGroup(const CSiltaDevice& d, int32_t n) { return n >= 0 && n < GetPortSlotCount(d.typeCode); }
bool HasCardPorts(const CSiltaDevice& d, int32_t) { return HasConsoleCard(d.typeCode); }
// Two streams make one port: 4 streams allow ports 0 and 1, while 3 streams give 3 / 2 = 1 and
// allow port 0 alone.
bool HasMadiPort(const CSiltaDevice& d, int32_t n) { return n >= 0 && n < d.GetMadiStreamCount() / 2; }
bool HasMadiCatPort(const CSiltaDevice& d, int32_t n) { return IsFxType(d.typeCode) && (n == 0 || n == 1); }
bool HasVideoMatrix(const CSiltaDevice& d, int32_t) { return HasVideoOutputMap(d.typeCode); }
bool HasVideoPage(const CSiltaDevice& d, int32_t) {
    return HasVideoOutputMap(d.typeCode) || IsRax55Type(d.typeCode);
}
bool HasStatusPage(const CSiltaDevice& d, int32_t) { return HasEthernetSetup(d.typeCode); }

}  // namespace

bool CSiltaDocTqs::StoreSelection(int32_t& member, int32_t none, int32_t value, SelectionFits fits) {
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = selectedDevice == kNoDevice ? nullptr : network.GetDevice(selectedDevice);
    // The device is tested first, so the check function is never called with a null one. The
    // member is written in both cases, and a refused value therefore replaces the old selection
    // with none.
    const bool ok = device != nullptr && fits(*device, value);
    member = ok ? value : none;
    return ok;
}

bool CSiltaDocTqs::SelectPortGroup(int32_t value) { return StoreSelection(portGroup, kNoPage, value, HasPortGroup); }
bool CSiltaDocTqs::SelectCardPort(int32_t value) { return StoreSelection(cardPort, kNoPage, value, HasCardPorts); }
bool CSiltaDocTqs::SelectMadiPort(int32_t value) { return StoreSelection(madiPort, kNoPage, value, HasMadiPort); }
bool CSiltaDocTqs::SelectViewMadiPort(int32_t value) {
    return StoreSelection(viewMadiPort, kNoPage, value, HasMadiPort);
}
bool CSiltaDocTqs::SelectMadiCatPort(int32_t value) {
    return StoreSelection(madiCatPort, kNoPage, value, HasMadiCatPort);
}
bool CSiltaDocTqs::SelectViewMadiCatPort(int32_t value) {
    return StoreSelection(viewMadiCatPort, kNoPage, value, HasMadiCatPort);
}
bool CSiltaDocTqs::SelectVideoMatrix(int32_t value) {
    // None is 0 here, the same as an ordinary "off". Storing 0 still returns true on a device with
    // a video matrix and false on one without, so the result tells whether the page fits, not
    // whether it is on.
    return StoreSelection(videoMatrixSelected, 0, value, HasVideoMatrix);
}
bool CSiltaDocTqs::SelectViewVideoPage(int32_t value) {
    return StoreSelection(videoPageSelected, 0, value, HasVideoPage);
}
bool CSiltaDocTqs::SelectDeviceStatus(int32_t value) {
    return StoreSelection(deviceStatusSelected, 0, value, HasStatusPage);
}

}  // namespace silta
