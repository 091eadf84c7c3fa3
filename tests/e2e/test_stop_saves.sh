#!/usr/bin/env bash
# Every road that ends the program without its question keeps the edit of the
# day shown in the calendar: with an item's times just set and a note typed
# into the note panel still open for it, the program gets SIGTERM, SIGHUP or
# SIGINT, the session manager's "Die", or loses its X server; it must end
# (status 0, 1 for the lost server) with the item and its note in today's day file, as "End
# Program" from the calendar leaves them. A start afterwards must keep the
# file as it is. Then the To Do window's item under edit on SIGTERM.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

data=$TALLYDAY_HOME/data
write_settings "Splash Screen=-1" "Alarm Loops=1"

# The day file of today, as the calendar names it.
day_file() { echo "$data/$(date_serial "$(date +%F)").cdy"; }
holds_item() {
    [ -f "$(day_file)" ] && grep -aq '09:00 AM - 10:00 AM' "$(day_file)" &&
        grep -aq 'Dentist' "$(day_file)"
}

# The calendar is up and its first row's times are set: 09:00 AM - 10:00 AM.
# Coordinates as the scheduling flow gives them (client area below a 22 px
# menu bar).
edit_shown_day() {
    click_tray_icon
    wait_until 5 "quick menu" menu_window
    xdotool mousemove --window "$(menu_window)" 50 11 click 1
    wait_until 15 "calendar window" calendar_window
    cal=$(calendar_window)
    wait_until 10 "calendar active" window_active "$cal"
    # The calendar draws its first showing before it takes clicks.
    pause 1
    local bar=22 row_left=266 row_top=164 panel_left=262
    local tp=$((row_top - 1 - 111))
    at() { xdotool mousemove --window "$cal" "$1" $((bar + $2)) click --repeat "${3:-1}" --delay 30 1; }
    at $((row_left + 4 + 52)) $((row_top + 4 + 9))
    pause 0.5
    set_bars() {
        at $((panel_left + 8 + 7)) $((tp + 38 + 7)) 60
        at $((panel_left + 10 + 7)) $((tp + 68 + 7)) 24
        at $((panel_left + 10 + 113 - 7)) $((tp + 68 + 7)) "$1"
        pause 0.3
        at $((panel_left + 68 + 28)) $((tp + 90 + 8))
        pause 0.3
    }
    set_bars 9
    set_bars 10
    # Exit: the times go to the item and the note panel opens; a note is
    # typed into it and left open.
    at $((panel_left + 132 + 28)) $((tp + 90 + 8))
    pause 0.5
    at $((panel_left + 4 + 93)) $((tp + 16 + 36))
    xdotool type --delay 40 "Dentist"
    pause 0.3
}

# The session manager of the "die" round, its orders through a pipe.
start_session_manager() {
    [ -x "${E2E_SESSION_MANAGER:-}" ] || fail "no test session manager (E2E_SESSION_MANAGER)"
    rm -f "$E2E_WORK/sm.fifo" "$E2E_WORK/sm.address" "$E2E_WORK/sm.log"
    mkfifo "$E2E_WORK/sm.fifo"
    "$E2E_SESSION_MANAGER" "$E2E_WORK/sm.address" <"$E2E_WORK/sm.fifo" >"$E2E_WORK/sm.log" 2>&1 &
    E2E_PIDS+=($!)
    exec 7>"$E2E_WORK/sm.fifo"
    wait_until 10 "session manager" test -s "$E2E_WORK/sm.address"
    export SESSION_MANAGER=$(cat "$E2E_WORK/sm.address")
}
stop_session_manager() {
    exec 7>&-
    unset SESSION_MANAGER
}

