/*
 * Routing labels that show a video route as text and turn a menu choice into a write on the
 * network model. Each menu is built from the model, the page slot in the shared context, the
 * label's own row and the user's rights. A choice is applied against the inherited snapshot_, and
 * only a write that took place reaches the context's FinishWrite.
 */
#include "client/window/pages/video_labels.h"

#include "client/core/document/document_tqs.h"
#include "client/window/view.h"

namespace silta {

CSiltaTTStaticVideoInput::CSiltaTTStaticVideoInput(CSiltaLabelContext& context, QWidget* parent)
    : CSiltaRoutingLabel(context, parent) {
    // Matches source_ at -1, so the label shows its no-source text before the first SetSource.
    setText(QString::fromStdU16String(VideoSourceLabelText({}, -1)));
}

void CSiltaTTStaticVideoInput::SetSource(const std::u16string& name, int32_t input) {
    source_ = input;
    name_ = name;
    setText(QString::fromStdU16String(VideoSourceLabelText(name, input)));
}

CSiltaLabelMenu CSiltaTTStaticVideoInput::BuildMenuModel() {
    return BuildVideoSourceLabelMenu(context_.host.Document().network,
                                     {.pageSlot = context_.pageSlot, .row = row_, .source = source_},
                                     context_.Rights());
}

void CSiltaTTStaticVideoInput::Choose(LabelMenuCommand command, const LabelChannelKey& payload) {
    if (command != LabelMenuCommand::Channel && command != LabelMenuCommand::None) return;
    // For None the payload is ignored and kNoSourceChoice goes in its place, so clearing a route
    // takes the same path as picking an input.
    const CSiltaVideoSourceChoice done =
        ApplyVideoSourceLabelChoice(context_.host.Document().network, snapshot_,
                                    command == LabelMenuCommand::None ? kNoSourceChoice : payload,
                                    context_.host.SessionRunning());
    if (!done.write.written) return;
    // Text and source_ come from the result of the write, not from the payload, so the next menu
    // starts from the source now stored.
    SetSource(done.name, done.input);
    context_.FinishWrite(done.write);
}

CSiltaTTStaticVideoOutput::CSiltaTTStaticVideoOutput(CSiltaLabelContext& context, QWidget* parent)
    : CSiltaRoutingLabel(context, parent) {}

void CSiltaTTStaticVideoOutput::ClearDestinations() {
    state_.Clear();
    setText(QString());
}

void CSiltaTTStaticVideoOutput::AddDestination(const std::u16string& name, int32_t output) {
    // The text is worked out again from the whole state after each add, so a rebuild has to call
    // ClearDestinations first or the old outputs stay in.
    state_.Add(name, output);
    setText(QString::fromStdU16String(state_.Text()));
}

QString CSiltaTTStaticVideoOutput::ToolTipText() const { return QString::fromStdU16String(state_.ToolTip()); }

CSiltaLabelMenu CSiltaTTStaticVideoOutput::BuildMenuModel() {
    return BuildVideoDestinationLabelMenu(context_.host.Document().network,
                                          {.pageSlot = context_.pageSlot, .row = row_}, state_.Destinations(),
                                          context_.Rights());
}

void CSiltaTTStaticVideoOutput::Choose(LabelMenuCommand command, const LabelChannelKey& payload) {
    if (command != LabelMenuCommand::Channel) return;
    const CSiltaRoutingWrite write = ApplyVideoDestinationLabelChoice(context_.host.Document().network, snapshot_,
                                                                      payload, context_.host.SessionRunning());
    if (!write.written) return;
    context_.FinishWrite(write);
    // An output has one source, so moving output 3 from input 1 to input 2 changes two rows'
    // labels. The context therefore rebuilds them all, after the write is finished; the callback
    // may be unset.
    if (context_.refreshOutputLabels) context_.refreshOutputLabels();
}

}  // namespace silta
