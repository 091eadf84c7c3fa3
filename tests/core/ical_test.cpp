// The iCalendar mapping, the UID sidecar and export/import of a data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "events/event_files.h"
#include "model/dates.h"
#include "model/schedule.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "support/temp_folder.h"
#include "sync/ical_mapping.h"
#include "sync/ical_transfer.h"
#include "sync/uid_sidecar.h"
#include "todo/todo_files.h"

namespace {

using namespace td;
using namespace td::sync;

// Passed to each conversion, so that the expected times do not depend on the zone of the machine
// running the tests.
const LocalZone kBerlin{"Europe/Berlin"};

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The iCalendar text unfolded (RFC 5545 folds lines at 75 octets).
std::string unfolded(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line break followed by a blank or tab is a fold. Adding 2 here and 1 in the loop drops
        // all three characters; a break before anything else is kept.
        if (text[i] == '\r' && i + 2 < text.size() && text[i + 1] == '\n' &&
            (text[i + 2] == ' ' || text[i + 2] == '\t')) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Builds an item the way the day file holds it: the alarm switch is -1 for on and 0 for off, and
// the alarm time is eight characters wide, blank when there is none.
ScheduleItem item(std::string times, std::string note = "", int icon = 0, bool alarm = false,
                  int adjust = 0, std::string alarmText = "        ") {
    ScheduleItem it;
    it.itemTimesText = std::move(times);
    it.noteText = std::move(note);
    it.iconIndex = static_cast<std::int16_t>(icon);
    it.alarmOn = alarm ? -1 : 0;
    it.alarmAdjust = static_cast<std::int16_t>(adjust);
    it.alarmTimeText = std::move(alarmText);
    return it;
}

// The default UID is the same for each call, so a test with several objects in one calendar has to
// pass its own.
CalendarObject dayObject(int date, ScheduleItem it, std::string uid = "u-1") {
    CalendarObject o;
    o.kind = ObjectKind::dayItem;
    o.date = date;
    o.item = std::move(it);
    o.uid = std::move(uid);
    return o;
}

// No date is set: the record itself says on which days the event falls.
CalendarObject eventObject(ObjectKind kind, std::string record, std::string uid = "e-1") {
    CalendarObject o;
    o.kind = kind;
    o.eventRecord = std::move(record);
    o.uid = std::move(uid);
    return o;
}

// The body must end in CR LF, because END:VCALENDAR is put directly behind it.
std::string calendarOf(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

// ---- day items to VEVENT ----

struct DayItemCase {
    ScheduleItem item;
    // Pieces that must occur in the unfolded text. Most end in CR LF, so that a longer value does
    // not pass.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class DayItemExport : public ::testing::TestWithParam<DayItemCase> {};

TEST_P(DayItemExport, WritesTheItemsPropertiesInTheLocalZone) {
    const int date = dateSerial(2024, 3, 20);
    // Unfolded first, as a long property could otherwise be split in the middle of a searched
    // piece.
    const std::string text = unfolded(calendarText({dayObject(date, GetParam().item)}, kBerlin));
    EXPECT_TRUE(has(text, "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n")) << text;
    for (const auto& p : GetParam().present)
        EXPECT_TRUE(has(text, p)) << p << "\n" << text;
    for (const auto& a : GetParam().absent)
        EXPECT_FALSE(has(text, a)) << a << "\n" << text;
}

// Times go to 24 hours: 1:05 PM becomes 130500. What iCalendar can express needs no X-TALLYDAY
// property: the 15 minute alarm is fully told by its trigger, while a switched-off alarm has no
// counterpart and is kept in X-TALLYDAY-ALARM. The byte 0xE9 becomes the two bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Table, DayItemExport,
    ::testing::Values(
        // A start alone has no DTEND; no note: the times are the summary.
        DayItemCase{item("07:30 AM"),
                    {"DTSTART;TZID=Europe/Berlin:20240320T073000\r\n", "SUMMARY:07:30 AM\r\n"},
                    {"DTEND", "DESCRIPTION", "VALARM", "CATEGORIES", "X-TALLYDAY"}},
        // Start and end, the note's first line the summary, the whole note the description.
        DayItemCase{item("1:05 PM - 2:30 PM", "Dentist\r\nbring the card"),
                    {"DTSTART;TZID=Europe/Berlin:20240320T130500\r\n",
                     "DTEND;TZID=Europe/Berlin:20240320T143000\r\n", "SUMMARY:Dentist\r\n",
                     "DESCRIPTION:Dentist\\nbring the card\r\n"},
                    {"X-TALLYDAY"}},
        // An end before the start is on the next day.
        DayItemCase{item("11:00 PM - 01:00 AM", "Night shift"),
                    {"DTEND;TZID=Europe/Berlin:20240321T010000\r\n"},
                    {}},
        // The icon's title, and its number beside it.
        DayItemCase{
            item("09:00 AM", "Team", 1), {"CATEGORIES:Meeting\r\n", "X-TALLYDAY-ICON:1\r\n"}, {}},
        // The alarm 15 minutes before the start.
        DayItemCase{item("09:00 AM", "Call Bob", 5, true, 15, "08:45 AM"),
                    {"BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n", "CATEGORIES:Call\r\n"},
                    {"X-TALLYDAY-ALARM"}},
        // An alarm turned off keeps its time in the file: kept aside, no VALARM.
        DayItemCase{item("09:00 AM", "Was alarmed", 0, false, 10, "08:50 AM"),
                    {"X-TALLYDAY-ALARM:off;10;"},
                    {"VALARM"}},
        // Non-ASCII Windows-1252 text becomes UTF-8.
        DayItemCase{
            item("10:00 AM", "Caf\xe9"), {"SUMMARY:Caf\xc3\xa9\r\n"}, {"X-TALLYDAY-NOTE"}}));

// ---- events to all-day VEVENTs with their rule ----

struct EventCase {
    EventKind kind;
    int slot;
    int monthCode;
    // The rule without its "RRULE:" prefix, in the exact order of parts in which it is written.
    std::string rrule;
    // The first day from 1897 on that the rule hits, as the record itself has no year to start
    // from.
    std::string dtstart;
};

class EventExport : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventExport, WritesTheRuleOfItsKind) {
    const auto& c = GetParam();
    // The expected rule is derived from this line alone: kind and slot give BYMONTHDAY or BYDAY,
    // the month code gives BYMONTH or, for every month, FREQ=MONTHLY.
    const std::string record = buildEventRecord(c.kind, c.slot, c.monthCode, "Board meeting");
    const std::string text =
        unfolded(calendarText({eventObject(ObjectKind::specialEvent, record)}, kBerlin));
    EXPECT_TRUE(has(text, "RRULE:" + c.rrule + "\r\n")) << text;
    EXPECT_TRUE(has(text, "DTSTART;VALUE=DATE:" + c.dtstart + "\r\n")) << text;
    EXPECT_TRUE(has(text, "SUMMARY:Board meeting\r\n"));
    EXPECT_TRUE(has(text, "CATEGORIES:Special event\r\n"));
    EXPECT_FALSE(has(text, "VTIMEZONE")) << "all-day events need no zone";
    EXPECT_FALSE(has(text, "X-TALLYDAY-RECORD")) << "the rule and title give the record back";
}

// A weekday slot splits into week and day: 19 is (19 - 1) / 7 + 1 = 3 and (19 - 1) % 7 = 4,
// counted from Sunday, so 3TH. Slots from 29 on become -1 with the day. For slot 10 the start is
// 12 January 1897, because that month began on a Friday and its first Tuesday was the 5th.
INSTANTIATE_TEST_SUITE_P(
    Table, EventExport,
    ::testing::Values(
        EventCase{EventKind::byDay, 4, 7, "FREQ=YEARLY;BYMONTHDAY=4;BYMONTH=7", "18970704"},
        // Third Thursday of November (slot 19); 18 November 1897 was one.
        EventCase{EventKind::byWeekday, 19, 11, "FREQ=YEARLY;BYDAY=3TH;BYMONTH=11", "18971118"},
        // Second Tuesday (slot 10) of every month.
        EventCase{EventKind::byWeekday, 10, kEveryMonth, "FREQ=MONTHLY;BYDAY=2TU", "18970112"},
        // Last Friday (slot 34) of May; 28 May 1897.
        EventCase{EventKind::byWeekday, 34, 5, "FREQ=YEARLY;BYDAY=-1FR;BYMONTH=5", "18970528"},
        EventCase{EventKind::byDay, 1, kEveryMonth, "FREQ=MONTHLY;BYMONTHDAY=1", "18970101"},
        // 29 February first falls in 1904 (1900 is no leap year).
        EventCase{EventKind::byDay, 29, 2, "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2", "19040229"}));

TEST(EventExport, HolidaysAreMarkedAsSuch) {
    const std::string record = buildEventRecord(EventKind::byDay, 25, 12, "Christmas");
    // The record does not tell which list it belongs to, so the object's kind has to supply the
    // category.
    const std::string text = calendarText({eventObject(ObjectKind::holiday, record)}, kBerlin);
    EXPECT_TRUE(has(text, "CATEGORIES:Holiday\r\n")) << text;
}

TEST(ToDoExport, DueItsDayCompletedWhenChecked) {
    CalendarObject o;
    o.kind = ObjectKind::toDo;
    o.date = dateSerial(2024, 3, 20);
    o.toDo = {"Buy milk", true};
    o.uid = "t-1";
    const std::string text = calendarText({o}, kBerlin);
    EXPECT_TRUE(has(text, "BEGIN:VTODO\r\n")) << text;
    EXPECT_TRUE(has(text, "DUE;VALUE=DATE:20240320\r\n")) << text;
    EXPECT_TRUE(has(text, "STATUS:COMPLETED\r\n")) << text;
    EXPECT_TRUE(has(text, "UID:t-1\r\n")) << text;
    // Only the check mark changes, so the other status must come from it alone.
    o.toDo.checked = false;
    EXPECT_TRUE(has(calendarText({o}, kBerlin), "STATUS:NEEDS-ACTION\r\n"));
}

// ---- iCalendar to objects ----

TEST(ImportMapping, ATimedEventInAnotherZoneLandsAtTheLocalTime) {
    const std::string text = calendarOf("BEGIN:VEVENT\r\nUID:x1\r\n"
                                        "DTSTART;TZID=America/New_York:20240320T100000\r\n"
                                        "DTEND;TZID=America/New_York:20240320T113000\r\n"
                                        "SUMMARY:Call\r\n"
                                        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\n"
                                        "DESCRIPTION:x\r\nEND:VALARM\r\n"
                                        "END:VEVENT\r\n");
    // The text has no VTIMEZONE for New York, so the zone must be resolved from its name.
    const ParseResult r = parseCalendar(text, kBerlin);
    ASSERT_TRUE(r.readable);
    ASSERT_EQ(r.objects.size(), 1u) << (r.problems.empty() ? "" : r.problems[0]);
    const CalendarObject& o = r.objects[0];
    EXPECT_EQ(o.kind, ObjectKind::dayItem);
    EXPECT_EQ(o.uid, "x1");
    EXPECT_EQ(o.date, dateSerial(2024, 3, 20));
    // New York was 5 hours behind Berlin that week (on summer time, Berlin not yet).
    EXPECT_EQ(o.item.itemTimesText, "3:00 PM - 4:30 PM");
    EXPECT_EQ(o.item.noteText, "Call");
    EXPECT_EQ(o.item.alarmOn, -1);
    EXPECT_EQ(o.item.alarmAdjust, 10);
    // Ten minutes before 3:00 PM, with a blank at the end to fill the eight characters.
    EXPECT_EQ(o.item.alarmTimeText, "2:50 PM ");
    EXPECT_EQ(o.item.iconIndex, 0) << "a summary is no category";
}

struct RejectCase {
    std::string body;
    // A part of the expected message, not the whole of it.
    std::string reason;
};

class ImportReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(ImportReject, ListsWhatDoesNotFitWithItsReason) {
    const ParseResult r = parseCalendar(calendarOf(GetParam().body), kBerlin);
    EXPECT_TRUE(r.objects.empty());
    // One refused entry gives exactly one message. An entry must not be imported in part and
    // reported as well.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_TRUE(has(r.problems[0], GetParam().reason)) << r.problems[0];
}

// Each case is well formed up to one feature that a day item or an event record cannot hold. The
// end of an all-day event is exclusive, so 20 to 25 March is five days. A rule with COUNT is
// refused because an event record repeats without end.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportReject,
    ::testing::Values(
        RejectCase{"BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20240320T100000\r\n"
                   "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Gym\r\nEND:VEVENT\r\n",
                   "repeats (FREQ=WEEKLY"},
        RejectCase{"BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20240320T100000\r\n"
                   "DTEND:20240322T100000\r\nSUMMARY:Trip\r\nEND:VEVENT\r\n",
                   "lasts over several days"},
        RejectCase{"BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20240320\r\n"
                   "DTEND;VALUE=DATE:20240325\r\nSUMMARY:Holiday week\r\nEND:VEVENT\r\n",
                   "lasts over several days"},
        RejectCase{
            "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:18500101T100000\r\nSUMMARY:Old\r\nEND:VEVENT\r\n",
            "outside the years 1897 to 2097"},
        RejectCase{
            "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:21000101T100000\r\nSUMMARY:New\r\nEND:VEVENT\r\n",
            "outside the years 1897 to 2097"},
        RejectCase{"BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20240320\r\n"
                   "SUMMARY:Once\r\nEND:VEVENT\r\n",
                   "one-time all-day event"},
        RejectCase{"BEGIN:VEVENT\r\nUID:g\r\nDTSTART;VALUE=DATE:20240320\r\n"
                   "RRULE:FREQ=YEARLY;COUNT=1000000000\r\nSUMMARY:Many\r\nEND:VEVENT\r\n",
                   "repeat without end"},
        RejectCase{"BEGIN:VEVENT\r\nUID:h\r\nDTSTART;VALUE=DATE:20240320\r\n"
                   "RRULE:FREQ=YEARLY;INTERVAL=2\r\nSUMMARY:Biennial\r\nEND:VEVENT\r\n",
                   "cannot show"},
        RejectCase{"BEGIN:VEVENT\r\nUID:i\r\nDTSTART;VALUE=DATE:20240311\r\n"
                   "RRULE:FREQ=MONTHLY;BYDAY=-2MO\r\nSUMMARY:Second last\r\nEND:VEVENT\r\n",
                   "first to fourth and the last"},
        RejectCase{"BEGIN:VTODO\r\nUID:j\r\nSUMMARY:Someday\r\nEND:VTODO\r\n", "without a day"},
        // libical takes a minute of 70 as written.
        RejectCase{
            "BEGIN:VEVENT\r\nUID:k\r\nDTSTART:20240320T107000\r\nSUMMARY:Odd\r\nEND:VEVENT\r\n",
            "its start cannot be read"},
        RejectCase{"BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20240231T100000\r\nSUMMARY:Feb 31\r\n"
                   "END:VEVENT\r\n",
                   "its start cannot be read"}));

struct RuleCase {
    std::string rule;
    std::string dtstart;
    // The last three fields are the arguments from which the expected record is built.
    EventKind kind;
    int slot;
    int monthCode;
};

class ImportRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ImportRule, AnAllDayRuleBecomesTheEventOfItsKind) {
    const auto& c = GetParam();
    // The category puts the event among the holidays; the rule and the start decide everything
    // else.
    const std::string body = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART;VALUE=DATE:" + c.dtstart +
                             "\r\nRRULE:" + c.rule +
                             "\r\nSUMMARY:Pay rent\r\n"
                             "CATEGORIES:Holiday\r\nEND:VEVENT\r\n";
    const ParseResult r = parseCalendar(calendarOf(body), kBerlin);
    ASSERT_EQ(r.objects.size(), 1u) << (r.problems.empty() ? "" : r.problems[0]);
    EXPECT_EQ(r.objects[0].kind, ObjectKind::holiday);
    EXPECT_EQ(r.objects[0].eventRecord, buildEventRecord(c.kind, c.slot, c.monthCode, "Pay rent"));
}

