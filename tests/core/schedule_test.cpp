// The day file's record layout, loading and saving a day, the read-only
// tables, the order by start time, and the sample day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dates.h"
#include "model/schedule.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"

namespace {

using td::DaySchedule;
using td::ScheduleItem;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The low byte comes first: 258 = 2 + 1 * 256 is le16(2, 1), and -1 is le16(0xFF, 0xFF).
std::string le16(unsigned lo, unsigned hi) {
    return {static_cast<char>(lo), static_cast<char>(hi)};
}

// One record spelled out byte by byte: times (19), icon, alarm flag, alarm time
// (8), adjust, note (200). Texts must already have their stored width.
std::string record(const std::string& times19, const std::string& icon, const std::string& alarmOn,
                   const std::string& alarm8, const std::string& adjust,
                   const std::string& note200) {
    // The widths 19 + 2 + 2 + 8 + 2 + 200 make 233, which puts the fields at offsets 0, 19, 21,
    // 23, 31 and 33. There are no separators, so a single text of the wrong width would shift all
    // that follows it.
    std::string r = times19 + icon + alarmOn + alarm8 + adjust + note200;
    EXPECT_EQ(r.size(), 233u);
    return r;
}

// A record with icon 0, alarm off and a blank alarm time. The times must fit 19 characters and the
// note 200; a longer text would wrap the unsigned subtraction and make blanks throw.
std::string plainRecord(const std::string& times, const std::string& note = "") {
    return record(times + blanks(19 - times.size()), le16(0, 0), le16(0, 0), blanks(8), le16(0, 0),
                  note + blanks(200 - note.size()));
}

// Fields not named here keep their defaults, so an item made this way and saved gives the same
// bytes as plainRecord with the same texts.
ScheduleItem item(std::string times, std::string note = "") {
    ScheduleItem it;
    it.itemTimesText = std::move(times);
    it.noteText = std::move(note);
    return it;
}

// --- record layout ---------------------------------------------------------

struct EncodeCase {
    const char* name;
    ScheduleItem item;
    std::string bytes;
};

class EncodeRecord : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeRecord, WritesTheFieldsAtTheirOffsets) {
    const auto& c = GetParam();
    const std::string bytes = td::encodeScheduleRecord(c.item);
    // The size has to be right before the fields are cut out, because substr throws when its start
    // lies past the end of the text.
    ASSERT_EQ(bytes.size(), td::kScheduleRecordSize);
    // Comparing field by field makes a failure show which field is wrong, where one comparison of
    // 233 bytes would not.
    EXPECT_EQ(bytes.substr(0, 19), c.bytes.substr(0, 19));
    EXPECT_EQ(bytes.substr(19, 2), c.bytes.substr(19, 2));
    EXPECT_EQ(bytes.substr(21, 2), c.bytes.substr(21, 2));
    EXPECT_EQ(bytes.substr(23, 8), c.bytes.substr(23, 8));
    EXPECT_EQ(bytes.substr(31, 2), c.bytes.substr(31, 2));
    EXPECT_EQ(bytes.substr(33), c.bytes.substr(33));
}

ScheduleItem fullItem() {
    ScheduleItem it;
    it.itemTimesText = "07:30 AM - 12:30 PM";
    it.iconIndex = 3;
    // An alarm that is on is held as -1, which fills both bytes of the field with 0xFF.
    it.alarmOn = -1;
    it.alarmTimeText = "07:15 AM";
    it.alarmAdjust = 15;
    it.noteText = "Dentist";
    return it;
}

// Collects the awkward values: a start time shorter than its field, a number that needs both
// bytes, no alarm time, and a note 50 characters too long.
ScheduleItem oddItem() {
    ScheduleItem it;
    it.itemTimesText = "1:05 PM";
    it.iconIndex = 258; // both bytes of the field in use
    it.alarmOn = 0;
    it.alarmTimeText = "";
    it.alarmAdjust = 59;
    it.noteText = std::string(250, 'n');
    return it;
}

