// Loading and saving the day the schedule panel shows.
#include "calendar/shown_day.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "storage/day_file.h"

namespace td {

namespace {

bool somethingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The rows a day kept in memory shows again: up to its last item.
int rowsOf(const DaySchedule& day) {
    int n = 0;
    for (int j = 0; j < kDayItems; ++j) {
        if (!day.items[j].itemTimesText.empty())
            n = j + 1;
    }
    return n;
}

} // namespace

ShownDay::ShownDay(std::string dataPath, UnsavedDays& unsaved)
    : dataPath_(std::move(dataPath)), unsaved_(unsaved) {
    clearDaySchedule(day_);
}

void ShownDay::takeOpenEdits() {
    if (held_ && takeOpenEdits_)
        takeOpenEdits_();
}

void ShownDay::readDay(int date) {
    dataGet(day_, dataPath_, date);
    asSaved_ = day_.items;
    heldBackAsSaved_ = day_.heldBack;
    filePresent_ = somethingAt(dayFilePath(dataPath_, date));
    saveFailed_ = false;
    held_ = true;
    retimeEnded();
}

void ShownDay::load(int date) {
    if (held_ && date == day_.date) {
        reload();
        return;
    }
    if (held_)
        (void)leave(SaveRule::edits); // a failed save has been told by the save reporter
    readDay(date);
    if (const auto kept = unsaved_.find(date); kept != unsaved_.end()) {
        // As the user left it; the file still holds what it held before.
        day_.items = kept->second.items;
        day_.heldBack = kept->second.heldBack;
        day_.lastRow = rowsOf(day_);
        unsaved_.erase(kept);
        saveFailed_ = true;
    }
}

void ShownDay::reload() {
    (void)saveDay(SaveRule::edits, false); // a failed save has been told
    // An edit in progress keeps its rows where they stand: an item whose times
    // are being changed, new times not sorted in yet, edits not saved.
    const bool retiming =
        std::any_of(retimed_.begin(), retimed_.end(), [](const auto& kept) { return kept; });
    if (saveFailed_ || retiming || !inTimeOrder(day_, kScheduleSlots - 1))
        return;
    readDay(day_.date);
}

void ShownDay::keepWhileRetimed(int slot, const ScheduleItem& original) {
    if (slot >= 0 && slot < kScheduleSlots)
        retimed_[slot] = original;
}

void ShownDay::retimeEnded() {
    retimed_.fill(std::nullopt);
}

void ShownDay::putRetimedBack() {
    day_.items = itemsToWrite();
    retimeEnded();
}

std::array<ScheduleItem, kScheduleSlots> ShownDay::itemsToWrite() const {
    std::array<ScheduleItem, kScheduleSlots> items = day_.items;
    for (int j = 0; j < kScheduleSlots; ++j) {
        if (retimed_[j] && items[j].itemTimesText.empty())
            items[j] = *retimed_[j];
    }
    return items;
}

bool ShownDay::edited() const {
    return saveFailed_ || itemsToWrite() != asSaved_ || day_.heldBack != heldBackAsSaved_;
}

DaySchedule ShownDay::dayToWrite(bool leaving) const {
    // Every slot with times, whatever lastRow says meanwhile: rows reset before
    // the next day loads, or Clear followed by a new time, lose no item; the
    // slots beyond the day's rows are empty.
    DaySchedule all = day_;
    all.lastRow = kScheduleSlots - 1;
    all.items = itemsToWrite();
    // In the order the rows show once sorted, also while an item's new times
    // have not been sorted in yet. A day that stays shown keeps its rows as
    // they are, with the snoozes that follow them; a day left takes its
    // snoozes along into the order of its file.
    if (!inTimeOrder(all, all.lastRow)) {
        SnoozeTable scratch{};
        SnoozeTable* snoozes = leaving && snoozesOf_ ? snoozesOf_(all.date) : nullptr;
        arrangeTimePanels(all, all.lastRow, snoozes ? *snoozes : scratch);
    }
    return all;
}

bool ShownDay::saveDay(SaveRule rule, bool leaving) {
    if (!held_)
        return false;
    takeOpenEdits();
    const bool wanted =
        rule == SaveRule::rewrite || edited() || (rule == SaveRule::editsOrNoFile && !filePresent_);
    // Worked out also when nothing is to be written: a day left out of order
    // (an item's new times not sorted in) takes its snoozes into the order
    // its file holds it in.
    const DaySchedule all = dayToWrite(leaving);
    bool written = false;
    if (wanted) {
        written = dataSave(all, dataPath_);
        if (written) {
            asSaved_ = itemsToWrite();
            heldBackAsSaved_ = day_.heldBack;
            filePresent_ = true;
            saveFailed_ = false;
        } else if (rule == SaveRule::rewrite || edited()) {
            // The edits stand, and the next save tries again.
            saveFailed_ = true;
        }
    }
    retryUnsaved();
    return written;
}

bool ShownDay::save(SaveRule rule) {
    return saveDay(rule, false);
}

bool ShownDay::leave(SaveRule rule) {
    const bool written = saveDay(rule, true);
    if (held_ && !written && saveFailed_)
        unsaved_[day_.date] = dayToWrite(false); // in order, its snoozes moved already
    held_ = false;
    saveFailed_ = false;
    retimeEnded();
    return written;
}

const DaySchedule* ShownDay::unsaved(int date) const {
    const auto kept = unsaved_.find(date);
    return kept == unsaved_.end() ? nullptr : &kept->second;
}

void ShownDay::retryUnsaved() {
    for (auto kept = unsaved_.begin(); kept != unsaved_.end();) {
        if (dataSave(kept->second, dataPath_)) // a failure has been told once already
            kept = unsaved_.erase(kept);
        else
            ++kept;
    }
}

} // namespace td
