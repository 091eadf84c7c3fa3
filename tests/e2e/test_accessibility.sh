#!/usr/bin/env bash
# A screen reader's view: with the AT-SPI bus up, the program's accessible
# tree is read from outside (atspi_tree.py, through pyatspi) for the alarm
# window, the calendar and the To Do window. Every control a user acts on has
# a name and a role; the day cells say the days the grid shows, the one of
# the schedule selected, and the schedule rows say their items; a click on
# another day moves what they say as it moves what the screen shows.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

day=2026-12-15
serial=$(date_serial $day)
start_desktop tray
start_session_bus

# The accessibility bus of the session: its launcher (owning org.a11y.Bus on
# the test's session bus, with the bus daemon as its child) and the registry
# on it; the program's bridge is on whatever the environment says.
a11y_address() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' '
}
registry_up() {
    dbus-send --bus="$(a11y_address)" --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry 2>/dev/null |
        grep -q 'boolean true'
}
[ -x /usr/libexec/at-spi-bus-launcher ] && [ -x /usr/libexec/at-spi2-registryd ] ||
    fail "the AT-SPI bus is not installed (Debian at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is not installed (Debian python3-pyatspi)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK/atspi-bus.log" 2>&1 &
launcher=$!
E2E_PIDS+=("$launcher")
wait_until 10 "accessibility bus" bus_name_owned org.a11y.Bus
wait_until 10 "accessibility bus daemon" eval 'pgrep -P "$launcher" >/dev/null && [ -n "$(a11y_address)" ]'
E2E_PIDS+=("$(pgrep -P "$launcher" | head -n 1)")
/usr/libexec/at-spi2-registryd >"$E2E_WORK/atspi-registry.log" 2>&1 &
E2E_PIDS+=($!)
wait_until 10 "accessibility registry" registry_up
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset NO_AT_BRIDGE

write_settings "Splash Screen=-1"
{
    day_record "10:00 AM - 11:00 AM" 1 1 "09:45 AM" 0 "Bring the plans"
    day_record "02:00 PM" 0 0 "        " 0 ""
} >"$TALLYDAY_HOME/data/$serial.cdy"
day_record "08:00 AM" 0 0 "        " 0 "Car to the garage" >"$TALLYDAY_HOME/data/$((serial + 2)).cdy"
printf '"Water plants"\r\n"Call Anna\r\nabout Sunday"\r\n' >"$TALLYDAY_HOME/data/$serial.dta"
printf ' 2\r\n' >"$TALLYDAY_HOME/data/$serial.cbd"

