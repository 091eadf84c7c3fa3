// The calendar window's rules without its widgets: the month grid, the
// schedule rows and their scrolling, and which day file the shown day is
// saved to, and when.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "calendar/schedule_rows.h"
#include "calendar/shown_day.h"
#include "model/dates.h"
#include "model/month_grid.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/temp_folder.h"

namespace {

using td::CellAlignment;
using td::EventMark;
using td::MonthGrid;
using td::SaveRule;
using td::ShownDay;

// Day files are named by the day's serial number in plain decimal, so 45000 gives "45000.cdy". The
// result is a bare name, which the callers join to a folder through TempFolder.
std::string dayFile(int date) {
    return std::to_string(date) + ".cdy";
}

// --- the moves of the grid's keys --------------------------------------------

struct MoveCase {
    const char* name;
    td::CivilDate from;
    td::DayMove move;
    std::optional<td::CivilDate> to; // nullopt: beyond the calendar's years
};

class DayMoves : public testing::TestWithParam<MoveCase> {};

// The presence check is an ASSERT and must come first: it ends the test on a mismatch, so a set
// `to` guarantees that `c.to` is set as well before it is dereferenced below.
TEST_P(DayMoves, LeadToTheirDay) {
    const MoveCase& c = GetParam();
    const std::optional<td::CivilDate> to = td::movedDay(c.from, c.move);
    ASSERT_EQ(to.has_value(), c.to.has_value());
    if (to) {
        EXPECT_EQ(to->year, c.to->year);
        EXPECT_EQ(to->month, c.to->month);
        EXPECT_EQ(to->day, c.to->day);
    }
}

using M = td::DayMove;
// The cases fix two rules. A month or year step to a month without that day lands on its last day:
// 31 January 2026 becomes 28 February, and 29 February 2028 becomes 28 February 2029. A step out
// of the years 1897 to 2097 gives no day at all instead of the nearest one: 27 December 2097 plus
// a week would be 3 January 2098, hence nullopt, while 24 December plus a week is still 31
// December 2097.
INSTANTIATE_TEST_SUITE_P(
    Keys, DayMoves,
    testing::Values(
        MoveCase{"dayOnAcrossTheYear", {2026, 12, 31}, M::dayOn, td::CivilDate{2027, 1, 1}},
        MoveCase{
            "dayBackIntoFebruaryOfALeapYear", {2028, 3, 1}, M::dayBack, td::CivilDate{2028, 2, 29}},
        MoveCase{"weekBackAcrossTheMonth", {2026, 12, 3}, M::weekBack, td::CivilDate{2026, 11, 26}},
        MoveCase{"weekOn", {2026, 12, 28}, M::weekOn, td::CivilDate{2027, 1, 4}},
        MoveCase{"monthOnToAShorterMonth", {2026, 1, 31}, M::monthOn, td::CivilDate{2026, 2, 28}},
        MoveCase{
            "monthBackAcrossTheYear", {2027, 1, 15}, M::monthBack, td::CivilDate{2026, 12, 15}},
        MoveCase{"yearOnFrom29February", {2028, 2, 29}, M::yearOn, td::CivilDate{2029, 2, 28}},
        MoveCase{"yearBack", {2026, 12, 15}, M::yearBack, td::CivilDate{2025, 12, 15}},
        MoveCase{"firstOfMonth", {2026, 12, 15}, M::firstOfMonth, td::CivilDate{2026, 12, 1}},
        MoveCase{"lastOfFebruary1900", {1900, 2, 3}, M::lastOfMonth, td::CivilDate{1900, 2, 28}},
        MoveCase{"firstDayBack", {1897, 1, 1}, M::dayBack, std::nullopt},
        MoveCase{"firstWeekBack", {1897, 1, 6}, M::weekBack, std::nullopt},
        MoveCase{"firstMonthBack", {1897, 1, 20}, M::monthBack, std::nullopt},
        MoveCase{"firstYearBack", {1897, 12, 20}, M::yearBack, std::nullopt},
        MoveCase{"firstYearMonthBack", {1897, 2, 20}, M::monthBack, td::CivilDate{1897, 1, 20}},
        MoveCase{"lastDayOn", {2097, 12, 31}, M::dayOn, std::nullopt},
        MoveCase{"lastWeekOn", {2097, 12, 27}, M::weekOn, std::nullopt},
        MoveCase{"lastMonthOn", {2097, 12, 1}, M::monthOn, std::nullopt},
        MoveCase{"lastYearOn", {2097, 1, 1}, M::yearOn, std::nullopt},
        MoveCase{"lastYearWeekOn", {2097, 12, 24}, M::weekOn, td::CivilDate{2097, 12, 31}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// --- the month grid ----------------------------------------------------------

struct GridCase {
    const char* name;
    int year, month;
    // Cells count from 1 at the left of the top row, and the leftmost column is Sunday, so a month
    // starting on a Saturday has 7 here.
    int firstCell; // the cell of day 1
    int days;
};

class MonthGridLayout : public testing::TestWithParam<GridCase> {};

TEST_P(MonthGridLayout, DaysFillTheirCellsAndTheSixthRowShowsWhenNeeded) {
    const GridCase& c = GetParam();
    // The reference month is January 1990, which is none of the tested months, so no cell can be
    // marked as today and the plain layout is checked alone.
    td::MonthGridRequest request{c.year, c.month, 1, 1990, 1};
    const MonthGrid grid = td::fillMonthGrid(request, {});
    // The offset is what is added to a day to get its cell, hence one less than the cell of day 1.
    // For August 2026 it is 6, so day 31 is in cell 37.
    EXPECT_EQ(grid.firstCellOffset, c.firstCell - 1);
    EXPECT_EQ(grid.dayCount, c.days);
    // The cells are used from index 1 up to and including kGridCells.
    for (int cell = 1; cell <= td::kGridCells; ++cell) {
        const td::GridCell& g = grid.cells[cell];
        // This reverses the offset. With day 1 in cell 7, cell 36 gives 30 and cell 37 gives 31,
        // while cell 38 gives 32 and so has no day; cells before the first give zero or less.
        const int day = cell - c.firstCell + 1;
        const bool hasDay = day >= 1 && day <= c.days;
        SCOPED_TRACE("cell " + std::to_string(cell));
        EXPECT_EQ(g.day, hasDay ? day : 0);
        EXPECT_EQ(td::cellCaption(g), hasDay ? std::to_string(day) : "");
        const int column = (cell - 1) % 7;
        // The two outer columns, Sunday and Saturday, have their own colour, and they keep it in
        // cells without a day too.
        EXPECT_EQ(g.colour, column == 0 || column == 6 ? 8 : 7);
        // Cells 36..42 show only for the days that need them, and push the
        // number of the cell above them to its top.
        const bool belowUsed = cell + 7 <= td::kGridCells && cell + 7 - c.firstCell + 1 <= c.days;
        // The first five rows are shown even where they hold no day, as in the four-row February
        // of 2015.
        EXPECT_EQ(g.visible, cell <= 35 || hasDay);
        // Adding 7 gives the cell directly below, and only cells 29 to 35 have one in the sixth
        // row. In August 2026 cells 29 and 30 sit above days 30 and 31 and move their number up;
        // cell 31 would sit above a day 32 and stays in the middle.
        EXPECT_EQ(g.alignment, cell <= 35 && belowUsed && cell + 7 > 35 ? CellAlignment::top
                                                                        : CellAlignment::middle);
        EXPECT_FALSE(g.outline);
    }
    EXPECT_EQ(grid.highlightCell, 0);
    EXPECT_EQ(grid.selectedDateSerial, td::dateSerial(c.year, c.month, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Months, MonthGridLayout,
    testing::Values(GridCase{"SaturdayFirstOf31Days", 2026, 8, 7, 31}, // cells 36, 37
                    GridCase{"FridayFirstOf31Days", 2027, 1, 6, 31},   // cell 36 only
                    GridCase{"February2097", 2097, 2, 6, 28},
                    GridCase{"January1897", 1897, 1, 6, 31},
                    GridCase{"FebruaryOf28FromSunday", 2015, 2, 1, 28}, // four rows
                    GridCase{"LeapFebruary", 2024, 2, 5, 29}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonthGrid, TodayIsYellowWithItsOutlineOnlyInTheReferenceMonth) {
    // 15 December 2026, a Tuesday: the 1st is a Tuesday too (cell 3).
    const MonthGrid shown = td::fillMonthGrid({2026, 12, 15, 2026, 12}, {});
    EXPECT_EQ(shown.highlightCell, 17);
    EXPECT_EQ(shown.cells[17].colour, td::todayColor);
    EXPECT_TRUE(shown.cells[17].outline);
    for (int cell = 1; cell <= td::kGridCells; ++cell) {
        if (cell != 17) {
            EXPECT_FALSE(shown.cells[cell].outline) << cell;
        }
    }
    // 1 November 2026 is a Sunday, so the offset is 0 and the 17th is in cell 17 again. The
    // highlight day alone must not mark it, because the month shown differs from the reference
    // month.
    const MonthGrid other = td::fillMonthGrid({2026, 11, 17, 2026, 12}, {});
    EXPECT_EQ(other.highlightCell, 0);
    EXPECT_EQ(other.cells[17 + other.firstCellOffset].colour, td::plainDayColor); // a Tuesday
    EXPECT_FALSE(other.cells[17 + other.firstCellOffset].outline);
}

// Marks are indexed from 0 by day, while cells are found by day plus offset, which is 2 for
// December 2026. So marks[14] is the 15th in cell 17, marks[19] the 20th in cell 22 and marks[24]
// the 25th in cell 27. The 20th also shows that an event colour wins over the Sunday colour.
TEST(MonthGrid, EventColoursReplaceTodaysYellowButNotItsOutline) {
    std::vector<EventMark> marks(31, EventMark::none);
    marks[14] = EventMark::holiday;      // the 15th, today
    marks[19] = EventMark::specialEvent; // the 20th, a Sunday
    marks[24] = EventMark::holiday;
    const MonthGrid grid = td::fillMonthGrid({2026, 12, 15, 2026, 12}, marks);
    EXPECT_EQ(grid.cells[17].colour, td::holidayColor);
    EXPECT_TRUE(grid.cells[17].outline);
    EXPECT_EQ(grid.cells[22].colour, td::specialEventColor);
    EXPECT_EQ(grid.cells[27].colour, td::holidayColor);
}

TEST(MonthGrid, HighlightDayBeyondTheMonthRollsIntoTheNext) {
    // highlightDay 31 shown in November: the schedule is that of 1 December.
    const MonthGrid grid = td::fillMonthGrid({2026, 11, 31, 2026, 12}, {});
    EXPECT_EQ(grid.selectedDateSerial, td::dateSerial(2026, 12, 1));
}

TEST(MonthGrid, Captions) {
    EXPECT_EQ(td::returnToCaption({2026, 12, 19}), "Return To: Dec 19, 2026");
    EXPECT_EQ(td::returnToCaption({1990, 1, 1}), "Return To: Jan 1, 1990");
    EXPECT_EQ(td::scheduleDayCaption(7), "Day 7");
}

// --- the schedule rows ---------------------------------------------------------

struct ScrollCase {
    // Index of the last row in use. After a day is loaded this is the empty row behind its items,
    // so seven items in rows 0 to 6 give 7.
    int lastRow;
    bool enabled;
    int value; // -1: left as it was
};

class ScrollAfterFill : public testing::TestWithParam<ScrollCase> {};

// Where a scroll value is set it is lastRow - 5: 8 gives 3, 12 gives 7 and 41 gives 36. At 7 the
// bar is enabled but its value is left alone, which the test tells apart from a value of 0 by
// means of the -1.
TEST_P(ScrollAfterFill, EnabledFromSevenItemsAndScrolledFromEight) {
    const ScrollCase& c = GetParam();
    const td::ScrollSetting s = td::scrollAfterFill(c.lastRow);
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.value.value_or(-1), c.value);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrollAfterFill,
                         testing::Values(ScrollCase{td::kNoRow, false, -1},
                                         ScrollCase{0, false, -1}, ScrollCase{6, false, -1},
                                         ScrollCase{7, true, -1}, ScrollCase{8, true, 3},
                                         ScrollCase{12, true, 7}, ScrollCase{41, true, 36}));

// The expected tops follow 345 - 202.5 * value, so a row is 405 high. Halves go to the even
// neighbour: -262.5 becomes -262, but -667.5 becomes -668. Rounding halves away from zero would
// break the first of these and pass the second. Row 33 reaches the top at step 66, two steps a
// row.
TEST(ScheduleRows, OneStepIsHalfARowRoundedToEven) {
    EXPECT_EQ(td::scheduleRowsTop(0), 345);
    EXPECT_EQ(td::scheduleRowsTop(1), 142); // 142.5
    EXPECT_EQ(td::scheduleRowsTop(2), -60);
    EXPECT_EQ(td::scheduleRowsTop(3), -262);    // -262.5
    EXPECT_EQ(td::scheduleRowsTop(5), -668);    // -667.5
    EXPECT_EQ(td::scheduleRowsTop(66), -13020); // row 33 at the top
    EXPECT_EQ(td::kScheduleScrollMaximum, 66);
}

struct InViewCase {
    const char* name;
    int value, row;
    // Whether the row under `row` has to come into view as well, as it does for the empty row
    // after an item.
    bool rowBelow;
    int scrolled;
};

class ScrollShowingRow : public testing::TestWithParam<InViewCase> {};

TEST_P(ScrollShowingRow, MovesAsLittleAsNeededToShowTheRow) {
    const InViewCase& c = GetParam();
    EXPECT_EQ(td::scrollShowingRow(c.value, c.row, c.rowBelow), c.scrolled);
}

// Scroll values are half rows. To bring in a row from below, the expected value is row * 2 - 12
// with a row beneath it and one less without: 30 * 2 - 12 = 48 and 39 * 2 - 13 = 65. A row above
// the view goes to its top, so row 2 gives 4. Row 36 needs at least 60 and is still in view at 66,
// so nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScrollShowingRow,
    testing::Values(
        // An item timed last in a day of 30: the new row's step (lastRow - 3) is not enough.
        InViewCase{"LastOfThirtyAndItsEmptyRow", 28, 30, true, 48},
        InViewCase{"SeventhItemStaysAtTheTop", 0, 6, true, 0},
        InViewCase{"InViewAlready", 66, 36, true, 66},
        InViewCase{"FortiethRowWithoutARowBelow", 0, 39, false, 65},
        InViewCase{"RowAboveTheView", 66, 2, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is lastRow + 1, with kNoRow giving 0 and a ceiling of 40. The ceiling matters because
// lastRow itself may go past the last row that can be shown.
TEST(ScheduleRows, ShownRowsNeverPassTheFortiethRow) {
    td::DaySchedule day;
    day.lastRow = td::kNoRow;
    EXPECT_EQ(td::shownRowCount(day), 0);
    day.lastRow = 0;
    EXPECT_EQ(td::shownRowCount(day), 1);
    day.lastRow = 39;
    EXPECT_EQ(td::shownRowCount(day), 40);
    day.lastRow = 41; // a file of 41 records or more
    EXPECT_EQ(td::shownRowCount(day), 40);
}

TEST(ScheduleRows, AddScheduleRowOffersARowOnlyAfterOneWithTimes) {
    td::DaySchedule day;
    day.lastRow = td::kNoRow;
    td::AddedRow added = td::addScheduleRow(day);
    EXPECT_EQ(day.lastRow, 0); // none becomes the first row, which has no times
    EXPECT_EQ(added.shownRow, 0);

    // The times text is what makes a row count as filled. Without it a further call would have no
    // reason to offer row 1.
    day.items[0].itemTimesText = "07:30 AM";
    added = td::addScheduleRow(day);
    EXPECT_EQ(day.lastRow, 1);
    EXPECT_EQ(added.shownRow, 1);
    EXPECT_FALSE(added.enableScroll);

    // lastRow equals i when an iteration starts, so it fills the empty row and asks for the next
    // one. After i = 7 lastRow is 8 and the scroll value is 8 - 3 = 5, two steps further than
    // scrollAfterFill gives for the same row.
    for (int i = 1; i < 8; ++i) {
        day.items[i].itemTimesText = "08:00 AM";
        added = td::addScheduleRow(day);
    }
    EXPECT_EQ(day.lastRow, 8);
    EXPECT_TRUE(added.enableScroll);
    EXPECT_EQ(added.scrollValue.value_or(-1), 5);

    // All forty rows hold items: no row is left to offer.
    for (int i = 0; i < 40; ++i)
        day.items[i].itemTimesText = "09:00 AM";
    // lastRow still advances to 40, the same value a loaded day of forty or more items has, but
    // shownRow is -1 because there is no row to show. A second call must change nothing, so
    // repeated calls cannot push lastRow further.
    day.lastRow = 39;
    added = td::addScheduleRow(day);
    EXPECT_EQ(day.lastRow, 40);
    EXPECT_EQ(added.shownRow, -1);
    added = td::addScheduleRow(day);
    EXPECT_EQ(day.lastRow, 40);
    EXPECT_EQ(added.shownRow, -1);
}

// --- the shown day ---------------------------------------------------------------

constexpr int kDay = 45000;

// Each test gets a fresh folder and a fresh UnsavedDays. The ShownDay objects are locals of the
// tests, so they are gone before the folder and the table they were given.
class ShownDayTest : public testing::Test {
protected:
    tdtest::TempFolder dir;
    td::UnsavedDays unsaved;
    std::string read(int date) const { return dir.read(dayFile(date)); }
    bool exists(int date) const { return dir.exists(dayFile(date)); }
};

TEST_F(ShownDayTest, AnEditIsSavedToTheDayItWasLoadedFor) {
    tdtest::writeDayFile(dir.path(), kDay, {{"09:00 AM"}});
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    EXPECT_FALSE(shown.edited());
    // The rows are changed straight through schedule(), with no call to report it, so edited() has
    // to find the change from the contents of the rows.
    shown.schedule().items[0].noteText = "changed";
    EXPECT_TRUE(shown.edited());
    EXPECT_TRUE(shown.save(SaveRule::edits));
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "changed"}}));
    EXPECT_FALSE(shown.edited());
    // The result of save() says whether the file was written. The first save made the written
    // state the new basis for comparison, so a second one has nothing to do.
    EXPECT_FALSE(shown.save(SaveRule::edits)); // nothing new
}

TEST_F(ShownDayTest, LoadingAnotherDaySavesTheEditsOfTheOneHeld) {
    tdtest::writeDayFile(dir.path(), kDay, {{"09:00 AM"}});
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    shown.schedule().items[0].noteText = "kept";
    shown.schedule().lastRow = td::kNoRow; // the rows were reset meanwhile
    // load() must save the held day under its old date before it takes the new one. It goes by the
    // rows' contents: were lastRow consulted, the reset above would make the day look empty and
    // lose the item. The new day gets no file merely by being shown.
    shown.load(kDay + 1);
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "kept"}}));
    EXPECT_FALSE(exists(kDay + 1));
    EXPECT_EQ(shown.date(), kDay + 1);
}

