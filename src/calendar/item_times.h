// The rules of the schedule panel's editing panels that need no widget: the
// start time read back from an item's times, the time proposed for the next
// new item, the end-before-start refusal, the alarm time before the start,
// the time panel's prompt states and the texts of its help and refusals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/clock_text.h"

namespace td {

// The start of an item's times ("12:30 PM - 1:00 PM"): the numeric value of
// the first two characters as the hour, of the two after the first ':' as the
// minute, and 12 more hours when "PM" begins four places after that ':' and
// the hour is below 12. Text without ':' gives 0:00.
ClockTime startOfTimes(std::string_view timesText);

// The time the next new item is proposed once the last row's times are set:
// its end, or its start when it has none, as hour 0..23 and minute. A row
// without times gives 0, 0 (no proposal).
ClockTime nextProposal(std::string_view timesText);

// The time the bars of a new item start at: the proposal when its hour is not
// 0, else 07:30 AM (so an item ending in the midnight hour proposes nothing).
ClockTime proposedStart(int nextStartHour, int nextStartMinute);

// The end is refused when it lies before the start; an equal end is accepted.
bool endBeforeStart(ClockTime start, ClockTime end);

// The alarm time adjust minutes before the start in timesText; none when it
// would fall on the day before.
std::optional<ClockTime> alarmTimeFor(std::string_view timesText, int adjust);
// The stored alarm time text: clock text padded with blanks to 8 characters.
std::string alarmTimeText(ClockTime alarm);

// The time panel's prompt.
enum class TimePrompt { start, end, done };
struct PromptLook {
    const char* text;
    int red, green, blue;
};
PromptLook promptLook(TimePrompt prompt);
// The help a click on the prompt shows: two numbered texts, each followed by
// an empty line; only the empty lines once the times are set.
std::string promptHelp(TimePrompt prompt);

// The refusal for a click on the alarm or note picture of a row without times.
enum class RowPicture { alarm, note };
std::string rowWithoutTimesMessage(bool timePanelOpen, RowPicture picture);

} // namespace td
