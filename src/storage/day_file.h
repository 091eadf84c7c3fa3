// The per-day schedule file <dateSerial>.cdy: fixed 233-byte records.
#pragma once

#include <string>
#include <string_view>

#include "model/schedule.h"

namespace td {

inline constexpr std::size_t kScheduleRecordSize = 233;
inline constexpr int kSampleDate = 32904; // 31 January 1990

std::string dayFilePath(const std::string& dataPath, int date);
// The sample day beside the real ones: <kSampleDate>.tmp
std::string sampleFilePath(const std::string& dataPath);

// One record's bytes: texts cut or blank-padded to 19, 8 and 200 characters.
std::string encodeScheduleRecord(const ScheduleItem& item);

// Loads the day file of date into the schedule (records with blank times are
// skipped); lastRow = the number of items read. The first 40 items take slots
// 0..39; the records after them are held back as they are (heldBack).
void dataGet(DaySchedule& day, const std::string& dataPath, int date);
// Rewrites the day file of day.date from rows 0..lastRow, followed by the
// records held back; rows whose times text starts below "0" are skipped. An
// empty day stays as a file of length 0. A day read from a file longer than
// the read bound is refused (and told to the save reporter): it would lose
// what was not read.
[[nodiscard]] bool dataSave(const DaySchedule& day, const std::string& dataPath);

// The same records, untrimmed, for the alarm monitor and the overview.
void loadAlarmTable(AlarmTable& table, const std::string& dataPath, int date);
void loadOverviewTable(OverviewTable& table, const std::string& dataPath, int date);
// Parses day-file bytes into a table (the readers above, without the file).
void decodeScheduleTable(ScheduleTable& table, std::string_view bytes);

// The copy step of installing the sample day: the sample file over the day
// file of 31 January 1990. False when the sample is missing.
[[nodiscard]] bool copySampleSchedule(const std::string& dataPath);

} // namespace td
