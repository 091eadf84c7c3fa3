// Windows whose title bar offers no minimise, maximise or close box (the alarm
// window, the loading splash).
#pragma once

class QWidget;

namespace td {

enum class FrameResize { fixed, byBorder };

// Asks the window manager for a frame with a title and a border but without
// minimise, maximise or close box: the user may move the window and, with
// byBorder, resize it by its border, nothing else. Under X11 the window's
// _MOTIF_WM_HINTS list those functions and decorations, with the "all" bits
// clear, each time the window is about to be mapped (Qt writes hints of its
// own from the window flags whenever they change, for instance when the
// window is put on top). Elsewhere the window flags alone decide.
void dropTitleBarBoxes(QWidget* window, FrameResize resize);

} // namespace td
