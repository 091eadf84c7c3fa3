#!/usr/bin/env bash
# A kill at any moment of the saves at the end of the program leaves every file
# whole. Round after round the program starts over old files, is asked to stop
# (SIGTERM, which runs the saves of "End Program") and is killed with SIGKILL
# at once or a random few milliseconds later, up to about as long as those
# saves take. NOTE.INI and
# today.cdy must then each be the old file or the new one, byte for byte, and
# the next start must leave no temporary file of a save behind.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

rounds=${KILL_ROUNDS:-40}
data=$TALLYDAY_HOME/data
ini=$TALLYDAY_HOME/NOTE.INI
marker=$data/today.cdy
start_desktop tray

# The old files: settings in a form the program does not write itself, and
# yesterday's marker as an "End Program" left it.
today=$(date_serial "$(date +%F)")
write_settings "Splash Screen=-1" "Alarm Loops=3"
cp "$ini" "$E2E_WORK/old.ini"
perl -e 'print pack("s<d<", 7, $ARGV[0]), "\0" x 118' $((today - 1)) >"$E2E_WORK/old.cdy"

restore_old_files() {
    cp "$E2E_WORK/old.ini" "$ini"
    cp "$E2E_WORK/old.cdy" "$marker"
}
save_leftovers() { find "$TALLYDAY_HOME" "$data" -maxdepth 1 -name '.tallyday-*' | wc -l; }
# The start looks for them beside the program once its icon is up.
no_save_leftovers() { [ "$(save_leftovers)" = 0 ]; }
start_and_wait() {
    start_app
    wait_until 20 "tray icon" tray_icon_geometry
}

# The new files: what an undisturbed SIGTERM leaves.
restore_old_files
start_and_wait
kill -TERM "$E2E_APP_PID"
wait "$E2E_APP_PID" || fail "SIGTERM did not end the program with status 0"
cp "$ini" "$E2E_WORK/new.ini"
cp "$marker" "$E2E_WORK/new.cdy"
cmp -s "$E2E_WORK/old.ini" "$E2E_WORK/new.ini" && fail "SIGTERM did not save NOTE.INI"
cmp -s "$E2E_WORK/old.cdy" "$E2E_WORK/new.cdy" && fail "SIGTERM did not store today"

# whole FILE NAME: prints "old" or "new" when the file is the one or the other.
whole() {
    if cmp -s "$1" "$E2E_WORK/new.$2"; then
        echo new
    elif cmp -s "$1" "$E2E_WORK/old.$2"; then
        echo old
    else
        return 1
    fi
}
torn() {
    cp "$1" "$E2E_ARTEFACTS/torn-$(basename "$1")" 2>/dev/null || true
    fail "round $round: $(basename "$1") is neither the old nor the new file" \
        "($(stat -c %s "$1" 2>/dev/null || echo no) bytes)"
}

declare -A seen=()
left=0
for round in $(seq "$rounds"); do
    restore_old_files
    start_and_wait
    wait_until 20 "round $round: the start to remove the temporary files of saves" no_save_leftovers
    # Up to 6 ms, starting a sleep included; one round in seven kills at once.
    delay=$((RANDOM % 7000))
    kill -TERM "$E2E_APP_PID"
    [ "$delay" -ge 1000 ] && sleep "$(printf '0.%06d' "$delay")"
    kill -KILL "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
    settings=$(whole "$ini" ini) || torn "$ini"
    day=$(whole "$marker" cdy) || torn "$marker"
    state="NOTE.INI $settings, today.cdy $day"
    seen["$state"]=$((${seen["$state"]:-0} + 1))
    left=$((left + $(save_leftovers)))
done

# The start after the last kill clears what it left.
start_and_wait
wait_until 20 "the last start to remove the temporary files of saves" no_save_leftovers
kill -TERM "$E2E_APP_PID"
wait "$E2E_APP_PID" || true

for state in "${!seen[@]}"; do log "$state: ${seen[$state]} of $rounds rounds"; done
log "temporary files left by the kills, all removed by the next start: $left"
log "kill loop passed"
