#pragma once
// The channel labels of the audio pages: a source label in every outputs page row (the
// input that feeds the output) and a destination label in every inputs page row (the
// outputs the input feeds). Both show their full text as a tool tip and open a routing
// menu with the right mouse button; a choice writes the route at once.
//
// The menus come from the Qt-free menu models; each action carries the {device, index}
// it routes as its data. The two dialogs a label opens run through the context's
// runners, so that nothing here blocks in a modal loop of its own.
//
// GUI thread only; the network lock is held only while the model is read or written,
// never while a menu or dialog is shown.

#include <QLabel>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/core/pages/channel_label_menus.h"

class QMenu;

namespace silta {

class ISiltaPageView;
class ISiltaViewHost;

// The dialogs a label opens; an empty one leaves its menu entry disabled.
struct CSiltaLabelRunners {
    // "Statistics" on a destination label's destinations (read only).
    std::function<void(const CSiltaDestinationMap& destinations)> showStatistics;
    // "Matrix by Name...": the entry chosen, none when cancelled.
    std::function<std::optional<MatrixByNameEntry>(const CSiltaMatrixByNameRequest& request)> matrixByName;
};

// The two dialogs run modally over `parent`, for the window's pages (tests inject their own).
CSiltaLabelRunners ModalLabelRunners(ISiltaViewHost& host, QWidget* parent);

// What the labels of one page share: the page's device slot and group as last shown
// (255 and none until the page shows a device), the view the other pages' refreshes
// go to, and the dialogs.
struct CSiltaLabelContext {
    explicit CSiltaLabelContext(ISiltaViewHost& h) : host(h) {}

    ISiltaViewHost& host;
    ISiltaPageView* view = nullptr;
    uint8_t pageSlot = 255;
    ChannelGroup pageGroup;
    CSiltaLabelRunners runners;
    // A destination label's write: the inputs page's destination labels are rebuilt at once.
    std::function<void()> refreshOutputLabels;

    CSiltaPageRightsContext Rights() const;
    // The steps after every routing write: wake the session, mark the document modified
    // and the other pages for a refresh.
    void FinishWrite(const CSiltaRoutingWrite& write) const;
};

// A plain label whose tool tip is its full text (or the text a subclass gives).
class CSiltaTTStatic : public QLabel {
    Q_OBJECT
public:
    explicit CSiltaTTStatic(QWidget* parent = nullptr);
    // Plain text, lines split by '\n'; empty: no tip.
    virtual QString ToolTipText() const { return text(); }

protected:
    bool event(QEvent* event) override;
};

// The menu of a label model as a QMenu owned by `parent`: each action carries its
// payload (LabelChannelKey) as data and its LabelMenuCommand as property "command";
// `choose` runs when one is triggered.
QMenu* MakeLabelQMenu(const std::vector<LabelMenuEntry>& entries, QWidget* parent,
                      const std::function<void(LabelMenuCommand, const LabelChannelKey&)>& choose);
// The payload an action of such a menu carries; none for an action without one.
std::optional<LabelChannelKey> LabelActionPayload(const QAction& action);

// A label whose menus route: the menu it opened last (deleted with the next one or the
// label) and how a choice made in it is applied.
class CSiltaRoutingLabel : public CSiltaTTStatic {
    Q_OBJECT
public:
    CSiltaRoutingLabel(CSiltaLabelContext& context, QWidget* parent);
    void SetRow(int row) { row_ = row; }
    int Row() const { return row_; }

    // The menu model, built under the lock, and its snapshot remembered for the choice.
    virtual CSiltaLabelMenu BuildMenuModel() = 0;
    // The QMenu of a fresh model; none when no menu opens.
    QMenu* BuildMenu();
    // A choice of the last menu built.
    virtual void Choose(LabelMenuCommand command, const LabelChannelKey& payload) = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

    CSiltaLabelContext& context_;
    LabelRoutingSnapshot snapshot_;
    int row_ = -1;

private:
    QMenu* menu_ = nullptr;
};

// The source label of an outputs page row.
class CSiltaTTStaticInput final : public CSiltaRoutingLabel {
    Q_OBJECT
public:
    explicit CSiltaTTStaticInput(CSiltaLabelContext& context, QWidget* parent = nullptr);

    // "None" for device 255 or input 0xFFFF, else "ID d:c name".
    void SetSource(const std::u16string& name, uint8_t device, int32_t channel);
    uint8_t SourceDevice() const { return device_; }
    int32_t SourceChannel() const { return channel_; }

    CSiltaLabelMenu BuildMenuModel() override;
    void Choose(LabelMenuCommand command, const LabelChannelKey& payload) override;

private:
    SourceLabelContext LabelContext() const;
    void Apply(const LabelRoutingSnapshot& snapshot, const LabelChannelKey& choice);
    void RunMatrixByName();

    uint8_t device_ = 255;
    int32_t channel_ = -1;
    std::u16string name_;
};

// The destination label of an inputs page row.
class CSiltaTTStaticOutput final : public CSiltaRoutingLabel {
    Q_OBJECT
public:
    explicit CSiltaTTStaticOutput(CSiltaLabelContext& context, QWidget* parent = nullptr);

    void ClearDestinations();
    // The first destination sets the text; one added twice keeps its first name.
    void AddDestination(int32_t output, uint8_t device, const std::u16string& name);
    int DestinationCount() const { return int(state_.Destinations().size()); }
    const CSiltaDestinationMap& Destinations() const { return state_.Destinations(); }
    // One line per destination, ten at most, then "...".
    QString ToolTipText() const override;

    CSiltaLabelMenu BuildMenuModel() override;
    void Choose(LabelMenuCommand command, const LabelChannelKey& payload) override;

private:
    DestinationLabelContext LabelContext() const;
    void Apply(const LabelRoutingSnapshot& snapshot, const LabelChannelKey& choice);
    void RunMatrixByName();

    CSiltaDestinationLabelState state_;
};

}  // namespace silta

Q_DECLARE_METATYPE(silta::LabelChannelKey)
