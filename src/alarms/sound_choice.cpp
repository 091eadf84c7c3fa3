// Reading and writing alarmsnd.dta.
#include "alarms/sound_choice.h"

#include "storage/field_reader.h"
#include "storage/file_io.h"

namespace td {
namespace {

// A path is one line; no real path comes near this, and the bound keeps a
// damaged file from costing more.
constexpr std::size_t kChosenSoundReadLimit = 64 * 1024;

} // namespace

std::string chosenSoundFilePath(const std::string& appPath) {
    return joinPath(appPath, "alarmsnd.dta");
}

void loadChosenSound(std::string& chosenAlarmSound, const std::string& appPath) {
    const auto text = readFile(chosenSoundFilePath(appPath), kChosenSoundReadLimit);
    if (!text)
        return;
    const auto fields = readFields(*text, 1);
    if (!fields.empty())
        chosenAlarmSound = fields.front();
}

bool saveChosenSound(const std::string& chosenAlarmSound, const std::string& appPath) {
    // Read back plain, a comma would end the path early; in double quotes it
    // reads back whole. A path holding a double quote cannot be quoted, so it
    // is written plain.
    const bool quote = chosenAlarmSound.find(',') != std::string::npos &&
                       chosenAlarmSound.find('"') == std::string::npos;
    const std::string bytes = quote ? quotedLine(chosenAlarmSound) : chosenAlarmSound + "\r\n";
    return writeFileAtomic(chosenSoundFilePath(appPath), bytes);
}

} // namespace td
