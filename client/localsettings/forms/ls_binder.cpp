/*
 * Carries user actions from Qt widgets to the editor model and the model's state back to the
 * widgets. Bind connects the signal that fits a control's kind and records the pair; a handler
 * passes the action to the model and then calls After, which shows all bindings again and emits
 * Acted. The model stays the one source of state, so a change it refuses or adjusts is corrected
 * on screen by the next showing. While Show runs, `updating_` keeps the edit and check handlers
 * from taking the binder's own changes for user input.
 */
#include "client/localsettings/forms/ls_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "client/localsettings/logic/editor_model.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

// The control's own text in the conflict colour while it is marked.
void LsShowMarked(QWidget& widget, bool marked) {
    if (!marked) {
        widget.setPalette(QPalette());  // nothing resolved: inherits again
        return;
    }
    // Starting from the widget's current palette leaves its other colours alone. Three roles are
    // set because labels and check boxes, buttons, and line edits draw their text with different
    // ones.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, kMarkedItemColour);
    palette.setColor(QPalette::ButtonText, kMarkedItemColour);
    palette.setColor(QPalette::Text, kMarkedItemColour);
    widget.setPalette(palette);
}

}  // namespace

CSiltaLsBinder::CSiltaLsBinder(CSiltaLocalSettingsEditorModel& model, QObject* parent) : QObject(parent), model_(model) {}

// Records the pair only once the widget's class has proved to fit the kind. It does not look for
// an earlier binding, so a second call for the same widget would connect its signals twice.
bool CSiltaLsBinder::Bind(QWidget* widget, int id) {
    CLsControl* control = model_.Find(id);
    if (!widget || !control) return false;
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    switch (control->kind) {
    case LsControlKind::kList: {
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (!combo) return false;
        // QComboBox emits `activated` for the user's picks and not for setCurrentIndex, so this
        // handler needs no `updating_` check.
        connect(combo, &QComboBox::activated, this, [this, id](int index) {
            model_.UserSelect(id, index);
            After(id);
        });
        // The list's own change of its text when an item is picked is not an edit: the pick
        // follows as `activated`. It is the one change made while the list shows another
        // item than the model's.
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this, id, combo](const QString& text) {
                const CLsList* list = model_.List(id);
                // Example: the model has item 2 selected and the user picks item 4. The text
                // changes while the list is already at 4, so it is ignored; typing while the list
                // is still at 2 passes. No selection counts as -1 on both sides.
                if (updating_ || !list || combo->currentIndex() != (list->HasSelection() ? list->selected : -1)) return;
                model_.UserEdit(id, text.toStdU16String());
                After(id);
            });
        break;
    }
    case LsControlKind::kCheck: {
        auto* check = qobject_cast<QCheckBox*>(widget);
        if (!check) return false;
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
            if (updating_) return;
            model_.UserCheck(id, on);
            After(id);
        });
        break;
    }
    case LsControlKind::kByteEdit: {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit) return false;
        // A validator set beforehand is kept. This one limits typing to 0 to 255, but an emptied
        // field is allowed as intermediate input, so the model can be handed an empty text.
        if (!edit->validator()) edit->setValidator(new QIntValidator(0, 255, edit));
        connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            if (updating_) return;
            model_.UserEdit(id, text.toStdU16String());
            After(id);
        });
        break;
    }
    case LsControlKind::kButton: {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button) return false;
        connect(button, &QPushButton::clicked, this, [this, id] {
            model_.UserClick(id);
            After(id);
        });
        break;
    }
    case LsControlKind::kText:
        // Text controls are display only, so nothing is connected; ShowOne fills either widget
        // class.
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QLineEdit*>(widget)) return false;
        break;
    }
    // The widget is not owned and entries are not removed, so it must exist for as long as Show
    // may run.
    bindings_.push_back(Binding{widget, id});
    return true;
}

void CSiltaLsBinder::BindAll(QWidget* root) {
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (!name.startsWith(QLatin1String("id"))) continue;
        bool ok = false;
        // "id12" gives 12, while a name such as "idle" fails the conversion and is skipped.
        const int id = name.mid(2).toInt(&ok);
        if (!ok) continue;
        bool bound = false;
        // Widgets bound by hand keep their single set of connections.
        for (const Binding& b : bindings_) bound = bound || b.widget == w;
        if (!bound) Bind(w, id);
    }
}

