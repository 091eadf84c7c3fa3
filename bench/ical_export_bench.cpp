// The export of the generated 200-year data folder to iCalendar beside one
// listing of the same folder, as a ratio in one run (ical_export_bench
// [folder]; without a folder a temporary one is made and removed). Prints
// the figures; it decides nothing.
#include <chrono>
#include <cstdio>
#include <string>

#include "data_folder.h"
#include "storage/file_io.h"
#include "sync/ical_transfer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const tdbench::BenchFolder benchFolder(argc, argv, "tallyday-ical-bench");
    if (!benchFolder.ok())
        return 1;
    const std::string& folder = benchFolder.path();
    const td::sync::DataFolder data = td::sync::dataFolderOf(folder);
    td::makeFolders(data.dataPath);
    tdbench::generateUnlessMarked(folder, data.dataPath);

    auto start = Clock::now();
    long names = 0;
    td::forEachFileName(data.dataPath, [&](std::string_view) { ++names; });
    const double listing = secondsSince(start);

    const std::string ics = td::joinPath(folder, "export.ics");
    start = Clock::now();
    const auto result =
        td::sync::exportCalendar(data, ics, {}, td::sync::LocalZone{"Europe/Berlin"});
    const double exporting = secondsSince(start);
    const auto size = td::fileSize(ics);

    std::printf("listing of the data folder (%ld names)        %10.3f s\n", names, listing);
    std::printf("export of %d objects (%.0f MB, %s)  %10.3f s\n", result.objects,
                size ? static_cast<double>(*size) / 1e6 : 0.0, result.ok ? "written" : "FAILED",
                exporting);
    std::printf("export / listing                                 %10.1f\n",
                listing > 0 ? exporting / listing : 0.0);
    (void)td::removeFile(ics);
    (void)td::removeFile(td::joinPath(folder, "tallyday-sync.txt"));
    return result.ok ? 0 : 1;
}
