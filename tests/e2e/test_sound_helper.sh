#!/usr/bin/env bash
# The sound helper never outlives what it serves: it ends when the program
# that started it is killed, when its sound server goes away in the middle of
# a play, and at once when the program it was started for is already gone.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

helper=$(dirname "$E2E_PROGRAM")/tallyday-sound
[ -x "$helper" ] || fail "no sound helper beside the program"
start_sound
long=$E2E_WORK/long.wav
sox -n -r 44100 -c 2 "$long" synth 120 sine 440 vol 0.05

# gone PID: the process has ended.
gone() { ! pid_alive "$1"; }
playing() { pactl list short sink-inputs | grep -q .; }

# A parent that starts the helper and is then killed without a word.
bash -c '"$1" "$2" & echo $! >"$3"; wait' _ "$helper" "$long" "$E2E_WORK/helper.pid" &
parent=$!
E2E_PIDS+=("$parent")
wait_until 10 "the helper's PID" test -s "$E2E_WORK/helper.pid"
child=$(cat "$E2E_WORK/helper.pid")
E2E_PIDS+=("$child")
wait_until 20 "the helper to play" playing
kill -KILL "$parent"
wait "$parent" 2>/dev/null || true
wait_until 20 "the helper to end after its parent" gone "$child"
log "the helper ended with its parent"

# The sound server goes away while the helper plays.
"$helper" "$long" &
child=$!
E2E_PIDS+=("$child")
wait_until 20 "the helper to play" playing
stop_sound
wait_until 30 "the helper to end after its sound server" gone "$child"
status=0
wait "$child" || status=$?
[ "$status" -ne 0 ] || fail "the helper said it played to the end after its sound server went"
log "the helper ended with status $status after its sound server"

# Started for a program that is no longer its parent: it ends at once.
status=0
TALLYDAY_SOUND_PARENT=1 "$helper" "$long" || status=$?
[ "$status" = 4 ] || fail "the helper started for a program gone ended with status $status"
log "sound helper flow passed"
