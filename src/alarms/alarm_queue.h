// The alarms waiting their turn in the alarm window. Every slot that fires is
// shown: while one is shown the others wait, in the order they fired, and each
// comes when the one before it has been answered. What the window shows of
// each is what it shows of a single firing.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "alarms/alarm_monitor.h"

namespace td {

class AlarmQueue {
public:
    // The firings of one tick at the local time now, in slot order. Returns
    // the firing the window is to show now: the shown alarm firing again (its
    // second firing once the window has become active); else, when an alarm
    // of a later minute than the one shown fires, that one, the one it covers
    // waiting first in line; or, when none is shown, the first one waiting.
    // Every other firing waits its turn; a slot that already waits is not
    // added twice, and one answered earlier in the same minute is not shown
    // again (becoming active lets it fire once more).
    std::optional<AlarmFiring> offer(const std::vector<AlarmFiring>& firings, const LocalTime& now);

    // The shown alarm was answered with OK or "Schedule": the next waiting
    // one, if any, is shown now.
    std::optional<AlarmFiring> answer();
    // A snooze was chosen for the shown alarm. When another alarm waits, that
    // answers the shown one and the next is shown now; otherwise the shown one
    // stays, and a second choice still replaces the first.
    std::optional<AlarmFiring> snoozeChosen();

    // The monitor read a new table (a new day): its slots are other items, so
    // what waits is dropped. The alarm shown stays on screen until answered.
    void tableReloaded();
    // Today's table was read afresh (the calendar, reached through
    // "Schedule", closed) and its items may have moved to other slots. Each
    // alarm, the one shown too, follows its item to the slot that holds it
    // now; one whose item is gone or changed no longer waits.
    void tableChanged(const AlarmTable& before, const AlarmTable& after);

    // The slot shown, if any; the snooze choices act on it.
    std::optional<int> shownSlot() const;
    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Entry {
        AlarmFiring firing;
        LocalMinute fired; // the minute of its latest firing
    };

    std::optional<Entry> shown_;
    std::deque<Entry> waiting_;
    // Slots answered in the minute they fired in; kept until another minute comes.
    std::vector<Entry> answered_;
};

} // namespace td
