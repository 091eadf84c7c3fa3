// The editing panels' rules without their widgets.
#include "calendar/item_times.h"

namespace td {

namespace {

// An empty line after a text: two line breaks.
constexpr const char* kEmptyLine = "\r\r";

// Positions are counted from the first ':', so of a range such as "12:30 PM - 1:00 PM" only the
// start is read; nextProposal cuts the start off to read the end.
ClockTime readClockTime(std::string_view text) {
    ClockTime t;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return t;
    t.hour = numericValue(text.substr(0, 2));
    t.minute = numericValue(text.substr(colon + 1, 2));
    // The length test comes first because substr throws when its start lies past the end of the
    // text. In "1:00 PM" the ':' is at 1 and "PM" at 5, so hour 1 becomes 13; 12 PM stays 12.
    if (text.size() >= colon + 6 && text.substr(colon + 4, 2) == "PM" && t.hour < 12)
        t.hour += 12;
    return t;
}

} // namespace

ClockTime startOfTimes(std::string_view timesText) {
    return readClockTime(timesText);
}

ClockTime nextProposal(std::string_view timesText) {
    if (timesText.empty())
        return {};
    const auto dash = timesText.find(" - ");
    // The 3 skips the separator itself: in "12:30 PM - 1:00 PM" it is found at 8, and the text
    // from 11 on gives 13:00.
    return readClockTime(dash == std::string_view::npos ? timesText : timesText.substr(dash + 3));
}

ClockTime proposedStart(int nextStartHour, int nextStartMinute) {
    // Hour 0 means no proposal, and the minute is then dropped too: 0:45 becomes 7:30.
    if (nextStartHour != 0)
        return {nextStartHour, nextStartMinute};
    return {7, 30};
}

bool endBeforeStart(ClockTime start, ClockTime end) {
    // Minutes decide only within the same hour, so 9:50 to 10:10 passes. Both times count as one
    // day: 23:00 to 1:00 is refused.
    if (end.hour != start.hour)
        return end.hour < start.hour;
    return end.minute < start.minute;
}

std::optional<ClockTime> alarmTimeFor(std::string_view timesText, int adjust) {
    const ClockTime start = startOfTimes(timesText);
    const int minutes = start.hour * 60 + start.minute - adjust;
    // Tested before the split into hours and minutes, since division rounds toward zero: 0:10 less
    // 15 is -5, which would give hour 0 and minute -5. Exactly 0 is still a valid alarm at
    // midnight; 12:30 PM less 45 is 705, so 11:45.
    if (minutes < 0)
        return std::nullopt;
    return ClockTime{minutes / 60, minutes % 60};
}

std::string alarmTimeText(ClockTime alarm) {
    std::string text = clockText(alarm.hour, alarm.minute);
    // The sizes are unsigned, so for a text longer than 8 the difference would wrap to a huge
    // count.
    if (text.size() < 8)
        text.append(8 - text.size(), ' ');
    return text;
}

PromptLook promptLook(TimePrompt prompt) {
    switch (prompt) {
    case TimePrompt::start:
        return {"When will this item start?", 0, 192, 0};
    case TimePrompt::end:
        return {"Set an End Time (optional)", 192, 0, 0};
    case TimePrompt::done:
        break;
    }
    return {"Select Exit", 128, 0, 0};
}

std::string promptHelp(TimePrompt prompt) {
    std::string first, second;
    switch (prompt) {
    case TimePrompt::start:
        // "Beginnig" and the two blanks after "time." are the program's own.
        first = "1. Set the Beginnig time for the event you are scheduling by moving the Hours and "
                "Minutes scroll bars to the applicable time, then press the Set Time button.";
        second = "2. Each event must occur at a time.  If you are not concerned with a time for an "
                 "event, press the Set Time button and don't be concerned with the time assigned.";
        break;
    case TimePrompt::end:
        first = "1. Set the time the event you are scheduling should be finished by moving the "
                "Hours and Minutes scroll bars to the applicable time, then press the Set Time "
                "button.";
        second = "2. THIS STEP IS OPTIONAL.  If you are not scheduling a time block or are not "
                 "concerned with the time an event will end, click the Exit button.";
        break;
    case TimePrompt::done:
        break;
    }
    // Both breaks are added even when the texts are empty, so done gives just four '\r'.
    return first + kEmptyLine + second + kEmptyLine;
}

std::string rowWithoutTimesMessage(bool timePanelOpen, RowPicture picture) {
    const std::string first =
        timePanelOpen
            ? "1. Set a start time for this scheduled item."
            : "1. Click the empty blue banner to set a start time for this scheduled item.";
    const std::string second = picture == RowPicture::alarm
                                   ? "2. Can't set an alarm time without a start time."
                                   : "2. Can't attach a note without a start time.";
    return first + kEmptyLine + second;
}

} // namespace td
