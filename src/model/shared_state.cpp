// Shared tables set up at start-up.
#include "model/shared_state.h"

#include "storage/file_io.h"

namespace td {

// Derives the program's folder paths from the one path it is given, and holds the month names and
// the palette as fixed tables. Month names are indexed by month number, with entry 0 blank.
Folders foldersFor(const std::string& appPath) {
    Folders f;
    f.appPath = appPath;
    f.dataPath = joinPath(appPath, "data");
    f.picsPath = joinPath(appPath, "pics");
    f.wavePath = joinPath(appPath, "wave");
    return f;
}

const std::array<std::string, 13> monthAbbrevs = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<std::string, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Each entry is red, green, blue: number 14 gives 255, 255, 0, which is yellow. The range check
// comes first because the array itself has none.
Rgb paletteColor(int number) {
    static constexpr Rgb kPalette[16] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    if (number < 0 || number > 15)
        return kPalette[0];
    return kPalette[number];
}

} // namespace td
