// Reading and writing the per-day schedule file.
#include "storage/day_file.h"

#include <algorithm>

#include "storage/binary_record.h"
#include "storage/file_io.h"

namespace td {
namespace {

// Field layout of one record.
constexpr std::size_t kTimesAt = 0, kTimesSize = 19;
constexpr std::size_t kIconAt = 19;
constexpr std::size_t kAlarmOnAt = 21;
constexpr std::size_t kAlarmTimeAt = 23, kAlarmTimeSize = 8;
constexpr std::size_t kAdjustAt = 31;
constexpr std::size_t kNoteAt = 33, kNoteSize = 200;
constexpr std::size_t kTableNoteSize = 500;

// The tables hold at most 41 slots, so they read no more than 41 records.
constexpr std::size_t kMaxTableBytes = kScheduleSlots * kScheduleRecordSize;
// The calendar keeps every record of a day, up to the bound of every read.
constexpr std::size_t kMaxDayFileBytes = kDefaultReadLimit;

static_assert(kNoteAt + kNoteSize == kScheduleRecordSize);

// A times field without any time: all blanks or all zero bytes (or a mix).
bool timesAreBlank(std::string_view times) {
    return std::all_of(times.begin(), times.end(), [](char c) { return c == ' ' || c == '\0'; });
}

std::string_view recordAt(std::string_view bytes, std::size_t k) {
    return bytes.substr(k * kScheduleRecordSize, kScheduleRecordSize);
}

std::size_t wholeRecords(std::string_view bytes) {
    return std::min<std::size_t>(bytes.size() / kScheduleRecordSize, kScheduleSlots);
}

void clearTable(ScheduleTable& table) {
    for (auto& slot : table.entries)
        slot = TableSlot{{}, 0, 0, {}, std::string(kTableNoteSize, ' ')};
    table.count = 0;
}

void loadTable(ScheduleTable& table, const std::string& dataPath, int date) {
    const auto bytes = readFile(dayFilePath(dataPath, date), kMaxTableBytes);
    decodeScheduleTable(table, bytes ? std::string_view(*bytes) : std::string_view());
}

} // namespace

std::string dayFilePath(const std::string& dataPath, int date) {
    return joinPath(dataPath, std::to_string(date) + ".cdy");
}

std::string sampleFilePath(const std::string& dataPath) {
    return joinPath(dataPath, std::to_string(kSampleDate) + ".tmp");
}

std::string encodeScheduleRecord(const ScheduleItem& item) {
    std::string out;
    out.reserve(kScheduleRecordSize);
    out += fixedText(item.itemTimesText, kTimesSize);
    appendLE16(out, item.iconIndex);
    appendLE16(out, item.alarmOn);
    out += fixedText(item.alarmTimeText, kAlarmTimeSize);
    appendLE16(out, item.alarmAdjust);
    out += fixedText(item.noteText, kNoteSize);
    return out;
}

namespace {

void decodeDaySchedule(DaySchedule& day, int date, std::string_view bytes) {
    clearDaySchedule(day);
    day.date = date;
    int n = 0;
    // A partial last record is not a record.
    for (std::size_t k = 0, total = bytes.size() / kScheduleRecordSize; k < total; ++k) {
        const std::string_view rec = recordAt(bytes, k);
        const std::string_view times = rec.substr(kTimesAt, kTimesSize);
        if (timesAreBlank(times))
            continue;
        if (n == kDayItems) {
            day.heldBack += rec; // beyond what the day holds in its slots
            continue;
        }
        ScheduleItem& item = day.items[n];
        if (times.find('-') != std::string_view::npos) {
            item.itemTimesText = std::string(times); // start and end, padding kept
        } else {
            // A start time alone, without its padding. Text with no "M" at
            // all is no clock text; it is kept whole rather than lost.
            const auto m = times.find('M');
            item.itemTimesText =
                std::string(m == std::string_view::npos ? times : times.substr(0, m + 1));
        }
        item.iconIndex = readLE16(rec, kIconAt);
        item.alarmOn = readLE16(rec, kAlarmOnAt);
        item.alarmTimeText = std::string(rec.substr(kAlarmTimeAt, kAlarmTimeSize));
        item.alarmAdjust = readLE16(rec, kAdjustAt);
        item.noteText = std::string(rec.substr(kNoteAt, kNoteSize));
        ++n;
    }
    day.lastRow = n;
}

std::string encodeDaySchedule(const DaySchedule& day) {
    std::string bytes;
    // lastRow may point one past the last slot (a day of 41 items); slot 40 is
    // the last one there is.
    const int last = std::min(day.lastRow, kScheduleSlots - 1);
    for (int j = 0; j <= last; ++j) {
        const ScheduleItem& item = day.items[j];
        if (item.itemTimesText.empty() ||
            static_cast<unsigned char>(item.itemTimesText.front()) < '0')
            continue;
        bytes += encodeScheduleRecord(item);
    }
    // Whole records only, as they were read.
    const std::string_view held(day.heldBack);
    bytes += held.substr(0, held.size() - held.size() % kScheduleRecordSize);
    return bytes;
}

} // namespace

void dataGet(DaySchedule& day, const std::string& dataPath, int date) {
    // A missing file, or one that cannot be read, is a day without items.
    const std::string path = dayFilePath(dataPath, date);
    const auto bytes = readFile(path, kMaxDayFileBytes);
    decodeDaySchedule(day, date, bytes ? std::string_view(*bytes) : std::string_view());
    const auto size = fileSize(path);
    day.wholeFile = !bytes || !size || *size <= kMaxDayFileBytes;
}

bool dataSave(const DaySchedule& day, const std::string& dataPath) {
    const std::string path = dayFilePath(dataPath, day.date);
    if (!day.wholeFile) {
        reportSaveFailure(path, "it is longer than a day file is ever read, and part of it "
                                "would be lost");
        return false;
    }
    return writeFileAtomic(path, encodeDaySchedule(day));
}

void decodeScheduleTable(ScheduleTable& table, std::string_view bytes) {
    clearTable(table);
    const std::size_t total = wholeRecords(bytes);
    for (std::size_t k = 0; k < total; ++k) {
        const std::string_view rec = recordAt(bytes, k);
        TableSlot& slot = table.entries[k];
        slot.itemTimesText = std::string(rec.substr(kTimesAt, kTimesSize));
        slot.iconIndex = readLE16(rec, kIconAt);
        slot.alarmOn = readLE16(rec, kAlarmOnAt) != 0 ? -1 : 0;
        slot.alarmTimeText = std::string(rec.substr(kAlarmTimeAt, kAlarmTimeSize));
        slot.noteText = fixedText(rec.substr(kNoteAt, kNoteSize), kTableNoteSize);
    }
    table.count = static_cast<int>(total);
}

void loadAlarmTable(AlarmTable& table, const std::string& dataPath, int date) {
    loadTable(table, dataPath, date);
}

void loadOverviewTable(OverviewTable& table, const std::string& dataPath, int date) {
    loadTable(table, dataPath, date);
}

bool copySampleSchedule(const std::string& dataPath) {
    return copyFile(sampleFilePath(dataPath), dayFilePath(dataPath, kSampleDate));
}

} // namespace td
