#!/usr/bin/env bash
# The resident program under a real X server with a tray host: the icon
# appears, a click opens the quick menu, a click elsewhere closes it (also
# right after "End Program" was answered No), a second start ends at once, and
# "End Program" -> Yes saves and ends.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

start_desktop tray
write_settings "Splash Screen=-1" "Unknown Key=kept"

start_app
wait_until 20 "tray icon" tray_icon_geometry
shot tray-icon

click_tray_icon
wait_until 5 "quick menu" menu_window
shot quick-menu
menu=$(menu_window)
read -r mx my _ _ < <(window_geometry "$menu")
[ "$mx" -gt 1000 ] || fail "the menu is not at the right edge of the screen (x=$mx)"
xprop -id "$menu" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the menu has an entry in the taskbar"

# A click on the desktop closes the menu.
xdotool mousemove 300 300 click 1
wait_until 5 "menu to close" menu_closed

# "End Program" -> No keeps the program and the menu; a click on the desktop
# right after the box has closed still closes the menu. (A second click on the
# icon within the double-click time is a double click, which opens nothing.)
open_quick_menu
xdotool mousemove --window "$(menu_window)" 50 59 click 1
wait_until 5 "End Program confirmation" confirmation_up
xdotool key alt+n
wait_until 5 "confirmation to close" confirmation_gone
app_running || fail "the program ended on No"
menu_window >/dev/null || fail "the menu closed on No"
xdotool mousemove 300 300 click 1
wait_until 5 "menu to close after the confirmation" menu_closed

# A second copy on the same folder ends by itself and leaves the first running.
status=0
timeout "$E2E_WAIT_LIMIT" "$E2E_PROGRAM" >/dev/null 2>&1 || status=$?
[ "$status" != 124 ] || fail "the second copy did not end by itself"
[ "$status" = 0 ] || fail "the second copy ended with status $status"
app_running || fail "the first copy ended when the second started"

# End Program -> Yes: settings and today's date written, process gone.
end_program_via_tray end-confirmation
grep -q $'^Alarm Loops= 10\r$' "$TALLYDAY_HOME/NOTE.INI" || fail "NOTE.INI not written"
grep -q $'^Unknown Key=kept\r$' "$TALLYDAY_HOME/NOTE.INI" || fail "NOTE.INI lost a line"
[ "$(stat -c %s "$TALLYDAY_HOME/data/today.cdy")" = 128 ] || fail "today.cdy not written"

# Two starts at the same instant: exactly one stays.
"$E2E_PROGRAM" >/dev/null 2>&1 &
first=$!
"$E2E_PROGRAM" >/dev/null 2>&1 &
second=$!
E2E_PIDS+=("$first" "$second")
copies_alive() { local n=0; pid_alive "$first" && n=$((n + 1)); pid_alive "$second" && n=$((n + 1)); echo $n; }
at_most_one_copy() { [ "$(copies_alive)" -le 1 ]; }
wait_until 20 "one of two simultaneous starts to end" at_most_one_copy
survivor=$first
pid_alive "$second" && survivor=$second
wait_until 20 "the tray icon of the copy that stayed" tray_icon_geometry "$survivor"
[ "$(copies_alive)" = 1 ] || fail "$(copies_alive) copies kept running after two simultaneous starts"
log "simultaneous starts: one copy stayed"
log "tray flow passed"
