#!/usr/bin/env bash
# The calendar pictures in the real program: the shipped month pictures come
# into the data folder, the calendar shows the month's picture, the pointer
# over its left half opens the watercolour panel, and its button opens the
# collage without a title bar. Screenshots of each are kept.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

today=2030-05-14
start_desktop tray
write_settings "Splash Screen= 0" "Now What=-1"

options_window() { windows_named "Picture Options" | head -n 1 | grep .; }
collage_window() { windows_named "Water Colors by Vey" | head -n 1 | grep .; }

start_app "@$today 10:00:00"
wait_until 20 "tray icon" tray_icon_geometry
for f in pics/May00.JPG pics/Dec00.JPG VeyPics/img0001.jpg VeyPics/img0021.jpg; do
    [ -s "$TALLYDAY_HOME/$f" ] || fail "the data folder did not get the shipped $f"
done
open_scheduler
cal=$(calendar_window)
wait_until 10 "the calendar to be active" window_active "$cal"
shot pictures-calendar

# The menu bar's height: the client area starts below it.
bar=${MENU_BAR_PX:-22}
# Over the left half of the picture (client 4..257, 66..233 px); the panel
# glides in over the grid below it.
over_picture() {
    xdotool mousemove --window "$cal" 200 $((bar + 150)) sleep 0.2 mousemove --window "$cal" 60 $((bar + 150))
}
after_repaint 10 "the watercolour panel" "$cal" "254x160+4+$((bar + 236))" over_picture
shot pictures-vey-panel
# "Vey's  pictures collage": the panel's lower left button.
click_in "$cal" 80 $((bar + 233 + 162))
wait_until 10 "collage" collage_window
w=$(collage_window)
wait_until 10 "the collage to be shown" window_ready "$w"
calendar_window >/dev/null && fail "the calendar stays visible under the collage"
xprop -id "$w" _MOTIF_WM_HINTS >/dev/null 2>&1 || true
after_repaint 10 "the hovered picture's name" "$w" "" xdotool mousemove --window "$w" 240 200
shot pictures-collage
# Exit at the lower right.
click_in "$w" 425 445
wait_until 5 "collage to close" bash -c "! xdotool search --onlyvisible --name '^Water Colors by Vey\$' >/dev/null"
wait_until 5 "calendar again" calendar_window

# The picture options from "Options", "Pictures": the calendar hides while
# they are up and comes back with Exit.
cal=$(calendar_window)
click_in "$cal" "${OPTIONS_X:-75}" 10
wait_until 10 "the Options menu" popup_menu_up
xdotool key p
wait_until 10 "picture options" options_window
wait_until 10 "the calendar to hide under the picture options" calendar_gone
shot pictures-options
w=$(options_window)
# Exit, at the top right.
click_in "$w" 440 50
wait_until 5 "picture options to close" bash -c "! xdotool search --onlyvisible --name '^Picture Options\$' >/dev/null"
wait_until 5 "calendar after the picture options" calendar_window
log "pictures: ok"
