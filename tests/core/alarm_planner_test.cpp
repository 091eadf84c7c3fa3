// The monitor's wake-up planner: its answers in plain and daylight-saving
// days, and whole simulated days where waking only when planned fires exactly
// what ticking every second fires.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "alarms/alarm_files.h"
#include "alarms/alarm_monitor.h"
#include "alarms/alarm_planner.h"
#include "alarms/due_rule.h"
#include "model/dates.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/temp_folder.h"

namespace {

// Subtracting this from a dateSerial value leaves whole days since the Unix epoch, so 12 May 2026,
// serial 46154, becomes day 20585.
constexpr int kUnixEpochSerial = 25569; // 1 January 1970

// Plain arithmetic that asks no time zone. The wake cases need that: their tables are built
// outside the test body, before its TimeZoneGuard exists, and must name the same instants whatever
// zone the process starts in.
std::time_t utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return static_cast<std::time_t>(td::dateSerial(y, mo, d) - kUnixEpochSerial) * 86400 +
           h * 3600 + mi * 60 + s;
}

// Reads the zone in force at the call, so a TimeZoneGuard has to be alive. The mapping is not
// reversible on the day clocks go back: in Berlin on 25 October 2026 both 00:30 and 01:30 UTC come
// out as 02:30.
td::LocalTime localOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {td::dateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), tm.tm_hour, tm.tm_min,
            tm.tm_sec};
}

