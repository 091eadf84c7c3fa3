#!/usr/bin/env bash
# The To Do window from the tray: three items typed in, one checked, the
# window closed; the next day the open items are carried over into that day's
# list. The small calendar opens from the To Do window on its month. Frames
# under metacity, which follows the windows' Motif hints: the To Do window and
# the small calendar have a close box but no minimise or maximise box.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day1=2030-05-14
day2=2030-05-15
serial1=$(date_serial $day1)
serial2=$(date_serial $day2)
data=$TALLYDAY_HOME/data
E2E_WM=metacity start_desktop tray
write_settings "Splash Screen= 0"

todo_window() { windows_named "To Do List" | head -n 1 | grep .; }
small_calendar_window() { windows_named "May 2030" | head -n 1 | grep .; }

open_todo() {
    open_quick_menu
    # "To Do List" is the third entry of the menu panel.
    xdotool mousemove --window "$(menu_window)" 50 43 click 1
    wait_until 10 "To Do window" todo_window
    wait_until 10 "the To Do window to be active" window_active "$(todo_window)"
}

# add_item TEXT: "-->", the text typed, the down arrow.
add_item() {
    local w
    w=$(todo_window)
    after_repaint 10 "the input box" "$w" "" click_in "$w" 108 9
    xdotool type --delay 20 "$1"
    after_repaint 10 "the item in the list" "$w" "" click_in "$w" 332 9
}

# bytes FILE: the file's bytes as one line of C escapes.
bytes() { od -An -c "$1" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }
expect_bytes() { # FILE EXPECTED-PRINTF-TEXT
    local want got
    want=$(printf "$2" >"$E2E_WORK/want" && bytes "$E2E_WORK/want")
    [ -f "$1" ] || fail "$(basename "$1") is missing"
    got=$(bytes "$1")
    [ "$got" = "$want" ] || fail "$(basename "$1") holds [$got], not [$want]"
}
# saved_bytes FILE EXPECTED-PRINTF-TEXT: waits for the file to hold those
# bytes (it is saved as the window answers), then checks it as expect_bytes.
holds_bytes() { [ -f "$1" ] && [ "$(bytes "$1")" = "$(printf "$2" >"$E2E_WORK/want" && bytes "$E2E_WORK/want")" ]; }
saved_bytes() {
    local end=$((SECONDS + E2E_WAIT_LIMIT))
    until holds_bytes "$1" "$2" || [ $SECONDS -gt $end ]; do sleep 0.1; done
    expect_bytes "$1" "$2"
}

# ---- Day 1: three items, the second checked ----
start_app "@$day1 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry
open_todo
w=$(todo_window)
read -r _ _ ww wh < <(window_geometry "$w")
log "To Do window: ${ww}x${wh}"
[ "$ww" = 600 ] && [ "$wh" = 423 ] || fail "the To Do window is ${ww}x${wh}, not 600x423"
xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the To Do window has an entry in the taskbar"
actions=$(window_actions "$w")
log "To Do window offers: $(echo $actions)"
grep -qx CLOSE <<<"$actions" || fail "the To Do window cannot be closed"
for a in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -qx "$a" <<<"$actions" && fail "the To Do window offers $a"
done

add_item "Buy milk"
add_item "Call Anna"
add_item "Post letter"
# The check box of place 2.
click_in "$w" 110 60
saved_bytes "$data/$serial1.dta" '"Buy milk"\r\n"Call Anna"\r\n"Post letter"\r\n'
saved_bytes "$data/$serial1.cbd" ' 2\r\n'
saved_bytes "$data/$serial1.drk" '"Buy milk"\r\n"Post letter"\r\n'
shot todo-window

# The small calendar on the To Do window's month, above the other windows.
click_in "$w" 48 250
wait_until 10 "small calendar" small_calendar_window
c=$(small_calendar_window)
wait_until 10 "the small calendar to be kept on top" has_state_above "$c"
actions=$(window_actions "$c")
log "small calendar offers: $(echo $actions)"
for a in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -qx "$a" <<<"$actions" && fail "the small calendar offers $a"
done
shot todo-small-calendar
xdotool windowclose "$c" 2>/dev/null || xdotool key --window "$c" alt+F4
wait_until 5 "small calendar to close" bash -c "! xdotool search --onlyvisible --name '^May 2030\$' >/dev/null"

# Exit closes the window; the files stay as saved.
w=$(todo_window)
click_in "$w" 48 362
wait_until 5 "To Do window to close" bash -c "! xdotool search --onlyvisible --name '^To Do List\$' >/dev/null"
end_program_via_tray
# The small calendar opened centred (its 162 px at the middle of 1280) and
# its place was kept on closing.
left=$(sed -n 's/^Gen Cal Left= *\([0-9-]*\)\r$/\1/p' "$TALLYDAY_HOME/NOTE.INI")
log "small calendar left at $left twips"
[ -n "$left" ] && [ $((left / 15)) -ge 540 ] && [ $((left / 15)) -le 580 ] ||
    fail "the small calendar's place is not kept: Gen Cal Left=$left"

# ---- Day 2: the open items arrive ----
start_app "@$day2 09:00:00"
wait_until 20 "tray icon" tray_icon_geometry
open_todo
shot todo-carried
saved_bytes "$data/$serial2.dta" '"Buy milk"\r\n"Post letter"\r\n'
saved_bytes "$data/$serial2.cbd" ''
saved_bytes "$data/$serial2.drk" '"Buy milk"\r\n"Post letter"\r\n'
[ -e "$data/$serial1.drk" ] && fail "the carried day's .drk is still there"
expect_bytes "$data/$serial1.dta" '"Buy milk"\r\n"Call Anna"\r\n"Post letter"\r\n'
end_program_via_tray
log "To Do flow passed"
