#!/usr/bin/env bash
# The standard install: cmake --install into a fresh prefix gives the program
# in bin/, its sound helper outside bin/, the shipped files under
# share/tallyday-shipped, desktop entries that start the program by name
# and pass desktop-file-validate, AppStream metainfo that appstreamcli
# validates, the icon at every hicolor size and the manual page. The installed
# program, started without a display, says so in one line and ends with
# status 1, and answers --help and --version there. An install into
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
    share/metainfo/org.tallyday.Tallyday.metainfo.xml share/man/man1/tallyday.1.gz \
    etc/xdg/autostart/org.tallyday.Tallyday.desktop; do
    [ -e "$prefix/$f" ] || fail "$f is missing"
done
[ -x "$prefix/bin/tallyday" ] && [ ! -L "$prefix/bin/tallyday" ] || fail "bin/tallyday is no program"
extra=$(find "$prefix/bin" -mindepth 1 ! -name tallyday)
[ -z "$extra" ] || fail "bin/ holds more than the program: $extra"
for entry in share/applications/org.tallyday.Tallyday.desktop \
    etc/xdg/autostart/org.tallyday.Tallyday.desktop; do
    grep -qx 'Exec=tallyday' "$prefix/$entry" || fail "$entry does not start tallyday by name"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$prefix/$entry" || fail "$entry does not validate"
    fi
done
# The autostart entry itself is on: Hidden=true is the user's own switch.
! grep -q '^Hidden=' "$prefix/etc/xdg/autostart/org.tallyday.Tallyday.desktop" ||
    fail "the autostart entry switches itself off"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.tallyday.Tallyday.metainfo.xml" >/dev/null ||
        fail "the metainfo does not validate: $(appstreamcli validate --no-net \
            "$prefix/share/metainfo/org.tallyday.Tallyday.metainfo.xml" 2>&1)"
fi
# A PNG of its own size at each of the theme's usual sizes.
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/org.tallyday.Tallyday.png
    [ -s "$png" ] || fail "no ${size}x$size icon"
    [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')" = "$size $size" ] ||
        fail "the ${size}x$size icon is not of that size"
done
zcat "$prefix/share/man/man1/tallyday.1.gz" | grep -q '^\.TH TALLYDAY 1' || fail "the manual page has no title"


out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tallyday" 2>&1) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with status $status"
[ "$out" = "Tallyday needs a graphical desktop session: DISPLAY and WAYLAND_DISPLAY are not set." ] ||
    fail "without a display the program said: $out"
# --help and --version need no display; an unknown option is refused.
version=$(sed -n 's/^project(Tallyday VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tallyday" --version) ||
    fail "--version without a display failed"
[ "$out" = "tallyday $version" ] || fail "--version said: $out"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tallyday" --help) ||
    fail "--help without a display failed"
for option in --help --version '--open WINDOW' scheduler overview todo; do
    grep -q -- "$option" <<<"$help" || fail "--help does not name $option"
done
for wrong in --bogus '--open' '--open=calendar' '--version=1'; do
    out=$(env -u DISPLAY "$prefix/bin/tallyday" $wrong 2>&1) && status=0 || status=$?
    [ "$status" -eq 2 ] && grep -q "^tallyday: .*Try 'tallyday --help'" <<<"${out//$'\n'/ }" ||
        fail "$wrong: status $status, said: $out"
done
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
echo "install: the layout, the entries, the metainfo, icons and manual, the command line, the start without a display and a used data folder are right"
