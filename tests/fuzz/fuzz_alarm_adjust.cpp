// Fuzz target: any bytes as alarmAdj.cdy. Read, write, read again: the
// snoozes must survive the round trip and the file written is always whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "alarms/alarm_files.h"
#include "storage/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dataPath = [] {
        td::makeFolders("fuzz-data");
        return std::string("fuzz-data");
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!td::writeFileAtomic(td::alarmAdjustPath(dataPath), bytes))
        return 0;
    td::AlarmMarks first;
    td::alarmAdjustget(first, dataPath);
    if (!td::alarmAdjustWrite(first, dataPath))
        return 0;
    if (td::fileSize(td::alarmAdjustPath(dataPath)) != 5248u)
        std::abort();
    td::AlarmMarks second;
    td::alarmAdjustget(second, dataPath);
    if (second.snoozeMinutes != first.snoozeMinutes)
        std::abort();
    return 0;
}
