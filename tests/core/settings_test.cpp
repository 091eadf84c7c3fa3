// NOTE.INI reading and writing, and the INI text routines under them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "settings/profile_file.h"
#include "settings/settings.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"

namespace td {
// Readable failures: the whole block in file order.
void PrintTo(const SettingsBlock& b, std::ostream* os) {
    *os << "{" << b.alarmLoops << " " << b.showMonths << " " << b.pictureDelay << " "
        << b.timedPictureChange << " " << b.typePictures << " " << b.noteSize << " " << b.genCalLeft
        << " " << b.genCalTop << " " << b.calendarVisible << " " << b.toDoOption << " "
        << b.mouseActivation << " " << b.veyPanel << " " << b.nowWhat << " " << b.splashScreen
        << "}";
}
} // namespace td

namespace {

using td::SettingsBlock;
using Member = std::int16_t SettingsBlock::*;

// This string is 19 characters with its CR LF. Tests add its size into exact file lengths and
// offsets, so a change here shifts the arithmetic of the read-bound test too.
const std::string kHeader = "[NOTE INITIALIZE]\r\n";

// Every field set to a value no key defaults to, so a load that skips one shows.
SettingsBlock scrambled() {
    // Starts from the struct's own defaults, which the loop then overwrites through pointers to
    // members.
    SettingsBlock b;
    // The list has to name each field of the block. One left out would start at its default value,
    // and a load that skipped that key would go unnoticed.
    for (Member m :
         {&SettingsBlock::alarmLoops, &SettingsBlock::showMonths, &SettingsBlock::pictureDelay,
          &SettingsBlock::timedPictureChange, &SettingsBlock::typePictures,
          &SettingsBlock::noteSize, &SettingsBlock::genCalLeft, &SettingsBlock::genCalTop,
          &SettingsBlock::calendarVisible, &SettingsBlock::toDoOption,
          &SettingsBlock::mouseActivation, &SettingsBlock::veyPanel, &SettingsBlock::nowWhat,
          &SettingsBlock::splashScreen})
        b.*m = 1234;
    return b;
}

// Loading without a file has to assign each field its default. The block starts out scrambled, so
// a load that returned early and left the block alone would fail the comparison.
TEST(Settings, NoFileGivesTheDefaultsAndCreatesNothing) {
    tdtest::TempFolder dir;
    SettingsBlock block = scrambled();
    td::loadSettings(block, dir.file("NOTE.INI"));

    // The expected values are spelled out field by field instead of being taken from the struct's
    // initialisers. That lets the two comparisons below check the loader and the struct
    // separately.
    SettingsBlock expected;
    expected.alarmLoops = 10;
    expected.showMonths = -1;
    expected.pictureDelay = 30;
    expected.timedPictureChange = 0;
    expected.typePictures = 0;
    expected.noteSize = 0;
    expected.genCalLeft = 0;
    expected.genCalTop = 0;
    expected.calendarVisible = 0;
    expected.toDoOption = 3;
    expected.mouseActivation = -1;
    expected.veyPanel = 0;
    expected.nowWhat = 0;
    expected.splashScreen = 0;
    EXPECT_EQ(block, expected);
    EXPECT_EQ(block, SettingsBlock{}); // the struct's own defaults agree with the key table
    EXPECT_FALSE(dir.exists("NOTE.INI"));
    // The folder has to stay completely empty, which also rules out a helper file under another
    // name.
    EXPECT_TRUE(td::listFileNames(dir.path()).empty());
}

// One row of the load table: a whole file text, the one field it is about, and the value that
// field must end up with. The other thirteen fields are expected at their defaults.
struct ReadCase {
    // Doubles as the test name suffix through the lambda at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    std::string file;
    // A pointer to member lets a row name the field to check as plain data, so a single test body
    // serves all the rows.
    Member member;
    std::int16_t expected;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

// Writes the row's text as NOTE.INI, loads it over a scrambled block and compares the whole block.
// A row therefore also fails when its key leaks into another field or when an absent key is not
// given its default.
TEST_P(SettingsRead, StoresTheValueAndDefaultsElsewhere) {
    const ReadCase& c = GetParam();
    tdtest::TempFolder dir;
    dir.write("NOTE.INI", c.file);
    SettingsBlock block = scrambled();
    td::loadSettings(block, dir.file("NOTE.INI"));
    SettingsBlock expected;
    // Only the field under test departs from the defaults. For a row such as CommentIsNoKey the
    // expected value is the default itself, 10, so the assignment changes nothing there.
    expected.*c.member = c.expected;
    EXPECT_EQ(block, expected);
}

// 38 characters is the longest value a load keeps, so none of these digits is cut off. The number
// is far outside 16 bits and has to give the default, not a wrapped or clamped value.
const std::string k38Nines(38, '9');

// Values are cut to 38 characters before they are read, and blanks between digits are skipped.
// "12", 34 blanks and "34" make 38 characters and read as 1234; with 35 blanks the last digit is
// cut and 123 is left; with 36 both are cut and 12 is left. Rounding comes before the range check:
// 32767.5 goes to the even 32768, which does not fit, so the default 30 is used. Flags read as -1
// only for -1 and otherwise as 0, except that an out-of-range number takes the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(
        ReadCase{"FlagOneIsFalse", kHeader + "Mouse Activation=1\r\n",
                 &SettingsBlock::mouseActivation, 0},
        ReadCase{"FlagYesIsFalse", kHeader + "Mouse Activation=yes\r\n",
                 &SettingsBlock::mouseActivation, 0},
        ReadCase{"FlagMinusOneIsTrue", kHeader + "Vey Panel=-1\r\n", &SettingsBlock::veyPanel, -1},
        ReadCase{"FlagTwoIsFalse", kHeader + "Now What=2\r\n", &SettingsBlock::nowWhat, 0},
        ReadCase{"RoundsUp", kHeader + "Picture Delay=30.6\r\n", &SettingsBlock::pictureDelay, 31},
        ReadCase{"HalfToEvenDown", kHeader + "Picture Delay=30.5\r\n", &SettingsBlock::pictureDelay,
                 30},
        ReadCase{"HalfToEvenUp", kHeader + "Picture Delay=31.5\r\n", &SettingsBlock::pictureDelay,
                 32},
        ReadCase{"NegativeHalfToEven", kHeader + "Gen Cal Left=-30.5\r\n",
                 &SettingsBlock::genCalLeft, -30},
        ReadCase{"FractionOnly", kHeader + "Gen Cal Top=.7\r\n", &SettingsBlock::genCalTop, 1},
        ReadCase{"NotANumber", kHeader + "Picture Delay=abc\r\n", &SettingsBlock::pictureDelay, 0},
        ReadCase{"NumberThenWord", kHeader + "Alarm Loops=7 word\r\n", &SettingsBlock::alarmLoops,
                 7},
        ReadCase{"BlanksInsideSkipped", kHeader + "Alarm Loops=1 2\r\n", &SettingsBlock::alarmLoops,
                 12},
        ReadCase{"BlankAfterSign", kHeader + "Gen Cal Top=- 5\r\n", &SettingsBlock::genCalTop, -5},
        ReadCase{"PlusSign", kHeader + "Gen Cal Top=+8\r\n", &SettingsBlock::genCalTop, 8},
        ReadCase{"SecondPointEnds", kHeader + "Alarm Loops=4.4.9\r\n", &SettingsBlock::alarmLoops,
                 4},
        ReadCase{"QuotesDropped", kHeader + "Alarm Loops=\"7\"\r\n", &SettingsBlock::alarmLoops, 7},
        ReadCase{"EmptyValueIsZeroNotDefault", kHeader + "Alarm Loops=\r\n",
                 &SettingsBlock::alarmLoops, 0},
        ReadCase{"LowerCaseKeyAndSection", "[note initialize]\r\nalarm loops=5\r\n",
                 &SettingsBlock::alarmLoops, 5},
        ReadCase{"BlanksAroundKeyAndSection",
                 "  [ NOTE Initialize ]  \r\n  Alarm Loops  =  6  \r\n", &SettingsBlock::alarmLoops,
                 6},
        ReadCase{"BareLineFeeds", "[Other]\nx=1\n[NOTE INITIALIZE]\nTo Do Option=1\nAlarm Loops",
                 &SettingsBlock::toDoOption, 1},
        ReadCase{"ThirtyEightCharsKept",
                 kHeader + "Alarm Loops=12" + std::string(34, ' ') + "34\r\n",
                 &SettingsBlock::alarmLoops, 1234},
        ReadCase{"ThirtyNineCutToThirtyEight",
                 kHeader + "Alarm Loops=12" + std::string(35, ' ') + "34\r\n",
                 &SettingsBlock::alarmLoops, 123},
        ReadCase{"FortyCutToThirtyEight",
                 kHeader + "Alarm Loops=12" + std::string(36, ' ') + "34\r\n",
                 &SettingsBlock::alarmLoops, 12},
        ReadCase{"LargestNumber", kHeader + "Gen Cal Left=32767\r\n", &SettingsBlock::genCalLeft,
                 32767},
        ReadCase{"SmallestNumber", kHeader + "Gen Cal Left=-32768\r\n", &SettingsBlock::genCalLeft,
                 -32768},
        ReadCase{"TooLargeTakesDefault", kHeader + "Alarm Loops=32768\r\n",
                 &SettingsBlock::alarmLoops, 10},
        ReadCase{"TooSmallTakesDefault", kHeader + "To Do Option=-32769\r\n",
                 &SettingsBlock::toDoOption, 3},
        ReadCase{"RoundedBeyondRangeTakesDefault", kHeader + "Picture Delay=32767.5\r\n",
                 &SettingsBlock::pictureDelay, 30},
        ReadCase{"HugeDigitsTakeDefault", kHeader + "Show Months=" + k38Nines + "\r\n",
                 &SettingsBlock::showMonths, -1},
        ReadCase{"FlagBeyondRangeTakesDefault", kHeader + "Mouse Activation=99999\r\n",
                 &SettingsBlock::mouseActivation, -1},
        ReadCase{"CommentIsNoKey", kHeader + ";Alarm Loops=5\r\n", &SettingsBlock::alarmLoops, 10},
        ReadCase{"OtherSectionIgnored",
                 "[Other]\r\nAlarm Loops=5\r\n" + kHeader + "Vey Panel=0\r\n",
                 &SettingsBlock::alarmLoops, 10},
        ReadCase{"FirstSectionOfTheNameCounts",
                 kHeader + "Alarm Loops=4\r\n" + kHeader + "Alarm Loops=5\r\n",
                 &SettingsBlock::alarmLoops, 4},
        ReadCase{"FirstKeyLineCounts", kHeader + "Alarm Loops=4\r\nALARM LOOPS=5\r\n",
                 &SettingsBlock::alarmLoops, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests the two steps behind a numeric setting on their own: iniNumber turns text into a double,
// and roundHalfEven turns that into a whole number. Neither applies the 16-bit range, so results
// beyond it are still visible here.
TEST(Settings, IniNumberAndRounding) {
    struct Case {
        const char* text;
        double number;
        long long rounded;
    };
    // Reading stops at the first character that cannot continue the number, and what came before
    // counts. "1e3" gives 1 because exponents are not read, "5-3" gives 5, and "--5" gives 0
    // because no digit was reached. Tabs are skipped like blanks, so "\t4\t2" is 42. Ties go to
    // the even neighbour: 2.5 becomes 2, while -3.5 becomes -4.
    const Case cases[] = {{"30.6", 30.6, 31},
                          {" 10", 10, 10},
                          {"-1", -1, -1},
                          {"7 word", 7, 7},
                          {"abc", 0, 0},
                          {"", 0, 0},
                          {"-", 0, 0},
                          {".", 0, 0},
                          {"0.5", 0.5, 0},
                          {"1.5", 1.5, 2},
                          {"2.5", 2.5, 2},
                          {"-2.5", -2.5, -2},
                          {"-3.5", -3.5, -4},
                          {"5.", 5, 5},
                          {"1e3", 1, 1},
                          {"\t4\t2", 42, 42},
                          {"--5", 0, 0},
                          {"5-3", 5, 5},
                          {"0.49999", 0.49999, 0}};
    for (const Case& c : cases) {
        // Names the text in any failure of this pass, since the rows share the same two checks.
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(td::iniNumber(c.text), c.number);
        EXPECT_EQ(td::roundHalfEven(td::iniNumber(c.text)), c.rounded);
    }
    // A number too long for a double neither crashes nor wraps.
    EXPECT_GT(td::roundHalfEven(td::iniNumber(std::string(400, '9'))), 32767);
    // The negative side needs its own check. The result must stay below the 16-bit range, because
    // a wrapped value could land inside it and pass for a real setting.
    EXPECT_LT(td::roundHalfEven(td::iniNumber("-" + std::string(400, '9'))), -32768);
    // The value is 1e-401, smaller than the smallest double above zero, so exactly 0.0 is
    // expected.
    EXPECT_EQ(td::iniNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// The file a save writes from the defaults, key by key in file order.
const std::string kDefaultFile = "[NOTE INITIALIZE]\r\n"
                                 "Alarm Loops= 10\r\n"
                                 "Show Months=-1\r\n"
                                 "Picture Delay= 30\r\n"
                                 "Timed Picture Change= 0\r\n"
                                 "Type Pictures= 0\r\n"
                                 "Note Size= 0\r\n"
                                 "Gen Cal Left= 0\r\n"
                                 "Gen Cal Top= 0\r\n"
                                 "Calendar Visible= 0\r\n"
                                 "To Do Option= 3\r\n"
                                 "Mouse Activation=-1\r\n"
                                 "Vey Panel= 0\r\n"
                                 "Now What= 0\r\n"
                                 "Splash Screen= 0\r\n";

// Saving with no file present creates one holding the header and all fourteen keys. Numbers from
// zero up carry a blank where a minus would stand, as in "Alarm Loops= 10" beside "Show
// Months=-1".
TEST(Settings, SavingTheDefaultsWritesTheWholeFile) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::saveSettings(SettingsBlock{}, dir.file("NOTE.INI")));
    EXPECT_EQ(dir.read("NOTE.INI"), kDefaultFile);
    // NOTE.INI must be the only file left, so a save may not leave a temporary file behind.
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{"NOTE.INI"});
}

// Mixes plain numbers, which are written as they are, with flags, which are written as -1 or 0
// only. Type Pictures keeps -32768 because it is a number, while Calendar Visible with the same
// value is written as 0.
TEST(Settings, SavingNormalisesFlagsAndSignsNumbers) {
    SettingsBlock block;
    block.alarmLoops = -7;
    block.showMonths = 0;
    block.pictureDelay = 32767;
    block.timedPictureChange = 1; // anything but -1 is written as false
    block.typePictures = -32768;
    block.noteSize = -1;
    block.genCalLeft = 4500;
    block.genCalTop = -15;
    block.calendarVisible = -32768;
    block.toDoOption = 0;
    block.mouseActivation = 0;
    block.veyPanel = 5;
    block.nowWhat = -1;
    block.splashScreen = -1;
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::saveSettings(block, dir.file("NOTE.INI")));
    EXPECT_EQ(dir.read("NOTE.INI"), "[NOTE INITIALIZE]\r\n"
                                    "Alarm Loops=-7\r\n"
                                    "Show Months= 0\r\n"
                                    "Picture Delay= 32767\r\n"
                                    "Timed Picture Change= 0\r\n"
                                    "Type Pictures=-32768\r\n"
                                    "Note Size=-1\r\n"
                                    "Gen Cal Left= 4500\r\n"
                                    "Gen Cal Top=-15\r\n"
                                    "Calendar Visible= 0\r\n"
                                    "To Do Option= 0\r\n"
                                    "Mouse Activation= 0\r\n"
                                    "Vey Panel= 0\r\n"
                                    "Now What=-1\r\n"
                                    "Splash Screen=-1\r\n");

