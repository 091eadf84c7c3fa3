#!/usr/bin/env bash
# Measures the resident program beside the toolkit's floor (a bare Qt tray
# program), side by side in one run, under a private X server with a tray host:
#   - time from start to tray icon (median of 5 starts, splash off),
#   - RSS, idle CPU and wake-ups per second (context switches of all threads)
#     over PROBE_SECONDS (default 120) while resident with an alarm armed later
#     that day,
#   - the same again after an alarm has been shown and dismissed.
# PLATFORM is x11 (the default: Xvfb, openbox, tint2's XEmbed tray) or
# wayland (a headless sway with waybar's StatusNotifierItem tray, both
# programs on Qt's Wayland platform), so the two can be set side by side.
# Usage: bench/probe_resident.sh BUILD_DIR [x11|wayland]
set -euo pipefail
build=${1:?build folder}
platform=${2:-x11}
export E2E_PROGRAM=$build/bin/tallyday
floor=$build/bench/bare_tray
seconds=${PROBE_SECONDS:-120}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh"
set +eE && trap - ERR # a bench goes on past a failed command

case $platform in
x11)
    start_desktop tray
    icon_up() { tray_icon_geometry "$@"; }
    alarm_up() { alarm_window '.*Tallyday'; }
    # "OK" sits at the lower left of the window.
    press_ok() { xdotool mousemove --window "$(alarm_window '.*Tallyday')" 76 157 click 1; }
    ;;
wayland)
    start_session_bus
    start_wayland_desktop tray
    icon_up() { sni_item "$@"; }
    # The alarm window is the program's one window then.
    alarm_up() { wl_window - -; }
    press_ok() { wl_click_in - - 76 157; }
    ;;
*) echo "probe_resident.sh: the platform is x11 or wayland, not $platform" >&2; exit 64 ;;
esac
echo "platform: $platform"
start_sound

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s + 0}'
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

time_to_icon() { # PROGRAM -> milliseconds until its icon is in the tray
    local t0 pid
    t0=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 2000); do
        if icon_up "$pid" >/dev/null 2>&1; then break; fi
        sleep 0.005
    done
    local t1
    t1=$(date +%s%N)
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

write_settings "Splash Screen=-1" "Alarm Loops= 1"
today=$(date +%F)
serial=$(date_serial "$today")

# An alarm armed three hours from now (or late evening), so the idle phase has
# something to wait for.
later=$(date -d '+3 hours' +%H)
[ "$later" -lt "$(date +%H)" ] && later=23
hh=$((10#$later))
if [ $hh -eq 0 ]; then txt="00:30 AM"; elif [ $hh -lt 12 ]; then txt=$(printf '%02d:30 AM' $hh);
elif [ $hh -eq 12 ]; then txt="12:30 PM"; else txt="$((hh - 12)):30 PM"; fi
day_record "$txt" 1 1 "$txt" 0 "Probe item" >"$TALLYDAY_HOME/data/$serial.cdy"

echo "start to tray icon (ms, median of 5):"
app_ms=$(for _ in 1 2 3 4 5; do time_to_icon "$E2E_PROGRAM"; done | median)
floor_ms=$(for _ in 1 2 3 4 5; do time_to_icon "$floor"; done | median)
printf '  tallyday %s  floor %s  ratio %.2f (goal <= 1.5)\n' "$app_ms" "$floor_ms" \
    "$(echo "$app_ms / $floor_ms" | bc -l)"

measure() { # LABEL: both programs already running as $E2E_APP_PID and $floor_pid
    local a0 f0 as0 fs0
    sleep 5
    a0=$(cpu_ticks "$E2E_APP_PID"); f0=$(cpu_ticks "$floor_pid")
    as0=$(switches "$E2E_APP_PID"); fs0=$(switches "$floor_pid")
    sleep "$seconds"
    local a1 f1 as1 fs1 hz
    a1=$(cpu_ticks "$E2E_APP_PID"); f1=$(cpu_ticks "$floor_pid")
    as1=$(switches "$E2E_APP_PID"); fs1=$(switches "$floor_pid")
    hz=$(getconf CLK_TCK)
    local ar fr
    ar=$(rss_kb "$E2E_APP_PID"); fr=$(rss_kb "$floor_pid")
    echo "$1 (over ${seconds}s):"
    printf '  wake-ups/s  tallyday %.3f  floor %.3f  (goal: <= floor + 0.017)\n' \
        "$(echo "($as1 - $as0) / $seconds" | bc -l)" "$(echo "($fs1 - $fs0) / $seconds" | bc -l)"
    printf '  idle CPU %%  tallyday %.4f  floor %.4f\n' \
        "$(echo "100 * ($a1 - $a0) / $hz / $seconds" | bc -l)" \
        "$(echo "100 * ($f1 - $f0) / $hz / $seconds" | bc -l)"
    printf '  RSS kB     tallyday %s  floor %s  ratio %.2f (goal <= 1.3)\n' "$ar" "$fr" \
        "$(echo "$ar / $fr" | bc -l)"
}

start_app
"$floor" >/dev/null 2>&1 &
floor_pid=$!
E2E_PIDS+=("$floor_pid")
wait_until 20 "tray icon" icon_up
measure "resident, alarm armed later today"

# Now an alarm one minute ahead: wait for its window, dismiss it with OK.
kill -9 "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null
soon=$(date -d '+1 minute' '+%H %M')
read -r sh sm <<<"$soon"
sh=$((10#$sh)); sm=$((10#$sm))
if [ $sh -eq 0 ]; then t2=$(printf '00:%02d AM' $sm); elif [ $sh -lt 12 ]; then t2=$(printf '%02d:%02d AM' $sh $sm);
elif [ $sh -eq 12 ]; then t2=$(printf '12:%02d PM' $sm); else t2=$(printf '%d:%02d PM' $((sh - 12)) $sm); fi
{ day_record "$t2" 1 1 "$t2" 0 "Probe alarm"; day_record "$txt" 1 1 "$txt" 0 "Probe item"; } \
    >"$TALLYDAY_HOME/data/$serial.cdy"
start_app
wait_until 20 "tray icon" icon_up
wait_until 130 "alarm window" alarm_up
sleep 2
press_ok
alarm_closed() { ! alarm_up >/dev/null; }
wait_until 10 "alarm window to close after OK" alarm_closed
shot probe-after-ok
measure "resident, after an alarm was shown and dismissed"
