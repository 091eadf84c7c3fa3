#!/usr/bin/env bash
# The Debian package, made by cpack from the build folder: its name carries
# the project's version; it depends on the package of every library its
# programs need and on no development package, and apt-get can install it;
# lintian finds no error or
# warning (overrides need a reason in the package); unpacked into a fresh
# root, its metainfo and desktop entries validate, the autostart entry is
# one the user switches off with Hidden=true, and --help and --version work
# without a display. Then, under Xvfb, the installed program starts from the
# menu entry's Exec line, each desktop action opens its window in that
# running copy and ends, and an action with no copy running starts one that
# opens its window.
set -euo pipefail
build=${1:?build folder}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package: FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate dex; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh test)"
done

version=$(sed -n 's/^project(Tallyday VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
deb=$work/out/tallyday_${version}_amd64.deb
[ -f "$deb" ] || fail "no tallyday_${version}_amd64.deb; cpack made: $(ls "$work/out")"
[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = \
    "Package: tallyday Version: $version Architecture: amd64 " ] || fail "control: $(dpkg-deb -f "$deb")"

# Depends names the package of each library the programs load, and nothing
# for building.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ :(].*//')
root=$work/root
dpkg-deb -x "$deb" "$root"
for program in usr/bin/tallyday usr/libexec/tallyday/tallyday-sound; do
    [ -x "$root/$program" ] || fail "$program is missing"
    while read -r library; do
        path=$(ldconfig -p | awk -v l="$library" '$1 == l && /x86-64/ && !p {p = $NF} END {print p}')
        [ -n "$path" ] || fail "$program needs $library, which this system lacks"
        # With /lib merged into /usr/lib, dpkg may know the file under either.
        real=$(basename "$(readlink -f "$path")")
        owner=$( (dpkg -S "/lib/x86_64-linux-gnu/$real" "/usr/lib/x86_64-linux-gnu/$real" 2>/dev/null || true) |
            head -n 1 | cut -d: -f1)
        [ -n "$owner" ] || fail "no package holds $library"
        grep -Fqx "$owner" <<<"$depended" ||
            fail "$program needs $library of $owner, which Depends does not name: $depends"
    done < <(objdump -p "$root/$program" | awk '$1 == "NEEDED" {print $2}')
done
! grep -q -- '-dev$' <<<"$depended" || fail "Depends names a development package: $depends"
# apt can install it here: every dependency is known to it, and what it would
# bring in is no development package.
plan=$(apt-get install -s "$deb" 2>&1) || fail "apt-get cannot install the package: $plan"
grep -q '^Inst tallyday ' <<<"$plan" || fail "apt-get would not install the package: $plan"
! grep -E '^Inst [^ ]+-dev ' <<<"$plan" || fail "apt-get would bring in development packages"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"

# The unpacked root: the shipped files in their own folder, never in a data
# folder's name; what the desktop reads validates.
[ -d "$root/usr/share/tallyday-shipped/wave" ] || fail "no shipped files in share/tallyday-shipped"
[ ! -e "$root/usr/share/tallyday" ] || fail "the package holds share/tallyday, a data folder's name"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/org.tallyday.Tallyday.desktop ||
    fail "the autostart entry is no conffile"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tallyday.Tallyday.metainfo.xml" >"$work/as.log" 2>&1 ||
    fail "appstreamcli: $(cat "$work/as.log")"
entry=$root/usr/share/applications/org.tallyday.Tallyday.desktop
autostart=$root/etc/xdg/autostart/org.tallyday.Tallyday.desktop
desktop-file-validate "$entry" || fail "the menu entry does not validate"
desktop-file-validate "$autostart" || fail "the autostart entry does not validate"

# The autostart entry, as a session's autostart reads it (dex reads the
# autostart folders as desktop sessions do): started at log-in, and not once the user's own
# entry of the same name says Hidden=true.
user=$work/user
mkdir -p "$user/.config/autostart"
started=$(XDG_CONFIG_DIRS=$root/etc/xdg XDG_CONFIG_HOME=$user/.config dex -a -d -e X 2>&1)
[ "$started" = "Executing command: tallyday" ] || fail "at log-in the session would run: $started"
printf '[Desktop Entry]\nHidden=true\n' >"$user/.config/autostart/org.tallyday.Tallyday.desktop"
started=$(XDG_CONFIG_DIRS=$root/etc/xdg XDG_CONFIG_HOME=$user/.config dex -a -d -e X 2>&1)
[ -z "$started" ] || fail "switched off with Hidden=true, the session would still run: $started"

# The command line without a display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tallyday" --version) ||
    fail "--version without a display failed"
[ "$out" = "tallyday $version" ] || fail "--version said: $out"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tallyday" --help | grep -q -- '--open WINDOW' ||
    fail "--help without a display names no --open"

# exec_line GROUP: the Exec line of a group of the menu entry.
exec_line() {
    awk -v g="[$1]" '/^\[/ {inside = ($0 == g); next} inside && /^Exec=/ {sub(/^Exec=/, ""); print; exit}' "$entry"
}
main_exec=$(exec_line "Desktop Entry")
[ "$main_exec" = tallyday ] || fail "the menu entry runs: $main_exec"
actions=$(sed -n 's/^Actions=//p' "$entry")
[ "$actions" = "Scheduler;DayAtAGlance;ToDoList;" ] || fail "the menu entry's actions: $actions"
for action in Scheduler DayAtAGlance ToDoList; do
    [ -n "$(exec_line "Desktop Action $action")" ] || fail "the action $action runs nothing"
done
[ "$(awk '/^\[Desktop Action DayAtAGlance\]/ {a = 1} a && /^Name=/ {print; exit}' "$entry")" = "Name=Day at a Glance" ] ||
    fail "the Day at a Glance action is named otherwise"

# Under Xvfb, from the installed root: the programs are found on the PATH,
# as the desktop starts them.
export E2E_PROGRAM=$root/usr/bin/tallyday
export PATH=$root/usr/bin:$PATH
trap - EXIT
# shellcheck source=../e2e/lib.sh
source "$top/tests/e2e/lib.sh"
trap 'cleanup; rm -rf "$work"' EXIT
start_desktop

# run_entry GROUP: the group's Exec line, started as the desktop starts it.
run_entry() {
    local words
    read -r -a words <<<"$(exec_line "$1")"
    exec "${words[@]}"
}
# act ACTION: the action's start hands its window to the running copy and
# ends by itself, with status 0, while the copy runs on.
act() {
    local status=0
    timeout $((E2E_WAIT_LIMIT)) bash -c "$(declare -f exec_line run_entry); entry='$entry'; run_entry 'Desktop Action $1'" \
        >"$E2E_WORK/action.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the action $1 ended with status $status: $(cat "$E2E_WORK/action.log")"
    app_running || fail "the running copy ended after the action $1"
}
overview_window() { windows_named "Schedule for - .*" | head -n 1 | grep .; }
todo_window() { windows_named "To Do List" | head -n 1 | grep .; }

(run_entry "Desktop Entry") >"$E2E_WORK/app.log" 2>&1 &
E2E_APP_PID=$!
wait_until 30 "the tray icon of the program started from the menu entry" tray_icon_geometry
act DayAtAGlance
wait_until 20 "Day at a Glance opened in the running copy" overview_window
shot package-action-overview
act ToDoList
wait_until 20 "the To Do List opened in the running copy" todo_window
shot package-action-todo
act Scheduler
wait_until 20 "the calendar opened in the running copy" calendar_window
shot package-action-scheduler
stop_app
wait_until 10 "the program to end" app_ended

# No copy runs: the action's start is the copy, and opens its window.
(run_entry "Desktop Action ToDoList") >"$E2E_WORK/app.log" 2>&1 &
E2E_APP_PID=$!
wait_until 30 "the To Do List of the copy the action started" todo_window
app_running || fail "the copy the action started ended"
stop_app
echo "package: tallyday_${version}_amd64.deb: depends, lintian, metainfo, entries, autostart, command line and the entry's actions are right"
