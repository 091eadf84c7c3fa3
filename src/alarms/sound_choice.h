// alarmsnd.dta: the alarm sound the user chose, one line in the program's folder.
#pragma once

#include <string>

namespace td {

std::string chosenSoundFilePath(const std::string& appPath);
// The first field of the file into chosenAlarmSound; a missing or unreadable
// file leaves it as it was.
void loadChosenSound(std::string& chosenAlarmSound, const std::string& appPath);
// Rewrites the file with the path and CR LF. A path holding a comma is written
// in double quotes so that it reads back whole.
[[nodiscard]] bool saveChosenSound(const std::string& chosenAlarmSound, const std::string& appPath);

} // namespace td
