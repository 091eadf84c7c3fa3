// today.cdy and alarmAdj.cdy: exact bytes written, and what readers make of
// short, damaged and over-long files.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "alarms/alarm_files.h"
#include "alarms/alarm_monitor.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"

namespace {

using namespace std::string_literals;

// 32904.0 as a little-endian IEEE double.
const std::string kDay32904 = "\x00\x00\x00\x00\x00\x11\xe0\x40"s;

// Low byte first, whatever the host's byte order. The braces build a string of exactly two
// characters, so le16(5) is 05 00 with its zero byte kept.
std::string le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A record is 2 tag bytes, 8 bytes of double and 118 zeros, 128 in all. The s suffix keeps the
// zero bytes inside the literals; a plain char pointer would end at the first one.
TEST(TodayMarker, StoreTodayWritesOneFullRecord) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::storeToday(dir.path(), 32904));
    EXPECT_EQ(dir.read("today.cdy"), "\x07\x00"s + kDay32904 + std::string(118, '\0'));
}

// The older file is longer than a record, so a size of 128 shows that no tail of the 300 bytes is
// left behind. The negative day checks that the sign survives the trip through the double.
TEST(TodayMarker, StoreTodayReplacesAnOlderFileAndReadsBack) {
    tdtest::TempFolder dir;
    dir.write("today.cdy", std::string(300, 'x'));
    ASSERT_TRUE(td::storeToday(dir.path(), -657));
    EXPECT_EQ(dir.read("today.cdy").size(), 128u);
    EXPECT_EQ(td::readStoredDay(dir.path()), -657);
}

// No file gives no day at all, not 0, because 0 is a day that can be stored (the Zero case below).
TEST(TodayMarker, MissingFileIsAnotherDay) {
    tdtest::TempFolder dir;
    EXPECT_EQ(td::readStoredDay(dir.path()), std::nullopt);
}

// A day of nullopt means the bytes must be refused. PrintTo is found by GoogleTest through the
// argument's type and prints the case's name instead of a dump of the object.
struct MarkerCase {
    const char* name;
    std::string bytes;
    std::optional<int> day;
    friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class TodayMarkerDecode : public testing::TestWithParam<MarkerCase> {};

// The same bytes go through the decoder and through a real file, so the two can't come to disagree
// about what is a valid marker.
TEST_P(TodayMarkerDecode, ReadsOnlyTheStoredForm) {
    tdtest::TempFolder dir;
    dir.write("today.cdy", GetParam().bytes);
    EXPECT_EQ(td::decodeStoredDay(GetParam().bytes), GetParam().day);
    EXPECT_EQ(td::readStoredDay(dir.path()), GetParam().day);
}

// Builds the tag and a double for days that have no ready literal. Shifting the bit pattern right
// by 8 each round puts out the low byte first on any host: marker(32904.0) ends in 00 00 00 00 00
// 11 e0 40, the same as kDay32904.
std::string marker(double d) {
    std::string s = "\x07\x00"s;
    auto u = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i, u >>= 8)
        s += static_cast<char>(u & 0xFF);
    return s;
}

