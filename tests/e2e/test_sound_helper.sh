#!/usr/bin/env bash
# The sound helper plays every kind of wave file as long as it sounds, refuses
# what is no sound, and never outlives what it serves: it ends when the program
# that started it is killed, when its sound server goes away in the middle of
# a play, and at once when the program it was started for is already gone.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

helper=$(dirname "$E2E_PROGRAM")/tallyday-sound
[ -x "$helper" ] || fail "no sound helper beside the program"
start_sound
long=$E2E_WORK/long.wav
sox -n -r 44100 -c 2 "$long" synth 120 sine 440 vol 0.05

# Each kind of wave file plays at its own rate, width and channels, as long
# and as high as it sounds: read with a wrong rate, width or channel count, a
# sound is heard shorter, longer, lower or higher than it is.
recording() { pactl list short source-outputs | grep -q .; }
# pitch_hz: the pitch of what was recorded, from the left channel's zero
# crossings within its 10 ms pieces of sound (a peak above 0.1: the last
# block of an ADPCM file decodes beyond its sound to a murmur some 60 dB
# down, whose crossings are no pitch of it). Pieces far from the median (a
# piece cut at the sound's ends, a click where a loaded machine let the
# server or the recorder run short) are left out; a sound read at a wrong
# rate or with wrong frames is off in every piece.
pitch_hz() {
    od -An -v -td2 -w4 "$E2E_WORK/record.raw" | awk '
        { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v
          if (n > 0 && (last < 0) != ($1 < 0)) crossings++
          last = $1; if (++n < 441) next }
        peak > 3277 { piece[sound++] = crossings; count[crossings]++ }
        { n = 0; peak = 0; crossings = 0 }
        END {
            if (!sound) exit
            for (c = 0; seen * 2 < sound; c++) seen += count[c]
            median = c - 1
            for (i = 0; i < sound; i++)
                if (piece[i] >= median - 2 && piece[i] <= median + 2) { kept++; all += piece[i] }
            printf "%d\n", all / 2 / (kept * 0.01) }'
}
# plays_as_it_sounds WHAT FILE [MIXED]: the helper plays the file to its end,
# heard once, as long, at the pitch (660 Hz) and as loud (a peak of 0.3) as
# the file holds it; MIXED (a server that adds the channels it mixes down)
# asks only for at least as loud.
plays_as_it_sounds() {
    local what=$1 file=$2 loudest=0.35 want pitch peak
    [ -z "${3:-}" ] || loudest=1
    want=$(wave_sound_ms "$file")
    start_recording
    wait_until 10 "the recorder" recording
    "$helper" "$file" || fail "the helper did not play $what to its end"
    wait_until 10 "the play to be recorded to its end" plays_ended 1
    stop_recording
    mapfile -t plays < <(sound_runs)
    pitch=$(pitch_hz)
    peak=$(recorded_peak)
    [ "${#plays[@]}" = 1 ] || fail "$what: recorded ${#plays[@]} plays: ${plays[*]}"
    [ "${plays[0]}" -ge $((want - 100)) ] && [ "${plays[0]}" -le $((want + 100)) ] ||
        fail "$what sounded for ${plays[0]} ms, the file for $want ms"
    [ "$pitch" -ge 600 ] && [ "$pitch" -le 720 ] || fail "$what sounded at $pitch Hz, the file at 660 Hz"
    awk -v p="$peak" -v most="$loudest" 'BEGIN { exit !(p >= 0.25 && p <= most) }' ||
        fail "$what sounded with a peak of $peak, the file's is 0.3"
    log "$what: played for ${plays[0]} ms at $pitch Hz, peak $peak"
}
# The widths and encodings a wave file holds its samples in, plain and in the
# extensible header (sox writes that for more than two channels or 16 bits);
# a-law, u-law, ADPCM and GSM files carry a fact chunk before their sound, and
# ADPCM and GSM ones their sound in blocks.
kinds=("-r 22050 -c 1 -b 16" "-r 48000 -c 2 -b 24" "-r 11025 -c 1 -b 8" "-r 44100 -c 2 -e floating-point -b 32"
    "-r 32000 -c 1 -b 32" "-r 22050 -c 2 -e floating-point -b 64" "-r 8000 -c 1 -e a-law" "-r 8000 -c 1 -e u-law"
    "-r 44100 -c 6 -b 16" "-r 22050 -c 1 -e ima-adpcm" "-r 44100 -c 2 -e ima-adpcm" "-r 22050 -c 1 -e ms-adpcm"
    "-r 44100 -c 2 -e ms-adpcm" "-r 8000 -c 1 -e gsm-full-rate")
# A silent stream keeps the null sink running at a short latency, as a
# desktop's sink is while something plays: idle, it sleeps for up to two
# seconds at its default latency before it takes a new stream.
pacat --raw --latency-msec=20 /dev/zero &
awake=$!
E2E_PIDS+=("$awake")
sink_busy() { pactl list short sink-inputs | grep -q .; }
wait_until 10 "the silent stream" sink_busy
# Each sound is 0.64 s long: at 8000 Hz, a whole number of GSM's blocks of
# 320 samples.
for kind in "${kinds[@]}"; do
    # shellcheck disable=SC2086 # the kind is a list of options
    sox -n $kind "$E2E_WORK/kind.wav" synth 0.64 sine 660 vol 0.3
    plays_as_it_sounds "$kind" "$E2E_WORK/kind.wav"
done

