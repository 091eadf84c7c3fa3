#!/usr/bin/env bash
# An armed item of today: the alarm window comes up at its minute above all
# windows, centred at every showing, and rings its two plays, each to the
# sound's end; "10 Minutes" brings it back ten minutes after the alarm time, in
# the same run and after a restart on the same day. A minimised calendar comes
# back with a click on the tray icon. The clock runs ten times fast under
# faketime so that ten minutes pass in one. An alarm answered with OK does not
# come again in its minute when the calendar is opened and closed meanwhile.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-21
serial=$(date_serial $day)
start_desktop tray
start_sound
write_settings "Splash Screen=-1" "Alarm Loops= 2"
day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" \
    >"$TALLYDAY_HOME/data/$serial.cdy"

alarm_hidden() { ! alarm_window '.*Tallyday' >/dev/null; }
# The frame's top left corner: the window's place less the frame's left and top.
frame_origin() {
    local x y l t
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
    read -r l _ t _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')
    echo "$((x - l)) $((y - t))"
}
# Each showing is centred: the window's size centred on the 1280 x 800 screen.
check_centred() {
    local w h
    read -r _ _ w h < <(window_geometry "$1")
    [ "$(frame_origin "$1")" = "$(((1280 - w) / 2)) $(((800 - h) / 2))" ] ||
        fail "the alarm window stands at $(frame_origin "$1"), not centred (${w}x$h)"
}
top_of_stack() { # the window the window manager stacks highest
    xprop -root _NET_CLIENT_LIST_STACKING | awk -F', ' '{print $NF}' | sed 's/.*# //'
}

start_recording
start_app "@$day 09:59:40 x10"
wait_until 20 "tray icon" tray_icon_geometry
wait_until 20 "alarm window" alarm_window "10:00 AM - Alarm Tallyday"
win=$(alarm_window "10:00 AM - Alarm Tallyday")
has_state_above "$win" || fail "the alarm window is not kept above other windows"
[ "$(($(top_of_stack)))" = "$((win))" ] || fail "the alarm window is not the topmost window"
check_centred "$win"
wait_until 20 "the first play to end" plays_ended 1
shot alarm-window
wait_until 20 "the second play to end" plays_ended 2
# A third play would come after the pause between two plays.
pause 2
stop_recording
peak=$(recorded_peak)
log "recorded peak $peak"
awk -v p="$peak" 'BEGIN {exit !(p > 0.05)}' || fail "the alarm did not ring (peak $peak)"
# "Alarm Loops= 2": the sound plays twice, each time to its end.
ring=$(wave_sound_ms "$TALLYDAY_HOME/wave/ringOut.wav")
mapfile -t plays < <(sound_runs)
log "ringOut.wav sounds for $ring ms; recorded plays: ${plays[*]:-none} ms"
[ "${#plays[@]}" = 2 ] || fail "the alarm sound played ${#plays[@]} times, not twice"
for ms in "${plays[@]}"; do
    [ "$ms" -ge $((ring - 100)) ] && [ "$ms" -le $((ring + 100)) ] ||
        fail "a play of the alarm sound lasted $ms ms, the sound lasts $ring ms"
done

# The frame offers moving and resizing only; openbox keeps its minimise box
# whatever a window asks, and a click on the icon brings the minimised window
# back.
hints=$(xprop -id "$win" _MOTIF_WM_HINTS)
[ "${hints#*= }" = "0x3, 0x6, 0xe, 0x0, 0x0" ] || fail "the alarm window's frame hints: $hints"
xdotool windowminimize "$win"
wait_until 5 "alarm window to be minimised" window_minimised "$win"
click_tray_icon
wait_until 5 "alarm window to come back" window_restored "$win"
wait_until 5 "alarm window to be active" window_active "$win"
menu_closed || fail "the icon opened the menu while the alarm is up"
shot alarm-restored

