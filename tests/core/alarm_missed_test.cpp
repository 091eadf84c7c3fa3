// Missed alarms: an armed alarm whose minute went by with no tick of the
// monitor (the machine slept, the clock was set forward, the calendar held the
// monitor unloaded) is told once and never shown late; one whose minute is
// current, or was passed by normal ticking, is not missed.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "alarms/alarm_files.h"
#include "alarms/alarm_monitor.h"
#include "alarms/missed_alarms.h"
#include "model/dates.h"
#include "support/day_file_builder.h"
#include "support/temp_folder.h"

namespace {

const int kDay = td::dateSerial(2026, 5, 12);

// One tick: days after kDay, hour, minute, second.
struct Tick {
    int day, hour, minute, second;
};

// What a run of ticks showed and told: "F 0 10:00" for slot 0 fired at 10:00,
// "M 0 10:00 on 1" for slot 0's 10:00 told missed at tick 1 (the tick's index).
std::vector<std::string> runTicks(td::AlarmMonitor& monitor, const std::vector<Tick>& ticks) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        const td::TickOutcome out = monitor.alarmTick({kDay + t.day, t.hour, t.minute, t.second});
        for (const td::MissedAlarm& m : out.missed) {
            char text[64];
            std::snprintf(text, sizeof text, "M %d %02d:%02d%s on %zu", m.slot, m.minuteOfDay / 60,
                          m.minuteOfDay % 60, m.date == kDay ? "" : " next day", i);
            seen.emplace_back(text);
        }
        for (const td::AlarmFiring& f : out.firings) {
            char text[64];
            std::snprintf(text, sizeof text, "F %d %02d:%02d", f.slot, t.hour, t.minute);
            seen.emplace_back(text);
        }
    }
    return seen;
}

struct MissedCase {
    const char* name;
    std::vector<std::string> alarms; // alarm times of today's items, all armed
    int storedSnooze;                // minutes for slot 0 from earlier today; 0 for none
    std::vector<Tick> ticks;
    std::vector<std::string> expected;
    friend void PrintTo(const MissedCase& c, std::ostream* os) { *os << c.name; }
};

class Missed : public testing::TestWithParam<MissedCase> {};