    // Reads the file back into a scrambled block, so a key that was not written or not read shows
    // up as 1234 or as a default.
    SettingsBlock back = scrambled();
    td::loadSettings(back, dir.file("NOTE.INI"));
    // The block does not come back quite as it was: the three flags that held neither -1 nor 0 (1,
    // -32768 and 5) return as 0. The remaining fields must match exactly.
    SettingsBlock normalised = block;
    normalised.timedPictureChange = 0;
    normalised.calendarVisible = 0;
    normalised.veyPanel = 0;
    EXPECT_EQ(back, normalised);
}

TEST(Settings, SavingKeepsOtherSectionsAndUnknownKeysInPlace) {
    tdtest::TempFolder dir;
    // The text gathers what a save has to cope with: the same key in a section before and a
    // section after, header and key in another letter case, an unknown key, one line ending in a
    // bare line feed, and a last line with no line end.
    dir.write("NOTE.INI", "; my notes\r\n"
                          "[Display]\r\n"
                          "Colour=blue\r\n"
                          "Alarm Loops=77\r\n"
                          "\r\n"
                          "[note initialize]\r\n"
                          "alarm LOOPS = 3\r\n"
                          "Custom Thing=keep me\r\n"
                          "Picture Delay=45\n"
                          "\r\n"
                          "[Other]\r\n"
                          "Alarm Loops=99");
    SettingsBlock block;
    td::loadSettings(block, dir.file("NOTE.INI"));
    // Shows that the key was taken from the matching section, whose value is 3, and not from the
    // 77 above it or the 99 below.
    EXPECT_EQ(block.alarmLoops, 3);
    EXPECT_EQ(block.pictureDelay, 45);
    block.alarmLoops = 4;
    ASSERT_TRUE(td::saveSettings(block, dir.file("NOTE.INI")));
    // Known keys already present are rewritten where they stand, with the standard spelling and CR
    // LF. Missing ones follow the last non-blank line of the section in file order, so the blank
    // line before [Other] still separates the sections. The header keeps its lower case, and the
    // last line still has no line end.
    EXPECT_EQ(dir.read("NOTE.INI"), "; my notes\r\n"
                                    "[Display]\r\n"
                                    "Colour=blue\r\n"
                                    "Alarm Loops=77\r\n"
                                    "\r\n"
                                    "[note initialize]\r\n"
                                    "Alarm Loops= 4\r\n"
                                    "Custom Thing=keep me\r\n"
                                    "Picture Delay= 45\r\n"
                                    "Show Months=-1\r\n"
                                    "Timed Picture Change= 0\r\n"
                                    "Type Pictures= 0\r\n"
                                    "Note Size= 0\r\n"
                                    "Gen Cal Left= 0\r\n"
                                    "Gen Cal Top= 0\r\n"
                                    "Calendar Visible= 0\r\n"
                                    "To Do Option= 3\r\n"
                                    "Mouse Activation=-1\r\n"
                                    "Vey Panel= 0\r\n"
                                    "Now What= 0\r\n"
                                    "Splash Screen= 0\r\n"
                                    "\r\n"
                                    "[Other]\r\n"
                                    "Alarm Loops=99");
    // A second save of the same block changes nothing.
    const std::string once = dir.read("NOTE.INI");
    // Were new keys appended without finding the ones already there, the section would grow with
    // each save.
    ASSERT_TRUE(td::saveSettings(block, dir.file("NOTE.INI")));
    EXPECT_EQ(dir.read("NOTE.INI"), once);
}

// The last line has no line end, so one has to be added first. Otherwise the header would be glued
// on as "x=1[NOTE INITIALIZE]" and no longer be a header line.
TEST(Settings, SavingAddsTheSectionAfterOtherText) {
    tdtest::TempFolder dir;
    dir.write("NOTE.INI", "[Other]\r\nx=1");
    ASSERT_TRUE(td::saveSettings(SettingsBlock{}, dir.file("NOTE.INI")));
    EXPECT_EQ(dir.read("NOTE.INI"), "[Other]\r\nx=1\r\n" + kDefaultFile);
}

// Takes the ends of the 16-bit range and the values around zero through a save and a load. The
// blank written before non-negative numbers must not disturb reading them back.
TEST(Settings, RoundTripOfExtremeValues) {
    for (const std::int16_t v : {std::int16_t{-32768}, std::int16_t{-1}, std::int16_t{0},
                                 std::int16_t{1}, std::int16_t{32767}}) {
        SCOPED_TRACE(v);
        SettingsBlock block;
        block.alarmLoops = v;
        block.showMonths = v;
        block.genCalLeft = v;
        block.genCalTop = v;
        // This field is a flag, so only -1 and 0 survive a round trip. Storing v itself would make
        // the comparison fail for 1, 32767 and -32768.
        block.mouseActivation = v == -1 ? -1 : 0;
        tdtest::TempFolder dir;
        ASSERT_TRUE(td::saveSettings(block, dir.file("NOTE.INI")));
        SettingsBlock back = scrambled();
        td::loadSettings(back, dir.file("NOTE.INI"));
        EXPECT_EQ(back, block);
    }
}

// A save that cannot be done returns false and leaves what was there.
TEST(Settings, FailedSaveChangesNothing) {
    SettingsBlock block;
    block.alarmLoops = 2;

    tdtest::TempFolder dir;
    // A save does not create the parent folder. Both the false result and the folder's continued
    // absence are checked.
    EXPECT_FALSE(td::saveSettings(block, dir.file("missing/NOTE.INI")));
    EXPECT_FALSE(dir.exists("missing"));

    // Makes a folder that bears the settings file's own name, so that there is something in the
    // way which a save may neither replace nor remove.
    ASSERT_TRUE(td::makeFolders(dir.file("NOTE.INI")));
    EXPECT_FALSE(td::saveSettings(block, dir.file("NOTE.INI")));
    EXPECT_TRUE(td::folderExists(dir.file("NOTE.INI")));
    SettingsBlock loaded = scrambled();
    td::loadSettings(loaded, dir.file("NOTE.INI"));
    // Loading from a path that is a folder behaves as if there were no file: all fields get their
    // defaults.
    EXPECT_EQ(loaded, SettingsBlock{});
    // The NOTE.INI folder does not count here, as the list holds files only. Being empty, it shows
    // that the failed save left no temporary file.
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{});
}

