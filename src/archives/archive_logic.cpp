// The archive clean-up's count and deletion.
#include "archives/archive_logic.h"
#include "model/clock_text.h"
#include "model/letter_case.h"

#include <array>
#include <unordered_map>

#include "model/dates.h"
#include "storage/file_io.h"

namespace td {

namespace {

// The characters of a file name that can hold its day number: "35000.dta" is cut to "35000" before
// it is read.
constexpr std::size_t kKeyCharacters = 5;

} // namespace

int archiveCutoff(int todaySerial, int years) {
    const CivilDate today = civilFromSerial(todaySerial);
    // dateSerial rolls 29 February of a common year over to 1 March.
    return dateSerial(today.year - years, today.month, today.day);
}

bool isArchiveCandidate(std::string_view fileName) {
    return endsWithIgnoringCase(fileName, ".dta") || endsWithIgnoringCase(fileName, ".cdy");
}

std::optional<int> archiveDayKey(std::string_view fileName) {
    // A name shorter than five characters is passed on whole, and an empty one as an empty view,
    // since substr from 0 cannot go out of range.
    const int key = numericValue(fileName.substr(0, kKeyCharacters));
    if (key <= 0)
        return std::nullopt;
    return key;
}

int getArchiveNumber(const std::vector<std::string>& fileNames, const std::string& dataPath,
                     int years, int todaySerial, bool deleteRequest) {
    static constexpr std::array<const char*, 4> kDayFileKinds = {".cdy", ".cbd", ".dta", ".drk"};
    const int cutoff = archiveCutoff(todaySerial, years);
    // The folder's names as they are spelt, by their lower-case form: a day file
    // spelt "35000.CDY" is counted like "35000.cdy", so it is deleted with it.
    std::unordered_map<std::string, std::vector<std::string>> spellings;
    // A plain count deletes nothing, so it goes without this map; the look-up below is reached
    // only with deleteRequest.
    if (deleteRequest)
        for (const std::string& name : fileNames)
            spellings[lowerAscii(name)].push_back(name);
    int filesFound = 0;
    for (const std::string& name : fileNames) {
        if (!isArchiveCandidate(name))
            continue;
        const auto key = archiveDayKey(name);
        // The comparison leaves out the cut-off day itself: with a cut-off of 35000, day 34999
        // counts and day 35000 stays.
        if (!key || *key >= cutoff)
            continue;
        // Files are counted, not days: 34999.cdy and 34999.dta make two. The names were listed
        // beforehand, so the second still counts after the first has taken both files away.
        ++filesFound;
        if (!deleteRequest)
            continue;
        const std::string stem = std::to_string(*key);
        for (const char* kind : kDayFileKinds) {
            const std::string target = stem + kind;
            const std::string path = joinPath(dataPath, target);
            if (fileExists(path))
                removeFile(path);
            // The map's keys are lower case, and so is target: digits and a lower-case ending.
            const auto other = spellings.find(target);
            if (other == spellings.end())
                continue;
            for (const std::string& spelt : other->second) {
                const std::string otherPath = joinPath(dataPath, spelt);
                // The exact target was dealt with above. Where the file system ignores letter
                // case, that removal also took this spelling, so its existence is asked again.
                if (spelt != target && fileExists(otherPath))
                    removeFile(otherPath);
            }
        }
    }
    return filesFound;
}

std::string archiveYearsText(int years) {
    return years == 1 ? " year." : " years.";
}

std::string archiveResultText(int filesFound, int years) {
    std::string text;
    if (filesFound == 0)
        text = "No files exist that are older than ";
    else if (filesFound == 1)
        text = "1 file exist that is older than ";
    else
        text = std::to_string(filesFound) + " files exist that are older than ";
    return text + std::to_string(years) + archiveYearsText(years);
}

} // namespace td
