#!/usr/bin/env bash
# The frames of the loading splash and the alarm window under metacity, a
# window manager that follows the Motif hints: a title bar without minimise,
# maximise or close box; the alarm window can be moved and resized, the splash
# only moved. (openbox keeps those boxes whatever a window asks.)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-21
serial=$(date_serial $day)
E2E_WM=metacity start_desktop tray
write_settings "Splash Screen= 0" "Alarm Loops= 1"
day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" \
    >"$TALLYDAY_HOME/data/$serial.cdy"

# The splash: the program's visible 123 x 98 px window titled Tallyday.
splash_window() {
    local id
    for id in $(windows_named Tallyday); do
        read -r _ _ w h < <(window_geometry "$id")
        [ "$w" = 123 ] && [ "$h" = 98 ] && echo "$id" && return 0
    done
    return 1
}

# check_frame WHAT ID MOTIF-HINTS OFFERED...: the window's hints as written and
# the actions the window manager offers for it: the ones named, and none of
# minimise, maximise and close.
check_frame() {
    local what=$1 id=$2 hints=$3 actions a
    shift 3
    actions=$(window_actions "$id")
    log "$what: $(xprop -id "$id" _MOTIF_WM_HINTS); offered: $(echo $actions)"
    [ "$(xprop -id "$id" _MOTIF_WM_HINTS | sed 's/.*= //')" = "$hints" ] ||
        fail "the $what's frame hints are not $hints"
    for a in "$@"; do
        grep -qx "$a" <<<"$actions" || fail "the $what cannot be ${a,,}d: $(echo $actions)"
    done
    for a in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
        grep -qx "$a" <<<"$actions" && fail "the $what offers $a"
    done
    return 0
}

start_app "@$day 09:59:56"
wait_until 10 "splash" splash_window
check_frame splash "$(splash_window)" "0x3, 0x4, 0xa, 0x0, 0x0" MOVE
shot frames-splash
wait_until 20 "tray icon" tray_icon_geometry
wait_until 30 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
check_frame "alarm window" "$(alarm_window "10:00 AM - Alarm Tallyday")" \
    "0x3, 0x6, 0xe, 0x0, 0x0" MOVE RESIZE
shot frames-alarm
log "frames passed"
