#!/usr/bin/env bash
# "Movement shows menu": merely moving the pointer over the tray icon opens
# the quick menu; in click mode the same movement does nothing.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

start_desktop tray
hover_icon() {
    local id x y w h
    read -r id x y w h < <(tray_icon_geometry) || fail "no tray icon"
    # A pointer's path, as a hand moves it.
    xdotool mousemove 300 300
    pause 0.3
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    pause 0.2
    xdotool mousemove $((x + w / 2 + 1)) $((y + h / 2))
}

write_settings "Splash Screen=-1" "Mouse Activation=-1"
start_app
wait_until 20 "tray icon" tray_icon_geometry
hover_icon
pause 2 # time for a menu that must not come to show itself
menu_closed || fail "in click mode, moving over the icon opened the menu"
kill -9 "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true

write_settings "Splash Screen=-1" "Mouse Activation= 0"
start_app
wait_until 20 "tray icon" tray_icon_geometry
hover_icon
wait_until 5 "menu opened by movement" menu_window
log "movement flow passed"
