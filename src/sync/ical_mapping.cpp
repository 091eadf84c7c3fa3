// The calendar's objects to and from iCalendar text through libical.
#include "sync/ical_mapping.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <unistd.h>

#include "model/clock_text.h"
#include "model/dates.h"
#include "model/names_and_colours.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "storage/text_codec.h"

namespace td::sync {
namespace {

// The X- properties below carry what iCalendar has no field for or would alter. Item times, notes,
// To Do texts and event records go in as hex, so that bytes no text value can hold come back as
// they were.
constexpr const char* kProdId = "-//Tallyday//Tallyday//EN";
constexpr const char* kXIcon = "X-TALLYDAY-ICON";
constexpr const char* kXTimes = "X-TALLYDAY-TIMES";
constexpr const char* kXAlarm = "X-TALLYDAY-ALARM";
constexpr const char* kXNote = "X-TALLYDAY-NOTE";
constexpr const char* kXText = "X-TALLYDAY-TEXT";
constexpr const char* kXRecord = "X-TALLYDAY-RECORD";
constexpr const char* kXFileMonth = "X-TALLYDAY-FILE-MONTH";
// Width of the note field in the day record: the writer pads to it when comparing, the reader cuts
// to it.
constexpr std::size_t kNoteLength = 200;

// Freeing a component frees the properties and components added to it, so holding the root is
// enough.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// libical keeps going on what it cannot read, leaving X-LIC-ERROR
// properties behind; it must never end the program.
void quietLibical() {
    // The initialiser of a local static runs once, however often the function is called.
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)once;
}

// Two lower-case digits a byte, high half first: a carriage return (13) becomes "0d".
std::string hexOf(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// The reverse of hexOf, taking capitals too: "0d" gives 0 * 16 + 13 = 13. An odd length or a
// character that is no hex digit gives nullopt; an empty text gives an empty string, which is a
// valid value.
std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]);
        const int lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Takes off the padding of fixed-width fields, blanks and zero bytes alike, at the right end only.
std::string trimmedRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return std::string(text);
}

// Without a line break find_first_of gives npos, and substr then takes the whole text.
std::string firstLine(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

// The program's text (Windows-1252, CR LF) as iCalendar text (UTF-8, LF) and back.
std::string toICalText(std::string_view ansi) {
    // Only a CR directly before an LF is dropped. A lone CR stays in, and survivesText reports
    // such a text as one that does not come back.
    std::string lf;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if ((ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') || ansi[i] == '\0')
            continue; // a zero byte would end libical's text
        lf += ansi[i];
    }
    return ansiToUtf8(lf);
}

// Every CR goes first and each LF then gets a new one, so LF and CR LF input both end as CR LF.
std::string fromICalText(std::string_view utf8) {
    std::string crlf;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\0')
            continue;
        if (utf8[i] == '\n')
            crlf += '\r';
        crlf += utf8[i];
    }
    return utf8ToAnsi(crlf);
}

// Whether the text comes back unchanged through toICalText and fromICalText,
// and holds nothing an iCalendar text value cannot carry.
bool survivesText(std::string_view ansi) {
    // A CR LF pair is stepped over as one; a lone CR or LF, a tab or another control character
    // makes the answer false. The round trip at the end finds characters that the code page
    // conversion does not bring back.
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return fromICalText(toICalText(ansi)) == ansi;
}

// What a text value keeps when written: libical leaves control characters
// other than the line break out. A kept original (X-TALLYDAY-NOTE and the
// like) stands for the text when the two agree but for those.
std::string withoutControls(std::string_view text) {
    std::string out;
    for (char ch : text)
        if (ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f))
            out += ch;
    return out;
}

bool sameText(std::string_view a, std::string_view b) {
    return withoutControls(a) == withoutControls(b);
}

// The component owns the property once it is added; nothing is freed here.
void addX(icalcomponent* c, const char* name, const std::string& value) {
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// Gives the first X- property of exactly this name, capitals included. nullopt means there is
// none, which differs from a property with an empty value.
std::optional<std::string> getX(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* n = icalproperty_get_x_name(p);
        const char* v = icalproperty_get_x(p);
        if (n && v && std::string_view(n) == name)
            return std::string(v);
    }
    return std::nullopt;
}

// SUMMARY and DESCRIPTION are read through their own getters, as the general value string has
// commas and line breaks escaped. A missing property and an empty one both give an empty string;
// callers that need the difference look for the property itself.
std::string textProperty(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return {};
    const char* v = icalproperty_get_value_as_string(p);
    if (kind == ICAL_SUMMARY_PROPERTY)
        v = icalproperty_get_summary(p);
    else if (kind == ICAL_DESCRIPTION_PROPERTY)
        v = icalproperty_get_description(p);
    return v ? std::string(v) : std::string();
}

// Every CATEGORIES value of the component, split at commas.
std::vector<std::string> categories(icalcomponent* c) {
    std::vector<std::string> out;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const char* v = icalproperty_get_categories(p);
        if (!v)
            continue;
        std::string_view all(v);
        std::size_t pos = 0;
        // The bound is <= so that a comma at the end still gives its empty last part: "a," becomes
        // "a" and "".
        while (pos <= all.size()) {
            const auto comma = all.find(',', pos);
            out.emplace_back(
                all.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
            if (comma == std::string_view::npos)
                break;
            pos = comma + 1;
        }
    }
    return out;
}

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// ---- zones ----

icaltimezone* zoneOf(const LocalZone& zone) {
    // Null stands for "no zone" as well as for a name libical does not know; both are written as
    // floating times. The zone belongs to libical and is not freed here.
    if (zone.name.empty())
        return nullptr;
    if (zone.name == "UTC" || zone.name == "Etc/UTC")
        return icaltimezone_get_utc_timezone();
    return icaltimezone_get_builtin_timezone(zone.name.c_str());
}

