// Holiday and special-event records, their tables, recurrence and files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "events/event_files.h"
#include "events/events.h"
#include "support/temp_folder.h"

namespace {

using td::EventKind;
using td::EventList;

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

struct RecordCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    const char* name;
    EventKind kind;
    int slot;
    int monthCode;
    std::string text;
    std::string record;
    // Counted by hand, apart from the record, so that a wrong number of blanks in the expected
    // line shows up as well.
    std::size_t length;
};

class EventRecordBuild : public testing::TestWithParam<RecordCase> {};

TEST_P(EventRecordBuild, ExactLine) {
    // After the exact comparison the record is taken apart again: month code, slot and kind must
    // come back from the line alone, since the tables and files keep nothing but that line.
    const auto& c = GetParam();
    const auto record = td::buildEventRecord(c.kind, c.slot, c.monthCode, c.text);
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(record.size(), c.length);
    EXPECT_EQ(td::recordMonthCode(record), c.monthCode);
    EXPECT_EQ(td::recordSlot(record), c.slot);
    EXPECT_EQ(td::recordKind(record), c.kind);
}

// A record is the text padded to 50 columns, the description, 14 blanks, then month code, caret,
// slot and the kind digit after a C. "Pay rent" gives 50 + 16 + 14 + 7 = 87. Weekday slots count
// seven to a week from Sunday: slot 19 is (19 - 1) / 7 = 2 full weeks and 4 days on, the third
// Thursday. Slots 29 to 35 are the last Sunday to Saturday. In the final case the caret is dropped
// first and the rest cut to 40 characters, so 38 of the 45 x remain.
INSTANTIATE_TEST_SUITE_P(
    Examples, EventRecordBuild,
    testing::Values(
        RecordCase{"PayRentEveryMonth", EventKind::byDay, 1, 13, "Pay rent",
                   "Pay rent" + blanks(42) + "Ea Month - Day 1" + blanks(14) + "13^1 C1", 87},
        RecordCase{
            "BoardMeetingThirdThursday", EventKind::byWeekday, 19, 11, "Board meeting",
            "Board meeting" + blanks(37) + "Nov -------- 3rd  Thur" + blanks(14) + "11^19 C2", 94},
        RecordCase{"FourthOfJuly", EventKind::byDay, 4, 7, "Fourth of July",
                   "Fourth of July" + blanks(36) + "Jul -------- Day 4" + blanks(14) + "7^4 C1",
                   88},
        RecordCase{"SecondTuesdayNovember", EventKind::byWeekday, 10, 11, "Vote",
                   "Vote" + blanks(46) + "Nov -------- 2nd  Tue" + blanks(14) + "11^10 C2", 93},
        RecordCase{"LastSaturdayEveryMonth", EventKind::byWeekday, 35, 13, "Market",
                   "Market" + blanks(44) + "Ea Month - last Sat" + blanks(14) + "13^35 C2", 91},
        RecordCase{"CaretAndOverLongTextKeptOut", EventKind::byDay, 31, 12,
                   "a^b" + std::string(45, 'x'),
                   "ab" + std::string(38, 'x') + blanks(10) + "Dec -------- Day 31" + blanks(14) +
                       "12^31 C1",
                   91}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventRecord, TextAndDescription) {
    const auto record = td::buildEventRecord(EventKind::byDay, 1, 13, "Pay rent");
    EXPECT_EQ(td::eventText(record), "Pay rent");
    // By default the description stops before the kind digit; with true as the second argument it
    // runs to the end of the record.
    EXPECT_EQ(td::eventDescription(record), "Ea Month - Day 1" + blanks(14) + "13^1 C");
    EXPECT_EQ(td::eventDescription(record, true), "Ea Month - Day 1" + blanks(14) + "13^1 C1");
    // Forty characters is the longest text that comes back whole.
    const std::string forty(40, 'w');
    EXPECT_EQ(td::eventText(td::buildEventRecord(EventKind::byDay, 2, 3, forty)), forty);
    // A line that ends before the description's column gives an empty string and no exception.
    EXPECT_EQ(td::eventDescription("short"), "");
}

struct DayCase {
    const char* name;
    EventKind kind;
    int slot;
    int year;
    int month;
    // nullopt means that the month has no such day, which is an ordinary result and not an error.
    std::optional<int> day;
};

class EventDay : public testing::TestWithParam<DayCase> {};

TEST_P(EventDay, FallsOnTheRightDay) {
    const auto& c = GetParam();
    // Month code 13 makes the record valid in each month, so that only kind and slot decide
    // whether and where it falls.
    const auto record = td::buildEventRecord(c.kind, c.slot, 13, "x");
    EXPECT_EQ(td::eventDay(record, c.year, c.month), c.day);
}

// Named after the ending of the record: C1 marks a day of the month, C2 a weekday of a given week.
constexpr EventKind C1 = EventKind::byDay;
constexpr EventKind C2 = EventKind::byWeekday;

// February 2023 begins on a Wednesday, so its Fridays are 3, 10, 17 and 24: slot 27 (the fourth)
// and slot 34 (the last) both give 24. March 2024 begins on a Friday and has five, so slot 34
// gives 29 there. Day numbers are never moved to the month's end: day 31 in April is absent, not
// 30. Slot 33 is good for a weekday but is no day of the month.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventDay,
    testing::Values(DayCase{"Day31InJanuary", C1, 31, 2023, 1, 31},
                    DayCase{"Day31NotInApril", C1, 31, 2023, 4, std::nullopt},
                    DayCase{"Day31NotInJune", C1, 31, 2023, 6, std::nullopt},
                    DayCase{"Day31NotInSeptember", C1, 31, 2023, 9, std::nullopt},
                    DayCase{"Day31NotInNovember", C1, 31, 2023, 11, std::nullopt},
                    DayCase{"Day31NotInFebruary", C1, 31, 2024, 2, std::nullopt},
                    DayCase{"Day30NotInLeapFebruary", C1, 30, 2024, 2, std::nullopt},
                    DayCase{"Day30InApril", C1, 30, 2023, 4, 30},
                    DayCase{"Day29InLeapFebruary", C1, 29, 2024, 2, 29},
                    DayCase{"Day29In2000", C1, 29, 2000, 2, 29},
                    DayCase{"Day29NotIn2023", C1, 29, 2023, 2, std::nullopt},
                    DayCase{"Day29NotIn1900", C1, 29, 1900, 2, std::nullopt},
                    DayCase{"LastFridayFiveFridays", C2, 34, 2024, 3, 29},
                    DayCase{"LastFridayFourFridays", C2, 34, 2023, 2, 24},
                    DayCase{"FourthFridayFourFridays", C2, 27, 2023, 2, 24},
                    DayCase{"FirstSundayMonthFromWednesday", C2, 1, 2023, 2, 5},
                    DayCase{"SecondSundayMonthFromWednesday", C2, 8, 2023, 2, 12},
                    DayCase{"FirstWednesdayIsTheFirst", C2, 4, 2023, 2, 1},
                    DayCase{"ThirdThursdayNovember", C2, 19, 2023, 11, 16},
                    DayCase{"LastSaturdayOnThe31st", C2, 35, 2022, 12, 31},
                    DayCase{"LastSaturdayOnThe30th", C2, 35, 2023, 9, 30},
                    DayCase{"WeekdaySlotAsDayIsAbsent", C1, 33, 2023, 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventDay, LinesThatAreNoRecordsFallNowhere) {
    // In turn: an empty line, no caret, a slot above 35 and an unknown kind digit.
    for (const char* line : {"", "no caret C1", "text 13^40 C1", "text 13^5 C3"})
        EXPECT_EQ(td::eventDay(line, 2023, 1), std::nullopt) << line;
}

// Days of the month that carry a record of the list, as day numbers.
std::vector<int> markedDays(const td::EventTables& t, int year, int month, EventList list) {
    std::vector<int> days;
    const auto events = td::monthEvents(t, year, month);
    // monthEvents gives one element per day, with day 1 at index 0, hence the + 1. An empty string
    // in a cell means that the list has nothing on that day.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& cell = list == EventList::holidays ? events[i].holiday : events[i].specialEvent;
        if (!cell.empty())
            days.push_back(static_cast<int>(i) + 1);
    }
    return days;
}

TEST(MonthEvents, OneMonthAndEveryMonth) {
    td::EventTables t;
    td::addEventRecord(t, EventList::holidays, C1, 10, 3, "March tenth", 3);
    td::addEventRecord(t, EventList::specialEvents, C1, 20, 13, "Every twentieth", 5);
    // Records hold no year, so both years must give the same days.
    for (int year : {1999, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            // The March record may show up in month 3 alone, while the one with month code 13 is
            // expected in each month.
            const auto holidays = markedDays(t, year, month, EventList::holidays);
            EXPECT_EQ(holidays, month == 3 ? std::vector<int>{10} : std::vector<int>{})
                << year << "-" << month;
            EXPECT_EQ(markedDays(t, year, month, EventList::specialEvents), std::vector<int>{20})
                << year << "-" << month;
        }
    }
}

TEST(MonthEvents, BothListsOnOneDayAndTheLowerSlotWins) {
    td::EventTables t;
    // The last argument is the month on display when the record is added. It matters for month
    // code 13, where it picks the cell of the file table.
    const auto holiday = td::addEventRecord(t, EventList::holidays, C1, 24, 2, "Holiday", 2);
    // Slot 34 is added before slot 27, so the result below depends on the slots and not on the
    // order of adding. Both fall on 24 February 2023, index 23.
    td::addEventRecord(t, EventList::specialEvents, C2, 34, 2, "Last Fri", 2);
    const auto fourth = td::addEventRecord(t, EventList::specialEvents, C2, 27, 2, "Fourth Fri", 2);
    const auto events = td::monthEvents(t, 2023, 2);
    ASSERT_EQ(events.size(), 28u);
    EXPECT_EQ(events[23].holiday, holiday);
    EXPECT_EQ(events[23].specialEvent, fourth);
    // In a month with five Fridays the two part again.
    const auto march = td::monthEvents(t, 2024, 3);
    // Index 21 is 22 March, the fourth Friday. It is empty because the records so far have month
    // code 2.
    EXPECT_TRUE(march[21].specialEvent.empty());
    td::addEventRecord(t, EventList::specialEvents, C2, 34, 3, "Last Fri", 3);
    td::addEventRecord(t, EventList::specialEvents, C2, 27, 3, "Fourth Fri", 3);
    const auto march2 = td::monthEvents(t, 2024, 3);
    EXPECT_EQ(td::eventText(march2[21].specialEvent), "Fourth Fri");
    EXPECT_EQ(td::eventText(march2[28].specialEvent), "Last Fri");
    EXPECT_EQ(td::monthEvents(t, 2024, 2).size(), 29u);
}

TEST(EventTables, AddingToAnOccupiedCellReplaces) {
    tdtest::TempFolder dir;
    td::EventTables t;
    td::addEventRecord(t, EventList::specialEvents, C1, 8, 1, "Dentist", 1);
    const auto club = td::addEventRecord(t, EventList::specialEvents, C2, 8, 1, "Club", 1);
    EXPECT_EQ(t.specialEventTable[8][1], club);
    EXPECT_EQ(t.specialEventFileTable[8][1], club);
    ASSERT_TRUE(td::saveSpecialEvents(t, dir.path()));
    // The file is written from the file table, so the replaced Dentist must leave no line behind.
    EXPECT_EQ(dir.read("specialE.dta"), club + "\r\n");
}

TEST(EventTables, EveryMonthRecordFillsTheShownTableAndOneFileCell) {
    td::EventTables t;
    const auto r = td::addEventRecord(t, EventList::specialEvents, C1, 5, 13, "Fifth", 7);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(t.specialEventTable[5][m], r) << m;
        // The record is held once, at month 7, the month passed in. Twelve filled cells would give
        // twelve equal lines on saving.
        EXPECT_EQ(t.specialEventFileTable[5][m], m == 7 ? r : "") << m;
    }
    // A slot above 35 or a month code above 13 is refused: the returned record is empty.
    EXPECT_TRUE(td::addEventRecord(t, EventList::holidays, C1, 36, 1, "bad slot", 1).empty());
    EXPECT_TRUE(td::addEventRecord(t, EventList::holidays, C1, 3, 14, "bad month", 1).empty());
}