// The way back from rule to slot: 4TH is three full weeks plus Thursday, the fifth day, so 21 + 5
// = 26. -1MO is 28 + 2 = 30. Where the rule names no day, the start supplies it: 12 June 1980
// gives day 12 of month 6, and FREQ=MONTHLY from 15 January gives day 15 of each month.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportRule,
    ::testing::Values(
        RuleCase{"FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=4", "20240704", EventKind::byDay, 4, 7},
        // A yearly rule alone repeats its start's day (a birthday).
        RuleCase{"FREQ=YEARLY", "19800612", EventKind::byDay, 12, 6},
        RuleCase{"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", "20241128", EventKind::byWeekday, 26, 11},
        RuleCase{"FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO", "20240527", EventKind::byWeekday, 30, 5},
        RuleCase{"FREQ=MONTHLY;BYMONTHDAY=1", "20240101", EventKind::byDay, 1, kEveryMonth},
        RuleCase{"FREQ=MONTHLY", "20240115", EventKind::byDay, 15, kEveryMonth},
        RuleCase{"FREQ=MONTHLY;BYDAY=1SU", "20240107", EventKind::byWeekday, 1, kEveryMonth}));

TEST(ImportMapping, ANoteWhoseFirstLineIsBlankIsTitledByTheTimesAndComesBack) {
    const ScheduleItem it = item("09:00 AM - 10:00 AM", "\r\nsecond line");
    const std::string text =
        unfolded(calendarText({dayObject(dateSerial(2024, 3, 20), it)}, kBerlin));
    EXPECT_TRUE(has(text, "SUMMARY:09:00 AM - 10:00 AM\r\n")) << text;
    const ParseResult r = parseCalendar(text, kBerlin);
    ASSERT_EQ(r.objects.size(), 1u);
    // The summary holds the times here, so the note has to come from elsewhere in the event.
    // Taking the summary as its first line would store the times as text.
    EXPECT_EQ(r.objects[0].item.noteText, "\r\nsecond line");
}

