// The schedule panel's rows without their widgets.
#include "calendar/schedule_rows.h"

#include <algorithm>
#include <cmath>

namespace td {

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

AddedRow addScheduleRow(DaySchedule& day) {
    AddedRow added;
    if (day.lastRow < 0)
        day.lastRow = 0;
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
