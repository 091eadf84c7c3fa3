// Reading and rewriting one key of an INI text the way the Windows profile
// functions do: section and key names without regard to letter case, in-place
// replacement, every other line kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace td {

// The value text of key in section (blanks around it removed, surrounding
// double quotes dropped), cut to maxChars characters; nullopt when the key is
// not there.
std::optional<std::string> profileValue(std::string_view iniText, std::string_view section,
                                        std::string_view key, std::size_t maxChars);

// iniText with "key=value" replacing the key's line, or added at the end of
// the section, or with the section added at the end of the text. Lines end in
// CR LF.
std::string setProfileValue(std::string_view iniText, std::string_view section,
                            std::string_view key, std::string_view value);

} // namespace td
