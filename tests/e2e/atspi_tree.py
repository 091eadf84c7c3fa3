#!/usr/bin/env python3
"""Reads the accessible tree of one program from outside, as a screen reader
does, over the AT-SPI bus: one line per accessible shown on screen, below
each top-level window of the program whose name matches, as

    window<TAB>depth<TAB>role<TAB>name<TAB>states

usage: atspi_tree.py PID [WINDOW-NAME-REGEX]
Exits 2 when no application of that process is on the bus (yet)."""
import re
import sys

import pyatspi


def states_of(acc):
    s = acc.getState()
    names = []
    for state, word in ((pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_FOCUSABLE, "focusable"),
                        (pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_SELECTED, "selected"),
                        (pyatspi.STATE_SELECTABLE, "selectable"), (pyatspi.STATE_CHECKED, "checked"),
                        (pyatspi.STATE_ENABLED, "enabled")):
        if s.contains(state):
            names.append(word)
    return ",".join(names)


def one_line(text):
    return " ".join((text or "").split())


def walk(acc, window, depth, out):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        if not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        out.append("\t".join((window, str(depth), child.getRoleName(), one_line(child.name),
                              states_of(child))))
        walk(child, window, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    pattern = re.compile(sys.argv[2] if len(sys.argv) > 2 else ".*")
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    found = False
    for app in desktop:
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        found = True
        # Each reading is of the program as it stands now.
        app.clear_cache()
        for i in range(app.childCount):
            frame = app.getChildAtIndex(i)
            if frame is None or not pattern.fullmatch(frame.name or ""):
                continue
            if not frame.getState().contains(pyatspi.STATE_SHOWING):
                continue
            walk(frame, one_line(frame.name), 1, out)
    if not found:
        return 2
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