TEST(EventTables, RemovingOneMonthRecord) {
    td::EventTables t;
    td::addEventRecord(t, EventList::holidays, C1, 4, 7, "July 4", 7);
    td::addEventRecord(t, EventList::holidays, C1, 4, 8, "August 4", 8);
    // The arguments are month code, then slot, while the tables are indexed slot first: 7, 4
    // clears cell [4][7].
    td::removeEventRecord(t, EventList::holidays, 7, 4);
    EXPECT_EQ(t.holidayTable[4][7], "");
    EXPECT_EQ(t.holidayFileTable[4][7], "");
    EXPECT_EQ(td::eventText(t.holidayFileTable[4][8]), "August 4");
}

TEST(EventTables, RemovingEveryMonthRecordKeepsOneMonthRecordOfTheSlotInTheFile) {
    for (const EventList list : {EventList::specialEvents, EventList::holidays}) {
        td::EventTables t;
        // The order matters: the every-month record, added second, overwrites March in the shown
        // table but goes to month 1 of the file table, so file[9][3] still holds March.
        const auto march = td::addEventRecord(t, list, C1, 9, 3, "March ninth", 3);
        td::addEventRecord(t, list, C1, 9, 13, "Every ninth", 1);
        td::removeEventRecord(t, list, 13, 9);
        auto& shown = td::shownTable(t, list);
        auto& file = td::fileTable(t, list);
        // Removing month code 13 empties the slot for all twelve months of the shown table, March
        // included. The March record is then left in the file table alone.
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(shown[9][m], "") << m;
        EXPECT_EQ(file[9][1], "");
        EXPECT_EQ(file[9][3], march);
    }
}

