// The X11 side shared by the helpers that write window properties themselves:
// Qt's own xcb connection, atoms by name, and a writer run at every showing.
#pragma once

#include <functional>

#include <xcb/xcb.h>

class QWidget;

namespace td {

// Qt's xcb connection; null when the program does not run on X11.
xcb_connection_t* x11Connection();
// The atom of the name, or XCB_ATOM_NONE when the server gives none. An atom
// stays the same for the connection's life, so each name is asked for once.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

// Under X11, runs write for the window each time it is about to be shown: Show
// reaches the widget before its native window is mapped, and after any change
// of flags that made Qt write window properties of its own. Elsewhere, or
// without a window, nothing.
void onEveryShow(QWidget* window, std::function<void(QWidget*)> write);

} // namespace td
