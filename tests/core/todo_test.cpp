// To Do files of a day and the carry-over of open items between days.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "model/dates.h"
#include "support/temp_folder.h"
#include "todo/carry_over.h"
#include "todo/todo_files.h"

// Stands in for the C library's rename, which ends every atomic save: with
// gRenamesBeforeStop at n >= 0, the process ends at once in place of the
// (n+1)-th rename, as a kill between two files of a save ends it.
namespace {
// Saves and loads To Do lists in a temporary folder and compares the files byte by byte. A day's
// items go to a .dta file and its check marks to a .cbd file; saving today's list also leaves a
// .drk file, which a later load can take items from, merge into the list, save and delete. The
// calls take the list's day first and then today, and the tests vary that pair to steer the
// carry-over. File names hold day serials: 35431 is kDay1 and 35432 is kDay2. This counter lets a
// forked child end in the middle of a save.
int gRenamesBeforeStop = -1;
}
// Defined in the test program, so calls to rename in the code linked with it land here. It passes
// the work to renameat, a different function, and so does not call itself. With the counter at 1
// the first call renames and lowers it to 0, and the second ends the process. At -1 neither branch
// is taken and files are renamed as usual.
extern "C" int rename(const char* from, const char* to) noexcept {
    // _exit runs no destructors and flushes no streams, much like a kill. Status 0 is what the
    // parent takes as proof that the stop was reached.
    if (gRenamesBeforeStop == 0)
        ::_exit(0);
    if (gRenamesBeforeStop > 0)
        --gRenamesBeforeStop;
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

using Items = std::vector<std::pair<std::string, bool>>; // text, checked

// Entry i goes to place i + 1, since places count from 1. The list may hold at most
// td::kToDoPlaces entries; an empty text leaves its place free but keeps the mark given.
td::ToDoList makeList(const Items& items) {
    td::ToDoList list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list.places[i + 1] = {items[i].first, items[i].second};
    return list;
}

// The places 1..31 as (text, checked), trailing free places left out.
Items placesOf(const td::ToDoList& list) {
    Items out;
    for (int p = 1; p <= td::kToDoPlaces; ++p)
        out.emplace_back(list.places[p].text, list.places[p].checked);
    // A trailing place goes only if it has neither text nor mark, so a mark wrongly set on a free
    // place still shows up in a comparison.
    while (!out.empty() && out.back().first.empty() && !out.back().second)
        out.pop_back();
    return out;
}

// Builds the expected bytes of a .dta or .drk file, one quoted line per text. Quotes inside a text
// are not treated specially, so the texts passed in hold none.
std::string quoted(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts)
        out += "\"" + t + "\"\r\n";
    return out;
}

const int kDay1 = td::dateSerial(1997, 1, 1); // 35431
const int kDay2 = td::dateSerial(1997, 1, 2);
const int kDay3 = td::dateSerial(1997, 1, 3);
// Earlier than the other three days, for lists that are not today's.
const int kOtherDay = td::dateSerial(1996, 6, 15);

TEST(ToDoFiles, FileNamesUseTheSerialWithoutPadding) {
    EXPECT_EQ(td::toDoFilePath("/d", kDay1, ".dta"), "/d/35431.dta");
    // Serial 0 is 30 December 1899, so earlier days are negative and their file names begin with a
    // minus sign.
    EXPECT_EQ(td::toDoFilePath("/d", td::dateSerial(1897, 1, 1), ".drk"), "/d/-1093.drk");
    EXPECT_EQ(td::toDoFilePath("/d", td::dateSerial(1900, 1, 1), ".cbd"), "/d/2.cbd");
}

struct SaveCase {
    const char* name;
    Items items;
    std::string dta;
    std::string cbd;
};

class ToDoSave : public testing::TestWithParam<SaveCase> {};