# "Remind Me Again", then "10 Minutes" once its panel (grey, over the white
# note box) is up.
xdotool mousemove --window "$win" 224 157 click 1
wait_until 10 "the snooze panel" snooze_panel_up "$win"
xdotool mousemove --window "$win" 190 92 click 1
snooze_stored() { [ "$(od -An -tx1 -N2 "$TALLYDAY_HOME/data/alarmAdj.cdy" | tr -d ' ')" = "0a00" ]; }
wait_until 10 "the 10-minute snooze to be stored" snooze_stored
shot alarm-snooze
# OK
xdotool mousemove --window "$win" 76 157 click 1
wait_until 5 "alarm window to hide" alarm_hidden

# 10:10 comes after one real minute.
wait_until 90 "snoozed alarm" alarm_window Tallyday
log "snoozed alarm came back"
win=$(alarm_window Tallyday)
check_centred "$win"
xdotool mousemove --window "$win" 76 157 click 1
wait_until 5 "alarm window to hide" alarm_hidden

# End the program (today.cdy written), start again before 10:10 on the same day.
end_program_via_tray
[ "$(stat -c %s "$TALLYDAY_HOME/data/today.cdy")" = 128 ] || fail "today.cdy not written"
start_app "@$day 10:09:45 x10"
wait_until 20 "snoozed alarm after a restart" alarm_window Tallyday
check_centred "$(alarm_window Tallyday)"
xdotool mousemove --window "$(alarm_window Tallyday)" 76 157 click 1
wait_until 5 "alarm window to hide" alarm_hidden

# The calendar asks for no minimise box in every way the window manager reads;
# openbox draws one all the same, and the calendar has no taskbar entry: a
# click on the tray icon brings it back from minimised.
open_scheduler
cal=$(calendar_window)
wait_until 5 "calendar to be active" window_active "$cal"
hints=$(xprop -id "$cal" _MOTIF_WM_HINTS)
[ "${hints#*= }" = "0x3, 0x4, 0xa, 0x0, 0x0" ] || fail "the calendar's frame hints: $hints"
xdotool windowminimize "$cal"
wait_until 5 "calendar to be minimised" window_minimised "$cal"
shot calendar-minimised
click_tray_icon
wait_until 5 "calendar to come back" window_restored "$cal"
wait_until 5 "calendar to be active" window_active "$cal"
menu_closed || fail "the icon opened the menu while the calendar is up"
shot calendar-restored

# The alarm of 10:00 answered with OK, then the calendar opened from the quick
# menu and closed with "Done" within the same minute: the alarm window loaded
# again does not bring the answered alarm back in its minute. The clock runs
# at its own pace, so the minute lasts a minute.
calendar_done() { # "Done" (3930,6090 twips; 2385 x 345), below the menu bar
    local cal h
    cal=$(calendar_window)
    read -r _ _ _ h < <(window_geometry "$cal")
    xdotool mousemove --window "$cal" $(((3930 + 1190) / 15)) $(((6090 + 170) / 15 + h - 433)) click 1
    wait_until 10 "calendar to close" calendar_gone
}
calendar_done
end_program_via_tray
rm -f "$TALLYDAY_HOME/data/alarmAdj.cdy"
start_app "@$day 09:59:57"
wait_until 20 "the alarm of 10:00" alarm_window "10:00 AM - Alarm Tallyday"
answered_at=$SECONDS
xdotool mousemove --window "$(alarm_window "10:00 AM - Alarm Tallyday")" 76 157 click 1
wait_until 5 "alarm window to hide" alarm_hidden
open_scheduler
calendar_done
# The alarm window, loaded again, ticks at once: a second showing would come now.
pause 3
alarm_hidden || fail "the answered alarm came again in its minute after the calendar closed"
[ $((SECONDS - answered_at)) -lt 55 ] ||
    fail "the calendar took past the alarm's minute ($((SECONDS - answered_at)) s): nothing was checked"
shot alarm-answered-after-calendar
log "answered alarm stayed answered after the calendar"
log "alarm flow passed"