TEST_F(ShownDayTest, ADayLeftIsNotSavedAgainWhateverHappensToItsSlots) {
    tdtest::writeDayFile(dir.path(), kDay, {{"09:00 AM"}});
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    // leave() lets go of the day, so the rows no longer belong to kDay. Clearing them while the
    // day was still held would be an edit that removes its item, and the next load would save
    // that. The false result means there was nothing to write.
    EXPECT_FALSE(shown.leave(SaveRule::edits));
    td::clearDaySchedule(shown.schedule()); // emptied before the next day loads
    shown.load(kDay + 1);
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM"}}));
}

struct RuleCase {
    const char* name;
    SaveRule rule;
    bool fileBefore;
    bool written;
};

class ShownDayRule : public testing::TestWithParam<RuleCase> {};

// An unedited day makes the rule alone decide. The odd file shows which happened: if it is left
// alone the blank record stays, and if it is rewritten only the two items remain.
TEST_P(ShownDayRule, AnUneditedDayIsWrittenOnlyAsItsRuleSays) {
    const RuleCase& c = GetParam();
    tdtest::TempFolder dir;
    td::UnsavedDays unsaved;
    // A file the program would never write: a blank record between two items.
    const std::string odd = tdtest::dayFileBytes({{"09:00 AM"}, {"   "}, {"10:00 AM"}});
    if (c.fileBefore)
        dir.write(dayFile(kDay), odd);
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    EXPECT_EQ(shown.save(c.rule), c.written);
    // "<missing>" is what reading an absent file gives, and is distinct from the empty string of a
    // file that was written for a day without items.
    const std::string expected = !c.written     ? (c.fileBefore ? odd : "<missing>")
                                 : c.fileBefore ? tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}})
                                                : "";
    EXPECT_EQ(dir.read(dayFile(kDay)), expected);
}

