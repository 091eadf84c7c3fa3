// Reading and writing calpicWD.dta, the user's own calendar pictures.
#pragma once

#include <string>

#include "pictures/picture_logic.h"

namespace td {

// appPath + "/calpicWD.dta".
std::string picturePathsFile(const std::string& appPath);

// Empties the table, creates the file empty when it is missing, then reads it
// one line per entry into entries 0, 1, 2 ...; lines beyond entry 31 are
// ignored. Lines end with CR LF or a bare LF; a missing or unreadable file
// leaves the table empty.
void loadPicturePaths(PicturePaths& paths, const std::string& appPath);

// Writes exactly 29 lines, entries 0..28, each ended by CR LF (an empty entry
// is an empty line). False when the file could not be replaced.
[[nodiscard]] bool savePicturePaths(const PicturePaths& paths, const std::string& appPath);

} // namespace td
