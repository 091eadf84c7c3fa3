#!/usr/bin/env bash
# The program on a Wayland desktop: a headless sway with waybar's tray as the
# StatusNotifierItem host and dunst as the notification service.
# - its icon is registered with the watcher, and a click on it (the host's
#   Activate, and its ContextMenu) opens the quick menu, whose "Scheduler"
#   opens the calendar;
# - "Wallpaper" in the day overview lays the picture on sway's desktop through
#   swaymsg, as sway's portal offers no wallpaper;
# - the small calendar clock opened from the To Do window and closed leaves
#   its stored place as it was (the compositor tells no place), and SIGTERM
#   saves the settings;
# - an item's alarm on a faked clock reaches the notification service with
#   its actions, and "Remind Me Again" chosen there brings the snooze
#   choices to the alarm window, where "10 Minutes" is stored;
# - without a tray host the program starts all the same, says once that its
#   icon stands in a small window of its own, and that window opens the quick
#   menu and the calendar.
# - the compositor going away, the program saves and ends with status 1.
# Besides: a second start ends at once, the alarm sounds, and no shown window
# brings EGL and a GL driver into the program.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

data=$TALLYDAY_HOME/data
start_session_bus
start_wayland_desktop tray
# The daemon's action for the program's notices is "Remind Me Again".
sed 's/action_name = ok/action_name = snooze/' "$here/dunstrc" >"$E2E_WORK/dunstrc"
start_notification_daemon "$E2E_WORK/dunstrc"
start_bus_monitor
start_sound

inode() { stat -c %i "$1"; }
setting() { sed -n "s/^$1= *\\([0-9-]*\\)\\r\$/\\1/p" "$TALLYDAY_HOME/NOTE.INI"; }
# The windows by their size in pixels: the quick menu, the calendar (by its
# fixed width), the To Do window, the small calendar clock, the alarm window.
menu_up() { wl_window 157 74 >/dev/null; }
calendar_up() { wl_window 479 - >/dev/null; }
stop_program() {
    kill -TERM "$E2E_APP_PID"
    wait_until 10 "program to end after SIGTERM" app_ended
    wait "$E2E_APP_PID" 2>/dev/null || true
}

# ---- The icon, the quick menu, the calendar ---------------------------------
# A stored place of the small calendar clock, as an X session left it.
write_settings "Splash Screen=-1" "Alarm Loops= 1" "Gen Cal Left=4500" "Gen Cal Top=3000"
start_app
wait_until 20 "the program's icon at the watcher" sni_item
log "icon registered as $(sni_item)"
# One copy per data folder: a second start ends at once, the first stays.
"$E2E_PROGRAM" >"$E2E_WORK/second.log" 2>&1 &
second=$!
wait_until 20 "the second copy to end" eval '! pid_alive $second'
wait "$second" 2>/dev/null || true
app_running || fail "the first copy ended with the second"
sni_call Activate
wait_until 10 "quick menu" menu_up
shot wayland-quick-menu
wl_click_until "calendar window" calendar_up 157 74 50 11
shot wayland-calendar
# No window draws with OpenGL: the GL driver stays out of the program (the
# toolkit links the EGL dispatcher itself, whatever it draws with).
if grep -E '_dri\.so|libLLVM|libgbm|libEGL_mesa' "/proc/$E2E_APP_PID/maps" >"$E2E_WORK/gl-maps"; then
    fail "a shown window brought in OpenGL: $(awk '{print $6}' "$E2E_WORK/gl-maps" | sort -u | tr '\n' ' ')"
fi

# The calendar closed by the compositor's close request, as its close box does.
read -r cal _ < <(wl_window 479 -)
swaymsg "[con_id=$cal] kill" >/dev/null
wait_until 10 "calendar to close" wl_window_gone 479 -

# ---- The wallpaper: sway's own way, as its portal offers none ---------------
bg_point() { grim -g "640,400 1x1" -t ppm - | tail -c 3 | od -An -tu1 | awk '{print $1 "," $2 "," $3}'; }
bg_before=$(bg_point)
# The host's ContextMenu (a right click on the icon) opens it too.
sni_call ContextMenu
wait_until 10 "quick menu from the icon's context menu" menu_up
# "Day at a Glance" is the second entry of the menu panel.
# The overview fills the output (sway gives it the whole of it).
overview_up() { wl_windows | awk '$4 >= 1000 {found = 1} END {exit !found}'; }
wl_click_until "overview" overview_up 157 74 50 27
read -r overview _ < <(wl_windows | awk '$4 >= 1000 {print $1}')
# "Wallpaper" (7260,360 twips, 870 wide, in the header), once its buttons are up.
wallpaper=$TALLYDAY_HOME/WP.bmp
width=$(wl_windows | awk -v id="$overview" '$1 == id {print $4}')
wl_click_until "WP.bmp after \"Wallpaper\"" 'test -s "$wallpaper"' "$width" - 513 34
swaymsg "[con_id=$overview] kill" >/dev/null
wait_until 10 "overview to close" eval '! wl_windows | grep -q "^$overview "'
wait_until 10 "the picture on the desktop" eval '[ "$(bg_point)" != "$bg_before" ]'
shot wayland-wallpaper

