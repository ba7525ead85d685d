#pragma once
// The form of the KW8MR-FX and KW9FR-FX editor (online and offline).

#include <memory>
#include <vector>

#include "client/localsettings/forms/kw8me/kw8_form.h"

class QLabel;

namespace silta {

class CSiltaLsKw8mrfxForm : public CSiltaLsKw8Form {
    Q_OBJECT
public:
    explicit CSiltaLsKw8mrfxForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);

protected:
    // The Tova rows read "TP - ID 2" online and "TP 2" offline.
    void ShowMode(bool offline) override;

private:
    std::vector<QLabel*> tovaCaptions_;
};

std::unique_ptr<CSiltaLsForm> MakeLsKw8mrfxForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