// A VTIMEZONE of the zone whose TZID is the zone's own name.
icalcomponent* zoneComponent(const LocalZone& zone) {
    // UTC needs no VTIMEZONE, since its times are written with a Z.
    icaltimezone* z = zoneOf(zone);
    if (!z || z == icaltimezone_get_utc_timezone())
        return nullptr;
    icalcomponent* source = icaltimezone_get_component(z);
    if (!source)
        return nullptr;
    // The source is part of libical's built-in zone, so it is cloned; the clone belongs to the
    // caller, who adds it to the calendar.
    icalcomponent* copy = icalcomponent_new_clone(source);
    // This TZID has to be the same text as the TZID parameter timeProperty writes, or the times
    // would point to a zone the file does not define.
    icalproperty* tzid = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY);
    if (tzid)
        icalproperty_set_tzid(tzid, zone.name.c_str());
    else
        icalcomponent_add_property(copy, icalproperty_new_tzid(zone.name.c_str()));
    return copy;
}

// The result carries no zone: timeProperty decides how the wall-clock time is tied to one.
icaltimetype localTime(int date, int hour, int minute) {
    const CivilDate c = civilFromSerial(date);
    icaltimetype t = icaltime_null_time();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = hour;
    t.minute = minute;
    t.second = 0;
    t.is_date = 0;
    return t;
}

// A day without a clock time, which libical writes as VALUE=DATE; used for To Do items and all-day
// events.
icaltimetype dateValue(int date) {
    const CivilDate c = civilFromSerial(date);
    icaltimetype t = icaltime_null_date();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.is_date = 1;
    return t;
}

// DTSTART or DTEND of a local time: TZID of the zone, UTC for the UTC zone,
// floating without a zone.
icalproperty* timeProperty(bool start, icaltimetype t, const LocalZone& zone) {
    icaltimezone* z = zoneOf(zone);
    const bool utc = z && z == icaltimezone_get_utc_timezone();
    // A time with the UTC zone set is written with a trailing Z and must not have a TZID parameter
    // as well.
    if (utc)
        t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
    icalproperty* p = start ? icalproperty_new_dtstart(t) : icalproperty_new_dtend(t);
    if (z && !utc)
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.name.c_str()));
    return p;
}

// The component's local wall-clock time: converted to the zone, or, for a
// floating time, as it is.
icaltimetype toLocal(icaltimetype t, const LocalZone& zone) {
    // A date has no clock time to convert: shifting it by a zone could move it to the day before
    // or after.
    if (t.is_date || icaltime_is_null_time(t) || !t.zone)
        return t;
    if (icaltimezone* z = zoneOf(zone))
        return icaltime_convert_to_zone(t, z);
    // No zone libical knows: through the C library's idea of local time.
    const time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm tm{};
    if (!localtime_r(&when, &tm))
        return t;
    icaltimetype out = icaltime_null_time();
    // struct tm counts years from 1900 and months from 0: 124 and 2 are March 2024.
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    return out;
}

// libical takes fields such as a minute of 70 as they are written.
bool wellFormed(const icaltimetype& t) {
    // Year and month are tested before daysInMonth is asked, so that it never gets a month outside
    // 1 to 12.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month))
        return false;
    // A date has no clock fields to test. Second 60 is let through as a leap second.
    return t.is_date || (t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
                         t.second >= 0 && t.second <= 60);
}

// The years a day can have in the calendar, both ends included; the readers turn down what lies
// outside before they take a serial.
bool yearShown(int year) {
    return year >= kFirstCalendarYear && year <= kLastCalendarYear;
}

// The clock time is left out, so two times on one day have the same serial.
int serialOf(const icaltimetype& t) {
    return dateSerial(t.year, t.month, t.day);
}

// ---- times text ----

struct ItemTimes {
    ClockTime start;
    // Empty when the text names a start alone.
    std::optional<ClockTime> end;
    bool canonical = true; // the text is what clockText gives for these times
};

// Parses one clock time and checks its range. The flag is only ever set to false here, so one flag
// passed for both start and end tells whether the whole text is in the standard form.
std::optional<ClockTime> readClock(std::string_view piece, bool& canonical) {
    const auto t = parseAlarmTime(piece);
    if (!t || t->hour < 0 || t->hour > 23 || t->minute < 0 || t->minute > 59)
        return std::nullopt;
    if (clockText(t->hour, t->minute) != piece)
        canonical = false;
    return t;
}

std::optional<ItemTimes> readTimes(std::string_view text) {
    const std::string trimmed = trimmedRight(text);
    ItemTimes times;
    // In "11:00 PM - 01:00 AM" the separator is at 8, so the start is the first 8 characters and
    // the end begins at 8 + 3 = 11. Without a separator npos as the length takes the whole text as
    // the start.
    const auto dash = trimmed.find(" - ");
    const auto start = readClock(std::string_view(trimmed).substr(0, dash), times.canonical);
    if (!start)
        return std::nullopt;
    times.start = *start;
    // Once there is a separator, an end that cannot be read fails the whole text; the item is not
    // quietly taken as one without an end.
    if (dash != std::string::npos) {
        times.end = readClock(std::string_view(trimmed).substr(dash + 3), times.canonical);
        if (!times.end)
            return std::nullopt;
    }
    return times;
}

// The standard form of the times. It is also the title of an item whose note gives none, and the
// reader knows that title again by building the same text.
std::string timesText(const ItemTimes& t) {
    std::string text = clockText(t.start.hour, t.start.minute);
    if (t.end)
        text += " - " + clockText(t.end->hour, t.end->minute);
    return text;
}

// ---- objects to components ----

