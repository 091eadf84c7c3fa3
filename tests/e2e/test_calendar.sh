#!/usr/bin/env bash
# The calendar window in the real program, both roads in. From the tray's
# "Scheduler": the window opens on today (yellow), a click on a day paints it
# light blue, the month bar moves the month away from today, "Return To:"
# brings today back, and "Done" closes the window, leaves the unedited day
# files as they were and gives the icon back its menu. Started again just
# before an alarm: the alarm window's "Schedule" (below its bottom edge until
# the window is enlarged) shows the calendar on today with the alarm window
# still loaded, and after "Done" the icon opens the menu again. Screenshots of
# the window are kept for comparison with its layout table.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# Tuesday 15 December 2026: the 1st is a Tuesday, today is cell 17.
day=2026-12-15
serial=$(date_serial $day)
start_desktop tray
write_settings "Splash Screen=-1" "Now What=-1" "Alarm Loops= 1"
day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" \
    >"$TALLYDAY_HOME/data/$serial.cdy"
cp "$TALLYDAY_HOME/data/$serial.cdy" "$E2E_WORK/today.cdy"

# Client-area pixels of the calendar: the client area (433 px high) lies
# under the menu bar, whose height is what the window has beyond it.
menu_bar() {
    local h
    read -r _ _ _ h < <(window_geometry "$cal")
    echo $((h - 433))
}
click_client() { # X Y: a click at client pixels
    xdotool mousemove --window "$cal" "$1" $(($2 + $(menu_bar))) click 1
}
# The colour (r,g,b) of a client pixel as the window shows it now.
pixel() { window_pixel "$cal" "$1" $(($2 + $(menu_bar))); }
# A point inside day cell N, clear of its bevel and caption: the grid holder
# is at 30,3810 twips, the cells at 30 + 540 x column, 30 + 510 x row within it.
cell_x() { echo $((2 + (30 + 540 * (($1 - 1) % 7)) / 15 + 5)); }
cell_y() { echo $((254 + (30 + 510 * (($1 - 1) / 7)) / 15 + 5)); }
cell_colour() { pixel "$(cell_x "$1")" "$(cell_y "$1")"; }
click_cell() {
    local x y
    read -r x y < <(cell_point "$1" "$(menu_bar)")
    xdotool mousemove --window "$cal" "$x" "$y" click 1
}
cell_is() { [ "$(cell_colour "$1")" = "$2" ]; }

yellow=255,255,0 cyan=0,255,255 grey=192,192,192

open_from_tray() {
    wait_until 20 "tray icon" tray_icon_geometry
    open_scheduler
    cal=$(calendar_window)
    wait_until 10 "today's cell in yellow" cell_is 17 $yellow
}

# ---- The tray's "Scheduler" -------------------------------------------------
start_app "@$day 08:00:00"
open_from_tray
import -window "$cal" "$E2E_ARTEFACTS/calendar-window.png" && log "screenshot calendar-window.png"
shot calendar-on-screen
# While the calendar is up the icon opens no menu.
past_double_click
click_tray_icon
# A menu would be up by the time the calendar has answered a click of its own.
wait_until 5 "the calendar to be active" window_active "$cal"
pause 1
menu_closed || fail "the icon opened the menu while the calendar is up"

# Day 3 (cell 5, a Thursday): light blue; today keeps its yellow.
click_cell 5
wait_until 5 "the clicked day in light blue" cell_is 5 $cyan
cell_is 17 $yellow || fail "today lost its yellow when another day was clicked"
# A click on another day gives day 3 its grey back.
click_cell 12
wait_until 5 "day 10 in light blue" cell_is 12 $cyan
cell_is 5 $grey || fail "day 3 did not get its colour back ($(cell_colour 5))"

# The month bar's left arrow: November 2026, where cell 17 is an ordinary day.
# The bar is at 3930+1140, 1050+420 twips.
click_client $(((3930 + 1140) / 15 + 6)) $(((1050 + 420) / 15 + 8))
wait_until 5 "the month to change" cell_is 17 $grey
import -window "$cal" "$E2E_ARTEFACTS/calendar-november.png"
# "Return To:" (3930+30, 1050+60 twips; 3135 x 315) brings today back.
click_client $(((3930 + 30 + 1500) / 15)) $(((1050 + 60 + 150) / 15))
wait_until 5 "today again after Return To" cell_is 17 $yellow

# "Done" (3930,6090 twips; 2385 x 345): the window goes, the files stay.
click_client $(((3930 + 1190) / 15)) $(((6090 + 170) / 15))
wait_until 10 "calendar to close" calendar_gone
app_running || fail "Done ended the program"
cmp -s "$TALLYDAY_HOME/data/$serial.cdy" "$E2E_WORK/today.cdy" ||
    fail "Done rewrote today's unedited day file"
for d in 3 10; do
    f=$TALLYDAY_HOME/data/$(date_serial 2026-12-$(printf %02d $d)).cdy
    [ ! -e "$f" ] || fail "a day only looked at got a file: $f"
done
open_quick_menu
xdotool mousemove 300 300 click 1
wait_until 5 "menu to close" menu_closed

# The calendar road of ending: "&Options  " -> "&End Program" -> Yes. (A
# second click on the icon within the double-click time opens nothing.)
open_scheduler
cal=$(calendar_window)
wait_until 10 "today's cell in yellow" cell_is 17 $yellow
wait_until 10 "the calendar to be active" window_active "$cal"
xdotool key --window "$cal" alt+o
wait_until 10 "the Options menu" popup_menu_up
xdotool key e
wait_until 5 "End Program confirmation" confirmation_up
shot calendar-end-question
xdotool key alt+y
wait_until 10 "program to end" app_ended
[ "$(stat -c %s "$TALLYDAY_HOME/data/today.cdy")" = 128 ] || fail "today.cdy not written"

# ---- The alarm window's "Schedule" -------------------------------------------
start_app "@$day 09:59:50"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 30 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
win=$(alarm_window "10:00 AM - Alarm Tallyday")
# "Schedule" lies at 2400,4200 twips (1305 x 675), below the window's edge.
xdotool windowsize "$win" 320 340
wait_until 10 "the alarm window to be enlarged" window_sized "$win" 320 340
xdotool mousemove --window "$win" $(((2400 + 650) / 15)) $(((4200 + 330) / 15)) click 1
wait_until 15 "calendar window from Schedule" calendar_window
cal=$(calendar_window)
wait_until 10 "today's cell in yellow" cell_is 17 $yellow
alarm_window "10:00 AM - Alarm Tallyday" >/dev/null && fail "the alarm window stayed up beside the calendar"
import -window "$cal" "$E2E_ARTEFACTS/calendar-from-schedule.png"
click_client $(((3930 + 1190) / 15)) $(((6090 + 170) / 15))
wait_until 10 "calendar to close" calendar_gone
open_quick_menu
xdotool mousemove 300 300 click 1
wait_until 5 "menu to close" menu_closed
end_program_via_tray
log "calendar flow passed"
