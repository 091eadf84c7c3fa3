// The To Do window's list rules.
#include "todo/todo_editing.h"

#include "model/names_and_colours.h"

namespace td {

std::string toDoDateCaption(int year, int month, int day) {
    const std::string& name = month >= 1 && month <= 12 ? monthAbbrevs[month] : monthAbbrevs[0];
    return name + " " + std::to_string(day) + ", " + std::to_string(year);
}

int findNextToDo(const ToDoList& list) {
    for (int p = 1; p <= kToDoPlaces; ++p)
        if (list.places[p].text.empty())
            return p;
    return kToDoPlaces;
}

int addToDoItem(ToDoList& list, std::string text, int keepCheckOf) {
    const int place = findNextToDo(list);
    ToDoPlace& target = list.places[place];
    const bool wasFree = target.text.empty();
    target.text = std::move(text);
    // A free place may still carry the mark of an item taken out for editing;
    // only that item gets it back.
    if (!wasFree || place != keepCheckOf)
        target.checked = false;
    return place;
}

void deleteToDoItem(ToDoList& list, int place) {
    if (place < 1 || place > kToDoPlaces)
        return;
    int firstFree = place + 1;
    while (firstFree <= kToDoPlaces && !list.places[firstFree].text.empty())
        ++firstFree;
    for (int p = place; p + 1 < firstFree; ++p)
        list.places[p] = list.places[p + 1];
    list.places[firstFree - 1] = ToDoPlace{};
}

bool swapToDoItems(ToDoList& list, int a, int b) {
    if (a == b || a < 1 || b < 1 || a > kToDoPlaces || b > kToDoPlaces)
        return false;
    if (list.places[a].text.empty() || list.places[b].text.empty())
        return false;
    std::swap(list.places[a], list.places[b]);
    return true;
}

bool panelOpensBelow(int place) {
    return (place >= 1 && place <= 12) || (place >= 16 && place <= 28);
}

int toDoColumn(int place) {
    return place <= 15 ? 0 : 1;
}

int toDoRow(int place) {
    return place <= 15 ? place - 1 : place - 16;
}

bool lineBreaksFit(std::string_view text) {
    const auto cr = text.find('\r');
    return cr == std::string_view::npos || cr + 3 >= text.size();
}

bool quoteOpensAfter(char previous, bool atStart) {
    if (atStart)
        return true;
    switch (previous) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '(':
    case '[':
    case '{':
        return true;
    default:
        return false;
    }
}

std::string replaceStraightQuotes(std::string_view ansiText) {
    std::string out(ansiText);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '"')
            out[i] = quoteOpensAfter(i > 0 ? out[i - 1] : ' ', i == 0) ? '\x93' : '\x94';
    return out;
}

} // namespace td
