// The day overview's rules: month lengths, month steps at both ends of the
// calendar, rows made from the table and the two layouts.
#include <gtest/gtest.h>

#include "overview/overview_rules.h"

namespace {

using td::OverviewMonth;

struct StepCase {
    OverviewMonth from;
    int direction;
    OverviewMonth to;
};

class OverviewStep : public testing::TestWithParam<StepCase> {};

TEST_P(OverviewStep, StaysWithinTheCalendar) {
    const StepCase& c = GetParam();
    EXPECT_EQ(td::stepOverviewMonth(c.from, c.direction), c.to);
}

// The first two rows are the ends of the calendar: a step past December 2097 goes to January 2097,
// not 2098, and a step before January 1897 goes to December 1897. Elsewhere the year does roll
// over, as from December 1990 to January 1991. The rows from 2097-11 and 1897-2 show that the end
// months themselves can still be reached.
INSTANTIATE_TEST_SUITE_P(
    Steps, OverviewStep,
    testing::Values(StepCase{{2097, 12}, 1, {2097, 1}}, StepCase{{1897, 1}, -1, {1897, 12}},
                    StepCase{{1990, 12}, 1, {1991, 1}}, StepCase{{1991, 1}, -1, {1990, 12}},
                    StepCase{{2097, 11}, 1, {2097, 12}}, StepCase{{1897, 2}, -1, {1897, 1}},
                    StepCase{{2026, 5}, 1, {2026, 6}}));

TEST(OverviewMonthLength, February) {
    EXPECT_EQ(td::overviewMonthLength(1900, 2), 28); // no leap year
    EXPECT_EQ(td::overviewMonthLength(2000, 2), 29);
    EXPECT_EQ(td::overviewMonthLength(2096, 2), 29);
    EXPECT_EQ(td::overviewMonthLength(1997, 2), 28);
    EXPECT_EQ(td::overviewMonthLength(1997, 4), 30);
}

// Pads the note to 500 characters, the width a loaded table slot has. A longer note must not be
// passed: 500 - note.size() is unsigned and would wrap to a huge length, and building the string
// would throw.
td::TableSlot slot(std::string times, std::string note = "") {
    td::TableSlot s;
    s.itemTimesText = std::move(times);
    s.noteText = note + std::string(500 - note.size(), ' ');
    return s;
}

TEST(OverviewRows, StartAndEndTexts) {
    const td::OverviewRow both = td::overviewRow(slot("07:30 AM - 12:30 PM", "x"));
    EXPECT_TRUE(both.shown);
    EXPECT_EQ(both.startText, "07:30 AM");
    EXPECT_EQ(both.endText, "12:30 PM");
    // Blanks after the start time must not turn into an end text.
    const td::OverviewRow startOnly = td::overviewRow(slot("07:30 AM           "));
    EXPECT_TRUE(startOnly.shown);
    EXPECT_EQ(startOnly.endText, "");
    // A slot whose text begins after "9" is no item.
    EXPECT_FALSE(td::overviewRow(slot("Alarm text         ")).shown);
}

TEST(OverviewRows, OnlyTheSlotsRead) {
    td::OverviewTable table;
    table.count = 2;
    // The third slot holds a good time but lies outside count, so its row must stay hidden. The
    // last row is count - 1, which makes -1 the answer for an empty table.
    table.entries[0] = slot("01:00 PM");
    table.entries[1] = slot("02:00 PM");
    table.entries[2] = slot("03:00 PM");
    const auto rows = td::overviewRows(table);
    EXPECT_TRUE(rows[1].shown);
    EXPECT_FALSE(rows[2].shown);
    EXPECT_EQ(td::overviewLastRow(table), 1);
    table.count = 0;
    EXPECT_EQ(td::overviewLastRow(table), -1);
}

TEST(OverviewCaption, NumbersWithoutBlanks) {
    EXPECT_EQ(td::overviewCaption(1990, 1, 31), "Schedule for - January 31, 1990");
    EXPECT_EQ(td::overviewCaption(2097, 12, 1), "Schedule for - December 1, 2097");
}

TEST(OverviewLayout, CompactAndExpanded) {
    const int H = 12000; // an 800-pixel screen
    // With H = 12000 the compact maximum is 2 * 12000 = 24000, while the expanded 5 * 12000 =
    // 60000 is cut to 32000. Scrolling begins at 22 in the compact layout and at 10 in the
    // expanded one.
    const td::OverviewLayout compact = td::overviewLayout(true, 21, H);
    EXPECT_EQ(compact, (td::OverviewLayout{345, 255, true, 2 * H, false, 24000, 345, 172}));
    EXPECT_TRUE(td::overviewLayout(true, 22, H).scrollEnabled);
    const td::OverviewLayout expanded = td::overviewLayout(false, 9, H);
    EXPECT_EQ(expanded, (td::OverviewLayout{690, 630, false, 5 * H, false, 32000, 1380, 690}));
    EXPECT_TRUE(td::overviewLayout(false, 10, H).scrollEnabled);
    // The scroll bar's maximum is capped.
    EXPECT_EQ(td::overviewLayout(true, 30, 20000).scrollMax, 32000);
}

} // namespace
