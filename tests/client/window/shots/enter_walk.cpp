/*
 * Checks dialogs for two things: how they take Enter while their buttons are disabled, and which
 * dialog classes the client's headers declare. The first check shows the dialog, disables its
 * buttons, sends the three Enter keys, then restores the buttons and the visibility; it returns
 * the faults as one text, empty when there are none. The second reads the headers as text and
 * returns a sorted set of class names.
 */
#include "tests/client/window/shots/enter_walk.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <regex>
#include <utility>
#include <vector>

#include "tests/support/source_scan.h"

namespace silta::shots {

QString CheckEnterWithButtonsDisabled(QDialog& dialog) {
    const bool wasVisible = dialog.isVisible();
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    bool hasDefault = false;
    QStringList pressed;
    std::vector<bool> enabled;
    QObject watch;  // the counters' connections end with it
    for (QPushButton* button : buttons) {
        // Must be read after show(), since a button in a hidden dialog does not count as visible.
        hasDefault = hasDefault || (button->isDefault() && button->isVisible());
        enabled.push_back(button->isEnabled());
        button->setEnabled(false);
        const QString name = button->text().isEmpty() ? button->objectName() : button->text();
        QObject::connect(button, &QPushButton::clicked, &watch, [&pressed, name] { pressed << name; });
        // A checkable button may change state as well, so toggled is recorded beside clicked.
        QObject::connect(button, &QPushButton::toggled, &watch, [&pressed, name] { pressed << name; });
    }
    int finished = 0;
    QObject::connect(&dialog, &QDialog::finished, &watch, [&finished] { ++finished; });
    // Return, Enter, and the keypad's Enter (which carries the keypad modifier).
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& [key, modifiers] : keys) {
        QWidget* focus = dialog.focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &dialog, key, modifiers);
        // The focused widget may keep the key to itself, so the dialog gets it directly too,
        // unless the first key already closed it.
        if (dialog.isVisible()) QTest::keyClick(&dialog, key, modifiers);
    }
    QApplication::processEvents();
    QStringList faults;
    if (!pressed.isEmpty()) faults << QStringLiteral("Enter pressed the disabled %1").arg(pressed.join(QStringLiteral(", ")));
    // Closing on Enter counts as a fault only if a visible default button was there to block it.
    if (hasDefault && (finished != 0 || !dialog.isVisible()))
        faults << QStringLiteral("Enter ended the dialog past its disabled default button");
    for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(enabled[size_t(i)]);
    dialog.setVisible(wasVisible);
    return faults.join(QStringLiteral("; "));
}

std::set<std::string> DialogClassesInSources(const std::filesystem::path& root) {
    std::set<std::string> names;
    // Finds direct heirs of QDialog and of classes named CSilta...Dlg: "class A final : public
    // QDialog" yields "silta::A". The prefix is added to each name, whatever namespace encloses
    // it.
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|CSilta\w*Dlg)\b)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "client")) {
        if (entry.path().extension() != ".h") continue;
        const std::string code = test::CodeOf(entry.path());
        for (std::sregex_iterator it(code.begin(), code.end(), declaration), end; it != end; ++it)
            names.insert("silta::" + (*it)[1].str());
    }
    return names;
}

}  // namespace silta::shots
