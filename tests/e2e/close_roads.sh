# Shared steps of the close-road tests: the roads by which a window of the
# program can be closed, and the checks that follow each of them. Sourced by
# test_close_roads_*.sh after lib.sh.

# wm_close ID: what the title bar's close box does: the window manager is
# asked (_NET_CLOSE_WINDOW, as a pager or the frame's button asks) and tells
# the program to close the window.
wm_close() {
    PYTHONPATH="$E2E_TESTS/e2e" python3 -c '
import sys
from xlib import open_display, tell_window_manager
# data[1] = 2: asked for by the user.
tell_window_manager(open_display(), int(sys.argv[1], 0), "_NET_CLOSE_WINDOW", 0, 2)' "$1"
}

# key_to ID KEY: the window made active by the window manager and holding the
# X input focus, then the key (Alt+F4 is the window manager's own close).
key_to() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    wait_until 5 "window $1 active" window_active "$1"
    wait_until 5 "window $1 to hold the input focus" window_focused "$1"
    xdotool key "$2"
}

# close_by ROAD ID: one road out of a window other than its own buttons.
close_by() {
    case $1 in
    box) wm_close "$2" ;;
    alt+F4) key_to "$2" alt+F4 ;;
    Escape) key_to "$2" Escape ;;
    Return) key_to "$2" Return ;;
    *) fail "no road $1" ;;
    esac
}

# still_running WHAT: the program has come through the step.
still_running() {
    app_running || fail "the program ended after $1 (status $(wait "$E2E_APP_PID"; echo $?))"
}

# The quick menu's entries, from the top.
menu_entry_y() { case $1 in Scheduler) echo 11 ;; Glance) echo 27 ;; ToDo) echo 43 ;; esac; }
choose_from_menu() {
    # A second click on the icon within the double-click time opens nothing.
    past_double_click
    click_tray_icon
    wait_until 5 "quick menu" menu_window
    xdotool mousemove --window "$(menu_window)" 50 "$(menu_entry_y "$1")" click 1
}

# menu_still_opens WHAT: with the program's windows closed, a click on the
# tray icon opens the quick menu (left open: the next opening clicks again).
menu_still_opens() {
    still_running "$1"
    past_double_click
    click_tray_icon
    wait_until 5 "quick menu after $1" menu_window
    log "after $1: the program runs and the icon opens the menu"
}

# open_and_close TITLE ROAD OPEN...: opens the window (OPEN is the command), closes
# it by ROAD ("own X Y" clicks at a point of it), and checks that the window
# went and the program still runs.
open_and_close() {
    local title=$1 road=$2 id
    shift 2
    "$@"
    # The window waited for is the one closed: a second search, just after,
    # has been seen to miss it under load while it was being shown.
    wait_until 10 "$title" eval 'id=$(window_titled "$title")'
    wait_until 5 "$title framed" eval "xprop -id $id _NET_FRAME_EXTENTS | grep -q ="
    if [ "${road%% *}" = own ]; then
        read -r _ x y <<<"$road"
        click_in "$id" "$x" "$y"
    else
        close_by "$road" "$id"
    fi
    wait_until 10 "$title to close by $road" window_gone "$title"
    still_running "$title closed by $road"
    log "$title: closed by $road"
}
