#pragma once
// Binds widgets to an editor model's controls by id. A list's pick (QComboBox activated), a
// button's click, and every change of a box or an edit that the binder does not make itself
// (QCheckBox toggled, QLineEdit textChanged: keys, a paste, a screen reader) go to the model's
// User* methods; after each the binder re-shows every bound widget from the model.

#include <QObject>

#include <vector>

class QWidget;

namespace silta {

// The widget property that holds a bound widget's caption label (SetCaption).
inline constexpr char kLsCaptionProperty[] = "siltaLsCaption";

class CSiltaLocalSettingsEditorModel;
struct CLsControl;

class CSiltaLsBinder : public QObject {
    Q_OBJECT
public:
    explicit CSiltaLsBinder(CSiltaLocalSettingsEditorModel& model, QObject* parent = nullptr);
    // Binds `widget` to the model's control `id` (its objectName becomes "id<id>"); false
    // when the model has no such control or the widget's class does not fit its kind.
    bool Bind(QWidget* widget, int id);
    // Binds every descendant of `root` whose objectName is "id<n>" with a control n.
    void BindAll(QWidget* root);
    // Shows every bound control's state: items, selection, texts, enabled, visible,
    // read-only, marks and tips.
    void Show();
    CSiltaLocalSettingsEditorModel& Model() { return model_; }

signals:
    // After the model acted on a user action and the widgets were re-shown.
    void Acted(int id);

private:
    struct Binding {
        QWidget* widget;
        int id;
    };
    void ShowOne(const Binding& b);
    void After(int id);

    CSiltaLocalSettingsEditorModel& model_;
    std::vector<Binding> bindings_;
    // Set while the binder shows the model: those changes are not the person's.
    bool updating_ = false;
};

}  // namespace silta
