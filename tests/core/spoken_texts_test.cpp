// What a screen reader says of the calendar's day cells and schedule rows.
#include <gtest/gtest.h>

#include <string>

#include "calendar/spoken_texts.h"
#include "model/dates.h"

namespace {

// Feeds plain records to the functions that word day cells and schedule rows, and compares the
// sentences they return. Day cells go from one set of facts to one text. Schedule rows go from an
// item and its icon title to a summary of the row and a text for each part. A last test counts the
// rows with times in a day's schedule, within the rows that are shown.
struct CellCase {
    const char* name;
    td::DayCellFacts facts;
    const char* said;
};

class DayCellTexts : public testing::TestWithParam<CellCase> {};

TEST_P(DayCellTexts, SayTheDayAsTheCellShowsIt) {
    EXPECT_EQ(td::dayCellSpokenText(GetParam().facts), GetParam().said);
}

// The expected texts name this day as Tuesday 15 December 2026.
const int kDec15 = td::dateSerial(2026, 12, 15);

// The facts stand in the order date serial, holiday, special event, item count, today, selected.
// The sentence keeps its own order: today comes before the holiday or event, the item count
// follows, and selected ends it. Serial 0 gives "No day" even with selected set.
INSTANTIATE_TEST_SUITE_P(
    Cells, DayCellTexts,
    testing::Values(
        CellCase{
            "plainDay", {kDec15, "", "", 0, false, false}, "Tuesday 15 December 2026, no items"},
        CellCase{"oneItem", {kDec15, "", "", 1, false, false}, "Tuesday 15 December 2026, 1 item"},
        CellCase{"holidayItemsSelected",
                 {kDec15, "  Bill of Rights Day ", "", 3, false, true},
                 "Tuesday 15 December 2026, holiday: Bill of Rights Day, 3 items, selected"},
        CellCase{"todayWithSpecialEvent",
                 {td::dateSerial(2027, 1, 1), "", "Anna's birthday", 2, true, false},
                 "Friday 1 January 2027, today, special event: Anna's birthday, 2 items"},
        CellCase{"leapDayOf2028",
                 {td::dateSerial(2028, 2, 29), "", "", 0, false, true},
                 "Tuesday 29 February 2028, no items, selected"},
        CellCase{"firstCalendarDay",
                 {td::dateSerial(1897, 1, 1), "", "", 0, false, false},
                 "Friday 1 January 1897, no items"},
        CellCase{"blankHolidayIsNone",
                 {kDec15, "   ", "", 0, false, false},
                 "Tuesday 15 December 2026, no items"},
        CellCase{"noDay", {0, "", "", 0, false, true}, "No day"}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// Takes plain ints so that the table needs no casts to the record's 16-bit fields. An alarm that
// is on is passed as -1, and eight blanks stand for an alarm without a time.
td::ScheduleItem item(const char* times, int icon, int alarmOn, const char* alarm,
                      const char* note) {
    td::ScheduleItem i;
    i.itemTimesText = times;
    i.iconIndex = static_cast<std::int16_t>(icon);
    i.alarmOn = static_cast<std::int16_t>(alarmOn);
    i.alarmTimeText = alarm;
    i.noteText = note;
    return i;
}

struct RowCase {
    const char* name;
    td::ScheduleItem item;
    const char* iconTitle;
    td::ScheduleRowTexts said;
};

class ScheduleRowTexts : public testing::TestWithParam<RowCase> {};

TEST_P(ScheduleRowTexts, SayWhatTheRowShows) {
    const RowCase& c = GetParam();
    const td::ScheduleRowTexts t = td::scheduleRowSpokenTexts(c.item, c.iconTitle);
    // Compared one by one, so a failure names the text that differs.
    EXPECT_EQ(t.row, c.said.row);
    EXPECT_EQ(t.times, c.said.times);
    EXPECT_EQ(t.icon, c.said.icon);
    EXPECT_EQ(t.alarm, c.said.alarm);
    EXPECT_EQ(t.note, c.said.note);
}

// The row text leaves out what is not set, while the separate texts still say "none" or "off". In
// notePaddedWithBlanks icon 0 is absent from the row, alarm -1 with a blank time becomes "alarm
// on", and the note loses its outer blanks.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScheduleRowTexts,
    testing::Values(
        RowCase{"everything",
                item("10:00 AM - 11:00 AM", 1, -1, "09:45 AM", "Bring the plans"),
                "Meeting",
                {"10:00 AM - 11:00 AM, icon: Meeting, alarm at 09:45 AM, note: Bring the plans",
                 "10:00 AM - 11:00 AM", "Icon: Meeting", "Alarm at 09:45 AM",
                 "Note: Bring the plans"}},
        RowCase{"startOnly",
                item("07:30 AM", 0, 0, "        ", ""),
                "",
                {"07:30 AM", "07:30 AM", "Icon: none", "Alarm: off", "Note: none"}},
        // A time left in the record with the alarm off is not told: the
        // picture shows the alarm off.
        RowCase{"alarmOffKeepsItsTime",
                item("07:30 AM", 0, 0, "07:15 AM", ""),
                "",
                {"07:30 AM", "07:30 AM", "Icon: none", "Alarm: off", "Note: none"}},
        RowCase{
            "iconWithoutTitle",
            item("01:00 PM", 12, 0, "        ", ""),
            "",
            {"01:00 PM, icon: icon 12", "01:00 PM", "Icon: icon 12", "Alarm: off", "Note: none"}},
        RowCase{"notePaddedWithBlanks",
                item("01:00 PM", 0, -1, "        ", "  Call back   "),
                "",
                {"01:00 PM, alarm on, note: Call back", "01:00 PM", "Icon: none", "Alarm on",
                 "Note: Call back"}},
        RowCase{
            "emptyRow",
            item("", 0, 0, "        ", ""),
            "",
            {"Empty row: no times set", "No times set", "Icon: none", "Alarm: off", "Note: none"}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(ItemsWithTimes, CountsTheShownRowsThatHoldTimes) {
    td::DaySchedule day;
    EXPECT_EQ(td::itemsWithTimes(day), 0);
    day.items[0].itemTimesText = "09:00 AM";
    day.items[1].itemTimesText = "10:00 AM - 11:00 AM";
    day.items[3].itemTimesText = "   ";      // blanks show no time
    day.items[5].itemTimesText = "01:00 PM"; // beyond the last row shown
    // Rows 0 and 1 count, row 3 is blank and row 5 lies past the limit, which gives 2.
    day.lastRow = 4;
    EXPECT_EQ(td::itemsWithTimes(day), 2);
    // With no row shown the count is 0, although the items still hold their times.
    day.lastRow = td::kNoRow;
    EXPECT_EQ(td::itemsWithTimes(day), 0);
}

} // namespace
