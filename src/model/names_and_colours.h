// The month name tables, the icons' titles and the colour numbers every part of the program reads.
#pragma once

#include <array>
#include <string>

namespace td {

// Index 1..12; entry 0 is the empty name the picture rotation uses for "00.JPG".
extern const std::array<std::string, 13> monthAbbrevs;
extern const std::array<std::string, 13> monthNames;

// Title of an item's icon: "Meeting" .. "See" for icons 1..9; empty for the
// others.
const char* itemIconTitle(int index);

// Numbers of the classic 16-colour palette.
inline constexpr int plainDayColor = 7;
inline constexpr int returnPressedColor = 10;
inline constexpr int selectedDayColor = 11;
inline constexpr int specialEventColor = 12;
inline constexpr int holidayColor = 13;
inline constexpr int todayColor = 14;

struct Rgb {
    int red, green, blue;
};
Rgb paletteColor(int number); // 0..15; other numbers give black

} // namespace td