TEST(Settings, FileBeyondTheReadBoundIsNotRewritten) {
    tdtest::TempFolder dir;
    // The tail beyond the bound would be lost by a rewrite.
    const std::string big = kHeader + "Alarm Loops=5\r\n" +
                            std::string(td::kDefaultReadLimit, 'x') + "\r\n[Tail]\r\nt=1\r\n";
    dir.write("NOTE.INI", big);
    EXPECT_FALSE(td::saveSettings(SettingsBlock{}, dir.file("NOTE.INI")));
    // Compares inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and they
    // run to megabytes.
    EXPECT_TRUE(dir.read("NOTE.INI") == big);

    // Exactly at the bound the file is still rewritten.
    const std::string filler(td::kDefaultReadLimit - kHeader.size() - 18, 'x');
    // The 18 taken off the filler's length is the rest of this text: 15 characters for "Alarm
    // Loops=5" with its line end, 1 for the semicolon and 2 for the last line end. The semicolon
    // turns the filler into a comment line, which a save must carry over untouched.
    const std::string atBound = kHeader + "Alarm Loops=5\r\n;" + filler + "\r\n";
    // Guards that sum. If the header or the key line changed length, the test would no longer sit
    // exactly on the bound.
    ASSERT_EQ(atBound.size(), td::kDefaultReadLimit);
    dir.write("NOTE.INI", atBound);
    ASSERT_TRUE(td::saveSettings(SettingsBlock{}, dir.file("NOTE.INI")));
    const std::string firstKey = "Alarm Loops= 10\r\n";
    // Alarm Loops is replaced in place, above the filler, and the thirteen missing keys come after
    // it. The substr call skips the header and first key of the default file to get just those
    // thirteen lines.
    const std::string expected = kHeader + firstKey + ";" + filler + "\r\n" +
                                 kDefaultFile.substr(kHeader.size() + firstKey.size());
    EXPECT_TRUE(dir.read("NOTE.INI") == expected);
}

