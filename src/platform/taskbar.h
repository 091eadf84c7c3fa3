// Windows that have no entry in the taskbar (the tray menu, the splash).
#pragma once

class QWidget;

namespace td {

// Keeps the window out of the taskbar and the pager. Under X11 Qt offers no
// flag for it (a tool window still gets an entry in panels such as tint2), so
// the window's _NET_WM_STATE gets SKIP_TASKBAR and SKIP_PAGER each time it is
// about to be shown; Qt keeps those atoms when it adds its own before mapping.
// Elsewhere the tool-window flag alone decides.
void keepOutOfTaskbar(QWidget* window);

} // namespace td