# A chunk of odd length (padded to an even one) before the sound is stepped
# over: read one byte short, the sound would be noise; not padded, none.
sox -n -r 22050 -c 1 -b 16 "$E2E_WORK/plain.wav" synth 0.6 sine 660 vol 0.3
{
    head -c 36 "$E2E_WORK/plain.wav"
    printf 'JUNK\003\000\000\000abc\000'
    tail -c +37 "$E2E_WORK/plain.wav"
} >"$E2E_WORK/odd.wav"
plays_as_it_sounds "a wave file with a chunk of odd length" "$E2E_WORK/odd.wav"

# Each channel is heard where the file places it: a sound in the rear left
# channel alone of a four-channel file (front and rear pairs) comes out on
# the left, none of it on the right; placed as the wave order's third
# channel, the front centre, it would be heard on both sides.
sox -n -r 44100 -c 4 -b 16 "$E2E_WORK/rear.wav" synth 0.64 sine 660 vol 0.3 remix 0 0 1 0
side_peak() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/record.raw" -n remix "$1" stat 2>&1 |
        awk '/Maximum amplitude/ {print $3}'
}
start_recording
wait_until 10 "the recorder" recording
"$helper" "$E2E_WORK/rear.wav" || fail "the helper did not play the rear channel to its end"
wait_until 10 "the rear channel to be recorded to its end" plays_ended 1
stop_recording
left=$(side_peak 1) right=$(side_peak 2)
awk -v l="$left" -v r="$right" 'BEGIN { exit !(l >= 0.01 && r < 0.002) }' ||
    fail "the rear left channel sounded with a peak of $left on the left and $right on the right"
log "the rear left channel: a peak of $left on the left, $right on the right"
stop_pid "$awake"

# What is no sound, or a sound it cannot read, is refused (status 2), never
# played as noise: a text, a wave file cut short in its header, and one with
# no format before its sound.
printf 'no sound at all' >"$E2E_WORK/text.wav"
head -c 30 "$E2E_WORK/plain.wav" >"$E2E_WORK/cut.wav"
{
    printf 'RIFF\000\000\000\000WAVE'
    tail -c +37 "$E2E_WORK/plain.wav"
} >"$E2E_WORK/noformat.wav"
for refused in text cut noformat; do
    status=0
    "$helper" "$E2E_WORK/$refused.wav" || status=$?
    [ "$status" = 2 ] || fail "the helper ended with status $status for $refused.wav"
done
[ "$(pactl list short sink-inputs | wc -l)" = 0 ] || fail "a refused file left a stream behind"

# The server is found where PULSE_SERVER names it, before the runtime folder:
# named on a socket of its own it is played through; named where none
# listens, the helper says there is no server though one runs in the runtime
# folder.
socket=$XDG_RUNTIME_DIR/pulse/native
status=0
PULSE_SERVER="unix:$socket" XDG_RUNTIME_DIR=$E2E_WORK/nowhere "$helper" "$E2E_WORK/plain.wav" || status=$?
[ "$status" = 0 ] || fail "the helper ended with status $status for the server PULSE_SERVER names"
status=0
PULSE_SERVER="unix:$E2E_WORK/no-server" "$helper" "$E2E_WORK/plain.wav" || status=$?
[ "$status" = 3 ] || fail "the helper ended with status $status for a PULSE_SERVER where none listens"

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

# Without a sound server it says so, and starts none of its own.
status=0
"$helper" "$long" || status=$?
[ "$status" = 3 ] || fail "the helper ended with status $status without a sound server"
! pactl info >/dev/null 2>&1 || fail "the helper started a sound server"

# Started for a program that is no longer its parent: it ends at once.
status=0
TALLYDAY_SOUND_PARENT=1 "$helper" "$long" || status=$?
[ "$status" = 4 ] || fail "the helper started for a program gone ended with status $status"

# The same plays through PipeWire's PulseAudio service, the sound server of
# today's desktops, in a runtime folder of its own. It fills the end of a
# stream with zero bytes: for a format whose silence is not zero (8-bit
# unsigned, a-law, u-law), a click after the sound, heard as a second play.
export XDG_RUNTIME_DIR=$E2E_WORK/pipewire-runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_session_bus
pipewire >"$E2E_WORK/pipewire.log" 2>&1 &
E2E_PIDS+=("$!")
wait_until 20 "PipeWire" test -S "$XDG_RUNTIME_DIR/pipewire-0"
wireplumber >"$E2E_WORK/wireplumber.log" 2>&1 &
E2E_PIDS+=("$!")
pipewire-pulse >"$E2E_WORK/pipewire-pulse.log" 2>&1 &
E2E_PIDS+=("$!")
wait_until 20 "PipeWire's PulseAudio service" pactl info
pactl load-module module-null-sink sink_name=tdnull >/dev/null
pactl set-default-sink tdnull
# The session manager has taken the sink as the default: streams go to it.
default_is_null() { [ "$(pactl get-default-sink 2>/dev/null)" = tdnull ]; }
wait_until 20 "the null sink as PipeWire's default" default_is_null
for kind in "-r 11025 -c 1 -b 8" "-r 8000 -c 1 -e a-law" "-r 8000 -c 1 -e u-law" "-r 22050 -c 2 -e ima-adpcm"; do
    # shellcheck disable=SC2086 # the kind is a list of options
    sox -n $kind "$E2E_WORK/kind.wav" synth 0.64 sine 660 vol 0.3
    plays_as_it_sounds "$kind through PipeWire" "$E2E_WORK/kind.wav"
done
# Six channels mixed down to the sink's two: PipeWire adds the centre and
# rear ones to the front ones, louder than the file's each.
sox -n -r 44100 -c 6 -b 16 "$E2E_WORK/kind.wav" synth 0.64 sine 660 vol 0.3
plays_as_it_sounds "six channels through PipeWire" "$E2E_WORK/kind.wav" mixed
log "sound helper flow passed"