TEST(ImportMapping, ANoteWithAZeroByteAndControlsComesBackAsStored) {
    // The zero byte is added as a char, since a string made from a plain literal would end at it.
    ScheduleItem it = item("09:00 AM", std::string("Tab\there, bell\a, zero", 22) + '\0' + "end");
    const std::string text = calendarText({dayObject(dateSerial(2024, 3, 20), it)}, kBerlin);
    const ParseResult r = parseCalendar(text, kBerlin);
    ASSERT_EQ(r.objects.size(), 1u);
    // The expected object has date 0 and the parsed one 20 March 2024, so this holds only if the
    // fingerprint leaves the date out.
    EXPECT_EQ(objectFingerprint(r.objects[0]), objectFingerprint(dayObject(0, it)));
}

// ---- the sidecar ----

TEST(Sidecar, TextRoundTripWithEscapedFields) {
    Sidecar s;
    // In order: kind, date, fingerprint, UID and three more texts, which may be empty.
    s.entries.push_back(
        {ObjectKind::dayItem, 32904, "0123456789abcdef", "uid with blank%", "", "", ""});
    s.entries.push_back(
        {ObjectKind::specialEvent, 0, "fedcba9876543210", "u2", "/cal/u2.ics", "\"etag-1\"", "-"});
    const std::string bytes = sidecarBytes(s);
    // Fields are parted by blanks, so a blank inside one becomes %20 and the percent sign itself
    // %25. An empty field is written as "-"; a field that really is "-" must therefore become %2D
    // to be told apart.
    EXPECT_EQ(bytes, "Tallyday sync 1\n"
                     "D 32904 0123456789abcdef uid%20with%20blank%25 - - -\n"
                     "S 0 fedcba9876543210 u2 /cal/u2.ics \"etag-1\" %2D\n");
    // Starts at -1 so that the 0 below proves that the parser has set it.
    int bad = -1;
    EXPECT_EQ(parseSidecar(bytes, &bad), s);
    EXPECT_EQ(bad, 0);
}

