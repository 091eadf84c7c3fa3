// The alarms of a minute shown one after another: which one the window shows
// at each tick and answer, which wait, and which never come back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "alarms/alarm_queue.h"

namespace {

const int kDay = 46000;

std::vector<td::AlarmFiring> firings(std::initializer_list<int> slots) {
    std::vector<td::AlarmFiring> out;
    for (int s : slots)
        out.push_back({s, "title " + std::to_string(s), s % 3 == 0 ? -1 : s % 3});
    return out;
}

// The slot a call asks the window to show, or -1 for none.
int slotOf(const std::optional<td::AlarmFiring>& shown) {
    return shown ? shown->slot : -1;
}

int tick(td::AlarmQueue& q, std::initializer_list<int> slots, int hour, int minute, int second = 0,
         int date = kDay) {
    return slotOf(q.offer(firings(slots), {date, hour, minute, second}));
}

TEST(AlarmQueue, OneFiringIsShownAndItsSecondFiringFillsAgain) {
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {}, 9, 59), -1);
    EXPECT_EQ(tick(q, {4}, 10, 0), 4);
    EXPECT_EQ(q.shownSlot(), 4);
    // Becoming active lets it fire again in its minute: the same alarm, refilled.
    EXPECT_EQ(tick(q, {4}, 10, 0, 1), 4);
    EXPECT_EQ(q.waiting(), 0u);
    EXPECT_EQ(slotOf(q.answer()), -1);
    EXPECT_EQ(q.shownSlot(), std::nullopt);
}

TEST(AlarmQueue, AlarmsOfOneMinuteComeInSlotOrderAsEachIsAnswered) {
    td::AlarmQueue q;
    const auto shown = q.offer(firings({1, 2, 7}), {kDay, 10, 0, 0});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->slot, 1);
    EXPECT_EQ(shown->title, "title 1");
    EXPECT_EQ(q.waiting(), 2u);

    // The second firing after becoming active brings all three again: only the
    // one shown is filled again, none waits twice.
    EXPECT_EQ(tick(q, {1, 2, 7}, 10, 0, 1), 1);
    EXPECT_EQ(q.waiting(), 2u);

    const auto second = q.answer();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->slot, 2);
    EXPECT_EQ(second->snoozeOption, 2); // its own, as it fired
    // The next showing becomes active too: the answered one stays answered.
    EXPECT_EQ(tick(q, {1, 2, 7}, 10, 0, 20), 2);
    EXPECT_EQ(slotOf(q.answer()), 7);
    EXPECT_EQ(tick(q, {1, 2, 7}, 10, 0, 40), 7);
    EXPECT_EQ(slotOf(q.answer()), -1);
    EXPECT_EQ(tick(q, {1, 2, 7}, 10, 0, 50), -1);
    EXPECT_EQ(q.shownSlot(), std::nullopt);
}

TEST(AlarmQueue, AnAlarmOfALaterMinuteTakesTheWindowAndTheOneShownWaits) {
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {0}, 10, 0), 0);
    EXPECT_EQ(tick(q, {}, 10, 0, 30), -1);
    // 10:01 rings in its own minute: the window shows it, and 10:00, still
    // unanswered, waits first in line.
    const auto later = q.offer(firings({3}), {kDay, 10, 1, 0});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->slot, 3);
    EXPECT_EQ(later->title, "title 3");
    EXPECT_EQ(q.shownSlot(), 3);
    EXPECT_EQ(q.waiting(), 1u);
    // Its second firing after becoming active fills it again.
    EXPECT_EQ(tick(q, {3}, 10, 1, 1), 3);
    // Two of 10:02 while 10:01 is shown: the first of them is shown, the
    // second waits behind the ones they cover.
    EXPECT_EQ(tick(q, {5, 6}, 10, 2), 5);
    EXPECT_EQ(slotOf(q.answer()), 3);
    EXPECT_EQ(slotOf(q.answer()), 0);
    EXPECT_EQ(slotOf(q.answer()), 6);
    EXPECT_EQ(slotOf(q.answer()), -1);
    EXPECT_EQ(tick(q, {}, 10, 5), -1);
}

