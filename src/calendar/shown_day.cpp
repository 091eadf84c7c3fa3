// Loading and saving the day the schedule panel shows.
#include "calendar/shown_day.h"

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
}

bool ShownDay::edited() const {
    return day_.items != onFile_;
}

bool ShownDay::save(SaveRule rule) {
    if (!held_)
        return false;
    const bool wanted =
        rule == SaveRule::rewrite || edited() || (rule == SaveRule::editsOrNoFile && !filePresent_);
    if (!wanted)
        return false;
    // A failed save leaves the edits standing, so the next leaving tries again.
    if (!dataSave(day_, dataPath_))
        return false;
    onFile_ = day_.items;
    filePresent_ = true;
    return true;
}

bool ShownDay::leave(SaveRule rule) {
    const bool written = save(rule);
    held_ = false;
    return written;
}

} // namespace td
