// The day the schedule panel shows: read from its day file, and written back
// to the file of that same day, never another, when the user leaves it with
// edits. A file the user has not edited is left as it is, so a damaged or
// unreadable one is not replaced by what could be read of it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/schedule.h"

namespace td {

enum class SaveRule {
    edits,         // only when the schedule differs from what the file holds
    editsOrNoFile, // also when nothing is at the file's place yet: the day gets a file
    rewrite,       // always: the user asked for the file to be written (Clear)
};

class ShownDay {
public:
    // unsaved holds, for the whole run, the days whose save failed.
    ShownDay(std::string dataPath, UnsavedDays& unsaved);

    DaySchedule& schedule() { return day_; }
    const DaySchedule& schedule() const { return day_; }
    // The day loaded last; its file is the only one a save writes.
    int date() const { return day_.date; }

    // What the window holds of the day outside the schedule (the text of an
    // open note) is put into the schedule by this, first thing in every save,
    // whichever road the save comes by.
    void setOpenEdits(std::function<void()> take) { takeOpenEdits_ = std::move(take); }
    void takeOpenEdits();
    // The snoozes that belong to the items of date, which move with them when
    // the day is put in order as it is left (none: nothing moves).
    void setSnoozesOf(std::function<SnoozeTable*(int date)> snoozes) {
        snoozesOf_ = std::move(snoozes);
    }

    // Loads the day file of date (dataGet). A day still held is left first,
    // saved when it was edited, so no edit is lost whichever road loads
    // another day. The day held, loaded again, stays as it is in memory while
    // an edit of it is in progress (an item's times being changed, new times
    // not yet sorted in, a save that failed), so the editing panels keep their
    // rows. A day whose save failed comes back as the user left it.
    void load(int date);
    // The schedule differs from what the file held when it was loaded or last
    // saved, or its last save failed.
    bool edited() const;
    // Writes the schedule to the file of the day it was loaded for, as the rule
    // says, its items in order of their start times followed by the records
    // held back; true when it was written. Nothing is written while no day is
    // held. Every save also tries again the days whose save failed before.
    [[nodiscard]] bool save(SaveRule rule);
    // Saves as the rule says and holds no day any more: what happens to the
    // schedule afterwards (emptied before the next day loads) is never saved.
    // A day that could not be saved is kept among the unsaved days.
    [[nodiscard]] bool leave(SaveRule rule);
    // The day of date as it waits to be saved, when its save failed.
    const DaySchedule* unsaved(int date) const;

    // The times of slot's item are being changed, so its times are empty in
    // the schedule for a while. Until the change ends, a save writes the item
    // as it was wherever its times are still empty: a day left meanwhile, by
    // any road, keeps the item in its file. Ends with the loading or leaving
    // of the day.
    void keepWhileRetimed(int slot, const ScheduleItem& original);
    // The change has ended (Exit): the schedule as it stands is the day's.
    void retimeEnded();
    // The change is given up: each such item whose times are still empty is
    // put back as it was, and the change ends.
    void putRetimedBack();

private:
    // The items as a save writes them: each item whose times are being changed
    // as it was, while its times are empty.
    std::array<ScheduleItem, kScheduleSlots> itemsToWrite() const;
    // The day as a save writes it: every slot, in order of start time; when
    // the day is being left, the snoozes of its items move with them.
    DaySchedule dayToWrite(bool leaving) const;
    bool saveDay(SaveRule rule, bool leaving);
    void readDay(int date);
    // The day held, loaded again.
    void reload();
    void retryUnsaved();

    std::string dataPath_;
    UnsavedDays& unsaved_;
    DaySchedule day_;
    // The schedule as it stood when it was loaded or last saved.
    std::array<ScheduleItem, kScheduleSlots> asSaved_{};
    std::string heldBackAsSaved_;
    bool saveFailed_ = false; // the last save of the edits held failed
    bool held_ = false;
    bool filePresent_ = false; // something (a file, or anything else) is at the day's file place
    std::array<std::optional<ScheduleItem>, kScheduleSlots> retimed_{};
    std::function<void()> takeOpenEdits_;
    std::function<SnoozeTable*(int)> snoozesOf_;
};

} // namespace td