// In the second record the 7 characters of "1:05 PM" get 12 blanks, the empty alarm time becomes 8
// blanks, and the note of 250 is cut to 200. Without the exact widths the next record in a file
// would start at the wrong byte.
INSTANTIATE_TEST_SUITE_P(
    Layout, EncodeRecord,
    testing::Values(EncodeCase{"EndTimeAlarmOn", fullItem(),
                               record("07:30 AM - 12:30 PM", le16(3, 0), le16(0xFF, 0xFF),
                                      "07:15 AM", le16(15, 0), "Dentist" + blanks(193))},
                    EncodeCase{"StartAloneNoAlarmTimeLongNote", oddItem(),
                               record("1:05 PM" + blanks(12), le16(2, 1), le16(0, 0), blanks(8),
                                      le16(59, 0), std::string(200, 'n'))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayFile, RecordFixtureLoadsIntoItsFields) {
    tdtest::TempFolder dir;
    // The second record has eight zero bytes as its alarm time. Loading has to hand them on as
    // they are, neither trimmed nor turned into blanks.
    dir.write("32904.cdy", record("07:30 AM - 12:30 PM", le16(3, 0), le16(0xFF, 0xFF), "07:15 AM",
                                  le16(15, 0), "Dentist" + blanks(193)) +
                               record("1:05 PM" + blanks(12), le16(2, 1), le16(0, 0),
                                      std::string(8, '\0'), le16(59, 0), std::string(200, 'n')));
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    // After loading, lastRow is the number of items, which is also the index of the empty slot
    // that follows them. Checked with ASSERT, since the lines below rely on both items being
    // there.
    ASSERT_EQ(day.lastRow, 2);
    EXPECT_EQ(day.date, 32904);
    ScheduleItem first = fullItem();
    first.noteText = "Dentist" + blanks(193); // loaded with its padding
    EXPECT_EQ(day.items[0], first);
    EXPECT_EQ(day.items[1].itemTimesText, "1:05 PM");
    EXPECT_EQ(day.items[1].iconIndex, 258);
    EXPECT_EQ(day.items[1].alarmTimeText, std::string(8, '\0'));
    EXPECT_EQ(day.items[1].alarmAdjust, 59);
    EXPECT_EQ(day.items[1].noteText, std::string(200, 'n'));
    EXPECT_EQ(day.items[2], ScheduleItem{});
}

// --- file names ------------------------------------------------------------

TEST(DayFile, FileNamesAreTheDayNumber) {
    // Days are counted from 30 December 1899, which is day 0, so 31 January 1990 is 32904. Earlier
    // dates are negative: 1 January 1897 lies 1093 days before day 0, and the minus sign becomes
    // part of the file name.
    EXPECT_EQ(td::dayFilePath("/d", td::dateSerial(1990, 1, 31)), "/d/32904.cdy");
    EXPECT_EQ(td::dayFilePath("/d", td::dateSerial(1899, 12, 30)), "/d/0.cdy");
    EXPECT_EQ(td::dateSerial(1897, 1, 1), -1093);
    EXPECT_EQ(td::dayFilePath("/d", -1093), "/d/-1093.cdy");
    EXPECT_EQ(td::sampleFilePath("/d"), "/d/32904.tmp");
}

// --- loading ---------------------------------------------------------------

struct EmptyDayCase {
    // makeFile tells a missing file from one with no bytes; in both cases bytes is empty.
    const char* name;
    bool makeFile;
    std::string bytes;
};

class EmptyDay : public testing::TestWithParam<EmptyDayCase> {};

TEST_P(EmptyDay, LoadsWithNoItems) {
    const auto& c = GetParam();
    tdtest::TempFolder dir;
    if (c.makeFile)
        dir.write("32904.cdy", c.bytes);
    DaySchedule day;
    // An item from another day sits in the schedule first, so loading nothing must still clear it.
    // Otherwise it would show up under the new date, and be saved there.
    day.items[5] = item("09:00 AM", "left from another day");
    td::dataGet(day, dir.path(), 32904);
    EXPECT_EQ(day.lastRow, 0);
    for (const auto& slot : day.items)
        EXPECT_EQ(slot, ScheduleItem{});

    td::AlarmTable alarms;
    // A wrong count set beforehand shows that the loader resets it even when there is nothing to
    // read.
    alarms.count = 7;
    td::loadAlarmTable(alarms, dir.path(), 32904);
    EXPECT_EQ(alarms.count, 0);
    td::OverviewTable overview;
    td::loadOverviewTable(overview, dir.path(), 32904);
    EXPECT_EQ(overview.count, 0);
    // An unused table slot has a note of 500 blanks, not an empty text, so code reading a slot
    // finds the same width whether or not it was filled.
    EXPECT_EQ(overview.entries[0].noteText, blanks(500));
}

// The partial record has 232 bytes, one short of a whole record, so this is the longest file that
// still holds no item.
INSTANTIATE_TEST_SUITE_P(Files, EmptyDay,
                         testing::Values(EmptyDayCase{"NoFile", false, ""},
                                         EmptyDayCase{"LengthZero", true, ""},
                                         EmptyDayCase{"OnlyAPartialRecord", true,
                                                      plainRecord("09:00 AM").substr(0, 232)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayFile, UnreadableFileIsAnEmptyDay) {
    tdtest::TempFolder dir;
    // Writing a file below this name makes "32904.cdy" a folder, so the path exists but cannot be
    // read as a file.
    dir.write("32904.cdy/inside", "x"); // a folder where the file should be
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    EXPECT_EQ(day.lastRow, 0);
    td::AlarmTable alarms;
    td::loadAlarmTable(alarms, dir.path(), 32904);
    EXPECT_EQ(alarms.count, 0);
}

struct TimesCase {
    const char* name;
    std::string stored; // 19 bytes
    std::string loaded;
};

class LoadedTimes : public testing::TestWithParam<TimesCase> {};

// A start time alone loses its padding on loading, while a range keeps all 19 characters.
TEST_P(LoadedTimes, DashKeepsTheTextElseUpToTheFirstM) {
    const auto& c = GetParam();
    tdtest::TempFolder dir;
    dir.write("32904.cdy",
              record(c.stored, le16(0, 0), le16(0, 0), blanks(8), le16(0, 0), blanks(200)));
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    ASSERT_EQ(day.lastRow, 1);
    EXPECT_EQ(day.items[0].itemTimesText, c.loaded);
}

// A dash anywhere keeps the whole text, so "1:05 PM - 2:00 PM" still has its two blanks at the
// end. Without a dash the text ends with the first M: "12:15 PM xyzM" becomes "12:15 PM", and the
// later M plays no part. With neither, as in "1234", nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadedTimes,
    testing::Values(TimesCase{"FullRange", "07:30 AM - 12:30 PM", "07:30 AM - 12:30 PM"},
                    TimesCase{"RangeKeepsPadding", "1:05 PM - 2:00 PM  ", "1:05 PM - 2:00 PM  "},
                    TimesCase{"StartAlone", "1:05 PM" + blanks(12), "1:05 PM"},
                    TimesCase{"TextAfterTheM", "12:15 PM xyzM      ", "12:15 PM"},
                    TimesCase{"NoMKeptWhole", "1234" + blanks(15), "1234" + blanks(15)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayFile, RecordsWithoutTimesTakeNoSlot) {
    tdtest::TempFolder dir;
    // Both unusable records have an icon, an alarm and a note, so it is the times field alone that
    // keeps them out.
    const std::string zeroTimes = record(std::string(19, '\0'), le16(4, 0), le16(0xFF, 0xFF),
                                         "08:00 AM", le16(5, 0), "zero" + blanks(196));
    const std::string blankTimes = record(blanks(19), le16(5, 0), le16(0xFF, 0xFF), "08:00 AM",
                                          le16(5, 0), "blank" + blanks(195));
    dir.write("32904.cdy",
              plainRecord("08:00 AM", "A") + zeroTimes + blankTimes + plainRecord("09:00 AM", "B"));
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    // The second good record was fourth in the file but must land in slot 1. A gap would leave an
    // empty row in the middle of the day.
    ASSERT_EQ(day.lastRow, 2);
    EXPECT_EQ(day.items[0].noteText, "A" + blanks(199));
    EXPECT_EQ(day.items[1].noteText, "B" + blanks(199));
    EXPECT_EQ(day.items[2], ScheduleItem{});
}

TEST(DayFile, PartialTrailingRecordIsIgnored) {
    tdtest::TempFolder dir;
    // The file has 233 + 233 + 100 = 566 bytes, which is two whole records. The remaining 100
    // bytes begin with a proper time but must not become an item.
    dir.write("32904.cdy", plainRecord("08:00 AM") + plainRecord("09:00 AM") +
                               plainRecord("10:00 AM").substr(0, 100));
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    EXPECT_EQ(day.lastRow, 2);
    EXPECT_EQ(day.items[1].itemTimesText, "09:00 AM");
    EXPECT_EQ(day.items[2], ScheduleItem{});
    td::AlarmTable alarms;
    td::loadAlarmTable(alarms, dir.path(), 32904);
    EXPECT_EQ(alarms.count, 2);
}

TEST(DayFile, LongDayHoldsItsRecordsBeyondFortyAndWritesThemBackUnchanged) {
    tdtest::TempFolder dir;
    std::vector<std::string> records;
    // The notes number the records, so each check can tell which record ended up where.
    for (int i = 0; i < 50; ++i)
        records.push_back(plainRecord("08:00 AM", std::to_string(i)));
    // The file now has 51 records, and the one without times is at position 45, beyond those that
    // fit into slots.
    records.insert(records.begin() + 45, plainRecord("")); // never written by the program
    std::string bytes;
    for (const auto& r : records)
        bytes += r;
    dir.write("32904.cdy", bytes + "partial");
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    // Records 0 to 39 take the slots, and slot 40 stays free as the empty row. Of the 50 records
    // with times, ten are left for heldBack, which keeps them as raw bytes. The record without
    // times is not among them.
    EXPECT_EQ(day.lastRow, 40);
    EXPECT_EQ(day.items[39].noteText, "39" + blanks(198));
    EXPECT_EQ(day.items[40], ScheduleItem{});
    EXPECT_EQ(day.heldBack.size(), 10 * td::kScheduleRecordSize);
    td::AlarmTable alarms;
    td::loadAlarmTable(alarms, dir.path(), 32904);
    // The alarm table has no empty row to keep, so it takes 41 records and its last entry is
    // record 40, which the schedule above holds back.
    EXPECT_EQ(alarms.count, 41);
    EXPECT_EQ(alarms.entries[40].noteText, "40" + blanks(498));

    // An edit of one item: the other 49 are all written, the ten held back as they were.
    day.items[3].noteText = "edited";
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    // Saving drops the record without times and the seven bytes of "partial", so the expected file
    // has the 50 real records in their old order, with the note of record 3 changed.
    records.erase(records.begin() + 45);
    records[3] = plainRecord("08:00 AM", "edited");
    std::string expected;
    for (const auto& r : records)
        expected += r;
    EXPECT_EQ(dir.read("32904.cdy"), expected);

    // Clearing the day clears what it held back too.
    td::clearDaySchedule(day);
    // Clearing hides all rows by setting lastRow to kNoRow. Setting it to 0 gives the state of a
    // day that shows one empty row.
    day.lastRow = 0;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), "");
}

TEST(DayFile, DayLongerThanTheReadBoundIsNeverRewritten) {
    tdtest::TempFolder dir;
    std::string bytes;
    // The loop ends with the first record that takes the file past the read limit, so a bounded
    // read cannot have seen all of it.
    while (bytes.size() <= td::kDefaultReadLimit)
        bytes += plainRecord("08:00 AM", "many");
    dir.write("32904.cdy", bytes);
    DaySchedule day;
    td::dataGet(day, dir.path(), 32904);
    EXPECT_EQ(day.lastRow, 40);
    // wholeFile is the mark that keeps the save below from running. Writing back a day that was
    // read in part would lose the records past the limit.
    EXPECT_FALSE(day.wholeFile);
    day.items[0].noteText = "edited";
    EXPECT_FALSE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), bytes);
    // Emptied on purpose (Clear), it is written.
    td::clearDaySchedule(day);
    // Clearing also lifts the ban on writing: the same schedule that was refused above is now
    // saved, because dropping all the items is what was asked for.
    day.lastRow = 0;
    EXPECT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), "");
}

