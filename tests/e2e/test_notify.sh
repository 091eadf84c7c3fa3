#!/usr/bin/env bash
# The desktop's notifications beside the alarm window, with a real notification
# daemon (dunst) on the test's own session bus, read back over the bus:
# - each alarm also goes there (urgent, the window's title, times and note,
#   the icon and desktop entry, "OK" and "Remind Me Again");
# - OK in the notification hides the window as its OK does; OK in the window
#   withdraws the notification;
# - an alarm whose minute passes while the program is frozen (as in a machine
#   asleep) is not shown late but told once in a "Missed alarms" notification,
#   and with no notification service in a window that waits for nothing.
# The clock runs ten times fast under faketime.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-21
serial=$(date_serial $day)
start_desktop tray
start_session_bus
start_notification_daemon "$here/dunstrc"
start_bus_monitor
write_settings "Splash Screen=-1" "Alarm Loops= 0"
{
    day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment"
    day_record "10:02 AM" 2 1 "10:02 AM" 0 "Call the plumber"
    day_record "10:11 AM" 0 1 "10:11 AM" 0 "Pay the rent"
    day_record "10:16 AM" 0 1 "10:16 AM" 0 "Feed the cat"
} >"$TALLYDAY_HOME/data/$serial.cdy"

# The program itself, as start_app started it (under a faked clock too).
# Looking among its children for one named tallyday could find a child it
# has just forked and not yet made its sound helper, and stop that instead.
program_pid() { echo "$E2E_APP_PID"; }
# The window of one alarm (by its title), or of any.
alarm_hidden() { ! alarm_window "${1:-.*}"' - Alarm Tallyday' >/dev/null; }
notices_shown() { [ "$(dunstctl count displayed)" = "$1" ]; }
notified() { grep -qF "string \"$1\"" "$E2E_WORK/bus.log"; }
# The arguments of the last Notify, and what a hint of it holds.
notify_args() { bus_args Notify; }
hint() { notify_args | grep -A1 -F "string \"$1\"" | tail -n 1 | sed 's/^ *variant *//'; }

# ---- An alarm goes to the desktop too; OK there is OK in the window --------
start_app "@$day 09:59:50 x10"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 20 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
wait_until 10 "the alarm's notification" notified "10:00 AM - Alarm Tallyday"
wait_until 5 "the notification on screen" notices_shown 1
args=$(notify_args)
log "Notify: $(tr '\n' ' ' <<<"$args" | tr -s ' ')"
grep -qF 'string "Tallyday"' <<<"$args" || fail "the notification does not name the program"
grep -qF 'string "org.tallyday.Tallyday"' <<<"$args" || fail "no icon of the program"
grep -qF '10:00 AM - 11:00 AM' <<<"$args" || fail "the notification lacks the item's times"
grep -qF 'Dentist appointment' <<<"$args" || fail "the notification lacks the note"
grep -qF 'string "Remind Me Again"' <<<"$args" || fail "no \"Remind Me Again\" action"
grep -qF 'string "OK"' <<<"$args" || fail "no \"OK\" action"
[ "$(hint urgency)" = "byte 2" ] || fail "urgency is $(hint urgency), not critical"
[ "$(hint desktop-entry)" = 'string "org.tallyday.Tallyday"' ] || fail "no desktop entry"
shot notify-alarm

# "OK" chosen in the notification (the daemon's action; its rule picks "ok").
# The next alarm is two program minutes (twelve seconds) on, so that a slow
# check above does not meet it; the window looked for is this alarm's.
dunstctl action 0
wait_until 5 "alarm window to hide after OK in the notification" alarm_hidden "10:00 AM"
wait_until 5 "the notification to go" notices_shown 0

# ---- OK in the window withdraws the notification --------------------------
wait_until 20 "second alarm" alarm_window "10:02 AM - Alarm Tallyday"
wait_until 10 "the second alarm's notification" notified "10:02 AM - Alarm Tallyday"
wait_until 5 "the notification on screen" notices_shown 1
closes=$(bus_calls CloseNotification)
win=$(alarm_window "10:02 AM - Alarm Tallyday")
xdotool mousemove --window "$win" 76 157 click 1
wait_until 5 "alarm window to hide" alarm_hidden
wait_until 5 "the notification to be withdrawn" notices_shown 0
[ "$(bus_calls CloseNotification)" -gt "$closes" ] || fail "OK in the window sent no CloseNotification"
[ "$(bus_calls Notify)" = 2 ] || fail "$(bus_calls Notify) notifications for two alarms"
kill -9 "$(program_pid)"
wait_until 10 "program to end" app_ended

# ---- A minute slept through is told once, never shown late ----------------
# Frozen from about 10:08 to past 10:12 (program time): 10:11 goes by unseen.
start_app "@$day 10:08:00 x10"
wait_until 20 "tray icon" tray_icon_geometry
pause 1
kill -STOP "$(program_pid)"
pause 26
kill -CONT "$(program_pid)"
wait_until 10 "missed alarms notification" notified "Missed alarms"
args=$(notify_args)
grep -qF '10:11 AM - Pay the rent' <<<"$args" || fail "the missed alarm is not named: $args"
if grep -qF 'Feed the cat' <<<"$args"; then fail "an alarm still to come was told missed"; fi
wait_until 5 "the missed alarms on screen" notices_shown 1
shot notify-missed
alarm_hidden || fail "the missed alarm was shown late"
# The monitor goes on: 10:16 comes as usual, and the missed one is told once.
wait_until 60 "the alarm after the missed one" alarm_window "10:16 AM - Alarm Tallyday"
[ "$(grep -cF 'string "Missed alarms"' "$E2E_WORK/bus.log")" = 1 ] ||
    fail "the missed alarm was told more than once"
kill -9 "$(program_pid)"
wait_until 10 "program to end" app_ended

# ---- Without a notification service: a window of its own ------------------
stop_notification_daemon
start_app "@$day 10:08:00 x10"
wait_until 20 "tray icon" tray_icon_geometry
pause 1
kill -STOP "$(program_pid)"
pause 26
kill -CONT "$(program_pid)"
missed_notice() { window_titled "Missed alarms"; }
wait_until 20 "missed alarms window" missed_notice
shot notify-missed-box
alarm_hidden || fail "the missed alarm was shown late"
xdotool windowactivate --sync "$(missed_notice)" key Return
wait_until 5 "missed alarms window to close" eval '! missed_notice >/dev/null'
log "notification flow passed"
