// The day overview's rules that need no window: the days of a month as its
// day buttons count them, the steps of "- Month" and "Month +", the rows made
// from the overview table, the caption, and the arithmetic of the compact and
// expanded row layouts.
#pragma once

#include <array>
#include <string>

#include "model/schedule.h"

namespace td {

// The days of a month as the day buttons show them: the calendar's own
// months, so February has 29 days in a leap year only (not in 1900).
int overviewMonthLength(int year, int month);

struct OverviewMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const OverviewMonth&, const OverviewMonth&) = default;
};

// One step of the month buttons: forward (+1) after December comes January of
// the next year, but never past 2097 (December 2097 goes to January 2097);
// back (-1) before January comes December of the year before, but never
// before 1897 (January 1897 goes to December 1897).
OverviewMonth stepOverviewMonth(OverviewMonth from, int direction);

// What one row of the overview shows.
struct OverviewRow {
    bool shown = false;
    std::string startText; // the first 8 characters of the item's times
    std::string endText;   // from two characters after the first "-" to the end
    int iconIndex = 0;
    bool alarmOn = false;
    std::string noteText; // as stored, blanks and all
    friend bool operator==(const OverviewRow&, const OverviewRow&) = default;
};

// Row i for slot i, for the slots 0..count-1; a slot whose times begin with a
// character that sorts after "9" stays hidden.
OverviewRow overviewRow(const TableSlot& slot);
std::array<OverviewRow, kScheduleSlots> overviewRows(const OverviewTable& table);
// The index of the last row with an item, -1 when the table is empty.
int overviewLastRow(const OverviewTable& table);

// "Schedule for - January 31, 1990".
std::string overviewCaption(int year, int month, int day);

// The rows' layout, in twips; screenHeight is the screen's height in twips.
struct OverviewLayout {
    int rowHeight = 0;  // row i stands at i * rowHeight
    int noteHeight = 0; // the note box's height
    bool stretchPictures = false;
    int panelHeight = 0; // ssp_overview's height
    bool scrollEnabled = false;
    int scrollMax = 0;
    int largeChange = 0;
    int smallChange = 0;
    friend bool operator==(const OverviewLayout&, const OverviewLayout&) = default;
};
OverviewLayout overviewLayout(bool compact, int lastRow, int screenHeight);

// The highest value of a scroll bar.
inline constexpr int kOverviewScrollLimit = 32000;

} // namespace td
