// The To Do list of one day in memory: 31 places, each an item text and a check mark.
#pragma once

#include <array>
#include <string>

namespace td {

inline constexpr int kToDoPlaces = 31;

struct ToDoPlace {
    std::string text;     // Windows-1252 bytes, may hold CR LF; empty = the place is free
    bool checked = false; // only meaningful on a place that holds text
    friend bool operator==(const ToDoPlace&, const ToDoPlace&) = default;
};

struct ToDoList {
    std::array<ToDoPlace, kToDoPlaces + 1> places{}; // places 1..31; index 0 is unused
    friend bool operator==(const ToDoList&, const ToDoList&) = default;
};

} // namespace td
