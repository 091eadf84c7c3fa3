// What a screen reader says of the To Do window's places.
#include "todo/todo_spoken_texts.h"

namespace td {

namespace {

// One line: each run of line breaks, tabs and blanks one blank, none at the ends.
std::string oneLine(const std::string& text) {
    std::string line;
    bool blank = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            blank = !line.empty();
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

} // namespace

ToDoPlaceTexts toDoPlaceSpokenTexts(int place, const std::string& text) {
    const std::string number = std::to_string(place);
    const std::string line = oneLine(text);
    ToDoPlaceTexts t;
    t.check = number + ". " + (line.empty() ? "free" : line);
    t.item = line.empty() ? "Free place " + number : line;
    t.drag = "Move item " + number;
    return t;
}

} // namespace td
