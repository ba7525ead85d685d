#pragma once
// The destination label of an inputs page row: the first output that takes the row's
// input ("ID 3:5 Name"), and every such output in its tool tip, ten lines at most.

#include <QLabel>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace silta {

class CSiltaDestinationLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int kToolTipLines = 10;

    explicit CSiltaDestinationLabel(QWidget* parent = nullptr);

    void ClearDestinations();
    // The first destination added sets the text; a destination added twice keeps its
    // first name.
    void AddDestination(int output, uint8_t deviceId, const std::u16string& name);
    int DestinationCount() const { return int(destinations_.size()); }
    // One line per destination in device and output order, "..." after the tenth.
    QString ToolTipText() const;

protected:
    bool event(QEvent* event) override;

private:
    std::map<std::pair<uint8_t, int>, std::u16string> destinations_;
};

}  // namespace silta
