#!/usr/bin/env bash
# Every window the To Do window opens, closed by each of its roads, then the
# To Do window closed by each of its own, under openbox and tint2: its help
# ("?"; the close box, Alt+F4, and left open) and the small calendar (the
# close box, Alt+F4); the To Do window goes by "Exit" (with its help up), its
# close box and Alt+F4. After each step the program still runs; with the To
# Do window closed the tray icon opens the quick menu.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/close_roads.sh"

start_desktop tray
write_settings "Splash Screen= 0"
start_app "@2030-05-14 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry

todo_window() { window_titled "To Do List"; }
open_todo() {
    choose_from_menu ToDo
    wait_until 10 "To Do window" todo_window
    todo=$(todo_window)
}

# window TITLE ROAD OPEN...: open_and_close, and the To Do window is still there.
window() {
    open_and_close "$@"
    todo_window >/dev/null || fail "the To Do window went with $1"
}
# The "?" of the date strip (990,2100 twips) and "Calendar" of the buttons.
help_open() { click_in "$todo" 78 149; }
calendar_open() { click_in "$todo" 48 250; }

open_todo
for road in box alt+F4; do
    window "Help for To Do List" "$road" help_open
    window "May 2030" "$road" calendar_open
done
# "Exit" (lower left) with the help window up: both go.
help_open
wait_until 10 "help" window_titled "Help for To Do List"
click_in "$todo" 48 362
wait_until 10 "To Do window to close by Exit" eval '! todo_window'
wait_until 10 "the help window to go with it" window_gone "Help for To Do List"
menu_still_opens "the To Do window's Exit with its help up"

for road in box alt+F4; do
    open_todo
    close_by "$road" "$todo"
    wait_until 10 "To Do window to close by $road" eval '! todo_window'
    menu_still_opens "the To Do window closed by $road"
done

end_program_via_tray
log "close roads of the To Do window passed"
