// The archive clean-up: cut-off, day keys, counting, deleting and the result text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archives/archive_logic.h"
#include "model/dates.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"

namespace {

// The date going in, how many years to step back, and the expected cut-off day.
struct CutoffCase {
    int year, month, day, years;
    int cutYear, cutMonth, cutDay;
};

class ArchiveCutoff : public testing::TestWithParam<CutoffCase> {};

TEST_P(ArchiveCutoff, SameDayYearsBack) {
    const auto& c = GetParam();
    // Both sides are day numbers from dateSerial, so this compares calendar rules only; the
    // absolute number is pinned by ArchiveCutoffSerial.
    EXPECT_EQ(td::archiveCutoff(td::dateSerial(c.year, c.month, c.day), c.years),
              td::dateSerial(c.cutYear, c.cutMonth, c.cutDay));
}

// February 29 is the case to watch: one year back lands on 1999-02-29, which does not exist and
// rolls over to March 1, while four years back finds a real leap day in 1996.
INSTANTIATE_TEST_SUITE_P(Days, ArchiveCutoff,
                         testing::Values(CutoffCase{2000, 3, 15, 1, 1999, 3, 15},
                                         CutoffCase{2000, 2, 29, 1, 1999, 3, 1},
                                         CutoffCase{2000, 2, 29, 4, 1996, 2, 29},
                                         CutoffCase{2000, 12, 31, 10, 1990, 12, 31},
                                         CutoffCase{1900, 1, 1, 1, 1899, 1, 1}));

// A literal number catches a shift in dateSerial itself, which would cancel out where both sides
// are computed by it.
TEST(ArchiveCutoffSerial, March15Of1999Is36234) {
    EXPECT_EQ(td::archiveCutoff(td::dateSerial(2000, 3, 15), 1), 36234);
}

// candidate and key are independent answers: "36233.cbd" is no candidate yet still yields key
// 36233, and ".cdy" is a candidate without a key.
struct NameCase {
    const char* name;
    bool candidate;
    std::optional<int> key;
};

class ArchiveNames : public testing::TestWithParam<NameCase> {};

TEST_P(ArchiveNames, CandidateAndKey) {
    const auto& c = GetParam();
    EXPECT_EQ(td::isArchiveCandidate(c.name), c.candidate) << c.name;
    EXPECT_EQ(td::archiveDayKey(c.name), c.key) << c.name;
}

// A candidate ends in .cdy or .dta in either letter case. The key is read from the leading digits,
// five at most, so "123456.cdy" gives 12345 and "7x.cdy" gives 7. A name that starts with no
// digit, or whose digits come to zero, has no key.
INSTANTIATE_TEST_SUITE_P(
    Files, ArchiveNames,
    testing::Values(NameCase{"36233.cdy", true, 36233}, NameCase{"36233.dta", true, 36233},
                    NameCase{"36233.CDY", true, 36233}, NameCase{"36233.Dta", true, 36233},
                    NameCase{"36233.cbd", false, 36233}, NameCase{"36233.drk", false, 36233},
                    NameCase{"9500.cdy", true, 9500}, NameCase{"123456.cdy", true, 12345},
                    NameCase{"7x.cdy", true, 7}, NameCase{"-1097.cdy", true, std::nullopt},
                    NameCase{"0.cdy", true, std::nullopt},
                    NameCase{"00000.dta", true, std::nullopt},
                    NameCase{"today.cdy", true, std::nullopt},
                    NameCase{"alarmAdj.cdy", true, std::nullopt},
                    NameCase{".cdy", true, std::nullopt}, NameCase{"32904.tmp", false, 32904},
                    NameCase{"32904.cdy.bak", false, 32904}, NameCase{"cdy", false, std::nullopt},
                    NameCase{"", false, std::nullopt}));

// The files to create, the age limit in years, and the count that the counting and the deleting
// pass must both return.
struct FolderCase {
    const char* name;
    std::vector<std::string> files;
    int years;
    int found;
    std::vector<std::string> left; // after the deleting pass, sorted
};

class ArchiveFolder : public testing::TestWithParam<FolderCase> {
protected:
    // Sorts by byte value so listings compare equal whatever order the folder returns; the
    // expected lists must follow that order, with '-' before digits and digits before letters.
    static std::vector<std::string> sortedListing(const tdtest::TempFolder& folder) {
        auto names = td::listFileNames(folder.path());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A fixed today, day number 36600, keeps the cases independent of the real clock: one year back
// gives cut-off 36234, ten years back 32947.
const int kToday = td::dateSerial(2000, 3, 15);

// Runs the same listing through a counting pass, a deleting pass and a last count. The order
// matters, as the first pass must leave the files in place for the second.
TEST_P(ArchiveFolder, CountsThenDeletes) {
    const auto& c = GetParam();
    tdtest::TempFolder folder;
    for (const auto& f : c.files)
        folder.write(f, "x");
    const auto before = sortedListing(folder);

    EXPECT_EQ(td::getArchiveNumber(before, folder.path(), c.years, kToday, false), c.found);
    EXPECT_EQ(sortedListing(folder), before) << "counting alone deletes nothing";

    // The deleting pass returns the same number as the counting pass, even where it also removes
    // .cbd and .drk files that are not part of the count.
    EXPECT_EQ(td::getArchiveNumber(before, folder.path(), c.years, kToday, true), c.found);
    const auto after = sortedListing(folder);
    EXPECT_EQ(after, c.left);
    // A fresh listing is needed here, because the count goes by the names handed in and the old
    // listing still holds the deleted ones.
    EXPECT_EQ(td::getArchiveNumber(after, folder.path(), c.years, kToday, false), 0);
}

// Only .cdy and .dta files with a key below the cut-off are counted; the .cbd and .drk files of a
// counted day go with it. So day 35000 with all four files counts 2 and leaves nothing, while its
// .cbd and .drk alone count 0 and stay. The cut-off day itself is kept: 36233 goes, 36234 stays.
INSTANTIATE_TEST_SUITE_P(
    Folders, ArchiveFolder,
    testing::Values(
        FolderCase{"CutoffDayStays", {"36233.cdy", "36234.cdy"}, 1, 1, {"36234.cdy"}},
        FolderCase{
            "DayWithAllFourFiles", {"35000.cdy", "35000.dta", "35000.drk", "35000.cbd"}, 1, 2, {}},
        FolderCase{"FilesOfOtherKindsNeverCount",
                   {"today.cdy", "alarmAdj.cdy", "32904.tmp"},
                   1,
                   0,
                   {"32904.tmp", "alarmAdj.cdy", "today.cdy"}},
        FolderCase{"FourDigitKeyWithToDoFiles",
                   {"9500.cdy", "9500.dta", "9500.cbd", "9500.drk"},
                   10,
                   2,
                   {}},
        FolderCase{"NegativeAndZeroKeysNeverCount",
                   {"-100.cdy", "-100.dta", "0.cdy", "00000.dta"},
                   1,
                   0,
                   {"-100.cdy", "-100.dta", "0.cdy", "00000.dta"}},
        FolderCase{"ToDoMarksAloneAreNotFound",
                   {"35000.cbd", "35000.drk"},
                   1,
                   0,
                   {"35000.cbd", "35000.drk"}},
        FolderCase{"MissingKindsAreSkipped", {"35000.dta", "35000.drk"}, 1, 1, {}},
        FolderCase{"CapitalisedNamesCountAndGo", {"35000.CDY", "35000.Drk", "35000.dta"}, 1, 2, {}},
        FolderCase{"NewerDaysStay",
                   {"36600.cdy", "36600.dta", "36600.drk"},
                   1,
                   0,
                   {"36600.cdy", "36600.drk", "36600.dta"}},
        FolderCase{"TenYearsBack",
                   {"32946.cdy", "32947.cdy", "32947.dta"},
                   10,
                   1,
                   {"32947.cdy", "32947.dta"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only 35000.cdy exists on disk; the other two names stand for files that vanished between listing
// and deleting.
TEST(ArchiveDeletion, FilesGoneBeforeTheirTurnAreSkipped) {
    tdtest::TempFolder folder;
    folder.write("35000.cdy", "x");
    // The listing names a file that is no longer there.
    const std::vector<std::string> listing = {"35000.cdy", "35000.dta", "34000.cdy"};
    // All three keys are below 36234, so the result is 3: it counts matching names, not successful
    // removals.
    EXPECT_EQ(td::getArchiveNumber(listing, folder.path(), 1, kToday, true), 3);
    EXPECT_FALSE(folder.exists("35000.cdy"));
}

// From 2000-02-29 one year back the cut-off rolls over to 1999-03-01, day 36220, so 36219.cdy goes
// and 36220.cdy stays.
TEST(ArchiveDeletion, LeapDayCutoffKeepsTheFirstOfMarch) {
    tdtest::TempFolder folder;
    const int firstOfMarch = td::dateSerial(1999, 3, 1);
    const std::string older = std::to_string(firstOfMarch - 1) + ".cdy";
    const std::string kept = std::to_string(firstOfMarch) + ".cdy";
    folder.write(older, "x");
    folder.write(kept, "x");
    const auto listing = td::listFileNames(folder.path());
    EXPECT_EQ(td::getArchiveNumber(listing, folder.path(), 1, td::dateSerial(2000, 2, 29), true),
              1);
    EXPECT_FALSE(folder.exists(older));
    EXPECT_TRUE(folder.exists(kept));
}

struct TextCase {
    int found, years;
    const char* text;
};

class ArchiveResultText : public testing::TestWithParam<TextCase> {};

TEST_P(ArchiveResultText, Reads) {
    const auto& c = GetParam();
    EXPECT_EQ(td::archiveResultText(c.found, c.years), c.text);
}

// The number of files and the number of years choose their wording separately, as "1 file ... 10
// years" and "2 files ... 1 year" show. Zero reads "No files", and "exist" stays the same for a
// single file.
INSTANTIATE_TEST_SUITE_P(
    Counts, ArchiveResultText,
    testing::Values(TextCase{3, 2, "3 files exist that are older than 2 years."},
                    TextCase{1, 1, "1 file exist that is older than 1 year."},
                    TextCase{0, 5, "No files exist that are older than 5 years."},
                    TextCase{2, 1, "2 files exist that are older than 1 year."},
                    TextCase{1, 10, "1 file exist that is older than 10 years."},
                    TextCase{1234, 3, "1234 files exist that are older than 3 years."}));

// The piece carries its own leading blank and final full stop, so it can be put straight after the
// number.
TEST(ArchiveYearsText, OneYearOrYears) {
    EXPECT_EQ(td::archiveYearsText(1), " year.");
    EXPECT_EQ(td::archiveYearsText(2), " years.");
    EXPECT_EQ(td::archiveYearsText(10), " years.");
}

} // namespace