// For an unedited day, `edits` writes in neither case, `editsOrNoFile` only where the file is
// absent, and `rewrite` in both.
INSTANTIATE_TEST_SUITE_P(
    Rules, ShownDayRule,
    testing::Values(RuleCase{"EditsWithFile", SaveRule::edits, true, false},
                    RuleCase{"EditsWithoutFile", SaveRule::edits, false, false},
                    RuleCase{"EditsOrNoFileWithFile", SaveRule::editsOrNoFile, true, false},
                    RuleCase{"EditsOrNoFileWithoutFile", SaveRule::editsOrNoFile, false, true},
                    RuleCase{"RewriteWithFile", SaveRule::rewrite, true, true},
                    RuleCase{"RewriteWithoutFile", SaveRule::rewrite, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShownDayTest, NothingIsWrittenBeforeADayIsLoaded) {
    ShownDay shown(dir.path(), unsaved);
    shown.schedule().items[0].itemTimesText = "09:00 AM";
    // Even the strongest rule writes nothing here, since the rows do not yet belong to a date.
    // Otherwise the item would land in a file named after whatever date() starts with.
    EXPECT_FALSE(shown.save(SaveRule::rewrite));
    EXPECT_FALSE(exists(shown.date()));
}

TEST_F(ShownDayTest, ALongDayKeepsEveryRecordWhenOneItemIsEdited) {
    std::vector<tdtest::DayItem> items;
    for (int i = 0; i < 50; ++i)
        items.push_back({"09:00 AM", 0, false, "", 0, "item " + std::to_string(i)});
    const std::string bytes = tdtest::dayFileBytes(items);
    dir.write(dayFile(kDay), bytes);
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    // Forty of the fifty items go into the rows, and the other ten are held back to be written
    // behind them at a save. lastRow is 40, one past the last row shown.
    EXPECT_EQ(shown.schedule().lastRow, 40);
    EXPECT_EQ(td::shownRowCount(shown.schedule()), 40);
    // Not edited: the file stays whole.
    EXPECT_FALSE(shown.save(SaveRule::editsOrNoFile));
    EXPECT_EQ(read(kDay), bytes);
    // Edited: the forty items shown, then the ten beyond them as they were.
    shown.schedule().items[3].noteText = "edited";
    EXPECT_TRUE(shown.save(SaveRule::edits));
    // The expected list gets the same change, so the comparison covers all fifty records,
    // including the ten that were never in a row.
    items[3].note = "edited";
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes(items));
    // One item gone: the first one held back now shows in its place.
    shown.schedule().items[0] = td::ScheduleItem{};
    EXPECT_TRUE(shown.leave(SaveRule::edits));
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().lastRow, 40);
    EXPECT_EQ(shown.schedule().items[39].noteText.substr(0, 7), "item 40");
    EXPECT_EQ(read(kDay).size(), 49 * td::kScheduleRecordSize);
}