TEST_P(Missed, ToldOnceNeverShownLate) {
    const MissedCase& c = GetParam();
    tdtest::TempFolder dir;
    std::vector<tdtest::DayItem> items;
    for (const std::string& a : c.alarms)
        items.push_back({.alarmOn = true, .alarmTime = a, .note = "note"});
    tdtest::writeDayFile(dir.path(), kDay, items);
    tdtest::writeDayFile(dir.path(), kDay + 1,
                         {{.alarmOn = true, .alarmTime = "07:00 AM", .note = "next"}});
    if (c.storedSnooze > 0) {
        td::AlarmMarks stored;
        stored.snoozeMinutes[0] = static_cast<std::int16_t>(c.storedSnooze);
        ASSERT_TRUE(td::alarmAdjustWrite(stored, dir.path()));
        ASSERT_TRUE(td::storeToday(dir.path(), kDay));
    }
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor(table, marks, dir.path());
    monitor.startAlarmMonitor(kDay);
    EXPECT_EQ(runTicks(monitor, c.ticks), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Missed,
    testing::Values(
        MissedCase{"SleptThroughTheMinute",
                   {"10:00 AM", "10:08 AM"},
                   0,
                   {{0, 9, 59, 0}, {0, 10, 7, 12}, {0, 10, 8, 0}, {0, 10, 30, 0}},
                   {"M 0 10:00 on 1", "F 1 10:08"}},
        MissedCase{"ClockSetForwardOverSeveral",
                   {"10:00 AM", "09:30 AM", "11:00 AM", "11:45 AM"},
                   0,
                   {{0, 9, 0, 0}, {0, 11, 0, 30}, {0, 11, 5, 0}},
                   {"M 0 10:00 on 1", "M 1 09:30 on 1", "F 2 11:00"}},
        // Waking in the alarm's own minute shows it: due, not missed.
        MissedCase{"WokeInTheMinute",
                   {"10:00 AM"},
                   0,
                   {{0, 9, 0, 0}, {0, 10, 0, 59}, {0, 10, 1, 0}},
                   {"F 0 10:00"}},
        // Ticks a second apart across the minutes: nothing goes by unseen.
        MissedCase{"NormalTickingAcrossTheMinute",
                   {"10:00 AM", "10:01 AM"},
                   0,
                   {{0, 9, 59, 59}, {0, 10, 0, 0}, {0, 10, 0, 59}, {0, 10, 1, 0}, {0, 10, 2, 0}},
                   {"F 0 10:00", "F 1 10:01"}},
        // The minute right before the current one went by without a tick.
        MissedCase{"JustTheMinuteBefore",
                   {"10:00 AM"},
                   0,
                   {{0, 9, 59, 59}, {0, 10, 1, 0}},
                   {"M 0 10:00 on 1"}},
        // A pending snooze is missed at alarm time + snooze, and the original
        // minute it replaced is not.
        MissedCase{"PendingSnoozeMissed",
                   {"10:00 AM"},
                   10,
                   {{0, 9, 0, 0}, {0, 10, 30, 0}, {0, 11, 0, 0}},
                   {"M 0 10:10 on 1"}},
        MissedCase{
            "SnoozePastMidnightNeverMissed", {"11:50 PM"}, 15, {{0, 23, 40, 0}, {1, 0, 10, 0}}, {}},
        // The clock set back tells nothing; the minute then comes and fires.
        MissedCase{"ClockSetBack",
                   {"10:00 AM"},
                   0,
                   {{0, 9, 40, 0}, {0, 8, 0, 0}, {0, 9, 59, 0}, {0, 10, 0, 0}},
                   {"F 0 10:00"}},
        // Alarms that passed before the first tick of the run were never
        // watched: a start late in the day tells nothing.
        MissedCase{"BeforeTheFirstTick", {"10:00 AM"}, 0, {{0, 11, 0, 0}, {0, 11, 30, 0}}, {}},
        // Asleep overnight: the evening's alarm of the day before and the
        // morning's of the new day.
        MissedCase{"SleptOvernight",
                   {"08:00 PM", "09:00 AM"},
                   0,
                   {{0, 17, 0, 0}, {1, 8, 0, 0}},
                   {"M 0 20:00 on 1", "M 0 07:00 next day on 1"}},
        // Midnight's own tick after the last alarm of the day tells nothing.
        MissedCase{"MidnightAfterTheDay",
                   {"11:59 PM"},
                   0,
                   {{0, 23, 59, 0}, {1, 0, 0, 0}, {1, 6, 59, 59}, {1, 7, 0, 0}},
                   {"F 0 23:59", "F 0 07:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

class MissedRun : public testing::Test {
protected:
    tdtest::TempFolder dir;
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor{table, marks, dir.path()};

    void writeToday(const std::vector<tdtest::DayItem>& items) {
        tdtest::writeDayFile(dir.path(), kDay, items);
    }
    std::vector<std::string> ticks(const std::vector<Tick>& list) {
        return runTicks(monitor, list);
    }
};

TEST_F(MissedRun, BecomingActiveDoesNotMakeAShownAlarmMissed) {
    // Becoming active clears the fired marks; an alarm shown in its minute and
    // snoozed is still no missed alarm once its minutes are past.
    writeToday({{.alarmOn = true, .alarmTime = "10:00 AM"}});
    monitor.startAlarmMonitor(kDay);
    EXPECT_EQ(ticks({{0, 9, 59, 0}, {0, 10, 0, 0}}), std::vector<std::string>{"F 0 10:00"});
    monitor.clearFiredMarks();
    EXPECT_EQ(ticks({{0, 10, 0, 1}}), std::vector<std::string>{"F 0 10:00"});
    monitor.setSnooze(5);
    monitor.clearFiredMarks();
    EXPECT_EQ(ticks({{0, 10, 1, 0}, {0, 10, 5, 0}}), std::vector<std::string>{"F 0 10:05"});
    monitor.clearFiredMarks();
    // Hidden, the monitor sleeps to midnight; the day's minutes are all past.
    EXPECT_TRUE(ticks({{0, 10, 6, 0}, {0, 23, 0, 0}}).empty());
}

TEST_F(MissedRun, EachToldOnceThoughTheMinuteComesRoundAgain) {
    writeToday({{.alarmOn = true, .alarmTime = "10:00 AM"}});
    monitor.startAlarmMonitor(kDay);
    EXPECT_EQ(ticks({{0, 9, 0, 0}, {0, 10, 30, 0}}), std::vector<std::string>{"M 0 10:00 on 1"});
    // The window became active for another alarm, the clock went back, and
    // the machine slept over 10:00 once more.
    monitor.clearFiredMarks();
    EXPECT_TRUE(ticks({{0, 9, 30, 0}, {0, 10, 20, 0}}).empty());
}

TEST_F(MissedRun, CalendarHeldTheMonitorUnloaded) {
    // The alarm window is unloaded while the calendar is open, and loaded
    // again when it closes: a new monitor over the run's table and marks.
    writeToday({{.alarmOn = true, .alarmTime = "10:00 AM", .note = "Dentist"},
                {.alarmOn = true, .alarmTime = "10:40 AM", .note = "Call back"}});
    monitor.startAlarmMonitor(kDay);
    EXPECT_TRUE(ticks({{0, 9, 0, 0}}).empty());

    // Meanwhile the calendar armed a third item, due while it was open.
    writeToday({{.alarmOn = true, .alarmTime = "10:00 AM", .note = "Dentist"},
                {.alarmOn = true, .alarmTime = "10:40 AM", .note = "Call back"},
                {.alarmOn = true, .alarmTime = "10:15 AM", .note = "Parcel"}});
    td::AlarmMonitor reloaded(table, marks, dir.path());
    reloaded.startAlarmMonitor(kDay);
    EXPECT_EQ(runTicks(reloaded, {{0, 10, 40, 3}, {0, 10, 40, 4}, {0, 10, 41, 0}}),
              (std::vector<std::string>{"M 0 10:00 on 0", "M 2 10:15 on 0", "F 1 10:40"}));
}

TEST_F(MissedRun, PlannedWakeAfterTheClockIsSetForward) {
    tdtest::TimeZoneGuard zone("UTC");
    writeToday(
        {{.alarmOn = true, .alarmTime = "10:00 AM"}, {.alarmOn = true, .alarmTime = "11:00 AM"}});
    monitor.startAlarmMonitor(kDay);
    const auto utc = [](int h, int m, int s) {
        return static_cast<std::time_t>(kDay - 25569) * 86400 + h * 3600 + m * 60 + s;
    };
    monitor.alarmTick({kDay, 9, 0, 0});
    EXPECT_EQ(monitor.nextWakeTime(utc(9, 0, 1)), utc(10, 0, 0));
    // Set forward into 10:00: due now.
    EXPECT_EQ(monitor.nextWakeTime(utc(10, 0, 30)), utc(10, 0, 30));
    // Set forward past 10:00: tick at once to tell it, then sleep to 11:00.
    EXPECT_EQ(monitor.nextWakeTime(utc(10, 30, 0)), utc(10, 30, 0));
    const td::TickOutcome out = monitor.alarmTick({kDay, 10, 30, 0});
    ASSERT_EQ(out.missed.size(), 1u);
    EXPECT_TRUE(out.firings.empty());
    EXPECT_EQ(monitor.nextWakeTime(utc(10, 30, 0)), utc(11, 0, 0));
}

TEST(MissedLines, TimeAndNoteOfEach) {
    const std::string blanks(300, ' ');
    const std::vector<td::MissedAlarm> missed{
        {0, kDay, 600, "10:00 AM", "Dentist at ten" + blanks},
        {3, kDay, 1305, "9:45 PM ", blanks},
        {1, kDay - 1, 1200, "08:00 PM", "Two\r\nlines" + blanks}};
    EXPECT_EQ(td::missedAlarmLines(missed, kDay),
              (std::vector<std::string>{"10:00 AM - Dentist at ten", "9:45 PM",
                                        "5/11/2026 08:00 PM - Two  lines"}));
}

} // namespace
