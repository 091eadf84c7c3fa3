// Fuzz target: any bytes as alarmsnd.dta. Loading must not crash; a path that
// can be written so that it reads back whole must do so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "alarms/sound_choice.h"
#include "storage/file_io.h"

namespace {

// Written plain, leading blanks and line breaks would be lost; a double quote
// rules out quoting.
bool roundTrips(const std::string& path) {
    if (path.find('"') != std::string::npos)
        return false;
    if (path.find(',') != std::string::npos)
        return true;
    return path.find('\n') == std::string::npos && (path.empty() || path.front() != ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string appPath = [] {
        td::makeFolders("fuzz-app");
        return std::string("fuzz-app");
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!td::writeFileAtomic(td::chosenSoundFilePath(appPath), bytes))
        return 0;
    std::string chosen = "unchanged";
    td::loadChosenSound(chosen, appPath);
    if (!td::saveChosenSound(chosen, appPath))
        return 0;
    std::string again;
    td::loadChosenSound(again, appPath);
    if (roundTrips(chosen) && again != chosen)
        std::abort();
    return 0;
}