// Order goes by time of day, so 12:30 PM comes before 1:30 PM although 12 is the larger hour.
// Snoozes are matched to items by row number, which is why they must move whenever the rows take
// the file's order, and must not move before that.
TEST_F(ShownDayTest, EverySaveWritesTheItemsInOrderOfTheirStart) {
    tdtest::writeDayFile(dir.path(), kDay, {{"12:30 PM"}, {"1:30 PM"}});
    td::SnoozeTable snoozes{};
    snoozes[0] = 5; // the 12:30 PM item's
    ShownDay shown(dir.path(), unsaved);
    // The callback returns the table for a date, or nullptr where a date has none. The table is
    // changed in place through this pointer.
    shown.setSnoozesOf([&](int date) { return date == kDay ? &snoozes : nullptr; });
    shown.load(kDay);
    // A new item's times set, not sorted in yet (the time panel is still up).
    shown.schedule().items[2].itemTimesText = "08:00 AM";
    const std::string sorted = tdtest::dayFileBytes({{"08:00 AM"}, {"12:30 PM"}, {"1:30 PM"}});

    // A save that keeps the day shown keeps its rows and their snoozes.
    EXPECT_TRUE(shown.save(SaveRule::edits));
    EXPECT_EQ(read(kDay), sorted);
    EXPECT_EQ(shown.schedule().items[2].itemTimesText, "08:00 AM");
    EXPECT_EQ(snoozes[0], 5);

    // Leaving the day takes the snoozes into the order of the file, also
    // when nothing more is to be written.
    EXPECT_FALSE(shown.leave(SaveRule::edits));
    // Sorted, the 08:00 AM item takes index 0 and the 12:30 PM item moves from 0 to 1, taking its
    // snooze of 5 along. leave() returned false because the file was already up to date, so the
    // reordering cannot depend on a write.
    EXPECT_EQ(snoozes[0], 0);
    EXPECT_EQ(snoozes[1], 5);
    EXPECT_EQ(read(kDay), sorted);
}

