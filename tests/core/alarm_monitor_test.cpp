// The alarm monitor ticking through days: due minutes, snoozes, restarts, the
// day check, the window's texts; and the counting of an alarm sound run.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "alarms/alarm_files.h"
#include "alarms/alarm_monitor.h"
#include "alarms/alarm_sound_run.h"
#include "model/dates.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/temp_folder.h"

namespace {

// The default for on lets a list such as {{"09:00 AM"}} stand for armed alarms.
struct Alarm {
    std::string timeText; // as stored, up to 8 characters
    bool on = true;
};

// today's day file with one item per alarm, written as the calendar saves it.
void writeDay(const tdtest::TempFolder& dir, int date, const std::vector<Alarm>& alarms) {
    std::vector<tdtest::DayItem> items;
    // The order of the list is the order of the items and so of the slots; the monitor's firings
    // name an alarm by that position. Writing the same date again replaces the earlier items.
    for (const Alarm& a : alarms)
        items.push_back({.alarmOn = a.on, .alarmTime = a.timeText, .note = "note"});
    tdtest::writeDayFile(dir.path(), date, items);
}

// One firing as the tests compare it: the slot and the minute of the tick that showed it, not the
// alarm's own time. The defaulted == is what lets whole vectors be compared.
struct Shot {
    int slot, hour, minute;
    friend bool operator==(const Shot&, const Shot&) = default;
};

// GoogleTest prints a Shot with this when an expectation fails. Minutes aren't padded, so 9:05
// shows as 9:5.
std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << "slot " << s.slot << " at " << s.hour << ":" << s.minute;
}

// Saves spelling out the seconds where a test only cares about the minute.
td::LocalTime at(int date, int hour, int minute, int second = 0) {
    return {date, hour, minute, second};
}

// Ticks twice a minute from `from` (hour, minute) to the end of the day.
std::vector<Shot> tickRestOfDay(td::AlarmMonitor& m, int date, int fromHour = 0,
                                int fromMinute = 0) {
    // Two ticks in each minute show that an alarm fires once and not at every tick of its minute.
    // Shots come out in order of time, then in the monitor's order within a tick. The run begins
    // at second 0 of the starting minute, even if the test has ticked in that minute before.
    std::vector<Shot> shots;
    for (int t = fromHour * 60 + fromMinute; t < 24 * 60; ++t)
        for (int sec : {0, 30})
            for (const auto& f : m.alarmTick(at(date, t / 60, t % 60, sec)).firings)
                shots.push_back({f.slot, t / 60, t % 60});
    return shots;
}

// The 12th matters to the tests: lastTickDay gives the day of the month as text, and the
// date-change cases move by a month to another 12th.
const int kToday = td::dateSerial(2026, 5, 12);

// Table and marks belong to the fixture and the monitor works on them in place, so tests read the
// outcome from them directly and can hand them on to a second monitor.
class Monitor : public testing::Test {
protected:
    // Members are built in this order, and the monitor needs the other three, so it has to stay
    // last.
    tdtest::TempFolder dir;
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor{table, marks, dir.path()};

    // A stored snooze for slot 0, from a run earlier today.
    void storeSnooze(int minutes, int storedDay) {
        // Goes through marks of its own, so the fixture's marks learn of the snooze only when the
        // monitor reads the file. Call it before startAlarmMonitor. A storedDay equal to the day
        // of the start is what keeps the snooze.
        td::AlarmMarks stored;
        stored.snoozeMinutes[0] = static_cast<std::int16_t>(minutes);
        ASSERT_TRUE(td::alarmAdjustWrite(stored, dir.path()));
        ASSERT_TRUE(td::storeToday(dir.path(), storedDay));
    }
};

// Hours 0 and 12 both show as 12, and 21 becomes 9. The hour has no leading zero, while minutes
// and seconds have two digits.
TEST(CurrentTimeText, TwelveHourClockWithSeconds) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    for (const Case& c : {Case{0, 0, 0, "12:00:00 AM"}, Case{9, 5, 7, "9:05:07 AM"},
                          Case{11, 59, 59, "11:59:59 AM"}, Case{12, 0, 5, "12:00:05 PM"},
                          Case{21, 5, 7, "9:05:07 PM"}, Case{23, 59, 59, "11:59:59 PM"}})
        EXPECT_EQ(td::currentTimeText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
}