TEST(Sidecar, UnreadableLinesAreSkippedAndCounted) {
    int bad = 0;
    // Two lines carry the UID u1. The first is kept and the second counted as bad, so a UID stays
    // unique within the sidecar.
    const Sidecar s = parseSidecar("Tallyday sync 1\nD 1 f u1 - - -\nX 1 f u2 - - -\n"
                                   "D notanumber f u3 - - -\nD 1 f u4 - -\nT 5 f u%zz - - -\n"
                                   "D 1 f u1 - - -\n",
                                   &bad);
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].uid, "u1");
    EXPECT_EQ(bad, 5) << "unknown kind, bad date, six fields, bad escape, a UID twice";
    // With another version in the first line, nothing is read, not even a line that looks right.
    EXPECT_TRUE(parseSidecar("Tallyday sync 9\nD 1 f u1 - - -\n").entries.empty());
}

TEST(Sidecar, AReSortedDayKeepsEachItemsUid) {
    tdtest::TempFolder tmp;
    const DataFolder folder = dataFolderOf(tmp.path());
    ASSERT_TRUE(makeFolders(folder.dataPath));
    const int date = dateSerial(2024, 3, 20);
    DaySchedule day;
    day.date = date;
    day.items[0] = item("09:00 AM", "Nine");
    day.items[1] = item("1:00 PM", "One");
    // lastRow is the number of items in use, so it must grow and shrink together with the array.
    day.lastRow = 2;
    ASSERT_TRUE(dataSave(day, folder.dataPath));

    auto first = readCalendarObjects(folder).objects;
    Sidecar sidecar;
    // reconcile works on both arguments: it writes a UID into each object and records it in the
    // sidecar, which the later calls then build on.
    const auto r1 = reconcile(sidecar, first);
    EXPECT_EQ(r1.created, 2);
    const std::string nine = first[0].uid, one = first[1].uid;
    ASSERT_NE(nine, one);

    // A new item earlier in the day: the calendar sorts it first, the others move down.
    day.items[2] = item("07:00 AM", "Seven");
    day.lastRow = 3;
    SnoozeTable snooze{};
    // Takes the index of the last item, 2, not the count. It sorts the new item to the front, so
    // Nine moves to row 1 and One to row 2.
    arrangeTimePanels(day, 2, snooze);
    ASSERT_EQ(day.items[0].noteText, "Seven");
    ASSERT_TRUE(dataSave(day, folder.dataPath));

    // Matching by position would hand the UID of Nine to Seven. The expected UIDs have to follow
    // the content instead.
    auto second = readCalendarObjects(folder).objects;
    const auto r2 = reconcile(sidecar, second);
    EXPECT_EQ(r2.kept, 2);
    EXPECT_EQ(r2.created, 1);
    EXPECT_EQ(second[1].uid, nine);
    EXPECT_EQ(second[2].uid, one);

    // The note of one item edited: it keeps its UID; a deleted item comes back as removed.
    day.items[1].noteText = "Nine, moved";
    // Row 2 is One after the sorting. It is cleared and lastRow lowered with it, so that the saved
    // day ends at Nine.
    day.items[2] = ScheduleItem{};
    day.lastRow = 2;
    ASSERT_TRUE(dataSave(day, folder.dataPath));
    auto third = readCalendarObjects(folder).objects;
    // One object, the edited Nine, matches no known entry, while the entries of both Nine and One
    // are left over. It must get its own UID back, and the entry of One must be the one reported
    // as removed.
    const auto r3 = reconcile(sidecar, third);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].uid, second[0].uid);
    EXPECT_EQ(third[1].uid, nine);
    EXPECT_EQ(r3.changed, 1);
    ASSERT_EQ(r3.removed.size(), 1u);
    EXPECT_EQ(r3.removed[0].uid, one);
}

