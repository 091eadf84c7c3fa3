// The alarm monitor's tick, its day check and the snooze choice.
#include "alarms/alarm_monitor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "alarms/alarm_files.h"
#include "alarms/alarm_planner.h"
#include "alarms/due_rule.h"
#include "model/dates.h"
#include "storage/day_file.h"
#include "storage/file_io.h"

namespace td {
namespace {

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

int snoozeOptionFor(int minutes) {
    switch (minutes) {
    case 5:
        return 0;
    case 10:
        return 1;
    case 15:
        return 2;
    default:
        return -1;
    }
}

bool holdsItem(const AlarmTable& table, int slot, const std::string& times,
               const std::string& alarmTime) {
    return slot >= 0 && slot < std::clamp(table.count, 0, kScheduleSlots) &&
           table.entries[slot].itemTimesText == times &&
           table.entries[slot].alarmTimeText == alarmTime;
}

// The slots that hold an alarm answered in its minute. Each answer covers one
// slot: its own where the item stayed, else the first other that holds the
// item now (the day was sorted anew).
std::array<bool, kScheduleSlots> answeredSlots(const AlarmTable& table, const AlarmMarks& marks) {
    std::array<bool, kScheduleSlots> covered{};
    std::vector<const AnsweredAlarm*> moved;
    for (const AnsweredAlarm& a : marks.answered) {
        if (holdsItem(table, a.slot, a.itemTimesText, a.alarmTimeText) && !covered[a.slot])
            covered[a.slot] = true;
        else
            moved.push_back(&a);
    }
    for (const AnsweredAlarm* a : moved)
        for (int s = 0; s < kScheduleSlots; ++s)
            if (!covered[s] && holdsItem(table, s, a->itemTimesText, a->alarmTimeText)) {
                covered[s] = true;
                break;
            }
    return covered;
}

// The snoozes follow today's items when the calendar sorts them; the file
// follows the snoozes, so that a restart finds each with its item.
void storeMovedSnoozes(const AlarmMarks& marks, const std::string& dataPath, int today) {
    AlarmMarks stored;
    alarmAdjustget(stored, dataPath);
    if (stored.snoozeMinutes != marks.snoozeMinutes)
        (void)storeSnoozes(marks, dataPath, today); // a failure is told by the file layer
}

} // namespace

std::string currentTimeText(int hour, int minute, int second) {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(h12) + ":" + twoDigits(minute) + ":" + twoDigits(second) +
           (hour < 12 ? " AM" : " PM");
}

void newDayReset(AlarmMarks& marks, const std::string& dataPath) {
    marks.firedMark.fill(false);
    marks.snoozeDone.fill(false);
    marks.snoozeMinutes.fill(0);
    (void)removeAlarmAdjust(dataPath); // what cannot go is told by the file layer
}

void checkStoredDay(AlarmMarks& marks, const std::string& dataPath, int today) {
    if (readStoredDay(dataPath) != today)
        newDayReset(marks, dataPath);
}

AlarmMonitor::AlarmMonitor(AlarmTable& table, AlarmMarks& marks, std::string dataPath)
    : table_(table), marks_(marks), dataPath_(std::move(dataPath)) {}

void AlarmMonitor::startAlarmMonitor(int today) {
    // What the previous tick saw and the slot shown belong to one load of the
    // alarm window; the marks live on.
    lastTickDay_.clear();
    lastTickDate_.reset();
    shownSlot_ = 0;
    firedAt_.fill(std::nullopt);
    tableDate_ = today;
    loadAlarmTable(table_, dataPath_, today);
    // Loaded again on a day this run has watched already (the calendar
    // closed): the snoozes in memory are today's, moved along with their items
    // where the calendar sorted them, and the file is brought up to date with
    // them instead of being read over them.
    if (marks_.lastTickMinute && marks_.lastTickMinute->date == today) {
        storeMovedSnoozes(marks_, dataPath_, today);
        return;
    }
    alarmAdjustget(marks_, dataPath_);
    checkStoredDay(marks_, dataPath_, today);
}

TickOutcome AlarmMonitor::alarmTick(const LocalTime& now) {
    TickOutcome out;

    // Day check. Comparing only the day of the month would keep yesterday's
    // marks when the clock is moved by exactly a month (the 5th to the 5th),
    // so the whole date decides; the day text stays for those who show it.
    const std::string dayText = std::to_string(civilFromSerial(now.date).day);
    // Missed alarms: the due minutes after the last tick this run saw and
    // before the current one (which is due, not missed). The rest of the day
    // the table was loaded for goes before the day check reads the new one.
    const LocalMinute nowMinute{now.date, now.hour * 60 + now.minute};
    const std::optional<LocalMinute> lastMinute = marks_.lastTickMinute;
    const auto tellMissed = [&](int date, int from, int to) {
        auto missed = missedAlarms(table_, marks_, date, from, to);
        markMissedTold(marks_, missed);
        out.missed.insert(out.missed.end(), missed.begin(), missed.end());
    };
    if (lastMinute && lastTickDate_ == lastMinute->date && lastMinute->date < now.date)
        tellMissed(lastMinute->date, lastMinute->minuteOfDay + 1, kMinutesPerDay);
    if (lastTickDate_ != now.date || dayText != lastTickDay_) {
        marks_.firedMark.fill(false);
        marks_.snoozeDone.fill(false);
        loadAlarmTable(table_, dataPath_, now.date);
        tableDate_ = now.date;
        out.tableReloaded = true;
        if (!lastTickDay_.empty()) {
            // The date changed while the monitor ran: yesterday's snoozes go.
            marks_.snoozeMinutes.fill(0);
            (void)removeAlarmAdjust(dataPath_); // told by the file layer when it cannot go
            out.snoozesDropped = true;
        }
    }
    lastTickDay_ = dayText;
    lastTickDate_ = now.date;
    if (lastMinute && *lastMinute < nowMinute)
        tellMissed(now.date, lastMinute->date == now.date ? lastMinute->minuteOfDay + 1 : 0,
                   nowMinute.minuteOfDay);
    marks_.lastTickMinute = nowMinute;

    out.currentTimeText = currentTimeText(now.hour, now.minute, now.second);

    // An answer holds for the minute its alarm was shown in; that minute does
    // not come again (a clock set back is the window's to tell).
    std::erase_if(marks_.answered, [&](const AnsweredAlarm& a) { return a.minute != nowMinute; });
    const std::array<bool, kScheduleSlots> answered = answeredSlots(table_, marks_);

    for (const WaitingSlot& waiting : waitingSlots(table_, marks_)) {
        const int s = waiting.slot;
        // A pending snooze moves the due time, and its original minute no
        // longer counts as shown.
        if (snoozePending(marks_, s))
            marks_.firedMark[s] = false;
        if (waiting.minuteOfDay != nowMinute.minuteOfDay)
            continue;

        const int snoozeOption = snoozeOptionFor(marks_.snoozeMinutes[s]);
        if (marks_.snoozeMinutes[s] > 0)
            marks_.snoozeDone[s] = true;
        marks_.firedMark[s] = true;
        // Answered already in this minute: it has come, and comes no more.
        if (answered[s])
            continue;

        AlarmFiring firing;
        firing.slot = s;
        firing.snoozeOption = snoozeOption;
        firing.title = table_.entries[s].alarmTimeText + " - Alarm " + "Tallyday";
        firedAt_[s] = nowMinute;
        shownSlot_ = s;
        out.firings.push_back(std::move(firing));
    }
    return out;
}

void AlarmMonitor::setSnooze(int minutes) {
    if (shownSlot_ < 0 || shownSlot_ >= kScheduleSlots)
        return;
    marks_.snoozeDone[shownSlot_] = false;
    marks_.snoozeMinutes[shownSlot_] = static_cast<std::int16_t>(std::clamp(minutes, 0, 32767));
    // A snooze that cannot be stored still holds in the marks for this run.
    (void)storeSnoozes(marks_, dataPath_, tableDate_);
}

void AlarmMonitor::showSlot(int slot) {
    if (slot >= 0 && slot < kScheduleSlots)
        shownSlot_ = slot;
}

void AlarmMonitor::clearFiredMarks() {
    marks_.firedMark.fill(false);
}

void AlarmMonitor::alarmAnswered(int slot) {
    if (slot < 0 || slot >= kScheduleSlots || !firedAt_[slot])
        return;
    const TableSlot& item = table_.entries[slot];
    const AnsweredAlarm answer{*firedAt_[slot], slot, item.itemTimesText, item.alarmTimeText};
    if (std::find(marks_.answered.begin(), marks_.answered.end(), answer) == marks_.answered.end())
        marks_.answered.push_back(answer);
}

void AlarmMonitor::tableReread(const AlarmTable& before) {
    // Each slot's fired mark follows its item: the slot itself where the item
    // stayed, else the first other slot that held it. A slot whose item is new
    // or has another alarm time has not been shown for its due time yet.
    std::array<bool, kScheduleSlots> fired{};
    std::array<std::optional<LocalMinute>, kScheduleSlots> firedAt{};
    std::array<bool, kScheduleSlots> taken{};
    const int count = std::clamp(table_.count, 0, kScheduleSlots);
    const auto carry = [&](int to, int from) {
        fired[to] = marks_.firedMark[from];
        firedAt[to] = firedAt_[from];
        taken[from] = true;
    };
    std::array<bool, kScheduleSlots> placed{};
    for (int t = 0; t < count; ++t)
        if (holdsItem(before, t, table_.entries[t].itemTimesText,
                      table_.entries[t].alarmTimeText)) {
            carry(t, t);
            placed[t] = true;
        }
    for (int t = 0; t < count; ++t)
        for (int s = 0; !placed[t] && s < kScheduleSlots; ++s)
            if (!taken[s] && holdsItem(before, s, table_.entries[t].itemTimesText,
                                       table_.entries[t].alarmTimeText)) {
                carry(t, s);
                placed[t] = true;
            }
    marks_.firedMark = fired;
    firedAt_ = firedAt;
    storeMovedSnoozes(marks_, dataPath_, tableDate_);
}

std::time_t AlarmMonitor::nextWakeTime(std::time_t now) const {
    const auto today = localDateSerial(now);
    if (!today || !lastTickDate_ || *lastTickDate_ != *today)
        return now;
    std::tm local{};
    if (marks_.lastTickMinute && localtime_r(&now, &local) &&
        marks_.lastTickMinute->date == *today &&
        !missedAlarms(table_, marks_, *today, marks_.lastTickMinute->minuteOfDay + 1,
                      local.tm_hour * 60 + local.tm_min)
             .empty())
        return now;
    return td::nextWakeTime(table_, marks_, now);
}

} // namespace td
