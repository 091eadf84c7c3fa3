// Day files for tests, made with the program's own record writer.
#include "support/day_file_builder.h"

#include <cstdint>
#include <fstream>

#include "model/schedule.h"
#include "storage/day_file.h"

namespace tdtest {

// Turns short item lists into the bytes of a day file by encoding one record per item in list
// order, and writes them to the path the program uses for that date.
std::string dayFileBytes(const std::vector<DayItem>& items) {
    std::string bytes;
    for (const DayItem& d : items) {
        // Filled by position, so the order must match ScheduleItem's fields; the alarm flag is
        // stored as -1 for on.
        const td::ScheduleItem item{d.times,
                                    static_cast<std::int16_t>(d.icon),
                                    static_cast<std::int16_t>(d.alarmOn ? -1 : 0),
                                    d.alarmTime,
                                    static_cast<std::int16_t>(d.alarmAdjust),
                                    d.note};
        bytes += td::encodeScheduleRecord(item);
    }
    return bytes;
}

void writeDayFile(const std::string& dataPath, int date, const std::vector<DayItem>& items) {
    std::ofstream out(td::dayFilePath(dataPath, date), std::ios::binary);
    out << dayFileBytes(items);
}

} // namespace tdtest