TEST_P(ToDoSave, WritesExactBytesAndReadsThemBack) {
    const auto& c = GetParam();
    tdtest::TempFolder dir;
    // Old content in both files shows that a save replaces them and does not append.
    dir.write("35431.dta", "\"stale\"\r\n");
    dir.write("35431.cbd", " 1\r\n");
    const auto list = makeList(c.items);
    // The list belongs to day 1 while today is day 2, so no .drk may appear.
    ASSERT_TRUE(td::saveToDoList(list, dir.path(), kDay1, kDay2, 3));
    EXPECT_EQ(dir.read("35431.dta"), c.dta);
    EXPECT_EQ(dir.read("35431.cbd"), c.cbd);
    EXPECT_FALSE(dir.exists("35431.drk"));

    td::ToDoList back;
    // The load has to clear what the list held before; this item must not survive it.
    back.places[5] = {"left over", true};
    const auto result = td::loadToDoList(back, dir.path(), kDay1, kDay2, 3);
    EXPECT_FALSE(result.carried);
    // Free places get no line in the file, so later items close up when read back. The places a,
    // free and c, with c marked, are saved as the lines a and c with the mark " 2", and come back
    // as places 1 and 2.
    Items expected;
    for (const auto& [text, checked] : c.items)
        if (!text.empty())
            expected.emplace_back(text, checked);
    EXPECT_EQ(placesOf(back), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoSave,
    testing::Values(
        SaveCase{"ThreeItemsSecondChecked", {{"Buy milk", false}, {"Call Ann", true}, {"Pay bill", false}}, "\"Buy milk\"\r\n\"Call Ann\"\r\n\"Pay bill\"\r\n", " 2\r\n"},
        SaveCase{"SecondAndSeventhChecked", {{"a", false}, {"b", true}, {"c", false}, {"d", false}, {"e", false}, {"f", false}, {"g", true}}, quoted({"a", "b", "c", "d", "e", "f", "g"}), " 2\r\n 7\r\n"},
        SaveCase{"EverythingDeletedLeavesEmptyFiles", {}, "", ""},
        SaveCase{"MarksFollowTheirItemsPastAFreePlace", {{"a", false}, {"", true}, {"c", true}}, quoted({"a", "c"}), " 2\r\n"},
        SaveCase{"LineBreakInsideAnItem", {{"Line one\r\nLine two", true}, {"comma, inside", false}, {" lead", false}}, "\"Line one\r\nLine two\"\r\n\"comma, inside\"\r\n\"\x20lead\"\r\n", " 1\r\n"},
        SaveCase{"TwoDigitPlace", {{"1", false}, {"2", false}, {"3", false}, {"4", false}, {"5", false}, {"6", false}, {"7", false}, {"8", false}, {"9", false}, {"10", false}, {"11", true}}, quoted({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), " 11\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ToDoFiles, CheckMarkOnAFreePlaceIsNotWritten) {
    tdtest::TempFolder dir;
    auto list = makeList({{"a", false}});
    // Place 4 has a mark but no text, so no number may be written for it.
    list.places[4].checked = true;
    ASSERT_TRUE(td::saveToDoList(list, dir.path(), kDay1, kDay2, 3));
    EXPECT_EQ(dir.read("35431.cbd"), "");
}

struct ReadCase {
    const char* name;
    std::string dta;
    std::string cbd; // "<none>" leaves the file out
    Items expected;
};

class ToDoRead : public testing::TestWithParam<ReadCase> {};

// Marks refer to places counted after empty entries are skipped. In EmptyEntryTakesNoPlace the
// entries a, two empty ones, d and e fill places 1 to 3, so mark 2 falls on d and mark 4 on a free
// place, where it is ignored. A quote inside a quoted item ends it, and the rest of that line is
// dropped.
TEST_P(ToDoRead, FollowsTheFieldRules) {
    const auto& c = GetParam();
    tdtest::TempFolder dir;
    dir.write("35431.dta", c.dta);
    if (c.cbd != "<none>")
        dir.write("35431.cbd", c.cbd);
    td::ToDoList list;
    // The folder has no .drk, so what arrives in the list comes from these two files alone.
    td::loadToDoList(list, dir.path(), kDay1, kDay2, 3);
    EXPECT_EQ(placesOf(list), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoRead,
    testing::Values(
        ReadCase{"QuoteCutsTheItem", "\"Say \"hi\" now\"\r\n\"next\"\r\n", "<none>", {{"Say ", false}, {"next", false}}},
        ReadCase{"BareLineFeeds", "\"a\"\n\"b\"\n", " 2\n", {{"a", false}, {"b", true}}},
        ReadCase{"UnquotedFieldsEndAtComma", "plain,more\r\n", "<none>", {{"plain", false}, {"more", false}}},
        ReadCase{"EmptyEntryTakesNoPlace", "\"a\"\r\n\r\n\"\"\r\n\"d\"\r\n\"e\"\r\n", " 2\r\n 4\r\n", {{"a", false}, {"d", true}, {"e", false}}},
        ReadCase{"CheckOnAFreePlaceOrBeyond31Ignored", "\"a\"\r\n\"b\"\r\n", " 3\r\n 40\r\n 0\r\n 2\r\n", {{"a", false}, {"b", true}}},
        ReadCase{"ChecksBeyondThe31stLineIgnored", "\"a\"\r\n\"b\"\r\n", [] { std::string s; for (int i = 0; i < 31; ++i) s += " 2\r\n"; return s + " 1\r\n"; }(), {{"a", false}, {"b", true}}},
        ReadCase{"UnterminatedQuoteRunsToTheEnd", "\"a\"\r\n\"open", "<none>", {{"a", false}, {"open", false}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ToDoFiles, MissingItemsFileIsCreatedEmpty) {
    tdtest::TempFolder dir;
    td::ToDoList list;
    list.places[1] = {"old", true};
    const auto result = td::loadToDoList(list, dir.path(), kDay1, kDay2, 3);
    EXPECT_FALSE(result.carried);
    EXPECT_TRUE(placesOf(list).empty());
    // An empty string means the file exists, because read returns "<missing>" when it cannot open
    // one. The .cbd is not created along with it.
    EXPECT_EQ(dir.read("35431.dta"), "");
    EXPECT_FALSE(dir.exists("35431.cbd"));
}

TEST(ToDoFiles, LoadingMakesNothingThroughALinkToNowhere) {
    tdtest::TempFolder dir;
    dir.write("elsewhere/keep", "");
    ASSERT_EQ(::symlink("../elsewhere/35431.dta", dir.file("35431.dta").c_str()), 0);
    td::ToDoList list;
    (void)td::loadToDoList(list, dir.path(), kDay1, kDay1, 3);
    EXPECT_TRUE(placesOf(list).empty());
    EXPECT_FALSE(dir.exists("elsewhere/35431.dta"));
    struct stat st {};
    // lstat describes the link itself, where stat would follow it and fail on a missing target.
    ASSERT_EQ(::lstat(dir.file("35431.dta").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The program stopped (a kill, a power cut) between two files of a save of
// today's list: whichever file it stops after, the next day's carry-over
// still brings the newest item along.
class ToDoSaveStopped : public testing::TestWithParam<int> {};

TEST_P(ToDoSaveStopped, NextCarryOverKeepsTheNewestItem) {
    tdtest::TempFolder dir;
    // This save runs to its end, so a .drk with the older content is already there when the second
    // save is cut short.
    ASSERT_TRUE(td::saveToDoList(makeList({{"first", false}}), dir.path(), kDay1, kDay1, 3));
    // Empties the stdio buffers before the fork, so the child starts without a copy of pending
    // output.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child's own memory; the parent's counter stays at -1, so the load further
        // down can rename files normally.
        gRenamesBeforeStop = GetParam();
        (void)td::saveToDoList(makeList({{"first", false}, {"newest", false}}), dir.path(), kDay1,
                               kDay1, 3);
        ::_exit(1); // the save was meant to be stopped
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 1 would mean that the save made too few renames to reach the stop, and the case would
    // have tested nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save was not stopped where it should be";

    td::ToDoList next;
    const auto result = td::loadToDoList(next, dir.path(), kDay2, kDay2, 3);
    EXPECT_TRUE(result.carried);
    // The new item has to be there even when just one file was replaced before the stop. The
    // carry-over reads the .drk, so the save must replace that file before the other two.
    EXPECT_EQ(placesOf(next), (Items{{"first", false}, {"newest", false}}));
}

// Stopped after the first file, and after the second of the three.
INSTANTIATE_TEST_SUITE_P(ToDoFiles, ToDoSaveStopped, testing::Values(1, 2));

TEST(ToDoFiles, MoreThan31EntriesKeepTheFirst31) {
    tdtest::TempFolder dir;
    std::vector<std::string> texts;
    for (int i = 1; i <= 35; ++i)
        texts.push_back("item " + std::to_string(i));
    dir.write("35431.dta", quoted(texts));
    // 31 is the last valid place and 32 lies just past it, so one mark is kept and the other
    // ignored.
    dir.write("35431.cbd", " 31\r\n 32\r\n");
    td::ToDoList list;
    td::loadToDoList(list, dir.path(), kDay1, kDay2, 3);
    EXPECT_EQ(list.places[31].text, "item 31");
    EXPECT_TRUE(list.places[31].checked);
    ASSERT_TRUE(td::saveToDoList(list, dir.path(), kDay1, kDay2, 3));
    // Saving the loaded list cuts the file itself to 31 entries; entries 32 to 35 are gone from
    // disk afterwards.
    texts.resize(31);
    EXPECT_EQ(dir.read("35431.dta"), quoted(texts));
    EXPECT_EQ(dir.read("35431.cbd"), " 31\r\n");
}

struct DrkWriteCase {
    int option;
    std::string drk;
};

class ToDoCarryFile : public testing::TestWithParam<DrkWriteCase> {};

TEST_P(ToDoCarryFile, WrittenOnlyForTodayWithTheOptionsItems) {
    tdtest::TempFolder dir;
    const auto list = makeList({{"A", true}, {"B", false}, {"C", false}});
    // A carry-over file of another day, there to show that neither save changes it.
    dir.write("35432.drk", "\"untouched\"\r\n");
    ASSERT_TRUE(td::saveToDoList(list, dir.path(), kDay1, kDay1, GetParam().option));
    EXPECT_EQ(dir.read("35431.drk"), GetParam().drk);
    // Saving another day's list while day 2 is today touches no .drk at all.
    ASSERT_TRUE(td::saveToDoList(list, dir.path(), kOtherDay, kDay2, GetParam().option));
    EXPECT_EQ(dir.read("35432.drk"), "\"untouched\"\r\n");
    EXPECT_FALSE(dir.exists(std::to_string(kOtherDay) + ".drk"));
    EXPECT_EQ(dir.read("35431.drk"), GetParam().drk);
}

// A is checked, so it shows which options write checked items: 0 and 1 do. The others leave it
// out, and so do 5 and -1, which lie outside the five options. Even option 4, which takes nothing
// on loading, still writes the file.
INSTANTIATE_TEST_SUITE_P(
    Options, ToDoCarryFile,
    testing::Values(DrkWriteCase{0, quoted({"A", "B", "C"})},
                    DrkWriteCase{1, quoted({"A", "B", "C"})}, DrkWriteCase{2, quoted({"B", "C"})},
                    DrkWriteCase{3, quoted({"B", "C"})}, DrkWriteCase{4, quoted({"B", "C"})},
                    DrkWriteCase{5, quoted({"B", "C"})}, DrkWriteCase{-1, quoted({"B", "C"})}));

// Day 1's list is saved while day 1 is today, day 2 already has its own list,
// then day 2's list is opened on day 2.
struct CarryCase {
    const char* name;
    int option;
    Items day1;     // empty: day 1 never saved, so no .drk exists
    Items expected; // day 2's list after the load
    bool carried;
    std::string dta2; // day 2's .dta afterwards
    std::string cbd2; // day 2's .cbd afterwards
    std::string drk2; // day 2's .drk afterwards ("<missing>" when not written)
};

class ToDoCarryOver : public testing::TestWithParam<CarryCase> {};

TEST_P(ToDoCarryOver, TakesTheOlderDaysItems) {
    const auto& c = GetParam();
    tdtest::TempFolder dir;
    if (!c.day1.empty()) {
        // The same option serves this save and the load below, so it decides first what goes into
        // the .drk and then what is done with it.
        ASSERT_TRUE(td::saveToDoList(makeList(c.day1), dir.path(), kDay1, kDay1, c.option));
    }
    dir.write("35432.dta", quoted({"X", "Y"}));
    // Marks Y, the second of the day's own items; its number has to change when carried items are
    // put in front.
    dir.write("35432.cbd", " 2\r\n");

    td::ToDoList list;
    const auto result = td::loadToDoList(list, dir.path(), kDay2, kDay2, c.option);
    EXPECT_EQ(result.carried, c.carried);
    EXPECT_EQ(placesOf(list), c.expected);
    // Day 1's .drk is there only if day 1 was saved and the load did not take it; a file that was
    // taken must be deleted, or its items would come again.
    EXPECT_EQ(dir.exists("35431.drk"), !c.day1.empty() && !c.carried);
    EXPECT_EQ(dir.read("35432.dta"), c.dta2);
    EXPECT_EQ(dir.read("35432.cbd"), c.cbd2);
    // Loading writes this file only when something was carried: the merged list is then saved, and
    // as day 2 is today the save includes a .drk.
    EXPECT_EQ(dir.read("35432.drk"), c.drk2);
}

const Items kABC = {{"A", true}, {"B", false}, {"C", false}};

// With option 3 the .drk holds B and C. They go before X and Y, Y's mark moves from 2 to 4, and
// the new .drk leaves Y out because it is checked. With option 1 item A comes back unchecked, as
// the .drk holds texts without marks. Option 2 with everything checked leaves an empty .drk, which
// still counts as carried and replaces X and Y with nothing; option 0 without any .drk leaves them
// alone.
INSTANTIATE_TEST_SUITE_P(
    Options, ToDoCarryOver,
    testing::Values(CarryCase{"KeepUncheckedItems",
                              3,
                              kABC,
                              {{"B", false}, {"C", false}, {"X", false}, {"Y", true}},
                              true,
                              quoted({"B", "C", "X", "Y"}),
                              " 4\r\n",
                              quoted({"B", "C", "X"})},
                    CarryCase{"KeepEveryItem",
                              1,
                              kABC,
                              {{"A", false}, {"B", false}, {"C", false}, {"X", false}, {"Y", true}},
                              true,
                              quoted({"A", "B", "C", "X", "Y"}),
                              " 5\r\n",
                              quoted({"A", "B", "C", "X", "Y"})},
                    CarryCase{"OverWriteWithEveryItem",
                              0,
                              kABC,
                              {{"A", false}, {"B", false}, {"C", false}},
                              true,
                              quoted({"A", "B", "C"}),
                              "",
                              quoted({"A", "B", "C"})},
                    CarryCase{"OverWriteWithoutOldFileLeavesOwnList",
                              0,
                              {},
                              {{"X", false}, {"Y", true}},
                              false,
                              quoted({"X", "Y"}),
                              " 2\r\n",
                              "<missing>"},
                    CarryCase{"OverWriteWithNothingWhenAllChecked",
                              2,
                              {{"A", true}, {"B", true}},
                              {},
                              true,
                              "",
                              "",
                              ""},
                    CarryCase{"DontMoveTakesNothing",
                              4,
                              kABC,
                              {{"X", false}, {"Y", true}},
                              false,
                              quoted({"X", "Y"}),
                              " 2\r\n",
                              "<missing>"},
                    // A hand-edited value outside the five options takes nothing either.
                    CarryCase{"OptionAboveFourTakesNothing",
                              5,
                              kABC,
                              {{"X", false}, {"Y", true}},
                              false,
                              quoted({"X", "Y"}),
                              " 2\r\n",
                              "<missing>"},
                    CarryCase{"NegativeOptionTakesNothing",
                              -1,
                              kABC,
                              {{"X", false}, {"Y", true}},
                              false,
                              quoted({"X", "Y"}),
                              " 2\r\n",
                              "<missing>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToDoCarryOver, CarriedAndOwnAbove31AreDropped) {
    tdtest::TempFolder dir;
    Items day1;
    std::vector<std::string> expectedTexts;
    for (int i = 1; i <= 20; ++i) {
        day1.emplace_back("old " + std::to_string(i), false);
        expectedTexts.push_back("old " + std::to_string(i));
    }
    ASSERT_TRUE(td::saveToDoList(makeList(day1), dir.path(), kDay1, kDay1, 3));
    std::vector<std::string> own;
    for (int i = 1; i <= 15; ++i)
        own.push_back("own " + std::to_string(i));
    // The 20 carried items and these 15 make 35, four more than a list can hold.
    dir.write("35432.dta", quoted(own));
    dir.write("35432.cbd", " 5\r\n 12\r\n"); // places 25 and 32

    td::ToDoList list;
    const auto result = td::loadToDoList(list, dir.path(), kDay2, kDay2, 3);
    EXPECT_TRUE(result.carried);
    // The number of items that came from the older day, not the length of the merged list.
    EXPECT_EQ(result.carriedCount, 20);
    // Carried items come first, so 31 - 20 = 11 of the day's own remain. Own item 5 is now at
    // place 25 and keeps its mark; item 12 would be at 32 and is dropped together with its mark.
    for (int i = 1; i <= 11; ++i)
        expectedTexts.push_back("own " + std::to_string(i));
    EXPECT_EQ(dir.read("35432.dta"), quoted(expectedTexts));
    EXPECT_EQ(dir.read("35432.cbd"), " 25\r\n");
}

TEST(ToDoCarryOver, EachLoadTakesOnlyTheOldestFile) {
    tdtest::TempFolder dir;
    // A spell with "don't move": both days leave a .drk behind.
    ASSERT_TRUE(td::saveToDoList(makeList({{"first", false}}), dir.path(), kDay1, kDay1, 4));
    ASSERT_TRUE(td::saveToDoList(makeList({{"second", false}}), dir.path(), kDay2, kDay2, 4));
    dir.write("35433.dta", quoted({"own"}));

    td::ToDoList list;
    // The option is now 3, so carrying over resumes. 35431.drk comes before 35432.drk in name
    // order and is taken alone.
    td::loadToDoList(list, dir.path(), kDay3, kDay3, 3);
    EXPECT_EQ(placesOf(list), (Items{{"first", false}, {"own", false}}));
    EXPECT_FALSE(dir.exists("35431.drk"));
    EXPECT_TRUE(dir.exists("35432.drk"));

    td::loadToDoList(list, dir.path(), kDay3, kDay3, 3);
    // The load before this one saved its merged list, so "first" is now among the day's own items
    // and "second" goes in front of it.
    EXPECT_EQ(placesOf(list), (Items{{"second", false}, {"first", false}, {"own", false}}));
    EXPECT_FALSE(dir.exists("35432.drk"));

    // Only today's own .drk is left, which is not older than today.
    const auto result = td::loadToDoList(list, dir.path(), kDay3, kDay3, 3);
    EXPECT_FALSE(result.carried);
    EXPECT_TRUE(dir.exists("35433.drk"));
}

TEST(ToDoCarryOver, TakesIntoTheListBeingLoadedEvenIfNotToday) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::saveToDoList(makeList({{"late", false}}), dir.path(), kDay1, kDay1, 3));
    td::ToDoList list;
    // The list's day is older than the .drk, but the age of the file is measured against today:
    // day 1 is before day 2, so its item is taken into the 1996 list.
    const auto result = td::loadToDoList(list, dir.path(), kOtherDay, kDay2, 3);
    EXPECT_TRUE(result.carried);
    EXPECT_EQ(dir.read(std::to_string(kOtherDay) + ".dta"), quoted({"late"}));
    // The merged list is saved, but as it is not today's it leaves no .drk of its own.
    EXPECT_FALSE(dir.exists(std::to_string(kOtherDay) + ".drk"));
    EXPECT_FALSE(dir.exists("35431.drk"));
}

TEST(ToDoCarryOver, FailedSaveKeepsTheCarryOverFile) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::saveToDoList(makeList({{"keep me", false}}), dir.path(), kDay1, kDay1, 3));
    // A folder where day 2's .dta belongs makes every write of it fail.
    dir.write("35432.dta/blocker", "");
    td::ToDoList list;
    const auto result = td::loadToDoList(list, dir.path(), kDay2, kDay2, 3);
    // The items reach the list in memory although they could not be saved, and the result still
    // reports them as carried.
    EXPECT_TRUE(result.carried);
    EXPECT_EQ(placesOf(list), (Items{{"keep me", false}}));
    // The .drk may be deleted only after the merged list is on disk. Deleting it earlier would
    // lose the item here, since no other file would hold it for day 2.
    EXPECT_EQ(dir.read("35431.drk"), quoted({"keep me"}));
}

struct OldestCase {
    const char* name;
    std::vector<std::string> files;
    std::string oldest; // empty: none
};

class OldestCarryOver : public testing::TestWithParam<OldestCase> {};

TEST_P(OldestCarryOver, FirstInNameOrderIgnoringCase) {
    tdtest::TempFolder dir;
    for (const auto& f : GetParam().files)
        dir.write(f, "");
    const auto found = td::oldestCarryOverFile(dir.path());
    // No match gives an empty optional, which value_or turns into the empty string the table uses
    // for none.
    EXPECT_EQ(found.value_or(""), GetParam().oldest);
}

// Names are compared as text, character by character: the minus sign sorts before the digits, and
// 35431 before 9500 because 3 comes before 9. The name found keeps its own letter case, as in
// 35431.DRK.
INSTANTIATE_TEST_SUITE_P(
    Cases, OldestCarryOver,
    testing::Values(
        OldestCase{"MinusSignSortsFirst", {"9500.drk", "35431.drk", "-1093.drk"}, "-1093.drk"},
        OldestCase{"NameOrderNotNumberOrder", {"9500.drk", "35431.drk"}, "35431.drk"},
        OldestCase{"UpperCaseExtension", {"35500.drk", "35431.DRK", "30000.dta"}, "35431.DRK"},
        OldestCase{"LetterCaseIgnoredInOrder", {"b.drk", "A.drk", "C.drk"}, "A.drk"},
        OldestCase{"OtherKindsIgnored", {"1.dta", "2.cbd", "3.drkx", "drk"}, ""},
        OldestCase{"EmptyFolder", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OldestCarryOver, FolderWithTheSameNameIsNoFile) {
    tdtest::TempFolder dir;
    // Makes 100.drk a folder. Its name would sort before 200.drk, so it would be chosen if folders
    // were not passed over.
    dir.write("100.drk/inner", "");
    dir.write("200.drk", "");
    EXPECT_EQ(td::oldestCarryOverFile(dir.path()).value_or(""), "200.drk");
}

struct DateCase {
    std::string name;
    int date;
};

class CarryOverDate : public testing::TestWithParam<DateCase> {};

TEST_P(CarryOverDate, FirstFiveCharactersWithoutBlanks) {
    EXPECT_EQ(td::carryOverFileDate(GetParam().name), GetParam().date);
}

// For 123456.drk the first five characters give 12345. For " 12 3.drk" they are " 12 3", which
// becomes 123 without the blanks. With 7.drk the extension falls within the five, and the number
// ends at the dot. Text that does not begin with a number gives 0, as does an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, CarryOverDate,
                         testing::Values(DateCase{"35431.drk", 35431}, DateCase{"-1093.drk", -1093},
                                         DateCase{"9500.drk", 9500}, DateCase{"123456.drk", 12345},
                                         DateCase{" 12 3.drk", 123}, DateCase{"abc.drk", 0},
                                         DateCase{"7.drk", 7}, DateCase{"", 0}));

// The first flag matters when today's list is saved and decides whether checked items go into the
// .drk. The other two matter on loading: whether an older file is taken at all, and whether its
// items replace the day's own or go in front of them.
TEST(CarryOverRule, FiveOptions) {
    struct Row {
        int option;
        bool writesChecked, takes, overWrites;
    };
    for (const Row r :
         {Row{0, true, true, true}, Row{1, true, true, false}, Row{2, false, true, true},
          Row{3, false, true, false}, Row{4, false, false, false},
          // Any other value carries nothing over and keeps the day's own items.
          Row{5, false, false, false}, Row{-1, false, false, false},
          Row{32767, false, false, false}, Row{-32768, false, false, false}}) {
        const auto rule = td::carryOverRule(r.option);
        // The option is added to the message because the rows share one test and a failure would
        // not show which row it came from.
        EXPECT_EQ(rule.writesCheckedItems, r.writesChecked) << r.option;
        EXPECT_EQ(rule.takesOver, r.takes) << r.option;
        EXPECT_EQ(rule.overWrites, r.overWrites) << r.option;
    }
}

} // namespace