icalcomponent* newComponent(icalcomponent_kind kind, const CalendarObject& o) {
    // iCalendar asks for a UID and a DTSTAMP in each event and task. DTSTAMP is the present time,
    // so two texts of the same unchanged object can differ in that line. The component belongs to
    // the caller.
    icalcomponent* c = icalcomponent_new(kind);
    icalcomponent_add_property(c, icalproperty_new_uid(o.uid.c_str()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(icaltime_current_time_with_zone(
                                      icaltimezone_get_utc_timezone())));
    return c;
}

// Builds the VEVENT from the standard properties and then adds an X- property wherever readTimed
// could not rebuild the stored field from them. Null, with a line in problems, when the times
// cannot be read.
icalcomponent* dayItemComponent(const CalendarObject& o, const LocalZone& zone,
                                std::vector<std::string>& problems) {
    const ScheduleItem& item = o.item;
    const auto times = readTimes(item.itemTimesText);
    if (!times) {
        problems.push_back(describeObject(o) + ": its times cannot be read; not exported");
        return nullptr;
    }
    icalcomponent* c = newComponent(ICAL_VEVENT_COMPONENT, o);
    icalcomponent_add_property(
        c, timeProperty(true, localTime(o.date, times->start.hour, times->start.minute), zone));
    // For 11:00 PM - 01:00 AM the end is minute 60 and the start minute 1380, so the end goes on
    // date + 1. An end equal to the start stays on the same day.
    if (times->end) {
        // An end before the start is on the next day, as the item's text reads.
        const bool nextDay = times->end->hour * 60 + times->end->minute <
                             times->start.hour * 60 + times->start.minute;
        icalcomponent_add_property(c, timeProperty(false,
                                                   localTime(o.date + (nextDay ? 1 : 0),
                                                             times->end->hour, times->end->minute),
                                                   zone));
    }
    // Such a text would come back in the standard form, so its own spelling goes along.
    if (!times->canonical)
        addX(c, kXTimes, hexOf(trimmedRight(item.itemTimesText)));

    // The note as stored: 200 characters, blank padded.
    const std::string stored = encodeScheduleRecord(item).substr(33, kNoteLength);
    const std::string note = trimmedRight(stored);
    // A note whose first line is blank gives no title: the times do.
    const std::string noteTitle = trimmedRight(firstLine(note));
    // A note that begins with an empty line gets the times as its title, such as "07:30 AM", and
    // readTimed keeps that title out of the note.
    const std::string summary = noteTitle.empty() ? timesText(*times) : firstLine(note);
    icalcomponent_add_property(c, icalproperty_new_summary(toICalText(summary).c_str()));
    if (!note.empty())
        icalcomponent_add_property(c, icalproperty_new_description(toICalText(note).c_str()));
    // Rebuilds what a reader would store from DESCRIPTION alone, padded to the full width. If that
    // is not the stored field byte for byte, for example because of a control character or a zero
    // byte in the padding, the exact bytes are added. A note that does not survive is compared as
    // 200 blanks and so always differs.
    std::string back = survivesText(note) ? note : std::string();
    back.resize(kNoteLength, ' ');
    if (back != stored) {
        // The stored field up to its last byte that is no blank (a zero byte kept).
        std::string exact = stored;
        while (!exact.empty() && exact.back() == ' ')
            exact.pop_back();
        addX(c, kXNote, hexOf(exact));
    }

    // The number is for this program and the title for others. The reader compares the two, so
    // that a category changed elsewhere is noticed.
    if (item.iconIndex != 0) {
        addX(c, kXIcon, std::to_string(item.iconIndex));
        const std::string title = iconTitle(item.iconIndex);
        if (!title.empty())
            icalcomponent_add_property(c, icalproperty_new_categories(title.c_str()));
    }

    const bool alarmOn = item.alarmOn != 0;
    const int startMinutes = times->start.hour * 60 + times->start.minute;
    // The double remainder keeps the result in 0 to 1439 when the alarm falls before midnight:
    // start 00:10 less 15 is -5, which becomes 1435, or 11:55 PM.
    const int alarmMinutes = ((startMinutes - item.alarmAdjust) % 1440 + 1440) % 1440;
    const std::string derived = clockText(alarmMinutes / 60, alarmMinutes % 60);
    if (alarmOn && item.alarmAdjust >= 0 && item.alarmAdjust <= 59) {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        // A null time marks the trigger as relative to the start; the duration is negative
        // seconds, so 15 minutes before is -900.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-60 * item.alarmAdjust);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(alarm,
                                   icalproperty_new_description(toICalText(summary).c_str()));
        // From here on the event owns the alarm.
        icalcomponent_add_component(c, alarm);
    }
    // What the item keeps besides: its alarm fields when they are not what the
    // alarm gives (an alarm turned off keeps its last time).
    std::string alarmText = item.alarmTimeText;
    // Brought to the field's 8 characters, so that a shorter stored text compares as it would
    // stand in the file.
    alarmText.resize(8, ' ');
    // Plain means the alarm fields are the ones that follow from the VALARM, or, for an alarm that
    // is off, eight blanks and 0.
    const bool plain = alarmOn
                           ? alarmText == derived && item.alarmAdjust >= 0 && item.alarmAdjust <= 59
                           : alarmText == std::string(8, ' ') && item.alarmAdjust == 0;
    // An alarm that is off but still holds 15 minutes and "07:15 AM" is written as
    // off;15;30373a313520414d.
    if (!plain)
        addX(c, kXAlarm,
             std::string(alarmOn ? "on" : "off") + ";" + std::to_string(item.alarmAdjust) + ";" +
                 hexOf(alarmText));
    return c;
}

