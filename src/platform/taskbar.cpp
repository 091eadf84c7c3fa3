// _NET_WM_STATE skip atoms for windows without a taskbar entry.
#include "platform/taskbar.h"

#include "platform/x11_atoms.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace td {
namespace {

// The property is a single list, so the two atoms are merged into what is there. A window that
// already has both gets the same list again, without duplicates.
void addSkipStates(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    // winId() makes Qt create the native window if there is none yet, so the property has
    // somewhere to go before the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(c, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return;
    // Keep whatever states the window already has.
    std::vector<xcb_atom_t> atoms;
    // Reads at most 64 atoms. When the read fails the list stays empty and only the two skip atoms
    // are written.
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The length counts bytes and an atom takes 4: 12 bytes are 3 atoms.
            atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t a : {skipTaskbar, skipPager})
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    // xcb only queues requests; the flush sends this one now.
    xcb_flush(c);
}

} // namespace

void keepOutOfTaskbar(QWidget* window) {
    // The window manager reads the state when it maps the window.
    onEveryShow(window, addSkipStates);
}

} // namespace td