// --- saving ----------------------------------------------------------------

TEST(DayFile, DayWithOnlyAnEmptyRowSavesAZeroByteFile) {
    tdtest::TempFolder dir;
    // A record is already in the file, so the save has to cut it down to zero bytes, not just
    // leave it alone.
    dir.write("32904.cdy", plainRecord("08:00 AM"));
    DaySchedule day;
    day.date = 32904;
    day.lastRow = 0;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), "");

    // A new date means that no file exists yet, so this also shows that saving a day without rows
    // makes one.
    day.date = 32905;
    day.lastRow = td::kNoRow;
    day.items[0] = item("09:00 AM"); // not shown, so not saved
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32905.cdy"), "");
}

// An item is written when its times text sorts at or above "0". Blank and dash both sort below the
// digits, and an empty text sorts below them too, so rows 1, 2 and 3 are left out. The row at
// lastRow itself is still saved: with lastRow = 4 the item in slot 4 is written and the one in
// slot 5 is not. The rows left out leave no gap in the file.
TEST(DayFile, SaveWritesShownRowsWithTimesOnly) {
    tdtest::TempFolder dir;
    DaySchedule day;
    day.date = 32904;
    day.items[0] = item("08:00 AM", "a");
    day.items[1] = item(" 9:00 AM", "leading blank sorts below 0");
    day.items[2] = item("");
    day.items[3] = item("-", "dash sorts below 0");
    day.items[4] = item("10:00 AM - 11:00 AM", "b");
    day.items[5] = item("11:00 AM", "beyond lastRow");
    day.lastRow = 4;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"),
              plainRecord("08:00 AM", "a") + plainRecord("10:00 AM - 11:00 AM", "b"));
}