// ---- export and import of a data folder ----

// A data folder written by the program's own writers, with something of each kind.
void writeFullFolder(const DataFolder& folder) {
    ASSERT_TRUE(makeFolders(folder.dataPath));
    // items needs at least one element and at most as many as a day holds, as nothing here checks
    // it. A failed ASSERT leaves this lambda only, not the test.
    auto saveDay = [&](int date, std::vector<ScheduleItem> items) {
        DaySchedule day;
        day.date = date;
        for (std::size_t i = 0; i < items.size(); ++i)
            day.items[i] = items[i];
        day.lastRow = static_cast<int>(items.size());
        SnoozeTable snooze{};
        // Sorted before saving, because the items below are given out of order. An import writes a
        // sorted day, so an unsorted source could not match it byte for byte.
        arrangeTimePanels(day, day.lastRow - 1, snooze);
        ASSERT_TRUE(dataSave(day, folder.dataPath));
    };
    // Six items, with a note of two lines, an empty note, an alarm that is off but keeps its time,
    // one at the very start, a byte above 0x7F, and quotes with a tab. Each has to survive the way
    // through iCalendar.
    saveDay(dateSerial(1990, 1, 31),
            {item("07:30 AM - 12:30 PM", "Work\r\nall morning", 7, true, 15, "07:15 AM"),
             item("1:05 PM", ""), item("00:15 AM", "Late snack", 2),
             item("11:00 PM - 01:00 AM", "Night", 0, false, 5, "10:55 PM"),
             item("12:30 PM", "Lunch at the caf\xe9", 2, true, 0, "12:30 PM"),
             item("09:00 AM", "Note with \"quotes\" and a tab\there", 12)});
    // The first and the last day of the calendar's years, so that both ends of the range are part
    // of the round trip.
    saveDay(dateSerial(1897, 1, 1), {item("10:00 AM", "First day")});
    saveDay(dateSerial(2097, 12, 31), {item("11:59 PM", "Last minute", 9, true, 59, "11:00 PM")});
    // Two items at the same time keep their order.
    saveDay(dateSerial(2024, 2, 29), {item("08:00 AM", "A"), item("08:00 AM", "B")});

    ToDoList list;
    // Places are filled from index 1.
    list.places[1] = {"Buy milk", false};
    list.places[2] = {"Call \xc9milie\r\nabout the party", true};
    list.places[3] = {"Pay bills", true};
    ASSERT_TRUE(saveToDoList(list, folder.dataPath, dateSerial(2024, 3, 20), 0, 3));
    // Nothing is checked in this list, so it adds one file, while the list above adds two.
    ToDoList other;
    other.places[1] = {"Old task", false};
    ASSERT_TRUE(saveToDoList(other, folder.dataPath, dateSerial(1950, 6, 1), 0, 3));

    EventTables tables;
    addEventRecord(tables, EventList::holidays, EventKind::byDay, 25, 12, "Christmas", 12);
    // Slot 26 is the fourth Thursday and 30 the last Monday.
    addEventRecord(tables, EventList::holidays, EventKind::byWeekday, 26, 11, "Thanksgiving", 11);
    addEventRecord(tables, EventList::holidays, EventKind::byWeekday, 30, 5, "Memorial Day", 5);
    ASSERT_TRUE(saveHolidays(tables, folder.appPath));
    // Filed under March, this record is saved after Leap day of February. An import has to arrive
    // at the same order, since the files are compared byte for byte.
    addEventRecord(tables, EventList::specialEvents, EventKind::byDay, 1, kEveryMonth, "Pay rent",
                   3);
    addEventRecord(tables, EventList::specialEvents, EventKind::byWeekday, 19, 11, "Board meeting",
                   11);
    addEventRecord(tables, EventList::specialEvents, EventKind::byDay, 29, 2, "Leap day", 2);
    ASSERT_TRUE(saveSpecialEvents(tables, folder.appPath));
}

