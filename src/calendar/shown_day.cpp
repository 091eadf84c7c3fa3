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

} // namespace

ShownDay::ShownDay(std::string dataPath) : dataPath_(std::move(dataPath)) {
    clearDaySchedule(day_);
}

void ShownDay::load(int date) {
    if (held_)
        (void)save(SaveRule::edits); // a failed save has been told by the save reporter
    dataGet(day_, dataPath_, date);
    onFile_ = day_.items;
    filePresent_ = somethingAt(dayFilePath(dataPath_, date));
    held_ = true;
    retimeEnded();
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
    return itemsToWrite() != onFile_;
}

bool ShownDay::save(SaveRule rule) {
    if (!held_)
        return false;
    const bool wanted =
        rule == SaveRule::rewrite || edited() || (rule == SaveRule::editsOrNoFile && !filePresent_);
    if (!wanted)
        return false;
    // Every slot with times, whatever lastRow says meanwhile: rows reset before
    // the next day loads, or Clear followed by a new time, lose no item; the
    // slots beyond the day's rows are empty.
    DaySchedule all = day_;
    all.lastRow = kScheduleSlots - 1;
    all.items = itemsToWrite();
    // An item whose times are being changed is written even where the rows
    // have been reset meanwhile.
    for (int j = 0; j < kScheduleSlots; ++j) {
        if (retimed_[j])
            all.lastRow = std::max(all.lastRow, j);
    }
    // A failed save leaves the edits standing, so the next leaving tries again.
    if (!dataSave(all, dataPath_))
        return false;
    onFile_ = all.items;
    filePresent_ = true;
    return true;
}

bool ShownDay::leave(SaveRule rule) {
    const bool written = save(rule);
    held_ = false;
    retimeEnded();
    return written;
}

} // namespace td