TEST(DayFile, StartAloneIsStoredPaddedAndLoadsBackTrimmed) {
    tdtest::TempFolder dir;
    DaySchedule day;
    day.date = 32904;
    day.items[0] = item("1:05 PM");
    day.lastRow = 1;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    // The file always has the full 19 characters, and the blanks are taken off again on loading,
    // so a text stays the same however often it is saved.
    EXPECT_EQ(dir.read("32904.cdy").substr(0, 19), "1:05 PM" + blanks(12));
    DaySchedule back;
    td::dataGet(back, dir.path(), 32904);
    EXPECT_EQ(back.items[0].itemTimesText, "1:05 PM");
}

TEST(DayFile, NoteIsCutTo200Characters) {
    tdtest::TempFolder dir;
    std::string note;
    // The letters change from one position to the next, so a note cut at the wrong end or shifted
    // would differ; a run of one letter would hide that.
    for (int i = 0; i < 250; ++i)
        note += static_cast<char>('a' + i % 26);
    DaySchedule day;
    day.date = 32904;
    day.items[0] = item("08:00 AM", note);
    day.lastRow = 1;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    const std::string bytes = dir.read("32904.cdy");
    ASSERT_EQ(bytes.size(), 233u);
    EXPECT_EQ(bytes.substr(33), note.substr(0, 200));
    DaySchedule back;
    td::dataGet(back, dir.path(), 32904);
    EXPECT_EQ(back.items[0].noteText, note.substr(0, 200));
}

