// NOTE.INI from arbitrary bytes: loading never fails, and whatever a save
// writes over such a file loads back as the very block that was saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings.h"
#include "storage/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The runner starts each target in a scratch folder of its own.
    const std::string path = "NOTE.INI";
    if (!td::writeFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();

    td::SettingsBlock first;
    td::loadSettings(first, path);
    if (!td::saveSettings(first, path))
        std::abort();

    td::SettingsBlock second;
    second.alarmLoops = 1; // differs from every default, so a key that is not read shows
    td::loadSettings(second, path);
    if (!(second == first))
        std::abort();

    // A second save of the same block leaves the file as it was.
    const auto once = td::readFile(path);
    if (!td::saveSettings(second, path) || td::readFile(path) != once)
        std::abort();
    return 0;
}
