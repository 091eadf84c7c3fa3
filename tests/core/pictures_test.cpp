// The calendar picture's choices and the calpicWD.dta file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/dates.h"
#include "model/names_and_colours.h"
#include "pictures/picture_logic.h"
#include "pictures/picture_paths_file.h"
#include "pictures/vey_pictures.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"

namespace {

using td::PicturePaths;

// Fills entries 0 to 27, one for each weekday of four weeks, and leaves 28 to 31 empty. Grid cells
// count from 1, so cell 1 uses entry 0 and cell 28 uses entry 27.
PicturePaths fullOwnPictures() {
    PicturePaths paths{};
    for (int i = 0; i < 28; ++i)
        paths[static_cast<std::size_t>(i)] = "/p/" + std::to_string(i) + ".jpg";
    return paths;
}

TEST(MonthPictureFile, NamesTheMonthOrTheEmptyName) {
    EXPECT_EQ(td::monthPictureFile("/app/pics", 1), "/app/pics/Jan00.JPG");
    EXPECT_EQ(td::monthPictureFile("/app/pics", 4), "/app/pics/Apr00.JPG");
    EXPECT_EQ(td::monthPictureFile("/app/pics", 12), "/app/pics/Dec00.JPG");
    // Month 0 has no abbreviation, so just the "00.JPG" ending is left as the file name.
    EXPECT_EQ(td::monthPictureFile("/app/pics", 0), "/app/pics/00.JPG");
}

// The two numberings differ: emptyEntries holds array indexes from 0, while position and expected
// are cells from 1. An expected value of nullopt means that no picture can be shown for the cell.
struct DetermineCase {
    const char* name;
    std::vector<int> emptyEntries;
    int position;
    std::optional<int> expected;
};

class YourPicsDetermine : public testing::TestWithParam<DetermineCase> {};

TEST_P(YourPicsDetermine, ChoosesThePosition) {
    const auto& c = GetParam();
    PicturePaths paths = fullOwnPictures();
    // Starting from a full table and clearing single entries keeps each case down to the gaps that
    // matter to it.
    for (int e : c.emptyEntries)
        paths[static_cast<std::size_t>(e)].clear();
    EXPECT_EQ(td::yourPicsDetermine(paths, c.position), c.expected);
}

// Cells 29 to 42 reuse weeks 1 and 2 by going back 28, so 36 gives 8 and 42 gives 14. An empty
// entry sends the search back a week at a time: cell 17 is entry 16, then entry 9 (cell 10), then
// entry 2 (cell 3). The search never goes on to a later week, so cell 1 with entry 0 empty has no
// answer although weeks 2 to 4 are filled.
INSTANTIATE_TEST_SUITE_P(
    Cells, YourPicsDetermine,
    testing::Values(DetermineCase{"FirstCell", {}, 1, 1},
                    DetermineCase{"SixthRowSundayUsesWeek2", {}, 36, 8},
                    DetermineCase{"FourthRowSaturday", {}, 28, 28},
                    DetermineCase{"LastCellUsesWeek2Saturday", {}, 42, 14},
                    DetermineCase{"FifthRowUsesWeek1", {}, 29, 1},
                    DetermineCase{"MissingTuesdayWeek3FallsBackToWeek2", {16}, 17, 10},
                    DetermineCase{"MissingTuesdaysWeeks3And2FallBackToWeek1", {16, 9}, 17, 3},
                    DetermineCase{"SkipsOnlyEmptyEntries", {21, 7}, 22, 15},
                    DetermineCase{"AllWeeksOfTheWeekdayEmpty", {2, 9, 16, 23}, 24, std::nullopt},
                    DetermineCase{"EmptyWeek1Entry", {0}, 1, std::nullopt},
                    DetermineCase{"CellZeroIsOffTheGrid", {}, 0, std::nullopt},
                    DetermineCase{"Cell43IsOffTheGrid", {}, 43, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The date is given in parts and turned into a day number by dateSerial, because todayCell takes
// the number.
struct CellCase {
    int year, month, day;
    int expected;
};

class TodayCell : public testing::TestWithParam<CellCase> {};

TEST_P(TodayCell, AddsTheWeekdayOfTheFirst) {
    const auto& c = GetParam();
    EXPECT_EQ(td::todayCell(td::dateSerial(c.year, c.month, c.day)), c.expected);
}

// The cell is the day of the month plus the weekday of the first, with Sunday as 0. January 2000
// begins on a Saturday, so the 30th is 30 + 6 = 36, in the sixth row. February 2015 begins on a
// Sunday and adds nothing, so its 28 days fill exactly four rows.
INSTANTIATE_TEST_SUITE_P(
    Days, TodayCell,
    testing::Values(CellCase{2000, 1, 30, 36}, // January 2000 begins on a Saturday
                    CellCase{2000, 1, 1, 7},
                    CellCase{2015, 2, 28, 28}, // February 2015 begins on a Sunday
                    CellCase{2015, 2, 1, 1}, CellCase{2000, 12, 31, 36}, // begins on a Friday
                    CellCase{1897, 1, 1, 6}));                           // begins on a Friday

// A first month above the second gives 54, one below it gives 55, and 0 counts as below January.
// For own pictures the week decides: cells 1 to 7 and 15 to 21 give 54, cells 8 to 14 and 22 to 28
// give 55. The loops try the first and last cell of each week, where a slip by one would show.
TEST(PictureTransitions, MonthAndWeekRow) {
    EXPECT_EQ(td::monthPictureTransition(5, 4), 54);
    EXPECT_EQ(td::monthPictureTransition(4, 5), 55);
    EXPECT_EQ(td::monthPictureTransition(0, 1), 55);
    for (int p : {1, 7, 15, 21})
        EXPECT_EQ(td::ownPictureTransition(p), 54) << p;
    for (int p : {8, 14, 22, 28})
        EXPECT_EQ(td::ownPictureTransition(p), 55) << p;
}

// The preview flag chooses which of the two fitting functions is called; the picture's own size is
// w by h, and the last three numbers are the expected result.
struct FitCase {
    const char* name;
    bool preview;
    int w, h;
    double width, height, left;
};

class PictureFitting : public testing::TestWithParam<FitCase> {};

TEST_P(PictureFitting, SizesAndPlaces) {
    const auto& c = GetParam();
    const td::PictureFit fit =
        c.preview ? td::fitPreviewPicture(c.w, c.h) : td::fitCalendarPicture(c.w, c.h);
    // These results come from divisions such as 3795 * 100 / 142, so the comparison allows for the
    // last bits of rounding.
    EXPECT_DOUBLE_EQ(fit.width, c.width);
    EXPECT_DOUBLE_EQ(fit.height, c.height);
    EXPECT_DOUBLE_EQ(fit.left, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PictureFitting,
    testing::Values(FitCase{"WideFillsTheWidth", false, 1000, 500, 3795, 1897.5, 0},
                    FitCase{"TallIsCentred", false, 600, 800, 1878.75, 2505, 958.125},
                    FitCase{"AtThresholdFillsTheWidth", false, 142, 100, 3795, 3795.0 * 100 / 142,
                            0},
                    FitCase{"BelowThresholdFillsTheHeight", false, 141, 100, 2505 * 1.41, 2505,
                            (3795 - 2505 * 1.41) / 2},
                    FitCase{"FlatPictureHasAspectZero", false, 1000, 5, 0, 2505, 1897.5},
                    FitCase{"ZeroSizeHasAspectZero", false, 0, 0, 0, 2505, 1897.5},
                    FitCase{"PreviewWide", true, 1000, 500, 2055, 1027.5, 0},
                    FitCase{"PreviewTallIsCentredPlus30", true, 600, 800, 1001.25, 1335, 556.875},
                    FitCase{"PreviewFlat", true, 1000, 3, 0, 1335, 1057.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The set showable stands in for the check of paths and files, so the search can be tried without
// a folder. An entry of nullopt means that the whole round found nothing.
struct RotationCase {
    const char* name;
    int index;
    int entryCount;
    std::set<int> showable;
    std::optional<int> entry;
    int nextIndex;
};

class TimedRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(TimedRotation, FindsTheNextEntry) {
    const auto& c = GetParam();
    std::vector<int> visited;
    // The callback notes each index it is asked about. If the search came back to one, the set
    // built below would be smaller than the list.
    const auto step = td::nextRotationPicture(c.index, c.entryCount, [&](int e) {
        visited.push_back(e);
        return c.showable.count(e) > 0;
    });
    EXPECT_EQ(step.entry, c.entry);
    EXPECT_EQ(step.nextIndex, c.nextIndex);
    EXPECT_EQ(std::set<int>(visited.begin(), visited.end()).size(), visited.size())
        << "an entry was looked at twice";
}

// The supplied pictures have 13 entries, 0 to 12. Leaving 0 out matches a folder with the twelve
// month files but no file for entry 0.
const std::set<int> kMonthsOnly = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The next index is the found entry plus one, going back to 0 at the end: entry 12 of 13 gives 0.
// From 27 of 29 with 0 and 1 showable, the search passes 27 and 28 and finds 0. An index at or
// above the count, such as 13 or 20 of 13, starts again at 0. When nothing can be shown the index
// stays at 4, but 20 still becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Searches, TimedRotation,
    testing::Values(RotationCase{"ShowsTheEntryAtTheIndex", 3, 13, kMonthsOnly, 3, 4},
                    RotationCase{"DecemberWrapsToZero", 12, 13, kMonthsOnly, 12, 0},
                    RotationCase{"MissingZeroGoesOnToJanuary", 0, 13, kMonthsOnly, 1, 2},
                    RotationCase{"IndexBeyondSuppliedStartsAtZero", 20, 13, {0, 5}, 0, 1},
                    RotationCase{"IndexBeyondSuppliedSkipsToFirstShowable", 13, 13, {5}, 5, 6},
                    RotationCase{"OwnPicturesReachEntry28", 27, 29, {0, 28}, 28, 0},
                    RotationCase{"OwnPicturesWrapPastTheEnd", 27, 29, {0, 1}, 0, 1},
                    RotationCase{"NoneQualifiesKeepsTheIndex", 4, 13, {}, std::nullopt, 4},
                    RotationCase{"NoneQualifiesBeyondTheSource", 20, 13, {}, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The search starts in the middle, so it has to wrap to see everything: entries 7 to 28 are 22
// calls and 0 to 6 are 7 more, 29 in all. Stopping after one round keeps a source with no usable
// picture from looping forever.
TEST(RotationSearch, LooksAtEveryEntryOnceWhenNoneQualifies) {
    int calls = 0;
    const auto step = td::nextRotationPicture(7, 29, [&](int) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(step.entry);
    EXPECT_EQ(calls, 29);
}

TEST(RotationSearch, SuppliedPicturesWithoutZeroGoFromDecemberToJanuary) {
    tdtest::TempFolder folder;
    for (int m = 1; m <= 12; ++m)
        folder.write("pics/" + td::monthAbbrevs[static_cast<std::size_t>(m)] + "00.JPG", "jpeg");
    const std::string pics = folder.file("pics");
    const PicturePaths none{};
    // An entry counts as showable when it has a path and the file is there. Entry 0 fails this
    // here, since files were written for months 1 to 12.
    const auto shows = [&](int e) {
        const std::string path = td::rotationEntryPath(false, e, none, pics);
        return !path.empty() && td::fileExists(path);
    };
    std::vector<int> shown;
    int index = 11;
    for (int change = 0; change < 4; ++change) {
        const auto step = td::nextRotationPicture(index, td::kSuppliedRotationEntries, shows);
        // This has to stop the test: the next line reads the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(step.entry);
        shown.push_back(*step.entry);
        index = step.nextIndex;
    }
    // After December the next index is 0, which has no file, so that same change goes on to
    // January instead of showing nothing.
    EXPECT_EQ(shown, (std::vector<int>{11, 12, 1, 2}));
}

TEST(RotationSearch, OwnPicturesSkipEmptyEntriesAndMissingFiles) {
    tdtest::TempFolder folder;
    folder.write("a.jpg", "x");
    folder.write("c.jpg", "x");
    // Entry 5 has a path but no file, and entry 30 has a file but lies past the 29 entries
    // searched. From index 0 the changes therefore find 2, then 28, then wrap and find 2 again.
    PicturePaths paths{};
    paths[2] = folder.file("a.jpg");
    paths[5] = folder.file("gone.jpg");
    paths[28] = folder.file("c.jpg");
    paths[30] = folder.file("a.jpg"); // beyond the own pictures' 29 entries
    const auto shows = [&](int e) {
        const std::string path = td::rotationEntryPath(true, e, paths, "");
        return !path.empty() && td::fileExists(path);
    };
    std::vector<int> shown;
    int index = 0;
    for (int change = 0; change < 3; ++change) {
        const auto step = td::nextRotationPicture(index, td::kOwnRotationEntries, shows);
        ASSERT_TRUE(step.entry);
        shown.push_back(*step.entry);
        index = step.nextIndex;
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 28, 2}));
}

TEST(PicturePathsFile, SavesExactly29Lines) {
    tdtest::TempFolder folder;
    PicturePaths paths{};
    paths[0] = "/home/u/Sun.jpg";
    // The byte 0xE4 is a single-byte umlaut, not UTF-8. It has to reach the file unchanged, or the
    // path would no longer name the same file.
    paths[6] = "C:\\Bilder\\M\xe4rz.jpg";
    paths[28] = "/stored/but/never/set.jpg";
    // The table has 32 entries but the file takes entries 0 to 28, so these two paths must not
    // turn up in it.
    paths[29] = "/never/written.jpg";
    paths[31] = "/never/written.jpg";
    ASSERT_TRUE(td::savePicturePaths(paths, folder.path()));
    std::string expected = "/home/u/Sun.jpg\r\n";
    // Entries 1 to 5 are empty and still get a line each, because a line's place in the file is
    // its index. With the 21 empty lines for 7 to 27 and the three paths that makes 29. The first
    // piece is a std::string since two literals cannot be added.
    expected += std::string("\r\n") + "\r\n" + "\r\n" + "\r\n" + "\r\n";
    expected += "C:\\Bilder\\M\xe4rz.jpg\r\n";
    for (int i = 7; i < 28; ++i)
        expected += "\r\n";
    expected += "/stored/but/never/set.jpg\r\n";
    EXPECT_EQ(folder.read("calpicWD.dta"), expected);
}

TEST(PicturePathsFile, MissingFileIsCreatedEmpty) {
    tdtest::TempFolder folder;
    PicturePaths paths{};
    // An old path in the table must not survive when there is no file to load from.
    paths[3] = "left over";
    td::loadPicturePaths(paths, folder.path());
    EXPECT_EQ(folder.read("calpicWD.dta"), "");
    EXPECT_EQ(paths, PicturePaths{});
}

TEST(PicturePathsFile, LoadingMakesNothingThroughALinkToNowhere) {
    tdtest::TempFolder folder;
    // The folder the link points into has to exist. Without it, creating a file through the link
    // would fail anyway, and the test would pass for the wrong reason.
    folder.write("elsewhere/keep", "");
    ASSERT_EQ(::symlink("elsewhere/calpicWD.dta", folder.file("calpicWD.dta").c_str()), 0);
    PicturePaths paths{};
    td::loadPicturePaths(paths, folder.path());
    EXPECT_FALSE(folder.exists("elsewhere/calpicWD.dta"));
    EXPECT_EQ(paths, PicturePaths{});
}

struct LoadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected; // entries 0.., the rest empty
};

class PicturePathsLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PicturePathsLoad, ReadsLinesWhole) {
    const auto& c = GetParam();
    tdtest::TempFolder folder;
    folder.write("calpicWD.dta", c.bytes);
    PicturePaths paths{};
    // Stale text in all the entries shows whether loading clears those for which the file has no
    // line.
    paths.fill("stale");
    td::loadPicturePaths(paths, folder.path());
    PicturePaths expected{};
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        expected[i] = c.expected[i];
    EXPECT_EQ(paths, expected);
    // Loading may create a missing file, but one that is there has to keep its bytes, even with
    // bare line feeds or more lines than the table holds.
    EXPECT_EQ(folder.read("calpicWD.dta"), c.bytes) << "loading must not change the file";
}

// Makes the file text whose loaded form is numberedEntries with the same count; the path pattern
// must be the same in both.
std::string numberedLines(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "/p/" + std::to_string(i) + ".jpg\r\n";
    return out;
}

std::vector<std::string> numberedEntries(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back("/p/" + std::to_string(i) + ".jpg");
    return out;
}

// Commas, quotes, blanks, tabs and zero bytes belong to the path; just the line ending is removed.
// BytesKept gives its lengths, 17 with the ending and 15 without, because a plain literal would
// stop at the zero byte. A last line without an ending still counts. Of 40 lines the first 32 fill
// entries 0 to 31 and the rest are dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturePathsLoad,
    testing::Values(
        LoadCase{"Empty", "", {}},
        LoadCase{"CrLf", "/a b/1.jpg\r\n/c,d/\"2\".jpg\r\n", {"/a b/1.jpg", "/c,d/\"2\".jpg"}},
        LoadCase{"BareLf", "/a.jpg\n\n/b.jpg\n", {"/a.jpg", "", "/b.jpg"}},
        LoadCase{"LastLineUnended", "/a.jpg\r\n/b.jpg", {"/a.jpg", "/b.jpg"}},
        LoadCase{"EmptyLinesAreEmptyEntries", "\r\n\r\n/c.jpg\r\n", {"", "", "/c.jpg"}},
        LoadCase{"BytesKept",
                 std::string("  M\xe4rz\t\0x.jpg  \r\n", 17),
                 {std::string("  M\xe4rz\t\0x.jpg  ", 15)}},
        LoadCase{"ThirtyTwoLinesFillTheTable", numberedLines(32), numberedEntries(32)},
        LoadCase{"LinesBeyond31Ignored", numberedLines(40), numberedEntries(32)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PicturePathsFile, SaveThenLoadKeepsEntries0To28) {
    tdtest::TempFolder folder;
    PicturePaths paths{};
    // Each third entry is empty, so blank lines in the middle of the file must keep the later
    // paths in place. Entries 29 and 31 get paths too, which the save leaves out, so they come
    // back empty.
    for (std::size_t i = 0; i < paths.size(); ++i)
        paths[i] = i % 3 == 0 ? "" : "/p/" + std::to_string(i) + ".jpg";
    ASSERT_TRUE(td::savePicturePaths(paths, folder.path()));
    PicturePaths back{};
    td::loadPicturePaths(back, folder.path());
    for (std::size_t i = 0; i < 29; ++i)
        EXPECT_EQ(back[i], paths[i]) << i;
    for (std::size_t i = 29; i < 32; ++i)
        EXPECT_EQ(back[i], "") << i;
}

TEST(VeyPictures, FilesNamesAndSizes) {
    EXPECT_EQ(td::veyPictureFile("/a", 1), "/a/VeyPics/img0001.jpg");
    EXPECT_EQ(td::veyPictureFile("/a", 21), "/a/VeyPics/img0021.jpg");
    EXPECT_STREQ(td::veyPicture(1).name, "Monolith");
    EXPECT_STREQ(td::veyPicture(1).sizeText, "15 1/2 W x 19 H");
    EXPECT_STREQ(td::veyPicture(2).name, "Beachside House");
    EXPECT_STREQ(td::veyPicture(2).sizeText, "18 W x 8 1/4 H");
    EXPECT_STREQ(td::veyPicture(3).name, "Japanese Gardens I");
    EXPECT_STREQ(td::veyPicture(3).sizeText, "SOLD");
    // A set drops repeated names, so its size equals the picture count below just when no two
    // pictures share a name.
    std::set<std::string> names;
    int sold = 0;
    for (int number = 1; number <= td::kVeyPictureCount; ++number) {
        const td::VeyPicture& picture = td::veyPicture(number);
        names.insert(picture.name);
        const std::string size = picture.sizeText;
        if (size == "SOLD")
            ++sold;
        else
            EXPECT_NE(size.find(" W x "), std::string::npos) << number;
        // The inches must be above zero for sold pictures too, although their size text says
        // nothing about the size.
        EXPECT_GT(picture.widthInches, 0) << number;
        EXPECT_GT(picture.heightInches, 0) << number;
    }
    EXPECT_EQ(names.size(), std::size_t(td::kVeyPictureCount));
    // Picture 3 is known to be sold from the check above; this asks for at least one more.
    EXPECT_GT(sold, 1);
}

} // namespace