# end_by HOW: SIGTERM, SIGHUP, SIGINT, die or xserver; sets status to the exit status.
end_by() {
    status=0
    if [ "$1" = xserver ]; then
        # The X server is the first thing start_desktop started.
        kill -KILL "${E2E_PIDS[0]}"
    elif [ "$1" = die ]; then
        echo die >&7
    else
        kill -s "${1#SIG}" "$E2E_APP_PID"
    fi
    wait_until 20 "program to end" app_ended
    wait "$E2E_APP_PID" || status=$?
    E2E_APP_PID=""
}

rounds_run=0
declare -A expected_status=([SIGTERM]=0 [SIGHUP]=0 [SIGINT]=0 [die]=0 [xserver]=1)
for how in ${STOP_ROUNDS:-SIGTERM SIGHUP SIGINT die xserver}; do
    log "round: $how"
    # A fresh X server each round: the display it names is its own.
    rm -f "$E2E_WORK/display"
    start_desktop tray
    rm -f "$(day_file)"
    [ "$how" = die ] && start_session_manager
    start_app
    wait_until 20 "tray icon" tray_icon_geometry
    [ "$how" = die ] && wait_until 10 "program registered with the session manager" \
        grep -q registered "$E2E_WORK/sm.log"
    edit_shown_day
    holds_item && fail "$how: the item was saved before the program was asked to end"
    [ "$how" = SIGTERM ] && shot "stop-saves-before-signal"
    end_by "$how"
    [ "$status" = "${expected_status[$how]}" ] ||
        fail "$how: the program ended with status $status, not ${expected_status[$how]}"
    holds_item || {
        cp "$(day_file)" "$E2E_ARTEFACTS/stop-saves-$how.cdy" 2>/dev/null || true
        fail "$how: today's day file lacks the item or the note set in the calendar"
    }
    [ "$how" = die ] && stop_session_manager
    stop_pid "${E2E_PIDS[@]}"
    E2E_PIDS=()
    log "$how: the day file holds the item"
    rounds_run=$((rounds_run + 1))
done

# The next start keeps what the last ending saved.
rm -f "$E2E_WORK/display"
start_desktop tray
start_app
wait_until 20 "tray icon" tray_icon_geometry
if [ "$rounds_run" -gt 0 ]; then
    holds_item || fail "the start after the last ending dropped the item"
    kill -TERM "$E2E_APP_PID"
    wait_until 20 "program to end" app_ended
    holds_item || fail "the ending after the restart dropped the item"
else
    kill -TERM "$E2E_APP_PID"
    wait_until 20 "program to end" app_ended
fi

# The To Do window's item under edit: "Buy milk" added, then taken out for
# editing and changed to "Buy milk today" when SIGTERM comes.
todo_file=$data/$(date_serial "$(date +%F)").dta
todo_window() { windows_named "To Do List" | head -n 1 | grep .; }
rm -f "$todo_file"
start_app
wait_until 20 "tray icon" tray_icon_geometry
click_tray_icon
wait_until 5 "quick menu" menu_window
xdotool mousemove --window "$(menu_window)" 50 43 click 1
wait_until 10 "To Do window" todo_window
w=$(todo_window)
wait_until 10 "To Do window active" window_active "$w"
pause 0.5
click_in "$w" 108 9
xdotool type --delay 20 "Buy milk"
click_in "$w" 332 9
wait_until 10 "the added item saved" grep -q '"Buy milk"' "$todo_file"
# Place 1's text, then "Edit this Item" on the panel just below it.
click_in "$w" 200 34
pause 0.5
click_in "$w" 221 61
pause 0.5
xdotool key End
xdotool type --delay 20 " today"
pause 0.3
shot stop-saves-todo-edit
grep -q '"Buy milk today"' "$todo_file" && fail "the edit was saved before the program was asked to end"
kill -TERM "$E2E_APP_PID"
wait_until 20 "program to end" app_ended
grep -q '"Buy milk today"' "$todo_file" ||
    fail "SIGTERM lost the To Do item under edit: $(tr '\r\n' '  ' <"$todo_file")"
log "stop saves passed"
