// What the To Do part of the program keeps for the whole run: the list the To
// Do window shows and its readiness flag.
#pragma once

#include "todo/todo_list.h"

namespace td {

struct ToDoState {
    ToDoList list;
    bool toDoReady = false; // the To Do window has finished setting itself up
};

} // namespace td