icalcomponent* toDoComponent(const CalendarObject& o) {
    icalcomponent* c = newComponent(ICAL_VTODO_COMPONENT, o);
    // A To Do item belongs to a day and not to a time, so DUE is a plain date and needs no zone.
    icalproperty* due = icalproperty_new_due(dateValue(o.date));
    icalcomponent_add_property(c, due);
    const std::string& text = o.toDo.text;
    icalcomponent_add_property(c, icalproperty_new_summary(toICalText(firstLine(text)).c_str()));
    // A one-line text is complete in SUMMARY; DESCRIPTION is added when there are more lines, and
    // then holds all of them, the first included.
    if (firstLine(text) != text)
        icalcomponent_add_property(c, icalproperty_new_description(toICalText(text).c_str()));
    if (!survivesText(text))
        addX(c, kXText, hexOf(text));
    icalcomponent_add_property(
        c,
        icalproperty_new_status(o.toDo.checked ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    return c;
}

// Numbered as the weekday slots and libical number them, Sunday being 1; place 0 is never used.
constexpr const char* kDayCodes[8] = {"", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Turns a record into an all-day VEVENT with a rule that repeats without end. readAllDay does the
// reverse, and the slot arithmetic of the two has to stay in step.
icalcomponent* eventComponent(const CalendarObject& o, std::vector<std::string>& problems) {
    const std::string& record = o.eventRecord;
    const auto kind = recordKind(record);
    const int code = recordMonthCode(record);
    const int slot = recordSlot(record);
    if (!kind || code < 1 || code > kEveryMonth || slot < 1 || slot > kEventSlots) {
        problems.push_back(describeObject(o) + ": the record cannot be read; not exported");
        return nullptr;
    }
    const bool monthly = code == kEveryMonth;
    // Day 4 of July becomes FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4; an every-month record names no
    // month at all.
    std::string rule = monthly ? "FREQ=MONTHLY" : "FREQ=YEARLY;BYMONTH=" + std::to_string(code);
    if (*kind == EventKind::byDay) {
        rule += ";BYMONTHDAY=" + std::to_string(slot);
    } else {
        // Weekday slots run through the week seven at a time. Slot 18 gives 17 / 7 + 1 = 3 and 17
        // % 7 + 1 = 4, the third Wednesday (3WE). Slot 30 gives 5 and 2: the fifth group stands
        // for the last one, so it is -1MO.
        const int ordinal = (slot - 1) / 7 + 1;
        rule += ";BYDAY=" + std::string(ordinal == 5 ? "-1" : std::to_string(ordinal)) +
                kDayCodes[(slot - 1) % 7 + 1];
    }
    // The rule starts at its first day from January of the calendar's first
    // year on (a day a month never has starts at that month's end).
    int start = 0;
    // 0 means that no day has been found yet and ends both loops once it changes. For a yearly
    // record the inner loop runs for its one month only.
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear && start == 0; ++year)
        for (int m = monthly ? 1 : code; m <= (monthly ? 12 : code) && start == 0; ++m)
            if (const auto day = eventDay(record, year, m))
                start = dateSerial(year, m, *day);
    if (start == 0)
        start = dateSerial(kFirstCalendarYear, monthly ? 1 : code,
                           daysInMonth(kFirstCalendarYear, monthly ? 1 : code));

    icalcomponent* c = newComponent(ICAL_VEVENT_COMPONENT, o);
    icalproperty* dtstart = icalproperty_new_dtstart(dateValue(start));
    icalcomponent_add_property(c, dtstart);
    // DTEND of an all-day event is the first day after it, so start + 1 makes an event of one day.
    icalcomponent_add_property(c, icalproperty_new_dtend(dateValue(start + 1)));
    icalcomponent_add_property(
        c, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    const std::string text = eventText(record);
    icalcomponent_add_property(c, icalproperty_new_summary(toICalText(text).c_str()));
    // The category is what readAllDay tells a holiday from a special event by.
    icalcomponent_add_property(c, icalproperty_new_categories(o.kind == ObjectKind::holiday
                                                                  ? kHolidayCategory
                                                                  : kSpecialEventCategory));
    // Transparent events do not mark the day as busy in other calendars.
    icalcomponent_add_property(c, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // The record is rebuilt from its parts as the reader will do it. When the result differs, or
    // the text does not survive, the record goes along whole.
    if (buildEventRecord(*kind, slot, code, text) != record || !survivesText(text))
        addX(c, kXRecord, hexOf(record));
    // An every-month record stands under some month in the file: position 315 is month 3, slot 15.
    // Month 1 is not written because the reader assumes it.
    if (monthly && o.position / 100 >= 2 && o.position / 100 <= 12)
        addX(c, kXFileMonth, std::to_string(o.position / 100));
    return c;
}

icalcomponent* componentOf(const CalendarObject& o, const LocalZone& zone,
                           std::vector<std::string>& problems) {
    // Null comes back for an object that cannot be written; its reason is then already in
    // problems.
    switch (o.kind) {
    case ObjectKind::dayItem:
        return dayItemComponent(o, zone, problems);
    case ObjectKind::toDo:
        return toDoComponent(o);
    case ObjectKind::holiday:
    case ObjectKind::specialEvent:
        return eventComponent(o, problems);
    }
    return nullptr;
}

std::string textOf(icalcomponent* c) {
    // The _r form hands over a buffer that the caller has to free, so the text is copied first.
    char* s = icalcomponent_as_ical_string_r(c);
    std::string out = s ? s : "";
    icalmemory_free_buffer(s);
    return out;
}

std::string calendarOf(const std::vector<const CalendarObject*>& objects, const LocalZone& zone,
                       std::vector<std::string>& problems) {
    quietLibical();
    // Holds the whole tree: each component added below is freed together with it, also when
    // something throws.
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kProdId));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    // Day items alone carry clock times. To Do items and events are written as dates, and a
    // calendar of just those needs no VTIMEZONE.
    const bool timed = std::any_of(objects.begin(), objects.end(), [](const CalendarObject* o) {
        return o->kind == ObjectKind::dayItem;
    });
    if (timed)
        if (icalcomponent* tz = zoneComponent(zone))
            icalcomponent_add_component(cal.get(), tz);
    // An object that gives no component is left out and the others are still written.
    for (const CalendarObject* o : objects)
        if (icalcomponent* c = componentOf(*o, zone, problems))
            icalcomponent_add_component(cal.get(), c);
    return textOf(cal.get());
}

// ---- components to objects ----

struct Reader {
    // Both members are references, so a Reader must not outlive the zone and the result it was
    // made with. Its methods add to the result: an object, a problem, or both when an object is
    // kept with a change.
    const LocalZone& zone;
    ParseResult& out;

    // Names a component for a problem line, such as 2024-03-05 "Dentist". For a task the due day
    // is shown rather than a start, as that is the day it would be filed under.
    std::string name(icalcomponent* c) const {
        std::string summary = textProperty(c, ICAL_SUMMARY_PROPERTY);
        if (summary.empty())
            summary = "(no title)";
        std::string where;
        icaltimetype t = icalcomponent_get_dtstart(c);
        if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT &&
            icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY))
            t = icalcomponent_get_due(c);
        if (!icaltime_is_null_time(t)) {
            t = toLocal(t, zone);
            where = std::to_string(t.year) + "-" + (t.month < 10 ? "0" : "") +
                    std::to_string(t.month) + "-" + (t.day < 10 ? "0" : "") +
                    std::to_string(t.day) + " ";
        }
        return where + "\"" + summary + "\"";
    }

    void problem(icalcomponent* c, const std::string& reason) const {
        out.problems.push_back(name(c) + ": " + reason);
    }

    // Control characters in a UID do not survive being written again; the
    // UID without them is the same for every reading of the file.
    std::string uidOf(icalcomponent* c) const {
        // A component without a UID gives an empty string.
        const char* uid = icalcomponent_get_uid(c);
        std::string out;
        for (const char* p = uid; p && *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7f)
                out += *p;
        return out;
    }

    // The program's text from SUMMARY and DESCRIPTION: the description when
    // it begins with the summary's line, else the summary and the description.
    // timesTitle: the title an item's times give it, which no note repeats.
    static std::string noteOf(icalcomponent* c, const std::string& timesTitle = {}) {
        const std::string summary = textProperty(c, ICAL_SUMMARY_PROPERTY);
        const std::string description = textProperty(c, ICAL_DESCRIPTION_PROPERTY);
        if (description.empty())
            return summary;
        if (summary.empty() || firstLine(description) == summary ||
            (!timesTitle.empty() && summary == timesTitle))
            return description;
        // Joined with a bare LF because this is still iCalendar text; fromICalText makes it CR LF
        // afterwards.
        return summary + "\n" + description;
    }

    void readEvent(icalcomponent* c) {
        // Tested first: such a component has a start of its own and would otherwise be taken for a
        // separate event.
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            problem(c,
                    "a changed occurrence of a repeating event; the calendar has no place for it");
            return;
        }
        if (!icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
            problem(c, "has no start (DTSTART)");
            return;
        }
        const icaltimetype start = icalcomponent_get_dtstart(c);
        if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start) || !wellFormed(start)) {
            problem(c, "its start cannot be read");
            return;
        }
        // The form of the start decides the kind: a plain date leads to a holiday or special
        // event, a clock time to a day item.
        if (start.is_date)
            readAllDay(c, start);
        else
            readTimed(c, start);
    }

    // The end as a local time, or nullopt when the event gives none.
    std::optional<icaltimetype> endOf(icalcomponent* c) const {
        if (!icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY) &&
            !icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY))
            return std::nullopt;
        // With a DURATION in place of DTEND, libical adds it to the start. An end that cannot be
        // read gives nullopt as well, so readTimed looks at the properties again to tell the two
        // cases apart.
        const icaltimetype end = icalcomponent_get_dtend(c);
        if (icaltime_is_null_time(end) || !wellFormed(end))
            return std::nullopt;
        const icaltimetype local = toLocal(end, zone);
        // Tested once more because the conversion can carry a time out of the range of years.
        return wellFormed(local) ? std::optional(local) : std::nullopt;
    }

    void readTimed(icalcomponent* c, icaltimetype start) {
        if (icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
            icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) {
            const char* rule = nullptr;
            if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY))
                rule = icalproperty_get_value_as_string(p);
            problem(c, std::string("repeats (") + (rule ? rule : "RDATE") +
                           "): the calendar's items happen once");
            return;
        }
        const icaltimetype local = toLocal(start, zone);
        if (!wellFormed(local)) {
            problem(c, "its start cannot be read");
            return;
        }
        // Tested after the conversion, which can move a time into another year: 11:30 PM UTC on 31
        // December is already 1 January further east.
        if (!yearShown(local.year)) {
            problem(c, "its time is outside the years 1897 to 2097 the calendar shows");
            return;
        }
        ItemTimes times;
        times.start = {local.hour, local.minute};
        const auto end = endOf(c);
        // The properties are there but gave no end, so this is reported; an event that names no
        // end at all passes without a word.
        if (!end && (icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY) ||
                     icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)))
            problem(c, "its end cannot be read; the item is kept without an end");
        if (end) {
            const int startDay = serialOf(local);
            const int endDay = serialOf(*end);
            const int startMin = local.hour * 60 + local.minute;
            const int endMin = end->hour * 60 + end->minute;
            // The item's end text reads on the next day when it is before
            // its start: 11:00 PM - 01:00 AM.
            const bool sameDay = endDay == startDay && endMin >= startMin;
            // An item can reach past midnight for less than 24 hours: 11:00 PM to 01:00 AM is
            // minute 1380 to 60 and fits. 10:00 PM to 10:00 PM of the next day does not, since its
            // text would read as an end on the same day.
            const bool overnight = endDay == startDay + 1 && endMin < startMin;
            if (endDay < startDay || (endDay == startDay && endMin < startMin)) {
                problem(c, "ends before it starts");
                return;
            }
            if (!sameDay && !overnight) {
                problem(c, "lasts over several days: a calendar item is on one day");
                return;
            }
            times.end = ClockTime{end->hour, end->minute};
        }
        CalendarObject o;
        o.kind = ObjectKind::dayItem;
        o.date = serialOf(local);
        o.uid = uidOf(c);
        ScheduleItem& item = o.item;
        // The standard form is set first and stays if the item's own text is missing, damaged or
        // stands for other times.
        item.itemTimesText = timesText(times);
        if (const auto x = getX(c, kXTimes)) {
            // The item's own text, when it still stands for the same times.
            if (const auto raw = bytesOfHex(*x)) {
                const auto again = readTimes(*raw);
                if (again && again->start == times.start && again->end == times.end)
                    item.itemTimesText = *raw;
            }
        }

        // The times title is passed in so that, where the summary is nothing but the times, it is
        // not put in front of the description as a first line.
        std::string note = fromICalText(noteOf(c, timesText(times)));
        if (!icalcomponent_get_first_property(c, ICAL_DESCRIPTION_PROPERTY) &&
            note == item.itemTimesText)
            note.clear(); // the summary an item without a note is given
        // The stored bytes count as long as DESCRIPTION still says the same apart from control
        // characters. After a change elsewhere the two differ, and the changed text is kept.
        if (const auto x = getX(c, kXNote)) {
            if (const auto raw = bytesOfHex(*x);
                raw && sameText(toICalText(trimmedRight(*raw)),
                                textProperty(c, ICAL_DESCRIPTION_PROPERTY)))
                note = *raw;
        }
        // Measured after the conversion to the program's text, where a line break takes two of the
        // 200.
        if (note.size() > kNoteLength) {
            problem(c, "its text is cut to the 200 characters a note holds");
            note.resize(kNoteLength);
        }
        item.noteText = note;

        item.iconIndex = 0;
        // A title may hold a comma ("Breakfast, Lunch or Dinner engagement"),
        // which CATEGORIES reads as a list: the whole values count too.
        auto cats = categories(c);
        std::string joined;
        for (const auto& part : cats)
            joined += (joined.empty() ? "" : ", ") + part;
        cats.push_back(joined);
        if (const auto x = getX(c, kXIcon)) {
            // The number is used if its title is still among the categories, or if that icon has
            // no title to compare. Otherwise the category was changed elsewhere and the search by
            // title below decides.
            const int n = numericValue(*x);
            const std::string title = n >= 1 && n <= 18 ? iconTitle(n) : std::string();
            if (n >= 1 && n <= 18 &&
                (title.empty() || std::any_of(cats.begin(), cats.end(), [&](const std::string& s) {
                     return equalsIgnoringCase(s, title);
                 })))
                item.iconIndex = static_cast<std::int16_t>(n);
        }
        // Also finds the icon of an event made elsewhere whose category happens to be one of the
        // titles. The lowest number wins, as both the loop and the assignment depend on the index
        // still being 0.
        if (item.iconIndex == 0)
            for (int n = 1; n <= 18 && item.iconIndex == 0; ++n)
                for (const auto& s : cats)
                    if (!iconTitle(n).empty() && equalsIgnoringCase(s, iconTitle(n)))
                        item.iconIndex = static_cast<std::int16_t>(n);

        readAlarm(c, times, item);
        out.objects.push_back(std::move(o));
    }

    // Takes the first VALARM that the item can hold and then lets the X- property restore fields
    // that the alarm itself does not carry.
    void readAlarm(icalcomponent* c, const ItemTimes& times, ScheduleItem& item) {
        std::optional<int> before; // minutes before the start
        bool unusable = false;
        for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
            icalproperty* tp = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (!tp)
                continue;
            const icaltriggertype trigger = icalproperty_get_trigger(tp);
            icalparameter* related = icalproperty_get_first_parameter(tp, ICAL_RELATED_PARAMETER);
            const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
            // A trigger at a fixed time, or one counted from the end, is no number of minutes
            // before the start.
            if (!icaltime_is_null_time(trigger.time) || fromEnd) {
                unusable = true;
                continue;
            }
            const int seconds = icaldurationtype_as_int(trigger.duration);
            // The item holds whole minutes from 0 to 59: -900 seconds gives 15, while -3600, -90
            // and anything after the start are passed over.
            if (seconds > 0 || seconds < -59 * 60 || seconds % 60 != 0) {
                unusable = true;
                continue;
            }
            before = -seconds / 60;
            break;
        }
        const int startMinutes = times.start.hour * 60 + times.start.minute;
        // An unusable alarm is reported only when no usable one was found beside it.
        if (before) {
            item.alarmOn = -1;
            item.alarmAdjust = static_cast<std::int16_t>(*before);
            // The same wrap round midnight as in dayItemComponent. The two must agree, as the
            // writer leaves the X- property out when its text equals this one.
            const int at = ((startMinutes - *before) % 1440 + 1440) % 1440;
            item.alarmTimeText = clockText(at / 60, at % 60);
            item.alarmTimeText.resize(8, ' ');
        } else if (unusable) {
            problem(c, "its alarm is not 0 to 59 minutes before the start; the item is kept "
                       "without an alarm");
        }
        if (const auto x = getX(c, kXAlarm)) {
            // on|off;adjust;hex of the 8 characters
            const auto first = x->find(';');
            // A missing first semicolon is passed on as npos, so one test covers both.
            const auto second = first == std::string::npos ? first : x->find(';', first + 1);
            if (second == std::string::npos)
                return;
            const std::string state = x->substr(0, first);
            const int adjust = numericValue(x->substr(first + 1, second - first - 1));
            const auto text = bytesOfHex(x->substr(second + 1));
            // 32767 is the most the 16-bit field takes; the text has to fill its 8 characters
            // exactly. A value that breaks either rule is ignored and the fields stay as set
            // above.
            if (!text || text->size() != 8 || adjust < 0 || adjust > 32767)
                return;
            const bool on = state == "on";
            // The kept fields must match the VALARM found: "off" needs none, "on" needs one with
            // the same minutes.
            if (on != before.has_value() || (on && adjust != *before))
                return; // the alarm was changed elsewhere: what it says now holds
            item.alarmOn = on ? -1 : 0;
            item.alarmAdjust = static_cast<std::int16_t>(adjust);
            item.alarmTimeText = *text;
        }
    }

    // The rule of an all-day event as an event record, or a reason.
    void readAllDay(icalcomponent* c, icaltimetype start) {
        // Works through the rule from what rules it out to what it means, and ends with a record
        // in the form the events file has. Each return before that leaves the event out with a
        // reason.
        if (!yearShown(start.year)) {
            problem(c, "its day is outside the years 1897 to 2097 the calendar shows");
            return;
        }
        if (const auto end = endOf(c)) {
            // The end is the day after the last one, so start + 1 is a single day and start + 2
            // already covers two.
            if (serialOf(*end) > serialOf(start) + 1) {
                problem(c, "lasts over several days: the calendar's events are on one day");
                return;
            }
        }
        icalproperty* rp = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        if (!rp) {
            problem(c, "a one-time all-day event: the calendar's holidays and special events "
                       "repeat every year or every month");
            return;
        }
        if (icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY) ||
            icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY) ||
            icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) {
            problem(c, "a rule with exceptions or further rules the calendar cannot show");
            return;
        }
        const icalrecurrencetype r = icalproperty_get_rrule(rp);
        const char* ruleText = icalproperty_get_value_as_string(rp);
        const std::string cannot = std::string("repeats by a rule the calendar cannot show (") +
                                   (ruleText ? ruleText : "") + ")";
        // libical fills the unused places of its BY arrays with ICAL_RECURRENCE_ARRAY_MAX, so the
        // values in use are those before the first such mark.
        auto count = [](const short* a, int size) {
            int n = 0;
            while (n < size && a[n] != ICAL_RECURRENCE_ARRAY_MAX)
                ++n;
            return n;
        };
        const int nDay = count(r.by_day, ICAL_BY_DAY_SIZE);
        const int nMonthDay = count(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        const int nMonth = count(r.by_month, ICAL_BY_MONTH_SIZE);
        const bool other =
            count(r.by_second, ICAL_BY_SECOND_SIZE) || count(r.by_minute, ICAL_BY_MINUTE_SIZE) ||
            count(r.by_hour, ICAL_BY_HOUR_SIZE) || count(r.by_year_day, ICAL_BY_YEARDAY_SIZE) ||
            count(r.by_week_no, ICAL_BY_WEEKNO_SIZE) || count(r.by_set_pos, ICAL_BY_SETPOS_SIZE);
        // A record has one month and one slot, so the rule may name at most one weekday or one day
        // of the month, not both, at most one month, and no step beyond every year or every month.
        if ((r.freq != ICAL_YEARLY_RECURRENCE && r.freq != ICAL_MONTHLY_RECURRENCE) ||
            r.interval > 1 || other || nDay > 1 || nMonthDay > 1 || nMonth > 1 ||
            (nDay && nMonthDay)) {
            problem(c, cannot);
            return;
        }
        // A count of 0 and a null end are how libical shows a rule without COUNT and UNTIL.
        if (r.count != 0 || !icaltime_is_null_time(r.until)) {
            problem(c, cannot + ": the calendar's events repeat without end");
            return;
        }
        const bool monthly = r.freq == ICAL_MONTHLY_RECURRENCE;
        // A monthly rule limited to a month would lose that limit, as an every-month record names
        // no month.
        if (monthly && nMonth) {
            problem(c, cannot);
            return;
        }
        // A yearly rule without BYMONTH repeats in the month of its start.
        const int month =
            monthly ? kEveryMonth
                    : (nMonth ? icalrecurrencetype_month_month(r.by_month[0]) : start.month);
        if (month < 1 || month > kEveryMonth) {
            problem(c, cannot);
            return;
        }
        EventKind kind = EventKind::byDay;
        int slot = 0;
        if (nDay) {
            // by_day packs the place in the month and the weekday into one number; 3WE comes apart
            // into 3 and 4.
            const int position = icalrecurrencetype_day_position(r.by_day[0]);
            const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0]));
            // Place 0 is a weekday without a number, meaning every one of them, which no slot
            // stands for.
            if (weekday < 1 || weekday > 7 || position == 0 || position < -1 || position > 4) {
                problem(c, cannot + ": the calendar knows the first to fourth and the last "
                                    "weekday of a month");
                return;
            }
            kind = EventKind::byWeekday;
            // The reverse of eventComponent: 3WE gives 2 * 7 + 4 = 18, and -1MO counts as the
            // fifth group, 4 * 7 + 2 = 30.
            slot = ((position == -1 ? 5 : position) - 1) * 7 + weekday;
        } else {
            // Without BYMONTHDAY the rule falls on the start's day. Days counted back from the
            // month's end, such as -1, have no slot.
            slot = nMonthDay ? r.by_month_day[0] : start.day;
            if (slot < 1 || slot > 31) {
                problem(c, cannot);
                return;
            }
        }
        const auto cats = categories(c);
        // Anything not marked as a holiday becomes a special event, including an event without
        // categories.
        const bool holiday = std::any_of(cats.begin(), cats.end(), [](const std::string& s) {
            return equalsIgnoringCase(s, kHolidayCategory) || equalsIgnoringCase(s, "Holidays");
        });
        const std::string text = fromICalText(textProperty(c, ICAL_SUMMARY_PROPERTY));
        CalendarObject o;
        o.kind = holiday ? ObjectKind::holiday : ObjectKind::specialEvent;
        o.uid = uidOf(c);
        // Built from the rule and title as they are now; the kept record replaces it only when
        // kind, slot, month and text all agree with them.
        o.eventRecord = buildEventRecord(kind, slot, month, text);
        if (const auto x = getX(c, kXRecord)) {
            // The record as it was, when it still says what the rule and the title say.
            if (const auto raw = bytesOfHex(*x);
                raw && recordKind(*raw) == kind && recordSlot(*raw) == slot &&
                recordMonthCode(*raw) == month && sameText(eventText(*raw), trimmedRight(text)) &&
                raw->find_first_of("\r\n") == std::string::npos)
                o.eventRecord = *raw;
        }
        // Measured in the program's characters, after the conversion from UTF-8.
        if (static_cast<int>(text.size()) > kEventTextMax)
            problem(c, "its title is cut to the 40 characters an event holds");
        // A yearly record stands under its own month: slot 18 in November is 11 * 100 + 18 = 1118.
        // An every-month record goes under the month noted in its X- property, or under January
        // without one.
        int fileMonth = month;
        if (month == kEveryMonth) {
            fileMonth = 1;
            if (const auto x = getX(c, kXFileMonth);
                x && numericValue(*x) >= 1 && numericValue(*x) <= 12)
                fileMonth = numericValue(*x);
        }
        o.position = fileMonth * 100 + slot;
        out.objects.push_back(std::move(o));
    }

    void readToDo(icalcomponent* c) {
        icaltimetype day = icaltime_null_time();
        if (icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY))
            day = icalcomponent_get_due(c);
        else if (icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY))
            day = icalcomponent_get_dtstart(c);
        if (icaltime_is_null_time(day) || !icaltime_is_valid_time(day)) {
            problem(c, "a To Do item without a day (DUE)");
            return;
        }
        // A plain date passes unchanged; a DUE with a clock time is converted and can land on the
        // day before or after.
        day = toLocal(day, zone);
        if (!wellFormed(day)) {
            problem(c, "its day cannot be read");
            return;
        }
        if (!yearShown(day.year)) {
            problem(c, "its day is outside the years 1897 to 2097 the calendar shows");
            return;
        }
        CalendarObject o;
        o.kind = ObjectKind::toDo;
        o.date = serialOf(day);
        o.uid = uidOf(c);
        std::string text = fromICalText(noteOf(c));
        if (const auto x = getX(c, kXText))
            if (const auto raw = bytesOfHex(*x); raw && sameText(toICalText(*raw), noteOf(c)))
                text = *raw;
        // Tested after the kept text has had its turn, so the text that would be stored is the one
        // that counts.
        if (text.empty()) {
            problem(c, "a To Do item without a text");
            return;
        }
        // Also covers a kept text that holds quotes, as it comes after the choice between the two.
        if (text.find('"') != std::string::npos) {
            // The To Do file quotes its items: a double quote would end one.
            std::replace(text.begin(), text.end(), '"', '\'');
            problem(c, "its double quotes become single quotes, as a To Do item cannot hold them");
        }
        o.toDo.text = text;
        // Some programs mark a finished task by a COMPLETED time alone, so either sign is enough.
        icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
        o.toDo.checked = (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED) ||
                         icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY);
        out.objects.push_back(std::move(o));
    }
};

