/*
 * Holds a fixed table of pictures and builds the file paths and texts that go with it. Pictures
 * are numbered from 1 by callers, and the same number selects the table entry and the image file,
 * so reordering the table means renumbering the files too. The table and the telephone text are
 * constants; paths and the biography are built anew on each call.
 */
#include "pictures/vey_pictures.h"

#include <array>
#include <cstdio>

namespace td {

namespace {

// The painter, her number and her pictures are made up for the program; the
// pictures themselves are painted by the build (tools/make_pictures).
const std::array<VeyPicture, kVeyPictureCount> kPictures = {{
    {"Monolith", "15 1/2 W x 19 H", 15.5, 19},    {"Beachside House", "18 W x 8 1/4 H", 18, 8.25},
    {"Japanese Gardens I", "SOLD", 14, 11},       {"Japanese Gardens II", "12 W x 16 H", 12, 16},
    {"Pears on Linen", "11 W x 9 H", 11, 9},      {"Harbour at Dusk", "SOLD", 16, 10},
    {"Winter Birches", "10 W x 14 H", 10, 14},    {"Poppy Field", "20 W x 12 H", 20, 12},
    {"Blue Teapot", "9 W x 12 H", 9, 12},         {"Mesa Morning", "16 W x 10 1/2 H", 16, 10.5},
    {"Lighthouse Road", "SOLD", 11, 15},          {"Lemons and Glass", "12 W x 9 H", 12, 9},
    {"Fog on the Lake", "18 W x 11 H", 18, 11},   {"Red Barn", "14 W x 10 H", 14, 10},
    {"Sunflowers", "11 W x 15 H", 11, 15},        {"Desert Bloom", "SOLD", 15, 12},
    {"Tidepools", "15 W x 11 H", 15, 11},         {"Orchard in May", "16 W x 12 H", 16, 12},
    {"Quiet Canal", "10 W x 13 1/2 H", 10, 13.5}, {"Autumn Ridge", "SOLD", 17, 11},
    {"Plums in a Bowl", "12 W x 10 H", 12, 10},
}};

} // namespace

const char* const kVeyTelephone = "(555) 014-2387";

// Number 1 is index 0 and number 21 is index 20; 0, -3 or 22 all give the first entry. The
// reference points into the constant table, so it stays valid while the program runs.
const VeyPicture& veyPicture(int number) {
    if (number < 1 || number > kVeyPictureCount)
        number = 1;
    return kPictures[static_cast<std::size_t>(number - 1)];
}

std::string veyPictureFile(const std::string& appPath, int number) {
    // Room for any int: 5 characters, at most 11 for the number, 4 for the extension and the end
    // mark. Number 7 gives img0007.jpg and 21 gives img0021.jpg; the number is not brought into
    // range here as veyPicture does.
    char name[32];
    std::snprintf(name, sizeof name, "img00%02d.jpg", number);
    return appPath + "/VeyPics/" + name;
}

// The text says "the number above", so it relies on the telephone caption standing over it in the
// panel.
std::string veyBiographyText() {
    return "Vey grew up on a small island farm, where she learned to paint with the tin of "
           "school colours her grandmother kept by the kitchen window. She studied drawing in "
           "the evenings while working at a harbour chandlery, and has painted landscapes, "
           "gardens and quiet kitchen tables in transparent washes ever since. Her pictures "
           "hang in homes, small libraries and one lighthouse keeper's cottage.\r\n\r\n"
           "If you would like to ask about a picture, call the number above or write to "
           "vey@example.com.";
}

} // namespace td
