/*
 * Turns a posted message id and its two parameters into a CSiltaFrameAction, without carrying
 * anything out itself. RouteFrameMessage picks the case by id, and two helpers fill the document
 * events, one with and one without a slot and channel. Fields that a case does not set keep their
 * defaults, so an unhandled message comes back as kNone.
 */
#include "client/core/app/frame_messages.h"

#include "client/core/document/document_tqs.h"
#include "client/core/app/view_hints.h"

namespace silta {
namespace {

CSiltaFrameAction DocumentEvent(uint32_t code) {
    CSiltaFrameAction action;
    action.kind = CSiltaFrameAction::Kind::kDocumentEvent;
    action.code = code;
    return action;
}

// Builds on DocumentEvent and adds the channel. The slot keeps only its low eight bits, so 256
// would become 0.
CSiltaFrameAction ChannelEvent(uint32_t code, intptr_t slot, intptr_t channel) {
    CSiltaFrameAction action = DocumentEvent(code);
    action.withObject = true;
    action.slot = uint8_t(slot);
    action.channel = int(channel);
    return action;
}

}  // namespace

CSiltaFrameAction RouteFrameMessage(PostMessageId id, intptr_t wparam, intptr_t lparam) {
    switch (id) {
    // A nonzero wparam gives code 4 (structure changed), zero gives code 1 (values changed).
    case PostMessageId::NetworkChanged: return DocumentEvent(wparam != 0 ? kHintStructureChanged : kHintValuesChanged);
    case PostMessageId::LogChanged: {
        CSiltaFrameAction action;
        action.kind = CSiltaFrameAction::Kind::kLogChanged;
        action.popUp = wparam != 0;
        return action;
    }
    case PostMessageId::ChannelSettingsChanged: return ChannelEvent(kHintChannelSettings, wparam, lparam);
    case PostMessageId::ChannelSourceChanged: return ChannelEvent(kHintChannelSource, wparam, lparam);
    case PostMessageId::OnlineModeEnded: return DocumentEvent(kHintOnlineModeEnded);
    case PostMessageId::ChannelNameChanged: return ChannelEvent(kHintChannelName, wparam, lparam);
    case PostMessageId::TriggerMacro: {
        CSiltaFrameAction action;
        // The index comes from a trigger table; it must name one of the buttons.
        if (wparam < 0 || wparam >= intptr_t(CSiltaDocTqs::kMacroButtonCount)) return action;
        // The kind is set only after the range check, so the early return above still carries
        // kNone. The cast below likewise relies on the index being 0 or more.
        action.kind = CSiltaFrameAction::Kind::kTriggerMacro;
        action.macro = uint32_t(wparam);
        return action;
    }
    case PostMessageId::ConnectionLost: return DocumentEvent(kHintConnectionLost);
    case PostMessageId::VideoSourceChanged: return ChannelEvent(kHintVideoSource, wparam, lparam);
    case PostMessageId::VideoNameChanged: return ChannelEvent(kHintVideoName, wparam, lparam);
    case PostMessageId::ListDoubleClick: break;
    }
    return {};
}

}  // namespace silta