// The option follows from the snooze: 5, 10 and 15 minutes give 0, 1 and 2, and no snooze gives
// -1. Empty shots mean the alarm must not come all day.
struct DueCase {
    const char* name;
    const char* timeText;
    int storedSnooze;
    std::vector<Shot> shots;
    int option; // snooze option shown when it fires
    friend void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
};

// Monitor is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MonitorDue : public Monitor, public testing::WithParamInterface<DueCase> {};

TEST_P(MonitorDue, FiresOnlyInItsDueMinute) {
    writeDay(dir, kToday, {{GetParam().timeText}});
    // A snooze of 0 is stored too and reads back as none. It has to be on disk before the start,
    // which is when the monitor reads it.
    storeSnooze(GetParam().storedSnooze, kToday);
    monitor.startAlarmMonitor(kToday);

    std::vector<Shot> shots;
    std::vector<int> options;
    // The whole day at three ticks a minute, so both a firing in a wrong minute and a repeat in
    // the right one would show up as extra shots.
    for (int t = 0; t < 24 * 60; ++t)
        for (int sec : {0, 20, 40})
            for (const auto& f : monitor.alarmTick(at(kToday, t / 60, t % 60, sec)).firings) {
                shots.push_back({f.slot, t / 60, t % 60});
                options.push_back(f.snoozeOption);
            }
    EXPECT_EQ(shots, GetParam().shots);
    // Cases without shots have nothing to compare here, so the option given for them isn't
    // checked.
    for (int option : options)
        EXPECT_EQ(option, GetParam().option);
}

