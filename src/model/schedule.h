// A day's schedule in memory: the day shown in the calendar, and the read-only
// copies that the alarm monitor and the day overview load.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace td {

inline constexpr int kScheduleSlots = 41; // slots 0..40; the panel shows rows 0..39
inline constexpr int kNoRow = -1;         // lastRow when no row is shown
inline constexpr int kDayItems = 40;      // the items a day loads into its slots

struct ScheduleItem {
    std::string itemTimesText;              // "07:30 AM" or "07:30 AM - 12:30 PM"; empty = no time
    std::int16_t iconIndex = 0;             // 0..18
    std::int16_t alarmOn = 0;               // -1 or 0
    std::string alarmTimeText = "        "; // exactly 8 characters
    std::int16_t alarmAdjust = 0;           // 0..59 minutes before the start
    std::string noteText;                   // up to 200 characters
    friend bool operator==(const ScheduleItem&, const ScheduleItem&) = default;
};

struct DaySchedule {
    int date = 0; // dateSerial of the day
    std::array<ScheduleItem, kScheduleSlots> items{};
    int lastRow = kNoRow;
    // The records of the day's file after its first 40 items, byte for byte:
    // more than the calendar can show, and written back unchanged after the
    // items, so that no item of a long day is lost by an edit of another.
    std::string heldBack;
    // False when the file was longer than any day file is read: what was
    // not read would be lost, so such a day is never written (unless emptied).
    bool wholeFile = true;
};

// Days whose save failed, each as it was to be written. They outlive the
// calendar window, so the day shows as the user left it when it is shown
// again, and a later save can still write it.
using UnsavedDays = std::map<int, DaySchedule>;

// One slot of the alarm or overview copy of a day file.
struct TableSlot {
    std::string itemTimesText; // the stored 19 characters
    std::int16_t iconIndex = 0;
    std::int16_t alarmOn = 0;  // -1 when the stored field is non-zero
    std::string alarmTimeText; // the stored 8 characters
    std::string noteText;      // the stored 200 characters padded with blanks to 500
};

struct ScheduleTable {
    std::array<TableSlot, kScheduleSlots> entries{};
    int count = 0; // records read
};
using AlarmTable = ScheduleTable;
using OverviewTable = ScheduleTable;

// Snooze minutes per slot, owned by the alarm monitor and carried along when
// the items of a day are re-ordered.
using SnoozeTable = std::array<std::int16_t, kScheduleSlots>;

// Empties every slot (and the records held back) and hides every row.
void clearDaySchedule(DaySchedule& day);
// Orders slots 0..last by start time: the midnight hour first, the noon hour
// after 11 AM, then 1 PM .. 11 PM, items without times last; equal times keep
// the order of the text of their former index. snoozeMinutes moves with them.
void arrangeTimePanels(DaySchedule& day, int last, SnoozeTable& snoozeMinutes);
// Slots 0..last already stand in the order arrangeTimePanels gives, equal
// start times in any order among themselves.
bool inTimeOrder(const DaySchedule& day, int last);

} // namespace td
