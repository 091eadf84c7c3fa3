#!/usr/bin/env bash
# Every window the calendar opens, closed by each of its roads, then the
# calendar closed by each of its own, under openbox and tint2: about (OK,
# Return, the close box, Alt+F4), the alarm sounds (Exit, the close box,
# Alt+F4), the archives (Exit, the close box, Alt+F4), the special events and
# the picture options (Exit, the close box, Alt+F4; the calendar comes back),
# the help window (the close box, Alt+F4, and left open), the watercolour
# collection (Exit, Escape, the close box, Alt+F4), Day at a Glance from a
# double click on a day (Exit, the close box, Alt+F4) and the read-me. The
# calendar goes by "Done", its close box and Alt+F4. After each step the
# program still runs; with the calendar closed the tray icon opens the quick
# menu. A dialog that closes gives the focus back to the calendar, which
# becomes active again (its "Now What?" panel comes back, Alt+O opens its
# Options menu); about has the calendar as its owner and no taskbar entry.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/close_roads.sh"

today=2030-05-14
start_desktop tray
write_settings "Splash Screen= 0" "Now What= 0"
# A scheduled day for the double click: 21 May 2030.
day_record "09:00 AM - 10:00 AM" 2 0 "        " 0 "Piano lesson" \
    >"$TALLYDAY_HOME/data/$(date_serial 2030-05-21).cdy"

start_app "@$today 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry

# The calendar's client area (433 px high) lies under its menu bar.
bar() {
    local h
    read -r _ _ _ h < <(window_geometry "$cal")
    echo $((h - 433))
}
client_click() { xdotool mousemove --window "$cal" "$1" $(($2 + $(bar))) click 1; }
# The colour (r,g,b) of a client pixel of the calendar as it shows now.
pixel() { window_pixel "$cal" "$1" $(($2 + $(bar))); }
# The "Now What?" title (60+90, 1020+90 twips; yellow) is showing.
now_what_shown() { [ "$(pixel 25 85)" = 255,255,0 ]; }
# "Now What?" lies over the picture until "Hide" takes it away.
hide_now_what() {
    wait_until 10 "Now What? panel" now_what_shown
    client_click 212 306
    wait_until 5 "Now What? hidden" eval '! now_what_shown'
}

open_calendar() {
    choose_from_menu Scheduler
    wait_until 15 "calendar window" calendar_window
    cal=$(calendar_window)
    wait_until 10 "the calendar active" window_active "$cal"
}
calendar_back() {
    wait_until 10 "the calendar after $1" calendar_window
    cal=$(calendar_window) || fail "the calendar went again after $1"
    still_running "$1"
}
# The menu bar's entries: "About", "Options", "Information", "Archives".
menu_bar_entry() { click_in "$cal" "$1" 10; }
options_entry() {
    menu_bar_entry 75
    wait_until 5 "the Options menu" popup_menu_up
    xdotool key "$1"
}

# focus_back TITLE: the calendar is active again after the dialog closed.
focus_back() {
    wait_until 10 "the calendar active after $1" window_active "$cal"
}

# ---- Dialogs, then "Done" ---------------------------------------------------
open_calendar
# "Now What?" is up; "Hide" (60+2550, 1020+3450 twips) takes it away until the
# calendar becomes active again.
hide_now_what

about_open() { menu_bar_entry 20; }
about_open
wait_until 10 "about" window_titled "About Tallyday"
about=$(window_titled "About Tallyday")
owner=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$owner" ] && [ $((owner)) = $((cal)) ] || fail "about is not owned by the calendar ($owner)"
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "about has an entry in the taskbar"
shot close-roads-about
click_in "$about" 120 149
wait_until 10 "about to close by OK" window_gone "About Tallyday"
focus_back about
# Becoming active again after the dialog: the panel is back.
wait_until 10 "Now What? back after about" now_what_shown
shot close-roads-after-about
open_and_close "About Tallyday" Return about_open
focus_back about
open_and_close "About Tallyday" box about_open
open_and_close "About Tallyday" alt+F4 about_open

