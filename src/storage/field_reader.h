// The field reader shared by the To Do files and the chosen-sound file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// Splits text into fields:
// - blanks before a field are skipped;
// - a field that begins with a double quote runs to the next double quote
//   (line breaks inside belong to the field) and the rest of that line is
//   skipped;
// - any other field runs to the first comma or the end of its line; a comma
//   with nothing but blanks after it on its line, or at the end of the text,
//   leaves one empty field behind it;
// - an empty line is an empty field.
// Lines end with CR LF or a bare LF. At most maxFields fields are returned;
// reading stops there, so a huge file costs no more than its first fields.
std::vector<std::string> readFields(std::string_view text, std::size_t maxFields);

// One quoted entry as the To Do files and the chosen-sound file write it:
// '"' + text + '"' + CR LF.
std::string quotedLine(std::string_view text);

} // namespace td