// Ten bytes are enough and whatever follows them is ignored, but both tag bytes must match. NaN,
// the infinities and values beyond int, such as 3e9 against a largest int of 2147483647, have to
// be refused before a cast, since converting them to int is undefined in C++.
INSTANTIATE_TEST_SUITE_P(
    Cases, TodayMarkerDecode,
    testing::Values(MarkerCase{"TenBytes", "\x07\x00"s + kDay32904, 32904},
                    MarkerCase{"FullRecord", "\x07\x00"s + kDay32904 + std::string(118, '\0'),
                               32904},
                    MarkerCase{"TrailingJunk", "\x07\x00"s + kDay32904 + "junk", 32904},
                    MarkerCase{"NineBytes", ("\x07\x00"s + kDay32904).substr(0, 9), std::nullopt},
                    MarkerCase{"Empty", "", std::nullopt},
                    MarkerCase{"WrongTag", "\x05\x00"s + kDay32904, std::nullopt},
                    MarkerCase{"TagHighByte", "\x07\x01"s + kDay32904, std::nullopt},
                    MarkerCase{"Negative", marker(-657.0), -657},
                    MarkerCase{"Zero", marker(0.0), 0},
                    MarkerCase{"NotWhole", marker(32904.5), std::nullopt},
                    MarkerCase{"NaN", marker(std::nan("")), std::nullopt},
                    MarkerCase{"Infinite", marker(HUGE_VAL), std::nullopt},
                    MarkerCase{"BeyondInt", marker(3e9), std::nullopt},
                    MarkerCase{"BelowInt", marker(-3e9), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 41 records of 128 bytes make 5248. Only the first two bytes of a record carry the snooze; the
// slots not set here must come out as zeros.
TEST(AlarmAdjust, WritesFortyOneFullRecords) {
    tdtest::TempFolder dir;
    td::AlarmMarks marks;
    marks.snoozeMinutes[0] = 5;
    marks.snoozeMinutes[7] = 10;
    marks.snoozeMinutes[40] = 15;
    marks.snoozeMinutes[12] = -2; // written as stored, two's complement
    ASSERT_TRUE(td::alarmAdjustWrite(marks, dir.path()));

    std::string expected(5248, '\0');
    expected.replace(0 * 128, 2, le16(5));
    expected.replace(7 * 128, 2, le16(10));
    // -2 in 16 bits is 0xFFFE, so the low byte fe comes first.
    expected.replace(12 * 128, 2, "\xfe\xff"s);
    expected.replace(40 * 128, 2, le16(15));
    EXPECT_EQ(dir.read("alarmAdj.cdy"), expected);
}

// The size decides how many records count: a slot is read when both of its snooze bytes, at slot *
// 128 and the next, lie within the file.
struct AdjustCase {
    const char* name;
    std::size_t size; // file length; every record's snooze is 5 + its number
    int slotsRead;    // slots that take a value from the file
    friend void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }
};

class AlarmAdjustRead : public testing::TestWithParam<AdjustCase> {};

TEST_P(AlarmAdjustRead, TakesRecordsWhileTheirSnoozeBytesRemain) {
    std::string bytes(GetParam().size, '\0');
    // Fills a record only where both snooze bytes fit. With 129 bytes, record 0 is filled and the
    // single byte of record 1 stays zero.
    for (std::size_t k = 0; k * 128 + 2 <= bytes.size(); ++k)
        bytes.replace(k * 128, 2, le16(5 + static_cast<int>(k)));

    tdtest::TempFolder dir;
    dir.write("alarmAdj.cdy", bytes);
    td::AlarmMarks marks;
    // The 99 and the true are values the file never holds, so each slot shows afterwards whether
    // the reader touched it.
    marks.snoozeMinutes.fill(99);
    marks.snoozeDone.fill(true);
    td::alarmAdjustget(marks, dir.path());

    for (int s = 0; s < 41; ++s) {
        const bool read = s < GetParam().slotsRead;
        EXPECT_EQ(marks.snoozeMinutes[s], read ? 5 + s : 0) << "slot " << s;
        // A slot read from the file has its done mark cleared; a slot without a record gets 0
        // minutes but keeps its mark.
        EXPECT_EQ(marks.snoozeDone[s], !read) << "slot " << s;
    }
}

// Record 40 starts at 40 * 128 = 5120, so 5122 bytes still hold its snooze and 5121 cut it in
// half. In the file of 60 records, those past slot 40 are ignored.
INSTANTIATE_TEST_SUITE_P(Cases, AlarmAdjustRead,
                         testing::Values(AdjustCase{"Full", 5248, 41},
                                         AdjustCase{"LastRecordCutAfterItsSnooze", 5122, 41},
                                         AdjustCase{"LastRecordOneByteShort", 5121, 40},
                                         AdjustCase{"TwoRecordsStarted", 130, 2},
                                         AdjustCase{"SecondRecordOneByte", 129, 1},
                                         AdjustCase{"OneByte", 1, 0}, AdjustCase{"Empty", 0, 0},
                                         AdjustCase{"LongerThanFortyOne", 128 * 60, 41}),
                         [](const auto& info) { return std::string(info.param.name); });

// Snoozes already in memory must not outlive the file they would have come from.
TEST(AlarmAdjust, MissingFileClearsEverySnooze) {
    tdtest::TempFolder dir;
    td::AlarmMarks marks;
    marks.snoozeMinutes.fill(10);
    marks.snoozeDone.fill(true);
    td::alarmAdjustget(marks, dir.path());
    for (int s = 0; s < 41; ++s) {
        EXPECT_EQ(marks.snoozeMinutes[s], 0);
        EXPECT_TRUE(marks.snoozeDone[s]); // untouched: no record was read for it
    }
}

// The minutes run 0, 5, 10, 15 and round again, so neighbouring slots differ and a shift by one
// record would show.
TEST(AlarmAdjust, WriteThenReadGivesTheSameSnoozes) {
    tdtest::TempFolder dir;
    td::AlarmMarks written;
    for (int s = 0; s < 41; ++s)
        written.snoozeMinutes[s] = static_cast<std::int16_t>((s % 4) * 5);
    ASSERT_TRUE(td::alarmAdjustWrite(written, dir.path()));
    td::AlarmMarks read;
    td::alarmAdjustget(read, dir.path());
    EXPECT_EQ(read.snoozeMinutes, written.snoozeMinutes);
}

TEST(AlarmAdjust, SnoozesAreStoredWithTheirDay) {
    // Yesterday's marker, as an "End Program" left it; today's snoozes replace
    // it, so it names the day they belong to whatever ends the program next.
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::storeToday(dir.path(), 32903));
    td::AlarmMarks marks;
    marks.snoozeMinutes[2] = 15;
    ASSERT_TRUE(td::storeSnoozes(marks, dir.path(), 32904));
    EXPECT_EQ(dir.read("today.cdy"), "\x07\x00"s + kDay32904 + std::string(118, '\0'));
    std::string adjust(41 * 128, '\0');
    adjust[2 * 128] = 15;
    EXPECT_EQ(dir.read("alarmAdj.cdy"), adjust);
}

// A start on a new day drops the stored snoozes of the day before: only a
// regular alarmAdj.cdy of the user's own is deleted; anything else in its
// place stays, and the user is told.
struct LeftInPlace {
    // make returns 0 on success, as the system calls it wraps do, and is a plain function pointer,
    // which lambdas without captures convert to.
    const char* name;
    bool needsRoot;
    int (*make)(const std::string& path);
};

void PrintTo(const LeftInPlace& c, std::ostream* os) {
    *os << c.name;
}

// recordTold is a free function and has nowhere else to keep what it hears. Tests in one process
// share this list, so a test clears it before installing the reporter.
std::vector<std::string> gToldFiles;
void recordTold(const std::string& path, const std::string&, td::SaveReport) {
    gToldFiles.push_back(path);
}

class StaleSnoozesOnANewDay : public testing::TestWithParam<LeftInPlace> {};

// The marker names the day before, so the check at 32904 finds the snoozes stale. They go from
// memory in every case, while the thing at the path stays and is reported once.
TEST_P(StaleSnoozesOnANewDay, OnlyARegularFileOfTheUsersOwnIsDeleted) {
    const LeftInPlace& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can make this kind of file";
    tdtest::TempFolder dir;
    // The target of two of the links; it would be lost or changed if a link were followed.
    dir.write("other/snoozes.cdy", "another folder's file");
    ASSERT_TRUE(td::storeToday(dir.path(), 32903));
    const std::string path = td::alarmAdjustPath(dir.path());
    ASSERT_EQ(c.make(path), 0);
    struct stat before {};
    // lstat looks at the link itself; stat would follow it and fail on the dangling one.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    gToldFiles.clear();
    td::setSaveFailureReporter(recordTold);
    td::AlarmMarks marks;
    marks.snoozeMinutes[3] = 10;
    td::checkStoredDay(marks, dir.path(), 32904);
    // Taken out before the checks, so that later tests don't report into this list.
    td::setSaveFailureReporter(nullptr);
    EXPECT_EQ(marks.snoozeMinutes[3], 0);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0) << "removed";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(gToldFiles, std::vector<std::string>{path});
    EXPECT_EQ(dir.read("other/snoozes.cdy"), "another folder's file");
}

