// What the main window does with each posted message.

#include <gtest/gtest.h>

#include "client/core/app/frame_messages.h"

namespace silta {
namespace {

using Kind = CSiltaFrameAction::Kind;

// The other members keep their default values, so the equality check also fails if routing fills
// in a slot or channel for a message that has none.
CSiltaFrameAction Event(uint32_t code) { return {Kind::kDocumentEvent, code}; }
CSiltaFrameAction Channel(uint32_t code, uint8_t slot, int channel) {
    return {Kind::kDocumentEvent, code, true, slot, channel};
}

// For NetworkChanged the wparam acts as a flag: 0 gives event 1, while 1 and 7 both give event 4.
// The channel messages carry the slot in wparam and the channel in lparam, so 3 and 17 must come
// back in that order.
TEST(FrameMessages, EachMessageGivesItsEventHintAndObject) {
    struct Case {
        PostMessageId id;
        intptr_t wparam;
        intptr_t lparam;
        CSiltaFrameAction wanted;
    };
    const Case cases[] = {
        {PostMessageId::NetworkChanged, 0, 0, Event(1)},
        {PostMessageId::NetworkChanged, 1, 0, Event(4)},
        {PostMessageId::NetworkChanged, 7, 0, Event(4)},
        {PostMessageId::LogChanged, 0, 0, {Kind::kLogChanged}},
        {PostMessageId::LogChanged, 1, 0, {.kind = Kind::kLogChanged, .popUp = true}},
        {PostMessageId::ChannelSettingsChanged, 3, 17, Channel(15, 3, 17)},
        {PostMessageId::ChannelSourceChanged, 23, 0, Channel(16, 23, 0)},
        {PostMessageId::OnlineModeEnded, 0, 0, Event(17)},
        {PostMessageId::ChannelNameChanged, 1, 63, Channel(18, 1, 63)},
        {PostMessageId::TriggerMacro, 0, 0, {.kind = Kind::kTriggerMacro, .macro = 0}},
        {PostMessageId::TriggerMacro, 39, 0, {.kind = Kind::kTriggerMacro, .macro = 39}},
        {PostMessageId::ConnectionLost, 0, 0, Event(23)},
        {PostMessageId::VideoSourceChanged, 2, 5, Channel(24, 2, 5)},
        {PostMessageId::VideoNameChanged, 2, 6, Channel(25, 2, 6)},
        // Not the frame's message.
        {PostMessageId::ListDoubleClick, 0, 0, {}},
    };
    // Whole actions are compared, so a member set by mistake fails the row as well.
    for (const Case& c : cases)
        EXPECT_EQ(RouteFrameMessage(c.id, c.wparam, c.lparam), c.wanted) << int(c.id) << " " << c.wparam;
}

// Indexes 0 and 39 are accepted in the table above; -1 and 40 are their nearest neighbours outside
// the range.
TEST(FrameMessages, TriggerOutsideTheFortyButtonsIsIgnored) {
    for (intptr_t index : {intptr_t(-1), intptr_t(40), intptr_t(1000)})
        EXPECT_EQ(RouteFrameMessage(PostMessageId::TriggerMacro, index, 0).kind, Kind::kNone) << index;
}

}  // namespace
}  // namespace silta