// Every non-empty file of the folder and its data folder, by name, but the sidecar.
std::map<std::string, std::string> folderFiles(const DataFolder& folder) {
    std::map<std::string, std::string> files;
    // Loops over the addresses of the two members, so that the comparison further down can tell
    // which folder a file came from.
    for (const auto* dir : {&folder.appPath, &folder.dataPath})
        for (const auto& name : listFileNames(*dir)) {
            // Both export and import may write the sidecar, so it is no sign of a changed
            // calendar.
            if (name == kSidecarFile)
                continue;
            // Empty files are left out because merely loading the events creates them where they
            // are missing.
            const auto bytes = readFile(joinPath(*dir, name));
            if (bytes && !bytes->empty())
                files[(dir == &folder.appPath ? "" : "data/") + name] = *bytes;
        }
    return files;
}

class Transfer : public ::testing::Test {
protected:
    tdtest::TimeZoneGuard zoneGuard{"Europe/Berlin"};
    // Members are built in the order of their declaration. These folders must stay above from, to
    // and ics, which take their paths from them.
    tdtest::TempFolder source, target, files;
    DataFolder from = dataFolderOf(source.path());
    DataFolder to = dataFolderOf(target.path());
    std::string ics = files.file("calendar.ics");
};

TEST_F(Transfer, ExportAndImportIntoAnEmptyFolderGiveTheSameFilesByteForByte) {
    writeFullFolder(from);
    // Taken before the export, so that it serves twice: to show that the source is unchanged and
    // as the measure for the target.
    const auto before = folderFiles(from);
    ASSERT_EQ(before.size(), 9u) << "4 days, 2 To Do lists (one with checks), 2 event files";

    const TransferResult out = exportCalendar(from, ics, {}, kBerlin);
    ASSERT_TRUE(out.ok);
    // The message after << is evaluated only on failure, and then the list has a first element.
    EXPECT_TRUE(out.problems.empty()) << out.problems[0];
    // Day items 6 + 1 + 1 + 2, To Do entries 3 + 1, event records 3 + 3.
    EXPECT_EQ(out.objects, 10 + 4 + 6);
    EXPECT_EQ(folderFiles(from), before) << "export changes no calendar file";

    const TransferResult in = importCalendar(to, ics, kBerlin, 0, 3);
    ASSERT_TRUE(in.ok);
    EXPECT_TRUE(in.problems.empty()) << in.problems[0];
    EXPECT_EQ(in.objects, out.objects);
    const auto after = folderFiles(to);
    // The loop below finds missing and differing files; comparing the sizes finds files that the
    // import has made in addition.
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    // The import keeps the file's UIDs: the target's sidecar knows them.
    EXPECT_EQ(loadSidecar(to).entries.size(), loadSidecar(from).entries.size());
    for (const auto& e : loadSidecar(from).entries)
        EXPECT_NE(loadSidecar(to).findUid(e.uid), nullptr) << e.uid;
}

TEST_F(Transfer, ImportingTheSameFileTwiceAddsNothingTwice) {
    writeFullFolder(from);
    ASSERT_TRUE(exportCalendar(from, ics, {}, kBerlin).ok);
    ASSERT_TRUE(importCalendar(to, ics, kBerlin, 0, 3).ok);
    const auto once = folderFiles(to);
    const TransferResult again = importCalendar(to, ics, kBerlin, 0, 3);
    EXPECT_TRUE(again.ok);
    // The first import left its UIDs in the target's sidecar, so the second one finds all 20
    // objects known and must not append them to their days again.
    EXPECT_EQ(again.objects, 0);
    EXPECT_EQ(again.alreadyThere, 20);
    EXPECT_EQ(folderFiles(to), once);
    // And back into the folder it came from: all there already.
    const TransferResult home = importCalendar(from, ics, kBerlin, 0, 3);
    // This folder was never imported into. It knows the UIDs because its own export recorded them.
    EXPECT_EQ(home.objects, 0);
    EXPECT_EQ(home.alreadyThere, 20);
}

