// The schedule panel's rules that need no widget: which rows show, how the
// rows scroll, and offering a new empty row.
#pragma once

#include <optional>

#include "model/schedule.h"

namespace td {

inline constexpr int kScheduleRows = 40;         // rows 0..39; slot 40 is never shown
inline constexpr int kScheduleRowHeight = 405;   // twips
inline constexpr int kScheduleTitleHeight = 345; // twips: the title bar above the rows
inline constexpr int kScheduleRowsTop = 330;     // twips: the rows' place when a day is filled in
inline constexpr int kScheduleViewBottom =
    3525; // twips: the lowest the rows show, above the border
inline constexpr int kScheduleScrollMaximum = 2 * kScheduleRows - 14; // 66: row 33 at the top

// The slot holds times: the row is an item, not the empty row.
bool rowHasTimes(const DaySchedule& day, int row);

// How many rows the panel shows for the day: rows 0..lastRow, never more
// than the 40 there are (a file of 41 records gives lastRow 41); none when
// lastRow is none.
int shownRowCount(const DaySchedule& day);

// The scroll bar after a day has been filled in: enabled from 7 items on,
// and from 8 on scrolled to lastRow - 5; value empty leaves it as it was.
struct ScrollSetting {
    bool enabled = false;
    std::optional<int> value;
};
ScrollSetting scrollAfterFill(int lastRow);

// The top of the rows, in twips, for a scroll value: one step is half a row,
// rounded to the nearest twip with halves going to the even one.
int scheduleRowsTop(int scrollValue);

// The scroll value nearest to value at which row stands whole in the view,
// and the upper half of the row below it too when rowBelow (the empty row
// offered after an item just timed); value when no scrolling shows them.
int scrollShowingRow(int value, int row, bool rowBelow);

// Offers a new empty row after the last one when the last row has times.
// With all 40 rows holding items there is no row left to offer: lastRow
// becomes 40, the empty slot that is never shown.
struct AddedRow {
    int shownRow = -1; // the row to show, -1 for none
    bool enableScroll = false;
    std::optional<int> scrollValue;
};
AddedRow addScheduleRow(DaySchedule& day);

} // namespace td
