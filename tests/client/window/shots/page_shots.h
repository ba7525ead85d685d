#pragma once
// silta-shots' page screens: the outputs page of each row kind, the matrix page of the
// sources whose fields carry stripes and splitters (at two sizes, upright and at night),
// the inputs and matrix pages without their panel modules, the custom controls on a plain background, and the channel labels' routing menus.
// Each puts its own small network into the active document; the size selection and the
// options are as they were afterwards.

class QTextStream;

namespace silta {
class CSiltaApp;
}

namespace silta::shots {

class ShotFolder;

void RunPageShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out);

// The screens that show how the client paints on a scaled screen (run with
// QT_SCALE_FACTOR=2): the inputs page with its gain panel, the matrix page with its patch
// panel, and both panels alone; each named scale2-<screen>.
void RunScaledShots(CSiltaApp& app, ShotFolder& folder, QTextStream& out);

}  // namespace silta::shots