# read_tree WINDOW-REGEX: the tree below the program's shown windows of that
# name, to $E2E_WORK/tree.txt (window, depth, role, name, states per line);
# true once it holds something.
tree=$E2E_WORK/tree.txt
read_tree() {
    /usr/bin/python3 "$here/atspi_tree.py" "$E2E_APP_PID" "$1" >"$tree" 2>"$E2E_WORK/atspi-tree.log" &&
        [ -s "$tree" ]
}
# tree_has ROLE NAME: a shown accessible of that role and name.
tree_has() { awk -F'\t' -v r="$1" -v n="$2" '$3 == r && $4 == n {f = 1} END {exit !f}' "$tree"; }
read_until() { # WINDOW-REGEX ROLE NAME
    read_tree "$1" && tree_has "$2" "$3"
}
# Every control a user acts on has a name; every control that takes the
# focus has a role of its own.
check_named() { # WHAT
    local faults
    faults=$(awk -F'\t' '
        $3 ~ /^(push button|toggle button|check box|radio button|table cell|list item|text|entry|scroll bar|slider|spin button|combo box|menu item|page tab)$/ && $4 == "" {print "no name: " $3 " at depth " $2}
        $5 ~ /(^|,)focusable(,|$)/ && $3 ~ /^(unknown|invalid|filler|panel|redundant object)$/ {print "no role: " $3 " \"" $4 "\""}
        ' "$tree")
    [ -z "$faults" ] || fail "$1: $faults"
    log "$1: $(wc -l <"$tree") accessibles, every control named"
}
names_of() { awk -F'\t' -v r="$1" '$3 == r {print $4}' "$tree"; }
expect_names() { # ROLE WHAT EXPECTED-FILE
    names_of "$1" >"$E2E_WORK/names.txt"
    diff -u "$3" "$E2E_WORK/names.txt" >&2 || fail "$2 say other than the screen shows"
}

start_app "@$day 09:44:45"
wait_until 20 "tray icon" tray_icon_geometry

# The alarm of the first item at 9:45.
alarm_title="09:45 AM - Alarm Tallyday"
wait_until 40 "alarm window" alarm_window "$alarm_title"
win=$(alarm_window "$alarm_title")
wait_until 20 "the alarm window's accessible tree" read_until "$alarm_title" "push button" OK
check_named "alarm window"
tree_has label "10:00 AM - 11:00 AM" || fail "the alarm window does not tell the item's times"
tree_has text "Note" || fail "the alarm window's note has no name"
tree_has "push button" "Remind Me Again" || fail "the alarm window does not tell its snooze button"
shot accessibility-alarm
xdotool mousemove --window "$win" 70 165 click 1
wait_until 10 "the alarm answered" eval '! alarm_window "$alarm_title" >/dev/null'

# The To Do window: each place's check box, text and drag arrow named.
open_quick_menu
xdotool mousemove --window "$(menu_window)" 50 43 click 1
wait_until 10 "To Do window" window_titled "To Do List"
wait_until 20 "the To Do window's accessible tree" read_until "To Do List" "list item" "Water plants"
check_named "To Do window"
tree_has "list item" "Call Anna about Sunday" || fail "the second item is not told whole"
awk -F'\t' '$3 == "check box" && $4 == "2. Call Anna about Sunday" && $5 ~ /checked/ {f = 1} END {exit !f}' \
    "$tree" || fail "the second item's check box does not tell its item and check mark"
tree_has "check box" "3. free" || fail "a free place's check box does not say so"
tree_has "list item" "Free place 31" || fail "the last place is not told"
shot accessibility-todo

# "Exit" (60,2610 twips in the button panel at 0,2460) closes it.
xdotool mousemove --window "$(window_titled "To Do List")" $(((60 + 650) / 15)) $(((2460 + 2610 + 360) / 15)) click 1
wait_until 10 "the To Do window closed" window_gone "To Do List"

# The calendar on today, the 15th: the grid's days, today selected with its
# two items, the 17th with its one; the rows the items.
open_scheduler
cal=$(calendar_window)
wait_until 20 "the calendar's accessible tree" read_until Tallyday "list item" "02:00 PM"
check_named calendar
cells() { # SELECTED-DAY: the cells' names as the grid of December 2026 shows them
    printf 'No day\nNo day\n'
    local d name
    for d in $(seq 1 31); do
        name="$(date -u -d "2026-12-$d" +%A) $d December 2026"
        [ "$d" = 15 ] && name+=", today"
        case $d in 15) name+=", 2 items" ;; 17) name+=", 1 item" ;; *) name+=", no items" ;; esac
        [ "$d" = "$1" ] && name+=", selected"
        echo "$name"
    done
    printf 'No day\nNo day\n'
}
cells 15 >"$E2E_WORK/cells.txt"
expect_names "table cell" "the day cells" "$E2E_WORK/cells.txt"
printf '%s\n' "10:00 AM - 11:00 AM, icon: Meeting, alarm at 09:45 AM, note: Bring the plans" \
    "02:00 PM" "Empty row: no times set" >"$E2E_WORK/rows.txt"
expect_names "list item" "the schedule rows" "$E2E_WORK/rows.txt"
tree_has table "December 2026" || fail "the month grid does not tell its month"
tree_has "push button" "Day 15" || fail "the schedule does not tell its day"
shot accessibility-calendar

# A click on the 17th (cell 19): the cells and rows follow the screen.
read -r _ _ _ h < <(window_geometry "$cal")
read -r x y < <(cell_point 19 $((h - 433)))
xdotool mousemove --window "$cal" "$x" "$y" click 1
wait_until 20 "the 17th told as selected" read_until Tallyday "list item" \
    "08:00 AM, note: Car to the garage"
cells 17 >"$E2E_WORK/cells.txt"
expect_names "table cell" "the day cells after a click" "$E2E_WORK/cells.txt"
printf '%s\n' "08:00 AM, note: Car to the garage" "Empty row: no times set" >"$E2E_WORK/rows.txt"
expect_names "list item" "the schedule rows after a click" "$E2E_WORK/rows.txt"
tree_has "push button" "Day 17" || fail "the schedule does not tell its new day"
# The grid took the keyboard with the click, on the day clicked: that cell,
# and no other, is the focused one.
focused=$(awk -F'\t' '$3 == "table cell" && $5 ~ /(^|,)focused(,|$)/ {print $4}' "$tree")
[ "$focused" = "$(cells 17 | grep selected)" ] || fail "the focused cell is \"$focused\", not the 17th"
check_named "calendar on the 17th"

log "the alarm, calendar and To Do windows tell every control and what they show"
