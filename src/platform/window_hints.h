// Windows whose title bar offers no minimise, maximise or close box (the alarm
// window, the loading splash), or no box but close (the help window).
#pragma once

class QWidget;

namespace td {

enum class FrameResize { fixed, byBorder };
// Whether the title bar keeps its close box (a window its user may close).
enum class CloseBox { none, kept };

// Asks the window manager for a frame with a title and a border but without
// minimise, maximise or close box: the user may move the window and, with
// byBorder, resize it by its border, nothing else. Under X11, each time the
// window is about to be mapped (Qt writes hints of its own from the window
// flags whenever they change, for instance when the window is put on top),
// the window's _MOTIF_WM_HINTS list those functions and decorations with the
// "all" bits clear, its _NET_WM_ALLOWED_ACTIONS list those actions, and a
// window with an owner names it in WM_TRANSIENT_FOR. A window manager may
// still offer a minimise box (openbox does); the tray icon brings such a
// window back. Elsewhere the window flags alone decide. With CloseBox::kept
// the close box stays and closes the window.
void dropTitleBarBoxes(QWidget* window, FrameResize resize, CloseBox close = CloseBox::none);

} // namespace td