// The counter belongs to the caller and runs on through all calendars of a file, so the limit
// holds for the file as a whole.
void readCalendarComponent(icalcomponent* cal, Reader& reader, int& components) {
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        // Other components, the VTIMEZONE among them, are passed over and do not count towards the
        // limit.
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
            continue;
        if (++components > kMaxComponents) {
            // True for the first component over the limit only, so the message comes once even if
            // further calendars follow.
            if (components == kMaxComponents + 1)
                reader.out.problems.push_back("the file holds more than " +
                                              std::to_string(kMaxComponents) +
                                              " events and tasks; the rest are not read");
            return;
        }
        if (kind == ICAL_VEVENT_COMPONENT)
            reader.readEvent(c);
        else
            reader.readToDo(c);
    }
}

} // namespace

std::string iconTitle(int iconIndex) {
    return itemIconTitle(iconIndex);
}

// Asks the TZ variable, then /etc/timezone, then the link /etc/localtime, and takes a name only if
// libical knows the zone.
LocalZone systemZone() {
    quietLibical();
    auto known = [](std::string name) -> std::optional<LocalZone> {
        // The file's text ends in a line break and TZ may begin with a colon; neither is part of
        // the name.
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        if (!name.empty() && name.front() == ':')
            name.erase(0, 1);
        // "zoneinfo/" has 9 characters: /usr/share/zoneinfo/Europe/Vienna leaves Europe/Vienna.
        const auto at = name.find("zoneinfo/");
        if (at != std::string::npos)
            name = name.substr(at + 9);
        if (name.empty())
            return std::nullopt;
        LocalZone zone{name};
        if (zoneOf(zone))
            return zone;
        return std::nullopt;
    };
    // A TZ that is set decides alone. When its zone is unknown the result has no name and the
    // files are not asked, because the C library goes by TZ too.
    if (const char* tz = std::getenv("TZ"))
        return known(tz).value_or(LocalZone{});
    if (const auto text = readFile("/etc/timezone", 256))
        if (auto zone = known(*text))
            return *zone;
    // readlink writes no zero at the end, so the string is made from the returned length.
    char target[512];
    const ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
    if (n > 0)
        if (auto zone = known(std::string(target, static_cast<std::size_t>(n))))
            return *zone;
    // Without a name, times are written floating, and times read with a zone go through
    // localtime_r.
    return {};
}