TEST(EventTables, RemovingSpecialEveryMonthRecordAddedInAnotherMonth) {
    td::EventTables t;
    td::addEventRecord(t, EventList::specialEvents, C1, 9, 13, "Every ninth", 6);
    // Removal is not told in which month the record was added, so it has to find the file cell at
    // month 6 by itself.
    td::removeEventRecord(t, EventList::specialEvents, 13, 9);
    EXPECT_EQ(t.specialEventFileTable[9][6], "");
    EXPECT_EQ(td::eventFileBytes(t, EventList::specialEvents), "");
}

TEST(EventFiles, MissingFilesAreCreatedEmpty) {
    tdtest::TempFolder dir;
    td::EventTables t;
    EXPECT_TRUE(td::loadHolidays(t, dir.path()).empty());
    EXPECT_TRUE(td::loadSpecialEvents(t, dir.path()).empty());
    EXPECT_EQ(dir.read("holidays.dta"), "");
    EXPECT_EQ(dir.read("specialE.dta"), "");
    // The second load meets the files made by the first one, so an empty file must be read as no
    // records.
    EXPECT_TRUE(td::loadHolidays(t, dir.path()).empty());
    EXPECT_TRUE(td::monthEvents(t, 2023, 1)[0].holiday.empty());
}

TEST(EventFiles, LoadingMakesNothingThroughALinkToNowhere) {
    tdtest::TempFolder dir;
    // This makes the folder that the links point into. Without it, opening a link for writing
    // would fail anyway and the test would prove nothing.
    dir.write("elsewhere/keep", "");
    for (const char* name : {"holidays.dta", "specialE.dta"})
        ASSERT_EQ(::symlink((std::string("elsewhere/") + name).c_str(), dir.file(name).c_str()), 0);
    td::EventTables t;
    EXPECT_TRUE(td::loadHolidays(t, dir.path()).empty());
    EXPECT_TRUE(td::loadSpecialEvents(t, dir.path()).empty());
    EXPECT_FALSE(dir.exists("elsewhere/holidays.dta"));
    EXPECT_FALSE(dir.exists("elsewhere/specialE.dta"));
}

