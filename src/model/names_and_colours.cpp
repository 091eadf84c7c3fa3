// The month name tables, the icons' titles and the classic palette.
#include "model/names_and_colours.h"

namespace td {

// Lookup tables read directly by number: months and icon titles count from 1, so a blank entry 0
// fills the gap, while palette colours count from 0. Both functions check their argument and
// answer a number outside the table with a default.
const std::array<std::string, 13> monthAbbrevs = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<std::string, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

Rgb paletteColor(int number) {
    static constexpr Rgb kPalette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
    if (number < 0 || number > 15)
        return kPalette[0];
    return kPalette[number];
}

// The result points to a string literal, so callers must not free it. The bound 9 has to grow with
// the table.
const char* itemIconTitle(int index) {
    static const char* const titles[] = {
        "",         "Meeting",     "Breakfast, Lunch or Dinner engagement",
        "Birthday", "Anniversary", "Call",
        "Party",    "Appointment", "Send",
        "See"};
    return index >= 1 && index <= 9 ? titles[index] : "";
}

} // namespace td
