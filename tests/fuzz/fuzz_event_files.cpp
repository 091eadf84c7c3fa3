// Fuzzes the holiday and special-event file reader: the input's first byte
// picks the file, the rest is its content. Loading, saving and loading again
// must give the same file table, and saving that gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "events/event_files.h"
#include "storage/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string folder = "fuzz-event-data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    td::makeFolders(folder);

    const bool holidays = (data[0] & 1) != 0;
    const auto list = holidays ? td::EventList::holidays : td::EventList::specialEvents;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    td::writeFileAtomic(td::joinPath(folder, holidays ? td::kHolidaysFile : td::kSpecialEventsFile),
                        bytes);

    const auto load = [&](td::EventTables& t) {
        return holidays ? td::loadHolidays(t, folder) : td::loadSpecialEvents(t, folder);
    };
    const auto save = [&](const td::EventTables& t) {
        return holidays ? td::saveHolidays(t, folder) : td::saveSpecialEvents(t, folder);
    };

    td::EventTables first;
    const auto loaded = load(first);
    for (const auto& e : loaded) {
        (void)td::eventText(e.record);
        (void)td::eventDescription(e.record);
    }
    for (int month = 1; month <= 12; ++month)
        (void)td::monthEvents(first, 2024, month);
    save(first);
    const std::string saved = td::eventFileBytes(first, list);

    td::EventTables second;
    load(second);
    if (td::fileTable(second, list) != td::fileTable(first, list))
        std::abort();
    if (td::eventFileBytes(second, list) != saved)
        std::abort();
    return 0;
}