// Settings are saved when a window closes and at the end of the program: a
// save that cannot be done is told like any other failed save, but on
// standard error only, never in a box in the way of the user.
struct FailedSettingsSave {
    // Used only in failure output. This table has no name generator, so GoogleTest numbers the
    // cases and the names may hold blanks and apostrophes.
    const char* name;
    bool needsRoot;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // folder as their argument.
    void (*make)(const tdtest::TempFolder& dir);
    // The exact wording expected after the path and ": ", so rewording a message in the save code
    // means changing it here too.
    const char* reason;
};

void PrintTo(const FailedSettingsSave& c, std::ostream* os) {
    *os << c.name;
}

// recordTold keeps no state of its own, so it writes to these globals. Both vectors grow together,
// and the same index in each belongs to the same report.
std::vector<std::string> gTold;
std::vector<td::SaveReport> gToldKinds;
void recordTold(const std::string& path, const std::string& reason, td::SaveReport report) {
    gTold.push_back(path + ": " + reason);
    gToldKinds.push_back(report);
}

class FailedSettingsSaves : public ::testing::TestWithParam<FailedSettingsSave> {};

// Sets up one obstacle, tries a save, and checks three things: the save returns false, what can be
// read at the path is unchanged, and exactly one report arrives with the right reason and kind.
TEST_P(FailedSettingsSaves, ReadOnlyOrNotAreToldOnStandardErrorOnly) {
    const FailedSettingsSave& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    tdtest::TempFolder dir;
    // An ASSERT that fails inside make leaves only the lambda. The test is marked as failed, but
    // the lines below still run.
    c.make(dir);
    const std::string ini = dir.file("NOTE.INI");
    // Reads with twice the usual limit because one case is 19 characters over it, and a shorter
    // read would miss a change at the end.
    const auto before = td::readFile(ini, 2 * td::kDefaultReadLimit);
    // The globals outlive a single case, so reports of an earlier one in the same process would
    // upset the count.
    gTold.clear();
    gToldKinds.clear();
    td::setSaveFailureReporter(recordTold);
    SettingsBlock block;
    block.alarmLoops = 3;
    const bool saved = td::saveSettings(block, ini);
    // The reporter is taken out before any check, so the ASSERT below cannot end the test with it
    // still installed for later tests.
    td::setSaveFailureReporter(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(td::readFile(ini, 2 * td::kDefaultReadLimit), before);
    // Has to be an ASSERT, since the next lines index element 0. It also fails if one save reports
    // the same problem twice.
    ASSERT_EQ(gTold.size(), 1u);
    EXPECT_EQ(gTold[0], ini + ": " + c.reason);
    EXPECT_EQ(gToldKinds[0], td::SaveReport::standardError);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FailedSettingsSaves,
    ::testing::Values(
        FailedSettingsSave{"read-only file", false,
                           [](const tdtest::TempFolder& d) {
                               d.write("NOTE.INI", kHeader + "Alarm Loops=5\r\n");
                               // This case runs for root as well, whom permission bits do not keep
                               // from writing. The refusal therefore has to come from looking at
                               // the file's mode, not from a failed open.
                               ASSERT_EQ(::chmod(d.file("NOTE.INI").c_str(), 0444), 0);
                           },
                           "it is read-only"},
        FailedSettingsSave{
            "folder", false,
            [](const tdtest::TempFolder& d) { ASSERT_TRUE(td::makeFolders(d.file("NOTE.INI"))); },
            "a folder has its name"},
        FailedSettingsSave{"beyond the read bound", false,
                           [](const tdtest::TempFolder& d) {
                               d.write("NOTE.INI",
                                       kHeader + std::string(td::kDefaultReadLimit, 'x'));
                           },
                           "it is larger than 4 MB, and rewriting it would lose its end"},
        FailedSettingsSave{"fifo", false,
                           [](const tdtest::TempFolder& d) {
                               // Opening a fifo normally waits for the other end, so the kind of
                               // file has to be known before a save opens it, or the test would
                               // hang.
                               ASSERT_EQ(::mkfifo(d.file("NOTE.INI").c_str(), 0644), 0);
                           },
                           "it is not a regular file"},
        FailedSettingsSave{"another user's link", true,
                           [](const tdtest::TempFolder& d) {
                               d.write("private.txt", "the user's own");
                               ASSERT_EQ(::symlink("private.txt", d.file("NOTE.INI").c_str()), 0);
                               // lchown changes the owner of the link itself, where chown would
                               // follow it to private.txt. Giving a link away takes root, hence
                               // the needsRoot flag.
                               ASSERT_EQ(::lchown(d.file("NOTE.INI").c_str(), 65534, 65534), 0);
                           },
                           "it is a symbolic link of another user"}));

TEST(Settings, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    tdtest::TempFolder dir;
    dir.write("NOTE.INI", kHeader + "Alarm Loops=5\r\n");
    // The folder refuses new entries, while NOTE.INI itself stays writable. The expected failure
    // thus rests on the save having to create something in the folder. Write permission is given
    // back before the checks, so that the folder can be cleared again.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(td::saveSettings(SettingsBlock{}, dir.file("NOTE.INI")));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("NOTE.INI"), kHeader + "Alarm Loops=5\r\n");
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{"NOTE.INI"});
}

