// The help window's topics: their titles and their fixed texts.
#pragma once

#include <string>
#include <string_view>

namespace td {

// The topics the help window knows; whoever shows the window sets one.
inline constexpr int kHelpForScheduler = 1;
inline constexpr int kHelpForPictureOptions = 3;
inline constexpr int kHelpForToDo = 4;
// The keys of every window, the page F1 opens.
inline constexpr int kHelpForKeys = 6;

// The window's title for a topic; empty for a number that is no topic.
std::string_view helpTitle(int topic);

// The topic's lines in order, each ended by CR LF, with one more CR LF after
// a line that is followed by an empty line; empty for a number that is no
// topic.
std::string helpText(int topic);

} // namespace td