TEST_F(ShownDayTest, WhatTheWindowHoldsOpenIsTakenIntoEverySave) {
    tdtest::writeDayFile(dir.path(), kDay, {{"09:00 AM"}});
    ShownDay shown(dir.path(), unsaved);
    std::string typed;
    // The callback copies text still being typed into the rows. It has to run before save() and
    // leave() look for edits, since until then the rows match the file and nothing would be
    // written.
    shown.setOpenEdits([&] { shown.schedule().items[0].noteText = typed; });
    shown.load(kDay);
    typed = "typed";
    EXPECT_TRUE(shown.save(SaveRule::edits));
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "typed"}}));
    typed = "more";
    EXPECT_TRUE(shown.leave(SaveRule::edits));
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "more"}}));
    // No day held, nothing taken.
    typed = "not taken";
    // leave() has let go of kDay, so this load must not collect the typed text into that day; its
    // file keeps "more".
    shown.load(kDay + 1);
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "more"}}));
}

TEST_F(ShownDayTest, LoadingTheDayHeldAgainKeepsAnEditInProgress) {
    tdtest::writeDayFile(dir.path(), kDay, {{"09:00 AM"}, {"10:00 AM"}});
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    // New times not sorted in yet: the rows stay where the time panel has them.
    shown.schedule().items[2].itemTimesText = "08:00 AM";
    // Loading the held day again saves it, and the file gets the new item first. The rows are not
    // read back, because that would move the item from row 2 to row 0 while its row number is
    // still in use.
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().items[2].itemTimesText, "08:00 AM");
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"08:00 AM"}, {"09:00 AM"}, {"10:00 AM"}}));

    // An item's times being changed: it stays empty in memory, kept on file.
    tdtest::writeDayFile(dir.path(), kDay + 1, {{"09:00 AM"}, {"10:00 AM"}});
    shown.load(kDay + 1);
    const td::ScheduleItem second = shown.schedule().items[1];
    // The copy is written in place of row 1 for as long as its times are being changed. Without it
    // the emptied row would be saved as a removed item. It has to be taken before the times are
    // cleared.
    shown.keepWhileRetimed(1, second);
    shown.schedule().items[1].itemTimesText.clear();
    shown.load(kDay + 1);
    EXPECT_TRUE(shown.schedule().items[1].itemTimesText.empty());
    EXPECT_EQ(read(kDay + 1), tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}}));

    // Without an edit in progress the file is read again, changed meanwhile or not.
    shown.retimeEnded();
    // Putting the item back makes the rows equal to the file again, so no edit is in progress and
    // the next load is free to read from the folder.
    shown.schedule().items[1] = second;
    shown.load(kDay);
    tdtest::writeDayFile(dir.path(), kDay, {{"11:00 AM"}});
    // The file was replaced while the day was held without edits. Loading must pick up the new
    // contents and not write the old rows over them.
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().lastRow, 1);
    EXPECT_EQ(shown.schedule().items[0].itemTimesText, "11:00 AM");
}