# Alt+O works once the focus is back: Options, then "Alarm Sounds".
sounds_by_keys() {
    xdotool key alt+o
    wait_until 5 "the Options menu from Alt+O" popup_menu_up
    xdotool key a
}
sounds_exit() { # Exit, at the left of the bottom row
    local id h
    id=$(window_titled "Alarm Sounds")
    read -r _ _ _ h < <(window_geometry "$id")
    click_in "$id" 100 $((h - 12))
}
sounds_by_keys
wait_until 10 "alarm sounds from Alt+O" window_titled "Alarm Sounds"
wait_until 10 "alarm sounds to be shown" window_ready "$(window_titled "Alarm Sounds")"
sounds_exit
wait_until 10 "alarm sounds to close by Exit" window_gone "Alarm Sounds"
still_running "alarm sounds closed by Exit"
focus_back "alarm sounds"
open_and_close "Alarm Sounds" box options_entry a
focus_back "alarm sounds"
open_and_close "Alarm Sounds" alt+F4 options_entry a

open_and_close "Archives" "own 190 42" menu_bar_entry 232
focus_back archives
open_and_close "Archives" box menu_bar_entry 232
open_and_close "Archives" alt+F4 menu_bar_entry 232

# "Done" (3930,6090 twips).
client_click $(((3930 + 1190) / 15)) $(((6090 + 170) / 15))
wait_until 10 "calendar to close by Done" calendar_gone
menu_still_opens "Done after the dialogs"

# ---- Windows that hide the calendar, the help window, then the close box ----
open_calendar
for road in "own 537 17" box alt+F4; do
    open_and_close "Special Events" "$road" options_entry s
    calendar_back "special events closed by $road"
done
for road in "own 440 50" box alt+F4; do
    open_and_close "Picture Options" "$road" options_entry p
    calendar_back "picture options closed by $road"
done
help_open() {
    local w h
    read -r _ _ w h < <(window_geometry "$cal")
    click_in "$cal" $((w - 28)) $((h - 16))
}
for road in box alt+F4; do
    open_and_close "Help for Scheduler" "$road" help_open
done
# Left open, it goes with the calendar.
help_open
wait_until 10 "help" window_titled "Help for Scheduler"
wm_close "$cal"
wait_until 10 "calendar to close by its close box" calendar_gone
wait_until 10 "the help window to go with the calendar" window_gone "Help for Scheduler"
menu_still_opens "the calendar's close box with its help up"

# ---- The collection, Day at a Glance, the read-me, then Alt+F4 -------------
open_calendar
collage_open() {
    hide_now_what
    # Over the picture (client 4..257, 66..233 px) the watercolour panel
    # comes; its lower left button opens the collection.
    over_picture() {
        xdotool mousemove --window "$cal" 200 $(($(bar) + 150)) sleep 0.2 \
            mousemove --window "$cal" 60 $(($(bar) + 150))
    }
    # It glides in over the grid below the picture.
    over_picture
    wait_until 5 "the watercolour panel" eval '[ "$(pixel 81 363)" != 192,192,192 ]'
    wait_until 5 "the watercolour panel to settle" held_still "$cal" "254x160+4+$(($(bar) + 236))"
    click_in "$cal" 80 $(($(bar) + 233 + 162))
}
for road in "own 425 445" Escape box alt+F4; do
    open_and_close "Water Colors by Vey" "$road" collage_open
    calendar_back "the collection closed by $road"
done
glance_open() {
    # Day 21: May 2030 begins on a Wednesday, cell 24 (row 3, column 2). The
    # pointer away from the picture takes the watercolour panel off the grid.
    xdotool mousemove --window "$cal" 350 $(($(bar) + 200)) sleep 0.1 \
        mousemove --window "$cal" 360 $(($(bar) + 210))
    wait_until 5 "the grid clear" eval '[ "$(pixel 81 363)" = 192,192,192 ]'
    xdotool mousemove --window "$cal" $(((30 + 30 + 540 * 2 + 262) / 15)) \
        $(($(bar) + (3810 + 30 + 510 * 3 + 247) / 15)) click --repeat 2 --delay 80 1
}
for road in "own 567 34" box alt+F4; do
    open_and_close "Schedule for - May 21, 2030" "$road" glance_open
    calendar_back "Day at a Glance closed by $road"
done
# The read-me opens outside the program.
menu_bar_entry 160
pause 1 # time for a fault to show itself
still_running "the read-me"
cal=$(calendar_window)
open_and_close "About Tallyday" "own 120 149" about_open
focus_back about
key_to "$cal" alt+F4
wait_until 10 "calendar to close by Alt+F4" calendar_gone
menu_still_opens "Alt+F4 on the calendar"

end_program_via_tray
log "close roads of the calendar passed"
