// Holidays and special events in memory: their record lines, the four tables
// that hold them, and which day of a month each record falls on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// C1: a day of the month (slot = day 1..31). C2: an nth weekday (slot =
// (ordinal - 1) * 7 + weekday, ordinal 5 = the last, weekday 1 = Sunday).
enum class EventKind { byDay = 1, byWeekday = 2 };
enum class EventList { holidays, specialEvents };

inline constexpr int kEventSlots = 35;
inline constexpr int kEveryMonth = 13;   // month code of an every-month record
inline constexpr int kEventTextMax = 40; // characters of an entry's text

// Record lines by [slot 1..35][month 1..12]; row and column 0 are unused, an
// empty string is an empty cell.
using EventGrid = std::array<std::array<std::string, 13>, kEventSlots + 1>;

struct EventTables {
    EventGrid holidayTable; // as the calendars show them
    EventGrid specialEventTable;
    EventGrid holidayFileTable;      // as holidays.dta is written
    EventGrid specialEventFileTable; // as specialE.dta is written
};

EventGrid& shownTable(EventTables& tables, EventList list);
EventGrid& fileTable(EventTables& tables, EventList list);

// The record line: text padded to 50, when, what, 14 blanks, month code, "^",
// slot, " C1"/" C2". The text is cut to 40 characters, and "^" and line breaks
// are left out of it, since they would break the line apart when read back.
std::string buildEventRecord(EventKind kind, int slot, int monthCode, std::string_view text);

// Builds the record and stores it: a one-month record at (slot, month code) in
// both tables; an every-month record in all twelve months of the shown table
// and at (slot, shownMonth) of the file table. Returns the record.
std::string addEventRecord(EventTables& tables, EventList list, EventKind kind, int slot,
                           int monthCode, std::string_view text, int shownMonth);

// Removes a record. Month code 1..12: (slot, month code) in both tables.
// Month code 13: the slot in all twelve months of the shown table; in the file
// table only the cells of the slot that hold an every-month record ((slot, 1)
// for holidays, any month for special events), so that a one-month record
// sharing the slot is not deleted with it.
void removeEventRecord(EventTables& tables, EventList list, int monthCode, int slot);

// Clears the cells of the slot, months 1..lastMonth, that hold an every-month
// record; the slot's one-month records stay. A new every-month record of the
// slot takes the place of all of them, and removing one removes them.
void clearEveryMonthRecords(EventGrid& table, int slot, int lastMonth = 12);

// Fields read back from a record (or any text holding its "^" part): the
// month code is the two characters before the first "^", the slot the two
// after it, each read as a number with one leading blank ignored; 0 when
// there is no "^" there. The kind is the last character.
int recordMonthCode(std::string_view record);
int recordSlot(std::string_view record);
std::optional<EventKind> recordKind(std::string_view record);

// The day of the month the record falls on, or nullopt (a day the month does
// not have, or a line that is no record).
std::optional<int> eventDay(std::string_view record, int year, int month);

struct DayEvents {
    std::string holiday;      // record line, empty when none
    std::string specialEvent; // record line, empty when none
};

// One entry per day of the month, element day - 1. When two records of the
// same list fall on one day (a fourth and a last weekday, say), the one with
// the lower slot is kept, so the result never depends on anything but the tables.
std::vector<DayEvents> monthEvents(const EventTables& tables, int year, int month);

// The first 40 characters with trailing blanks removed.
std::string eventText(std::string_view record);
// Columns 42 up to the kind digit with leading blanks removed; with the kind
// digit when withKindDigit is set (how a freshly added row shows it).
std::string eventDescription(std::string_view record, bool withKindDigit = false);

} // namespace td
