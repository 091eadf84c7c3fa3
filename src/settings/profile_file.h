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
// not there. Lines starting with ';' are comments; only the first section of
// the name and the first line of the key count.
std::optional<std::string> profileValue(std::string_view iniText, std::string_view section,
                                        std::string_view key, std::size_t maxChars);

// iniText with "key=value" replacing the key's line, or added after the last
// line of the section that is not blank, or with the section added at the end
// of the text. The lines written end in CR LF; every other line is kept byte
// for byte.
std::string setProfileValue(std::string_view iniText, std::string_view section,
                            std::string_view key, std::string_view value);

} // namespace td
