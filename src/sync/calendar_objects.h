// The calendar's objects as iCalendar and sync see them: each day item, each
// To Do item and each holiday or special event of a data folder, read and
// written through the program's own file readers and writers.
//
// Interface in short:
//   readCalendarObjects(folder, range)   every object of the folder (or of the
//                                        days in range; events always), no file
//                                        is changed by reading
//   objectFingerprint(object)            a hash of what the object holds; the
//                                        sidecar matches objects across saves by it
//   addCalendarObjects(folder, objects)  puts new objects into their day, list or
//                                        table (a day sorted as the calendar sorts
//                                        it) and tells what did not fit, one line
//                                        each; removeCalendarObject takes one out
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "events/event_files.h"
#include "events/events.h"
#include "model/dates.h"
#include "model/schedule.h"
#include "todo/todo_list.h"

namespace td::sync {

enum class ObjectKind { dayItem, toDo, holiday, specialEvent };

// The letter an object kind has in the sidecar: D, T, H, S.
char kindLetter(ObjectKind kind);
bool kindFromLetter(char letter, ObjectKind& kind);

// One object of the calendar. Only the member of its kind is meaningful.
struct CalendarObject {
    ObjectKind kind = ObjectKind::dayItem;
    int date = 0;            // day items and To Do items: the day's serial; events: 0
    int position = 0;        // day items: the slot 0..39; To Do items: the place 1..31;
                             // events: month * 100 + slot of the file table's cell (an
                             // every-month record: the month it stands under in the file)
    ScheduleItem item;       // dayItem (its noteText as stored, padding included)
    ToDoPlace toDo;          // toDo
    std::string eventRecord; // holiday, specialEvent: the record line
    std::string uid;         // set by the sidecar (reconcile) or by an import
    friend bool operator==(const CalendarObject&, const CalendarObject&) = default;
};

// The folders an object lives in: appPath holds the events files, dataPath
// (appPath + "/data") the day and To Do files.
struct DataFolder {
    std::string appPath;
    std::string dataPath;
};
DataFolder dataFolderOf(const std::string& appPath);

// Days from..to (serials, both included).
struct DayRange {
    int from = dateSerial(kFirstCalendarYear, 1, 1);
    int to = dateSerial(kLastCalendarYear, 12, 31);
    bool contains(int date) const { return date >= from && date <= to; }
};

struct ReadResult {
    std::vector<CalendarObject> objects; // day items, To Do items, then events, each in file order
    std::vector<std::string> problems;   // one line each: what could not be read and why
};

// Every object of the folder, through dataGet, the To Do reader (without
// taking any carry-over) and the events reader; a missing file is no object
// and nothing is created or written.
ReadResult readCalendarObjects(const DataFolder& folder, const DayRange& range = {});

// 16 hex digits: FNV-1a over the kind and the object's stored bytes (the day
// record, the To Do text and mark, the event record); not the date nor the place.
std::string objectFingerprint(const CalendarObject& object);

// What addCalendarObjects did.
struct AddResult {
    std::vector<CalendarObject> added; // as stored (date and position filled in)
    std::vector<std::string> problems; // one line per object left out, with the reason
    bool allSaved = true;              // false when a file could not be written
};

// Adds the objects to the folder: day items after the day's items, sorted as
// the calendar sorts a day when they are not in time order already (at most
// 40 a day); To Do items after the list's items (at most 31); events into
// their cell of the file table when it is free. Each file touched is read
// once and written once. today and toDoOption are the program's, so that a
// save of today's To Do list writes its carry-over as the To Do window does.
AddResult addCalendarObjects(const DataFolder& folder, const std::vector<CalendarObject>& objects,
                             int today, int toDoOption);

// Takes the object out of its day, list or table: the first one of its kind
// and day whose fingerprint is the object's. False when none is there or the
// file could not be written.
[[nodiscard]] bool removeCalendarObject(const DataFolder& folder, const CalendarObject& object,
                                        int today, int toDoOption);

// A short text naming an object for a problem line: "20 March 2024 07:30 AM Dentist".
std::string describeObject(const CalendarObject& object);

} // namespace td::sync
