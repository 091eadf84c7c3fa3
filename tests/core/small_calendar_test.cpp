// The small calendar clock's month choice, cells and clock face.
#include <gtest/gtest.h>

#include "model/dates.h"
#include "smallcal/small_calendar.h"

namespace {

TEST(SmallCalendar, MonthToShow) {
    td::SmallCalendarState state;
    const td::ShownMonth now{2026, 3};
    EXPECT_EQ(td::smallCalendarMonth(state, now, false, {1999, 9}), now);
    state = {7, 2024};
    EXPECT_EQ(td::smallCalendarMonth(state, now, false, {1999, 9}), (td::ShownMonth{2024, 7}));
    // The To Do window's month wins while it is set up, and is stored.
    EXPECT_EQ(td::smallCalendarMonth(state, now, true, {1999, 9}), (td::ShownMonth{1999, 9}));
    EXPECT_EQ(state.genCalMonth, 9);
    EXPECT_EQ(state.genCalYear, 1999);
}

TEST(SmallCalendar, SixRowMonthShowsItsSixthRow) {
    // May 2026 begins on a Friday: the 31st falls in cell 36.
    const auto cells = td::smallCalendarCells({2026, 5}, td::dateSerial(2026, 3, 11), {});
    EXPECT_EQ(cells[6].day, 1);
    EXPECT_EQ(cells[5].day, 0);
    EXPECT_EQ(cells[36].day, 31);
    EXPECT_TRUE(cells[36].visible);
    EXPECT_FALSE(cells[37].visible);
    EXPECT_TRUE(cells[29].alignTop);
    EXPECT_FALSE(cells[30].alignTop);
    for (int c = 1; c <= 42; ++c) {
        const bool weekend = (c - 1) % 7 == 0 || (c - 1) % 7 == 6;
        EXPECT_EQ(cells[c].colour, weekend ? 8 : 7) << c;
        EXPECT_FALSE(cells[c].outline);
    }
    // February 2026 begins on a Sunday and fills four rows exactly.
    const auto february = td::smallCalendarCells({2026, 2}, 0, {});
    EXPECT_EQ(february[1].day, 1);
    EXPECT_EQ(february[28].day, 28);
    EXPECT_FALSE(february[36].visible);
}

TEST(SmallCalendar, TodayAndEventMarks) {
    std::vector<td::DayMark> marks(31);
    marks[10] = {true, true};            // the 11th: both; the special event wins
    marks[11] = {true, false};           // the 12th: a holiday
    marks[12] = {false, true};           // the 13th: a special event
    const td::ShownMonth march{2026, 3}; // begins on a Sunday: day d is cell d
    auto cells = td::smallCalendarCells(march, td::dateSerial(2026, 3, 11), marks);
    EXPECT_EQ(cells[11].colour, 12);
    EXPECT_TRUE(cells[11].outline);
    EXPECT_EQ(cells[12].colour, 13);
    EXPECT_EQ(cells[13].colour, 12);
    cells = td::smallCalendarCells(march, td::dateSerial(2026, 3, 10), {});
    EXPECT_EQ(cells[10].colour, 14);
    EXPECT_TRUE(cells[10].outline);
    // Another month than today's: no today mark.
    cells = td::smallCalendarCells({2026, 4}, td::dateSerial(2026, 3, 10), {});
    for (int c = 1; c <= 42; ++c)
        EXPECT_FALSE(cells[c].outline);
}

struct ClockCase {
    const char* system;
    const char* shown;
};
class ClockFace : public testing::TestWithParam<ClockCase> {};
TEST_P(ClockFace, FromTheSystemsTimeText) {
    EXPECT_EQ(td::clockFace(GetParam().system), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Cases, ClockFace,
                         testing::Values(ClockCase{"3:45:12 PM", "3:45:12 PM"},
                                         ClockCase{"10:05:09 am", "10:05:09 AM"},
                                         // 24 hours: no seconds repeated as a day half.
                                         ClockCase{"15:45:12", "15:45:12"},
                                         ClockCase{"00:00:00", "00:00:00"}, ClockCase{"", ""},
                                         ClockCase{"noon", "noon"}, ClockCase{"3:45", "3:45:"},
                                         ClockCase{":", "::"}));

} // namespace
