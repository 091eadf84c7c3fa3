#!/usr/bin/env bash
# The standard install: cmake --install into a fresh prefix gives the program
# in bin/, its sound helper outside bin/, the shipped files under
# share/tallyday-shipped, and desktop entries that start the program by name
# and pass desktop-file-validate. The installed program, started without a
# display, says so in one line and ends with status 1. An install into
# ~/.local, twice, over a data folder in use (~/.local/share/tallyday) leaves
# every file of the user's as it was and adds none.
set -euo pipefail
build=${1:?build folder}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

shipped=share/tallyday-shipped
for f in bin/tallyday libexec/tallyday/tallyday-sound $shipped/wave/ringOut.wav \
    $shipped/wave/enter.wav $shipped/wave/Error.wav $shipped/wave/finale.wav \
    $shipped/data/32904.tmp $shipped/readme.txt $shipped/pics/Jan00.JPG \
    share/applications/org.tallyday.Tallyday.desktop \
    share/icons/hicolor/scalable/apps/org.tallyday.Tallyday.svg \
    share/doc/Tallyday/examples/autostart/org.tallyday.Tallyday.desktop; do
    [ -e "$prefix/$f" ] || fail "$f is missing"
done
[ -x "$prefix/bin/tallyday" ] && [ ! -L "$prefix/bin/tallyday" ] || fail "bin/tallyday is no program"
extra=$(find "$prefix/bin" -mindepth 1 ! -name tallyday)
[ -z "$extra" ] || fail "bin/ holds more than the program: $extra"
for entry in share/applications/org.tallyday.Tallyday.desktop \
    share/doc/Tallyday/examples/autostart/org.tallyday.Tallyday.desktop; do
    grep -qx 'Exec=tallyday' "$prefix/$entry" || fail "$entry does not start tallyday by name"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$prefix/$entry" || fail "$entry does not validate"
    fi
done


out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tallyday" 2>&1) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with status $status"
[ "$out" = "Tallyday needs a graphical desktop session: DISPLAY and WAYLAND_DISPLAY are not set." ] ||
    fail "without a display the program said: $out"
[ ! -e "$prefix/share/tallyday" ] || fail "the install wrote into share/tallyday, a data folder's name"

# A user's home whose data folder is in use: the shipped files as the program
# gave them, then changed, removed and added to by the user.
home=$prefix/home
data=$home/.local/share/tallyday
mkdir -p "$data"
cp -r "$prefix/$shipped/." "$data/"
printf 'my own January' >"$data/pics/Jan00.JPG"
printf 'my notes on the program' >"$data/readme.txt"
rm "$data/wave/finale.wav"
printf '[NOTE INITIALIZE]\r\nSplash Screen= 0\r\n' >"$data/NOTE.INI"
printf 'x' >"$data/data/47000.cdy"
listing() { (cd "$data" && find . -printf '%p %y %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
for _ in 1 2; do
    HOME=$home cmake --install "$build" --prefix "$home/.local" >/dev/null
done
[ -x "$home/.local/bin/tallyday" ] || fail "the install into ~/.local gave no program"
after=$(listing)
[ "$after" = "$before" ] || fail "an install into ~/.local changed the data folder: $(diff <(echo "$before") <(echo "$after"))"
echo "install: the layout, the entries, the start without a display and a used data folder are right"
