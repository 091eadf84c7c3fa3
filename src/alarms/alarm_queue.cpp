// The order in which the alarms of a minute are shown.
#include "alarms/alarm_queue.h"

#include <algorithm>

namespace td {

std::optional<AlarmFiring> AlarmQueue::offer(const std::vector<AlarmFiring>& firings,
                                             const LocalTime& now) {
    const Minute minute{now.date, now.hour, now.minute};
    // An answered alarm can only fire again in the minute it fired in.
    std::erase_if(answered_, [&](const Entry& e) { return e.fired != minute; });

    std::optional<AlarmFiring> show;
    for (const AlarmFiring& firing : firings) {
        const auto sameSlot = [&](const Entry& e) { return e.firing.slot == firing.slot; };
        if (shown_ && sameSlot(*shown_)) {
            shown_ = Entry{firing, minute};
            show = firing;
            continue;
        }
        if (std::any_of(answered_.begin(), answered_.end(), sameSlot))
            continue;
        const auto waiting = std::find_if(waiting_.begin(), waiting_.end(), sameSlot);
        if (waiting != waiting_.end())
            *waiting = Entry{firing, minute};
        else
            waiting_.push_back(Entry{firing, minute});
    }
    if (!shown_ && !waiting_.empty()) {
        shown_ = waiting_.front();
        waiting_.pop_front();
        show = shown_->firing;
    }
    return show;
}

std::optional<AlarmFiring> AlarmQueue::answer() {
    if (shown_) {
        answered_.push_back(*shown_);
        shown_.reset();
    }
    if (waiting_.empty())
        return std::nullopt;
    shown_ = waiting_.front();
    waiting_.pop_front();
    return shown_->firing;
}

std::optional<AlarmFiring> AlarmQueue::snoozeChosen() {
    if (waiting_.empty())
        return std::nullopt;
    return answer();
}

void AlarmQueue::tableReloaded() {
    waiting_.clear();
    answered_.clear();
}

std::optional<int> AlarmQueue::shownSlot() const {
    if (!shown_)
        return std::nullopt;
    return shown_->firing.slot;
}

} // namespace td