TEST_F(Transfer, ExportOfARangeTakesItsDaysAndEveryEvent) {
    writeFullFolder(from);
    DayRange range;
    // Both ends belong to the range, as the two items of 29 February 2024 are counted below.
    ASSERT_TRUE(parseIsoDate("1990-01-01", range.from));
    ASSERT_TRUE(parseIsoDate("2024-02-29", range.to));
    const TransferResult out = exportCalendar(from, ics, range, kBerlin);
    ASSERT_TRUE(out.ok);
    // The days in 1897 and 2097 and both To Do lists lie outside the range. The six event records
    // have no date and so go along with any range.
    EXPECT_EQ(out.objects, 6 + 2 + 6) << "1990-01-31, 2024-02-29 and the events";
    ASSERT_TRUE(importCalendar(to, ics, kBerlin, 0, 3).ok);
    EXPECT_TRUE(fileExists(dayFilePath(to.dataPath, dateSerial(1990, 1, 31))));
    EXPECT_FALSE(fileExists(dayFilePath(to.dataPath, dateSerial(1897, 1, 1))));
    EXPECT_FALSE(fileExists(toDoFilePath(to.dataPath, dateSerial(2024, 3, 20), ".dta")));
}

TEST_F(Transfer, ByDefaultTheExportTakesTheCalendarsYearsOnly) {
    ASSERT_TRUE(makeFolders(from.dataPath));
    // The days on either side of both borders. All four are saved without trouble, so it is the
    // export that leaves out the outer two.
    for (const int date : {dateSerial(1896, 12, 31), dateSerial(1897, 1, 1),
                           dateSerial(2097, 12, 31), dateSerial(2098, 1, 1)}) {
        DaySchedule day;
        day.date = date;
        day.items[0] = item("10:00 AM", "Day " + std::to_string(date));
        day.lastRow = 1;
        ASSERT_TRUE(dataSave(day, from.dataPath));
    }
    const TransferResult out = exportCalendar(from, ics, {}, kBerlin);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.objects, 2);
    // Searched without unfolding: the start lines have 42 characters and so are never folded.
    const std::string text = files.read("calendar.ics");
    EXPECT_TRUE(has(text, ":18970101T100000")) << text;
    EXPECT_TRUE(has(text, ":20971231T100000"));
    EXPECT_FALSE(has(text, ":18961231T"));
    EXPECT_FALSE(has(text, ":20980101T"));
}

TEST_F(Transfer, ImportedItemsLandSortedAfterTheDaysOwnAndAFullDayIsTold) {
    const int date = dateSerial(2024, 5, 6);
    ASSERT_TRUE(makeFolders(to.dataPath));
    DaySchedule day;
    day.date = date;
    day.items[0] = item("08:00 AM", "Own");
    day.items[1] = item("6:00 PM", "Own evening");
    day.lastRow = 2;
    ASSERT_TRUE(dataSave(day, to.dataPath));
    // Noon comes before Early in the file, and the times name no zone, so they count as local
    // time.
    files.write("in.ics", calendarOf("BEGIN:VEVENT\r\nUID:n1\r\nDTSTART:20240506T120000\r\n"
                                     "SUMMARY:Noon\r\nEND:VEVENT\r\n"
                                     "BEGIN:VEVENT\r\nUID:n2\r\nDTSTART:20240506T063000\r\n"
                                     "SUMMARY:Early\r\nEND:VEVENT\r\n"));
    const TransferResult r = importCalendar(to, files.file("in.ics"), kBerlin, 0, 3);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.objects, 2);
    DaySchedule back;
    dataGet(back, to.dataPath, date);
    ASSERT_EQ(back.lastRow, 4);
    // The day must be sorted as a whole, with the imported items between its own ones. Morning
    // hours carry a leading zero and 6:00 PM does not.
    const char* order[] = {"06:30 AM", "08:00 AM", "12:00 PM", "6:00 PM"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.items[i].itemTimesText, order[i]) << i;

    // Fill the day to 40 items; one more is told, not dropped silently.
    for (int i = 4; i < kDayItems; ++i)
        back.items[i] = item("9:00 PM", "Filler " + std::to_string(i));
    // The filler is later than 6:00 PM, so the day stays in order with its 40 rows.
    back.lastRow = kDayItems;
    ASSERT_TRUE(dataSave(back, to.dataPath));
    files.write("more.ics", calendarOf("BEGIN:VEVENT\r\nUID:n3\r\nDTSTART:20240506T150000\r\n"
                                       "SUMMARY:One too many\r\nEND:VEVENT\r\n"));
    // The UID n3 is new, so it is the lack of room and not a known entry that stops it.
    const TransferResult full = importCalendar(to, files.file("more.ics"), kBerlin, 0, 3);
    EXPECT_EQ(full.objects, 0);
    ASSERT_EQ(full.problems.size(), 1u);
    EXPECT_TRUE(has(full.problems[0], "already holds 40 items")) << full.problems[0];
    EXPECT_TRUE(has(full.problems[0], "One too many")) << full.problems[0];
}

// ---- bad input ----

