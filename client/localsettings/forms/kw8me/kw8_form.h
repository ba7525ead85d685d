#pragma once
// The layout both KW8 forms share: a column with the device and info groups, and a column
// with the RS485/GPIO and video transport groups that each form extends.

#include <QString>

#include <span>
#include <vector>

#include "client/localsettings/forms/ls_form.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;

namespace silta {

struct Kw8MadiRowLayout {
    QString label;
    int standardId;
    int channelsId;
};

class CSiltaLsKw8Form : public CSiltaLsForm {
    Q_OBJECT
public:
    explicit CSiltaLsKw8Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);

protected:
    // The model may be opened after the form is built: what differs offline is set on showing.
    void showEvent(QShowEvent* event) override;
    virtual void ShowMode(bool offline) { (void)offline; }
    // The captions "Standard" and "Channels", then one row per stream, from the grid's next row.
    void AddMadiRows(QGridLayout& grid, std::span<const Kw8MadiRowLayout> rows);

    QHBoxLayout* columns_;
    QVBoxLayout* transport_;  // RS485/GPIO, then video transport
    QGroupBox* video_;
    QGridLayout* videoGrid_;

private:
    std::vector<QWidget*> onlineRows_;  // info rows the offline editors lack
};

}  // namespace silta
