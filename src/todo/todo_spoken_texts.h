// What a screen reader says of the To Do window's places: the check box, the
// item's text box and the drag arrow of each. Texts in UTF-8.
#pragma once

#include <string>

namespace td {

struct ToDoPlaceTexts {
    std::string check; // "3. Water the plants"; "3. free" for a free place
    std::string item;  // the item's whole text on one line; "Free place 3"
    std::string drag;  // "Move item 3"
};

// text: the item at the place in UTF-8, line breaks and all; empty for a free place.
ToDoPlaceTexts toDoPlaceSpokenTexts(int place, const std::string& text);

} // namespace td
