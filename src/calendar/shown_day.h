// The day the schedule panel shows: read from its day file, and written back
// to the file of that same day, never another, when the user leaves it with
// edits. A file the user has not edited is left as it is, so a damaged or
// unreadable one is not replaced by what could be read of it.
#pragma once

#include <array>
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
    explicit ShownDay(std::string dataPath);

    DaySchedule& schedule() { return day_; }
    const DaySchedule& schedule() const { return day_; }
    // The day loaded last; its file is the only one a save writes.
    int date() const { return day_.date; }

    // Loads the day file of date (dataGet). A day still held is saved first
    // when it was edited, so no edit is lost whichever road loads another day.
    void load(int date);
    // The schedule differs from what the file held when it was loaded or last saved.
    bool edited() const;
    // Writes the schedule to the file of the day it was loaded for, as the rule
    // says; true when it was written. Nothing is written while no day is held.
    bool save(SaveRule rule);
    // Saves as the rule says and holds no day any more: what happens to the
    // schedule afterwards (emptied before the next day loads) is never saved.
    bool leave(SaveRule rule);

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

    std::string dataPath_;
    DaySchedule day_;
    std::array<ScheduleItem, kScheduleSlots> onFile_{}; // the items as the file holds them
    bool held_ = false;
    bool filePresent_ = false; // something (a file, or anything else) is at the day's file place
    std::array<std::optional<ScheduleItem>, kScheduleSlots> retimed_{};
};

} // namespace td
