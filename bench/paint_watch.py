#!/usr/bin/env python3
"""paint_watch.py PID X Y [--window ID] [--settle MS] [--limit S]

A user's wait, seen from outside: a click sent through XTest at root pixel
X,Y, then the paints of PID's windows seen through XDamage. Prints one line,
"COMPLETE SETTLED WIDTHxHEIGHT" in ms after the click: COMPLETE when the
damage since the click covers the whole of the largest window of PID that
was painted (its first complete paint), SETTLED at the last paint before
SETTLE ms (default 300) passed without one. --window watches a window that
is already up (a repaint after a click in it) beside the new ones. A figure
that never came prints as -1. Needs only the X libraries (libX11, libXtst,
libXdamage), through ctypes.
"""
import argparse
import ctypes
import select
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xdamage = ctypes.cdll.LoadLibrary("libXdamage.so.1")

c_ulong, c_int, c_void_p = ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p
x11.XOpenDisplay.restype = c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = c_ulong
x11.XDefaultRootWindow.argtypes = [c_void_p]
x11.XSelectInput.argtypes = [c_void_p, c_ulong, ctypes.c_long]
x11.XPending.argtypes = [c_void_p]
x11.XNextEvent.argtypes = [c_void_p, c_void_p]
x11.XFlush.argtypes = [c_void_p]
x11.XSync.argtypes = [c_void_p, c_int]
x11.XConnectionNumber.argtypes = [c_void_p]
x11.XInternAtom.restype = c_ulong
x11.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x11.XGetWindowProperty.argtypes = [
    c_void_p, c_ulong, c_ulong, ctypes.c_long, ctypes.c_long, c_int, c_ulong,
    ctypes.POINTER(c_ulong), ctypes.POINTER(c_int), ctypes.POINTER(c_ulong),
    ctypes.POINTER(c_ulong), ctypes.POINTER(c_void_p)]
x11.XFree.argtypes = [c_void_p]
x11.XSetErrorHandler.argtypes = [c_void_p]
xdamage.XDamageQueryExtension.argtypes = [c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
xdamage.XDamageCreate.restype = c_ulong
xdamage.XDamageCreate.argtypes = [c_void_p, c_ulong, c_int]
xtst.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [c_void_p, ctypes.c_uint, c_int, c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
                ("pad", ctypes.c_char * 256)]


x11.XGetWindowAttributes.argtypes = [c_void_p, c_ulong, ctypes.POINTER(XWindowAttributes)]

# Windows that go between an event and a request about them are no fault here.
ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda d, e: 0)

CREATE_NOTIFY, CONFIGURE_NOTIFY = 16, 22
SUBSTRUCTURE_NOTIFY = 1 << 19
CELL = 8  # coverage is kept in cells of 8 x 8 pixels


