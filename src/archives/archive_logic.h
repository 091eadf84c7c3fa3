// The archive clean-up: which day files are older than a number of years, how
// many there are, deleting them, and the text that reports the count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// The dateSerial of the same month and day as today, years back; a 29 February
// that the earlier year lacks becomes 1 March. Files of days below it are older.
int archiveCutoff(int todaySerial, int years);

// Names the clean-up looks at: "*.dta" and "*.cdy", letter case ignored.
bool isArchiveCandidate(std::string_view fileName);

// The day a file belongs to: the leading digits of its first five characters.
// nullopt unless that number is above 0 (so "-120.cdy", "0.cdy" and
// "today.cdy" have none).
std::optional<int> archiveDayKey(std::string_view fileName);

// Counts the considered files in fileNames (a listing of dataPath) whose day is
// older than the cut-off for years. With deleteRequest, each older day also
// loses k.cdy, k.cbd, k.dta and k.drk in dataPath, each one that exists; the
// count is then the number found before deleting.
int getArchiveNumber(const std::vector<std::string>& fileNames, const std::string& dataPath,
                     int years, int todaySerial, bool deleteRequest);

// " year." for 1, " years." otherwise: the caption beside the number of years.
std::string archiveYearsText(int years);

// "3 files exist that are older than 2 years.", "1 file exist that is older
// than 1 year.", "No files exist that are older than 5 years."
std::string archiveResultText(int filesFound, int years);

} // namespace td
