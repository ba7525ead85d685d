#pragma once
// silta-shots' floating windows: floating level meters upright and lying, with and
// without their lever and badges, at size indexes 4 and 12; floating macro buttons in
// the theme look and in their own colours and font size; the five macro toolbars with a
// highlighted button; the status bar's lock-key panes; and the font size dialog.

class QTextStream;

namespace silta {
class CSiltaApp;
}

namespace silta::shots {

class ShotFolder;

void RunFloaterShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out);

}  // namespace silta::shots
