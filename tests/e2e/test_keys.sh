#!/usr/bin/env bash
# The alarm window and the month grid from the keyboard. The alarm that comes
# at its minute has the focus and Enter answers it as OK does. The calendar
# opens with the keyboard in its grid, on today: Down moves the selected day a
# week on, Page Down a month, and Ctrl+Enter opens Day at a Glance on it as a
# double click does. The clock runs ten times fast under faketime.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2030-05-14
serial=$(date_serial $day)
start_desktop tray
write_settings "Splash Screen= 0" "Alarm Loops= 1"
day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" \
    >"$TALLYDAY_HOME/data/$serial.cdy"
# A week and a month on: the day the keys reach.
day_record "09:00 AM - 10:00 AM" 2 0 "        " 0 "Piano lesson" \
    >"$TALLYDAY_HOME/data/$(date_serial 2030-06-21).cdy"

alarm_hidden() { ! alarm_window '.*Tallyday' >/dev/null; }

start_app "@$day 09:59:50 x10"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 20 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
win=$(alarm_window "10:00 AM - Alarm Tallyday")
wait_until 10 "the alarm window to have the focus" window_active "$win"
shot keys-alarm-window
xdotool key Return
wait_until 10 "Enter to answer the alarm" alarm_hidden
log "Enter answered the alarm"

open_scheduler
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"
xdotool key Down
xdotool key Next
pause 1 # for the screenshot only: the check below waits for its own event
shot keys-calendar-june-21
xdotool key ctrl+Return
keyed_overview() { windows_named "Schedule for - June 21, 2030" | head -n 1 | grep .; }
wait_until 10 "Day at a Glance of the day the keys reached" keyed_overview
shot keys-overview
log "the keys reached 21 June 2030 and opened its overview"