TEST(DayFile, SavedDayLoadsBackTheSame) {
    tdtest::TempFolder dir;
    DaySchedule day;
    // A day before day 0 is used so that the minus sign in the file name is tried in both
    // directions.
    day.date = -1093;
    day.items[0] = fullItem();
    // The notes are padded to 200 here because loading does not remove their padding. With shorter
    // notes the comparison of all the items at the end would fail.
    day.items[0].noteText = "Dentist" + blanks(193);
    day.items[1] =
        item("1:05 PM", "\xE9t\xE9" + blanks(197)); // Windows-1252 bytes kept as they are
    // The alarm time fills its 8 characters exactly, so it comes back as it went in.
    day.items[1].alarmTimeText = "12:50 PM";
    day.items[1].alarmAdjust = 15;
    day.lastRow = 2;
    ASSERT_TRUE(td::dataSave(day, dir.path()));
    EXPECT_TRUE(dir.exists("-1093.cdy"));
    DaySchedule back;
    td::dataGet(back, dir.path(), -1093);
    EXPECT_EQ(back.lastRow, 2);
    EXPECT_EQ(back.items, day.items);
}

TEST(DayFile, SaveIntoMissingFolderFailsQuietly) {
    tdtest::TempFolder dir;
    DaySchedule day;
    day.date = 32904;
    day.items[0] = item("08:00 AM");
    day.lastRow = 1;
    // The folder is not created on the way; the caller learns of the failure from the result
    // alone.
    EXPECT_FALSE(td::dataSave(day, dir.file("no-such-folder")));
}