// One lookup of key k in section S. An empty optional means the key was not found, which is
// different from a key with an empty value.
struct ValueCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
    // Rows that leave this out get the same cut of 38 characters that the settings tests see. Only
    // the two cut rows set it, to 3.
    std::size_t maxChars = 38;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ProfileValue, FindsTheKey) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(td::profileValue(c.text, "S", "k", c.maxChars), c.expected);
}

// The order of steps matters: blanks around the value go first, then a surrounding pair of quotes,
// and the cut comes last. So "abcdef" in quotes with a limit of 3 gives abc, not a quote and two
// letters. A lone quote is no pair and stays. A line starting with a bracket that is never closed
// is not a header, so the section goes on past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileValue,
    ::testing::Values(ValueCase{"Plain", "[S]\r\nk=v\r\n", "v"},
                      ValueCase{"BlanksTrimmed", "[ s ]\r\n\tK = v w \r\n", "v w"},
                      ValueCase{"EqualsInValue", "[S]\r\nk=a=b\r\n", "a=b"},
                      ValueCase{"QuotedKeepsInnerBlanks", "[S]\r\nk=\" a \"\r\n", " a "},
                      ValueCase{"LoneQuoteKept", "[S]\r\nk=\"\r\n", "\""},
                      ValueCase{"CutAfterQuotes", "[S]\r\nk=\"abcdef\"\r\n", "abc", 3},
                      ValueCase{"Cut", "[S]\r\nk=abcdef", "abc", 3},
                      ValueCase{"Comment", "[S]\r\n ;k=v\r\n", std::nullopt},
                      ValueCase{"NoEquals", "[S]\r\nk\r\n", std::nullopt},
                      ValueCase{"BrokenHeaderDoesNotEndSection", "[S]\r\n[broken\r\nk=v\r\n", "v"},
                      ValueCase{"NextSectionEnds", "[S]\r\n[T]\r\nk=v\r\n", std::nullopt},
                      ValueCase{"KeyBeforeAnySection", "k=v\r\n[S]\r\n", std::nullopt},
                      ValueCase{"BareLineFeedNoFinalLineEnd", "[S]\nk=v", "v"},
                      ValueCase{"PrefixOfKeyIsNoMatch", "[S]\r\nkk=v\r\n", std::nullopt},
                      ValueCase{"PrefixOfSectionIsNoMatch", "[SS]\r\nk=v\r\n", std::nullopt},
                      ValueCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The full text before and after one edit. Comparing whole texts also catches a change to a line
// that should have been left alone.
struct SetCase {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

class SetProfileValue : public ::testing::TestWithParam<SetCase> {};

// Each row makes the same edit, k=v in section S, so only the starting text differs.
TEST_P(SetProfileValue, EditsOnlyTheKeyLine) {
    EXPECT_EQ(td::setProfileValue(GetParam().before, "S", "k", "v"), GetParam().after);
}

// The written line always ends in CR LF, even in a file of bare line feeds, whose other lines keep
// their own ends. A new key goes after the last non-blank line of its section, comments included.
// With two lines for k only the first is changed, the same one a lookup would find.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetProfileValue,
    ::testing::Values(
        SetCase{"NewFile", "", "[S]\r\nk=v\r\n"},
        SetCase{"Replaced", "[S]\r\nk=old\r\n", "[S]\r\nk=v\r\n"},
        SetCase{"ReplacedInLineFeedFile", "[S]\n K =old\nz=1\n", "[S]\nk=v\r\nz=1\n"},
        SetCase{"AddedBeforeBlankLines", "[S]\r\na=1\r\n\r\n[T]\r\n",
                "[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\n"},
        SetCase{"AddedAfterComment", "[S]\r\n;c\r\n[T]\r\n", "[S]\r\n;c\r\nk=v\r\n[T]\r\n"},
        SetCase{"HeaderWithoutLineEnd", "[S]", "[S]\r\nk=v\r\n"},
        SetCase{"SectionAddedAfterText", "[T]\r\nk=1", "[T]\r\nk=1\r\n[S]\r\nk=v\r\n"},
        SetCase{"OnlyFirstKeyLine", "[S]\r\nk=1\r\nk=2\r\n", "[S]\r\nk=v\r\nk=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