class Watched:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.covered = set()
        self.complete = None

    def cells(self):
        return ((self.width + CELL - 1) // CELL) * ((self.height + CELL - 1) // CELL)

    def add(self, x, y, w, h, ms):
        for cy in range(max(0, y) // CELL, (min(self.height, y + h) + CELL - 1) // CELL):
            for cx in range(max(0, x) // CELL, (min(self.width, x + w) + CELL - 1) // CELL):
                self.covered.add((cx, cy))
        if self.complete is None and len(self.covered) >= self.cells():
            self.complete = ms


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pid", type=int)
    ap.add_argument("x", type=int)
    ap.add_argument("y", type=int)
    ap.add_argument("--window", type=lambda s: int(s, 0))
    ap.add_argument("--settle", type=int, default=300)
    ap.add_argument("--limit", type=float, default=10)
    a = ap.parse_args()

    d = x11.XOpenDisplay(None)
    if not d:
        sys.exit("no display")
    x11.XSetErrorHandler(ERROR_HANDLER)
    base, err = c_int(), c_int()
    if not xdamage.XDamageQueryExtension(d, ctypes.byref(base), ctypes.byref(err)):
        sys.exit("no DAMAGE extension")
    damage_notify = base.value
    root = x11.XDefaultRootWindow(d)
    pid_atom = x11.XInternAtom(d, b"_NET_WM_PID", 0)
    x11.XSelectInput(d, root, SUBSTRUCTURE_NOTIFY)

    def size_of(win):
        attrs = XWindowAttributes()
        if not x11.XGetWindowAttributes(d, win, ctypes.byref(attrs)):
            return 0, 0
        return attrs.width, attrs.height

    def pid_of(win):
        kind, fmt, count, after = c_ulong(), c_int(), c_ulong(), c_ulong()
        data = c_void_p()
        if x11.XGetWindowProperty(d, win, pid_atom, 0, 1, 0, 0, ctypes.byref(kind),
                                  ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != 0 or not data.value:
            return None
        value = ctypes.cast(data, ctypes.POINTER(c_ulong))[0] if count.value else None
        x11.XFree(data)
        return value

    candidates = {}  # window -> owner's pid (None until asked)
    watched = {}
    if a.window:
        xdamage.XDamageCreate(d, a.window, 0)
        candidates[a.window] = a.pid
    x11.XSync(d, 0)
    # Damage of the window already up that came before the click is not ours.
    event = (ctypes.c_long * 24)()
    while x11.XPending(d):
        x11.XNextEvent(d, event)

    t0 = time.monotonic()
    xtst.XTestFakeMotionEvent(d, -1, a.x, a.y, 0)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0)
    x11.XFlush(d)
    last = None
    # The events as they came, each with its time: their coverage is counted
    # after the watch, so that counting one paint's cells never delays the
    # reading, and so the time, of the next.
    seen = []
    fd = x11.XConnectionNumber(d)
    raw = ctypes.cast(event, ctypes.c_void_p).value
    while True:
        now_ms = (time.monotonic() - t0) * 1000
        if last is not None and now_ms - last >= a.settle:
            break
        if now_ms > a.limit * 1000:
            break
        if not x11.XPending(d):
            select.select([fd], [], [], 0.005)
            continue
        x11.XNextEvent(d, event)
        ms = (time.monotonic() - t0) * 1000
        kind = ctypes.c_int.from_address(raw).value
        if kind == CREATE_NOTIFY:
            win = ctypes.c_ulong.from_address(raw + 40).value
            xdamage.XDamageCreate(d, win, 0)
            candidates[win] = None
        elif kind == CONFIGURE_NOTIFY:
            win = ctypes.c_ulong.from_address(raw + 40).value
            if win in watched:
                seen.append((win, ctypes.c_int.from_address(raw + 56).value,
                             ctypes.c_int.from_address(raw + 60).value, False))
        elif kind == damage_notify:
            win = ctypes.c_ulong.from_address(raw + 32).value
            if win not in candidates:
                continue
            if candidates[win] is None:
                candidates[win] = pid_of(win)
            if candidates[win] != a.pid:
                continue
            if win not in watched:
                watched[win] = Watched(*size_of(win))
            rx, ry = ctypes.c_short.from_address(raw + 64).value, ctypes.c_short.from_address(raw + 66).value
            rw, rh = ctypes.c_ushort.from_address(raw + 68).value, ctypes.c_ushort.from_address(raw + 70).value
            seen.append((win, (rx, ry, rw, rh), ms, True))
            last = ms
    for win, a, b, damage in seen:
        if damage:
            watched[win].add(*a, b)
        else:  # a new size
            watched[win].width, watched[win].height = a, b
    if not watched:
        print("-1 -1 0x0")
        return
    biggest = max(watched.values(), key=lambda w: w.width * w.height)
    complete = biggest.complete if biggest.complete is not None else -1
    print("%.1f %.1f %dx%d" % (complete, last if last is not None else -1, biggest.width, biggest.height))


main()
