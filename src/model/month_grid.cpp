// Laying out and colouring the month grid.
#include "model/month_grid.h"

#include <algorithm>

namespace td {

// Works out a month as 42 numbered cells, along with the captions and the date steps that go with
// it. fillMonthGrid puts each day in the cell whose number is the day plus the empty cells before
// day 1. Colours go on in layers, column colour first, then today's, then the event's, so the
// order of the loops decides which one wins. Month arithmetic leans on dateSerial's rollover, and
// no state is kept between calls.
int restingCellColour(int cell) {
    // Cells count from 1, so the 1 comes off first: cell 7 gives column 6 and cell 8 gives column
    // 0.
    const int column = (cell - 1) % 7; // 0 = Sunday, 6 = Saturday
    return column == 0 || column == 6 ? kWeekendColour : plainDayColor;
}

MonthGrid fillMonthGrid(const MonthGridRequest& request, const std::vector<EventMark>& marks) {
    MonthGrid grid;
    for (int cell = 1; cell <= kGridCells; ++cell) {
        GridCell& c = grid.cells[cell];
        c.colour = restingCellColour(cell);
        c.visible = cell <= kFullRowCells;
    }

    const int year = request.shownYear;
    const int month = request.shownMonth;
    grid.selectedDateSerial = dateSerial(year, month, request.highlightDay);
    const int first = dateSerial(year, month, 1);
    // In December month + 1 is 13, which dateSerial takes as January of the next year, so the
    // difference is still 31.
    grid.dayCount = dateSerial(year, month + 1, 1) - first;
    grid.firstCellOffset = weekdayOf(first) - 1;

    for (int d = 1; d <= grid.dayCount; ++d) {
        // The highest cell reached is 31 + 6 = 37, so the index stays inside the array and the
        // sixth row holds two days at most.
        const int cell = d + grid.firstCellOffset;
        grid.cells[cell].day = d;
        if (cell > kFullRowCells) {
            // The sixth row covers the lower half of the fifth: the number of
            // the fifth-row cell above moves to its top.
            grid.cells[cell].visible = true;
            // With 31 days from a Saturday, day 30 falls in cell 36 and pushes day 23 in cell 29
            // to the top.
            grid.cells[cell - 7].alignment = CellAlignment::top;
        }
    }

    if (request.referenceYear == year && request.referenceMonth == month) {
        const int cell = request.highlightDay + grid.firstCellOffset;
        if (cell >= 1 && cell <= kGridCells) {
            grid.cells[cell].colour = todayColor;
            grid.cells[cell].outline = true;
            grid.highlightCell = cell;
        }
    }

    // The event colours replace today's yellow; the outline stays.
    const int marked = std::min<int>(grid.dayCount, static_cast<int>(marks.size()));
    for (int d = 1; d <= marked; ++d) {
        GridCell& c = grid.cells[d + grid.firstCellOffset];
        if (marks[d - 1] == EventMark::specialEvent)
            c.colour = specialEventColor;
        else if (marks[d - 1] == EventMark::holiday)
            c.colour = holidayColor;
    }
    return grid;
}

std::string cellCaption(const GridCell& cell) {
    return cell.day > 0 ? std::to_string(cell.day) : std::string();
}

std::string returnToCaption(const CivilDate& today) {
    return "Return To: " + monthAbbrevs[today.month] + " " + std::to_string(today.day) + ", " +
           std::to_string(today.year);
}

std::string scheduleDayCaption(int day) {
    return "Day " + std::to_string(day);
}

std::optional<CivilDate> movedDay(const CivilDate& from, DayMove move) {
    // Rolls the month over from day 1 before limiting the day: 31 March moved back a month becomes
    // the last day of February, where passing day 31 to dateSerial would land in March again.
    const auto keepingDay = [&](int year, int month) {
        const int serial = dateSerial(year, month, 1);
        const CivilDate first = civilFromSerial(serial);
        return CivilDate{first.year, first.month,
                         std::min(from.day, daysInMonth(first.year, first.month))};
    };
    const int serial = dateSerial(from.year, from.month, from.day);
    CivilDate to;
    switch (move) {
    case DayMove::dayBack:
        to = civilFromSerial(serial - 1);
        break;
    case DayMove::dayOn:
        to = civilFromSerial(serial + 1);
        break;
    case DayMove::weekBack:
        to = civilFromSerial(serial - 7);
        break;
    case DayMove::weekOn:
        to = civilFromSerial(serial + 7);
        break;
    case DayMove::monthBack:
        to = keepingDay(from.year, from.month - 1);
        break;
    case DayMove::monthOn:
        to = keepingDay(from.year, from.month + 1);
        break;
    case DayMove::yearBack:
        to = keepingDay(from.year - 1, from.month);
        break;
    case DayMove::yearOn:
        to = keepingDay(from.year + 1, from.month);
        break;
    case DayMove::firstOfMonth:
        to = {from.year, from.month, 1};
        break;
    case DayMove::lastOfMonth:
        to = {from.year, from.month, daysInMonth(from.year, from.month)};
        break;
    }
    // Checked on the result, so one day on from 31 December 2097 gives nullopt.
    if (to.year < kFirstCalendarYear || to.year > kLastCalendarYear)
        return std::nullopt;
    return to;
}

} // namespace td
