// Alarms whose minute went by without a tick of the monitor.
#include "alarms/missed_alarms.h"

#include <algorithm>

#include "alarms/due_rule.h"
#include "model/dates.h"

namespace td {
namespace {

// Blanks trimmed, line breaks of a note made blanks: one alarm, one line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    const auto first = text.find_first_not_of(' ');
    // Blank or empty text ends here; substr with a start of npos would throw.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// Walks the waiting slots and keeps those whose due minute falls in the half-open range. Limits
// are clamped to one day first: 1430 to 1450 becomes 1430 to 1440, so 1439 is the last minute that
// can match.
std::vector<MissedAlarm> missedAlarms(const AlarmTable& table, const AlarmMarks& marks, int date,
                                      int fromMinute, int toMinute) {
    std::vector<MissedAlarm> missed;
    fromMinute = std::max(fromMinute, 0);
    toMinute = std::min(toMinute, kMinutesPerDay);
    if (fromMinute >= toMinute)
        return missed;
    for (const WaitingSlot& waiting : waitingSlots(table, marks)) {
        const int s = waiting.slot;
        // A slot without a due minute is skipped before the value is dereferenced below.
        if (!waiting.minuteOfDay)
            continue;
        const int minute = *waiting.minuteOfDay;
        if (minute < fromMinute || minute >= toMinute)
            continue;
        // The mark holds date and minute, so a slot told for minute 600 can still be reported for
        // minute 605.
        if (marks.missedTold[s] == LocalMinute{date, minute})
            continue;
        missed.push_back(
            {s, date, minute, table.entries[s].alarmTimeText, table.entries[s].noteText});
    }
    return missed;
}

void markMissedTold(AlarmMarks& marks, const std::vector<MissedAlarm>& missed) {
    for (const MissedAlarm& m : missed) {
        // The slot indexes the mark arrays directly, so one out of range is passed over.
        if (m.slot < 0 || m.slot >= kScheduleSlots)
            continue;
        // A pending snooze is finished as well as the alarm itself, before the other marks change.
        if (snoozePending(marks, m.slot))
            marks.snoozeDone[m.slot] = true;
        marks.firedMark[m.slot] = true;
        marks.missedTold[m.slot] = LocalMinute{m.date, m.minuteOfDay};
    }
}

std::vector<std::string> missedAlarmLines(const std::vector<MissedAlarm>& missed, int today) {
    std::vector<std::string> lines;
    for (const MissedAlarm& m : missed) {
        std::string line;
        // Month and day get no leading zeros, as in "3/9/2024 ", and the trailing blank parts the
        // date from the time.
        if (m.date != today) {
            const CivilDate d = civilFromSerial(m.date);
            line = std::to_string(d.month) + "/" + std::to_string(d.day) + "/" +
                   std::to_string(d.year) + " ";
        }
        line += oneLine(m.alarmTimeText);
        const std::string note = oneLine(m.noteText);
        // A note of blanks alone comes back empty and leaves no dangling " - ".
        if (!note.empty())
            line += " - " + note;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace td
