#pragma once
// The view hints: what the main window, the document, the tree, the pages and the dialogs
// tell a document's views (tree, info pane, page view) through UpdateAllViews, and the
// objects some hints carry. Qt-free, so the documents pass them too.

#include <array>
#include <cstdint>

#include "client/core/document/document_host.h"

namespace silta {

enum ViewHint : uint32_t {
    kHintValuesChanged = 1,          // network values changed (also: went offline)
    kHintOptionsChanged = 2,         // client options changed
    kHintTreeSelection = 3,          // the tree's selection changed (the tree sends it)
    kHintStructureChanged = 4,       // network structure changed
    kHintPageContents = 5,           // page contents changed
    kHintGraphicsSize = 6,           // graphic size changed
    kHintGoToDevice = 7,             // CSiltaSwitchToIOInfo
    kHintGoToChannel = 8,            // CSiltaSwitchToIOInfo
    kHintNextPage = 9,
    kHintPreviousPage = 10,
    kHintNextPane = 11,
    kHintPreviousPane = 12,
    kHintAutocalibratedGains = 13,   // CSiltaAutocalibrateInfo
    kHintAutocalibrationState = 14,
    kHintChannelSettings = 15,       // CSiltaChannelSettingsUpdateInfo
    kHintChannelSource = 16,         // CSiltaChannelSettingsUpdateInfo
    kHintOnlineModeEnded = 17,
    kHintChannelName = 18,           // CSiltaChannelSettingsUpdateInfo
    kHintEverything = 19,            // after a macro ran
    kHintOnlineModeStarted = 20,
    kHintExpandTree = 21,
    kHintMatrixVisibility = 22,
    kHintConnectionLost = 23,
    kHintVideoSource = 24,           // CSiltaChannelSettingsUpdateInfo
    kHintVideoName = 25,             // CSiltaChannelSettingsUpdateInfo
};

// A channel of the device at a ring slot.
class CSiltaChannelSettingsUpdateInfo final : public CSiltaViewHintInfo {
public:
    CSiltaChannelSettingsUpdateInfo(uint8_t slot_, int channel_) : slot(slot_), channel(channel_) {}
    uint8_t slot;
    int channel;
};

// A channel to go to: an input (input 1) or an output (input 0).
class CSiltaSwitchToIOInfo final : public CSiltaViewHintInfo {
public:
    CSiltaSwitchToIOInfo(uint8_t slot_, int channel_, int input_) : slot(slot_), channel(channel_), input(input_) {}
    uint8_t slot;
    int channel;
    int input;
};

// The devices whose gains autocalibration set, by ring slot.
class CSiltaAutocalibrateInfo final : public CSiltaViewHintInfo {
public:
    std::array<bool, 24> flags{};
};

}  // namespace silta
