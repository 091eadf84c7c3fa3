// The To Do files of a day in the data folder: <dateSerial>.dta (items),
// .cbd (checked places) and .drk (items moving on to a later day).
#pragma once

#include <string>
#include <string_view>

#include "todo/todo_list.h"

namespace td {

// dataPath + "/" + the date's serial in decimal + ext (".dta", ".cbd", ".drk").
std::string toDoFilePath(const std::string& dataPath, int date, std::string_view ext);

// File contents of a list: quoted item texts in place order, and one line
// " n" CR LF per checked item, n counting the items from 1 (its place, since
// the list keeps its items in places 1..n).
std::string toDoItemsBytes(const ToDoList& list);
std::string toDoChecksBytes(const ToDoList& list);

// Rewrites (only when toDoDate is today) the .drk, then the .dta, then the
// .cbd of toDoDate, each atomically: a stop between two files never leaves a
// .drk older than the .dta. A failed file does not stop the others;
// the result is true when every file was written.
[[nodiscard]] bool saveToDoList(const ToDoList& list, const std::string& dataPath, int toDoDate,
                                int today, int toDoOption);

struct ToDoLoadResult {
    bool carried = false; // an older day's .drk was taken into the list
    int carriedCount = 0; // items taken from it (k): the day's own items start at place k + 1
};

// Empties the list and reads the list of toDoDate, first taking the oldest
// .drk of an earlier day when the option takes carry-overs. Items fill places
// from 1 upwards; an empty entry takes no place, and a check mark follows the
// entry it names, so the list never has free places between items. A carried load
// ends by saving the merged list; the taken .drk is deleted only after the
// merged items are safely in the day's .dta.
ToDoLoadResult loadToDoList(ToDoList& list, const std::string& dataPath, int toDoDate, int today,
                            int toDoOption);

} // namespace td
