// The To Do window's list rules: slider lengths, where items go, deleting and
// swapping, the date caption, panel sides, and quotes kept out of the files.
#include <gtest/gtest.h>

#include "model/dates.h"
#include "todo/todo_editing.h"
#include "todo/todo_files.h"

namespace {

// Runs the list rules of the To Do window on lists held in memory, without touching a file. This
// helper fills places from 1 upward and marks the given ones; the tests then add, delete or swap
// items and look at texts and marks together, since a mark has to travel with its item. Other
// tests cover month lengths, the caption, the panel layout and the texts an item may hold.
td::ToDoList listOf(std::initializer_list<const char*> texts,
                    std::initializer_list<int> checked = {}) {
    td::ToDoList list;
    int place = 1;
    for (const char* t : texts)
        list.places[place++].text = t;
    for (int p : checked)
        list.places[p].checked = true;
    return list;
}

struct MonthCase {
    int year, month, days;
};
class ToDoMonthLength : public testing::TestWithParam<MonthCase> {};
TEST_P(ToDoMonthLength, EveryFourthYearHasA29thFebruary) {
    EXPECT_EQ(td::daysInMonthFourYearLeap(GetParam().year, GetParam().month), GetParam().days);
}
// A year divisible by 4 is a leap year here, with no exception for centuries: 1900 gives 29 days
// although the Gregorian calendar has 28. 2097 leaves a remainder of 1 and gives 28.
INSTANTIATE_TEST_SUITE_P(Cases, ToDoMonthLength,
                         testing::Values(MonthCase{1996, 2, 29}, MonthCase{2000, 2, 29},
                                         MonthCase{1900, 2, 29}, MonthCase{1997, 2, 28},
                                         MonthCase{2097, 2, 28}, MonthCase{2026, 4, 30},
                                         MonthCase{2026, 12, 31}, MonthCase{1897, 1, 31}));

TEST(ToDoEditing, DateCaption) {
    EXPECT_EQ(td::toDoDateCaption(2026, 12, 19), "Dec 19, 2026");
    EXPECT_EQ(td::toDoDateCaption(1897, 1, 1), "Jan 1, 1897");
}

TEST(ToDoEditing, AddGoesToTheFirstFreePlaceOrReplacesThe31st) {
    td::ToDoList list = listOf({"a", "b"});
    EXPECT_EQ(td::addToDoItem(list, "c"), 3);
    for (int p = 4; p <= 31; ++p)
        list.places[p].text = "x";
    // With places 1 to 31 filled, the mark on the last one shows that the replacing item does not
    // inherit it.
    list.places[31].checked = true;
    EXPECT_EQ(td::findNextToDo(list), 31);
    EXPECT_EQ(td::addToDoItem(list, "new"), 31);
    EXPECT_EQ(list.places[31].text, "new");
    EXPECT_FALSE(list.places[31].checked);
}

TEST(ToDoEditing, EditedItemKeepsItsMarkANewOneGetsNone) {
    td::ToDoList list = listOf({"a", "b"}, {2});
    list.places[2].text.clear(); // taken out for editing
    // The third argument names the place being edited. The text lands there again, so its mark
    // stays; the same add without that argument, below, clears it.
    EXPECT_EQ(td::addToDoItem(list, "b2", 2), 2);
    EXPECT_TRUE(list.places[2].checked);
    list.places[2].text.clear();
    EXPECT_EQ(td::addToDoItem(list, "other"), 2);
    EXPECT_FALSE(list.places[2].checked);
}

TEST(ToDoEditing, DeleteMovesLaterItemsUpWithTheirMarks) {
    td::ToDoList list;
    // Marks the multiples of 3, so a mark that stays behind when its item moves up is noticed.
    for (int p = 1; p <= 31; ++p)
        list.places[p] = {"item " + std::to_string(p), p % 3 == 0};
    td::deleteToDoItem(list, 2);
    for (int p = 2; p <= 30; ++p) {
        EXPECT_EQ(list.places[p].text, "item " + std::to_string(p + 1));
        EXPECT_EQ(list.places[p].checked, (p + 1) % 3 == 0);
    }
    EXPECT_EQ(list.places[31], td::ToDoPlace{});
    // The marks of items 3, 6, up to 30 have each moved up one place, to 2, 5, up to 29.
    EXPECT_EQ(td::toDoChecksBytes(list), " 2\r\n 5\r\n 8\r\n 11\r\n 14\r\n 17\r\n 20\r\n 23\r\n"
                                         " 26\r\n 29\r\n");
    td::deleteToDoItem(list, 31); // an empty last place: nothing moves
    EXPECT_EQ(list.places[30].text, "item 31");
}

TEST(ToDoEditing, SwapRefusals) {
    td::ToDoList list = listOf({"a", "b", "c"}, {1});
    const td::ToDoList before = list;
    // Refused are a place swapped with itself, a free place on either side (4 and 5), and numbers
    // outside 1 to 31. The list must come through these calls unchanged.
    EXPECT_FALSE(td::swapToDoItems(list, 2, 2));
    EXPECT_FALSE(td::swapToDoItems(list, 1, 4));
    EXPECT_FALSE(td::swapToDoItems(list, 5, 1));
    EXPECT_FALSE(td::swapToDoItems(list, 0, 1));
    EXPECT_FALSE(td::swapToDoItems(list, 1, 32));
    EXPECT_EQ(list, before);
    EXPECT_TRUE(td::swapToDoItems(list, 1, 3));
    EXPECT_EQ(list.places[1], (td::ToDoPlace{"c", false}));
    EXPECT_EQ(list.places[3], (td::ToDoPlace{"a", true}));
}

TEST(ToDoEditing, PanelSidesAndColumns) {
    for (int p = 1; p <= 31; ++p) {
        const bool below = (p <= 12) || (p >= 16 && p <= 28);
        EXPECT_EQ(td::panelOpensBelow(p), below) << p;
        EXPECT_EQ(td::toDoColumn(p), p <= 15 ? 0 : 1);
    }
    // The first column holds places 1 to 15 and the second 16 to 31, so rows count from 0 again at
    // 16 and the second column is one row longer.
    EXPECT_EQ(td::toDoRow(15), 14);
    EXPECT_EQ(td::toDoRow(16), 0);
    EXPECT_EQ(td::toDoRow(31), 15);
}

TEST(ToDoEditing, LineBreaksFitOnlyAtTheEnd) {
    EXPECT_TRUE(td::lineBreaksFit("plain"));
    EXPECT_TRUE(td::lineBreaksFit("ends\r\n"));
    // One character after the break still fits, two or more do not.
    EXPECT_TRUE(td::lineBreaksFit("end\r\nx"));
    EXPECT_FALSE(td::lineBreaksFit("two\r\nlines"));
    EXPECT_FALSE(td::lineBreaksFit("\r\nxy"));
}

struct QuoteCase {
    const char* typed;
    const char* kept;
};
class StraightQuotes : public testing::TestWithParam<QuoteCase> {};
TEST_P(StraightQuotes, BecomeCurlyAndReadBackWhole) {
    const std::string kept = td::replaceStraightQuotes(GetParam().typed);
    EXPECT_EQ(kept, GetParam().kept);
    // A straight quote left in the text would end the quoted field early when the file is read.
    EXPECT_EQ(kept.find('"'), std::string::npos);
    // Saved and read back, the item is whole.
    td::ToDoList list;
    list.places[1].text = kept;
    const std::string bytes = td::toDoItemsBytes(list);
    EXPECT_EQ(bytes, "\"" + kept + "\"\r\n");
}
// \x93 and \x94 are the opening and closing quotes of Windows-1252. A quote opens at the start,
// after a blank, a bracket or a line break, and closes elsewhere, so 5" becomes 5\x94. One literal
// is split because the letter a would otherwise count as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, StraightQuotes,
                         testing::Values(QuoteCase{"say \"hi\"", "say \x93hi\x94"},
                                         QuoteCase{"\"", "\x93"},
                                         QuoteCase{"(\"a\")", "(\x93"
                                                              "a\x94)"},
                                         QuoteCase{"5\" nails", "5\x94 nails"},
                                         QuoteCase{"\"\"", "\x93\x94"},
                                         QuoteCase{"line\r\n\"next\"", "line\r\n\x93next\x94"},
                                         QuoteCase{"none", "none"}));

} // namespace
