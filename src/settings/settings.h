// NOTE.INI: the fourteen settings of the program, their defaults, and the rules
// for reading and writing them.
#pragma once

#include <cstdint>
#include <string>

namespace td {

// One 16-bit value per key; flags hold -1 (true) or 0 (false). A new block
// holds the defaults, which the key table in settings.cpp alone names.
struct SettingsBlock {
    SettingsBlock();

    std::int16_t alarmLoops;
    std::int16_t showMonths;
    std::int16_t pictureDelay;
    std::int16_t timedPictureChange; // flag
    std::int16_t typePictures;
    std::int16_t noteSize; // flag
    std::int16_t genCalLeft;
    std::int16_t genCalTop;
    std::int16_t calendarVisible; // flag
    std::int16_t toDoOption;
    std::int16_t mouseActivation; // flag
    std::int16_t veyPanel;        // flag
    std::int16_t nowWhat;         // flag
    std::int16_t splashScreen;    // flag
    friend bool operator==(const SettingsBlock&, const SettingsBlock&) = default;
};

inline constexpr const char* kSettingsSection = "NOTE INITIALIZE";
inline constexpr const char* kSettingsFileName = "NOTE.INI";

// Reads every key of the file into the block, taking the default of each key
// that is missing. A missing file gives the defaults and is not created.
void loadSettings(SettingsBlock& block, const std::string& iniPath);
// Writes every value to its key, replacing key lines in place and keeping all
// other lines; flags are written as -1 or 0. False, with the file left as it
// was, when it cannot be written, cannot be read, or is larger than the read
// bound (rewriting it would drop its tail).
[[nodiscard]] bool saveSettings(const SettingsBlock& block, const std::string& iniPath);

// The numeric reading of a value text: blanks skipped anywhere, an optional
// sign, digits and a decimal fraction, stopping at the first character that
// cannot continue the number; 0 when no number comes first.
double iniNumber(const std::string& valueText);
// Nearest whole number, a half going to the even neighbour.
long long roundHalfEven(double value);

} // namespace td
