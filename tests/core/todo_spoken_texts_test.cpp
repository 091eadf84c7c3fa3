// What a screen reader says of the To Do window's places.
#include <gtest/gtest.h>

#include <string>

#include "todo/todo_spoken_texts.h"

namespace {

// Gives a place number and its text to the wording function and compares the three texts it
// returns, for the check box, the item and the drag handle. The place number always appears in the
// first and last.
struct PlaceCase {
    const char* name;
    int place;
    const char* text;
    const char* check;
    const char* item;
    const char* drag;
};

class ToDoPlaceTexts : public testing::TestWithParam<PlaceCase> {};

TEST_P(ToDoPlaceTexts, SayThePlaceAndItsWholeItem) {
    const PlaceCase& c = GetParam();
    const td::ToDoPlaceTexts t = td::toDoPlaceSpokenTexts(c.place, c.text);
    EXPECT_EQ(t.check, c.check);
    EXPECT_EQ(t.item, c.item);
    EXPECT_EQ(t.drag, c.drag);
}

// Blanks alone count as a free place. Runs of blanks and line breaks shrink to one blank and the
// end is trimmed, while the two UTF-8 bytes of the accented letter stay whole.
INSTANTIATE_TEST_SUITE_P(
    Places, ToDoPlaceTexts,
    testing::Values(
        PlaceCase{"item", 1, "Water plants", "1. Water plants", "Water plants", "Move item 1"},
        PlaceCase{"free", 31, "", "31. free", "Free place 31", "Move item 31"},
        PlaceCase{"blanksOnlyIsFree", 4, "   ", "4. free", "Free place 4", "Move item 4"},
        PlaceCase{"lineBreaksBecomeOneBlank", 16, "Buy\r\n\r\nmilk  and eggs ",
                  "16. Buy milk and eggs", "Buy milk and eggs", "Move item 16"},
        PlaceCase{"utf8Kept", 2, "Caf\xc3\xa9 at 3", "2. Caf\xc3\xa9 at 3", "Caf\xc3\xa9 at 3",
                  "Move item 2"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

} // namespace
