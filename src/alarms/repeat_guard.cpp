/*
 * Remembers for each slot the last minute it was allowed in, and refuses that minute once the
 * clock has stepped back. observe must run before allow on a tick, because it closes the records
 * allow checks.
 */
#include "alarms/repeat_guard.h"

#include <tuple>

namespace td {

namespace {

auto key(const LocalTime& t) {
    return std::make_tuple(t.date, t.hour, t.minute, t.second);
}

} // namespace

void RepeatGuard::observe(const LocalTime& now) {
    // From 1:59:59 back to 1:00:00 on one date compares as earlier; an equal time closes nothing.
    if (haveLast_ && key(now) < key(last_)) {
        for (Shown& s : shown_)
            s.closed = true;
    }
    last_ = now;
    haveLast_ = true;
}

bool RepeatGuard::allow(int slot, const LocalTime& now) {
    if (slot < 0 || slot >= kScheduleSlots)
        return false;
    Shown& s = shown_[slot];
    const bool sameMinute =
        s.valid && s.date == now.date && s.hour == now.hour && s.minute == now.minute;
    if (sameMinute)
        return !s.closed;
    s = Shown{true, false, now.date, now.hour, now.minute};
    return true;
}

} // namespace td
