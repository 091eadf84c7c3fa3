// Reading and writing the alarm monitor's day marker and stored snoozes.
#include "alarms/alarm_files.h"

#include <climits>
#include <cmath>

#include "storage/binary_record.h"
#include "storage/file_io.h"

namespace td {
namespace {

constexpr std::size_t kRecordSize = 128;
constexpr std::int16_t kDateTag = 7;     // the record's first field: a date
constexpr std::size_t kMarkerBytes = 10; // tag + double; the rest of the record is padding
constexpr std::size_t kAdjustRecords = kScheduleSlots;

} // namespace

std::string todayMarkerPath(const std::string& dataPath) {
    return joinPath(dataPath, "today.cdy");
}

std::string alarmAdjustPath(const std::string& dataPath) {
    return joinPath(dataPath, "alarmAdj.cdy");
}

bool storeToday(const std::string& dataPath, int today) {
    std::string bytes;
    bytes.reserve(kRecordSize);
    appendLE16(bytes, kDateTag);
    appendLEDouble(bytes, static_cast<double>(today));
    bytes.resize(kRecordSize, '\0');
    return writeFileAtomic(todayMarkerPath(dataPath), bytes);
}

std::optional<int> decodeStoredDay(std::string_view bytes) {
    if (bytes.size() < kMarkerBytes || readLE16(bytes, 0) != kDateTag)
        return std::nullopt;
    const double day = readLEDouble(bytes, 2);
    // Anything but a whole day number in range is not a stored date; the
    // caller then treats the file as belonging to another day.
    if (!std::isfinite(day) || day != std::floor(day) || day < static_cast<double>(INT_MIN) ||
        day > static_cast<double>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(day);
}

std::optional<int> readStoredDay(const std::string& dataPath) {
    const auto bytes = readFile(todayMarkerPath(dataPath), kRecordSize);
    if (!bytes)
        return std::nullopt;
    return decodeStoredDay(*bytes);
}

void decodeAlarmAdjust(AlarmMarks& marks, std::string_view bytes) {
    marks.snoozeMinutes.fill(0);
    // A record counts while its two meaningful bytes are there, so a file cut
    // right after the last record's snooze still gives all 41 slots.
    for (std::size_t k = 0; k < kAdjustRecords && k * kRecordSize + 2 <= bytes.size(); ++k) {
        marks.snoozeMinutes[k] = readLE16(bytes, k * kRecordSize);
        marks.snoozeDone[k] = false;
    }
}

void alarmAdjustget(AlarmMarks& marks, const std::string& dataPath) {
    marks.snoozeMinutes.fill(0);
    const auto bytes = readFile(alarmAdjustPath(dataPath), kAdjustRecords * kRecordSize);
    if (bytes)
        decodeAlarmAdjust(marks, *bytes);
}

bool removeAlarmAdjust(const std::string& dataPath) {
    return removeOwnFile(alarmAdjustPath(dataPath));
}

bool alarmAdjustWrite(const AlarmMarks& marks, const std::string& dataPath) {
    std::string bytes;
    bytes.reserve(kAdjustRecords * kRecordSize);
    for (std::size_t k = 0; k < kAdjustRecords; ++k) {
        appendLE16(bytes, marks.snoozeMinutes[k]);
        bytes.resize((k + 1) * kRecordSize, '\0');
    }
    return writeFileAtomic(alarmAdjustPath(dataPath), bytes);
}

bool storeSnoozes(const AlarmMarks& marks, const std::string& dataPath, int day) {
    const bool marker = storeToday(dataPath, day);
    const bool snoozes = alarmAdjustWrite(marks, dataPath);
    return marker && snoozes;
}

} // namespace td
