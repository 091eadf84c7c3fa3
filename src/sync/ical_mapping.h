// The calendar's objects in iCalendar (RFC 5545), through libical:
//   a day item          VEVENT, DTSTART/DTEND on its day in the local zone
//                       (TZID of the system zone with its VTIMEZONE; no DTEND
//                       without an end time), SUMMARY the note's first line or
//                       else the item's times, DESCRIPTION the whole note,
//                       CATEGORIES the icon's title, a VALARM (ACTION:DISPLAY,
//                       TRIGGER -PTnM) when the alarm is on
//   a holiday or special event   all-day VEVENT with the rule of its kind:
//                       FREQ=YEARLY;BYMONTH=m;BYMONTHDAY=d, BYDAY=2TU or
//                       BYDAY=-1FR for an nth or last weekday, FREQ=MONTHLY
//                       for every month; CATEGORIES "Holiday" or "Special event"
//   a To Do item        VTODO, DUE its day, STATUS:COMPLETED when checked
// What iCalendar has no place for (the icon's number, an alarm time the item
// keeps while its alarm is off, a note or record that the text conversion
// would not give back exactly) goes into X-TALLYDAY-* properties, so that an
// export read back gives the same files byte for byte.
//
// Interface in short:
//   calendarText(objects, zone)         one VCALENDAR holding every object
//   objectText(object, zone)            one object as a VCALENDAR of its own
//                                       (what a CalDAV PUT sends)
//   parseCalendar(text, zone)           the objects of a text, and one line per
//                                       component that does not fit, with why
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sync/calendar_objects.h"

namespace td::sync {

// The zone local times are written in: an Olson name such as
// "Europe/Berlin", or empty for floating local times.
struct LocalZone {
    std::string name;
};
// The system's zone: $TZ when it names a zone, else /etc/timezone, else the
// target of /etc/localtime; empty (floating) when none is a zone libical knows.
LocalZone systemZone();

// Texts the mapping writes for what a format cannot say.
inline constexpr const char* kHolidayCategory = "Holiday";
inline constexpr const char* kSpecialEventCategory = "Special event";

// The icon's title for CATEGORIES: "Meeting" .. "See" for icons 1..9, empty otherwise.
std::string iconTitle(int iconIndex);

// Objects that cannot be written (times that cannot be read) are left out,
// each told in problems when given.
std::string calendarText(const std::vector<CalendarObject>& objects, const LocalZone& zone,
                         std::vector<std::string>* problems = nullptr);
std::string objectText(const CalendarObject& object, const LocalZone& zone);

// Files larger than this are refused by the callers before parsing.
inline constexpr std::size_t kMaxCalendarBytes = 32u << 20;
// Components read from one text at most; the rest are told as one problem.
inline constexpr int kMaxComponents = 200000;

struct ParseResult {
    bool readable = false;               // false: no VCALENDAR could be read at all
    std::vector<CalendarObject> objects; // in the text's order; uid from UID (may be empty)
    std::vector<std::string> problems;   // one line each: what is left out and why
};

// Reads every VEVENT and VTODO. A timed VEVENT becomes a day item on its day
// in the local zone; an all-day VEVENT with a yearly or monthly rule the
// calendar can show becomes a holiday (CATEGORIES "Holiday") or a special
// event; a VTODO becomes a To Do item of its DUE day. Left out, each with its
// reason: an event over several days, a rule the calendar cannot show
// (FREQ=WEEKLY, an interval, a COUNT or UNTIL, several days), a one-time
// all-day event, a time outside the years 1897..2097, a VTODO without a day.
ParseResult parseCalendar(std::string_view text, const LocalZone& zone);

} // namespace td::sync
