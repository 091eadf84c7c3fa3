// What a screen reader says for the calendar's day cells and schedule rows.
#include "calendar/spoken_texts.h"

#include <array>

#include "model/dates.h"
#include "model/names_and_colours.h"

namespace td {

namespace {

// Builds the sentences read aloud from plain facts and keeps nothing between calls. Stored fields
// pass through trimmed first, so one holding only blanks counts as absent. A day cell grows one
// sentence in a fixed order, while a schedule row first gets its separate part texts and then
// joins the same pieces into the whole row. Sunday stands at index 1 of the weekday table, behind
// an empty entry.
const std::array<const char*, 8> kWeekdayNames = {"",          "Sunday",   "Monday", "Tuesday",
                                                  "Wednesday", "Thursday", "Friday", "Saturday"};

// The text without the blanks around it (stored fields are padded).
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string itemCount(int items) {
    if (items == 0)
        return "no items";
    if (items == 1)
        return "1 item";
    return std::to_string(items) + " items";
}

} // namespace

std::string dayCellSpokenText(const DayCellFacts& cell) {
    // Date 0 is answered before the date conversion and the name lookups, which need a real day.
    if (cell.date == 0)
        return "No day";
    const CivilDate d = civilFromSerial(cell.date);
    std::string text = std::string(kWeekdayNames[weekdayOf(cell.date)]) + " " +
                       std::to_string(d.day) + " " + monthNames[d.month] + " " +
                       std::to_string(d.year);
    if (cell.today)
        text += ", today";
    if (const std::string holiday = trimmed(cell.holiday); !holiday.empty())
        text += ", holiday: " + holiday;
    if (const std::string event = trimmed(cell.specialEvent); !event.empty())
        text += ", special event: " + event;
    text += ", " + itemCount(cell.items);
    if (cell.selected)
        text += ", selected";
    return text;
}

int itemsWithTimes(const DaySchedule& day) {
    int items = 0;
    // lastRow is itself included, so a value of 2 looks at rows 0, 1 and 2; the second bound keeps
    // a larger value inside the array.
    for (int row = 0; row <= day.lastRow && row < kScheduleSlots; ++row) {
        if (!trimmed(day.items[row].itemTimesText).empty())
            ++items;
    }
    return items;
}

ScheduleRowTexts scheduleRowSpokenTexts(const ScheduleItem& item, const std::string& iconTitle) {
    ScheduleRowTexts t;
    const std::string times = trimmed(item.itemTimesText);
    const std::string alarmTime = trimmed(item.alarmTimeText);
    const std::string note = trimmed(item.noteText);
    // The row's picture shows the alarm on for -1 only.
    const bool alarm = item.alarmOn == -1;
    const std::string alarmSaid = alarmTime.empty() ? "alarm on" : "alarm at " + alarmTime;
    const bool icon = item.iconIndex > 0;
    // An icon without a title is told by its number, so index 7 gives "icon 7".
    const std::string iconName =
        !iconTitle.empty() ? iconTitle : "icon " + std::to_string(item.iconIndex);

    t.times = times.empty() ? "No times set" : times;
    t.icon = icon ? "Icon: " + iconName : "Icon: none";
    // The row uses the phrase in lower case; here its first letter is replaced, turning "alarm at
    // 09:45 AM" into "Alarm at 09:45 AM".
    t.alarm = alarm ? "A" + alarmSaid.substr(1) : "Alarm: off";
    t.note = note.empty() ? "Note: none" : "Note: " + note;

    if (times.empty()) {
        // The part texts are already filled in; only the row sentence leaves out icon, alarm and
        // note.
        t.row = "Empty row: no times set";
        return t;
    }
    t.row = times;
    if (icon)
        t.row += ", icon: " + iconName;
    if (alarm)
        t.row += ", " + alarmSaid;
    if (!note.empty())
        t.row += ", note: " + note;
    return t;
}

} // namespace td
