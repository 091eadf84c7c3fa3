// Text in the files is Windows-1252, one byte per character, as the Windows
// program wrote it. The core keeps text in that form; windows convert at their
// edge with these two functions.
#pragma once

#include <string>
#include <string_view>

namespace td {

// UTF-8 to Windows-1252. Characters the code page lacks become '?'; malformed
// UTF-8 bytes become '?' as well.
std::string utf8ToAnsi(std::string_view utf8);
// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to
// the C1 controls of the same number, so every byte survives a round trip.
std::string ansiToUtf8(std::string_view ansi);

} // namespace td
