// What the calendar window asks of the picture area it holds. The picture
// windows provide it and the shell hands it to the calendar, so the calendar
// needs no picture widget of its own.
#pragma once

namespace td {

class CalendarPictures {
public:
    virtual ~CalendarPictures() = default;

    // The month slider has changed: the month picture timer runs.
    virtual void monthShown(int month) = 0;
    // A day cell (1..42) was chosen or today's cell was filled: with own
    // pictures, the picture for that cell.
    virtual void dayCellChosen(int cell) = 0;
    // The calendar became active: the last picture restored, the picture shown.
    virtual void windowActivated() = 0;
    // The calendar is being closed: the picture's file is remembered.
    virtual void windowUnloading() = 0;
    // Before a window that covers the calendar: the picture hidden without a
    // transition; forgetName also empties its file name.
    virtual void hideForWindow(bool forgetName) = 0;
    // The day overview opens from a day: the own-picture timer stops.
    virtual void overviewOpening() = 0;
    // The watercolour panel, from the menu entry, and hidden when the pointer
    // moves over other parts of the calendar.
    virtual void showVeyPanel() = 0;
    virtual void hideVeyPanel() = 0;
};

} // namespace td
