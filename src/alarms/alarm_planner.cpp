// Planning the monitor's next wake-up in the local time zone of the process.
#include "alarms/alarm_planner.h"

#include <algorithm>

#include "model/dates.h"

namespace td {
namespace {

// The first second of hour:minute on the local day of `day` (its year, month
// and day), or nullopt when that local minute does not exist on that day.
// Around a daylight-saving change the same wall-clock minute can map to two
// instants; `after` picks the earliest one later than it.
std::optional<std::time_t> localMinuteAfter(const std::tm& day, int hour, int minute,
                                            std::time_t after) {
    std::optional<std::time_t> best;
    for (int dst = 0; dst <= 1; ++dst) {
        std::tm t{};
        t.tm_year = day.tm_year;
        t.tm_mon = day.tm_mon;
        t.tm_mday = day.tm_mday;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = 0;
        t.tm_isdst = dst;
        const std::time_t candidate = std::mktime(&t);
        if (candidate == static_cast<std::time_t>(-1))
            continue;
        std::tm back{};
        if (!localtime_r(&candidate, &back))
            continue;
        // mktime moves a minute that the clock skips (or a guess at the wrong
        // offset) to another wall-clock minute: such results are not this minute.
        if (back.tm_year != day.tm_year || back.tm_mon != day.tm_mon ||
            back.tm_mday != day.tm_mday || back.tm_hour != hour || back.tm_min != minute ||
            back.tm_sec != 0)
            continue;
        if (candidate > after && (!best || candidate < *best))
            best = candidate;
    }
    return best;
}

// The first second of the local day after `day`; mktime normalises day 32
// and the like, and picks the offset in force then.
std::time_t nextLocalMidnight(const std::tm& day, std::time_t now) {
    std::tm t{};
    t.tm_year = day.tm_year;
    t.tm_mon = day.tm_mon;
    t.tm_mday = day.tm_mday + 1;
    t.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&t);
    // A failed conversion must not make the monitor sleep for ever or spin:
    // look again in a minute.
    if (midnight == static_cast<std::time_t>(-1) || midnight <= now)
        return now + 60;
    return midnight;
}

} // namespace

std::optional<int> localDateSerial(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local))
        return std::nullopt;
    return dateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::time_t nextWakeTime(const AlarmTable& table, const AlarmMarks& marks, std::time_t now) {
    std::tm local{};
    if (!localtime_r(&now, &local))
        return now + 60;
    std::time_t wake = nextLocalMidnight(local, now);

    for (const WaitingSlot& waiting : waitingSlots(table, marks)) {
        if (!waiting.minuteOfDay)
            continue;
        const DueMinute& due = waiting.due;
        if (due.hour == local.tm_hour && due.minute == local.tm_min)
            return now;
        if (const auto at = localMinuteAfter(local, due.hour, due.minute, now))
            wake = std::min(wake, *at);
    }
    return wake;
}

} // namespace td
