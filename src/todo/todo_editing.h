// The To Do window's rules that need no window: where an item goes, deleting
// and swapping places, the date caption, where the panels open beside an item,
// and what a typed text may hold.
#pragma once

#include <string>
#include <string_view>

#include "todo/todo_list.h"

namespace td {

// "Dec 19, 2026": the month's three-letter name, the day, ", " and the year.
std::string toDoDateCaption(int year, int month, int day);

// findNextToDo: the lowest place without text; 31 when every place holds text.
int findNextToDo(const ToDoList& list);

// Puts the text into the place findNextToDo names (replacing the text of place
// 31 in a full list) and returns that place. A new item is unchecked; an item
// that comes back from an edit keeps the check mark of the place it left when
// it lands there again (keepCheckOf).
int addToDoItem(ToDoList& list, std::string text, int keepCheckOf = 0);

// Deletes the item of the place: the items after it, up to the first free
// place, move up one place with their check marks; the last of them becomes
// empty and unchecked.
void deleteToDoItem(ToDoList& list, int place);

// Swaps two items with their check marks. Refused (false, nothing changes) when
// a equals b, a place lies outside 1..31 or either place is empty.
bool swapToDoItems(ToDoList& list, int a, int b);

// The edit/delete and full-text panels open below the item for places 1..12
// and 16..28 and above it for places 13..15 and 29..31.
bool panelOpensBelow(int place);
// The column of a place: 0 for places 1..15, 1 for 16..31; and its row there
// counted from 0.
int toDoColumn(int place);
int toDoRow(int place);

// The line-break half of the rule for an item that fits its one-line box: it
// holds no CR, or its first CR is one of its last three characters.
bool lineBreaksFit(std::string_view text);

// The most characters an item may hold. Thirty-one items this long still read
// back whole from the ".dta" (the file reader stops at four megabytes), and the
// window stays quick to draw and measure them.
inline constexpr std::size_t kToDoTextMax = 32000;

// A straight double quote would end the item in the ".dta" and cut its text
// when it is read back; it is kept as a curly quote instead (Windows-1252
// 0x93 opening, 0x94 closing): opening at the start and after a blank, a line
// break or an opening bracket, closing elsewhere.
bool quoteOpensAfter(char previous, bool atStart);
std::string replaceStraightQuotes(std::string_view ansiText);

} // namespace td
