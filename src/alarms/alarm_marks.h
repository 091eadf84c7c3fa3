// The alarm monitor's per-slot marks. They belong to slot numbers, not items,
// and live for the whole run, across unloading and loading of the alarm window.
#pragma once

#include <array>

#include "model/schedule.h"

namespace td {

struct AlarmMarks {
    std::array<bool, kScheduleSlots> firedMark{};  // shown for its current due time
    std::array<bool, kScheduleSlots> snoozeDone{}; // the snoozed alarm has come
    SnoozeTable snoozeMinutes{};                   // 0, 5, 10 or 15
};

} // namespace td
