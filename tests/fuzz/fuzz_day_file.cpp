// Fuzzes the day file: any bytes load without harm, and a day that was loaded,
// saved and loaded again holds the items the first load gave, less those the
// save drops (times starting below "0"), and its file keeps the records held
// back after them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// The items a save keeps of a loaded day, in order.
std::vector<td::ScheduleItem> keptItems(const td::DaySchedule& first) {
    std::vector<td::ScheduleItem> kept;
    for (int j = 0; j < first.lastRow && j < td::kScheduleSlots; ++j) {
        const std::string& t = first.items[j].itemTimesText;
        if (!t.empty() && static_cast<unsigned char>(t.front()) >= '0')
            kept.push_back(first.items[j]);
    }
    return kept;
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
    check(first.lastRow >= 0 && first.lastRow <= td::kDayItems);
    check(first.heldBack.size() % td::kScheduleRecordSize == 0);
    check(static_cast<std::size_t>(first.lastRow) <= size / td::kScheduleRecordSize);

    if (td::dataSave(first, dataFolder())) {
        // The items kept come first, then the records held back, byte for byte.
        const std::vector<td::ScheduleItem> kept = keptItems(first);
        const auto saved = td::readFile(path);
        check(saved.has_value());
        check(saved->size() == kept.size() * td::kScheduleRecordSize + first.heldBack.size());
        check(saved->compare(saved->size() - first.heldBack.size(), std::string::npos,
                             first.heldBack) == 0);
        td::DaySchedule second;
        td::dataGet(second, dataFolder(), date);
        for (std::size_t j = 0; j < kept.size(); ++j)
            check(second.items[j] == kept[j]);
    }

    td::ScheduleTable table;
    td::decodeScheduleTable(table, bytes);
    const std::size_t whole = size / td::kScheduleRecordSize;
    check(table.count == static_cast<int>(whole < td::kScheduleSlots ? whole : td::kScheduleSlots));
    for (const auto& slot : table.entries)
        check(slot.noteText.size() == 500);
    return 0;
}
