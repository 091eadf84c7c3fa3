// What a screen reader says for the calendar's day cells and schedule rows:
// the day, its holiday or special event, its items and whether it is the
// selected one; the times, icon, alarm and note of an item. Texts in UTF-8.
#pragma once

#include <string>

#include "model/schedule.h"

namespace td {

struct DayCellFacts {
    int date = 0; // dateSerial of the day; 0: the cell shows no day
    std::string holiday;
    std::string specialEvent;
    int items = 0; // items with times on the day
    bool today = false;
    bool selected = false;
};

// "Tuesday 15 December 2026, today, holiday: Christmas, 3 items, selected";
// "No day" for a cell that shows none.
std::string dayCellSpokenText(const DayCellFacts& cell);

// The items of a day that have times: what the day's schedule rows show.
int itemsWithTimes(const DaySchedule& day);

// A schedule row and its parts, as they are told. iconTitle is the title of
// the item's icon ("Meeting"), empty when the icon has none.
struct ScheduleRowTexts {
    // "10:00 AM - 11:00 AM, icon: Meeting, alarm at 09:45 AM, note: Bring the
    // plans"; "Empty row: no times set" for the row offered for a new item.
    std::string row;
    std::string times; // the banner
    std::string icon;  // the icon square
    std::string alarm; // the alarm picture
    std::string note;  // the note picture
};
ScheduleRowTexts scheduleRowSpokenTexts(const ScheduleItem& item, const std::string& iconTitle);

} // namespace td
