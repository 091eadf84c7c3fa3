#!/usr/bin/env bash
# Where the calendar lives. Without TALLYDAY_HOME, the program in the build
# tree (no NOTE.INI beside it) keeps its files in $XDG_DATA_HOME/tallyday and
# gives that folder each shipped file once, never overwriting one the user
# has and never bringing back one the user removed; the program installed into a prefix does the same from
# <prefix>/share/tallyday-shipped and plays its sounds through the installed helper.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

build=$(cd "$(dirname "$E2E_PROGRAM")/.." && pwd)
unset TALLYDAY_HOME
start_desktop tray
start_sound

# 1. The build tree's program.
export XDG_DATA_HOME=$E2E_WORK/xdg-build
home=$XDG_DATA_HOME/tallyday
mkdir -p "$home/wave"
printf 'my own sound' >"$home/wave/enter.wav"
printf '[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n' >"$home/NOTE.INI"
exe_dir=$(dirname "$E2E_PROGRAM")
[ ! -e "$exe_dir/NOTE.INI" ] || fail "the build tree holds a NOTE.INI: it would be a portable folder"
start_app
wait_until 20 "tray icon" tray_icon_geometry
for f in wave/ringOut.wav wave/Error.wav wave/finale.wav data/32904.tmp; do
    [ -f "$home/$f" ] || fail "the data folder did not receive $f"
    cmp -s "$exe_dir/$f" "$home/$f" || fail "$f differs from the shipped one"
done
[ "$(cat "$home/wave/enter.wav")" = "my own sound" ] || fail "the user's own enter.wav was overwritten"
[ -f "$home/.tallyday.lock" ] || fail "the single-copy lock is not in the data folder"
[ ! -e "$exe_dir/NOTE.INI" ] && [ ! -e "$exe_dir/.tallyday.lock" ] ||
    fail "the program wrote into the build tree"
[ -f "$home/.shipped" ] || fail "the data folder keeps no record of the shipped files it was given"
# A shipped file the user removed on purpose (the closing sound, to end in
# silence) stays removed at the next start: the folder was given it once.
# NOTE.INI kept elsewhere through a link: a save through it that a kill cut
# short left its temporary file beside the target, which the start removes.
kill -9 "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true
rm "$home/wave/finale.wav"
mkdir -p "$E2E_WORK/dotfiles"
mv "$home/NOTE.INI" "$E2E_WORK/dotfiles/NOTE.INI"
ln -s "$E2E_WORK/dotfiles/NOTE.INI" "$home/NOTE.INI"
printf 'half a NOTE.INI' >"$E2E_WORK/dotfiles/.tallyday-k1ll3d"
start_app
# The leftovers go right after the shipped files are given: once it is gone,
# this start has done both (an icon may still be the killed copy's).
wait_until 20 "the leftover beside the link's target removed" \
    test ! -e "$E2E_WORK/dotfiles/.tallyday-k1ll3d"
wait_until 20 "tray icon" tray_icon_geometry
[ ! -e "$home/wave/finale.wav" ] || fail "the removed finale.wav came back"
[ -f "$home/wave/ringOut.wav" ] || fail "ringOut.wav went"
[ -L "$home/NOTE.INI" ] || fail "NOTE.INI is no longer the user's link"
kill -9 "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true
log "build tree: data in XDG_DATA_HOME, shipped files given once"

# 2. The installed program, in a prefix of the test's own.
prefix=$E2E_WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
export XDG_DATA_HOME=$E2E_WORK/xdg-installed
home=$XDG_DATA_HOME/tallyday
mkdir -p "$home"
printf '[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n' >"$home/NOTE.INI"
E2E_PROGRAM=$prefix/bin/tallyday
start_app
# The record of what was given is written after the last copy.
wait_until 20 "record of the shipped files" test -f "$home/.shipped"
wait_until 20 "tray icon" tray_icon_geometry
for f in wave/ringOut.wav wave/enter.wav data/32904.tmp; do
    cmp -s "$prefix/share/tallyday-shipped/$f" "$home/$f" || fail "the installed program did not copy $f"
done
# "Scheduler" plays enter.wav: the installed sound helper is found and rings.
start_recording
click_tray_icon
wait_until 5 "quick menu" menu_window
xdotool mousemove --window "$(menu_window)" 50 10 click 1
rang() { awk -v p="$(recorded_peak)" 'BEGIN { exit !(p > 0.05) }'; }
wait_until 10 "sound from the installed program" rang
stop_recording
log "installed program: data filled from share/tallyday-shipped, sound through the installed helper"
kill -9 "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true

# 3. A data folder that can keep no lock file (a folder in the lock file's
# place stands in for a read-only folder, which root could still write): the
# lock goes to the user's own lock folder, which two sessions with runtime
# folders of their own share, so the second start ends at once.
export TALLYDAY_HOME=$E2E_WORK/no-lock-here
mkdir -p "$TALLYDAY_HOME/.tallyday.lock" "$E2E_WORK/run-a" "$E2E_WORK/run-b"
chmod 700 "$E2E_WORK/run-a" "$E2E_WORK/run-b"
printf '[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n' >"$TALLYDAY_HOME/NOTE.INI"
hash=$(printf %s "$(readlink -f "$TALLYDAY_HOME")" | sha256sum | cut -c1-32)
user_lock=/tmp/tallyday-$(id -u)/tallyday-$hash.lock
XDG_RUNTIME_DIR=$E2E_WORK/run-a start_app
# The lock is taken before the shipped files are given.
wait_until 20 "the first copy's record of the shipped files" test -f "$TALLYDAY_HOME/.shipped"
[ -f "$user_lock" ] || { rm -f "$user_lock"; fail "no lock in the user's own lock folder"; }
XDG_RUNTIME_DIR=$E2E_WORK/run-b "$E2E_PROGRAM" >"$E2E_WORK/second.log" 2>&1 &
second=$!
ended() { ! kill -0 "$1" 2>/dev/null || grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }
wait_until 20 "the second copy to end" ended "$second"
wait "$second" || { rm -f "$user_lock"; fail "the second copy ended with status $?"; }
kill -0 "$E2E_APP_PID" 2>/dev/null || { rm -f "$user_lock"; fail "the first copy is gone"; }
kill -9 "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true
rm -f "$user_lock"
log "a data folder without a lock file: one copy across runtime folders"
log "data folder flow passed"