TEST(EventFiles, ConsecutiveDuplicatesSkippedOnlyInSpecialEvents) {
    const auto a = td::buildEventRecord(C1, 3, 5, "Same");
    const auto b = td::buildEventRecord(C1, 3, 5, "Other");
    // The second line repeats the one before it; the fourth equals the first but has another line
    // in between, so it is not skipped in either list.
    const std::string bytes = a + "\r\n" + a + "\r\n" + b + "\r\n" + a + "\r\n";
    struct Row {
        EventList list;
        std::vector<int> counters;
        const char* fileName;
    };
    // A skipped line does not use up a number: special events count 1, 2, 3 for four lines,
    // holidays 1 to 4.
    for (const Row& r : {Row{EventList::specialEvents, {1, 2, 3}, "specialE.dta"},
                         Row{EventList::holidays, {1, 2, 3, 4}, "holidays.dta"}}) {
        tdtest::TempFolder dir;
        dir.write(r.fileName, bytes);
        td::EventTables t;
        const auto loaded = r.list == EventList::holidays ? td::loadHolidays(t, dir.path())
                                                          : td::loadSpecialEvents(t, dir.path());
        std::vector<int> counters;
        for (const auto& e : loaded)
            counters.push_back(e.counter);
        EXPECT_EQ(counters, r.counters) << r.fileName;
        // All lines share slot 3 and month 5, so the last one written stays in the cell.
        EXPECT_EQ(td::fileTable(t, r.list)[3][5], a) << r.fileName;
    }
}