void CSiltaLsBinder::After(int id) {
    // Shown before the signal, so that listeners find the widgets already matching the model.
    Show();
    emit Acted(id);
}

void CSiltaLsBinder::Show() {
    // The rollback restores the former value instead of plain false, so a nested Show does not
    // lift the guard of the outer one.
    const QScopedValueRollback updating(updating_, true);
    for (const Binding& b : bindings_) ShowOne(b);
    // Zero means no request. Focus comes after all bindings are shown, because a widget the model
    // has just enabled or revealed could not take it earlier.
    if (const int focus = model_.TakeFocusRequest()) {
        for (const Binding& b : bindings_)
            if (b.id == focus) {
                b.widget->setFocus(Qt::OtherFocusReason);
                if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) edit->selectAll();
            }
    }
}

void CSiltaLsBinder::ShowOne(const Binding& b) {
    const CLsControl* control = model_.Find(b.id);
    if (!control) return;
    QWidget* w = b.widget;
    // Blocks the signals of this widget only. The line edit inside an editable list is an object
    // of its own and still emits, which is why its handler also checks `updating_`.
    const QSignalBlocker block(w);
    w->setEnabled(control->enabled);
    w->setVisible(control->visible);
    // A widget without the property yields a null pointer here and is skipped; otherwise the
    // caption appears and disappears with its widget.
    if (auto* caption = qobject_cast<QWidget*>(w->property(kLsCaptionProperty).value<QObject*>()))
        caption->setVisible(control->visible);
    w->setToolTip(control->tip.empty() ? QString() : QStringLiteral("Incompatible settings\n") + ToQString(control->tip));
    switch (control->kind) {
    case LsControlKind::kList: {
        const auto& list = static_cast<const CLsList&>(*control);
        auto* combo = static_cast<QComboBox*>(w);
        // Items are rebuilt only when the count, a text or a data value differs, so equal texts
        // with new data still cause a refill.
        bool same = combo->count() == int(list.items.size());
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == ToQString(list.items[size_t(i)].text) &&
                   combo->itemData(i).toInt() == list.items[size_t(i)].data;
        if (!same) {
            combo->clear();
            for (const CLsItem& item : list.items) combo->addItem(ToQString(item.text), int(item.data));
        }
        // The index goes first because selecting an item overwrites the edit field; the model's
        // own text is then put on top.
        combo->setCurrentIndex(list.HasSelection() ? list.selected : -1);
        if (list.editable && combo->isEditable()) combo->setEditText(ToQString(list.editText));
        if (auto* colour = qobject_cast<CColorComboBox*>(combo)) {
            // Marks belong to item positions, so they are set anew after the items are in place.
            colour->ClearMarks();
            for (size_t i = 0; i < list.items.size(); ++i)
                if (list.items[i].marked) colour->AddMark(int(i));
            colour->update();
        }
        break;
    }
    case LsControlKind::kCheck:
        static_cast<QCheckBox*>(w)->setChecked(static_cast<const CLsCheck&>(*control).checked);
        LsShowMarked(*w, control->marked);
        break;
    case LsControlKind::kText: {
        const auto& text = static_cast<const CLsText&>(*control);
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(ToQString(text.text));
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(ToQString(text.text));
        LsShowMarked(*w, control->marked);
        break;
    }
    case LsControlKind::kByteEdit: {
        const auto& byte = static_cast<const CLsByteEdit&>(*control);
        auto* edit = static_cast<QLineEdit*>(w);
        // Setting the text moves the cursor to the end. Skipping equal text lets the user go on
        // typing in the middle of a number, although each key leads to a new showing.
        if (edit->text() != ToQString(byte.text)) edit->setText(ToQString(byte.text));
        edit->setReadOnly(byte.readOnly);
        break;
    }
    case LsControlKind::kButton: {
        const auto& button = static_cast<const CLsButton&>(*control);
        // An empty text in the model leaves the caption the button was created with.
        if (!button.text.empty()) static_cast<QPushButton*>(w)->setText(ToQString(button.text));
        LsShowMarked(*w, control->marked);
        break;
    }
    }
}

}  // namespace silta
