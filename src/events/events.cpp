// Building, storing and resolving holiday and special-event records.
#include "events/events.h"

#include "model/clock_text.h"
#include "model/dates.h"
#include "model/names_and_colours.h"

namespace td {
namespace {

// Index 0 is blank because ordinals count from 1. Each other entry is five characters long, so the
// weekday that follows lines up.
constexpr const char* kOrdinals[6] = {"", "1st  ", "2nd  ", "3rd  ", "4th  ", "last "};
constexpr const char* kWeekdays[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};

bool validSlot(int slot) {
    return slot >= 1 && slot <= kEventSlots;
}
bool validMonthCode(int code) {
    return code >= 1 && code <= kEveryMonth;
}

// Two characters read as a number: one leading blank is ignored, reading stops
// at the first character that is not a digit.
int twoCharNumber(std::string_view two) {
    // A one-digit month code arrives as " 5" and a one-digit slot as "7 ", so both forms have to
    // be read.
    if (!two.empty() && two[0] == ' ')
        two.remove_prefix(1);
    return numericValue(two);
}

} // namespace

EventGrid& shownTable(EventTables& tables, EventList list) {
    return list == EventList::holidays ? tables.holidayTable : tables.specialEventTable;
}

EventGrid& fileTable(EventTables& tables, EventList list) {
    return list == EventList::holidays ? tables.holidayFileTable : tables.specialEventFileTable;
}

std::string buildEventRecord(EventKind kind, int slot, int monthCode, std::string_view text) {
    if (!validSlot(slot) || !validMonthCode(monthCode))
        return {};
    std::string line;
    for (char c : text) {
        if (line.size() == kEventTextMax)
            break;
        if (c != '^' && c != '\r' && c != '\n')
            line += c;
    }
    // The text has at most 40 characters here, so this only pads, and at least ten blanks separate
    // it from the month part at offset 50.
    line.resize(50, ' ');
    if (monthCode == kEveryMonth) {
        line += "Ea Month - ";
    } else {
        line += monthAbbrevs[monthCode];
        line += " -------- ";
    }
    if (kind == EventKind::byDay) {
        line += "Day " + std::to_string(slot);
    } else {
        // Slot 10 gives 9 / 7 + 1 = 2 and 9 % 7 + 1 = 3, hence "2nd  Tue".
        line += kOrdinals[(slot - 1) / 7 + 1];
        line += kWeekdays[(slot - 1) % 7 + 1];
    }
    // The blanks also make sure that a one-digit month code has a blank before it, since
    // recordMonthCode takes two characters: month 5, slot 10 ends in " 5^10 C2".
    line.append(14, ' ');
    line += std::to_string(monthCode) + "^" + std::to_string(slot);
    line += kind == EventKind::byDay ? " C1" : " C2";
    return line;
}

std::string addEventRecord(EventTables& tables, EventList list, EventKind kind, int slot,
                           int monthCode, std::string_view text, int shownMonth) {
    std::string record = buildEventRecord(kind, slot, monthCode, text);
    if (record.empty())
        return record;
    EventGrid& shown = shownTable(tables, list);
    EventGrid& file = fileTable(tables, list);
    if (monthCode == kEveryMonth) {
        // The shown table gets twelve copies, which overwrite one-month records of the slot there;
        // the file table is given a single copy in the shown month's cell, and none if shownMonth
        // is outside 1 to 12.
        for (int m = 1; m <= 12; ++m)
            shown[slot][m] = record;
        if (shownMonth >= 1 && shownMonth <= 12)
            file[slot][shownMonth] = record;
    } else {
        shown[slot][monthCode] = record;
        file[slot][monthCode] = record;
    }
    return record;
}

void removeEventRecord(EventTables& tables, EventList list, int monthCode, int slot) {
    if (!validSlot(slot) || !validMonthCode(monthCode))
        return;
    EventGrid& shown = shownTable(tables, list);
    EventGrid& file = fileTable(tables, list);
    if (monthCode != kEveryMonth) {
        shown[slot][monthCode].clear();
        file[slot][monthCode].clear();
        return;
    }
    for (int m = 1; m <= 12; ++m)
        shown[slot][m].clear();
    clearEveryMonthRecords(file, slot, list == EventList::holidays ? 1 : 12);
}

void clearEveryMonthRecords(EventGrid& table, int slot, int lastMonth) {
    if (!validSlot(slot))
        return;
    // An empty cell reads as month code 0 and is passed over; the second bound keeps a larger
    // lastMonth inside the grid.
    for (int m = 1; m <= lastMonth && m <= 12; ++m)
        if (recordMonthCode(table[slot][m]) == kEveryMonth)
            table[slot][m].clear();
}

int recordMonthCode(std::string_view record) {
    const auto caret = record.find('^');
    // Without two characters before the caret, caret - 2 would wrap round to a huge offset.
    if (caret == std::string_view::npos || caret < 2)
        return 0;
    return twoCharNumber(record.substr(caret - 2, 2));
}

int recordSlot(std::string_view record) {
    const auto caret = record.find('^');
    if (caret == std::string_view::npos || caret < 2)
        return 0;
    return twoCharNumber(record.substr(caret + 1, 2));
}

// Needs the full record: a description stored without its kind digit ends in C and gives nullopt.
std::optional<EventKind> recordKind(std::string_view record) {
    if (record.empty())
        return std::nullopt;
    if (record.back() == '1')
        return EventKind::byDay;
    if (record.back() == '2')
        return EventKind::byWeekday;
    return std::nullopt;
}

std::optional<int> eventDay(std::string_view record, int year, int month) {
    const auto kind = recordKind(record);
    const int slot = recordSlot(record);
    if (!kind || !validSlot(slot) || month < 1 || month > 12)
        return std::nullopt;
    const int n = daysInMonth(year, month);
    if (*kind == EventKind::byDay)
        return slot <= n ? std::optional<int>(slot) : std::nullopt;
    const int ordinal = (slot - 1) / 7 + 1;
    const int weekday = (slot - 1) % 7 + 1;
    const int w1 = weekdayOf(dateSerial(year, month, 1));
    // Adding 7 keeps the remainder from going negative. With the 1st on a Wednesday (4) and
    // Tuesday (3) wanted, 1 + (3 - 4 + 7) % 7 = 7.
    const int d1 = 1 + (weekday - w1 + 7) % 7;
    // d1 is at most 7, so the fourth falls on day 28 at the latest and fits every month.
    if (ordinal <= 4)
        return d1 + 7 * (ordinal - 1);
    int day = d1;
    // From d1 = 1 this stops at 29 in a month of 31 days and at 22 in one of 28.
    while (day + 7 <= n)
        day += 7;
    return day;
}

std::vector<DayEvents> monthEvents(const EventTables& tables, int year, int month) {
    if (month < 1 || month > 12)
        return {};
    std::vector<DayEvents> days(static_cast<std::size_t>(daysInMonth(year, month)));
    // The member pointer lets one loop fill either field. eventDay gets the same year and month as
    // the vector's size, so its day is a valid index.
    const auto place = [&](const EventGrid& grid, std::string DayEvents::*field) {
        for (int slot = 1; slot <= kEventSlots; ++slot) {
            const std::string& record = grid[slot][month];
            if (record.empty())
                continue;
            const auto day = eventDay(record, year, month);
            if (!day)
                continue;
            std::string& cell = days[static_cast<std::size_t>(*day - 1)].*field;
            if (cell.empty()) // slots run upwards: the lower slot keeps the day
                cell = record;
        }
    };
    place(tables.holidayTable, &DayEvents::holiday);
    place(tables.specialEventTable, &DayEvents::specialEvent);
    return days;
}

std::string eventText(std::string_view record) {
    std::string text(record.substr(0, kEventTextMax));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string eventDescription(std::string_view record, bool withKindDigit) {
    // The length check also leaves at least one character for remove_suffix to take.
    if (record.size() <= 41)
        return {};
    // Offset 41 lies in the padding after the text, so in a built record nine blanks go before the
    // month part at offset 50.
    std::string_view part = record.substr(41);
    if (!withKindDigit)
        part.remove_suffix(1);
    while (!part.empty() && part.front() == ' ')
        part.remove_prefix(1);
    return std::string(part);
}

} // namespace td
