#!/usr/bin/env python3
"""wm_caught_up.py [SECONDS]: true once the X window manager has handled every
event that reached it before this call. A window manager handles its events in
order, and answers a _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS
on the window named; so the property set on a window of this script's own,
never mapped, means that the window manager is done with whatever came
earlier, and that the server has carried out what it asked meanwhile (its key
grabs, say). Fails when no answer came within SECONDS (5)."""
import ctypes
import os
import select
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlib import (PROPERTY_CHANGE_MASK, PROPERTY_NOTIFY, Event, atom,  # noqa: E402
                  open_display, tell_window_manager, x)

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 5.0
d = open_display()
root = x.XDefaultRootWindow(d)
window = x.XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0)
x.XSelectInput(d, window, PROPERTY_CHANGE_MASK)
extents = atom(d, "_NET_FRAME_EXTENTS")
tell_window_manager(d, window, "_NET_REQUEST_FRAME_EXTENTS")
event = Event()
while True:
    while x.XPending(d):
        x.XNextEvent(d, ctypes.byref(event))
        if event.type == PROPERTY_NOTIFY and event.xproperty.atom == extents:
            x.XCloseDisplay(d)  # the window goes with the connection
            sys.exit(0)
    if not select.select([x.XConnectionNumber(d)], [], [], seconds)[0]:
        sys.exit("the window manager gave no frame extents")
