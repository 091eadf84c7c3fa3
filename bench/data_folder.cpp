// The benchmarks' generated data folder.
#include "data_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "model/clock_text.h"
#include "model/dates.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "todo/carry_over.h"
#include "todo/todo_files.h"

namespace tdbench {

// The generator writes without a flush to disk: the files only need to exist
// for the timings, and a quarter of a million fsyncs would take longer than
// everything measured.
void writePlain(const std::string& path, std::string_view bytes) {
    // An existing file is cut to nothing first, so generating again over old data leaves no stale
    // tail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    // One write may take only part of the bytes, so the loop goes on with the rest. Empty input
    // skips it and leaves an empty file, as the marker needs.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // Zero counts as a failure too, or the loop could spin without progress.
        if (n <= 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

// Items start every 20 minutes from 6:00 and last 15: slot 0 is 6:00 to 6:15, slot 2 is 6:40 to
// 6:55, slot 39 is 19:00 to 19:15. The wrap past midnight would begin only at slot 54.
td::ScheduleItem makeItem(int slot, int noteLength) {
    td::ScheduleItem item;
    const int start = (6 * 60 + slot * 20) % (24 * 60);
    item.itemTimesText = td::clockText(start / 60, start % 60) + " - " +
                         td::clockText((start + 15) / 60 % 24, (start + 15) % 60);
    item.iconIndex = static_cast<std::int16_t>(slot % 9);
    // On is stored as -1, not 1; even slots have it on.
    item.alarmOn = slot % 2 == 0 ? -1 : 0;
    item.alarmAdjust = static_cast<std::int16_t>(slot % 60);
    item.alarmTimeText = td::clockText(start / 60, start % 60);
    // Brings the text to exactly 8 characters, padding with spaces or cutting.
    item.alarmTimeText.resize(8, ' ');
    item.noteText =
        std::string(static_cast<std::size_t>(noteLength), static_cast<char>('a' + slot % 26));
    return item;
}

td::ToDoList makeToDoList(int date) {
    td::ToDoList list;
    // Places count from 1; place 0 keeps its default.
    for (int place = 1; place <= 3; ++place) {
        list.places[static_cast<std::size_t>(place)].text =
            "Item " + std::to_string(place) + " of day " + std::to_string(date);
        list.places[static_cast<std::size_t>(place)].checked = place == 2;
    }
    return list;
}

long generateDataFolder(const std::string& dataPath) {
    td::makeFolders(dataPath);
    const int first = td::dateSerial(td::kFirstCalendarYear, 1, 1);
    const int last = td::dateSerial(td::kLastCalendarYear, 12, 31);
    // The records do not depend on the date, so they are encoded once and the same bytes are
    // written for each day.
    std::string schedule;
    for (int slot = 0; slot < 3; ++slot)
        schedule += td::encodeScheduleRecord(makeItem(slot, 60));
    long files = 0;
    for (int date = first; date <= last; ++date) {
        writePlain(td::dayFilePath(dataPath, date), schedule);
        const td::ToDoList list = makeToDoList(date);
        writePlain(td::toDoFilePath(dataPath, date, ".dta"), td::toDoItemsBytes(list));
        writePlain(td::toDoFilePath(dataPath, date, ".cbd"), td::toDoChecksBytes(list));
        writePlain(td::toDoFilePath(dataPath, date, ".drk"),
                   td::carryOverFileBytes(list, td::kDefaultToDoOption));
        // Four files a day: the 73,414 days from 1897 to 2097 make 293,656 files.
        files += 4;
    }
    return files;
}

BenchFolder::BenchFolder(int argc, char** argv, const std::string& prefix) {
    if (argc >= 2) {
        path_ = argv[1];
        td::makeFolders(path_);
        return;
    }
    std::string made = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X in the string itself, so made holds the real name only after this
    // call.
    if (!::mkdtemp(made.data())) {
        std::perror("mkdtemp");
        return;
    }
    path_ = made;
    // Set only for a folder made here, so the destructor leaves alone one named on the command
    // line.
    own_ = true;
}

BenchFolder::~BenchFolder() {
    if (!own_)
        return;
    // With an error code remove_all reports a failure instead of throwing out of the destructor;
    // the result is ignored.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void generateUnlessMarked(const std::string& folder, const std::string& dataPath) {
    const std::string marker = td::joinPath(folder, "generated");
    if (td::fileExists(marker))
        return;
    const auto start = std::chrono::steady_clock::now();
    const long files = generateDataFolder(dataPath);
    // Written last: a run broken off earlier leaves no marker, and the next one generates
    // everything again. It lies in folder, not necessarily in dataPath, so callers can keep it out
    // of the data they list.
    writePlain(marker, "");
    std::printf("generated %ld files in %.1f s\n", files,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace tdbench
