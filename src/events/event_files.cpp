// Reading and writing the holiday and special-event files.
#include "events/event_files.h"

#include <optional>

#include "storage/file_io.h"

namespace td {
namespace {

std::string eventFilePath(const std::string& appPath, EventList list) {
    return joinPath(appPath, list == EventList::holidays ? kHolidaysFile : kSpecialEventsFile);
}

// Puts a record line into the list's tables; false when the line is no record.
bool storeLine(EventTables& tables, EventList list, const std::string& line) {
    if (!recordKind(line))
        return false;
    const auto caret = line.find('^');
    if (caret == std::string::npos || caret < 2)
        return false;
    const int monthCode = recordMonthCode(line);
    const int slot = recordSlot(line);
    if (monthCode < 1 || monthCode > kEveryMonth || slot < 1 || slot > kEventSlots)
        return false;
    EventGrid& shown = shownTable(tables, list);
    EventGrid& file = fileTable(tables, list);
    if (monthCode == kEveryMonth) {
        for (int m = 1; m <= 12; ++m)
            shown[slot][m] = line;
        // An every-month record the window put at the month it showed is this
        // one once saved and read back: it moves to month 1 rather than being
        // written twice at the next save.
        clearEveryMonthRecords(file, slot);
        file[slot][1] = line;
    } else {
        shown[slot][monthCode] = line;
        file[slot][monthCode] = line;
    }
    return true;
}

std::vector<LoadedEvent> loadList(EventTables& tables, const std::string& appPath, EventList list) {
    const std::string path = eventFilePath(appPath, list);
    const auto bytes = readFile(path);
    if (!bytes) {
        // Making the empty file is a courtesy; the list is empty either way.
        // Nothing is made through a link that leads nowhere.
        (void)createEmptyFile(path);
        return {};
    }
    return readEventLines(tables, list, *bytes);
}

bool saveList(const EventTables& tables, const std::string& appPath, EventList list) {
    return writeFileAtomic(eventFilePath(appPath, list), eventFileBytes(tables, list));
}

} // namespace

std::vector<LoadedEvent> readEventLines(EventTables& tables, EventList list,
                                        std::string_view bytes) {
    std::vector<LoadedEvent> loaded;
    std::optional<std::string_view> previous;
    int counter = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        auto lf = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const bool repeat = previous && *previous == line;
        previous = line;
        if (list == EventList::specialEvents && repeat)
            continue;
        ++counter;
        std::string record(line);
        if (storeLine(tables, list, record))
            loaded.push_back({counter, std::move(record)});
    }
    return loaded;
}

std::vector<LoadedEvent> loadHolidays(EventTables& tables, const std::string& appPath) {
    return loadList(tables, appPath, EventList::holidays);
}

std::vector<LoadedEvent> loadSpecialEvents(EventTables& tables, const std::string& appPath) {
    return loadList(tables, appPath, EventList::specialEvents);
}

std::string eventFileBytes(const EventTables& tables, EventList list) {
    const EventGrid& file =
        list == EventList::holidays ? tables.holidayFileTable : tables.specialEventFileTable;
    std::string out;
    for (int m = 1; m <= 12; ++m)
        for (int slot = 1; slot <= kEventSlots; ++slot)
            if (!file[slot][m].empty()) {
                out += file[slot][m];
                out += "\r\n";
            }
    return out;
}

bool saveHolidays(const EventTables& tables, const std::string& appPath) {
    return saveList(tables, appPath, EventList::holidays);
}

bool saveSpecialEvents(const EventTables& tables, const std::string& appPath) {
    return saveList(tables, appPath, EventList::specialEvents);
}

} // namespace td
