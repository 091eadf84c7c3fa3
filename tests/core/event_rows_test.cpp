// The special events window's rows: numbering, renumbering after a removal,
// reading a row's key, rows of replaced entries, and every-month entries
// replacing each other in the file table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_files.h"
#include "events/event_rows.h"
#include "events/events.h"

namespace {

using td::EventKind;
using td::EventList;

struct RenumberCase {
    const char* row;
    int number;
    const char* expected;
};

class Renumbered : public testing::TestWithParam<RenumberCase> {};

TEST_P(Renumbered, ReplacesTheNumberPrefixOnly) {
    EXPECT_EQ(td::renumberedRow(GetParam().row, GetParam().number), GetParam().expected);
}

// The prefix is the digits, the dot and one blank. "3. 4th of July" shows that a digit in the
// title stays, "1.  two blanks" that a second blank belongs to the title. A row without a prefix
// gets one put in front.
INSTANTIATE_TEST_SUITE_P(Rows, Renumbered,
                         testing::Values(RenumberCase{"12. Pay rent", 11, "11. Pay rent"},
                                         RenumberCase{"3. 4th of July", 2, "2. 4th of July"},
                                         RenumberCase{"9. ", 10, "10. "},
                                         RenumberCase{"1.  two blanks", 1, "1.  two blanks"},
                                         RenumberCase{"no number", 4, "4. no number"}));

// Twelve entries, one per month, on the first of the month.
td::EventRows twelveRows(td::EventTables& tables) {
    td::EventRows rows;
    // append takes the bare record and puts the row number in front itself, so adding the months
    // in order gives month 1 the number 1 and month 12 the number 12.
    for (int month = 1; month <= 12; ++month)
        rows.append(td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 1, month,
                                      "Entry " + std::to_string(month), month));
    return rows;
}

TEST(EventRows, DeletingRowThreeOfTwelveRenumbersOneToEleven) {
    td::EventTables tables;
    td::EventRows rows = twelveRows(tables);
    ASSERT_EQ(rows.size(), 12);
    // Rows are counted from 0 here, so index 2 is the row that reads "3. Entry 3".
    const auto key = rows.key(2);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->monthCode, 3);
    EXPECT_EQ(key->slot, 1);
    rows.remove(2);
    ASSERT_EQ(rows.size(), 11);
    for (int i = 0; i < 11; ++i) {
        // Indexes 0 and 1 still hold months 1 and 2. From index 2 on, the missing March shifts the
        // months by one: i = 2 gives April (4), i = 10 gives December (12).
        const int month = i < 2 ? i + 1 : i + 2;
        EXPECT_EQ(rows.texts()[i], std::to_string(i + 1) + ". Entry " + std::to_string(month));
        // The prefix has three characters up to row 9 and four from row 10. No blank may follow
        // it, so a row going from "10. " to "9. " must close up and not be padded.
        const std::string prefix = std::to_string(i + 1) + ". ";
        EXPECT_EQ(rows.descriptions()[i].substr(0, prefix.size()), prefix);
        EXPECT_NE(rows.descriptions()[i][prefix.size()], ' ') << rows.descriptions()[i];
    }
    EXPECT_EQ(rows.descriptions()[2].substr(0, 16), "3. Apr -------- ");
}

TEST(EventRows, AnAddedRowShowsTheKindDigitALoadedOneNot) {
    td::EventTables tables;
    const std::string record = td::addEventEntry(tables, EventList::specialEvents,
                                                 EventKind::byWeekday, 10, 11, "Board", 11);
    td::EventRows added;
    added.append(record);
    EXPECT_EQ(added.descriptions()[0], "1. Nov -------- 2nd  Tue              11^10 C2");
    td::EventRows loaded;
    // fill takes the number from the pair, so the first row reads 4 and not 1. The key can still
    // be read from it, as month code and slot stand before the kind digit that is left off.
    loaded.fill({{4, record}});
    EXPECT_EQ(loaded.texts()[0], "4. Board");
    EXPECT_EQ(loaded.descriptions()[0], "4. Nov -------- 2nd  Tue              11^10 C");
    EXPECT_EQ(loaded.key(0), (td::EventRowKey{11, 10}));
    EXPECT_FALSE(loaded.key(1));
}

TEST(EventRows, AnEntryThatReplacesAnotherTakesItsRow) {
    // Day 8 of January and the second Sunday of January share slot 8.
    td::EventTables tables;
    td::EventRows rows;
    rows.append(
        td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 1, 1, "New Year", 1));
    rows.append(
        td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 8, 1, "Dentist", 1));
    rows.append(
        td::addEventEntry(tables, EventList::specialEvents, EventKind::byWeekday, 8, 1, "Club", 1));
    // Three appends leave two rows: Club has Dentist's month code 1 and slot 8, so it takes over
    // row 2 together with its number.
    EXPECT_EQ(rows.texts(), (std::vector<std::string>{"1. New Year", "2. Club"}));
    EXPECT_EQ(td::eventText(tables.specialEventFileTable[8][1]), "Club");
}

TEST(EventRows, AnEveryMonthEntryReplacesTheOneBeforeItInTheFile) {
    td::EventTables tables;
    // Added in March, then again in June: the file keeps only the second.
    (void)td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 5, 13, "Old", 3);
    (void)td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 5, 13, "New", 6);
    // A one-month entry of the same slot stays.
    (void)td::addEventEntry(tables, EventList::specialEvents, EventKind::byDay, 5, 9, "Sept", 9);
    const std::string bytes = td::eventFileBytes(tables, EventList::specialEvents);
    EXPECT_EQ(bytes.find("Old"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("New"), std::string::npos);
    EXPECT_NE(bytes.find("Sept"), std::string::npos);
    // Sept was added last and so overwrote the every-month entry in the shown cell of month 9.
    // Added before "New", it would have been overwritten there itself.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(td::eventText(tables.specialEventTable[5][m]), m == 9 ? "Sept" : "New");
}

} // namespace
