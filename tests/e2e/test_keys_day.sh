#!/usr/bin/env bash
# A user's day with the keyboard only. The quick menu's key (Super+Alt+T)
# opens the menu with its first entry, "Scheduler", in focus; Enter opens the
# calendar on today, Enter the day's first row, Enter its times. Tab goes into
# the time panel: the bars are set by their keys to 09:00 and 10:00 AM, each
# taken by Set Time; Exit opens the note, which is typed; Escape leaves it; A
# opens the alarm panel, whose bar is set fifteen minutes before the start and
# switched on; Escape, and Alt+D is Done. The day file is then byte for byte
# the one the mouse's road writes (test_schedule_item.sh). The program is
# ended from the menu's "End Program" with the keys, started again just before
# the alarm minute, and the alarm is answered with Enter.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-21
serial=$(date_serial $day)
start_desktop tray
write_settings "Splash Screen= 0" "Alarm Loops= 1"

# open_menu_by_key: the menu's key, and the menu waited for.
open_menu_by_key() { menu_after "the menu's key opened no menu" xdotool key super+alt+t; }
keys() { xdotool key --delay 40 "$@"; }
# repeat N KEY: the key N times.
repeat() { local i; for ((i = 0; i < $1; i++)); do xdotool key "$2"; done; }

start_app "@$day 08:00:00"
wait_until 20 "tray icon" tray_icon_geometry
open_menu_by_key
menu=$(menu_window)
wait_until 10 "the menu to have the focus" window_active "$menu"
shot keys-day-menu
keys Return
wait_until 20 "calendar window" calendar_window
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"
# Its panels come up one after another as it becomes active: the keys wait for them.
wait_until 10 "the calendar to be drawn" held_still "$cal"
panel_shot() { import -window "$cal" "$E2E_ARTEFACTS/$1.png" && log "screenshot $1.png"; }

# The grid's day (today) opens on its first row; Enter begins its times and
# Tab goes to the minutes' bar.
keys Return Return Tab
# The start, 09:00 AM: minutes and hours to their start, the hours nine on;
# Reset, then Set Time.
keys Home Tab Home
repeat 9 Right
keys Tab Tab space
# The end, 10:00 AM: back past Reset to the hours' bar, one hour on; Set
# Time, after which Exit has the focus.
keys shift+Tab shift+Tab Right Tab Tab Return
panel_shot keys-day-time-panel
keys space
# The note panel has the focus in its box.
xdotool type --delay 40 "Dentist"
keys Escape
# The alarm: A, past Alarm Test to the bar; fifteen minutes; Alarm On.
keys a Tab Tab Home
repeat 15 Right
keys Tab Tab space
panel_shot keys-day-alarm-panel
keys Escape alt+d
wait_until 10 "calendar to close" calendar_gone

# What the mouse's road writes for the same item.
expect_day_file "$serial" keys-day.cdy "09:00 AM - 10:00 AM" 0 1 "08:45 AM" 15 "Dentist" ||
    fail "the day file written from the keyboard is not the mouse's"
log "the day file holds the item as the mouse writes it"

# "End Program" is the menu's last entry: Up from the first; Enter, and Enter
# on the question's default Yes.
open_menu_by_key
wait_until 10 "the menu to have the focus" window_active "$(menu_window)"
keys Up Return
wait_until 10 "the question" confirmation_up
keys Return
wait_until 20 "the program to end" app_ended
log "ended from the menu with the keys"

start_app "@$day 08:44:50"
wait_until 40 "alarm window" alarm_window "08:45 AM - Alarm Tallyday"
win=$(alarm_window "08:45 AM - Alarm Tallyday")
wait_until 10 "the alarm window to have the focus" window_active "$win"
shot keys-day-alarm
keys Return
alarm_hidden() { ! alarm_window '.*Tallyday' >/dev/null; }
wait_until 10 "Enter to answer the alarm" alarm_hidden
log "keyboard day passed"
