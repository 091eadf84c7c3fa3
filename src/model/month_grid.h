// The month grid of the calendars without their widgets: which of the 42 day
// cells shows which day, in which colour, alignment and visibility, and which
// day the calendar window's schedule panel loads with it. The calendar window
// and the small calendar clock lay out their months with it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/dates.h"
#include "model/names_and_colours.h"

namespace td {

inline constexpr int kGridCells = 42;       // cells 1..42, row by row, Sunday first
inline constexpr int kFullRowCells = 35;    // cells 36..42 form the half-height sixth row
inline constexpr int kNoSelectedCell = -99; // selectedCell when no cell is selected
inline constexpr int kWeekendColour = 8;    // grey: the Sunday and Saturday columns

enum class CellAlignment { middle, top };

struct GridCell {
    int day = 0; // 0: the cell shows no day
    int colour = plainDayColor;
    CellAlignment alignment = CellAlignment::middle;
    bool visible = true;
    bool outline = false; // on for today's cell only
};

// What the special events and holidays put on one day of the shown month.
enum class EventMark { none, holiday, specialEvent };

struct MonthGridRequest {
    int shownYear = kFirstCalendarYear;
    int shownMonth = 1;
    int highlightDay = 1;
    // The month whose highlightDay is today's cell: the current month, or
    // January 1990 while the sample schedule is brought up.
    int referenceYear = kFirstCalendarYear;
    int referenceMonth = 1;
};

struct MonthGrid {
    std::array<GridCell, kGridCells + 1> cells{}; // index 1..42; 0 unused
    int firstCellOffset = 0;                      // empty cells before day 1, 0..6
    int dayCount = 0;
    // The day the schedule panel holds: highlightDay of the shown month,
    // rolled over into the next month when the month is shorter.
    int selectedDateSerial = 0;
    // The cell of highlightDay when the shown month is the reference month
    // (it is then the selected cell); 0 otherwise.
    int highlightCell = 0;
};

// Lays out and colours the grid. marks holds one entry per day of the shown
// month (element day - 1); missing entries are days without events.
MonthGrid fillMonthGrid(const MonthGridRequest& request, const std::vector<EventMark>& marks);

// The colour a cell has before any day is put in it.
int restingCellColour(int cell);
// The cell's caption: the day number, or empty.
std::string cellCaption(const GridCell& cell);

// The moves of the grid's keyboard day, as date pickers know them: a day,
// a week, a month or a year back or on, the first or last day of the month.
enum class DayMove {
    dayBack,
    dayOn,
    weekBack,
    weekOn,
    monthBack,
    monthOn,
    yearBack,
    yearOn,
    firstOfMonth,
    lastOfMonth
};
// The day a move leads to. Moves by months and years keep the day of the
// month, or take the last day of a shorter month; none leads out of the
// calendar's years (nullopt).
std::optional<CivilDate> movedDay(const CivilDate& from, DayMove move);

// "Return To: Dec 19, 2026": the caption of the "Return To:" shape for today.
std::string returnToCaption(const CivilDate& today);
// "Day 19": the schedule panel's day label.
std::string scheduleDayCaption(int day);

} // namespace td
