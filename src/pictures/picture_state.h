// The calendar pictures' run state: the user's own pictures and the picture the
// calendar showed last when it was closed.
#pragma once

#include <string>

#include "pictures/picture_logic.h"

namespace td {

struct PictureState {
    PicturePaths picturePaths{};     // calpicWD.dta as last read or set
    std::string lastCalendarPicture; // the calendar picture's file when the calendar closed
};

} // namespace td
