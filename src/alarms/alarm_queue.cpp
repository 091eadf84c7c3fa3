// The order in which the alarms of a minute are shown.
#include "alarms/alarm_queue.h"

#include <algorithm>

namespace td {

namespace {

bool sameItem(const TableSlot& a, const TableSlot& b) {
    return a.itemTimesText == b.itemTimesText && a.iconIndex == b.iconIndex &&
           a.alarmOn == b.alarmOn && a.alarmTimeText == b.alarmTimeText && a.noteText == b.noteText;
}

int slotsOf(const AlarmTable& table) {
    return std::clamp(table.count, 0, kScheduleSlots);
}

} // namespace

std::optional<AlarmFiring> AlarmQueue::offer(const std::vector<AlarmFiring>& firings,
                                             const LocalTime& now) {
    const LocalMinute minute{now.date, now.hour * 60 + now.minute};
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
    // An alarm whose minute comes while an earlier one is on screen takes the
    // window: it rings in its own minute, and the window tells which alarm
    // rings. The one it covers waits again, first in line.
    const auto ringsNow = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&](const Entry& e) { return e.fired == minute; });
    if (shown_ && shown_->fired < minute && ringsNow != waiting_.end()) {
        const Entry covered = *shown_;
        shown_ = *ringsNow;
        waiting_.erase(ringsNow);
        waiting_.push_front(covered);
        return shown_->firing;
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

void AlarmQueue::tableChanged(const AlarmTable& before, const AlarmTable& after) {
    std::vector<Entry*> entries;
    if (shown_)
        entries.push_back(&*shown_);
    for (Entry& e : waiting_)
        entries.push_back(&e);
    for (Entry& e : answered_)
        entries.push_back(&e);

    // Each entry's item, and the slot that holds it now: its own slot where
    // the item stayed, else the first other slot with the same item that no
    // entry holds; -1 when there is none.
    std::vector<int> to(entries.size(), -1);
    std::vector<bool> taken(kScheduleSlots, false);
    const auto itemOf = [&](const Entry* e) -> const TableSlot* {
        const int slot = e->firing.slot;
        return slot >= 0 && slot < slotsOf(before) ? &before.entries[slot] : nullptr;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TableSlot* item = itemOf(entries[i]);
        const int slot = entries[i]->firing.slot;
        if (item && slot < slotsOf(after) && !taken[slot] && sameItem(after.entries[slot], *item)) {
            to[i] = slot;
            taken[slot] = true;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TableSlot* item = itemOf(entries[i]);
        for (int s = 0; item && to[i] < 0 && s < slotsOf(after); ++s)
            if (!taken[s] && sameItem(after.entries[s], *item)) {
                to[i] = s;
                taken[s] = true;
            }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The alarm on screen stays there whatever became of its item.
        if (to[i] < 0 && shown_ && entries[i] == &*shown_)
            continue;
        entries[i]->firing.slot = to[i];
    }
    const auto gone = [](const Entry& e) { return e.firing.slot < 0; };
    std::erase_if(waiting_, gone);
    std::erase_if(answered_, gone);
}

std::optional<int> AlarmQueue::shownSlot() const {
    if (!shown_)
        return std::nullopt;
    return shown_->firing.slot;
}

} // namespace td
