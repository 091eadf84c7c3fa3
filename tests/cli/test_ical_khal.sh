#!/usr/bin/env bash
# A real client reads the export: khal imports what tallyday --export wrote
# and lists the same events at the same times, in the program's zone and in
# another one (the VTIMEZONE and TZID must be right for that).
#   test_ical_khal.sh <build folder>
set -euo pipefail
program=$1/bin/tallyday
command -v khal >/dev/null || { echo "FAIL: khal is missing (scripts/install-deps.sh test)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-ical-khal-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=Europe/Berlin \
    TALLYDAY_HOME="$work/data" "$program" "$@"; }

# The day items are written by the program itself: imported from floating
# local times, then exported with the zone.
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//test//EN \
    BEGIN:VEVENT UID:k1 DTSTART:20240320T073000 DTEND:20240320T081500 SUMMARY:Breakfast END:VEVENT \
    BEGIN:VEVENT UID:k2 DTSTART:20240701T230000 DTEND:20240702T010000 'SUMMARY:Night shift' END:VEVENT \
    BEGIN:VEVENT UID:k3 'DTSTART;VALUE=DATE:20241225' 'RRULE:FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=25' \
    SUMMARY:Christmas CATEGORIES:Holiday END:VEVENT \
    BEGIN:VEVENT UID:k4 'DTSTART;VALUE=DATE:20241128' 'RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH' \
    SUMMARY:Thanksgiving CATEGORIES:Holiday END:VEVENT \
    END:VCALENDAR >"$work/in.ics"
run --import "$work/in.ics" >/dev/null || fail "import"
run --export "$work/out.ics" >/dev/null || fail "export"
grep -q '^DTSTART;TZID=Europe/Berlin:20240320T073000' "$work/out.ics" || fail "no zoned start"

# khal lists in the zone its configuration names.
list() { # zone, from, to
    mkdir -p "$work/$1/cal"
    cat >"$work/$1/config" <<CFG
[calendars]
[[tallyday]]
path = $work/$1/cal
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = $1
default_timezone = $1
CFG
    [ -s "$work/$1/cal/k1.ics" ] ||
        TZ=$1 khal -c "$work/$1/config" import --batch -a tallyday "$work/out.ics" ||
        fail "khal import in $1"
    TZ=$1 khal -c "$work/$1/config" list --format '{start} {end} {title}' --day-format '' "$2" "$3"
}
berlin=$(list Europe/Berlin 2024-03-20 2024-03-21)
[ "$berlin" = "2024-03-20 07:30 2024-03-20 08:15 Breakfast" ] || fail "Berlin, March: $berlin"
night=$(list Europe/Berlin 2024-07-01 2024-07-02)
grep -qx '2024-07-01 23:00 2024-07-02 01:00 Night shift' <<<"$night" || fail "Berlin, July: $night"
# New York was five hours behind Berlin on 20 March 2024.
york=$(list America/New_York 2024-03-20 2024-03-21)
[ "$york" = "2024-03-20 02:30 2024-03-20 03:15 Breakfast" ] || fail "New York: $york"
holidays=$(list Europe/Berlin 2030-11-01 2030-12-31)
grep -qx '2030-11-28 2030-11-28 Thanksgiving' <<<"$holidays" || fail "fourth Thursday: $holidays"
grep -qx '2030-12-25 2030-12-25 Christmas' <<<"$holidays" || fail "Christmas: $holidays"
echo "khal reads the export: ok"
