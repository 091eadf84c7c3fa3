#!/usr/bin/env bash
# The waits a user meets, measured from outside in one run, each beside its
# bare window or floor, with the median and range of interleaved rounds and
# the ratio:
#   - calendar: "Scheduler" clicked to the window's first complete paint, and
#     until its month picture has settled (no paint for 1.5 s);
#   - month change: the month bar's arrow clicked to the repaint's end, beside
#     a bare window of the calendar's size repainted in full by a click;
#   - Day at a Glance (40 items today) clicked to its first complete paint,
#     and to its last paint (its day buttons) less the tenth of a second the
#     window waits by design before it shows them (its timer, which starts as
#     the window is shown), each beside a bare maximised window's first
#     complete paint;
#   - To Do clicked to its first complete paint, beside a bare window of its size;
#   - start to tray icon over the generated data folder beside an empty one
#     (bench/run_start_bench.sh);
#   - resident RSS and its anonymous part after each window once, then idle,
#     beside idle, and their growth over ROUNDS_MEMORY openings of each; how
#     much of it is the heap's and how much the mapped files' (code);
#   - one alarm's firing: the program's processor time, the sound helper's
#     processor time and peak RSS, beside a bare window shown by a click.
# Clicks go through XTest, paints are seen through XDamage (paint_watch.py),
# under a private X server with openbox and tint2 and a private PulseAudio.
# Usage: bench/run_user_waits.sh BUILD_DIR [FOLDER]
#   BUILD_DIR holds bin/tallyday and bench/bare_tray (the test command's
#   build/ will do); FOLDER the generated data folder (make it once with
#   bench/run_data_bench.sh FOLDER), needed only for the start.
# ROUNDS (default 7), ROUNDS_MEMORY (default 20) and ROUNDS_ALARM (default
# ROUNDS; a minute each) set the rounds. ROWS lists the rows to measure, out of
#   calendar month overview todo start memory alarm
# (default all), e.g. ROWS=overview or ROWS="calendar month".
set -euo pipefail
all_rows="calendar month overview todo start memory alarm"
rows=" ${ROWS:-$all_rows} "
for r in $rows; do
    [[ " $all_rows " == *" $r "* ]] || { echo "ROWS: no row '$r' (rows: $all_rows)" >&2; exit 1; }
done
want() { # ROW...: is any of them measured?
    local r
    for r; do [[ $rows == *" $r "* ]] && return 0; done
    return 1
}
build=$(cd "${1:?build folder}" && pwd)
if want start; then full=$(cd "${2:?generated folder}" && pwd); fi
rounds=${ROUNDS:-7}
memory_rounds=${ROUNDS_MEMORY:-20}
alarm_rounds=${ROUNDS_ALARM:-$rounds}
here=$(cd "$(dirname "$0")" && pwd)
bare=$build/bench/bare_tray
[ -x "$bare" ] || { echo "no $bare: build the target bare_tray" >&2; exit 1; }
echo "user waits, $(date -u '+%F %H:%M UTC'), commit $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?')"

# The start, first: it runs its own X server.
if want start; then
    start_out=$("$here/run_start_bench.sh" "$build" "$full")
    start_files=$(sed -n 's/^data files in the full folder: //p' <<<"$start_out")
    # "empty folder E ms (a-b)   full folder F ms (c-d)   growth +G ms": its own line.
    read -r start_empty start_full start_growth < <(sed -n \
        's/^ *empty folder \(.* ms ([0-9-]*)\) *full folder \(.* ms ([0-9-]*)\) *growth \([-+0-9]* ms\).*/\1|\2|\3/p' \
        <<<"$start_out" | head -n 1 | tr ' |' '_ ')
fi

export E2E_PROGRAM=$build/bin/tallyday
# shellcheck source=../tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh"
set +eE && trap - ERR # a bench goes on past a failed command
watch=$here/paint_watch.py

