// The benchmarks' data folder at full scale: every day of the calendar's 201
// years with a three-item schedule and a To Do list, written with the
// program's own encoders.
#pragma once

#include <string>
#include <string_view>

#include "model/schedule.h"
#include "todo/todo_list.h"

namespace tdbench {

// Writes the bytes without a flush to disk; the run stops on a failure.
void writePlain(const std::string& path, std::string_view bytes);
// An item of a generated day, slot 0..39, with a note of that length.
td::ScheduleItem makeItem(int slot, int noteLength);
// A generated day's To Do list: three items, the second checked.
td::ToDoList makeToDoList(int date);
// Every day 1897..2097: <serial>.cdy with three records and the three To Do
// files. Returns the number of files written.
long generateDataFolder(const std::string& dataPath);
// The folder a benchmark works in: the one its command line names (made when
// missing; what it holds stays for the next run), or else a fresh temporary
// folder named after prefix, removed with the object.
class BenchFolder {
public:
    BenchFolder(int argc, char** argv, const std::string& prefix);
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // False when no temporary folder could be made; the reason is printed.
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool own_ = false;
};

// Generates dataPath unless the file "generated" in folder marks it as done
// by an earlier run, then marks it and prints how many files it wrote and how
// long that took.
void generateUnlessMarked(const std::string& folder, const std::string& dataPath);

} // namespace tdbench
