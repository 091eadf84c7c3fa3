// Fuzz target: any bytes as today.cdy. The reader must not crash, must agree
// with decoding the bytes directly, and a day it accepts must store and read
// back unchanged.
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
    if (!td::writeFileAtomic(td::todayMarkerPath(dataPath), bytes))
        return 0;
    const auto day = td::readStoredDay(dataPath);
    if (day != td::decodeStoredDay(bytes))
        std::abort();
    if (day) {
        if (!td::storeToday(dataPath, *day) || td::readStoredDay(dataPath) != day)
            std::abort();
    }
    return 0;
}