TEST_F(ShownDayTest, AnEditWithLastRowNoneIsStillSaved) {
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    // Clear left lastRow none; a time was then set on the first row.
    shown.schedule().lastRow = td::kNoRow;
    shown.schedule().items[0].itemTimesText = "11:00 AM";
    // What is saved is found by looking at the rows, not at lastRow, so the item in row 0 is
    // written although lastRow says there are none.
    EXPECT_TRUE(shown.leave(SaveRule::edits));
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"11:00 AM"}}));
}

struct DamageCase {
    const char* name;
    std::string bytes;
    // The count also serves as the index of the first free row, where the test later adds its own
    // item.
    int items; // what can be read
};

class ShownDayDamaged : public testing::TestWithParam<DamageCase> {};

// A damaged file must survive being looked at, byte for byte, so whatever could not be read is not
// lost by a save without edits. SaveRule::rewrite is absent from the loop because it writes
// without an edit. After one, the test asks only that the bytes differ.
TEST_P(ShownDayDamaged, ShowsWhatCanBeReadAndIsRewrittenOnlyWhenEdited) {
    const DamageCase& c = GetParam();
    tdtest::TempFolder dir;
    td::UnsavedDays unsaved;
    dir.write(dayFile(kDay), c.bytes);
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().lastRow, c.items);
    for (SaveRule rule : {SaveRule::edits, SaveRule::editsOrNoFile})
        EXPECT_FALSE(shown.save(rule));
    EXPECT_FALSE(shown.leave(SaveRule::editsOrNoFile));
    EXPECT_EQ(dir.read(dayFile(kDay)), c.bytes);

    shown.load(kDay);
    shown.schedule().items[c.items].itemTimesText = "06:00 AM";
    EXPECT_TRUE(shown.save(SaveRule::edits));
    EXPECT_NE(dir.read(dayFile(kDay)), c.bytes);
}

