#pragma once
// The Rax55 phase box: an editable list whose text is read when the box loses the focus or
// opens its list. Qt's completer is off, since it would replace a typed number with the text
// of an item that starts like it.

#include <QComboBox>

#include <functional>

namespace silta {

class CRax55PhaseBox : public QComboBox {
    Q_OBJECT
public:
    explicit CRax55PhaseBox(QWidget* parent = nullptr);
    // Called to read a pending text, before the list opens and when the focus leaves.
    void SetReader(std::function<void()> reader) { reader_ = std::move(reader); }
    // After the form re-showed the box from its model while the person types: the text is
    // the typed one, so the cursor goes back where it was.
    void KeepCursor();
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> reader_;
    QString typed_;
    int cursor_ = -1;
};

}  // namespace silta
