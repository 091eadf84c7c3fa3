// Keeps an alarm from being shown again when its minute comes round a second
// time because the local clock went back (set back by hand, or the hour that
// repeats at the end of daylight-saving time).
#pragma once

#include <array>

#include "alarms/alarm_monitor.h"
#include "model/schedule.h"

namespace td {

class RepeatGuard {
public:
    // Every tick passes its local time first. A time earlier than the one
    // before closes every minute shown so far.
    void observe(const LocalTime& now);
    // Whether slot may be shown in now's minute: yes for its first showing in
    // that minute, and for a showing again while the same occurrence of the
    // minute lasts (the window's becoming active allows that); no once the
    // clock has gone back and brought the minute round again.
    bool allow(int slot, const LocalTime& now);

private:
    struct Shown {
        bool valid = false;
        bool closed = false;
        int date = 0, hour = 0, minute = 0;
    };
    std::array<Shown, kScheduleSlots> shown_{};
    LocalTime last_{};
    bool haveLast_ = false;
};

} // namespace td
