#pragma once
// Push buttons with their own text colour and, for `CColorButton`, their own face colour.
// The theme look is the style's push button; the custom look (after the owner chose a face
// colour) is a rounded, gradient-shaded face painted from the derived face colour. A click
// is reported when the left button goes up inside the button, and the second press of a
// double click counts as a press, so a double click gives two clicks.

#include <QColor>
#include <QFont>
#include <QPushButton>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "client/core/app/app_command_ids.h"

class QMenu;

namespace silta {

// What the owner-drawn buttons share: the text colour, hover and the double click.
class CSiltaOwnerDrawButton : public QPushButton {
    Q_OBJECT

public:
    explicit CSiltaOwnerDrawButton(const QString& text = {}, QWidget* parent = nullptr);

    // An invalid colour means the palette's button text colour.
    void SetTextColor(const QColor& colour);
    QColor TextColor() const;
    // The mouse rests over the button.
    bool IsHot() const { return hot_; }
    // The left button went down on the button and the cursor is inside.
    bool IsPressedInside() const { return isDown(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The style's push button with the caption in `captionColour` and `captionFont` (none:
    // the style's colour, the widget's font).
    void PaintStyledButton(const std::optional<QColor>& captionColour,
                           const std::optional<QFont>& captionFont = std::nullopt);

private:
    QColor textColour_;
    bool hot_ = false;
};

// A button whose face colour the owner may choose; then it draws the custom look.
class CColorButton : public CSiltaOwnerDrawButton {
    Q_OBJECT

public:
    explicit CColorButton(const QString& text = {}, QWidget* parent = nullptr);

    // Sets the face colour and recomputes the derived colour; the look stays as it is.
    void SetFaceColor(const QColor& colour);
    QColor FaceColor() const { return faceColour_; }
    QColor DerivedFaceColor() const { return derivedColour_; }
    void UpdateDerivedColor();
    // True: the style's push button; false: the custom gradient in the derived colour.
    void SetThemeLook(bool themeLook);
    bool ThemeLook() const { return themeLook_; }
    // Caption font: the widget's own height (none) or a size in points. Going back to the
    // widget's height keeps the size last chosen, which the next choice starts from.
    void SetCaptionPointSize(std::optional<int> points);
    std::optional<int> CaptionPointSize() const { return dialogFontHeight_ ? std::nullopt : std::optional(pointSize_); }
    int ChosenPointSize() const { return pointSize_; }
    // The face and text colours of the palette, and the theme look again.
    void SetDefaultColors();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption's font on both looks: the widget's, at the chosen point size if any.
    QFont CaptionFont() const;
    void PaintCustomLook();

    QColor faceColour_;
    QColor derivedColour_;
    bool themeLook_ = true;
    int pointSize_ = 8;
    bool dialogFontHeight_ = true;
};

// The macro buttons' commands of the right-click menu, as the parent receives them.
struct MacroButtonMenuEntry {
    int command;
    std::u16string_view text;
};
inline constexpr std::array<MacroButtonMenuEntry, 5> kMacroButtonMenu{{
    {kCmdMacroButtonTextColor, u"&Text Color..."},
    {kCmdMacroButtonBackgroundColor, u"&Background Color..."},
    {kCmdMacroButtonDefaultColors, u"Set &Default Colors"},
    {kCmdMacroButtonFontSize, u"&Font Size..."},
    {kCmdMacroButtonDefaultFontSize, u"Set Default Font &Size"},
}};

// A `CColorButton` with the macro buttons' right-click menu.
class CSiltaColorButton : public CColorButton {
    Q_OBJECT

public:
    // Shows the menu at a global position; the chosen action, or none.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

    explicit CSiltaColorButton(const QString& text = {}, QWidget* parent = nullptr);
    // None: QMenu::exec.
    void SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

signals:
    // A command of `kMacroButtonMenu` was chosen.
    void menuCommand(int command);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MenuRunner menuRunner_;
};

// A button whose only custom property is its text colour.
class CTextColorButton : public CSiltaOwnerDrawButton {
    Q_OBJECT

public:
    explicit CTextColorButton(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace silta
