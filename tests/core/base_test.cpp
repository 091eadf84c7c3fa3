// The base helpers: day numbers, clock text, the field reader, the code page
// and the file layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/clock_text.h"
#include "model/dates.h"
#include "storage/field_reader.h"
#include "storage/file_io.h"
#include "storage/text_codec.h"
#include "support/temp_folder.h"

namespace {

// ---- Day numbers ----

struct SerialCase {
    // Values may lie outside the calendar, such as month 13 or day 0; serial counts days from
    // 1899-12-30, which is 0, and is negative before it.
    int year, month, day;
    int serial;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SerialCase; without it a failing case is shown as raw bytes.
void PrintTo(const SerialCase& c, std::ostream* os) {
    *os << c.year << "-" << c.month << "-" << c.day << " = " << c.serial;
}

class DateSerial : public ::testing::TestWithParam<SerialCase> {};

TEST_P(DateSerial, CountsDaysFromTheEpoch) {
    const SerialCase& c = GetParam();
    EXPECT_EQ(td::dateSerial(c.year, c.month, c.day), c.serial);
}

// Worked roll-overs: month 13 of 1999 is January 2000 (36526), month 0 of 2000 is December 1999
// (36495), and month -11 of 2000 is January 1999 (36161). Day 0 is the last day of the month
// before, so 2000-03-00 is February 29 (36585).
INSTANTIATE_TEST_SUITE_P(
    Cases, DateSerial,
    ::testing::Values(SerialCase{1990, 1, 31, 32904}, SerialCase{1899, 12, 30, 0},
                      SerialCase{1899, 12, 31, 1}, SerialCase{1897, 1, 1, -1093},
                      SerialCase{2097, 12, 31, 72320}, SerialCase{2000, 2, 29, 36585},
                      SerialCase{2000, 3, 1, 36586}, SerialCase{1900, 2, 28, 60},
                      SerialCase{1900, 3, 1, 61}, // 1900 is no leap year
                      // Months and days outside their range roll over.
                      SerialCase{1999, 13, 1, 36526}, SerialCase{2000, 3, 0, 36585},
                      SerialCase{2000, 1, 32, 36557}, SerialCase{2000, 0, 1, 36495},
                      SerialCase{2001, 2, 29, 36951}, SerialCase{2000, -11, 1, 36161},
                      SerialCase{1999, 1, 0, 36160}, SerialCase{2000, 24, 31, 37256}));

// Walks from 1897-01-01 (-1093) to 2097-12-31 (72320) and checks each day against the one before,
// so a skipped or doubled date shows up even if both conversions share the same error.
TEST(Dates, EveryDayOfTheCalendarRangeRoundTrips) {
    const int first = td::dateSerial(td::kFirstCalendarYear, 1, 1);
    const int last = td::dateSerial(td::kLastCalendarYear, 12, 31);
    // Starts one day before the range so that the first day has a predecessor to be compared with.
    td::CivilDate previous = td::civilFromSerial(first - 1);
    EXPECT_EQ(previous, (td::CivilDate{1896, 12, 31}));
    int previousWeekday = td::weekdayOf(first - 1);
    int failures = 0;
    // Stops after five failures, since one wrong rule would otherwise report thousands of days.
    for (int s = first; s <= last && failures < 5; ++s) {
        const td::CivilDate d = td::civilFromSerial(s);
        // Each day follows the one before: the next day of the month, or the
        // first of the next month once the month is full.
        const bool nextDay =
            d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
        // Three things must hold: the day is 1, the previous month was full, and the month moved
        // on by one within the year or from December to January of the next.
        const bool nextMonth =
            d.day == 1 && previous.day == td::daysInMonth(previous.year, previous.month) &&
            (d.month == previous.month + 1
                 ? d.year == previous.year
                 : d.month == 1 && previous.month == 12 && d.year == previous.year + 1);
        const int weekday = td::weekdayOf(s);
        // Weekdays run from 1 to 7, so 7 % 7 + 1 wraps to 1 and, for example, 3 % 7 + 1 gives 4.
        const bool ok = td::dateSerial(d.year, d.month, d.day) == s && (nextDay || nextMonth) &&
                        weekday == previousWeekday % 7 + 1;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "serial " << s << ": " << d.year << "-" << d.month << "-" << d.day
                          << " weekday " << weekday;
        }
        // Updated after a failure as well, so one bad day is judged against its real neighbour and
        // does not spoil the rest of the walk.
        previous = d;
        previousWeekday = weekday;
    }
    // Also proves that the walk got to the end: a loop cut short by failures leaves an earlier
    // date here.
    EXPECT_EQ(previous, (td::CivilDate{2097, 12, 31}));
}

TEST(Dates, WeekdaysAndMonthLengths) {
    struct WeekdayCase {
        int serial, weekday;
    };
    // Weekday 1 is Sunday and 7 is Saturday: serial 1 is Sunday 1899-12-31, and 36526 is Saturday
    // 2000-01-01. Negative serials must stay within 1 to 7 too, so -1093 gives 6 and not a
    // negative remainder.
    for (const auto& c : {WeekdayCase{32904, 4}, WeekdayCase{0, 7}, WeekdayCase{1, 1},
                          WeekdayCase{-1093, 6}, WeekdayCase{72320, 3}, WeekdayCase{36526, 7}}) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(td::weekdayOf(c.serial), c.weekday);
    }
    struct MonthCase {
        int year, month, days;
    };
    for (const auto& c : {MonthCase{2000, 2, 29}, MonthCase{1900, 2, 28}, MonthCase{2004, 2, 29},
                          MonthCase{2097, 2, 28}, MonthCase{1999, 12, 31}, MonthCase{2000, 4, 30},
                          MonthCase{1897, 1, 31}}) {
        // Labels a failure with year and month in one number: February 2000 shows as 200002.
        SCOPED_TRACE(c.year * 100 + c.month);
        EXPECT_EQ(td::daysInMonth(c.year, c.month), c.days);
    }
    // The century rule is what separates these: 2000 divides by 400 and is a leap year, 1900
    // divides only by 100 and is not.
    EXPECT_TRUE(td::isLeapYear(2000));
    EXPECT_FALSE(td::isLeapYear(1900));
    EXPECT_TRUE(td::isLeapYear(2096));
    EXPECT_FALSE(td::isLeapYear(2097));
}

