// The small calendar clock's month, cells and clock face.
#include "smallcal/small_calendar.h"

#include <cctype>

#include "model/dates.h"
#include "model/names_and_colours.h"

namespace td {

ShownMonth smallCalendarMonth(SmallCalendarState& state, ShownMonth current, bool toDoReady,
                              ShownMonth toDoMonth) {
    if (toDoReady) {
        state.genCalMonth = toDoMonth.month;
        state.genCalYear = toDoMonth.year;
        return toDoMonth;
    }
    if (state.genCalMonth >= 1 && state.genCalMonth <= 12)
        return {state.genCalYear, state.genCalMonth};
    return current;
}

int cellOfDay(ShownMonth shown, int day) {
    const int offset = weekdayOf(dateSerial(shown.year, shown.month, 1)) - 1;
    return day + offset;
}

std::array<DayCell, kMonthCells + 1> smallCalendarCells(ShownMonth shown, int today,
                                                        const std::vector<DayMark>& marks) {
    std::array<DayCell, kMonthCells + 1> cells{};
    for (int c = 1; c <= kMonthCells; ++c) {
        const int column = (c - 1) % 7;
        cells[c].colour = column == 0 || column == 6 ? 8 : plainDayColor;
        cells[c].visible = c <= 35;
    }
    const int days = daysInMonth(shown.year, shown.month);
    for (int d = 1; d <= days; ++d) {
        const int c = cellOfDay(shown, d);
        cells[c].day = d;
        if (c > 35) {
            cells[c].visible = true;
            cells[c - 7].alignTop = true;
        }
    }
    const CivilDate now = civilFromSerial(today);
    if (now.year == shown.year && now.month == shown.month) {
        DayCell& cell = cells[cellOfDay(shown, now.day)];
        cell.colour = todayColor;
        cell.outline = true;
    }
    for (int d = 1; d <= days && d <= static_cast<int>(marks.size()); ++d) {
        const DayMark& mark = marks[static_cast<std::size_t>(d - 1)];
        DayCell& cell = cells[cellOfDay(shown, d)];
        if (mark.specialEvent)
            cell.colour = specialEventColor;
        else if (mark.holiday)
            cell.colour = holidayColor;
    }
    return cells;
}

std::string clockFace(std::string_view text) {
    const auto p = text.find(':');
    if (p == std::string_view::npos)
        return std::string(text);
    auto part = [&](std::size_t from, std::size_t length) {
        return from < text.size() ? std::string(text.substr(from, length)) : std::string();
    };
    std::string face = std::string(text.substr(0, p)) + ":" + part(p + 1, 2) + ":" + part(p + 4, 2);
    // The day half: the last two characters, when they are letters.
    if (text.size() >= 2 && text.size() > p + 6) {
        const auto a = static_cast<unsigned char>(text[text.size() - 2]);
        const auto b = static_cast<unsigned char>(text[text.size() - 1]);
        if (std::isalpha(a) && std::isalpha(b)) {
            face += ' ';
            face += static_cast<char>(std::toupper(a));
            face += static_cast<char>(std::toupper(b));
        }
    }
    return face;
}

} // namespace td
