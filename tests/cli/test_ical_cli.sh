#!/usr/bin/env bash
# tallyday --export / --import from a plain terminal: no display, one line
# per problem, exit status 0 or 1; an export imported into an empty data
# folder gives the same files byte for byte, and a second import adds nothing.
#   test_ical_cli.sh <build folder>
set -euo pipefail
program=$1/bin/tallyday
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-ical-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# No display of any kind, and a pinned zone.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=Europe/Berlin \
    TALLYDAY_HOME="$1" "$program" "${@:2}"; }

# What other calendars write: a timed event with an alarm in another zone, an
# item without an end, a yearly holiday, the third Thursday of every November,
# a To Do item done, and three that do not fit.
cat >"$work/in.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//test//test//EN
BEGIN:VEVENT
UID:cli-1
DTSTART;TZID=America/New_York:20240320T100000
DTEND;TZID=America/New_York:20240320T113000
SUMMARY:Dentist
DESCRIPTION:Dentist\nbring the card
CATEGORIES:Appointment
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
DESCRIPTION:Dentist
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:cli-2
DTSTART:20240320T073000
SUMMARY:Breakfast
END:VEVENT
BEGIN:VEVENT
UID:cli-3
DTSTART;VALUE=DATE:20241225
RRULE:FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=25
SUMMARY:Christmas
CATEGORIES:Holiday
END:VEVENT
BEGIN:VEVENT
UID:cli-4
DTSTART;VALUE=DATE:20241121
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=3TH
SUMMARY:Board meeting
END:VEVENT
BEGIN:VTODO
UID:cli-5
DUE;VALUE=DATE:20240320
SUMMARY:Buy milk
STATUS:COMPLETED
END:VTODO
BEGIN:VEVENT
UID:cli-6
DTSTART:20240325T090000
RRULE:FREQ=WEEKLY;BYDAY=MO
SUMMARY:Gym
END:VEVENT
BEGIN:VEVENT
UID:cli-7
DTSTART:20240401T090000
DTEND:20240403T170000
SUMMARY:Conference
END:VEVENT
BEGIN:VEVENT
UID:cli-8
DTSTART:21010101T090000
SUMMARY:Far away
END:VEVENT
END:VCALENDAR
ICS
sed -i 's/$/\r/' "$work/in.ics"

status=0
run "$work/a" --import "$work/in.ics" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "an import with problems ends with 1, not $status"
grep -q '^imported 5 objects' "$work/out" || fail "summary: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 3 ] || fail "one line per problem: $(cat "$work/err")"
grep -q '"Gym": repeats (FREQ=WEEKLY' "$work/err" || fail "weekly rule not told"
grep -q '"Conference": lasts over several days' "$work/err" || fail "long event not told"
grep -q '"Far away": its time is outside the years 1897 to 2097' "$work/err" ||
    fail "far date not told"
# 20 March 2024 is day 45371: 07:30 and the dentist at 15:00 Berlin time, in order.
[ -s "$work/a/data/45371.cdy" ] || fail "no day file"
[ "$(stat -c %s "$work/a/data/45371.cdy")" -eq 466 ] || fail "two records of 233 bytes"
head -c 19 "$work/a/data/45371.cdy" | grep -q '^07:30 AM' || fail "the earlier item first"
grep -q '"Buy milk"' "$work/a/data/45371.dta" || fail "To Do item missing"
grep -q 'Christmas.*12^25 C1' "$work/a/holidays.dta" || fail "holiday missing"
grep -q 'Board meeting.*11^19 C2' "$work/a/specialE.dta" || fail "special event missing"

run "$work/a" --export "$work/out.ics" >"$work/out" 2>"$work/err" ||
    fail "export: $(cat "$work/err")"
grep -q '^exported 5 objects' "$work/out" || fail "export summary: $(cat "$work/out")"
grep -q 'UID:cli-1' "$work/out.ics" || fail "the imported UID is kept"

run "$work/b" --import "$work/out.ics" >"$work/out" 2>"$work/err" ||
    fail "import of the export: $(cat "$work/err")"
for f in data/45371.cdy data/45371.dta data/45371.cbd holidays.dta specialE.dta; do
    cmp "$work/a/$f" "$work/b/$f" || fail "$f differs after the round trip"
done

before=$(cat "$work"/b/data/* "$work"/b/*.dta | md5sum)
run "$work/b" --import "$work/out.ics" >"$work/out" 2>"$work/err" || fail "second import"
grep -q '^imported 0 objects from .*; 5 already there; 0 problems' "$work/out" ||
    fail "second import: $(cat "$work/out")"
[ "$(cat "$work"/b/data/* "$work"/b/*.dta | md5sum)" = "$before" ] || fail "second import changed files"

# Bad files: a clear line, status 1, no file touched.
head -c 200000 /dev/urandom >"$work/noise.ics"
status=0
run "$work/b" --import "$work/noise.ics" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "random bytes end with 1, not $status"
grep -q 'no iCalendar file' "$work/err" || fail "random bytes: $(cat "$work/err")"
status=0
run "$work/b" --import "$work/missing.ics" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q 'cannot be read' "$work/err" || fail "a missing file: $(cat "$work/err")"
[ "$(cat "$work"/b/data/* "$work"/b/*.dta | md5sum)" = "$before" ] || fail "bad files changed files"

# A running copy holds the data folder's lock: the import is refused, no file touched.
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:cli-new DTSTART:20240320T120000 \
    SUMMARY:Lunch END:VEVENT END:VCALENDAR >"$work/new.ics"
status=0
flock "$work/b/.tallyday.lock" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    TZ=Europe/Berlin TALLYDAY_HOME="$work/b" "$program" --import "$work/new.ics" \
    >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q 'Tallyday is running on' "$work/err" ||
    fail "an import beside a running copy: $status $(cat "$work/err")"
[ "$(cat "$work"/b/data/* "$work"/b/*.dta | md5sum)" = "$before" ] || fail "the refused import wrote"

# The range: only March's days, the events always.
run "$work/a" --export "$work/april.ics" --from 2024-04-01 --to 2024-04-30 >"$work/out" ||
    fail "range export"
grep -q '^exported 2 objects' "$work/out" || fail "range: $(cat "$work/out")"
status=0
run "$work/a" --export "$work/x.ics" --from 2024-13-01 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q -- '--from 2024-13-01' "$work/err" || fail "a bad date: $(cat "$work/err")"
echo "ical command line: ok"
