// The small calendar clock's rules that need no window: which month it shows,
// the 42 day cells with their captions and colours, the event text of a day,
// and the clock's face made from the system's time text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/month_grid.h"

namespace td {

// The month the overview asks the small calendar to show; 0 means the current
// month. The small calendar stores the To Do window's month here while it
// follows that window.
struct SmallCalendarState {
    int genCalMonth = 0;
    int genCalYear = 0;
};

struct ShownMonth {
    int year = 2000;
    int month = 1;
    friend bool operator==(const ShownMonth&, const ShownMonth&) = default;
};

// (genCalMonth, genCalYear) when genCalMonth is not 0, else the current month;
// the To Do window's month instead while that window is set up, which is then
// also stored into genCalMonth and genCalYear.
ShownMonth smallCalendarMonth(SmallCalendarState& state, ShownMonth current, bool toDoReady,
                              ShownMonth toDoMonth);

inline constexpr int kMonthCells = kGridCells;

struct DayCell {
    int day = 0;           // 0: an empty cell
    int colour = 7;        // palette number
    bool outline = false;  // today
    bool alignTop = false; // the cell lies under a sixth-row cell
    bool visible = true;   // cells 36..42 only when the month needs them
    friend bool operator==(const DayCell&, const DayCell&) = default;
};

// Which events fall on a day of the month.
struct DayMark {
    bool holiday = false;
    bool specialEvent = false;
};

// Cells 1..42 (index 0 unused), row by row, Sunday first: grey (8) for the
// Sunday and Saturday columns, light grey (7) elsewhere; today in todayColor
// with its outline when the month is the current one; a day with a special
// event in specialEventColor, one with only a holiday in holidayColor (a mark
// replaces today's colour). marks holds one entry per day of the month.
std::array<DayCell, kMonthCells + 1> smallCalendarCells(ShownMonth shown, int today,
                                                        const std::vector<DayMark>& marks);

// The clock as the small calendar shows it, from the system's time text
// ("3:45:12 PM", "10:05:09 am", "15:45:12"): up to the first ":", the minutes
// and seconds after it and, when the text ends in a day-half designator, a
// blank and the designator in capitals. A 24-hour text ends in the seconds
// and gets no designator. A text without ":" is shown as it is.
std::string clockFace(std::string_view systemTimeText);

} // namespace td
