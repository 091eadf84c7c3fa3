// The watercolour collection shipped with the program: the 21 pictures' files,
// names and size texts, the painter's telephone number and biography.
#pragma once

#include <string>

namespace td {

inline constexpr int kVeyPictureCount = 21;

// One picture of the collection. The size in inches is the painting's own;
// the size text reads "SOLD" for a sold picture.
struct VeyPicture {
    const char* name;
    const char* sizeText;
    double widthInches;
    double heightInches;
};

// Picture number 1..21; numbers outside give picture 1.
const VeyPicture& veyPicture(int number);

// appPath + "/VeyPics/img00" + two-digit number + ".jpg".
std::string veyPictureFile(const std::string& appPath, int number);

// The painter's telephone number, shown on the calendar's panel.
extern const char* const kVeyTelephone;
// The panel's text: the biography, an empty line and the invitation to ask.
std::string veyBiographyText();

} // namespace td