TEST_F(Transfer, BadFilesGiveAMessageAndChangeNoFile) {
    writeFullFolder(to);
    const auto before = folderFiles(to);
    // With a fixed seed the engine gives the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    // Exported from the target itself, which puts its UIDs into its sidecar. The halved export
    // below can therefore bring nothing new.
    ASSERT_TRUE(exportCalendar(to, ics, {}, kBerlin).ok);
    const std::string whole = files.read("calendar.ics");
    // Each with whether it must be told (a broken zone may also be read as it can).
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"noise", noise, true},
        {"empty", "", true},
        {"text", "Hello, this is no calendar.\n", true},
        {"truncated", whole.substr(0, whole.size() / 2), false},
        {"broken zone",
         calendarOf("BEGIN:VTIMEZONE\r\nTZID:Broken\r\nBEGIN:STANDARD\r\n"
                    "TZOFFSETTO:+9999\r\nDTSTART:garbage\r\nEND:STANDARD\r\n"
                    "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:bz\r\n"
                    "DTSTART;TZID=Broken:20240101T100000\r\nSUMMARY:Z\r\n"
                    "END:VEVENT\r\n"),
         false},
        {"huge count",
         calendarOf("BEGIN:VEVENT\r\nUID:hc\r\nDTSTART:20240101T100000\r\n"
                    "RRULE:FREQ=DAILY;COUNT=1000000000\r\nSUMMARY:C\r\nEND:VEVENT\r\n"),
         true},
    };
    for (const auto& [name, bytes, told] : cases) {
        files.write("bad.ics", bytes);
        const TransferResult r = importCalendar(to, files.file("bad.ics"), kBerlin, 0, 3);
        // Where no message is demanded, something must at least have been read. Neither a message
        // nor an object would mean that input was lost without a word.
        if (told)
            EXPECT_FALSE(r.problems.empty()) << name;
        else
            EXPECT_TRUE(!r.problems.empty() || r.objects + r.alreadyThere > 0) << name;
        for (const auto& p : r.problems)
            EXPECT_FALSE(p.empty()) << name;
    }
    // The truncated export and the broken zone may add what they hold whole
    // (by UID nothing here is new), but no calendar file is lost or changed.
    const auto after = folderFiles(to);
    // Goes through the earlier files only and compares no sizes, because the broken zone's event
    // may add a new day.
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after.at(name), bytes) << name;
    }
}

TEST_F(Transfer, AFileLargerThanTheBoundIsRefusedUnread) {
    ASSERT_TRUE(makeFolders(to.dataPath));
    {
        // The inner block frees this string, more than 32 MB of it, before the import starts.
        std::string big = calendarOf("");
        // One byte above the bound, and blanks behind a well-formed calendar, so that the size is
        // the reason for the refusal.
        big.resize(kMaxCalendarBytes + 1, ' ');
        files.write("big.ics", big);
    }
    const TransferResult r = importCalendar(to, files.file("big.ics"), kBerlin, 0, 3);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_TRUE(has(r.problems[0], "larger than 32 MB")) << r.problems[0];
}

TEST_F(Transfer, TenThousandEventsImportBoundedByTheDaysRoom) {
    // 10,000 events over 200 days: 40 fit each day, the other 10 of each are told.
    std::string body;
    for (int i = 0; i < 10000; ++i) {
        // i % 200 picks the day and i / 200, from 0 to 49, the event within it.
        const int d = dateSerial(2030, 1, 1) + i % 200;
        const CivilDate c = civilFromSerial(d);
        // The result has 15 characters, such as 20300101T000000, plus the ending zero.
        char start[32];
        std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d00", c.year, c.month, c.day,
                      (i / 200) % 24, (i / 200) % 60);
        // Each event needs a UID of its own, or the later ones would count as already there and
        // not as too many.
        body += "BEGIN:VEVENT\r\nUID:many-" + std::to_string(i) + "\r\nDTSTART:" + start +
                "\r\nSUMMARY:Event " + std::to_string(i) + "\r\nEND:VEVENT\r\n";
    }
    files.write("many.ics", calendarOf(body));
    const TransferResult r = importCalendar(to, files.file("many.ics"), kBerlin, 0, 3);
    // 200 days of 40 make 8000 imported; the other 2000 each get a message of their own.
    EXPECT_EQ(r.objects, 200 * 40);
    EXPECT_EQ(r.problems.size(), 200u * 10u);
    DaySchedule day;
    dataGet(day, to.dataPath, dateSerial(2030, 1, 1));
    EXPECT_EQ(day.lastRow, 40);
    // The times do not arrive in order: event 23 of a day is at 23:23 and event 24 at 00:24. The
    // day must be sorted all the same, up to its last index, 39.
    EXPECT_TRUE(inTimeOrder(day, 39));
}

struct DateCase {
    std::string text;
    bool ok;
};
class IsoDate : public ::testing::TestWithParam<DateCase> {};
TEST_P(IsoDate, ReadsDaysOfTheCalendarsYears) {
    // Receives the day number. It is not looked at, as this test is about what is accepted.
    int serial = 0;
    EXPECT_EQ(parseIsoDate(GetParam().text, serial), GetParam().ok) << GetParam().text;
}
// Both borders of the years 1897 to 2097 are tried from each side. A text in the right shape must
// still be a real day, so 29 February passes in 2024 and not in 2023, and the month needs its two
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoDate,
    ::testing::Values(DateCase{"1990-01-31", true}, DateCase{"1897-01-01", true},
                      DateCase{"2097-12-31", true}, DateCase{"1896-12-31", false},
                      DateCase{"2098-01-01", false}, DateCase{"2023-02-29", false},
                      DateCase{"2024-02-29", true}, DateCase{"2024-1-31", false},
                      DateCase{"31.01.1990", false}, DateCase{"", false}));

} // namespace