std::string calendarText(const std::vector<CalendarObject>& objects, const LocalZone& zone,
                         std::vector<std::string>* problems) {
    // Pointers to the caller's objects, so nothing is copied; they are used up before this
    // returns.
    std::vector<const CalendarObject*> all;
    all.reserve(objects.size());
    for (const auto& o : objects)
        all.push_back(&o);
    // Takes the problem lines of a caller that passed null.
    std::vector<std::string> ignored;
    return calendarOf(all, zone, problems ? *problems : ignored);
}

// One object in a calendar of its own. The problem lines are dropped here, and an object that
// cannot be written gives a calendar without an event or task in it.
std::string objectText(const CalendarObject& object, const LocalZone& zone) {
    std::vector<std::string> ignored;
    return calendarOf({&object}, zone, ignored);
}

// Never fails as a whole by an exception of its own: what is wrong goes into problems, and
// readable tells whether a VCALENDAR was found at all.
ParseResult parseCalendar(std::string_view text, const LocalZone& zone) {
    quietLibical();
    ParseResult out;
    // Tested before the text is copied and parsed, so an oversized one costs neither.
    if (text.size() > kMaxCalendarBytes) {
        out.problems.push_back("the file is larger than " +
                               std::to_string(kMaxCalendarBytes >> 20) + " MB; it is not read");
        return out;
    }
    const std::string copy(text); // libical reads a C string
    // A zero byte would end the C string early, and libical would read just the part before it.
    if (copy.find('\0') != std::string::npos || copy.find("BEGIN:VCALENDAR") == std::string::npos) {
        out.problems.push_back("this is no iCalendar file (no BEGIN:VCALENDAR)");
        return out;
    }
    Component root(icalparser_parse_string(copy.c_str()));
    if (!root) {
        out.problems.push_back("the iCalendar text cannot be read");
        return out;
    }
    Reader reader{zone, out};
    int components = 0;
    // A text with one calendar parses to that VCALENDAR; one with several comes back under an
    // XROOT, whose calendars are read in turn into the same result.
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        out.readable = true;
        readCalendarComponent(root.get(), reader, components);
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* cal =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             cal; cal = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            out.readable = true;
            readCalendarComponent(cal, reader, components);
        }
    }
    if (!out.readable)
        out.problems.push_back("the iCalendar text holds no calendar (VCALENDAR)");
    return out;
}

} // namespace td::sync