// --- tables ----------------------------------------------------------------

TEST(DayFile, TablesKeepEveryRecordUntrimmed) {
    tdtest::TempFolder dir;
    // The schedule would skip this record for its blank times, but a table keeps it. That way a
    // table index is also the record's position in the file.
    const std::string blank =
        record(blanks(19), le16(2, 0), le16(0, 0), blanks(8), le16(0, 0), blanks(200));
    // The stored flag is 5, which loads as -1, so code that compares with -1 can rely on it.
    const std::string alarm = record("1:05 PM" + blanks(12), le16(9, 0), le16(5, 0), "12:50 PM",
                                     le16(15, 0), "call" + blanks(196));
    // The 50 bytes at the end are no whole record and must not count as a third.
    dir.write("32904.cdy", blank + alarm + alarm.substr(0, 50));
    td::OverviewTable table;
    td::loadOverviewTable(table, dir.path(), 32904);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[0].itemTimesText, blanks(19));
    EXPECT_EQ(table.entries[0].iconIndex, 2);
    EXPECT_EQ(table.entries[1].itemTimesText, "1:05 PM" + blanks(12));
    EXPECT_EQ(table.entries[1].iconIndex, 9);
    EXPECT_EQ(table.entries[1].alarmOn, -1); // any non-zero flag is on
    EXPECT_EQ(table.entries[1].alarmTimeText, "12:50 PM");
    // The stored 200 characters are widened to 500, so "call" is followed by 496 blanks.
    EXPECT_EQ(table.entries[1].noteText, "call" + blanks(496));
    EXPECT_EQ(table.entries[2].itemTimesText, "");
    EXPECT_EQ(table.entries[2].alarmOn, 0);
}

TEST(DayFile, ReloadingATableClearsTheOldSlots) {
    td::AlarmTable table;
    // The decoder takes the bytes directly, so no folder is needed. The table is filled twice,
    // with fewer records the second time.
    td::decodeScheduleTable(table, plainRecord("08:00 AM") + plainRecord("09:00 AM"));
    ASSERT_EQ(table.count, 2);
    td::decodeScheduleTable(table, plainRecord("10:00 AM"));
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.entries[0].itemTimesText, "10:00 AM" + blanks(11));
    // Slot 1 held "09:00 AM" before. Resetting the count alone would leave that text where code
    // reading past the count could find it.
    EXPECT_EQ(table.entries[1].itemTimesText, "");
    EXPECT_EQ(table.entries[1].noteText, blanks(500));
}

// --- sample day ------------------------------------------------------------

TEST(DayFile, SampleIsCopiedOverTheDayOf31January1990) {
    tdtest::TempFolder dir;
    const std::string sample = plainRecord("09:00 AM", "sample");
    dir.write("32904.tmp", sample);
    // The user's own day is already there and is replaced as a whole, not merged; the sample file
    // stays, so the copy can be made again.
    dir.write("32904.cdy", plainRecord("10:00 AM", "mine"));
    EXPECT_TRUE(td::copySampleSchedule(dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), sample);
    EXPECT_EQ(dir.read("32904.tmp"), sample);
}