// The opposite direction of localOf, also under the zone in force. mktime normalises fields out of
// range, so a caller may pass d + 1 on the last day of a month.
std::time_t localTime(int y, int mo, int d, int h, int mi, int s = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value makes mktime work out for itself whether daylight-saving time applies; 0 or
    // 1 would assert one or the other and could shift the result by an hour.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// One alarm as a test states it. The defaults describe an armed, unfired alarm without snooze, so
// a case needs to list only the fields up to the last one that differs.
struct Slot {
    std::string timeText;
    int snooze = 0;
    bool fired = false;
    bool snoozeDone = false;
    bool on = true;
};

// Slot s of the table and index s of the marks describe the same alarm, so both are cleared and
// filled together. The entries are indexed without being grown: slots must not hold more items
// than the table has room for.
void fill(td::AlarmTable& table, td::AlarmMarks& marks, const std::vector<Slot>& slots) {
    table = {};
    marks = {};
    for (std::size_t s = 0; s < slots.size(); ++s) {
        // Armed is written as -1, not 1.
        table.entries[s].alarmOn = slots[s].on ? -1 : 0;
        table.entries[s].alarmTimeText = slots[s].timeText;
        marks.snoozeMinutes[s] = static_cast<std::int16_t>(slots[s].snooze);
        marks.firedMark[s] = slots[s].fired;
        marks.snoozeDone[s] = slots[s].snoozeDone;
    }
    // The count decides how many entries are considered; entries from there on are ignored even if
    // they hold text.
    table.count = static_cast<int>(slots.size());
}

struct DueCase {
    const char* name;
    Slot slot;
    std::optional<td::DueMinute> due;
    // googletest finds this by argument-dependent lookup and uses it to show a parameter by its
    // name; a struct without a printer would be shown as raw bytes.
    friend void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
};

class SlotDue : public testing::TestWithParam<DueCase> {};

// The due minute is the alarm time plus the snooze while that snooze is still pending, and its
// hour is not wrapped at 24: 11:50 PM plus 15 gives 24:05. 32767 minutes are 546 hours and 7
// minutes, so 09:00 becomes 555:07. Once the snooze is done, or if it is negative, the plain alarm
// time counts.
TEST_P(SlotDue, AlarmTimePlusPendingSnooze) {
    td::AlarmTable table;
    td::AlarmMarks marks;
    fill(table, marks, {GetParam().slot});
    const auto due = td::slotDueMinute(table, marks, 0);
    // Must stop the test on a mismatch, since the block below dereferences both optionals after
    // testing just one of them.
    ASSERT_EQ(due.has_value(), GetParam().due.has_value());
    if (due) {
        EXPECT_EQ(due->hour, GetParam().due->hour);
        EXPECT_EQ(due->minute, GetParam().due->minute);
    }
    EXPECT_FALSE(td::slotDueMinute(table, marks, 1)); // beyond the items read
    EXPECT_FALSE(td::slotDueMinute(table, marks, -1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotDue,
    testing::Values(DueCase{"Plain", {"09:00 AM"}, td::DueMinute{9, 0}},
                    DueCase{"NoonHour", {"12:05 PM"}, td::DueMinute{12, 5}},
                    DueCase{"Pending", {"09:00 AM", 10}, td::DueMinute{9, 10}},
                    DueCase{"CarryIntoNextHour", {"12:50 PM", 15}, td::DueMinute{13, 5}},
                    DueCase{"PastMidnight", {"11:50 PM", 15}, td::DueMinute{24, 5}},
                    DueCase{"SnoozeDone", {"09:00 AM", 10, true, true}, td::DueMinute{9, 0}},
                    DueCase{"NegativeSnoozeIgnored", {"09:00 AM", -5}, td::DueMinute{9, 0}},
                    DueCase{"HugeSnooze", {"09:00 AM", 32767}, td::DueMinute{9 + 546, 7}},
                    DueCase{"AlarmOff", {"09:00 AM", 0, false, false, false}, std::nullopt},
                    DueCase{"NoTime", {"        "}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The one due rule: which slots wait, and for which minute of the day.
TEST(WaitingSlots, ArmedUnfiredSlotsWithTheirDueMinutes) {
    td::AlarmTable table;
    td::AlarmMarks marks;
    fill(table, marks,
         {{"09:00 AM"},                         // 0 waits for 9:00
          {"09:05 AM", 0, true},                // 1 fired: has had its minute
          {"09:10 AM", 10, true},               // 2 fired, snooze pending: waits for 9:20
          {"09:15 AM", 0, false, false, false}, // 3 not armed
          {"        "},                         // 4 no readable time
          {"11:50 PM", 15},                     // 5 snoozed past the end of the day
          {"10:00 AM", 5, true, true},          // 6 snoozed alarm come: done
          {"12:30 AM", 5, false, true}});       // 7 snooze done, unfired: its alarm time
    std::vector<std::string> got;
    // Each waiting slot is flattened to one line of text, so a failure prints readable values and
    // the order of the slots is checked as well.
    for (const td::WaitingSlot& w : td::waitingSlots(table, marks))
        got.push_back(std::to_string(w.slot) + " " + std::to_string(w.due.hour) + ":" +
                      std::to_string(w.due.minute) + " " +
                      (w.minuteOfDay ? std::to_string(*w.minuteOfDay) : std::string("none")));
    // Slot 5 still waits, but 24:05 would be minute 1445 and a day ends at 1439, so it carries no
    // minuteOfDay. Slot 2 shows that a fired mark does not end the waiting while a snooze is
    // pending: 9:10 plus 10 is minute 560.
    EXPECT_EQ(got,
              (std::vector<std::string>{"0 9:0 540", "2 9:20 560", "5 24:5 none", "7 0:30 30"}));
    // Slots past the items read never wait.
    table.count = 1;
    EXPECT_EQ(td::waitingSlots(table, marks).size(), 1u);
}

// Both now and wake are absolute instants, which keeps the two passes through a repeated local
// hour apart where a local time could not.
struct WakeCase {
    const char* name;
    const char* tz;
    std::time_t now;
    std::vector<Slot> slots;
    std::time_t wake;
    friend void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }
};

class NextWake : public testing::TestWithParam<WakeCase> {};

// With no slot left for today the answer is the next local midnight, which closes a 23-hour day at
// 22:00 UTC in Berlin's spring case. In autumn a local minute can lie ahead again: at 00:40 UTC,
// 02:40 summer time, an unfired 02:20 is past in the first pass but returns at 01:20 UTC. A minute
// due right now and unfired yields now itself.
TEST_P(NextWake, EarliestMomentATickCanChangeSomething) {
    tdtest::TimeZoneGuard zone(GetParam().tz);
    td::AlarmTable table;
    td::AlarmMarks marks;
    fill(table, marks, GetParam().slots);
    EXPECT_EQ(td::nextWakeTime(table, marks, GetParam().now), GetParam().wake);
}

// Berlin 2026: 29 March 02:00 CET -> 03:00 CEST (01:00 UTC); 25 October
// 03:00 CEST -> 02:00 CET (01:00 UTC).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, NextWake,
    testing::Values(
        WakeCase{"NothingArmedSleepsToMidnight", "UTC", utc(2026, 5, 12, 8, 0), {}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"FirstSecondOfTheDueMinute", "UTC", utc(2026, 5, 12, 8, 0, 30), {{"09:00 AM"}}, utc(2026, 5, 12, 9, 0)},
        WakeCase{"EarliestSlot", "UTC", utc(2026, 5, 12, 8, 0), {{"10:00 AM"}, {"09:30 AM"}, {"9:45 PM"}}, utc(2026, 5, 12, 9, 30)},
        WakeCase{"DueNowAndUnfired", "UTC", utc(2026, 5, 12, 9, 0, 45), {{"09:00 AM"}}, utc(2026, 5, 12, 9, 0, 45)},
        WakeCase{"DueNowButFired", "UTC", utc(2026, 5, 12, 9, 0, 45), {{"09:00 AM", 0, true}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"PastMinuteNotLate", "UTC", utc(2026, 5, 12, 9, 1), {{"09:00 AM"}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"PendingSnoozeOfAFiredSlot", "UTC", utc(2026, 5, 12, 9, 5), {{"09:00 AM", 10, true}}, utc(2026, 5, 12, 9, 10)},
        WakeCase{"SnoozeThatHasCome", "UTC", utc(2026, 5, 12, 9, 12), {{"09:00 AM", 10, true, true}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"SnoozeAlreadyPast", "UTC", utc(2026, 5, 12, 9, 12), {{"09:00 AM", 5, true}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"SnoozePastMidnight", "UTC", utc(2026, 5, 12, 23, 0), {{"11:50 PM", 15, true}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"AlarmOff", "UTC", utc(2026, 5, 12, 8, 0), {{"09:00 AM", 0, false, false, false}}, utc(2026, 5, 13, 0, 0)},
        WakeCase{"GapMinuteSkipped", "Europe/Berlin", utc(2026, 3, 29, 0, 0), {{"02:30 AM"}}, utc(2026, 3, 29, 22, 0)},
        WakeCase{"AfterTheGap", "Europe/Berlin", utc(2026, 3, 29, 0, 0), {{"02:30 AM"}, {"03:30 AM"}}, utc(2026, 3, 29, 1, 30)},
        WakeCase{"RepeatedMinuteFirstPass", "Europe/Berlin", utc(2026, 10, 24, 23, 0), {{"02:30 AM"}}, utc(2026, 10, 25, 0, 30)},
        WakeCase{"RepeatedMinuteFiredInFirstPass", "Europe/Berlin", utc(2026, 10, 25, 0, 40), {{"02:30 AM", 0, true}}, utc(2026, 10, 25, 23, 0)},
        WakeCase{"UnfiredMinuteAgainInSecondPass", "Europe/Berlin", utc(2026, 10, 25, 0, 40), {{"02:20 AM"}}, utc(2026, 10, 25, 1, 20)},
        WakeCase{"LaterMinuteOfSecondPass", "Europe/Berlin", utc(2026, 10, 25, 1, 40), {{"02:50 AM"}}, utc(2026, 10, 25, 1, 50)},
        WakeCase{"PastInBothPasses", "Europe/Berlin", utc(2026, 10, 25, 1, 40), {{"02:20 AM"}}, utc(2026, 10, 25, 23, 0)},
        WakeCase{"ShortDayMidnight", "Europe/Berlin", utc(2026, 3, 29, 10, 0), {}, utc(2026, 3, 29, 22, 0)},
        WakeCase{"LongDayMidnight", "Europe/Berlin", utc(2026, 10, 25, 12, 0), {}, utc(2026, 10, 25, 23, 0)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// --- whole simulated days ---------------------------------------------------

struct Shot {
    // Holds a firing at the clock's minute, or a missed alarm at the minute it was due.
    int slot, date, hour, minute;
    friend bool operator==(const Shot&, const Shot&) = default;
};

std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << "slot " << s.slot << " on " << s.date << " at " << s.hour << ":" << s.minute;
}

// A day's alarms with two snoozes stored earlier the same day, and two
// snooze choices made while it runs.
struct Day {
    // Members are initialised in declaration order, and monitor is built from the three above it,
    // so it has to stay below them. Each run creates its own Day, which keeps the marks and files
    // of one run out of the other.
    tdtest::TempFolder dir;
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor{table, marks, dir.path()};

    explicit Day(int date) {
        // Deliberately not in time order: slot 8 is due before slot 1, and slots 2 and 3 share a
        // minute. Slot 7 has a readable time but is switched off, so 15:00 must never appear among
        // the firings.
        const char* times[] = {"01:30 AM", "02:30 AM", "09:00 AM", "09:00 AM", "10:00 AM",
                               "11:59 PM", "11:50 PM", "03:00 PM", "02:15 AM"};
        std::vector<tdtest::DayItem> items;
        for (int s = 0; s < 9; ++s)
            items.push_back({.times = "07:00 AM", .alarmOn = s != 7, .alarmTime = times[s]});
        // The day file, the stored snoozes and today's date all go to the folder before
        // startAlarmMonitor runs, because nothing else here puts alarms into table and marks.
        tdtest::writeDayFile(dir.path(), date, items);
        td::AlarmMarks stored;
        stored.snoozeMinutes[4] = 10; // 10:00 comes at 10:10
        stored.snoozeMinutes[6] = 15; // 23:50 + 15 lies past the day
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(td::alarmAdjustWrite(stored, dir.path()));
        EXPECT_TRUE(td::storeToday(dir.path(), date));
        monitor.startAlarmMonitor(date);
    }

    // Firings go to shots; alarms told missed to missed, at their due minute.
    void tick(std::time_t t, std::vector<Shot>& shots) {
        // A firing is recorded at the minute the clock shows, so one that came late would differ
        // from the expected list. Missed alarms are recorded by due minute instead, because the
        // two runs tick at different moments and could not be compared by when they were told.
        const td::LocalTime now = localOf(t);
        const td::TickOutcome out = monitor.alarmTick(now);
        for (const auto& f : out.firings)
            shots.push_back({f.slot, now.date, now.hour, now.minute});
        for (const auto& m : out.missed)
            missed.push_back({m.slot, m.date, m.minuteOfDay / 60, m.minuteOfDay % 60});
    }
    std::vector<Shot> missed;
};

// Both runs look at just the next choice in the list, so choices must be listed in rising order of
// time.
struct Choice {
    std::time_t at;
    int minutes;
};

struct SimCase {
    const char* name;
    const char* tz;
    int y, m, d;
    // Compared as a sequence, so entries stand in the order they fire; slots of the same minute
    // come in slot order.
    std::vector<std::pair<int, int>> expected; // (slot, hour * 100 + minute)
    std::vector<std::pair<int, int>> missed;   // told, not shown: (slot, due hour * 100 + minute)
    friend void PrintTo(const SimCase& c, std::ostream* os) { *os << c.name; }
};

class WholeDay : public testing::TestWithParam<SimCase> {};

// The choice at 9:02:17 goes to slot 3, the last one shown, and brings it back at 9:10. Slot 4
// first comes at 10:10 through its stored snooze; the choice of 15 minutes then counts from its
// alarm time, not from that firing, and gives 10:15.
TEST_P(WholeDay, WakingWhenPlannedFiresWhatTickingEverySecondFires) {
    const SimCase& c = GetParam();
    tdtest::TimeZoneGuard zone(c.tz);
    const int date = td::dateSerial(c.y, c.m, c.d);
    const std::time_t start = localTime(c.y, c.m, c.d, 0, 0);
    // Taken as the next local midnight and not as start plus 86400, since the Berlin days last 23
    // and 25 hours.
    const std::time_t end = localTime(c.y, c.m, c.d + 1, 0, 0);
    // Snoozes chosen for the slot shown: the second 09:00 item, then the 10:00 one.
    const std::vector<Choice> choices{{localTime(c.y, c.m, c.d, 9, 2, 17), 10},
                                      {localTime(c.y, c.m, c.d, 10, 12, 40), 15}};

    std::vector<Shot> everySecond, everySecondMissed;
    {
        Day day(date);
        std::size_t next = 0;
        for (std::time_t t = start; t <= end; ++t) {
            // The choice is applied before the tick of the same second; the planned run below
            // keeps the same order.
            if (next < choices.size() && choices[next].at == t)
                day.monitor.setSnooze(choices[next++].minutes);
            day.tick(t, everySecond);
        }
        everySecondMissed = day.missed;
    }

    std::vector<Shot> planned, plannedMissed;
    int wakes = 0;
    {
        Day day(date);
        std::size_t next = 0;
        std::time_t t = start;
        std::time_t lastTick = start;
        // Planning starts from a monitor that has ticked once, as the every-second run also does
        // at start.
        day.tick(t, planned);
        while (true) {
            // Asked anew on every round, because each tick and each snooze choice changes the
            // marks the answer depends on.
            const std::time_t wake = td::nextWakeTime(day.table, day.marks, t);
            // A choice that falls before the planned wake moves the time to that choice without a
            // tick and plans again. At 9:02:17 the plan was 10:10 for slot 4; the new snooze makes
            // it 9:10, which would otherwise be slept through.
            if (next < choices.size() && choices[next].at <= wake) {
                t = choices[next].at;
                day.monitor.setSnooze(choices[next++].minutes);
                continue;
            }
            // Strictly later, as the planner may answer with its own now for a minute still
            // unfired. If a tick did not use up that minute, this loop would never end. lastTick
            // does not move on a choice, so a wake at the very second of a choice is allowed.
            ASSERT_GT(wake, lastTick) << "planned a wake that was already ticked";
            // A wake at end itself is still ticked, matching the inclusive bound of the
            // every-second loop.
            if (wake > end)
                break;
            t = lastTick = wake;
            day.tick(t, planned);
            // The first tick at start is not counted. In the UTC case nine firings need eight
            // wakes, as slots 2 and 3 share 09:00, and midnight makes nine, within the limit of
            // ten.
            ++wakes;
        }
        plannedMissed = day.missed;
    }

    std::vector<Shot> expected;
    for (const auto& [slot, hm] : c.expected)
        expected.push_back({slot, date, hm / 100, hm % 100});
    // Checked against the written list first, so that the comparison after it cannot pass merely
    // because both runs are wrong in the same way.
    EXPECT_EQ(everySecond, expected);
    EXPECT_EQ(planned, everySecond);
    // Ticking once a second misses nothing but minutes the clock skips; the
    // planned wakes tell the same ones.
    std::vector<Shot> expectedMissed;
    for (const auto& [slot, hm] : c.missed)
        expectedMissed.push_back({slot, date, hm / 100, hm % 100});
    EXPECT_EQ(everySecondMissed, expectedMissed);
    EXPECT_EQ(plannedMissed, everySecondMissed);
    // One wake per due minute and the next midnight, nothing in between.
    EXPECT_LE(wakes, static_cast<int>(expected.size()) + 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Days, WholeDay,
    testing::Values(
        SimCase{"Utc", "UTC", 2026, 5, 12, {{0, 130}, {8, 215}, {1, 230}, {2, 900}, {3, 900}, {3, 910}, {4, 1010}, {4, 1015}, {5, 2359}}, {}},
        // 02:15 and 02:30 do not exist that day: never shown, told.
        SimCase{"BerlinSpringForward", "Europe/Berlin", 2026, 3, 29, {{0, 130}, {2, 900}, {3, 900}, {3, 910}, {4, 1010}, {4, 1015}, {5, 2359}}, {{1, 230}, {8, 215}}},
        // 02:15 and 02:30 occur twice and fire once.
        SimCase{"BerlinFallBack", "Europe/Berlin", 2026, 10, 25, {{0, 130}, {8, 215}, {1, 230}, {2, 900}, {3, 900}, {3, 910}, {4, 1010}, {4, 1015}, {5, 2359}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ClockJump, AMinuteSleptThroughIsNotShownLate) {
    tdtest::TimeZoneGuard zone("UTC");
    tdtest::TempFolder dir;
    const int date = td::dateSerial(2026, 5, 12);
    tdtest::writeDayFile(dir.path(), date,
                         {{.times = "10:00 AM", .alarmOn = true, .alarmTime = "10:00 AM"},
                          {.times = "10:00 AM", .alarmOn = true, .alarmTime = "10:08 AM"}});
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor(table, marks, dir.path());
    monitor.startAlarmMonitor(date);

    EXPECT_TRUE(monitor.alarmTick(localOf(utc(2026, 5, 12, 9, 59))).firings.empty());
    // The plan was right before the sleep; what follows is only about a tick that arrives after
    // the planned moment.
    EXPECT_EQ(td::nextWakeTime(table, marks, utc(2026, 5, 12, 9, 59)), utc(2026, 5, 12, 10, 0));

    // The machine slept through 10:00 and wakes at 10:07.
    const std::time_t woke = utc(2026, 5, 12, 10, 7, 12);
    // Slot 0 is still unfired, but firing needs the clock to be in the due minute itself, and
    // 10:07 is not 10:00.
    EXPECT_TRUE(monitor.alarmTick(localOf(woke)).firings.empty());
    // The unfired 10:00 must not hold the planner at the present moment either; it goes on to slot
    // 1 at 10:08.
    const std::time_t wake = td::nextWakeTime(table, marks, woke);
    EXPECT_EQ(wake, utc(2026, 5, 12, 10, 8));
    const auto out = monitor.alarmTick(localOf(wake));
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(out.firings.size(), 1u);
    EXPECT_EQ(out.firings[0].slot, 1);
}

} // namespace

namespace {

// The monitor's own nextWakeTime adds a check to the planning: if the given time falls on a date
// other than that of the last tick, it returns that time unchanged, asking for a tick at once.
TEST(MonitorWake, ADateTheLastTickDidNotSeeTicksAtOnce) {
    tdtest::TimeZoneGuard zone("UTC");
    tdtest::TempFolder dir;
    const int may12 = td::dateSerial(2026, 5, 12);
    for (int date : {may12, may12 + 1})
        tdtest::writeDayFile(dir.path(), date,
                             {{.times = "07:00 AM",
                               .alarmOn = true,
                               .alarmTime = date == may12 ? "09:00 AM" : "08:00 AM"}});
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor(table, marks, dir.path());
    monitor.startAlarmMonitor(may12);
    // startAlarmMonitor has read the day but does not count as a tick, so the answer is still the
    // moment asked about.
    EXPECT_EQ(monitor.nextWakeTime(utc(2026, 5, 12, 6, 0)), utc(2026, 5, 12, 6, 0)); // no tick yet

    monitor.alarmTick(localOf(utc(2026, 5, 12, 6, 0)));
    EXPECT_EQ(monitor.nextWakeTime(utc(2026, 5, 12, 6, 0, 30)), utc(2026, 5, 12, 9, 0));

    // The clock is set to the next morning: today's 08:00 is in another table.
    const std::time_t set = utc(2026, 5, 13, 7, 0);
    // The table still holds 12 May with its 09:00, so a plan made from it could not know of the
    // 08:00 alarm of 13 May.
    EXPECT_EQ(monitor.nextWakeTime(set), set);
    // This tick brings in the new day's table, after which planning gives a real wake again.
    monitor.alarmTick(localOf(set));
    EXPECT_EQ(monitor.nextWakeTime(set), utc(2026, 5, 13, 8, 0));
}

} // namespace
