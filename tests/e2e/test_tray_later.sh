#!/usr/bin/env bash
# A notification area that comes after the program, as at a login that starts
# the program before the panel: the icon stands in its small window until the
# tray appears, then docks there and opens the quick menu; when the tray goes
# (a panel that crashed) the small window comes back, and a tray started again
# takes the icon once more.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

start_desktop bare
write_settings "Splash Screen=-1"

# in_tray ID: the window lies in one of the tray host's window trees.
in_tray() {
    local panel id
    id=$(printf '0x%x' "$1")
    for panel in $(xdotool search --classname '^tint2$' 2>/dev/null); do
        xwininfo -tree -id "$panel" 2>/dev/null | grep -q "^ *$id " && return 0
    done
    return 1
}
# docked_icon: "id x y w h" of the program's icon shown in the tray host.
docked_icon() {
    local id x y w h
    for id in $(xdotool search --all --pid "$E2E_APP_PID" --classname . 2>/dev/null); do
        window_ready "$id" && in_tray "$id" || continue
        read -r x y w h < <(window_geometry "$id")
        echo "$id $x $y $w $h"
        return 0
    done
    return 1
}
# indicator_window: the small window that stands in for the icon (24 x 24 px,
# titled Tallyday, outside the tray).
indicator_window() {
    local id w h
    for id in $(windows_named Tallyday); do
        read -r _ _ w h < <(window_geometry "$id")
        [ "$w" = 24 ] && [ "$h" = 24 ] && ! in_tray "$id" && echo "$id" && return 0
    done
    return 1
}
indicator_gone() { ! indicator_window >/dev/null; }
click_docked_icon_once() {
    local id x y w h
    menu_window >/dev/null && return 0
    past_double_click
    menu_window >/dev/null && return 0
    read -r id x y w h < <(docked_icon) || fail "the icon left the tray"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
start_tray() {
    tint2 >/dev/null 2>&1 &
    E2E_TRAY_PID=$!
    E2E_PIDS+=("$E2E_TRAY_PID")
}

start_app
wait_until 20 "the indicator window" indicator_window
grep -q 'until one appears' "$E2E_WORK/app.log" ||
    fail "the program did not say that the icon waits for a tray: $(cat "$E2E_WORK/app.log")"

start_tray
wait_until 20 "the icon to dock in the tray that came later" docked_icon
wait_until 5 "the indicator window to go" indicator_gone
shot tray-later-docked
menu_after "the docked icon opened no quick menu" click_docked_icon_once
xdotool mousemove 300 300 click 1
wait_until 5 "menu to close" menu_closed

# The tray goes: the small window stands in again. A tray started anew takes
# the icon back.
stop_pid "$E2E_TRAY_PID"
wait_until 20 "the indicator window after the tray went" indicator_window
shot tray-later-gone
start_tray
wait_until 20 "the icon to dock in the tray started again" docked_icon
wait_until 5 "the indicator window to go again" indicator_gone
app_running || fail "the program ended"
log "tray-later flow passed"