TEST(DayFile, MissingSampleLeavesTheDayAlone) {
    tdtest::TempFolder dir;
    const std::string mine = plainRecord("10:00 AM", "mine");
    dir.write("32904.cdy", mine);
    // With no sample to read, the copy has to give up before it touches the day file, or the
    // user's items would be lost.
    EXPECT_FALSE(td::copySampleSchedule(dir.path()));
    EXPECT_EQ(dir.read("32904.cdy"), mine);
}

// --- order by start time ---------------------------------------------------

struct ArrangeCase {
    const char* name;
    std::vector<std::string> times; // slots 0..last
    // Read it by new position: {2, 1, 0} means that position 0 now holds what was in slot 2.
    std::vector<int> formerIndex;   // for each new position
};

class Arrange : public testing::TestWithParam<ArrangeCase> {};

TEST_P(Arrange, OrdersByStartTimeCarryingDataAndSnooze) {
    const auto& c = GetParam();
    DaySchedule day;
    td::SnoozeTable snooze{};
    const int last = static_cast<int>(c.times.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        // Note, icon, adjust and snooze all carry the former index in some form, so a value that
        // was left behind or went to the wrong slot is noticed.
        day.items[i] = item(c.times[i], "note " + std::to_string(i));
        day.items[i].iconIndex = static_cast<std::int16_t>(i + 1);
        day.items[i].alarmAdjust = static_cast<std::int16_t>(i);
        snooze[i] = static_cast<std::int16_t>(100 + i);
    }
    // This item sits just past the range and has an early time. If the sort went one slot too far,
    // it would move up among the others.
    day.items[last + 1] = item("08:00 AM", "outside the range");
    snooze[last + 1] = 7;

    // Already in order exactly when the order stays as it is.
    bool staysAsItIs = true;
    // The order stays as it is when each position still holds its own index. inTimeOrder must give
    // the same answer before anything is moved.
    for (int p = 0; p < static_cast<int>(c.formerIndex.size()); ++p)
        staysAsItIs = staysAsItIs && c.formerIndex[p] == p;
    EXPECT_EQ(td::inTimeOrder(day, last), staysAsItIs);

    td::arrangeTimePanels(day, last, snooze);
    // After arranging, the check has to agree with the sort, equal times and empty slots included.
    // If the two used different rules, a sorted day could still be reported as out of order.
    EXPECT_TRUE(td::inTimeOrder(day, last));

    ASSERT_EQ(c.formerIndex.size(), c.times.size());
    for (int p = 0; p <= last; ++p) {
        const int k = c.formerIndex[p];
        SCOPED_TRACE("position " + std::to_string(p));
        if (c.times[k].empty()) {
            // A slot without times is fully reset, so the note, icon and snooze it was given above
            // are gone and not just moved to the end.
            EXPECT_EQ(day.items[p], ScheduleItem{});
            EXPECT_EQ(snooze[p], 0);
        } else {
            EXPECT_EQ(day.items[p].itemTimesText, c.times[k]);
            EXPECT_EQ(day.items[p].noteText, "note " + std::to_string(k));
            EXPECT_EQ(day.items[p].iconIndex, k + 1);
            EXPECT_EQ(day.items[p].alarmAdjust, k);
            EXPECT_EQ(snooze[p], 100 + k);
        }
    }
    EXPECT_EQ(day.items[last + 1].noteText, "outside the range");
    EXPECT_EQ(snooze[last + 1], 7);
}

// Eleven slots are needed to get an index of two digits. Slots 2 and 10 share the earlier time,
// and as text "10" sorts before "2", so slot 10 comes first.
std::vector<std::string> equalAt2And10() {
    std::vector<std::string> t(11, "10:00 AM");
    t[2] = t[10] = "09:00 AM";
    return t;
}

