// Fuzzes the day file: any bytes load without harm, and a day that was loaded,
// saved and loaded again holds the items the first load gave, less those the
// save drops (times starting below "0").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/schedule.h"
#include "storage/day_file.h"
#include "storage/file_io.h"

namespace {

const std::string& dataFolder() {
    static const std::string folder = [] {
        const std::string f = "fuzz-day-file-data";
        td::makeFolders(f);
        return f;
    }();
    return folder;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

// What a save keeps of a loaded day, loaded again.
td::DaySchedule expectedAfterSave(const td::DaySchedule& first) {
    td::DaySchedule out;
    out.date = first.date;
    int n = 0;
    for (int j = 0; j < first.lastRow && j < td::kScheduleSlots; ++j) {
        const std::string& t = first.items[j].itemTimesText;
        if (!t.empty() && static_cast<unsigned char>(t.front()) >= '0')
            out.items[n++] = first.items[j];
    }
    out.lastRow = n;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr int date = 32904;
    const std::string path = td::dayFilePath(dataFolder(), date);
    if (!td::writeFileAtomic(path, bytes))
        return 0;

    td::DaySchedule first;
    td::dataGet(first, dataFolder(), date);
    check(first.lastRow >= 0 && first.lastRow <= td::kScheduleSlots);
    check(static_cast<std::size_t>(first.lastRow) <= size / td::kScheduleRecordSize);

    if (td::dataSave(first, dataFolder())) {
        td::DaySchedule second;
        td::dataGet(second, dataFolder(), date);
        const td::DaySchedule expected = expectedAfterSave(first);
        check(second.lastRow == expected.lastRow);
        check(second.items == expected.items);
    }

    td::ScheduleTable table;
    td::decodeScheduleTable(table, bytes);
    const std::size_t whole = size / td::kScheduleRecordSize;
    check(table.count == static_cast<int>(whole < td::kScheduleSlots ? whole : td::kScheduleSlots));
    for (const auto& slot : table.entries)
        check(slot.noteText.size() == 500);
    return 0;
}
