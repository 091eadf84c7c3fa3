#!/usr/bin/env bash
# The day overview from the tray: it opens maximised on today with its rows,
# and "Wallpaper" writes WP.bmp of the screen's size in the data folder and
# lays it centred on the bare X server's root window through hsetroot. A
# second press writes a newer file. "Exit" closes it and shows no calendar.
# Then from the calendar "Scheduler" opens, a double click on a day cell opens
# the overview on that day, and its "Exit" brings the calendar back. The
# overviews and the written picture are kept for review.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

command -v hsetroot >/dev/null || fail "hsetroot is not installed"
day=2030-05-14
serial=$(date_serial $day)
start_desktop tray
write_settings "Splash Screen= 0"
{
    day_record "08:00 AM - 09:30 AM" 3 1 "07:45 AM" 15 "Team meeting in the small room"
    day_record "12:30 PM" 0 0 "        " 0 "Lunch with Ann"
    day_record "03:15 PM - 04:00 PM" 5 0 "        " 0 "Dentist"
} >"$TALLYDAY_HOME/data/$serial.cdy"
# A week later, the day the calendar's double click opens.
clicked=2030-05-21
day_record "09:00 AM - 10:00 AM" 2 0 "        " 0 "Piano lesson" \
    >"$TALLYDAY_HOME/data/$(date_serial $clicked).cdy"

# The root-window tool the program finds first on the path writes down how
# it was started, then does its work.
mkdir -p "$E2E_WORK/bin"
real_setter=$(command -v hsetroot)
cat >"$E2E_WORK/bin/hsetroot" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$*" >>"$E2E_WORK/setter.log"
exec "$real_setter" "\$@"
SCRIPT
chmod +x "$E2E_WORK/bin/hsetroot"
export PATH="$E2E_WORK/bin:$PATH"

overview_window() { windows_named "Schedule for - May 14, 2030" | head -n 1 | grep .; }
overview_maximised() {
    window_sized "$1" 1280 "$(window_geometry "$1" | awk '{print $4}')" &&
        xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}
wallpaper=$TALLYDAY_HOME/WP.bmp

start_app "@$day 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry
open_quick_menu
# "Day at a Glance" is the second entry of the menu panel.
xdotool mousemove --window "$(menu_window)" 50 27 click 1
wait_until 10 "overview" overview_window
w=$(overview_window)
wait_until 10 "the overview to be maximised" overview_maximised "$w"
pause 0.5 # the day buttons come a tenth of a second after the window
read -r _ _ ww wh < <(window_geometry "$w")
log "overview: ${ww}x${wh}"
[ "$ww" = 1280 ] || fail "the overview is ${ww} pixels wide, not maximised to 1280"
xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT ||
    fail "the overview is not maximised"
shot overview

# "Wallpaper" (7260,360 twips, 870 wide, in the header).
press_wallpaper() { xdotool mousemove --window "$w" 513 34 click 1; }
setter_runs() { [ -f "$E2E_WORK/setter.log" ] && [ "$(wc -l <"$E2E_WORK/setter.log")" -ge "$1" ]; }
press_wallpaper
wait_until 10 "WP.bmp" test -s "$wallpaper"
wait_until 10 "the wallpaper tool" setter_runs 1
size=$(identify -format '%m %w %h' "$wallpaper")
log "WP.bmp: $size"
case "$size" in BMP*" 1280 800") ;; *) false ;; esac || fail "WP.bmp is [$size], not a BMP of 1280 x 800"
[ "$(head -n 1 "$E2E_WORK/setter.log")" = "-center $wallpaper" ] ||
    fail "the wallpaper tool ran as [$(head -n 1 "$E2E_WORK/setter.log")]"
wait_until 5 "root window background" sh -c "xprop -root _XROOTPMAP_ID | grep -q 'pixmap id'"
cp "$wallpaper" "$E2E_ARTEFACTS/overview-WP.bmp"
convert "$wallpaper" "$E2E_ARTEFACTS/overview-WP.png" 2>/dev/null || true
# The banner and title are gone again from the window.
wait_until 5 "the overview to settle" held_still "$w" ""
shot overview-after-wallpaper

first=$(stat -c %.9Y "$wallpaper")
pause 1.1 # the clock moves on between the two files
press_wallpaper
wait_until 10 "the second wallpaper" setter_runs 2
second=$(stat -c %.9Y "$wallpaper")
awk -v a="$first" -v b="$second" 'BEGIN { exit !(b > a) }' ||
    fail "the second press left WP.bmp as old as the first ($first, $second)"
log "WP.bmp written twice, the second newer"

# "Exit" (8160,360 twips, 690 x 315, in the header): the overview opened from
# the tray closes and no calendar comes up.
xdotool mousemove --window "$w" 567 34 click 1
overview_gone() { ! overview_window; }
wait_until 5 "the overview closed" overview_gone
pause 1 # time for a calendar that must not come
calendar_window >/dev/null && fail "closing the overview opened from the tray showed a calendar"

# "Scheduler", the first entry of the menu panel, opens the calendar on May 2030.
open_scheduler
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"
# The day cell of the 21st: May 2030 begins on a Wednesday, so the 21st is
# ssp_daysOfWeek(24), row 3 and column 2 of the grid (30,3810 twips in the
# client area below the menu bar; cells 525 x 495 every 540 x 510).
read -r cx cy < <(cell_point 24 "${MENU_BAR_PX:-22}")
xdotool mousemove --window "$cal" "$cx" "$cy" click --repeat 2 --delay 80 1
clicked_overview() { windows_named "Schedule for - May 21, 2030" | head -n 1 | grep .; }
wait_until 10 "overview of the clicked day" clicked_overview
calendar_window >/dev/null && fail "the calendar stays visible under the overview"
w=$(clicked_overview)
wait_until 10 "the overview of the clicked day to be maximised" overview_maximised "$w"
pause 0.5 # the day buttons come a tenth of a second after the window
read -r _ _ ww _ < <(window_geometry "$w")
[ "$ww" = 1280 ] || fail "the overview from the calendar is ${ww} pixels wide, not maximised"
shot overview-from-calendar

# "Exit" brings the calendar back.
xdotool mousemove --window "$w" 567 34 click 1
wait_until 10 "the calendar again" calendar_window
clicked_overview >/dev/null && fail "the overview stays up after Exit"
log "the calendar is back after the overview it opened"
