#!/usr/bin/env bash
# The standard install: cmake --install into a fresh prefix gives the program
# in bin/, its sound helper outside bin/, the shipped files under
# share/tallyday, and desktop entries that start the program by name and pass
# desktop-file-validate. The installed program, started without a display,
# says so in one line and ends with status 1.
set -euo pipefail
build=${1:?build folder}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/tallyday libexec/tallyday/tallyday-sound share/tallyday/wave/ringOut.wav \
    share/tallyday/wave/enter.wav share/tallyday/wave/Error.wav share/tallyday/wave/finale.wav \
    share/tallyday/data/32904.tmp share/tallyday/readme.txt \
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
echo "install: the layout, the entries and the start without a display are right"