// A pending snooze replaces the alarm's own minute. 12:50 PM is minute 770, and 15 more make 785,
// or 13:05. 11:50 PM is minute 1430, and 15 more make 1445, past the day's last minute 1439, so it
// doesn't come, and it doesn't wrap to 00:05 either. 00:30 AM and 12:30 AM are the same minute,
// and a text without a colon has no due minute.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorDue,
    testing::Values(DueCase{"MidnightHourZeroZero", "00:30 AM", 0, {{0, 0, 30}}, -1},
                    DueCase{"MidnightHourTwelve", "12:30 AM", 0, {{0, 0, 30}}, -1},
                    DueCase{"Morning", "09:45 AM", 0, {{0, 9, 45}}, -1},
                    DueCase{"NoonHour", "12:05 PM", 0, {{0, 12, 5}}, -1},
                    DueCase{"EveningShortHour", "9:45 PM", 0, {{0, 21, 45}}, -1},
                    DueCase{"LastMinute", "11:59 PM", 0, {{0, 23, 59}}, -1},
                    DueCase{"SnoozeFiveOnly", "09:00 AM", 5, {{0, 9, 5}}, 0},
                    DueCase{"SnoozeTenNotAtAlarmTime", "09:00 AM", 10, {{0, 9, 10}}, 1},
                    DueCase{"SnoozeCarriesIntoNextHour", "12:50 PM", 15, {{0, 13, 5}}, 2},
                    DueCase{"SnoozeCarriesIntoNoonHour", "11:50 AM", 15, {{0, 12, 5}}, 2},
                    DueCase{"SnoozePastMidnightNever", "11:50 PM", 15, {}, 2},
                    DueCase{"NoColonNever", "0930 AM", 0, {}, -1},
                    DueCase{"BlankNever", "        ", 0, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Monitor, AlarmOffNeverFires) {
    writeDay(dir, kToday, {{"09:00 AM", false}, {"09:00 AM", false}});
    monitor.startAlarmMonitor(kToday);
    EXPECT_EQ(tickRestOfDay(monitor, kToday), std::vector<Shot>{});
}

// Slots 0 and 3 are due at nine; slot 2 has the same time but is off.
TEST_F(Monitor, SlotsOfOneMinuteFireInOneTickInSlotOrder) {
    writeDay(dir, kToday,
             {{"09:00 AM"}, {"08:00 AM"}, {"09:00 AM", false}, {"09:00 AM"}, {"9:45 PM"}});
    monitor.startAlarmMonitor(kToday);
    // This first tick loads the table, so the tick at 9:00:00 is an ordinary one.
    monitor.alarmTick(at(kToday, 8, 59, 59));

    const td::TickOutcome out = monitor.alarmTick(at(kToday, 9, 0, 0));
    ASSERT_EQ(out.firings.size(), 2u);
    EXPECT_EQ(out.firings[0].slot, 0);
    EXPECT_EQ(out.firings[1].slot, 3);
    EXPECT_EQ(out.firings[1].title, "09:00 AM - Alarm Tallyday");
    EXPECT_EQ(out.firings[1].snoozeOption, -1);
    // With several firings in one tick the last is the one shown, and setSnooze acts on the shown
    // slot.
    EXPECT_EQ(monitor.shownSlot(), 3);
    EXPECT_TRUE(monitor.alarmTick(at(kToday, 9, 0, 1)).firings.empty());

    // The stored text keeps its trailing blank in the title.
    const td::TickOutcome evening = monitor.alarmTick(at(kToday, 21, 45, 0));
    // "9:45 PM" is stored with a blank as its eighth character, and the title's own separator
    // starts with another, hence the two blanks.
    ASSERT_EQ(evening.firings.size(), 1u);
    EXPECT_EQ(evening.firings[0].title, "9:45 PM  - Alarm Tallyday");
    EXPECT_EQ(evening.currentTimeText, "9:45:00 PM");
}

// The snooze counts from the alarm's time, not from the moment of the choice: 10 minutes chosen at
// 9:03 bring the alarm back at 9:10 and not at 9:13.
TEST_F(Monitor, SnoozeChosenAfterTheAlarmBringsItBackFromTheOriginalTime) {
    writeDay(dir, kToday, {{"08:00 AM"}, {"09:00 AM"}});
    monitor.startAlarmMonitor(kToday);
    ASSERT_EQ(monitor.alarmTick(at(kToday, 9, 0, 0)).firings.size(), 1u);
    monitor.alarmTick(at(kToday, 9, 3, 0));
    monitor.setSnooze(10); // for slot 1, the one shown
    std::string expected(5248, '\0');
    // Record 1 starts at byte 128, and setSnooze writes the file at once, without waiting for the
    // program to end.
    expected[128] = 10;
    EXPECT_EQ(dir.read("alarmAdj.cdy"), expected);

    // The last second before the due minute must stay silent.
    EXPECT_TRUE(monitor.alarmTick(at(kToday, 9, 9, 59)).firings.empty());
    const auto tenLater = monitor.alarmTick(at(kToday, 9, 10, 0));
    ASSERT_EQ(tenLater.firings.size(), 1u);
    EXPECT_EQ(tenLater.firings[0].slot, 1);
    EXPECT_EQ(tenLater.firings[0].title, "09:00 AM - Alarm Tallyday");
    EXPECT_EQ(tenLater.firings[0].snoozeOption, 1);
    // The mark is set once the snoozed alarm has come.
    EXPECT_TRUE(marks.snoozeDone[1]);

    // A second choice replaces the first, still counted from 09:00.
    monitor.alarmTick(at(kToday, 9, 12, 0));
    monitor.setSnooze(15);
    EXPECT_EQ(tickRestOfDay(monitor, kToday, 9, 12), (std::vector<Shot>{{1, 9, 15}}));
}

// Five minutes from 9:00 is 9:05, already past when the choice is made at 9:07. The alarm then
// stays silent for the day, though the 5 is kept in its slot.
TEST_F(Monitor, SnoozeShorterThanTheDelayNeverComesBack) {
    writeDay(dir, kToday, {{"09:00 AM"}});
    monitor.startAlarmMonitor(kToday);
    ASSERT_EQ(monitor.alarmTick(at(kToday, 9, 0, 0)).firings.size(), 1u);
    monitor.alarmTick(at(kToday, 9, 7, 0));
    monitor.setSnooze(5);
    EXPECT_EQ(tickRestOfDay(monitor, kToday, 9, 7), std::vector<Shot>{});
    EXPECT_EQ(marks.snoozeMinutes[0], 5);
}

// What the start finds in today.cdy, and whether the stored snooze of 10 minutes may survive it.
struct RestartCase {
    const char* name;
    std::optional<int> storedDay; // today.cdy's date, or no file
    bool kept;
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class MonitorRestart : public Monitor, public testing::WithParamInterface<RestartCase> {};

TEST_P(MonitorRestart, StoredSnoozesHoldOnlyForTheStoredDay) {
    writeDay(dir, kToday, {{"09:00 AM"}});
    storeSnooze(10, kToday);
    // storeSnooze has just written today's marker; here it is replaced or deleted, while
    // alarmAdj.cdy stays as it was.
    if (GetParam().storedDay)
        ASSERT_TRUE(td::storeToday(dir.path(), *GetParam().storedDay));
    else
        std::remove(dir.file("today.cdy").c_str());

    monitor.startAlarmMonitor(kToday);
    EXPECT_EQ(marks.snoozeMinutes[0], GetParam().kept ? 10 : 0);
    EXPECT_EQ(dir.exists("alarmAdj.cdy"), GetParam().kept);
    // A kept snooze moves the alarm to 9:10; a dropped one leaves it at its own 9:00.
    const std::vector<Shot> expected{{0, 9, GetParam().kept ? 10 : 0}};
    EXPECT_EQ(tickRestOfDay(monitor, kToday), expected);
}

// Equality is what counts: a marker from a later day, as after the clock was set back, drops the
// snoozes just as an older one does, and so does having no marker.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorRestart,
                         testing::Values(RestartCase{"SameDay", kToday, true},
                                         RestartCase{"LaterDay", kToday - 1, false},
                                         RestartCase{"EarlierDay", kToday + 1, false},
                                         RestartCase{"NoMarker", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The snooze must be stored under the day it is chosen on, even if the monitor was started on
// another.
struct SnoozeDayCase {
    const char* name;
    int loadedOn; // the day the monitor started on; the snooze is chosen today
    friend void PrintTo(const SnoozeDayCase& c, std::ostream* os) { *os << c.name; }
};

class MonitorSnoozeDay : public Monitor, public testing::WithParamInterface<SnoozeDayCase> {};

// The program may end without "End Program" (a log-out, a crash, a kill): the
// marker is stored with the snooze, so a restart today keeps it.
TEST_P(MonitorSnoozeDay, ASnoozeHoldsAfterARestartWithoutStoreToday) {
    // In the LoadedToday case both day files are the same one. Today's must be written second, or
    // the 11:00 PM item would take the place of the 09:00 alarm the test waits for.
    const int loaded = GetParam().loadedOn;
    writeDay(dir, loaded, {{"11:00 PM"}});
    writeDay(dir, kToday, {{"09:00 AM"}});
    // The marker of an earlier run's "End Program".
    ASSERT_TRUE(td::storeToday(dir.path(), loaded - 3));
    monitor.startAlarmMonitor(loaded);
    // A tick on the day of the start, so that in the other case the next tick crosses into a new
    // date and reloads the table.
    monitor.alarmTick(at(loaded, 0, 0, 30));
    ASSERT_EQ(monitor.alarmTick(at(kToday, 9, 0, 0)).firings.size(), 1u);
    monitor.setSnooze(10);
    // setSnooze has replaced the old marker with the date of the last tick, not with the day the
    // monitor was started on.
    EXPECT_EQ(td::readStoredDay(dir.path()), kToday);

    // A new table and new marks stand for a new process: whatever the restarted monitor knows of
    // the snooze must come from the two files.
    td::AlarmTable restartTable;
    td::AlarmMarks restartMarks;
    td::AlarmMonitor restarted{restartTable, restartMarks, dir.path()};
    restarted.startAlarmMonitor(kToday);
    EXPECT_EQ(restartMarks.snoozeMinutes[0], 10);
    EXPECT_TRUE(dir.exists("alarmAdj.cdy"));
    EXPECT_EQ(tickRestOfDay(restarted, kToday, 9, 5), (std::vector<Shot>{{0, 9, 10}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorSnoozeDay,
                         testing::Values(SnoozeDayCase{"LoadedToday", kToday},
                                         SnoozeDayCase{"RunningSinceYesterday", kToday - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// One byte is too short for a marker, so no day can be read from it. The start then drops the
// snoozes and deletes their file, as it does for another day.
TEST_F(Monitor, GarbledMarkerCountsAsAnotherDay) {
    storeSnooze(10, kToday);
    dir.write("today.cdy", "\x07");
    monitor.startAlarmMonitor(kToday);
    EXPECT_EQ(marks.snoozeMinutes[0], 0);
    EXPECT_FALSE(dir.exists("alarmAdj.cdy"));
}

// Reloading the table and dropping the snoozes are separate steps: the first tick always does the
// former, but the latter only when the date has changed since the start.
TEST_F(Monitor, FirstTickAfterLoadReloadsButKeepsSnoozes) {
    writeDay(dir, kToday, {{"09:00 AM"}});
    storeSnooze(10, kToday);
    monitor.startAlarmMonitor(kToday);
    // The calendar changed today's file after the load; the first tick reads it.
    writeDay(dir, kToday, {{"10:00 AM"}, {"10:00 AM"}});
    // Empty until the first tick, which is how the load can be told from a day already ticked.
    EXPECT_TRUE(monitor.lastTickDay().empty());

    const td::TickOutcome first = monitor.alarmTick(at(kToday, 8, 0, 0));
    EXPECT_TRUE(first.tableReloaded);
    EXPECT_FALSE(first.snoozesDropped);
    // Two items, so the table now holds the file as rewritten after the start, not the single item
    // loaded then.
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(monitor.lastTickDay(), "12");
    EXPECT_EQ(marks.snoozeMinutes[0], 10);
    EXPECT_TRUE(dir.exists("alarmAdj.cdy"));
    // The next tick on the same date leaves the table alone.
    EXPECT_FALSE(monitor.alarmTick(at(kToday, 8, 0, 1)).tableReloaded);
}

struct DateChangeCase {
    const char* name;
    int nextDate;
    friend void PrintTo(const DateChangeCase& c, std::ostream* os) { *os << c.name; }
};

class MonitorDateChange : public Monitor, public testing::WithParamInterface<DateChangeCase> {};

// One tick on the new date has to do it all: read that day's file, clear the snoozes and delete
// alarmAdj.cdy.
TEST_P(MonitorDateChange, NewDateReloadsAndDropsSnoozes) {
    const int next = GetParam().nextDate;
    writeDay(dir, kToday, {{"09:00 AM"}, {"11:00 PM"}});
    writeDay(dir, next, {{"09:00 AM"}, {"07:00 AM"}, {"11:00 PM"}});
    monitor.startAlarmMonitor(kToday);
    // Both alarms of today come, slot 1 last at 23:00, so slot 1 is the one shown for setSnooze.
    // By then the clock stands at 23:59, well past 23:10.
    ASSERT_EQ(tickRestOfDay(monitor, kToday, 9, 0).size(), 2u);
    monitor.setSnooze(10); // for slot 1, too late to come today
    ASSERT_TRUE(dir.exists("alarmAdj.cdy"));

    const td::TickOutcome out = monitor.alarmTick(at(next, 0, 0, 0));
    EXPECT_TRUE(out.tableReloaded);
    EXPECT_TRUE(out.snoozesDropped);
    EXPECT_FALSE(dir.exists("alarmAdj.cdy"));
    EXPECT_EQ(marks.snoozeMinutes[1], 0);
    // The new day's file has three items where today's had two, so the count shows which of them
    // was read.
    EXPECT_EQ(table.count, 3);
    // Yesterday's fired marks are gone: the same minutes fire again.
    EXPECT_EQ(tickRestOfDay(monitor, next), (std::vector<Shot>{{1, 7, 0}, {0, 9, 0}, {2, 23, 0}}));
}

// A clock moved by exactly a month lands on the same day of the month; it is
// still a new day.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorDateChange,
    testing::Values(DateChangeCase{"NextDay", kToday + 1},
                    DateChangeCase{"SameDayNextMonth", td::dateSerial(2026, 6, 12)},
                    DateChangeCase{"SameDayLastMonth", td::dateSerial(2026, 4, 12)}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing the marks lets an alarm that was shown but not answered come again while its minute
// lasts. An answered one stays silent, as the MonitorAnswered cases check.
TEST_F(Monitor, ClearingFiredMarksFiresTheCurrentMinuteAgain) {
    writeDay(dir, kToday, {{"09:00 AM"}, {"09:00 AM"}});
    storeSnooze(10, kToday);
    monitor.startAlarmMonitor(kToday);
    ASSERT_EQ(monitor.alarmTick(at(kToday, 9, 0, 0)).firings.size(),
              1u); // slot 1; slot 0 is snoozed
    monitor.clearFiredMarks();
    const auto again = monitor.alarmTick(at(kToday, 9, 0, 1));
    // Slot 0 stays out even with the marks cleared, because its snooze makes it due at 9:10.
    ASSERT_EQ(again.firings.size(), 1u);
    EXPECT_EQ(again.firings[0].slot, 1);

    // A snoozed alarm that has come does not come twice: its due minute moved.
    ASSERT_EQ(monitor.alarmTick(at(kToday, 9, 10, 0)).firings.size(), 1u);
    monitor.clearFiredMarks();
    EXPECT_TRUE(monitor.alarmTick(at(kToday, 9, 10, 1)).firings.empty());
}

// Both alarms fire at nine, which leaves slot 1 shown. Starting again must return the shown slot
// to 0 and forget the last tick's day, so that the next tick reloads the table.
TEST_F(Monitor, LoadingAgainStartsTheTickStateAfresh) {
    writeDay(dir, kToday, {{"09:00 AM"}, {"09:00 AM"}});
    monitor.startAlarmMonitor(kToday);
    monitor.alarmTick(at(kToday, 9, 0, 0));
    ASSERT_EQ(monitor.shownSlot(), 1);
    monitor.startAlarmMonitor(kToday);
    EXPECT_EQ(monitor.shownSlot(), 0);
    EXPECT_TRUE(monitor.lastTickDay().empty());
    EXPECT_TRUE(monitor.alarmTick(at(kToday, 9, 0, 30)).tableReloaded);
}

// An alarm answered at 10:00, then the calendar within the minute: its Done
// loads the alarm window again (the quick menu's road) or reads the table
// afresh under the running monitor (the "Schedule" road); or the window becomes
// active for another alarm. The answered alarm does not come again in 10:00;
// what the calendar changed still rings at its minute.
enum class Road { loadedAgain, tableReread, activated };

// after is the day file as the calendar leaves it, and shots is what may still ring once the 10:00
// alarm has been answered.
struct AnsweredCase {
    const char* name;
    Road road;
    std::vector<Alarm> after; // today's items once the calendar closed
    std::vector<Shot> shots;  // what fires from 10:00:00 to the end of the day
    friend void PrintTo(const AnsweredCase& c, std::ostream* os) { *os << c.name; }
};

class MonitorAnswered : public Monitor, public testing::WithParamInterface<AnsweredCase> {};

// The answer belongs to the alarm and not to its slot number: it has to follow the alarm when the
// items are sorted anew, and must not silence another alarm that takes over the slot.
TEST_P(MonitorAnswered, AnsweredAlarmDoesNotComeAgainInItsMinute) {
    const AnsweredCase& c = GetParam();
    writeDay(dir, kToday, {{"10:00 AM"}});
    monitor.startAlarmMonitor(kToday);
    ASSERT_TRUE(monitor.alarmTick(at(kToday, 9, 59, 30)).firings.empty());
    ASSERT_EQ(monitor.alarmTick(at(kToday, 10, 0, 0)).firings.size(), 1u);
    monitor.alarmAnswered(0);

    // Only one road needs a second monitor, so it is built in place when required, and ticking
    // points at whichever monitor runs from here on.
    std::optional<td::AlarmMonitor> loadedAgain;
    td::AlarmMonitor* ticking = &monitor;
    writeDay(dir, kToday, c.after);
    switch (c.road) {
    case Road::loadedAgain:
        // The table is read before the new monitor exists. The answer can reach that monitor only
        // through what both share: the table, the marks and the folder.
        td::loadAlarmTable(table, dir.path(), kToday);
        loadedAgain.emplace(table, marks, dir.path());
        loadedAgain->startAlarmMonitor(kToday);
        ticking = &*loadedAgain;
        break;
    case Road::tableReread: {
        // tableReread needs the table as it was before the load to match old slots with new ones,
        // so the copy must be taken first.
        const td::AlarmTable before = table;
        td::loadAlarmTable(table, dir.path(), kToday);
        monitor.tableReread(before);
        break;
    }
    case Road::activated:
        monitor.clearFiredMarks();
        break;
    }
    // Starts again at 10:00:00, so the ticks cover the very minute in which the alarm was
    // answered.
    EXPECT_EQ(tickRestOfDay(*ticking, kToday, 10, 0), c.shots);
}

const std::vector<Alarm> kUnchanged{{"10:00 AM"}};
const std::vector<Alarm> kMovedLater{{"10:05 AM"}};
// The 10:00 alarm moves from slot 0 to slot 1. The new 09:00 item is already past when the ticks
// go on at 10:00 and must not ring.
const std::vector<Alarm> kSortedBehind{{"09:00 AM"}, {"10:00 AM"}};
// Two items with the same time, of which only one was answered: slot 0 stays silent and slot 1
// rings.
const std::vector<Alarm> kAnotherAtTen{{"10:00 AM"}, {"10:00 AM"}};

// Both calendar roads must give the same result for each change. An alarm moved to 10:05 counts as
// not yet answered and rings there.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorAnswered,
    testing::Values(
        AnsweredCase{"LoadedAgainUnchanged", Road::loadedAgain, kUnchanged, {}},
        AnsweredCase{"LoadedAgainMovedLater", Road::loadedAgain, kMovedLater, {{0, 10, 5}}},
        AnsweredCase{"LoadedAgainSortedBehind", Road::loadedAgain, kSortedBehind, {}},
        AnsweredCase{"LoadedAgainAnotherAtTen", Road::loadedAgain, kAnotherAtTen, {{1, 10, 0}}},
        AnsweredCase{"RereadUnchanged", Road::tableReread, kUnchanged, {}},
        AnsweredCase{"RereadMovedLater", Road::tableReread, kMovedLater, {{0, 10, 5}}},
        AnsweredCase{"RereadSortedBehind", Road::tableReread, kSortedBehind, {}},
        AnsweredCase{"RereadAnotherAtTen", Road::tableReread, kAnotherAtTen, {{1, 10, 0}}},
        AnsweredCase{"Activated", Road::activated, kUnchanged, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A snooze chosen before the answer still comes at its time after the window
// was loaded again, and once answered in its own minute it does not come twice.
TEST_F(Monitor, SnoozedAlarmComesAtItsTimeOnceAcrossLoads) {
    // Three monitors in turn share one table and one set of marks, as when the window is unloaded
    // and loaded again. At 10:00:30 the second must stay silent, since the snooze has moved the
    // alarm to 10:10. The third starts within 10:10, after the answer, and must not ring again.
    writeDay(dir, kToday, {{"10:00 AM"}});
    monitor.startAlarmMonitor(kToday);
    ASSERT_EQ(monitor.alarmTick(at(kToday, 10, 0, 0)).firings.size(), 1u);
    monitor.setSnooze(10);
    monitor.alarmAnswered(0);

    td::AlarmMonitor again{table, marks, dir.path()};
    again.startAlarmMonitor(kToday);
    ASSERT_TRUE(again.alarmTick(at(kToday, 10, 0, 30)).firings.empty());
    ASSERT_TRUE(again.alarmTick(at(kToday, 10, 9, 59)).firings.empty());
    ASSERT_EQ(again.alarmTick(at(kToday, 10, 10, 0)).firings.size(), 1u);
    again.alarmAnswered(0);

    td::AlarmMonitor third{table, marks, dir.path()};
    third.startAlarmMonitor(kToday);
    EXPECT_TRUE(tickRestOfDay(third, kToday, 10, 10).empty());
}

// The calendar sorted today's items and moved their snoozes along in memory;
// the window loaded again the same day keeps them and stores them so.
TEST_F(Monitor, LoadedAgainTheSameDayKeepsTheSnoozesItHoldsAndStoresThem) {
    // The start must trust the marks in memory over the file when both are of the same day. Taking
    // the file's word would put the snooze on the wrong alarm.
    writeDay(dir, kToday, {{"10:00 AM"}, {"10:30 AM"}});
    monitor.startAlarmMonitor(kToday);
    ASSERT_EQ(monitor.alarmTick(at(kToday, 10, 0, 0)).firings.size(), 1u);
    monitor.setSnooze(10);
    monitor.alarmAnswered(0);

    writeDay(dir, kToday, {{"10:30 AM"}, {"10:00 AM"}});
    // Does by hand what the calendar does when it sorts. alarmAdj.cdy still has the 10 in slot 0,
    // so until the next start memory and file disagree.
    std::swap(marks.snoozeMinutes[0], marks.snoozeMinutes[1]);
    td::loadAlarmTable(table, dir.path(), kToday);
    td::AlarmMonitor again{table, marks, dir.path()};
    again.startAlarmMonitor(kToday);
    EXPECT_EQ(marks.snoozeMinutes[0], 0);
    EXPECT_EQ(marks.snoozeMinutes[1], 10);
    // Read back into marks of its own, to show that the start wrote the moved snoozes to disk as
    // well.
    td::AlarmMarks stored;
    td::alarmAdjustget(stored, dir.path());
    EXPECT_EQ(stored.snoozeMinutes, marks.snoozeMinutes);
    EXPECT_EQ(td::readStoredDay(dir.path()), kToday);
    // Slot 1 comes at 10:00 + 10 minutes and slot 0 at its own 10:30. With the snooze left in slot
    // 0 the shots would be 10:00 and 10:40.
    EXPECT_EQ(tickRestOfDay(again, kToday, 10, 0), (std::vector<Shot>{{1, 10, 10}, {0, 10, 30}}));
}

// ready, loops and exists go in; kind and beeps are the answer expected for them.
struct SoundCase {
    const char* name;
    bool ready;
    int loops;
    bool exists;
    td::SoundStart::Kind kind;
    int beeps;
    friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
};

class SoundStartRule : public testing::TestWithParam<SoundCase> {};

// Only the decision is tested: startAlarmSound returns what to do, and nothing is played here.
TEST_P(SoundStartRule, PlaysBeepsOrStaysSilent) {
    const auto& c = GetParam();
    const td::SoundStart s = td::startAlarmSound(c.ready, c.loops, c.exists);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.beeps, c.beeps);
}

using K = td::SoundStart::Kind;
// A missing file is made up for with one beep per loop, 3 for 3. Not being ready, or a loop count
// of zero or less, means silence whether or not the file exists, so a negative count never reaches
// beeps.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundStartRule,
    testing::Values(SoundCase{"Plays", true, 10, true, K::play, 0},
                    SoundCase{"MissingFileBeeps", true, 3, false, K::beep, 3},
                    SoundCase{"ZeroLoopsSilent", true, 0, true, K::nothing, 0},
                    SoundCase{"ZeroLoopsNoBeep", true, 0, false, K::nothing, 0},
                    SoundCase{"NegativeLoops", true, -4, false, K::nothing, 0},
                    SoundCase{"NotReady", false, 10, true, K::nothing, 0},
                    SoundCase{"NotReadyNoBeep", false, 10, false, K::nothing, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// soundFinished is asked after each play and says whether to play again, counting in the variable
// passed to it. For 3 loops it answers yes at counts 1 and 2, then no, which makes 3 plays with
// the first one. It sets the count back to 0 so the next alarm starts afresh.
TEST(SoundRun, PlaysAlarmLoopsTimesInAllAndResets) {
    for (int loops : {1, 2, 10}) {
        int repeatCount = 0;
        int plays = 1; // the start
        std::vector<int> counts;
        while (td::soundFinished(repeatCount, loops)) {
            ++plays;
            counts.push_back(repeatCount);
            // Ends the test if soundFinished keeps saying yes, instead of looping for ever.
            ASSERT_LE(plays, loops) << "the run does not end";
        }
        EXPECT_EQ(plays, loops);
        EXPECT_EQ(repeatCount, 0);
        // The count goes up by one for each repeat, so it reads 1, 2 and so on up to loops - 1;
        // with a single loop the list is empty.
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
    }
}

} // namespace
