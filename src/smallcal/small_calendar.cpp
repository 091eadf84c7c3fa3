// The small calendar clock's month, cells and clock face.
#include "smallcal/small_calendar.h"

#include <cctype>

#include "model/dates.h"
#include "model/month_grid.h"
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

std::array<DayCell, kMonthCells + 1> smallCalendarCells(ShownMonth shown, int today,
                                                        const std::vector<DayMark>& marks) {
    // Laid out as the calendar window's grid, with today as the highlighted day.
    const CivilDate now = civilFromSerial(today);
    MonthGridRequest request;
    request.shownYear = shown.year;
    request.shownMonth = shown.month;
    request.highlightDay = now.day;
    request.referenceYear = now.year;
    request.referenceMonth = now.month;
    std::vector<EventMark> eventMarks;
    eventMarks.reserve(marks.size());
    // A day carries one mark, so a special event wins over a holiday on the same day.
    for (const DayMark& mark : marks)
        eventMarks.push_back(mark.specialEvent ? EventMark::specialEvent
                             : mark.holiday    ? EventMark::holiday
                                               : EventMark::none);
    const MonthGrid grid = fillMonthGrid(request, eventMarks);
    std::array<DayCell, kMonthCells + 1> cells{};
    for (int c = 1; c <= kMonthCells; ++c) {
        const GridCell& g = grid.cells[c];
        cells[c] = {g.day, g.colour, g.outline, g.alignment == CellAlignment::top, g.visible};
    }
    return cells;
}

std::string clockFace(std::string_view text) {
    const auto p = text.find(':');
    if (p == std::string_view::npos)
        return std::string(text);
    auto part = [&](std::size_t from, std::size_t length) {
        // substr() throws when it starts past the end; with the check, "9:5" comes out as "9:5:"
        // instead.
        return from < text.size() ? std::string(text.substr(from, length)) : std::string();
    };
    // Positions count from the first colon: in "10:05:09 am" p is 2, the minutes start at 3 and
    // the seconds at 6.
    std::string face = std::string(text.substr(0, p)) + ":" + part(p + 1, 2) + ":" + part(p + 4, 2);
    // The day half: the last two characters, when they are letters.
    if (text.size() >= 2 && text.size() > p + 6) {
        // unsigned char first, as std::isalpha() is undefined for negative values, which bytes of
        // UTF-8 text may be.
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
