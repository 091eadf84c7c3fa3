// The schedule panel's rows without their widgets.
#include "calendar/schedule_rows.h"

#include <algorithm>
#include <cmath>

namespace td {

// Works out from a DaySchedule and plain numbers which rows show and where the scroll bar goes;
// only addScheduleRow changes the day, by moving lastRow. Times text that is not empty is what
// makes a slot an item. Positions are in twips, scroll values in half rows.
bool rowHasTimes(const DaySchedule& day, int row) {
    return row >= 0 && row < kScheduleSlots && !day.items[row].itemTimesText.empty();
}

int shownRowCount(const DaySchedule& day) {
    if (day.lastRow < 0)
        return 0;
    return std::min(day.lastRow + 1, kScheduleRows);
}

ScrollSetting scrollAfterFill(int lastRow) {
    ScrollSetting s;
    if (lastRow < 7)
        return s;
    s.enabled = true;
    if (lastRow > 7)
        s.value = std::min(lastRow - 5, kScheduleScrollMaximum);
    return s;
}

int scheduleRowsTop(int scrollValue) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::lrint(kScheduleTitleHeight - scrollValue * 202.5));
}

// With the bar at 0, row 7 ends at 345 + 8 * 405 = 3585, past 3525, so 1 is tried and fits. If
// half of row 8 must show too, the answer is 2.
int scrollShowingRow(int value, int row, bool rowBelow) {
    auto shows = [row](int v, bool withBelow) {
        const int top = scheduleRowsTop(v) + row * kScheduleRowHeight;
        const int bottom = top + kScheduleRowHeight;
        return top >= kScheduleTitleHeight && bottom <= kScheduleViewBottom &&
               (!withBelow || bottom + kScheduleRowHeight / 2 <= kScheduleViewBottom);
    };
    // The second pass gives up the row below when both cannot be shown.
    for (const bool withBelow : {rowBelow, false}) {
        // Outwards from value: the least movement that shows the rows.
        for (int step = 0; step <= kScheduleScrollMaximum; ++step) {
            for (const int v : {value - step, value + step}) {
                if (v >= 0 && v <= kScheduleScrollMaximum && shows(v, withBelow))
                    return v;
            }
        }
    }
    return value;
}

AddedRow addScheduleRow(DaySchedule& day) {
    AddedRow added;
    if (day.lastRow < 0)
        day.lastRow = 0;
    // The bound is tested first, so once lastRow is 40 it grows no further.
    if (day.lastRow < kScheduleRows && rowHasTimes(day, day.lastRow)) {
        ++day.lastRow;
        added.enableScroll = day.lastRow > 6;
        if (day.lastRow > 7)
            added.scrollValue = std::min(day.lastRow - 3, kScheduleScrollMaximum);
    }
    if (day.lastRow < kScheduleRows)
        added.shownRow = day.lastRow;
    return added;
}

} // namespace td
