// Timings of the data layer over a data folder at full scale: every day of the
// calendar's 201 years with a schedule and a To Do list. Prints each figure
// beside its goal; it decides nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "archives/archive_logic.h"
#include "data_folder.h"
#include "events/events.h"
#include "model/dates.h"
#include "model/schedule.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "todo/carry_over.h"

namespace {

using Clock = std::chrono::steady_clock;
using tdbench::makeItem;

constexpr int kRuns = 5;
constexpr int kDayCallsPerRun = 200;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median of kRuns timings of work, in seconds.
double medianSeconds(const std::function<void()>& work, int runs = kRuns) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(secondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void fillEventTables(td::EventTables& tables) {
    for (int month = 1; month <= 12; ++month) {
        for (int slot = 1; slot <= td::kEventSlots; ++slot) {
            const std::string text = "Event " + std::to_string(slot) + "/" + std::to_string(month);
            tables.holidayTable[slot][month] =
                td::buildEventRecord(td::EventKind::byWeekday, slot, month, text);
            const td::EventKind kind = slot <= 31 ? td::EventKind::byDay : td::EventKind::byWeekday;
            tables.specialEventTable[slot][month] = td::buildEventRecord(kind, slot, month, text);
        }
    }
}

void printFigure(const char* what, double value, const char* unit, const char* goal) {
    std::printf("%-48s %12.3f %-4s  goal: %s\n", what, value, unit, goal);
}

} // namespace

int main(int argc, char** argv) {
    const tdbench::BenchFolder benchFolder(argc, argv, "tallyday-bench");
    if (!benchFolder.ok())
        return 1;
    const std::string& folder = benchFolder.path();
    const std::string dataPath = td::joinPath(folder, "data");

    std::printf("data folder: %s\n", dataPath.c_str());
    // A folder given on the command line keeps its data for the next run.
    tdbench::generateUnlessMarked(folder, dataPath);

    const int today = td::dateSerial(2098, 1, 1);
    int filesFound = 0;
    const double archive = medianSeconds([&] {
        const auto names = td::listFileNames(dataPath);
        filesFound = td::getArchiveNumber(names, dataPath, 1, today, false);
    });
    std::printf("archive count found %d files\n", filesFound);
    printFigure("archive count (listing + getArchiveNumber)", archive * 1e3, "ms", "< 1000 ms");

    // The two are timed in turn, so that a drift of the machine's speed during
    // the run weighs on both alike.
    std::size_t listed = 0;
    std::string oldest;
    std::vector<double> listings, searches;
    for (int i = 0; i < 2 * kRuns - 1; ++i) {
        listings.push_back(medianSeconds([&] { listed = td::listFileNames(dataPath).size(); }, 1));
        searches.push_back(
            medianSeconds([&] { oldest = td::oldestCarryOverFile(dataPath).value_or(""); }, 1));
    }
    std::sort(listings.begin(), listings.end());
    std::sort(searches.begin(), searches.end());
    const double listing = listings[listings.size() / 2];
    const double search = searches[searches.size() / 2];
    std::printf("listing holds %zu files; oldest carry-over file: %s\n", listed, oldest.c_str());
    printFigure("one plain listing of the folder", listing * 1e3, "ms", "(reference)");
    printFigure("oldest .drk search", search * 1e3, "ms", "no slower than the listing");
    printFigure("oldest .drk search / listing", search / listing, "x", "<= 1.0 x");

    td::DaySchedule full;
    full.date = td::dateSerial(1990, 1, 31);
    for (int slot = 0; slot < 40; ++slot)
        full.items[static_cast<std::size_t>(slot)] = makeItem(slot, 200);
    full.lastRow = 39;
    if (!td::dataSave(full, dataPath))
        std::abort(); // the figures below would time a missing file
    td::DaySchedule loaded;
    const double get = medianSeconds([&] {
        for (int i = 0; i < kDayCallsPerRun; ++i)
            td::dataGet(loaded, dataPath, full.date);
    });
    const double save = medianSeconds([&] {
        for (int i = 0; i < kDayCallsPerRun; ++i)
            (void)td::dataSave(full, dataPath); // the first save above proved the folder
    });
    // The save's cost is mostly the flush to disk that makes it safe; one
    // atomic replacement of the same bytes shows that part alone.
    const std::string dayBytes = *td::readFile(td::dayFilePath(dataPath, full.date));
    const std::string scratch = td::joinPath(folder, "scratch.cdy");
    const double atomic = medianSeconds([&] {
        for (int i = 0; i < kDayCallsPerRun; ++i)
            (void)td::writeFileAtomic(scratch, dayBytes); // the same folder as the saves
    });
    std::printf("full day: %zu bytes, read back with %d items\n", dayBytes.size(), loaded.lastRow);
    printFigure("dataGet of a 40-item day, per call", get / kDayCallsPerRun * 1e6, "us",
                "(part of the next)");
    printFigure("dataSave of a 40-item day, per call", save / kDayCallsPerRun * 1e6, "us",
                "(part of the next)");
    printFigure("dataGet + dataSave of a 40-item day", (get + save) / kDayCallsPerRun * 1e6, "us",
                "< 1000 us");
    printFigure("of which: writeFileAtomic of the same bytes", atomic / kDayCallsPerRun * 1e6, "us",
                "(reference: the flushed write)");

    static td::EventTables tables; // large: kept off the stack
    fillEventTables(tables);
    long marked = 0;
    int months = 0;
    const double events = medianSeconds([&] {
        marked = 0;
        months = 0;
        for (int year = td::kFirstCalendarYear; year <= td::kLastCalendarYear; ++year)
            for (int month = 1; month <= 12; ++month, ++months)
                for (const auto& day : td::monthEvents(tables, year, month))
                    marked += !day.holiday.empty() + !day.specialEvent.empty();
    });
    std::printf("monthEvents over %d months marked %ld day entries\n", months, marked);
    printFigure("monthEvents over every month, full tables", events * 1e3, "ms", "< 50 ms");

    return 0;
}
