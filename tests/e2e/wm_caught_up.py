#!/usr/bin/env python3
"""wm_caught_up.py [SECONDS]: true once the X window manager has handled every
event that reached it before this call. A window manager handles its events in
order, and answers a _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS
on the window named; so the property set on a window of this script's own,
never mapped, means that the window manager is done with whatever came
earlier, and that the server has carried out what it asked meanwhile (its key
grabs, say). Fails when no answer came within SECONDS (5)."""
import ctypes
import select
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class PropertyNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("atom", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage),
                ("xproperty", PropertyNotify), ("pad", ctypes.c_long * 24)]


x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]

CLIENT_MESSAGE, PROPERTY_NOTIFY = 33, 28
PROPERTY_CHANGE_MASK = 1 << 22
SUBSTRUCTURE_MASKS = (1 << 20) | (1 << 19)  # redirect and notify: to the window manager

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 5.0
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
window = x.XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0)
x.XSelectInput(d, window, PROPERTY_CHANGE_MASK)
extents = x.XInternAtom(d, b"_NET_FRAME_EXTENTS", 0)
request = Event()
request.xclient.type = CLIENT_MESSAGE
request.xclient.window = window
request.xclient.message_type = x.XInternAtom(d, b"_NET_REQUEST_FRAME_EXTENTS", 0)
request.xclient.format = 32
x.XSendEvent(d, root, 0, SUBSTRUCTURE_MASKS, ctypes.byref(request))
x.XFlush(d)
event = Event()
while True:
    while x.XPending(d):
        x.XNextEvent(d, ctypes.byref(event))
        if event.type == PROPERTY_NOTIFY and event.xproperty.atom == extents:
            x.XCloseDisplay(d)  # the window goes with the connection
            sys.exit(0)
    if not select.select([x.XConnectionNumber(d)], [], [], seconds)[0]:
        sys.exit("the window manager gave no frame extents")
