#pragma once
// The placement of a resizable list dialog in the application profile: its window
// rectangle ("WindowLeft", "WindowTop", "WindowRight", "WindowBottom") and its column
// widths, under "Software\Siltavox\Client\<section>".

#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <string_view>

class QDialog;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace silta {

class SettingsStore;

// One list column: its profile value name and the sample text its default width fits.
struct DialogColumnLayout {
    std::string_view profileName;
    QString sample;
};

class CSiltaDialogPlacement {
public:
    // `profile` may be none: nothing is read or kept.
    CSiltaDialogPlacement(SettingsStore* profile, std::string_view section);

    // The stored rectangle, when one is stored whole and not empty, brought back onto the
    // work area of the nearest screen.
    void RestoreRect(QWidget& dialog) const;
    // Widths from the profile, else the sample's text width plus 3 and the cell padding.
    QList<int> ColumnWidths(const QWidget& list, std::span<const DialogColumnLayout> columns) const;
    // Writes the rectangle and the widths; a value that cannot be stored only costs the
    // layout next time.
    void Save(const QWidget& dialog, const QTreeWidget& list, std::span<const DialogColumnLayout> columns) const;

private:
    SettingsStore* profile_;
    std::string key_;
};

// The width a column needs to show `sample` whole.
int SampleColumnWidth(const QWidget& list, const QString& sample);

// A read-only list dialog's layout: the list over its Close button, centred, and the
// smallest size that shows the sample columns, the header and one row.
void LayOutListDialog(QDialog& dialog, QTreeWidget& list, QPushButton& close, const QStringList& minimumSamples);

}  // namespace silta
