// holidays.dta and specialE.dta in the program's folder: one record line each,
// CR LF, written month by month and slot by slot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "events/events.h"

namespace td {

inline constexpr const char* kHolidaysFile = "holidays.dta";
inline constexpr const char* kSpecialEventsFile = "specialE.dta";

// A record as read, with its line number for the special events window's lists.
struct LoadedEvent {
    int counter = 0;    // the line's number in the file, counting from 1
    std::string record; // the whole line, Windows-1252 bytes
};

// Reads the list's file into its shown and file tables (cells are written
// over, never cleared first); a missing file is created empty. Returns the
// records read, in file order.
std::vector<LoadedEvent> loadHolidays(EventTables& tables, const std::string& appPath);
std::vector<LoadedEvent> loadSpecialEvents(EventTables& tables, const std::string& appPath);

// The same on the bytes of a file: holiday lines all count; in special events
// a line equal to the one just before it is skipped.
std::vector<LoadedEvent> readEventLines(EventTables& tables, EventList list,
                                        std::string_view bytes);

// The file's bytes from the list's file table: months 1..12, slots 1..35.
std::string eventFileBytes(const EventTables& tables, EventList list);

// Rewrite the list's file atomically; false when it could not be written.
[[nodiscard]] bool saveHolidays(const EventTables& tables, const std::string& appPath);
[[nodiscard]] bool saveSpecialEvents(const EventTables& tables, const std::string& appPath);

} // namespace td
