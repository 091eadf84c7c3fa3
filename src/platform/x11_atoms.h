// The X11 side shared by the helpers that write window properties themselves:
// Qt's own xcb connection and atoms by name.
#pragma once

#include <xcb/xcb.h>

namespace td {

// Qt's xcb connection; null when the program does not run on X11.
xcb_connection_t* x11Connection();
// The atom of the name, or XCB_ATOM_NONE when the server gives none.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace td
