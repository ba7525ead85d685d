#pragma once
// The video routing labels: a video source label in every row of the video outputs page
// (the input that feeds the output) and a video destination label in every row of the
// video inputs page (the outputs the input feeds). Both open a routing menu with the
// right mouse button, over the inputs (outputs) of the same device in groups of 20; a
// choice writes the route at once. The menus come from client/core/pages/video_label_menus.h.
//
// The label context's page slot is the slot the page published (VideoInputsPageSlot,
// VideoOutputsPageSlot); its `refreshOutputLabels` rebuilds the video inputs page's
// labels after a destination label's write.

#include <cstdint>
#include <string>

#include "client/core/pages/video_label_menus.h"
#include "client/window/pages/channel_labels.h"

namespace silta {

class CSiltaTTStaticVideoInput final : public CSiltaRoutingLabel {
    Q_OBJECT
public:
    explicit CSiltaTTStaticVideoInput(CSiltaLabelContext& context, QWidget* parent = nullptr);

    // "None" for -1, else the input's number and name.
    void SetSource(const std::u16string& name, int32_t input);
    int32_t Source() const { return source_; }

    CSiltaLabelMenu BuildMenuModel() override;
    void Choose(LabelMenuCommand command, const LabelChannelKey& payload) override;

private:
    int32_t source_ = -1;
    std::u16string name_;
};

class CSiltaTTStaticVideoOutput final : public CSiltaRoutingLabel {
    Q_OBJECT
public:
    explicit CSiltaTTStaticVideoOutput(CSiltaLabelContext& context, QWidget* parent = nullptr);

    void ClearDestinations();
    // The first destination sets the text; a number added twice keeps its first name.
    void AddDestination(const std::u16string& name, int32_t output);
    const CSiltaVideoDestinationMap& Destinations() const { return state_.Destinations(); }
    // One line per output, ten at most, then "...".
    QString ToolTipText() const override;

    CSiltaLabelMenu BuildMenuModel() override;
    void Choose(LabelMenuCommand command, const LabelChannelKey& payload) override;

private:
    CSiltaVideoDestinationState state_;
};

}  // namespace silta