# ---- The small calendar clock keeps its stored place ------------------------
todo_up() { wl_window - - "To Do List" >/dev/null; }
clock_up() { wl_window 162 174 >/dev/null; }
sni_call Activate
wait_until 10 "quick menu" menu_up
# "To Do List" is the third entry of the menu panel.
wl_click_until "To Do window" todo_up 157 74 50 43
wl_click_until "small calendar clock" clock_up - - 48 250 "To Do List"
# Its "Sun" on grey, drawn.
wait_until 10 "small calendar clock drawn" eval '[ "$(wl_pixel 162 174 4 3)" = 128,128,128 ]'
shot wayland-small-calendar
read -r clock _ < <(wl_window 162 174)
swaymsg "[con_id=$clock] kill" >/dev/null
wait_until 10 "small calendar clock to close" wl_window_gone 162 174
ini=$(inode "$TALLYDAY_HOME/NOTE.INI")
stop_program
[ "$(inode "$TALLYDAY_HOME/NOTE.INI")" != "$ini" ] || fail "SIGTERM did not save NOTE.INI"
[ "$(setting "Gen Cal Left")" = 4500 ] && [ "$(setting "Gen Cal Top")" = 3000 ] ||
    fail "the small calendar's stored place changed: $(setting "Gen Cal Left"),$(setting "Gen Cal Top")"

# ---- An alarm: the notification is the reminder -----------------------------
day=2026-12-21
serial=$(date_serial $day)
day_record "10:00 AM - 11:00 AM" 1 1 "10:00 AM" 0 "Dentist appointment" >"$data/$serial.cdy"
notified() { grep -qF "string \"$1\"" "$E2E_WORK/bus.log"; }
# sway tiles a window its user may resize, such as the alarm window, and its
# list of windows keeps the title the window had when it first showed: the
# alarm window is the one window of the program's now, its controls at its
# top left as ever.
alarm_up() { wl_window - - >/dev/null; }
snooze_up() { [ "$(wl_pixel - - 283 77)" = 192,192,192 ]; }
snooze_stored() { [ "$(od -An -tx1 -N2 "$data/alarmAdj.cdy" | tr -d ' ')" = 0a00 ]; }
marker_day() { od -An -t f8 -j 2 -N 8 "$data/today.cdy" | tr -d ' '; }
start_recording
start_app "@$day 09:59:50 x10"
wait_until 20 "the alarm's notification" notified "10:00 AM - Alarm Tallyday"
args=$(bus_args Notify)
grep -qF 'Dentist appointment' <<<"$args" || fail "the notification lacks the note: $args"
grep -qF 'string "Remind Me Again"' <<<"$args" || fail "no \"Remind Me Again\" action: $args"
grep -qF 'string "OK"' <<<"$args" || fail "no \"OK\" action: $args"
wait_until 10 "alarm window" alarm_up
wait_until 20 "the alarm sound" plays_ended 1
stop_recording
shot wayland-alarm
# "Remind Me Again" chosen in the notification (the daemon's action).
dunstctl action 0
wait_until 10 "the snooze choices in the alarm window" snooze_up
shot wayland-alarm-snooze
wl_click_until "the 10-minute snooze to be stored" snooze_stored - - 190 92
# OK
wl_click_until "alarm window to hide" "wl_window_gone - -" - - 76 157
ini=$(inode "$TALLYDAY_HOME/NOTE.INI")
stop_program
[ "$(inode "$TALLYDAY_HOME/NOTE.INI")" != "$ini" ] || fail "SIGTERM did not save NOTE.INI"
[ "$(marker_day)" = "$serial" ] || fail "after SIGTERM today.cdy does not name the day of the snooze"

# ---- Without a tray host -----------------------------------------------------
stop_pid "$E2E_WAYBAR_PID"
wait_until 10 "the tray host to go" eval '! bus_name_owned org.kde.StatusNotifierWatcher'
start_app
indicator_up() { wl_window 24 24 >/dev/null; }
wait_until 20 "the icon's own window" indicator_up
shot wayland-no-tray
told="the desktop shows no tray icons"
[ "$(grep -c "$told" "$E2E_WORK/app.log")" = 1 ] || fail "the missing tray was not told once: $(cat "$E2E_WORK/app.log")"
wl_click_until "quick menu from the icon's window" menu_up 24 24 12 12
wl_click_until "calendar window" calendar_up 157 74 50 11
shot wayland-no-tray-calendar
stop_program

# ---- The compositor goes away ------------------------------------------------
# The session's end without a session manager, or the compositor's crash: the
# saves run before the program ends with status 1.
start_app
wait_until 20 "the icon's own window" indicator_up
ini=$(inode "$TALLYDAY_HOME/NOTE.INI")
stop_pid "$E2E_SWAY_PID"
wait_until 10 "program to end with the compositor" app_ended
status=0
wait "$E2E_APP_PID" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "the program ended with status $status when the compositor went"
[ "$(inode "$TALLYDAY_HOME/NOTE.INI")" != "$ini" ] || fail "the compositor's end did not save NOTE.INI"
log "Wayland flow passed"
