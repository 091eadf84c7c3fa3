#!/usr/bin/env bash
# The calendar's dialogs in the real program: about, the alarm sounds, the
# special events, the archives and the help window each open from the
# calendar's menu bar or help button, look as laid out (screenshots kept),
# keep out of the taskbar where they should and offer only the title-bar
# boxes they should; the archives count a planted old day.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

today=2030-05-14
data=$TALLYDAY_HOME/data
# Metacity follows the windows' Motif hints (openbox does not), so the frames show the boxes each window asks for.
E2E_WM=metacity start_desktop tray
write_settings "Splash Screen= 0" "Now What= 0"
# An old day for the archives to count.
old=$(date_serial 2028-01-10)
printf 'x' >"$data/$old.cdy"
printf 'x' >"$data/$old.dta"

# boxes_offered ID: which of minimise, maximise and close the frame offers.
boxes_offered() {
    { window_actions "$1" | grep -E '^(MINIMIZE|MAXIMIZE_HORZ|CLOSE)$' || true; } | sort | tr '\n' ' '
}

# framed ID: the window manager has framed the window and says what it offers.
framed() { window_ready "$1" && xprop -id "$1" _NET_FRAME_EXTENTS _NET_WM_ALLOWED_ACTIONS | grep -q 'ALLOWED_ACTIONS(ATOM) = '; }

# check_dialog TITLE SHOT BOXES TASKBAR(skip|any): the window is up, offers
# exactly those boxes, is kept out of the taskbar when asked; screenshot.
check_dialog() {
    wait_until 10 "$1" window_titled "$1"
    local id offered
    id=$(window_titled "$1")
    wait_until 10 "$1 to be framed" framed "$id"
    offered=$(boxes_offered "$id")
    log "$1 offers: [$offered]"
    [ "$offered" = "$3" ] || fail "$1 offers [$offered], not [$3]"
    if [ "$4" = skip ]; then
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
            fail "$1 has an entry in the taskbar"
    fi
    shot "$2"
}

start_app "@$today 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry
# The read-me came with the shipped files into the data folder.
cmp -s "$(dirname "$E2E_PROGRAM")/readme.txt" "$TALLYDAY_HOME/readme.txt" ||
    fail "the data folder did not get the shipped readme.txt"
open_scheduler
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"
shot dialogs-calendar

# The menu bar: "About", "Options", "Information", "Archives" from the left.
menu_entry() { # X of the entry in the menu bar
    click_in "$cal" "$1" 10
}
# options_entry KEY: "Options" and the entry of its menu with that key.
options_entry() {
    menu_entry "${OPTIONS_X:-75}"
    wait_until 10 "the Options menu" popup_menu_up
    xdotool key "$1"
}

menu_entry "${ABOUT_X:-20}"
check_dialog "About Tallyday" dialog-about "" any
# OK, centred at the foot of the window.
click_in "$(window_titled 'About Tallyday')" 120 149
wait_until 5 "about to close" window_gone "About Tallyday"

options_entry s
check_dialog "Special Events" dialog-special-events "CLOSE " skip
w=$(window_titled "Special Events")
# The calendar is hidden while the window is up.
calendar_window >/dev/null && fail "the calendar stays visible under the special events"
# A text typed and dragged with the real pointer onto day 10 of the
# day-of-month panel, "this month only" (May).
click_in "$w" 118 227
xdotool type --delay 20 "Board meeting"
drag_to_day_10() {
    xdotool mousemove --window "$w" 118 227 mousedown 1
    xdotool mousemove --window "$w" 100 150 sleep 0.1 mousemove --window "$w" 88 102 sleep 0.1 mouseup 1
}
after_repaint 10 "the event in the list" "$w" "" drag_to_day_10
shot dialog-special-events-added
# Its close box: the window manager asks it to close.
xdotool windowactivate --sync "$w" key alt+F4
wait_until 5 "special events to close" window_gone "Special Events"
wait_until 5 "calendar again" calendar_window
[ -f "$TALLYDAY_HOME/specialE.dta" ] || fail "closing the special events saved no specialE.dta"
[ -f "$TALLYDAY_HOME/holidays.dta" ] || fail "closing the special events saved no holidays.dta"
want="$(pad "Board meeting" 50)May -------- Day 10$(pad "" 14)5^10 C1"
got=$(tr -d '\r' <"$TALLYDAY_HOME/specialE.dta")
[ "$got" = "$want" ] || fail "specialE.dta holds [$got], not [$want]"

cal=$(calendar_window)
options_entry a
check_dialog "Alarm Sounds" dialog-alarm-sounds "" skip
w=$(window_titled "Alarm Sounds")
# The first wave of the list (the shipped sounds) dragged onto the blue box.
xdotool mousemove --window "$w" 190 34 mousedown 1
xdotool mousemove --window "$w" 170 120 sleep 0.1 mousemove --window "$w" 161 157 sleep 0.1 mouseup 1
wait_until 5 "alarmsnd.dta" test -f "$TALLYDAY_HOME/alarmsnd.dta"
chosen=$(tr -d '\r' <"$TALLYDAY_HOME/alarmsnd.dta")
log "alarm sound chosen: $chosen"
[ "$chosen" = "$TALLYDAY_HOME/wave/enter.wav" ] || fail "alarmsnd.dta holds [$chosen]"
wait_until 5 "the alarm sounds to settle" held_still "$w" ""
# The help button lengthens the window.
read -r _ _ ww wh < <(window_geometry "$w")
click_in "$w" $((ww - 15)) $((wh - 12))
taller() { [ "$(window_geometry "$w" | awk '{print $4}')" -gt "$wh" ]; }
wait_until 10 "the alarm sounds window to lengthen" taller
read -r _ _ _ wh2 < <(window_geometry "$w")
log "alarm sounds: ${ww}x${wh}, with its help ${wh2} high"
[ "$wh2" -gt "$wh" ] || fail "the help button did not lengthen the alarm sounds window"
shot dialog-alarm-sounds-help
# Exit, at the left of the bottom row before the help text.
click_in "$w" 100 $((wh - 12))
wait_until 5 "alarm sounds to close" window_gone "Alarm Sounds"
grep -q '^Alarm Loops=' "$TALLYDAY_HOME/NOTE.INI" || fail "closing the alarm sounds saved no settings"

cal=$(calendar_window)
menu_entry "${ARCHIVES_X:-232}"
check_dialog "Archives" dialog-archives "" skip
# Exit is the right-hand button of the panel.
w=$(window_titled "Archives")
click_in "$w" 190 42
wait_until 5 "archives to close" window_gone "Archives"
[ -f "$data/$old.cdy" ] || fail "the archives deleted without being asked"

# The help button at the calendar's lower right: the scheduler's help, at the
# top right corner of the screen.
cal=$(calendar_window)
read -r _ _ cw ch < <(window_geometry "$cal")
click_in "$cal" $((cw - 28)) $((ch - 16))
check_dialog "Help for Scheduler" dialog-help "CLOSE " skip
w=$(window_titled "Help for Scheduler")
hx=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $4}')
hy=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $4}')
hw=$(xwininfo -id "$w" | awk '/Width:/ {print $2}')
read -r _ right top _ < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
log "help window at ${hx},${hy}, ${hw} wide, frame right ${right} top ${top}"
[ $((hx + hw + right)) = 1280 ] && [ $((hy - top)) = 0 ] ||
    fail "the help window is not at the top right corner"

log "dialogs flow passed"
