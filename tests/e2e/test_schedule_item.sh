#!/usr/bin/env bash
# Scheduling an item in the real program: the tray's "Scheduler" opens the
# calendar; a click on the empty banner of the first row opens the time
# panel, whose bars are moved by their arrows to a start and an end; Exit
# opens the note, which is typed; the alarm picture opens the alarm panel,
# set 15 minutes before the start and switched on; "Done" writes today's day
# file, which must hold the record byte for byte. Started again with the clock
# just before the alarm minute, the program brings the alarm window up for it.
# A picture of the calendar with each panel up is kept for review.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-21
serial=$(date_serial $day)
start_desktop tray
write_settings "Splash Screen= 0" "Alarm Loops= 1"

start_app "@$day 08:00:00"
wait_until 20 "tray icon" tray_icon_geometry
open_scheduler
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"

# Window coordinates of a point given in twips of the client area, which
# lies below the menu bar.
bar=${MENU_BAR_PX:-22}
click_at() { # X-PX Y-PX [REPEAT]: a click at client pixels
    xdotool mousemove --window "$cal" "$1" $((bar + $2)) click --repeat "${3:-1}" --delay 30 1
}
panel_shot() { import -window "$cal" "$E2E_ARTEFACTS/$1.png" && log "screenshot $1.png"; }
# The editing panels open above the rows, over the schedule panel's upper
# part (262,50 px of the client area, 2955 x 1725 twips): each step waits
# until what it does has been painted there.
panels="197x115+262+$((bar + 50))"
in_panel() { after_repaint 10 "$1" "$cal" "$panels" "${@:2}"; }

# The schedule panel stands at 3930,2130 twips of the client area and its
# rows at 30,330 within it, a row's panel at 30 within them: the first row's
# top is at 266,164 px. An editing panel (2955 twips wide) stands one pixel
# above the row, its left at the schedule panel's (262 px).
row_left=266 row_top=164 panel_left=262
# The empty banner of row 0 (60,60 in the row, 1575 x 285 twips).
in_panel "the time panel" click_at $((row_left + 4 + 52)) $((row_top + 4 + 9))

# The time panel, 1665 twips high: its top at 164 - 1 - 111 px. The minutes
# bar lies at 120,570 and the hours bar at 150,1020 twips (1695 x 225 each),
# their arrows 15 px square at both ends.
tp=$((row_top - 1 - 111))
minutes_left() { click_at $((panel_left + 8 + 7)) $((tp + 38 + 7)) "$1"; }
hours_left() { click_at $((panel_left + 10 + 7)) $((tp + 68 + 7)) "$1"; }
hours_right() { click_at $((panel_left + 10 + 113 - 7)) $((tp + 68 + 7)) "$1"; }
set_time() { click_at $((panel_left + 68 + 28)) $((tp + 90 + 8)); }
# The start: 09:00 AM, from both bars at their left end.
start_time() { minutes_left 60 && hours_left 24 && hours_right 9; }
in_panel "the start time" start_time
panel_shot schedule-time-panel
in_panel "the start set" set_time
# The end: 10:00 AM.
end_time() { minutes_left 60 && hours_left 24 && hours_right 10 && set_time; }
in_panel "the end set" end_time
panel_shot schedule-time-panel-set
# Exit (1980,1350 twips).
in_panel "the note panel" click_at $((panel_left + 132 + 28)) $((tp + 90 + 8))

# The note panel, 1665 twips high, opens for the item: its text box lies at
# 60,240 twips (2805 x 1095).
np=$((row_top - 1 - 111))
click_at $((panel_left + 4 + 93)) $((np + 16 + 36))
in_panel "the note typed" xdotool type --delay 40 "Dentist"
panel_shot schedule-note-panel

# The alarm picture of row 0 (2100,30 in the row) gives the note to the item
# and opens the alarm panel, 1695 twips high. Its bar of minutes before the
# start lies at 1290,1050 twips (1545 x 225); fifteen clicks on its right arrow.
in_panel "the alarm panel" click_at $((row_left + 140 + 12)) $((row_top + 2 + 12))
ap=$((row_top - 1 - 113))
in_panel "the alarm fifteen minutes before" click_at $((panel_left + 86 + 103 - 7)) $((ap + 70 + 7)) 15
# "Alarm On" (1080,1380 twips, 855 x 255).
in_panel "the alarm on" click_at $((panel_left + 72 + 28)) $((ap + 92 + 8))
panel_shot schedule-alarm-panel
# Exit of the alarm panel (2040,1380 twips, 795 x 255).
in_panel "the alarm panel to close" click_at $((panel_left + 136 + 26)) $((ap + 92 + 8))
# "Done" (3930,6090 twips, 2385 x 345).
click_at $((262 + 79)) $((406 + 11))
wait_until 10 "calendar to close" calendar_gone

expect_day_file "$serial" schedule-day.cdy "09:00 AM - 10:00 AM" 0 1 "08:45 AM" 15 "Dentist" ||
    fail "today's day file does not hold the scheduled item as expected"
log "the day file holds the item"

# Again with the clock ten seconds before the alarm minute.
end_program_via_tray
start_app "@$day 08:44:50"
wait_until 40 "alarm window" alarm_window "08:45 AM - Alarm Tallyday"
wait_until 10 "the alarm window to be shown" window_ready "$(alarm_window "08:45 AM - Alarm Tallyday")"
shot schedule-alarm-window
log "schedule flow passed"