start_desktop tray
start_sound
write_settings "Splash Screen=-1" "Alarm Loops= 1"
today=$(date +%F)
# Forty items today, for Day at a Glance.
clock12() { # MINUTES-OF-DAY -> "hh:mm AM"
    local h=$(($1 / 60)) m=$(($1 % 60)) s=AM
    [ $h -ge 12 ] && s=PM
    [ $h -gt 12 ] && h=$((h - 12))
    [ $h -eq 0 ] && h=12
    printf '%02d:%02d %s' $h $m $s
}
for i in $(seq 0 39); do
    day_record "$(clock12 $((6 * 60 + i * 20)))" $((i % 8)) 0 "        " 0 "Item $i of the day"
done >"$TALLYDAY_HOME/data/$(date_serial "$today").cdy"

# ---- Helpers ----------------------------------------------------------------
summary() { # FILE -> "median (min-max)"
    sort -n "$1" | awk '{a[NR] = $1} END {printf "%.1f (%.1f-%.1f)", a[int((NR + 1) / 2)], a[1], a[NR]}'
}
median_of() { sort -n "$1" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}'; }
row() { # NAME TALLYDAY-FILE FLOOR-FILE FLOOR-NAME GOAL
    local t f
    t=$(median_of "$2")
    if [ -n "$3" ]; then
        f=$(median_of "$3")
        printf '| %s | %s ms | %s ms %s | %s | %s |\n' "$1" "$(summary "$2")" "$(summary "$3")" "$4" \
            "$(ratio "$t" "$f")" "$5"
    else
        printf '| %s | %s ms | - | - | %s |\n' "$1" "$(summary "$2")" "$5"
    fi
}
# A window's root position. xwininfo's absolute corner, not xdotool's
# position, which a reparenting window manager shifts by its frame.
origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        END {print x, y}'
}
# click_watch PID WINDOW X Y [paint_watch options]: a click at the window's
# pixel X,Y and what paint_watch saw.
click_watch() {
    local pid=$1 win=$2 x=$3 y=$4 ox oy
    shift 4
    read -r ox oy < <(origin "$win")
    python3 "$watch" "$pid" $((ox + x)) $((oy + y)) "$@"
}
tray_point() { # PID -> root position of the middle of its tray icon
    local g
    g=$(tray_icon_geometry "$1") || return 1
    awk '{print $2 + int($4 / 2), $3 + int($5 / 2)}' <<<"$g"
}
bare_window() { # PID -> its bare window (wider than its tray icon, which bears the name too)
    local id w
    for id in $(xdotool search --onlyvisible --pid "$1" --name '^Bare window$' 2>/dev/null); do
        read -r _ _ w _ < <(window_geometry "$id")
        [ "$w" -gt 64 ] && echo "$id" && return 0
    done
    return 1
}
bare_gone() { ! bare_window "$1" >/dev/null; }
overview_window() { windows_named "Schedule for - .*" | head -n 1 | grep .; }
overview_gone() { ! overview_window >/dev/null; }
todo_window() { windows_named "To Do List" | head -n 1 | grep .; }
todo_gone() { ! todo_window >/dev/null; }
menu_bar() { window_geometry "$1" | awk '{print $4 - 433}'; }
# The quick menu's entry N (0 Scheduler, 1 Day at a Glance, 2 To Do List)
# clicked, watched: prints paint_watch's line.
menu_entry_watch() {
    local entry=$1
    shift
    open_quick_menu
    click_watch "$E2E_APP_PID" "$(menu_window)" 50 $((11 + 16 * entry)) "$@"
}
close_calendar() {
    local cal
    cal=$(calendar_window) || return 0
    click_in "$cal" $(((3930 + 1190) / 15)) $(((6090 + 170) / 15 + $(menu_bar "$cal")))
    wait_until 10 "calendar to close" calendar_gone
    past_double_click
}
close_overview() {
    click_in "$(overview_window)" 567 34
    wait_until 10 "overview to close" overview_gone
    past_double_click
}
close_todo() {
    click_in "$(todo_window)" 48 362
    wait_until 10 "To Do to close" todo_gone
    past_double_click
}
# bare_open PID [paint_watch options]: its icon clicked, watched.
bare_open() {
    local pid=$1 x y
    shift
    read -r x y < <(tray_point "$pid")
    python3 "$watch" "$pid" "$x" "$y" "$@"
}
bare_close() {
    click_tray_icon_of "$1"
    wait_until 10 "bare window to close" bare_gone "$1"
    past_double_click
}
click_tray_icon_of() {
    local x y
    read -r x y < <(tray_point "$1")
    xdotool mousemove "$x" "$y" click 1
}
start_bare() { # SIZE: a bare program started, its PID in $bare_pid
    "$bare" "$1" >/dev/null 2>&1 &
    bare_pid=$!
    E2E_PIDS+=("$bare_pid")
    wait_until 20 "the bare program's icon" tray_icon_geometry "$bare_pid"
}
anon_kb() { awk '/^RssAnon/ {print $2}' "/proc/$1/status"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# The resident part of the C library's heap (small blocks; the large ones
# have mappings of their own), in kB.
heap_kb() { awk '/ \[heap\]$/ {h = 1; next} /^[0-9a-f]+-/ {h = 0} h && /^Rss:/ {s += $2} END {print s + 0}' "/proc/$1/smaps"; }
# Processor time of all threads of a process, in ns.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }

w=$E2E_WORK
if want calendar month overview todo alarm; then
    start_app
    wait_until 20 "tray icon" tray_icon_geometry
    past_double_click

    # One opening of each window measured first, unmeasured (the libraries
    # read once), then the sizes the bare windows take (the alarm's floor
    # takes To Do's size).
    if want calendar month; then
        (menu_entry_watch 0 >/dev/null)
        cal=$(calendar_window)
        read -r _ _ cal_w cal_h < <(window_geometry "$cal")
        close_calendar
        start_bare "${cal_w}x$cal_h"
        bare_cal=$bare_pid
    fi
    if want todo alarm; then
        (menu_entry_watch 2 >/dev/null)
        read -r _ _ todo_w todo_h < <(window_geometry "$(todo_window)")
        close_todo
        start_bare "${todo_w}x$todo_h"
        bare_todo=$bare_pid
    fi
    if want overview; then
        (menu_entry_watch 1 --settle 500 >/dev/null)
        close_overview
        start_bare max
        bare_max=$bare_pid
    fi
fi

for _ in $(seq "$rounds"); do
    # Calendar, its picture and a month change.
    if want calendar month; then
        read -r complete settled _ < <(menu_entry_watch 0 --settle 1500)
        echo "$complete" >>"$w/cal"
        echo "$settled" >>"$w/cal_settled"
        cal=$(calendar_window)
        read -r _ settled _ < <(click_watch "$E2E_APP_PID" "$cal" $(((3930 + 1140) / 15 + 6)) \
            $(((1050 + 420) / 15 + 8 + $(menu_bar "$cal"))) --window "$cal" --settle 300)
        echo "$settled" >>"$w/month"
        close_calendar
        read -r complete _ < <(bare_open "$bare_cal")
        echo "$complete" >>"$w/bare_cal"
        bw=$(bare_window "$bare_cal")
        read -r complete _ < <(click_watch "$bare_cal" "$bw" 20 20 --window "$bw")
        echo "$complete" >>"$w/bare_repaint"
        bare_close "$bare_cal"
    fi
    # Day at a Glance to its day buttons.
    if want overview; then
        read -r complete settled _ < <(menu_entry_watch 1 --settle 500)
        echo "$complete" >>"$w/overview_complete"
        # The window's own 100 ms before its day buttons is its wait, not its work.
        awk -v s="$settled" 'BEGIN {printf "%.1f\n", s - 100}' >>"$w/overview"
        close_overview
        read -r complete _ < <(bare_open "$bare_max")
        echo "$complete" >>"$w/bare_max"
        bare_close "$bare_max"
    fi
    # To Do.
    if want todo; then
        read -r complete _ < <(menu_entry_watch 2)
        echo "$complete" >>"$w/todo"
        close_todo
        read -r complete _ < <(bare_open "$bare_todo")
        echo "$complete" >>"$w/bare_todo"
        bare_close "$bare_todo"
    fi
done

# ---- Memory: a fresh program, idle, then each window once, then many -------
if want memory; then
    stop_app
    start_app
    wait_until 20 "tray icon" tray_icon_geometry
    settle() { pause 5; }
    settle
    idle_rss=$(rss_kb "$E2E_APP_PID") idle_anon=$(anon_kb "$E2E_APP_PID") idle_heap=$(heap_kb "$E2E_APP_PID")
    each_window() {
        (menu_entry_watch 0 --settle 1000 >/dev/null)
        close_calendar
        (menu_entry_watch 1 --settle 300 >/dev/null)
        close_overview
        (menu_entry_watch 2 >/dev/null)
        close_todo
    }
    each_window
    settle
    once_rss=$(rss_kb "$E2E_APP_PID") once_anon=$(anon_kb "$E2E_APP_PID") once_heap=$(heap_kb "$E2E_APP_PID")
    for _ in $(seq 2 "$memory_rounds"); do each_window; done
    settle
    many_rss=$(rss_kb "$E2E_APP_PID") many_anon=$(anon_kb "$E2E_APP_PID") many_heap=$(heap_kb "$E2E_APP_PID")
fi

# ---- One alarm's firing ------------------------------------------------------
# The program started before a minute with an item armed at it; its processor
# time from two seconds before the minute until the sound has played (less
# its idle time over as long), and the sound helper's own, seen while it runs.
if want alarm; then
    stop_app
    alarm_round() {
        local at minute t0 helper="" a0 a1 h_cpu=0 h_rss=0 idle0 idle1 v
        # The next minute that leaves time for the start and the idle figure.
        at=$(date -d '+1 minute' '+%H:%M')
        [ $(($(date -d "$at" +%s) - $(date +%s))) -ge 15 ] || at=$(date -d '+2 minutes' '+%H:%M')
        minute=$(date -d "$at" +%s)
        day_record "$(clock12 $((10#${at%:*} * 60 + 10#${at#*:})))" 1 1 \
            "$(clock12 $((10#${at%:*} * 60 + 10#${at#*:})))" 0 "Alarm of the bench" \
            >"$TALLYDAY_HOME/data/$(date_serial "$(date +%F)").cdy"
        start_app
        wait_until 20 "tray icon" tray_icon_geometry
        while [ "$(date +%s)" -lt $((minute - 6)) ]; do sleep 0.2; done
        idle0=$(cpu_ns "$E2E_APP_PID")
        pause 4
        idle1=$(cpu_ns "$E2E_APP_PID")
        a0=$(cpu_ns "$E2E_APP_PID")
        t0=$(date +%s%N)
        # The helper, followed while it lives: its last figures are its own.
        while [ "$(date +%s)" -lt $((minute + 8)) ]; do
            if [ -z "$helper" ]; then
                helper=$(pgrep -P "$E2E_APP_PID" -x tallyday-sound | head -n 1)
            elif [ -r "/proc/$helper/schedstat" ]; then
                v=$(cpu_ns "$helper")
                [ "$v" -gt 0 ] && h_cpu=$v
                v=$(awk '/^VmHWM/ {print $2}' "/proc/$helper/status" 2>/dev/null)
                [ -n "$v" ] && h_rss=$v
            fi
            sleep 0.01
        done
        a1=$(cpu_ns "$E2E_APP_PID")
        local span_ns=$(($(date +%s%N) - t0))
        # The program's own time less its idle rate over the span.
        awk -v a=$((a1 - a0)) -v i=$((idle1 - idle0)) -v s="$span_ns" \
            'BEGIN {printf "%.1f\n", (a - i * s / 4e9) / 1e6}' >>"$w/alarm_app"
        awk -v h="$h_cpu" 'BEGIN {printf "%.1f\n", h / 1e6}' >>"$w/alarm_helper"
        echo "$h_rss" >>"$w/helper_rss"
        xdotool key --window "$(alarm_window '.*Tallyday')" Return 2>/dev/null || true
        stop_app
    }
    for _ in $(seq "$alarm_rounds"); do alarm_round; done
    # The floor: a bare program's processor time to show a window of the alarm
    # window's size at a click.
    for _ in $(seq "$alarm_rounds"); do
        a0=$(cpu_ns "$bare_todo")
        bare_open "$bare_todo" >/dev/null
        a1=$(cpu_ns "$bare_todo")
        awk -v a=$((a1 - a0)) 'BEGIN {printf "%.1f\n", a / 1e6}' >>"$w/alarm_floor"
        bare_close "$bare_todo"
    done
fi

# ---- The table ----------------------------------------------------------------
echo
echo "| Measured (median and range of $rounds interleaved rounds) | Tallyday | Bare window / floor | Ratio | Goal |"
echo "|---|---|---|---|---|"
if want calendar; then
    row "Calendar, click to first complete paint" "$w/cal" "$w/bare_cal" "(${cal_w}x$cal_h)" "<= 1.5x"
    row "Calendar, until the month picture has settled" "$w/cal_settled" "" "" "picture painted once"
fi
want month && row "Month change, click to repaint" "$w/month" "$w/bare_repaint" "(full repaint)" "<= 2x"
if want overview; then
    row "Day at a Glance (40 items), click to first complete paint" "$w/overview_complete" "$w/bare_max" \
        "(maximised)" "<= 2x"
    row "Day at a Glance to its day buttons, less their 100 ms timer" "$w/overview" "$w/bare_max" \
        "(maximised)" "<= 2x"
fi
want todo && row "To Do" "$w/todo" "$w/bare_todo" "(${todo_w}x$todo_h)" "<= 1.5x"
want start && echo "| Start to tray icon, $start_files files in data/ | ${start_full//_/ } | ${start_empty//_/ } (empty folder) | ${start_growth//_/ } | no growth with the folder |"
want memory && awk -v i="$idle_rss" -v o="$once_rss" -v ia="$idle_anon" -v oa="$once_anon" -v ma="$many_anon" \
    -v m="$many_rss" -v n="$memory_rounds" -v ih="$idle_heap" -v oh="$once_heap" -v mh="$many_heap" 'BEGIN {
    printf "| RSS after each window once, then idle | %+.2f MB (anonymous %+.2f MB) | idle %.1f MB | %.2fx | within 1 MB of idle |\n",
        (o - i) / 1024, (oa - ia) / 1024, i / 1024, o / i
    printf "| ... and after %d openings of each | %+.2f MB (anonymous %+.1f kB a round) | | | no growth |\n",
        n, (m - i) / 1024, (ma - oa) / (n - 1)
    printf "| ... of which the heap, the mapped files | %+.2f MB, %+.2f MB once (heap %+.1f kB a round) | heap %.1f MB, files %.1f MB | | |\n",
        (oh - ih) / 1024, ((o - oa) - (i - ia)) / 1024, (mh - oh) / (n - 1), ih / 1024, (i - ia) / 1024 }'
want alarm || exit 0
both=$(awk -v a="$(median_of "$w/alarm_app")" -v h="$(median_of "$w/alarm_helper")" 'BEGIN {print a + h}')
printf '| One alarm firing: program + sound helper CPU, helper RSS | %s ms + %s ms, helper %s kB | %s ms (bare window at a click) | %s | helper <= 5 MB and <= 20 ms CPU |\n' \
    "$(summary "$w/alarm_app")" "$(summary "$w/alarm_helper")" "$(median_of "$w/helper_rss")" \
    "$(summary "$w/alarm_floor")" "$(ratio "$both" "$(median_of "$w/alarm_floor")")"
