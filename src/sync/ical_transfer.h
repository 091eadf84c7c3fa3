// Export of a data folder to an iCalendar file and import of one into it, for
// the calendar's menu and the command line (tallyday --export / --import).
//
// Interface in short:
//   exportCalendar(folder, file, range)  writes every object (the days in range;
//       holidays and special events always) with the UIDs of the sidecar
//   importCalendar(folder, file, ...)    adds what the file holds and the folder
//       lacks: an object whose UID the folder already has is not added again
// Both keep the sidecar current and give one line per problem.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sync/calendar_objects.h"
#include "sync/ical_mapping.h"

namespace td::sync {

struct TransferResult {
    bool ok = false;                   // the file was written / read and the folder saved
    int objects = 0;                   // exported, or added by the import
    int alreadyThere = 0;              // import: objects left out as the folder has their UID
    std::vector<std::string> problems; // one line each
};

TransferResult exportCalendar(const DataFolder& folder, const std::string& icsPath,
                              const DayRange& range, const LocalZone& zone);

TransferResult importCalendar(const DataFolder& folder, const std::string& icsPath,
                              const LocalZone& zone, int today, int toDoOption);

// "YYYY-MM-DD" within 1897..2097 as a serial; false otherwise.
bool parseIsoDate(std::string_view text, int& serial);

// What tallyday --export FILE [--from DATE --to DATE] or --import FILE asks.
struct TransferRequest {
    std::string exportPath;
    std::string importPath;
    std::string from; // YYYY-MM-DD, empty: the calendar's first day
    std::string to;   // YYYY-MM-DD, empty: its last day
    bool any() const { return !exportPath.empty() || !importPath.empty(); }
};

// Runs the request on the data folder, printing one line per problem to err
// and one line of summary to out. Returns the exit status: 0 when every
// object was exported or imported (or was there already), 1 otherwise.
int runTransferCommand(const TransferRequest& request, const std::string& appPath, int today,
                       int toDoOption, std::FILE* out, std::FILE* err);

} // namespace td::sync