TEST(EventFiles, WhichLinesAreRecords) {
    const auto good = td::buildEventRecord(C2, 12, 4, " Lunch, with Bo");
    const auto every = td::buildEventRecord(C1, 2, 13, "Every second");
    // Each line but the last three breaks one rule for a record. Refused lines are still counted,
    // which is why the first good one has counter 10 and not 1.
    const std::string bytes = "no caret here C1\r\n"
                              "^13 C1\r\n"          // caret in column 1
                              "x^13 C1\r\n"         // caret in column 2
                              "text 14^3 C1\r\n"    // month code 14
                              "text  0^3 C1\r\n"    // month code 0
                              "text 12^36 C1\r\n"   // slot 36
                              "text 12^ 0 C1\r\n"   // slot 0
                              "text 12^3 C3\r\n"    // kind digit 3
                              "text 12^3 C1 \r\n" + // ends in a blank
                              good +
                              "\r\n" +         // counted as line 10
                              every + "\n" +   // bare line feed
                              "short 9^7 C2" + // no final line break
                              "";
    td::EventTables t;
    const auto loaded = td::readEventLines(t, EventList::holidays, bytes);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].counter, 10);
    EXPECT_EQ(loaded[0].record, good);
    EXPECT_EQ(loaded[1].counter, 11);
    EXPECT_EQ(loaded[2].counter, 12);
    EXPECT_EQ(td::eventText(t.holidayTable[12][4]), " Lunch, with Bo");
    EXPECT_EQ(t.holidayFileTable[12][4], good);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(t.holidayTable[2][m], every) << m;
    // Reading a file has no month on display to go by, so an every-month record goes to month 1 of
    // the file table.
    EXPECT_EQ(t.holidayFileTable[2][1], every);
    EXPECT_EQ(t.holidayFileTable[2][2], "");
    // A line need not have the padded text column: the ending 9^7 C2 is enough to place it at slot
    // 7, month 9.
    EXPECT_EQ(t.holidayFileTable[7][9], "short 9^7 C2");
    // Nothing else landed anywhere.
    int filled = 0;
    // Slots and months are used as indexes from 1, so row 0 and column 0 are left out of the
    // count.
    for (int s = 1; s <= td::kEventSlots; ++s)
        for (int m = 1; m <= 12; ++m)
            filled += !t.holidayFileTable[s][m].empty();
    EXPECT_EQ(filled, 3);
}

TEST(EventFiles, LoadingWritesOverCellsWithoutClearing) {
    tdtest::TempFolder dir;
    td::EventTables t;
    const auto kept = td::addEventRecord(t, EventList::holidays, C1, 1, 1, "Kept", 1);
    td::addEventRecord(t, EventList::holidays, C1, 2, 1, "Replaced", 1);
    const auto fromFile = td::buildEventRecord(C1, 2, 1, "From file");
    dir.write("holidays.dta", fromFile + "\r\n");
    td::loadHolidays(t, dir.path());
    // Loading writes just the cells named in the file, so a record that the file lacks survives. A
    // caller who wants the file's content alone has to start from fresh tables.
    EXPECT_EQ(t.holidayTable[1][1], kept);
    EXPECT_EQ(t.holidayTable[2][1], fromFile);
}