// ---- Clock text ----

TEST(ClockText, TwelveHourText) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    // The two halves of the day differ in form: morning hours keep two digits and midnight is
    // "00", not "12", while hours from 13 on lose 12 and are not padded, so 13:05 is "1:05 PM".
    for (const auto& c :
         {Case{0, 0, "00:00 AM"}, Case{0, 30, "00:30 AM"}, Case{7, 30, "07:30 AM"},
          Case{11, 59, "11:59 AM"}, Case{12, 0, "12:00 PM"}, Case{12, 15, "12:15 PM"},
          Case{13, 5, "1:05 PM"}, Case{21, 45, "9:45 PM"}, Case{23, 59, "11:59 PM"}}) {
        EXPECT_EQ(td::clockText(c.hour, c.minute), c.text);
    }
}

TEST(ClockText, NumericValueOfLeadingDigits) {
    struct Case {
        std::string text;
        int value;
    };
    // Reading stops at the first character that is not a digit, so "1:" gives 1, and no digits
    // give 0. Values too large for an int stick at INT_MAX instead of wrapping; the cases at
    // INT_MAX - 1, INT_MAX and one above pin that edge.
    for (const auto& c : {Case{std::string("1:05 PM").substr(0, 2), 1}, Case{"12:15 PM", 12},
                          Case{"07", 7}, Case{"abc", 0}, Case{"", 0}, Case{"5x9", 5},
                          Case{std::string(30, '9'), INT_MAX}, Case{"2147483647", INT_MAX},
                          Case{"2147483648", INT_MAX}, Case{"2147483646", INT_MAX - 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(td::numericValue(c.text), c.value);
    }
}

// Reading accepts more than clockText writes: both "00:30 AM" and "12:30 AM" mean half past
// midnight, and a trailing blank is allowed. Text without a colon, or blank text, gives no time
// rather than 0:00.
TEST(ClockText, AlarmTimeText) {
    struct Case {
        const char* text;
        std::optional<td::ClockTime> time;
    };
    for (const auto& c :
         {Case{"00:30 AM", td::ClockTime{0, 30}}, Case{"12:30 AM", td::ClockTime{0, 30}},
          Case{"09:45 AM", td::ClockTime{9, 45}}, Case{"12:05 PM", td::ClockTime{12, 5}},
          Case{"9:45 PM ", td::ClockTime{21, 45}}, Case{"11:59 PM", td::ClockTime{23, 59}},
          Case{"12:30 PM", td::ClockTime{12, 30}}, Case{"0930 AM", std::nullopt},
          Case{"", std::nullopt}, Case{"        ", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(td::parseAlarmTime(c.text), c.time);
    }
    // Every minute of the day reads back from its own clock text.
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            ASSERT_EQ(td::parseAlarmTime(td::clockText(h, m)), (td::ClockTime{h, m}))
                << h << ":" << m;
}

// ---- Field reader ----

struct FieldsCase {
    // Doubles as the test's name in the suite below, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::string text;
    std::vector<std::string> fields;
    // Kept last so that a case can leave it out; 100 is more than any case here needs, and the
    // bound cases set their own.
    std::size_t maxFields = 100;
};

// Prints the name alone, as the text may hold line breaks and NUL bytes.
void PrintTo(const FieldsCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(ReadFields, SplitsTheText) {
    EXPECT_EQ(td::readFields(GetParam().text, GetParam().maxFields), GetParam().fields);
}

using Fields = std::vector<std::string>;

// The rules in short: a quoted field runs to the next quote, or to the end of the text without
// one, keeping commas and line breaks; what follows the closing quote is dropped up to the line
// end. An unquoted field ends at a comma or line end. The bound also covers the empty field after
// a comma, so "a," with a bound of 1 gives just "a". NulKept passes explicit lengths, as a plain
// literal would be cut at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFields,
    ::testing::Values(
        FieldsCase{"Quoted", "\"a b\"\r\n\"c\"\r\n", Fields{"a b", "c"}},
        FieldsCase{"LineBreakInsideQuotes", "\"a\r\nb\"\r\nnext\r\n", Fields{"a\r\nb", "next"}},
        FieldsCase{"AfterClosingQuoteSkipped", "\"a\"junk,more\r\nb\r\n", Fields{"a", "b"}},
        FieldsCase{"CommaInsideQuotes", "\"a,b\"\r\n", Fields{"a,b"}},
        FieldsCase{"UnquotedToComma", "x,y\r\nz\r\n", Fields{"x", "y", "z"}},
        FieldsCase{"LeadingBlanksSkipped", " 7\r\n  \"q\"\r\n", Fields{"7", "q"}},
        FieldsCase{"EmptyLineIsEmptyField", "a\r\n\r\nb\r\n", Fields{"a", "", "b"}},
        FieldsCase{"CommaAtLineEnd", "a,\r\nb\r\n", Fields{"a", "", "b"}},
        // A comma before the end of the text leaves an empty field, as one
        // before a line end or a blank does.
        FieldsCase{"CommaAtTextEnd", "a,", Fields{"a", ""}},
        FieldsCase{"CommaAndBlankAtTextEnd", "a, ", Fields{"a", ""}},
        FieldsCase{"CommaAndCrAtTextEnd", "a,\r", Fields{"a", ""}},
        FieldsCase{"CommaAtTextEndAfterLines", "x\r\ny,", Fields{"x", "y", ""}},
        FieldsCase{"LoneCommaIsTwoEmptyFields", ",", Fields{"", ""}},
        FieldsCase{"BareLineFeeds", "a\n\nb\n", Fields{"a", "", "b"}},
        FieldsCase{"NoFinalLineEnd", "a\r\nb", Fields{"a", "b"}},
        FieldsCase{"UnterminatedQuote", "\"abc\r\ndef", Fields{"abc\r\ndef"}},
        FieldsCase{"EmptyText", "", Fields{}},
        FieldsCase{"MaxFieldsBound", "a\r\nb\r\nc\r\n", Fields{"a", "b"}, 2},
        FieldsCase{"MaxFieldsBoundAtTrailingComma", "a,\r\nb\r\n", Fields{"a"}, 1},
        FieldsCase{"MaxFieldsBoundAtCommaAtTextEnd", "a,", Fields{"a"}, 1},
        FieldsCase{"NulKept", std::string("a\0b\r\n", 5), Fields{std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Writer and reader must agree: quotes protect the comma in the text, and an empty text comes back
// as one empty field and does not disappear.
TEST(FieldReader, QuotedLineIsWhatTheReaderReads) {
    EXPECT_EQ(td::quotedLine("buy milk, eggs"), "\"buy milk, eggs\"\r\n");
    EXPECT_EQ(td::readFields(td::quotedLine("buy milk, eggs") + td::quotedLine(""), 10),
              (Fields{"buy milk, eggs", ""}));
}

// Builds 100,000 quoted lines of five bytes each, 500,000 bytes in all; the bound of 31 must stop
// the reader long before the end.
TEST(FieldReader, HugeTextCostsOnlyItsFirstFields) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "\"x\"\r\n";
    EXPECT_EQ(td::readFields(text, 31).size(), 31u);
}

// ---- Code page ----

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
    // Holds all 256 byte values, NUL and control characters included, since stored text must come
    // back unchanged whatever bytes it has.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = td::ansiToUtf8(all);
    EXPECT_EQ(td::utf8ToAnsi(utf8), all);
    // Each byte on its own too, so one lost byte cannot hide in the whole.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string encoded = td::ansiToUtf8(one);
        // Bytes below 0x80 are ASCII and stay one byte in UTF-8; each one from 0x80 up must become
        // a sequence of two or more.
        EXPECT_EQ(encoded.size() == 1, b < 0x80) << b;
        EXPECT_EQ(td::utf8ToAnsi(encoded), one) << b;
    }
}

// Fixed pairs catch a wrong table that a round trip would not notice, since two matching errors
// cancel out.
TEST(TextCodec, KnownCharacters) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    // In Windows-1252 byte 0x80 is the euro sign, U+20AC, three bytes in UTF-8. Byte 0x81 has no
    // character there and maps to U+0081, which is what lets it survive the way back. A hex escape
    // swallows all hex digits after it, so the letter after "\x93" has to be one like q.
    for (const auto& c :
         {Case{"A", "A"}, Case{"\x80", "\xE2\x82\xAC"}, Case{"\xE9", "\xC3\xA9"},
          Case{"\x81", "\xC2\x81"}, Case{"\x9F", "\xC5\xB8"}, Case{"\xA0", "\xC2\xA0"},
          Case{"\xFF", "\xC3\xBF"}, Case{"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"}}) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(td::ansiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(td::utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(TextCodec, UnmappableBecomesQuestionMark) {
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    for (const auto& c : {Case{"\xE4\xB8\xAD", "?"},         // CJK
                          Case{"a\xF0\x9F\x98\x80z", "a?z"}, // emoji, four bytes
                          Case{"\xC3", "?"},                 // cut short
                          Case{"\xC3(", "?("},               // bad continuation
                          Case{"\xFF\xFE", "??"},            // never valid
                          Case{"\xE2\x82", "??"}}) {         // three-byte cut short
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(td::utf8ToAnsi(c.utf8), c.ansi);
    }
}

// ---- File layer ----

TEST(FileIo, WriteReplacesAndLeavesNoTemporaryFile) {
    // Three saves to the same name: a first one, one with a NUL byte inside, and an empty one that
    // must leave a file of size 0 rather than none.
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::writeFileAtomic(dir.file("a.dta"), "first"));
    ASSERT_TRUE(td::writeFileAtomic(dir.file("a.dta"), std::string("x\0y\r\n", 5)));
    EXPECT_EQ(dir.read("a.dta"), std::string("x\0y\r\n", 5));
    ASSERT_TRUE(td::writeFileAtomic(dir.file("a.dta"), ""));
    EXPECT_TRUE(dir.exists("a.dta"));
    EXPECT_EQ(td::fileSize(dir.file("a.dta")), 0u);
    // The listing includes names that start with a dot, so a temporary file left behind would show
    // here.
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{"a.dta"});
}

// Covers two targets that cannot be saved to: a name held by a folder, and a name in a folder that
// does not exist and must not be created on the way.
TEST(FileIo, WriteOverADirectoryFailsAndKeepsIt) {
    tdtest::TempFolder dir;
    dir.write("d/inside", "keep");
    EXPECT_FALSE(td::writeFileAtomic(dir.file("d"), "bytes"));
    EXPECT_EQ(dir.read("d/inside"), "keep");
    // Folders are not listed, so an empty listing means that the failed save left no file beside
    // "d".
    EXPECT_TRUE(td::listFileNames(dir.path()).empty());
    EXPECT_FALSE(td::writeFileAtomic(dir.file("missing/a.dta"), "bytes"));
    EXPECT_FALSE(dir.exists("missing"));
}

TEST(FileIo, WriteIntoReadOnlyFolderKeepsTheOldFile) {
    // Permission bits do not bind root, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    tdtest::TempFolder dir;
    dir.write("a.dta", "old");
    // Without write permission on the folder no entry can be created, renamed or removed in it.
    // The checks up to the second chmod are EXPECTs, so a failure does not return before the
    // permission is restored.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(td::writeFileAtomic(dir.file("a.dta"), "new"));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("a.dta"), "old");
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{"a.dta"});
}

TEST(FileIo, SavedFileGetsTheUsualPermissions) {
    tdtest::TempFolder dir;
    // The umask belongs to the whole process. It is set to a known value for one save and put back
    // before the ASSERT, which could leave the test early; 0666 without the bits of 022 gives the
    // 0644 expected below.
    const mode_t old = ::umask(022);
    const bool ok = td::writeFileAtomic(dir.file("a.dta"), "x");
    ::umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("a.dta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// What a save must never do to the file in its place: a FIFO or a device is
// left alone (and never read, which would hang), a link is saved through to
// its target, a file the user made read-only stays as it is.
TEST(FileIo, OnlyRegularFilesAreReadOrReplaced) {
    tdtest::TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("NOTE.INI").c_str(), 0644), 0);
    EXPECT_EQ(td::readFile(dir.file("NOTE.INI")), std::nullopt); // at once, not blocked
    EXPECT_FALSE(td::writeFileAtomic(dir.file("NOTE.INI"), "x"));
    struct stat st {};
    // lstat and the type check prove that the FIFO itself is still there, not a regular file
    // renamed over it.
    ASSERT_EQ(::lstat(dir.file("NOTE.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A plain write to /dev/null would succeed, so a false result shows that the kind of file is
    // checked first.
    EXPECT_FALSE(td::writeFileAtomic("/dev/null", "x"));
    EXPECT_TRUE(td::listFileNames(dir.path()).empty()); // no temporary file left
}

TEST(FileIo, ALinkIsSavedThroughToItsTarget) {
    tdtest::TempFolder dir;
    dir.write("real/45000.cdy", "old");
    ASSERT_EQ(::mkdir(dir.file("data").c_str(), 0755), 0);
    // A relative link is resolved from the folder that holds it, so "../real" is reached from
    // data/. The second link points at the first, which makes the save follow two hops.
    ASSERT_EQ(::symlink("../real/45000.cdy", dir.file("data/45000.cdy").c_str()), 0);
    ASSERT_EQ(::symlink("45000.cdy", dir.file("data/second-link").c_str()), 0);
    ASSERT_TRUE(td::writeFileAtomic(dir.file("data/second-link"), "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("data/45000.cdy").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Both links must still be links: a rename onto the name given would have put a regular file
    // in place of second-link and left the target old.
    ASSERT_EQ(::lstat(dir.file("data/second-link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.read("real/45000.cdy"), "new");
    // Looks in the target's folder, where a save through a link puts its temporary file.
    EXPECT_EQ(td::listFileNames(dir.file("real")), std::vector<std::string>{"45000.cdy"});
    // A link to nowhere yet makes its target; a loop of links is refused.
    ASSERT_EQ(::symlink("../real/new.dta", dir.file("data/dangling").c_str()), 0);
    ASSERT_TRUE(td::writeFileAtomic(dir.file("data/dangling"), "made"));
    EXPECT_EQ(dir.read("real/new.dta"), "made");
    // symlink does not ask for the target to exist, so the two links can be made one after the
    // other to point at each other.
    ASSERT_EQ(::symlink("loop-b", dir.file("data/loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.file("data/loop-b").c_str()), 0);
    EXPECT_FALSE(td::writeFileAtomic(dir.file("data/loop-a"), "x"));
}

TEST(FileIo, AReadOnlyFileIsNotReplacedAndAWritableOneKeepsItsMode) {
    tdtest::TempFolder dir;
    dir.write("mine.dta", "keep");
    ASSERT_EQ(::chmod(dir.file("mine.dta").c_str(), 0444), 0);
    // Replacing a file by rename needs write permission on the folder only, so the file's own mode
    // has to be checked for this to be refused. The test also runs as root, whom the system would
    // not stop.
    EXPECT_FALSE(td::writeFileAtomic(dir.file("mine.dta"), "lost"));
    EXPECT_EQ(dir.read("mine.dta"), "keep");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("mine.dta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    dir.write("private.dta", "a");
    ASSERT_EQ(::chmod(dir.file("private.dta").c_str(), 0600), 0);
    ASSERT_TRUE(td::writeFileAtomic(dir.file("private.dta"), "b"));
    ASSERT_EQ(::stat(dir.file("private.dta").c_str(), &st), 0);
    // The new file takes over 0600 from the one it replaces; the usual permissions would open a
    // private file to others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

namespace {
// What the reporter was told, in order of arrival: recordFailure adds to both lists at once, so
// the same index in each belongs to the same report.
std::vector<std::string> gReported;
std::vector<td::SaveReport> gReportKinds;
// Joins path and reason as "path: reason", the form the tests compare against.
void recordFailure(const std::string& path, const std::string& reason, td::SaveReport report) {
    gReported.push_back(path + ": " + reason);
    gReportKinds.push_back(report);
}

// Records what reaches the save reporter for the life of the object.
struct RecordedFailures {
    // Empties both lists first, so reports from an earlier test are not counted in this one.
    RecordedFailures() {
        gReported.clear();
        gReportKinds.clear();
        td::setSaveFailureReporter(recordFailure);
    }
    // Runs on an early return from an ASSERT too, so no later test reports into these lists. It
    // sets the reporter to none instead of restoring a previous one, so two of these objects must
    // not overlap.
    ~RecordedFailures() { td::setSaveFailureReporter(nullptr); }
    // A copy would unregister the reporter when it ends, while the first object is still in use.
    RecordedFailures(const RecordedFailures&) = delete;
    RecordedFailures& operator=(const RecordedFailures&) = delete;
};

// Files of another user can only be made by root; the tests that need them
// run their other half as any user.
constexpr uid_t kOtherUser = 65534;
bool canMakeOtherUsersFiles() {
    return ::geteuid() == 0;
}

// Looks at the name itself and does not follow a link. 0 means that nothing could be looked up,
// and it cannot be mistaken for a real file, whose mode carries type bits.
mode_t lstatMode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

TEST(FileIo, FailedSavesGoToTheReporterUnlessQuiet) {
    tdtest::TempFolder dir;
    dir.write("ro.dta", "x");
    ASSERT_EQ(::chmod(dir.file("ro.dta").c_str(), 0444), 0);
    gReported.clear();
    td::setSaveFailureReporter(recordFailure);
    EXPECT_TRUE(td::writeFileAtomic(dir.file("ok.dta"), "fine"));
    EXPECT_FALSE(td::writeFileAtomic(dir.file("ro.dta"), "y"));
    // A quiet save still returns false; it just does not reach the reporter, which is why the
    // report after the first comes from the missing folder.
    EXPECT_FALSE(td::writeFileAtomic(dir.file("ro.dta"), "y", td::SaveReport::quiet));
    EXPECT_FALSE(td::writeFileAtomic(dir.file("no/such/folder.dta"), "y"));
    EXPECT_FALSE(td::writeFileAtomic(dir.file("ro.dta"), "y", td::SaveReport::standardError));
    // Reports can also be sent directly, without a save, and the same rule applies: standardError
    // gets through, quiet does not.
    td::reportSaveFailure(dir.file("big.ini"), "too large", td::SaveReport::standardError);
    td::reportSaveFailure(dir.file("big.ini"), "too large", td::SaveReport::quiet);
    td::setSaveFailureReporter(nullptr);
    ASSERT_EQ(gReported.size(), 4u);
    EXPECT_EQ(gReported[0], dir.file("ro.dta") + ": it is read-only");
    // With start position 0, rfind only tests for a prefix. The reason after the path is left open
    // here, while the read-only reason is compared in full.
    EXPECT_EQ(gReported[1].rfind(dir.file("no/such/folder.dta") + ": ", 0), 0u);
    EXPECT_EQ(gReported[2], dir.file("ro.dta") + ": it is read-only");
    EXPECT_EQ(gReported[3], dir.file("big.ini") + ": too large");
    // The reporter is handed the kind the caller chose, and a call that names none arrives as
    // failures.
    const std::vector<td::SaveReport> kinds{td::SaveReport::failures, td::SaveReport::failures,
                                            td::SaveReport::standardError,
                                            td::SaveReport::standardError};
    EXPECT_EQ(gReportKinds, kinds);
}

// In a folder others may write, another user can put a link where a file of
// the program belongs, pointing at a private file of the program's user. Only
// the user's own links (and root's) are saved through; another user's link is
// refused and told, and the file it points at is left as it was.
TEST(FileIo, AnotherUsersLinkIsNotSavedThrough) {
    tdtest::TempFolder dir;
    dir.write("private/secret", "private bytes");
    ASSERT_EQ(::chmod(dir.file("private/secret").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0777), 0);
    ASSERT_EQ(::symlink("../private/secret", dir.file("shared/mine").c_str()), 0);
    {
        // The block ends this recorder before the next one is made below, as their lifetimes must
        // not overlap.
        RecordedFailures failures;
        ASSERT_TRUE(td::writeFileAtomic(dir.file("shared/mine"), "saved through"));
        EXPECT_TRUE(gReported.empty());
    }
    EXPECT_EQ(dir.read("private/secret"), "saved through");
    // The first half runs for any user; from here on a link has to be given away, which takes
    // root.
    if (!canMakeOtherUsersFiles())
        GTEST_SKIP() << "only root can make a link that belongs to another user";

    dir.write("private/secret", "private bytes");
    ASSERT_EQ(::symlink("../private/secret", dir.file("shared/NOTE.INI").c_str()), 0);
    // lchown changes the owner of the link; chown would follow it and give away the private file
    // instead.
    ASSERT_EQ(::lchown(dir.file("shared/NOTE.INI").c_str(), kOtherUser, kOtherUser), 0);
    // The user's own link to another user's link is refused at the second hop.
    ASSERT_EQ(::symlink("NOTE.INI", dir.file("shared/via").c_str()), 0);
    RecordedFailures failures;
    // Root could write the target without trouble, so the refusal has to come from the owner of
    // the link.
    EXPECT_FALSE(td::writeFileAtomic(dir.file("shared/NOTE.INI"), "[NOTE INITIALIZE]"));
    EXPECT_FALSE(td::writeFileAtomic(dir.file("shared/via"), "[NOTE INITIALIZE]"));
    EXPECT_EQ(dir.read("private/secret"), "private bytes");
    EXPECT_TRUE(S_ISLNK(lstatMode(dir.file("shared/NOTE.INI"))));
    ASSERT_EQ(gReported.size(), 2u);
    EXPECT_EQ(gReported[0],
              dir.file("shared/NOTE.INI") + ": it is a symbolic link of another user");
    // The report names the path that was asked for, not the link further along that caused the
    // refusal.
    EXPECT_EQ(gReported[1], dir.file("shared/via") + ": it is a symbolic link of another user");
    std::vector<std::string> left = td::listFileNames(dir.file("private"));
    // A refused save must not leave a temporary file next to the private file either.
    EXPECT_EQ(left, std::vector<std::string>{"secret"});
    // Root's own links are followed as the user's are.
    ASSERT_EQ(::symlink("../private/secret", dir.file("shared/roots").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("shared/roots").c_str(), 0, 0), 0);
    EXPECT_TRUE(td::writeFileAtomic(dir.file("shared/roots"), "through root's link"));
    EXPECT_EQ(dir.read("private/secret"), "through root's link");
}

TEST(FileIo, LeftoversOfInterruptedSavesAreRemoved) {
    tdtest::TempFolder dir;
    // The two names that go have exactly six letters or digits after the prefix. "notes.txt"
    // shares the prefix but not that form, so it stays and is not counted.
    dir.write(".tallyday-a1B2c3", "half a file");
    dir.write(".tallyday-Zz9Yy8", "");
    dir.write(".tallyday-notes.txt", "a user's own file");
    dir.write("45000.cdy", "a day");
    EXPECT_EQ(td::removeStaleSaveFiles(dir.path()), 2);
    auto names = td::listFileNames(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tallyday-notes.txt", "45000.cdy"}));
}

// The start looks for leftovers on a thread of its own while the program
// already saves: a save in progress keeps its temporary file, so every save
// lands, and what a crash left still goes.
TEST(FileIo, SweepBesideSavesTakesNoSaveInProgress) {
    tdtest::TempFolder dir;
    dir.write(".tallyday-cr4shd", "left by a crash");
    // Shared between the two threads, hence atomic: the sweep runs until saving turns false, and
    // its total is read after the join.
    std::atomic<bool> saving{true};
    std::atomic<int> removed{0};
    std::thread sweep([&] {
        while (saving)
            removed += td::removeStaleSaveFiles(dir.path());
    });
    int failedSaves = 0;
    // Failures are counted and checked once at the end; quiet keeps them from the reporter.
    for (int k = 0; k < 400; ++k)
        if (!td::writeFileAtomic(dir.file("45000.cdy"), "day " + std::to_string(k),
                                 td::SaveReport::quiet))
            ++failedSaves;
    // Must come before the join, as the sweep loops until it sees this and the join would never
    // return.
    saving = false;
    sweep.join();
    EXPECT_EQ(failedSaves, 0);
    // Exactly one: the file left by the crash. A higher count would mean that a save lost its
    // temporary file to the sweep.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(dir.read("45000.cdy"), "day 399");
    EXPECT_EQ(td::listFileNames(dir.path()), std::vector<std::string>{"45000.cdy"});
}

// A save through a link writes its temporary file in the target's folder, so
// a program stopped in the middle leaves it there: the start looks behind the
// links of the data folder too, and removes only the user's own leftovers.
TEST(FileIo, LeftoversBehindTheUsersOwnLinksAreRemoved) {
    tdtest::TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("app").c_str(), 0755), 0);
    dir.write("elsewhere/NOTE.INI", "[NOTE INITIALIZE]");
    dir.write("elsewhere/.tallyday-k1ll3d", "half a file");
    dir.write("elsewhere/.tallyday-kept.txt", "not a save's");
    dir.write("deeper/45000.cdy", "a day");
    dir.write("deeper/.tallyday-Ab12Cd", "half a day");
    dir.write("app/.tallyday-own123", "the folder's own");
    // This link leads to elsewhere/, whose leftover must go although the link names a different
    // file there.
    ASSERT_EQ(::symlink("../elsewhere/NOTE.INI", dir.file("app/NOTE.INI").c_str()), 0);
    // Link to link: the folder of the final target is cleaned.
    ASSERT_EQ(::symlink("../deeper/45000.cdy", dir.file("elsewhere/hop").c_str()), 0);
    // Two hops: app/45000.cdy to elsewhere/hop to deeper/45000.cdy. The leftover to clean lies in
    // deeper/, where a save through this link would have written.
    ASSERT_EQ(::symlink("../elsewhere/hop", dir.file("app/45000.cdy").c_str()), 0);
    // A second link into a folder already seen, and one to nowhere.
    ASSERT_EQ(::symlink("../elsewhere/other.dta", dir.file("app/other.dta").c_str()), 0);
    ASSERT_EQ(::symlink("../missing/x.dta", dir.file("app/x.dta").c_str()), 0);

    // The two are .tallyday-k1ll3d in elsewhere/ and .tallyday-Ab12Cd in deeper/. The second link
    // into elsewhere/ adds nothing, and the one into a missing folder is passed over without an
    // error.
    EXPECT_EQ(td::removeStaleSaveFilesBehindLinks(dir.file("app")), 2);
    EXPECT_FALSE(dir.exists("elsewhere/.tallyday-k1ll3d"));
    EXPECT_FALSE(dir.exists("deeper/.tallyday-Ab12Cd"));
    EXPECT_TRUE(dir.exists("elsewhere/.tallyday-kept.txt"));
    EXPECT_EQ(dir.read("elsewhere/NOTE.INI"), "[NOTE INITIALIZE]");
    EXPECT_EQ(dir.read("deeper/45000.cdy"), "a day");
    EXPECT_TRUE(dir.exists("app/.tallyday-own123")); // the folder's own: removeStaleSaveFiles
    EXPECT_EQ(td::removeStaleSaveFilesBehindLinks(dir.path() + "/no-such-folder"), 0);

    if (!canMakeOtherUsersFiles())
        GTEST_SKIP() << "only root can make files and links of another user";
    // Another user's leftover behind the user's link stays (the folder may be
    // shared), and another user's link leads nowhere to clean.
    dir.write("elsewhere/.tallyday-0ther1", "another user's save");
    ASSERT_EQ(::chown(dir.file("elsewhere/.tallyday-0ther1").c_str(), kOtherUser, kOtherUser), 0);
    // This leftover belongs to the running user and has a fitting name, so it would be removed if
    // its folder were reached; that it stays shows that the link was not followed.
    dir.write("planted/.tallyday-victim", "someone's half save");
    ASSERT_EQ(::symlink("../planted/x", dir.file("app/planted").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("app/planted").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(td::removeStaleSaveFilesBehindLinks(dir.file("app")), 0);
    EXPECT_TRUE(dir.exists("elsewhere/.tallyday-0ther1"));
    EXPECT_TRUE(dir.exists("planted/.tallyday-victim"));
}

// Removing a file that is past (the stored snoozes of another day): only a
// regular file of the user's own goes; whatever else has the name stays and
// is told.
struct RemoveCase {
    const char* name;
    bool needsRoot;
    // Sets up what holds the name before the removal. It is a plain function pointer, so the
    // lambdas below must not capture anything; what they need comes in as arguments.
    void (*make)(const tdtest::TempFolder& dir, const std::string& path);
    bool removed;
    const char* told; // the reason's start, empty when nothing is told
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveOwnFile : public ::testing::TestWithParam<RemoveCase> {};

// Each case puts something at alarmAdj.cdy, calls removeOwnFile and checks the result, the reports
// and the name itself. A second file in other/ stands by to show whether a removal went through a
// link.
TEST_P(RemoveOwnFile, RemovesOnlyARegularFileOfTheUsersOwn) {
    const RemoveCase& c = GetParam();
    if (c.needsRoot && !canMakeOtherUsersFiles())
        GTEST_SKIP() << "only root can make this kind of file";
    tdtest::TempFolder dir;
    dir.write("other/target.cdy", "another folder's file");
    const std::string path = dir.file("alarmAdj.cdy");
    c.make(dir, path);
    // Taken without following links, so a link that was replaced or resolved would show as a
    // different mode afterwards.
    const mode_t before = lstatMode(path);
    RecordedFailures failures;
    EXPECT_EQ(td::removeOwnFile(path), c.removed);
    if (c.removed) {
        // True also covers the case where nothing was there to begin with: the name is free
        // afterwards and nothing is told.
        EXPECT_FALSE(td::nameTaken(path));
        EXPECT_TRUE(gReported.empty());
    } else {
        EXPECT_EQ(lstatMode(path), before); // still there, of the same kind
        ASSERT_EQ(gReported.size(), 1u);
        EXPECT_EQ(gReported[0].rfind(path + ": " + c.told, 0), 0u) << gReported[0];
    }
    // Checked in all cases, but it matters most for the links, two of which lead to this file or
    // its folder.
    EXPECT_EQ(dir.read("other/target.cdy"), "another folder's file");
}

// No name function is given, because these names hold blanks and apostrophes, which GoogleTest
// does not allow in test names; PrintTo shows them instead.
INSTANTIATE_TEST_SUITE_P(
    FileIo, RemoveOwnFile,
    ::testing::Values(RemoveCase{"own regular file", false,
                                 [](const tdtest::TempFolder& d, const std::string&) {
                                     d.write("alarmAdj.cdy", "snoozes");
                                 },
                                 true, ""},
                      RemoveCase{"nothing there", false,
                                 [](const tdtest::TempFolder&, const std::string&) {}, true, ""},
                      RemoveCase{"fifo", false,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     // ASSERT works here because the lambda returns nothing, but a
                                     // failure leaves only the lambda and the test body goes on.
                                     ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
                                 },
                                 false, "it is not a regular file"},
                      RemoveCase{"device node", true,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)),
                                               0);
                                 },
                                 false, "it is not a regular file"},
                      RemoveCase{"dangling link", false,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     // The link leads nowhere, so looking at the target would find
                                     // nothing and wrongly report the name as free.
                                     ASSERT_EQ(::symlink("nowhere/alarmAdj.cdy", p.c_str()), 0);
                                 },
                                 false, "a symbolic link has its name"},
                      RemoveCase{"link to another folder's file", false,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     ASSERT_EQ(::symlink("other/target.cdy", p.c_str()), 0);
                                 },
                                 false, "a symbolic link has its name"},
                      RemoveCase{"link to a folder", false,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     ASSERT_EQ(::symlink("other", p.c_str()), 0);
                                 },
                                 false, "a symbolic link has its name"},
                      RemoveCase{"folder", false,
                                 [](const tdtest::TempFolder&, const std::string& p) {
                                     ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
                                 },
                                 false, "a folder has its name"},
                      RemoveCase{"another user's file", true,
                                 [](const tdtest::TempFolder& d, const std::string& p) {
                                     d.write("alarmAdj.cdy", "snoozes");
                                     // Removing an entry needs rights on the folder, not on the
                                     // file, so the system would allow this one; the refusal rests
                                     // on the owner check.
                                     ASSERT_EQ(::chown(p.c_str(), kOtherUser, kOtherUser), 0);
                                 },
                                 false, "it belongs to another user"}));

// Reading makes no file through a link: an empty file is made only where
// nothing at all has the name.
TEST(FileIo, AnEmptyFileIsMadeOnlyWhereNothingHasTheName) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::createEmptyFile(dir.file("new.dta")));
    EXPECT_EQ(td::fileSize(dir.file("new.dta")), 0u);
    dir.write("full.dta", "kept");
    // False means that nothing was made, and the bytes of the file already there must not be cut
    // to zero.
    EXPECT_FALSE(td::createEmptyFile(dir.file("full.dta")));
    EXPECT_EQ(dir.read("full.dta"), "kept");
    ASSERT_EQ(::symlink("elsewhere/target.dta", dir.file("dangling.dta").c_str()), 0);
    // With the folder in place, creating the target through the link would be possible, so the
    // checks below show a refusal and not just a missing folder.
    ASSERT_EQ(::mkdir(dir.file("elsewhere").c_str(), 0755), 0);
    EXPECT_FALSE(td::createEmptyFile(dir.file("dangling.dta")));
    EXPECT_FALSE(dir.exists("elsewhere/target.dta"));
    // A dangling link counts as a taken name, though a lookup that follows links would find
    // nothing.
    EXPECT_TRUE(td::nameTaken(dir.file("dangling.dta")));
    EXPECT_FALSE(td::nameTaken(dir.file("none.dta")));
}

TEST(FileIo, ReadIsBounded) {
    tdtest::TempFolder dir;
    dir.write("a.dta", "abcdef");
    // Written only so that the folder "d" exists for the check below.
    dir.write("d/x", "");
    EXPECT_EQ(td::readFile(dir.file("a.dta")), "abcdef");
    // The bound cuts the text without an error, and a bound of 0 gives an empty text, which
    // differs from the nullopt of a file that cannot be read.
    EXPECT_EQ(td::readFile(dir.file("a.dta"), 3), "abc");
    EXPECT_EQ(td::readFile(dir.file("a.dta"), 0), "");
    EXPECT_EQ(td::readFile(dir.file("missing")), std::nullopt);
    EXPECT_EQ(td::readFile(dir.file("d")), std::nullopt);
    // Refused despite the bound of 10: the kind of file decides, not the amount to be read.
    EXPECT_EQ(td::readFile("/dev/zero", 10), std::nullopt); // not a regular file
}

TEST(FileIo, FolderOperations) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::makeFolders(dir.file("x/y")));
    EXPECT_TRUE(td::folderExists(dir.file("x/y")));
    EXPECT_FALSE(td::fileExists(dir.file("x/y")));
    dir.write("x/f", "1");
    EXPECT_TRUE(td::fileExists(dir.file("x/f")));
    // Only "f" is listed, although the folder "y" lies beside it.
    EXPECT_EQ(td::listFileNames(dir.file("x")), std::vector<std::string>{"f"});
    EXPECT_TRUE(td::copyFile(dir.file("x/f"), dir.file("g")));
    EXPECT_EQ(dir.read("g"), "1");
    EXPECT_FALSE(td::copyFile(dir.file("none"), dir.file("h")));
    // A copy without a source must not leave an empty destination behind.
    EXPECT_FALSE(dir.exists("h"));
    EXPECT_TRUE(td::removeFile(dir.file("x/f")));
    EXPECT_FALSE(dir.exists("x/f"));
    // The result tells whether the name is free of a file afterwards, so removing twice is no
    // failure.
    EXPECT_TRUE(td::removeFile(dir.file("x/f")));  // already gone
    EXPECT_FALSE(td::removeFile(dir.file("x/y"))); // a folder is never removed
    EXPECT_TRUE(td::folderExists(dir.file("x/y")));
    EXPECT_EQ(td::joinPath("a", "b"), "a/b");
    // A slash is added only where the folder does not already end in one.
    EXPECT_EQ(td::joinPath("a/", "b"), "a/b");
}

} // namespace
