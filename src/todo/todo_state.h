// What the To Do part of the program keeps for the whole run: the list the To
// Do window shows, the date it shows and its readiness flag.
#pragma once

#include "model/dates.h"
#include "todo/todo_list.h"

namespace td {

struct ToDoState {
    ToDoList list;
    bool toDoReady = false; // the To Do window has finished setting itself up
    // The date of the list shown (toDoDate is built from the three parts).
    int toDoYear = 2000;
    int toDoMonth = 1;
    int toDoDay = 1;
    int toDoDate() const { return dateSerial(toDoYear, toDoMonth, toDoDay); }
};

} // namespace td
