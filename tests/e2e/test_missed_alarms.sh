#!/usr/bin/env bash
# Missed alarms told without a notification service wait for nothing: their
# notice is a window that is not modal, belongs to no other window and stays
# under the alarm window, and every alarm still comes in its own minute.
# - The day daylight-saving time begins (Europe/Berlin, 2027-03-28: the clock
#   goes from 01:59:59 to 03:00:00) with alarms at 02:30, 03:00 and 03:01 AM:
#   02:30 is told missed at 03:00, 03:00 comes at once beside the notice, and
#   03:01 in its minute while the notice is still unanswered.
# - An alarm window left up while the clock jumps over another alarm: the
#   notice comes under the alarm window, whose OK still answers.
# The clock runs ten times fast under faketime.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

start_desktop tray
write_settings "Splash Screen=-1" "Alarm Loops= 0"

# The program itself, as start_app started it (under a faked clock too).
# Looking among its children for one named tallyday could find a child it
# has just forked and not yet made its sound helper, and stop that instead.
program_pid() { echo "$E2E_APP_PID"; }
alarm_hidden() { ! alarm_window '.*Tallyday' >/dev/null; }
notice_window() { window_titled "Missed alarms"; }
notice_gone() { ! notice_window >/dev/null; }
# The place of a window in the window manager's stacking order, bottom first.
stack_place() {
    local id n=0
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' ' '); do
        n=$((n + 1))
        [ "$((id))" = "$(($1))" ] && echo "$n" && return 0
    done
    return 1
}
# The notice waits for nothing and stays under the alarm window.
check_notice_beside() {
    local alarm=$1 notice state
    notice=$(notice_window)
    state=$(xprop -id "$notice" _NET_WM_STATE WM_TRANSIENT_FOR 2>&1)
    log "notice: $(tr '\n' ' ' <<<"$state")"
    if grep -q _NET_WM_STATE_MODAL <<<"$state"; then fail "the notice is modal"; fi
    if grep -q 'window id' <<<"$state"; then fail "the notice belongs to another window"; fi
    has_state_above "$notice" && fail "the notice is kept above other windows"
    has_state_above "$alarm" || fail "the alarm window is not kept above other windows"
    [ "$(stack_place "$alarm")" -gt "$(stack_place "$notice")" ] ||
        fail "the notice stands above the alarm window"
}
ok_alarm() { xdotool mousemove --window "$1" 76 157 click 1; }

# ---- The day the clock skips an hour --------------------------------------
export TZ=Europe/Berlin
day=2027-03-28
serial=$(date_serial $day)
{
    day_record "02:30 AM" 1 1 "02:30 AM" 0 "In the skipped hour"
    day_record "03:00 AM" 2 1 "03:00 AM" 0 "Right after the change"
    day_record "03:01 AM" 3 1 "03:01 AM" 0 "A minute later"
} >"$TALLYDAY_HOME/data/$serial.cdy"

start_app "@$day 01:59:00 x10"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 30 "the 03:00 alarm" alarm_window "03:00 AM - Alarm Tallyday"
wait_until 10 "the missed alarms notice" notice_window
win=$(alarm_window "03:00 AM - Alarm Tallyday")
shot missed-dst-0300
check_notice_beside "$win"
notice=$(notice_window)
# 02:30 does not exist that day: it went by unseen and is told, nothing else.
xdotool getwindowname "$notice" >/dev/null || fail "no notice window"
# The notice left unanswered, 03:01 comes in its own minute (six seconds on).
wait_until 20 "the 03:01 alarm" alarm_window "03:01 AM - Alarm Tallyday"
notice_window >/dev/null || fail "the notice went by itself"
shot missed-dst-0301
win=$(alarm_window "03:01 AM - Alarm Tallyday")
check_notice_beside "$win"
# The window's OK answers with the notice still up; 03:00 comes back after it.
ok_alarm "$win"
wait_until 10 "the 03:00 alarm again" alarm_window "03:00 AM - Alarm Tallyday"
ok_alarm "$(alarm_window "03:00 AM - Alarm Tallyday")"
wait_until 10 "alarm window to hide" alarm_hidden
notice=$(notice_window)
xdotool windowactivate --sync "$notice" key Return
wait_until 10 "the notice to close" notice_gone
app_running || fail "the program ended"
kill -9 "$(program_pid)"
wait_until 10 "program to end" app_ended

# ---- An alarm up while the clock jumps over another ------------------------
export TZ=UTC
day=2026-12-21
serial=$(date_serial $day)
{
    day_record "10:00 AM" 1 1 "10:00 AM" 0 "Left up"
    day_record "10:05 AM" 2 1 "10:05 AM" 0 "Jumped over"
} >"$TALLYDAY_HOME/data/$serial.cdy"
start_app "@$day 09:59:50 x10"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 20 "the 10:00 alarm" alarm_window "10:00 AM - Alarm Tallyday"
# Frozen from 10:00 to past 10:05 (program time), as a machine asleep.
kill -STOP "$(program_pid)"
pause 45
kill -CONT "$(program_pid)"
wait_until 20 "the missed alarms notice" notice_window
win=$(alarm_window "10:00 AM - Alarm Tallyday")
shot missed-under-alarm
check_notice_beside "$win"
ok_alarm "$win"
wait_until 10 "alarm window to hide with the notice up" alarm_hidden
notice_window >/dev/null || fail "the notice went with the alarm"
log "missed alarms flow passed"
