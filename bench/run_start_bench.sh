#!/usr/bin/env bash
# Start to tray icon over an empty data folder and over the full generated one
# (about 290,000 files), in interleaved rounds under a private X server with a
# tray host, splash off; prints the medians, the ranges and the growth.
# Usage: bench/run_start_bench.sh BUILD_DIR FOLDER [OTHER_PROGRAM]
#   FOLDER holds the generated data folder (make it once with
#   bench/run_data_bench.sh FOLDER); the program writes its NOTE.INI and
#   shipped files there. OTHER_PROGRAM, when given, is measured in the same
#   rounds (an older build, say).
# ROUNDS sets the number of rounds (default 7).
set -euo pipefail
build=${1:?build folder}
full=$(cd "${2:?generated folder}" && pwd)
other=${3:-}
rounds=${ROUNDS:-7}
export E2E_PROGRAM=$build/bin/tallyday
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$full/data" ] || { echo "no data folder in $full: run bench/run_data_bench.sh $full" >&2; exit 1; }
# shellcheck source=../tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh"
set +eE && trap - ERR # a bench goes on past a failed command

start_desktop tray
empty=$TALLYDAY_HOME
write_settings "Splash Screen=-1"
cp "$empty/NOTE.INI" "$full/NOTE.INI"
cp -r "$empty/wave" "$full/" 2>/dev/null

time_to_icon() { # PROGRAM HOME -> milliseconds until its icon is in the tray
    local t0 t1 pid
    t0=$(date +%s%N)
    TALLYDAY_HOME=$2 "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 4000); do
        if tray_icon_geometry "$pid" >/dev/null 2>&1; then break; fi
        sleep 0.005
    done
    t1=$(date +%s%N)
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo $(((t1 - t0) / 1000000))
}
summary() { # FILE -> "median (min-max)"
    sort -n "$1" | awk '{a[NR] = $1} END {printf "%d ms (%d-%d)", a[int((NR + 1) / 2)], a[1], a[NR]}'
}
median_of() { sort -n "$1" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

programs=("$E2E_PROGRAM")
[ -n "$other" ] && programs+=("$other")
echo "data files in the full folder: $(find "$full/data" -maxdepth 1 -type f | wc -l)"
# One start of each beforehand, so both read a warm folder and warm libraries.
for p in "${programs[@]}"; do time_to_icon "$p" "$full" >/dev/null; time_to_icon "$p" "$empty" >/dev/null; done
for round in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
        time_to_icon "${programs[$i]}" "$empty" >>"$E2E_WORK/p$i-empty"
        time_to_icon "${programs[$i]}" "$full" >>"$E2E_WORK/p$i-full"
    done
done
echo "start to tray icon, median (range) of $rounds interleaved rounds:"
for i in "${!programs[@]}"; do
    e=$(median_of "$E2E_WORK/p$i-empty"); f=$(median_of "$E2E_WORK/p$i-full")
    printf '  %s\n    empty folder %s   full folder %s   growth %+d ms (goal: none)\n' \
        "${programs[$i]}" "$(summary "$E2E_WORK/p$i-empty")" "$(summary "$E2E_WORK/p$i-full")" \
        $((f - e))
done