// Link targets are relative to the link's own folder, so "other" is the one made inside the temp
// folder. No name generator is given, because these names hold blanks and apostrophes, which test
// names may not; GoogleTest numbers the cases instead.
INSTANTIATE_TEST_SUITE_P(
    AlarmAdjust, StaleSnoozesOnANewDay,
    testing::Values(
        LeftInPlace{"fifo", false, [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
        LeftInPlace{
            "device node", true,
            [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)); }},
        LeftInPlace{
            "dangling link", false,
            [](const std::string& p) { return ::symlink("nowhere/alarmAdj.cdy", p.c_str()); }},
        LeftInPlace{"link to another folder's file", false,
                    [](const std::string& p) { return ::symlink("other/snoozes.cdy", p.c_str()); }},
        LeftInPlace{"link to a folder", false,
                    [](const std::string& p) { return ::symlink("other", p.c_str()); }},
        LeftInPlace{"another user's file", true, [](const std::string& p) {
                        const int fd = ::creat(p.c_str(), 0644);
                        if (fd < 0)
                            return -1;
                        ::close(fd);
                        // Giving a file away takes root, hence needsRoot. The result of chown is
                        // the result of make.
                        return ::chown(p.c_str(), 65534, 65534);
                    }}));

// The counterpart of the cases above: a regular file this user wrote goes, and nothing is
// reported.
TEST(AlarmAdjust, ANewDayDeletesTheUsersOwnStaleSnoozes) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::storeToday(dir.path(), 32903));
    td::AlarmMarks marks;
    marks.snoozeMinutes[1] = 5;
    ASSERT_TRUE(td::alarmAdjustWrite(marks, dir.path()));
    gToldFiles.clear();
    td::setSaveFailureReporter(recordTold);
    td::checkStoredDay(marks, dir.path(), 32904);
    td::setSaveFailureReporter(nullptr);
    EXPECT_FALSE(dir.exists("alarmAdj.cdy"));
    EXPECT_TRUE(gToldFiles.empty());
}

} // namespace
