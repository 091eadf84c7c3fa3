// The rules that move a day's open To Do items on to the next day the list is
// opened: what each option writes and takes, and finding the carry-over file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "todo/todo_list.h"

namespace td {

inline constexpr int kDefaultToDoOption = 3;

// What one value of the "To Do Option" setting means.
struct CarryOverRule {
    bool writesCheckedItems; // checked items go to the ".drk" too (options 0, 1)
    bool takesOver;          // a load takes an older ".drk" (options 0..3)
    bool overWrites;         // a taken list replaces the day's own items (options 0, 2)
};

// Options outside 0..4 (a hand-edited NOTE.INI) act as 4: the unchecked items
// are written, nothing is taken over.
CarryOverRule carryOverRule(int toDoOption);

// Whether the place is written to the day's ".drk" under this option.
bool carriesItem(int toDoOption, const ToDoPlace& place);

// The bytes of a ".drk" for the list: one quoted entry per carried item.
std::string carryOverFileBytes(const ToDoList& list, int toDoOption);

// Name (not path) of the first ".drk" in the data folder in name order, letter
// case ignored; nullopt when there is none. One listing of the folder.
std::optional<std::string> oldestCarryOverFile(const std::string& dataPath);

// The day a ".drk" name comes from: its first five characters, blanks
// removed, read as a whole number with an optional leading minus sign.
int carryOverFileDate(std::string_view fileName);

// A carry-over read from disk and not yet deleted.
struct TakenCarryOver {
    std::string path;                // the ".drk" to delete once the merged list is safe
    std::vector<std::string> fields; // at most 31: field n belongs in place n
};

// The oldest ".drk" when it comes from a day before today and the option
// takes carry-overs; nullopt when nothing is due. The file is only read here;
// the caller deletes it after the merged list has been saved, so a failed save
// never loses the carried items. An unreadable file is left alone.
std::optional<TakenCarryOver> takeCarryOver(const std::string& dataPath, int today, int toDoOption);

} // namespace td