TEST(AlarmQueue, AnAnsweredAlarmComesAgainInALaterMinute) {
    // A snoozed alarm fires again at its new due minute.
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {5, 6}, 10, 0), 5);
    EXPECT_EQ(slotOf(q.answer()), 6);
    EXPECT_EQ(slotOf(q.answer()), -1);
    EXPECT_EQ(tick(q, {5, 6}, 10, 0, 30), -1);
    EXPECT_EQ(tick(q, {5}, 10, 10), 5);
    // The same minute on another day is another minute.
    td::AlarmQueue days;
    EXPECT_EQ(tick(days, {5}, 10, 0), 5);
    EXPECT_EQ(slotOf(days.answer()), -1);
    EXPECT_EQ(tick(days, {5}, 10, 0, 0, kDay + 1), 5);
}

TEST(AlarmQueue, ASnoozeChoiceAnswersOnlyWhenAnotherWaits) {
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {2}, 10, 0), 2);
    // Alone: the alarm stays on screen, so a second choice can replace the first.
    EXPECT_EQ(slotOf(q.snoozeChosen()), -1);
    EXPECT_EQ(slotOf(q.snoozeChosen()), -1);
    EXPECT_EQ(q.shownSlot(), 2);
    // 10:01 takes the window; a choice for it answers it, and 10:00 comes back.
    EXPECT_EQ(tick(q, {8}, 10, 1), 8);
    EXPECT_EQ(slotOf(q.snoozeChosen()), 2);
    EXPECT_EQ(q.shownSlot(), 2);
    EXPECT_EQ(q.waiting(), 0u);

    // Answered by the choice in the minute it fired in, it does not come back in it.
    td::AlarmQueue same;
    EXPECT_EQ(tick(same, {2, 8}, 10, 0), 2);
    EXPECT_EQ(slotOf(same.snoozeChosen()), 8);
    EXPECT_EQ(tick(same, {2, 8}, 10, 0, 5), 8);
    EXPECT_EQ(same.waiting(), 0u);
}

TEST(AlarmQueue, ANewTableDropsWhatWaits) {
    // After midnight the slot numbers name the new day's items.
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {0, 1}, 23, 59), 0);
    q.tableReloaded();
    EXPECT_EQ(q.waiting(), 0u);
    EXPECT_EQ(q.shownSlot(), 0);
    EXPECT_EQ(slotOf(q.answer()), -1);
    EXPECT_EQ(tick(q, {1}, 0, 0, 0, kDay + 1), 1);
}

// A table of armed items of 10:00, told apart by their notes.
td::AlarmTable tableOf(std::initializer_list<const char*> notes) {
    td::AlarmTable table;
    for (const char* note : notes) {
        td::TableSlot& slot = table.entries[table.count++];
        slot.itemTimesText = "10:30 AM";
        slot.alarmOn = -1;
        slot.alarmTimeText = "10:00 AM";
        slot.noteText = note;
    }
    return table;
}

TEST(AlarmQueue, AlarmsFollowTheirItemsWhenTheTableIsReadAgain) {
    td::AlarmQueue q;
    EXPECT_EQ(tick(q, {0, 1, 2, 3}, 10, 0), 0);
    EXPECT_EQ(slotOf(q.answer()), 1);
    // Meanwhile the calendar added an item, sorted the rest and deleted C.
    q.tableChanged(tableOf({"A", "B", "C", "D"}), tableOf({"new", "D", "B", "A"}));
    EXPECT_EQ(q.shownSlot(), 2);
    EXPECT_EQ(q.waiting(), 1u);
    // A, answered, fires again at its new slot in its minute: still answered.
    EXPECT_EQ(tick(q, {2, 3}, 10, 0, 30), 2);
    EXPECT_EQ(q.waiting(), 1u);
    EXPECT_EQ(slotOf(q.answer()), 1);
    EXPECT_EQ(slotOf(q.answer()), -1);

    // Two alike stay two; an item changed (its alarm switched off) waits no more.
    td::AlarmQueue alike;
    EXPECT_EQ(tick(alike, {0, 1, 2, 3}, 10, 0), 0);
    td::AlarmTable after = tableOf({"X", "X", "Y", "W"});
    after.entries[3].alarmOn = 0;
    alike.tableChanged(tableOf({"Y", "X", "X", "W"}), after);
    EXPECT_EQ(alike.shownSlot(), 2);
    EXPECT_EQ(slotOf(alike.answer()), 1);
    EXPECT_EQ(slotOf(alike.answer()), 0);
    EXPECT_EQ(slotOf(alike.answer()), -1);
}

} // namespace