// A linear congruential generator with a given seed, so a failure repeats with the same bytes.
// Unsigned arithmetic wraps by definition, and the shift takes higher bits because the low bits of
// such a generator repeat after short cycles.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (char& ch : s) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 16);
    }
    return s;
}

// With records of 233 bytes, 400 bytes hold one whole record and a part of 167, so one item is
// read. The random file has three whole records and 17 bytes over, and gives three items. Two
// records of zero bytes give none.
INSTANTIATE_TEST_SUITE_P(
    Files, ShownDayDamaged,
    testing::Values(DamageCase{"Truncated",
                               tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}}).substr(0, 400),
                               1},
                    DamageCase{"RandomBytes", randomBytes(3 * 233 + 17, 7), 3},
                    DamageCase{"ZeroBytes", std::string(2 * 233, '\0'), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShownDayTest, AnUnreadableFileIsAnEmptyDayAndStaysUnlessEdited) {
    // Permission bits do not stop root from reading, so the state this test needs cannot be set up
    // for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string bytes = tdtest::dayFileBytes({{"09:00 AM"}});
    dir.write(dayFile(kDay), bytes);
    const std::string path = dir.file(dayFile(kDay));
    // Write-only: the file exists but cannot be read. It must not be taken for an absent file, or
    // editsOrNoFile would replace its item with an empty day.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().lastRow, 0);
    EXPECT_FALSE(shown.leave(SaveRule::editsOrNoFile));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(read(kDay), bytes);
}

