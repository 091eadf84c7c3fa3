#!/usr/bin/env bash
# A snooze survives any ending of the program. An alarm of 10:00 is snoozed for
# ten minutes, the program is stopped (SIGTERM, as at log-out and shutdown,
# which saves what "End Program" saves; then SIGKILL, which saves nothing),
# started again at 10:05 the same day over a marker that an "End Program"
# left yesterday, and the alarm comes and rings at 10:10. SIGHUP and SIGINT
# save like SIGTERM. The clock runs ten times fast under faketime.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-22
serial=$(date_serial $day)
data=$TALLYDAY_HOME/data
start_desktop tray
start_sound
write_settings "Splash Screen=-1" "Alarm Loops= 1"

# The program itself, as start_app started it (under a faked clock too).
# Looking among its children for one named tallyday could find a child it
# has just forked and not yet made its sound helper, and stop that instead.
snooze_stored() { [ "$(od -An -tx1 -N2 "$data/alarmAdj.cdy" | tr -d ' ')" = 0a00 ]; }
program_pid() { echo "$E2E_APP_PID"; }
inode() { stat -c %i "$1"; }
# today.cdy as the program writes it: type tag 7, the day as a double, zeros.
write_marker() { perl -e 'print pack("s<d<", 7, $ARGV[0]), "\0" x 118' "$1" >"$data/today.cdy"; }
marker_day() { od -An -t f8 -j 2 -N 8 "$data/today.cdy" | tr -d ' '; }
alarm_hidden() { ! alarm_window '.*Tallyday' >/dev/null; }
# Clicks at a place of the alarm window (x, y in pixels of its 301 x 178).
click_alarm() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
stop_program() { # SIGNAL: sends it and waits for the end
    kill -s "$1" "$(program_pid)"
    wait_until 10 "program to end after SIG$1" app_ended
}

snooze_then_stop() { # SIGNAL
    local sig=$1 win ini marker
    rm -f "$data/alarmAdj.cdy"
    write_marker $((serial - 1))
    start_app "@$day 09:59:50 x10"
    wait_until 20 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
    win=$(alarm_window "10:00 AM - Alarm Tallyday")
    # "Remind Me Again", "10 Minutes", OK.
    click_alarm "$win" 224 157
    wait_until 10 "the snooze panel" snooze_panel_up "$win"
    click_alarm "$win" 190 92
    wait_until 10 "the 10-minute snooze to be stored" snooze_stored
    [ "$(marker_day)" = "$serial" ] || fail "today.cdy does not name the day of the snooze"
    click_alarm "$win" 76 157
    wait_until 5 "alarm window to hide" alarm_hidden

    ini=$(inode "$TALLYDAY_HOME/NOTE.INI")
    marker=$(inode "$data/today.cdy")
    stop_program "$sig"
    if [ "$sig" = KILL ]; then
        [ "$(inode "$data/today.cdy")" = "$marker" ] || fail "a kill saved today.cdy"
    else
        # The saves of "End Program" replace both files.
        [ "$(inode "$TALLYDAY_HOME/NOTE.INI")" != "$ini" ] || fail "SIG$sig did not save NOTE.INI"
        [ "$(inode "$data/today.cdy")" != "$marker" ] || fail "SIG$sig did not store today"
    fi
    [ "$(marker_day)" = "$serial" ] || fail "after SIG$sig today.cdy does not name the day"
}

snoozed_alarm_comes_back() { # SIGNAL
    local sig=$1 win peak
    start_recording
    start_app "@$day 10:05:00 x10"
    wait_until 20 "tray icon" tray_icon_geometry
    pause 2 # time for an alarm that must not come yet
    alarm_hidden || fail "the alarm came back before its snoozed time"
    # 10:10 comes after 30 s.
    wait_until 60 "snoozed alarm after SIG$sig and a restart" alarm_window Tallyday
    win=$(alarm_window Tallyday)
    shot "snoozed-after-sig$sig"
    rang() { awk -v p="$(recorded_peak)" 'BEGIN {exit !(p > 0.05)}'; }
    wait_until 20 "the snoozed alarm to ring" rang
    stop_recording
    log "after SIG$sig: recorded peak $(recorded_peak)"
    click_alarm "$win" 76 157
    wait_until 5 "alarm window to hide" alarm_hidden
    stop_program TERM
}

day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" >"$data/$serial.cdy"
for sig in TERM KILL; do
    snooze_then_stop $sig
    snoozed_alarm_comes_back $sig
    log "snooze kept after SIG$sig"
done

# The other requests to stop save as well.
for sig in HUP INT; do
    write_marker $((serial - 1))
    start_app "@$day 12:00:00"
    wait_until 20 "tray icon" tray_icon_geometry
    ini=$(inode "$TALLYDAY_HOME/NOTE.INI")
    stop_program $sig
    [ "$(inode "$TALLYDAY_HOME/NOTE.INI")" != "$ini" ] || fail "SIG$sig did not save NOTE.INI"
    [ "$(marker_day)" = "$serial" ] || fail "SIG$sig did not store today"
done
log "snoozes survive every ending"