TEST(EventFiles, AnEveryMonthRecordSavedAndReadBackIsWrittenOnce) {
    // Added while July was shown, saved, then read into the same tables (the
    // special events window does so on switching and closing).
    tdtest::TempFolder dir;
    td::EventTables t;
    const auto every = td::addEventRecord(t, EventList::specialEvents, C1, 6, 13, "Every 6th", 7);
    const auto july = td::addEventRecord(t, EventList::specialEvents, C1, 9, 7, "July 9", 7);
    ASSERT_TRUE(td::saveSpecialEvents(t, dir.path()));
    // The record was held at month 7 and the load puts it at month 1. The old cell has to be
    // emptied with it, or the next save would write the record twice.
    td::loadSpecialEvents(t, dir.path());
    EXPECT_EQ(t.specialEventFileTable[6][1], every);
    EXPECT_EQ(t.specialEventFileTable[6][7], "");
    ASSERT_TRUE(td::saveSpecialEvents(t, dir.path()));
    // The every-month record now comes first because it moved to month 1, ahead of July.
    EXPECT_EQ(dir.read("specialE.dta"), every + "\r\n" + july + "\r\n");
}

TEST(EventFiles, SavedMonthByMonthThenSlotBySlot) {
    tdtest::TempFolder dir;
    td::EventTables t;
    const auto r1 = td::addEventRecord(t, EventList::specialEvents, C1, 5, 3, "Mar 5", 3);
    const auto r2 = td::addEventRecord(t, EventList::specialEvents, C2, 2, 7, "Jul Mon", 7);
    const auto r3 = td::addEventRecord(t, EventList::specialEvents, C1, 1, 3, "Mar 1", 3);
    const auto r4 = td::addEventRecord(t, EventList::specialEvents, C1, 20, 1, "Jan 20", 1);
    // Added with July on display, so it is saved among July's records, after slot 2.
    const auto r5 = td::addEventRecord(t, EventList::specialEvents, C1, 6, 13, "Every 6th", 7);
    const auto h = td::addEventRecord(t, EventList::holidays, C1, 25, 12, "Christmas", 12);
    ASSERT_TRUE(td::saveSpecialEvents(t, dir.path()));
    ASSERT_TRUE(td::saveHolidays(t, dir.path()));
    // Month goes before slot: January 20, then March 1 and 5, then slots 2 and 6 of July, whatever
    // the order of adding.
    EXPECT_EQ(dir.read("specialE.dta"),
              r4 + "\r\n" + r3 + "\r\n" + r1 + "\r\n" + r2 + "\r\n" + r5 + "\r\n");
    EXPECT_EQ(dir.read("holidays.dta"), h + "\r\n");

    // Read back, the every-month record sits at month 1 of the file table.
    td::EventTables back;
    td::loadSpecialEvents(back, dir.path());
    EXPECT_EQ(back.specialEventFileTable[6][1], r5);
    EXPECT_EQ(back.specialEventFileTable[6][7], "");
    // The file cell of the every-month record differs after reading back, but the shown tables
    // must be equal.
    EXPECT_EQ(back.specialEventTable, t.specialEventTable);
}

TEST(EventFiles, HighBytesKeptAsTheyAre) {
    tdtest::TempFolder dir;
    td::EventTables t;
    // 0xEA and 0x80 are single bytes that are not valid UTF-8 here, so any conversion on the way
    // to the file and back would change the record.
    const auto r = td::addEventRecord(t, EventList::holidays, C1, 6, 1, "F\xEAte \x80", 1);
    ASSERT_TRUE(td::saveHolidays(t, dir.path()));
    td::EventTables back;
    const auto loaded = td::loadHolidays(back, dir.path());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].record, r);
    EXPECT_EQ(td::eventText(r), "F\xEAte \x80");
}

} // namespace