TEST_F(ShownDayTest, SomethingElseAtTheFilesPlaceIsLeftAlone) {
    const std::string path = dir.file(dayFile(kDay));
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    EXPECT_EQ(shown.schedule().lastRow, 0);
    // No attempt to put a file where a folder stands, unless the user edits the day.
    EXPECT_FALSE(shown.save(SaveRule::editsOrNoFile));
    // stat() is asked directly, to show that the folder was neither removed nor replaced by the
    // save.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(ShownDayTest, AFailedSaveKeepsTheEditsForTheNextTry) {
    const std::string path = dir.file(dayFile(kDay));
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); // no file can be saved there
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay);
    shown.schedule().items[0].itemTimesText = "09:00 AM";
    EXPECT_FALSE(shown.save(SaveRule::edits));
    // save() returns false both when there is nothing to write and when writing fails; edited()
    // tells the two apart. A failed save must not take the rows as written, or the retry below
    // would find nothing to do.
    EXPECT_TRUE(shown.edited());
    // rmdir() succeeds only on an empty folder, so this also shows that the failed save left
    // nothing inside it.
    ASSERT_EQ(::rmdir(path.c_str()), 0);
    EXPECT_TRUE(shown.save(SaveRule::edits));
    EXPECT_EQ(read(kDay), tdtest::dayFileBytes({{"09:00 AM"}}));
}

// How the day whose save failed is saved at last: shown again and left, or
// by the save of another day.
struct RetryCase {
    const char* name;
    bool shownAgain;
};

class ShownDayUnsaved : public testing::TestWithParam<RetryCase> {};

TEST_P(ShownDayUnsaved, ADayLeftUnsavedShowsAsLeftAndIsWrittenByALaterSave) {
    tdtest::TempFolder dir;
    td::UnsavedDays unsaved;
    const std::string old = tdtest::dayFileBytes({{"09:00 AM"}});
    dir.write(dayFile(kDay), old);
    const std::string path = dir.file(dayFile(kDay));
    // The folder itself stays writable, so the file's own mode is all that stands in the way of
    // the save.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0); // made read-only by the user
    {
        ShownDay shown(dir.path(), unsaved);
        shown.load(kDay);
        shown.schedule().items[1].itemTimesText = "10:00 AM";
        // The failed write hands the edited day to the UnsavedDays table, since the rows are about
        // to be reused. That table is declared outside this block and so outlives this ShownDay.
        EXPECT_FALSE(shown.leave(SaveRule::edits));
        td::clearDaySchedule(shown.schedule()); // the rows reset for the next day
        shown.load(kDay + 1);
        EXPECT_EQ(dir.read(dayFile(kDay)), old);
        ASSERT_NE(shown.unsaved(kDay), nullptr);
    }
    // The calendar window closed and opened again meanwhile.
    ShownDay shown(dir.path(), unsaved);
    shown.load(kDay + 1);
    if (GetParam().shownAgain) {
        shown.load(kDay);
        // Two items mean that the day came from the table, because the file still holds only the
        // 09:00 AM one.
        EXPECT_EQ(shown.schedule().lastRow, 2);
        EXPECT_EQ(shown.schedule().items[1].itemTimesText, "10:00 AM");
        EXPECT_FALSE(shown.save(SaveRule::edits)); // still read-only
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_TRUE(shown.leave(SaveRule::edits));
    } else {
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        // The edit is to the other day. Its successful save is the occasion on which the waiting
        // day is written too, without being shown again.
        shown.schedule().items[0].itemTimesText = "07:00 AM";
        EXPECT_TRUE(shown.leave(SaveRule::edits));
        EXPECT_EQ(dir.read(dayFile(kDay + 1)), tdtest::dayFileBytes({{"07:00 AM"}}));
    }
    EXPECT_EQ(dir.read(dayFile(kDay)), tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}}));
    // On both roads the entry is removed once its day is on file; left behind, it would go on
    // taking the place of the file at later loads.
    EXPECT_TRUE(unsaved.empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, ShownDayUnsaved,
                         testing::Values(RetryCase{"ShownAgainAndLeft", true},
                                         RetryCase{"AnotherDaysSave", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
