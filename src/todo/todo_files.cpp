// Reading and writing a day's To Do files, with the carry-over step on loading.
#include "todo/todo_files.h"

#include <vector>

#include "model/clock_text.h"
#include "storage/field_reader.h"
#include "storage/file_io.h"
#include "todo/carry_over.h"

namespace td {
namespace {

struct SaveOutcome {
    bool items = false;
    bool all = false;
};

SaveOutcome writeToDoFiles(const ToDoList& list, const std::string& dataPath, int toDoDate,
                           int today, int toDoOption) {
    // The carry-over goes first. A program stopped between two of the files
    // then leaves a ".drk" that is newer than the ".dta", never older: the
    // next day takes the newest items over, while the day's own list is at
    // worst one save behind (as if the program had stopped just before).
    // The other way round, the newest item would be in the ".dta" of a day
    // that is past, and never carried.
    SaveOutcome out;
    bool ok = true;
    if (toDoDate == today)
        ok = writeFileAtomic(toDoFilePath(dataPath, toDoDate, ".drk"),
                             carryOverFileBytes(list, toDoOption));
    out.items = writeFileAtomic(toDoFilePath(dataPath, toDoDate, ".dta"), toDoItemsBytes(list));
    ok = out.items && ok;
    ok = writeFileAtomic(toDoFilePath(dataPath, toDoDate, ".cbd"), toDoChecksBytes(list)) && ok;
    out.all = ok;
    return out;
}

// Puts fields into the free places from firstFree on, in order, leaving out
// empty fields so the list keeps no free place between items. Returns, for
// each field, the place it went to (0 when empty or beyond place 31).
std::vector<int> fillPlaces(ToDoList& list, const std::vector<std::string>& fields, int firstFree) {
    std::vector<int> placeOf(fields.size(), 0);
    int next = firstFree;
    for (std::size_t i = 0; i < fields.size() && next <= kToDoPlaces; ++i) {
        if (fields[i].empty())
            continue;
        list.places[next].text = fields[i];
        placeOf[i] = next++;
    }
    return placeOf;
}

int firstFreePlace(const ToDoList& list) {
    int p = 1;
    while (p <= kToDoPlaces && !list.places[p].text.empty())
        ++p;
    return p;
}

// Reads the day's own items into the places after those already filled, and
// their check marks: a ".cbd" number n marks the item of the n-th entry.
void readOwnList(ToDoList& list, const std::string& dataPath, int toDoDate) {
    const std::string itemsPath = toDoFilePath(dataPath, toDoDate, ".dta");
    const auto items = readFile(itemsPath);
    if (!items) {
        // Making the empty file is a courtesy; the day has no items either way.
        // Nothing is made through a link that leads nowhere.
        (void)createEmptyFile(itemsPath);
        return;
    }
    const auto placeOf = fillPlaces(list, readFields(*items, kToDoPlaces), firstFreePlace(list));
    const auto checks = readFile(toDoFilePath(dataPath, toDoDate, ".cbd"));
    if (!checks)
        return;
    for (const auto& field : readFields(*checks, kToDoPlaces)) {
        if (field.empty())
            continue;
        const int n = numericValue(field);
        if (n >= 1 && static_cast<std::size_t>(n) <= placeOf.size() && placeOf[n - 1] != 0)
            list.places[placeOf[n - 1]].checked = true;
    }
}

} // namespace

std::string toDoFilePath(const std::string& dataPath, int date, std::string_view ext) {
    std::string name = std::to_string(date);
    name += ext;
    return joinPath(dataPath, name);
}

std::string toDoItemsBytes(const ToDoList& list) {
    std::string out;
    for (int p = 1; p <= kToDoPlaces; ++p)
        if (!list.places[p].text.empty())
            out += quotedLine(list.places[p].text);
    return out;
}

std::string toDoChecksBytes(const ToDoList& list) {
    // The number is the item's entry in the ".dta", which is its place in a
    // list without free places between items, so marks stay with their items.
    std::string out;
    int entry = 0;
    for (int p = 1; p <= kToDoPlaces; ++p) {
        if (list.places[p].text.empty())
            continue;
        ++entry;
        if (list.places[p].checked)
            out += " " + std::to_string(entry) + "\r\n";
    }
    return out;
}

bool saveToDoList(const ToDoList& list, const std::string& dataPath, int toDoDate, int today,
                  int toDoOption) {
    return writeToDoFiles(list, dataPath, toDoDate, today, toDoOption).all;
}

ToDoLoadResult loadToDoList(ToDoList& list, const std::string& dataPath, int toDoDate, int today,
                            int toDoOption) {
    list = ToDoList{};
    ToDoLoadResult result;
    const auto taken = takeCarryOver(dataPath, today, toDoOption);
    if (taken) {
        result.carried = true;
        fillPlaces(list, taken->fields, 1);
        result.carriedCount = firstFreePlace(list) - 1;
    }
    if (!taken || !carryOverRule(toDoOption).overWrites)
        readOwnList(list, dataPath, toDoDate);
    if (taken) {
        // The carried items live on in the day's .dta from here on; only then
        // is the .drk given up. If the .dta cannot be written the .drk stays
        // and the next load takes it again into the unchanged day.
        if (writeToDoFiles(list, dataPath, toDoDate, today, toDoOption).items)
            removeFile(taken->path);
    }
    return result;
}

} // namespace td