// MixedDay runs 00:15 AM, 09:00 AM, 12:30 PM, 1:05 PM, 11:59 PM, so noon comes before one o'clock
// although 12 is the larger number. NinePmBeforeTenPm would fail in a plain text comparison, where
// "1" sorts before "9". A range is placed by its start, and its end has no say. Texts that differ
// only in case count as equal and stay in the order of their index. Empty slots go last.
INSTANTIATE_TEST_SUITE_P(
    Times, Arrange,
    testing::Values(
        ArrangeCase{"MixedDay",
                    {"1:05 PM", "09:00 AM", "12:30 PM", "00:15 AM", "11:59 PM", ""},
                    {3, 1, 2, 0, 4, 5}},
        ArrangeCase{
            "EqualTimesByTextOfFormerIndex", equalAt2And10(), {10, 2, 0, 1, 3, 4, 5, 6, 7, 8, 9}},
        ArrangeCase{"NoonAfterElevenBeforeOne", {"1:00 PM", "12:00 PM", "11:00 AM"}, {2, 1, 0}},
        ArrangeCase{"NinePmBeforeTenPm", {"10:15 PM", "9:45 PM"}, {1, 0}},
        ArrangeCase{"EndTimesSortByStart",
                    {"10:00 AM - 11:00 AM", "09:30 AM - 2:00 PM", "3:00 PM"},
                    {1, 0, 2}},
        ArrangeCase{"LetterCaseIgnored", {"11:00 am", "11:00 AM"}, {0, 1}},
        ArrangeCase{"EmptiesLast", {"", "08:00 AM", "", "7:00 PM"}, {1, 3, 0, 2}},
        ArrangeCase{"SingleSlot", {"08:00 AM"}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The afternoon time changes its text from "05:00 PM" to "5:00 PM" while the morning one keeps its
// zero. Arranging can therefore alter an item's text as well as its place.
TEST(Arrange, SecondGroupDropsALeadingZero) {
    DaySchedule day;
    td::SnoozeTable snooze{};
    day.items[0] = item("05:00 PM");
    day.items[1] = item("04:00 AM");
    td::arrangeTimePanels(day, 1, snooze);
    EXPECT_EQ(day.items[0].itemTimesText, "04:00 AM");
    EXPECT_EQ(day.items[1].itemTimesText, "5:00 PM");
}

TEST(Arrange, NoRowsLeavesEverythingAlone) {
    DaySchedule day;
    td::SnoozeTable snooze{};
    // An item without times would be reset if it were inside the range, so the note that survives
    // shows that nothing was touched.
    day.items[0] = item("", "kept");
    snooze[0] = 5;
    td::arrangeTimePanels(day, td::kNoRow, snooze);
    EXPECT_EQ(day.items[0].noteText, "kept");
    EXPECT_EQ(snooze[0], 5);
}

TEST(Arrange, AllFortyOneSlots) {
    DaySchedule day;
    td::SnoozeTable snooze{};
    // Slots 0 to 40 are all the schedule has, so this arranges with last at its highest value. The
    // note holds the former index.
    for (int i = 0; i <= 40; ++i)
        day.items[i] = item(i % 2 ? "08:00 AM" : "3:00 PM", std::to_string(i));
    td::arrangeTimePanels(day, 40, snooze);
    // 20 AM items (odd indexes, ordered by the text of the index), then 21 PM items.
    EXPECT_EQ(day.items[0].noteText, "1");
    // Equal times follow the index as text: among the odd ones "1" is followed by "11", not "3",
    // and among the even ones "0" is followed by "10", not "2".
    EXPECT_EQ(day.items[1].noteText, "11");
    EXPECT_EQ(day.items[19].itemTimesText, "08:00 AM");
    EXPECT_EQ(day.items[20].itemTimesText, "3:00 PM");
    EXPECT_EQ(day.items[20].noteText, "0");
    EXPECT_EQ(day.items[21].noteText, "10");
    EXPECT_EQ(day.items[40].itemTimesText, "3:00 PM");
}

TEST(DaySchedule, ClearEmptiesSlotsAndHidesRows) {
    DaySchedule day;
    day.date = 32904;
    day.items[3] = fullItem();
    day.lastRow = 4;
    td::clearDaySchedule(day);
    // kNoRow differs from 0, which would still show one empty row. The date is kept, so a cleared
    // schedule can be saved over the same day's file.
    EXPECT_EQ(day.lastRow, td::kNoRow);
    EXPECT_EQ(day.date, 32904);
    for (const auto& slot : day.items)
        EXPECT_EQ(slot, ScheduleItem{});
}

} // namespace
