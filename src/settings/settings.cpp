// NOTE.INI: the key table, loading and saving.
#include "settings/settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "settings/profile_file.h"
#include "storage/file_io.h"

namespace td {
namespace {

enum class KeyKind { number, flag };

struct SettingsKey {
    std::string_view key;
    std::int16_t SettingsBlock::*member;
    KeyKind kind;
    std::string_view defaultText; // handed to the reader as text, like a stored value
};

// Every key of the file, in the order the file lists them, with its default:
// the only place the defaults are named.
constexpr std::array<SettingsKey, 14> kKeys{{
    {"Alarm Loops", &SettingsBlock::alarmLoops, KeyKind::number, "10"},
    {"Show Months", &SettingsBlock::showMonths, KeyKind::number, "-1"},
    {"Picture Delay", &SettingsBlock::pictureDelay, KeyKind::number, "30"},
    {"Timed Picture Change", &SettingsBlock::timedPictureChange, KeyKind::flag, "0"},
    {"Type Pictures", &SettingsBlock::typePictures, KeyKind::number, "0"},
    {"Note Size", &SettingsBlock::noteSize, KeyKind::flag, "0"},
    {"Gen Cal Left", &SettingsBlock::genCalLeft, KeyKind::number, "0"},
    {"Gen Cal Top", &SettingsBlock::genCalTop, KeyKind::number, "0"},
    {"Calendar Visible", &SettingsBlock::calendarVisible, KeyKind::flag, "0"},
    {"To Do Option", &SettingsBlock::toDoOption, KeyKind::number, "3"},
    {"Mouse Activation", &SettingsBlock::mouseActivation, KeyKind::flag, "-1"},
    {"Vey Panel", &SettingsBlock::veyPanel, KeyKind::flag, "0"},
    {"Now What", &SettingsBlock::nowWhat, KeyKind::flag, "0"},
    {"Splash Screen", &SettingsBlock::splashScreen, KeyKind::flag, "0"},
}};

// The value buffer holds 40 characters; 39 are offered to the reader, which
// keeps one for the terminating zero, so 38 characters of value text come back.
constexpr std::size_t kValueChars = 38;

bool isNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole number a value text stands for, or nullopt when it does not fit
// the block's 16 bits.
std::optional<std::int16_t> wholeValue(std::string_view text) {
    const long long r = roundHalfEven(iniNumber(std::string(text)));
    if (r < std::numeric_limits<std::int16_t>::min() ||
        r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::int16_t storedValue(const SettingsKey& k, std::string_view text) {
    // A hand-edited number beyond 16 bits cannot be held; it would stop the
    // program with an overflow. The key's default takes its place.
    const std::int16_t whole = wholeValue(text).value_or(wholeValue(k.defaultText).value_or(0));
    if (k.kind == KeyKind::flag)
        return whole == -1 ? -1 : 0;
    return whole;
}

std::string writtenValue(const SettingsKey& k, std::int16_t value) {
    if (k.kind == KeyKind::flag)
        value = value == -1 ? -1 : 0;
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

} // namespace

// A member without a key would be left unset by the constructor below.
static_assert(sizeof(SettingsBlock) == kKeys.size() * sizeof(std::int16_t));

SettingsBlock::SettingsBlock() {
    for (const SettingsKey& k : kKeys)
        this->*k.member = storedValue(k, k.defaultText);
}

double iniNumber(const std::string& valueText) {
    // Gather sign, digits and fraction without the blanks, then convert once,
    // so the result is the double nearest to the decimal text.
    std::string number;
    std::size_t intDigits = 0;
    bool signSeen = false;
    bool pointSeen = false;
    bool anyDigit = false;
    for (const char c : valueText) {
        if (isNumberBlank(c))
            continue;
        if ((c == '-' || c == '+') && !signSeen && !pointSeen && !anyDigit) {
            signSeen = true;
            if (c == '-')
                number += c;
        } else if (isDigit(c)) {
            anyDigit = true;
            if (!pointSeen && (c != '0' || intDigits > 0))
                ++intDigits;
            number += c;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            number += c;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr; // number holds only what was read above, so it is read whole
    if (ec == std::errc::result_out_of_range) {
        // Too large, or so small it is zero.
        const bool negative = number.front() == '-';
        const double magnitude = intDigits > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return value;
}

long long roundHalfEven(double value) {
    constexpr double kLimit = 9.2e18; // inside long long
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return static_cast<long long>(kLimit);
    if (value <= -kLimit)
        return -static_cast<long long>(kLimit);
    const double below = std::floor(value);
    const double rest = value - below;
    auto whole = static_cast<long long>(below);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

void loadSettings(SettingsBlock& block, const std::string& iniPath) {
    const std::string text = readFile(iniPath).value_or(std::string());
    for (const SettingsKey& k : kKeys) {
        const auto found = profileValue(text, kSettingsSection, k.key, kValueChars);
        block.*k.member = storedValue(k, found ? std::string_view(*found) : k.defaultText);
    }
}

bool saveSettings(const SettingsBlock& block, const std::string& iniPath) {
    // Settings are saved when a window closes or an option is picked, and at
    // the end of the program: a failure is told on standard error, never in a
    // box that would stand in the way of what the user does next.
    constexpr SaveReport kReport = SaveReport::standardError;
    // Read one byte past the bound to see whether the file is larger: such a
    // file would lose its tail if rewritten from what was read, so it is left
    // alone. A file that is there but cannot be read is left alone as well.
    auto existing = readFile(iniPath, kDefaultReadLimit + 1);
    if (!existing) {
        if (fileExists(iniPath)) {
            reportSaveFailure(iniPath, "it cannot be read", kReport);
            return false;
        }
        // Missing, or something that is not a file of its own (a folder, a
        // FIFO, another user's link): the save below refuses and tells it.
        existing.emplace();
    } else if (existing->size() > kDefaultReadLimit) {
        reportSaveFailure(iniPath,
                          "it is larger than " + std::to_string(kDefaultReadLimit >> 20) +
                              " MB, and rewriting it would lose its end",
                          kReport);
        return false;
    }
    std::string text = std::move(*existing);
    for (const SettingsKey& k : kKeys)
        text = setProfileValue(text, kSettingsSection, k.key, writtenValue(k, block.*k.member));
    return writeFileAtomic(iniPath, text, kReport);
}

} // namespace td
