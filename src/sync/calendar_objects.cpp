// Reading the calendar's objects out of a data folder and putting new ones in,
// through the day file, To Do and events readers and writers.
#include "sync/calendar_objects.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <map>
#include <optional>
#include <set>

#include "events/event_files.h"
#include "model/dates.h"
#include "model/names_and_colours.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "storage/text_codec.h"
#include "todo/todo_files.h"

namespace td::sync {
namespace {

// The To Do reader is asked with an option that takes no carry-over, so that
// reading never changes a file.
constexpr int kNoCarryOverOption = 4;

// The day serial a file name such as "32904.cdy" stands for.
std::optional<int> serialOfName(std::string_view name, std::string_view ext) {
    // A name that is nothing but the extension is refused too, since the length test uses <=; past
    // it there is at least one character to parse as the serial.
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext)
        return std::nullopt;
    const std::string_view digits = name.substr(0, name.size() - ext.size());
    int value = 0;
    // from_chars stops at the first character it cannot use, so end has to be compared with the
    // end of the name: "12a" parses as 12 but is refused. A number too large for int comes back as
    // an error and is refused as well.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    // Only the name the program itself would give the day: no "+", no
    // leading zeros.
    if (std::to_string(value) != digits)
        return std::nullopt;
    return value;
}

// Whatever is not a holiday counts as a special event, so call this only after day items and To Do
// items have been dealt with, as the callers here do.
EventList listOf(ObjectKind kind) {
    return kind == ObjectKind::holiday ? EventList::holidays : EventList::specialEvents;
}

std::string dateText(int date) {
    const CivilDate c = civilFromSerial(date);
    return std::to_string(c.day) + " " + monthNames[c.month] + " " + std::to_string(c.year);
}

// Strips blanks and zero bytes from the end, in whatever mix they come; those further inside stay.
// Text made of nothing else becomes empty, which describeObject relies on to leave out a blank
// note.
std::string trimmedRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return std::string(text);
}

// Without a line break end is npos, and substr then returns the whole text.
std::string firstLine(std::string_view text) {
    const auto end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

// The month under which each every-month record (by slot) stood in its file.
// The reader keeps such a record at month 1, but the program writes one the
// user has just added under the month the window showed; the file's order of
// lines tells which: the first month that puts it between its neighbours.
std::array<int, kEventSlots + 1> everyMonthFileMonths(const EventGrid& file,
                                                      const std::vector<LoadedEvent>& loaded) {
    std::array<int, kEventSlots + 1> months;
    // Month 1 is the fallback, kept where no month fits between the neighbours.
    months.fill(1);
    // The lines that are their cell's record, in file order; a cell read twice counts once.
    std::vector<std::pair<int, int>> sequence; // (month code, slot)
    std::set<std::pair<int, int>> seen;
    // Walking backwards makes the last line win when the same month code and slot was read more
    // than once; inserting at the front below restores file order.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        const int code = recordMonthCode(it->record);
        const int slot = recordSlot(it->record);
        // An every-month record is looked up in column 1, where the reader keeps it. A line whose
        // record is no longer the one in its cell was replaced by another line and says nothing
        // about the order.
        const int cellMonth = code == kEveryMonth ? 1 : code;
        if (file[slot][cellMonth] != it->record || !seen.insert({code, slot}).second)
            continue;
        sequence.insert(sequence.begin(), {code, slot});
    }
    // Pairs compare by month first, then by slot. {0, 0} sorts before any real place, so a record
    // at the head of the file has no lower limit.
    std::pair<int, int> previous{0, 0};
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        auto [code, slot] = sequence[i];
        if (code != kEveryMonth) {
            previous = {code, slot};
            continue;
        }
        // {13, 0} sorts after every slot of December and stands for the end of the file. Other
        // every-month records are passed over when looking for the upper neighbour, because their
        // months are not known yet.
        std::pair<int, int> next{13, 0};
        for (std::size_t k = i + 1; k < sequence.size(); ++k)
            if (sequence[k].first != kEveryMonth) {
                next = sequence[k];
                break;
            }
        int month = 1;
        // Example: slot 15 standing between (3, 10) and (4, 2) gets month 3, as (3, 10) < (3, 15)
        // < (4, 2). Slot 5 between (3, 10) and (5, 2) gets month 4, because (3, 5) would sort
        // before its predecessor.
        for (int m = 1; m <= 12; ++m)
            if (previous < std::pair{m, slot} && std::pair{m, slot} < next) {
                month = m;
                break;
            }
        months[slot] = month;
        // The month just found becomes the lower limit for the next record, so several every-month
        // records in a row are placed in the order they stand in.
        previous = {month, slot};
    }
    return months;
}

} // namespace

// The inverse of kindFromLetter, so the two switches must be changed together. The letter is also
// the first byte hashed by objectFingerprint: changing one changes the fingerprint of each object
// of that kind.
char kindLetter(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::dayItem:
        return 'D';
    case ObjectKind::toDo:
        return 'T';
    case ObjectKind::holiday:
        return 'H';
    case ObjectKind::specialEvent:
        return 'S';
    }
    return '?';
}

// On an unknown letter kind is left as the caller had it, so the return value has to be checked
// before kind is used.
bool kindFromLetter(char letter, ObjectKind& kind) {
    switch (letter) {
    case 'D':
        kind = ObjectKind::dayItem;
        return true;
    case 'T':
        kind = ObjectKind::toDo;
        return true;
    case 'H':
        kind = ObjectKind::holiday;
        return true;
    case 'S':
        kind = ObjectKind::specialEvent;
        return true;
    default:
        return false;
    }
}

// Holidays and special events are read from the application folder itself, day files and To Do
// lists from "data" below it; that is why both paths are carried.
DataFolder dataFolderOf(const std::string& appPath) {
    return {appPath, joinPath(appPath, "data")};
}

// The range limits day items and To Do items only; holidays and special events belong to no single
// date and are all returned. Objects come out as day items, then To Do items, then holidays, then
// special events. What could not be exported is told in problems, beside the objects that could.
ReadResult readCalendarObjects(const DataFolder& folder, const DayRange& range) {
    ReadResult out;
    std::vector<int> days;
    std::vector<int> toDoDays;
    forEachFileName(folder.dataPath, [&](std::string_view name) {
        if (const auto d = serialOfName(name, ".cdy"); d && range.contains(*d))
            days.push_back(*d);
        else if (const auto t = serialOfName(name, ".dta"); t && range.contains(*t))
            toDoDays.push_back(*t);
    });
    // A folder listing has no dependable order; sorting by serial gives the same output order on
    // each run.
    std::sort(days.begin(), days.end());
    std::sort(toDoDays.begin(), toDoDays.end());

    for (int date : days) {
        DaySchedule day;
        dataGet(day, folder.dataPath, date);
        // Both limits are needed: lastRow is the number of rows in use, and only the first
        // kDayItems of them are exported.
        for (int slot = 0; slot < day.lastRow && slot < kDayItems; ++slot) {
            CalendarObject o;
            o.kind = ObjectKind::dayItem;
            o.date = date;
            o.position = slot;
            o.item = day.items[slot];
            out.objects.push_back(std::move(o));
        }
        // heldBack is measured in bytes, so dividing by the record size gives the number of items
        // for the message.
        if (!day.heldBack.empty())
            out.problems.push_back(dateText(date) + ": " +
                                   std::to_string(day.heldBack.size() / kScheduleRecordSize) +
                                   " items beyond the 40 a day shows are not exported");
        if (!day.wholeFile)
            out.problems.push_back(dateText(date) +
                                   ": the day file is larger than any day file is read; only "
                                   "its first items are exported");
    }
    for (int date : toDoDays) {
        ToDoList list;
        // today INT_MIN: no carry-over is ever due, so nothing is written.
        (void)loadToDoList(list, folder.dataPath, date, INT_MIN, kNoCarryOverOption);
        // Places count from 1, and an empty text marks a free one. A gap is skipped without
        // renumbering, so position stays the place the item really has.
        for (int place = 1; place <= kToDoPlaces; ++place) {
            if (list.places[place].text.empty())
                continue;
            CalendarObject o;
            o.kind = ObjectKind::toDo;
            o.date = date;
            o.position = place;
            o.toDo = list.places[place];
            out.objects.push_back(std::move(o));
        }
    }
    for (const ObjectKind kind : {ObjectKind::holiday, ObjectKind::specialEvent}) {
        const EventList list = listOf(kind);
        const auto bytes = readFile(joinPath(
            folder.appPath, list == EventList::holidays ? kHolidaysFile : kSpecialEventsFile));
        // A list whose file cannot be read adds no objects and no problem.
        if (!bytes)
            continue;
        EventTables tables;
        const auto loaded = readEventLines(tables, list, *bytes);
        // The months have to be worked out from the same tables these lines were read into, since
        // each line is compared with the cell it filled.
        const auto months = everyMonthFileMonths(fileTable(tables, list), loaded);
        const EventGrid& file = fileTable(tables, list);
        for (int m = 1; m <= 12; ++m)
            for (int slot = 1; slot <= kEventSlots; ++slot) {
                if (file[slot][m].empty())
                    continue;
                CalendarObject o;
                o.kind = kind;
                // The code is taken from the record rather than from column m, because an
                // every-month record sits in a column that does not say where it stood in the
                // file. The position is month * 100 + slot: slot 4 of July gives 704, and an
                // every-month record of slot 15 found under March gives 315.
                const int code = recordMonthCode(file[slot][m]);
                o.position = (code == kEveryMonth ? months[slot] : code) * 100 + slot;
                o.eventRecord = file[slot][m];
                out.objects.push_back(std::move(o));
            }
    }
    return out;
}

// A hash of the kind and the content alone. Date and position are left out, so an item keeps its
// fingerprint when sorting moves it to another slot, and equal day items on two dates share one.
// An event's month and slot still count, being part of its record.
std::string objectFingerprint(const CalendarObject& object) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::string_view bytes) {
        // The bytes are taken as unsigned char so that one of 0x80 or above is not sign-extended
        // before the xor, which would make the result depend on the platform's char. The
        // multiplication wraps at 64 bits by design of the unsigned type.
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    const char kind = kindLetter(object.kind);
    mix(std::string_view(&kind, 1));
    switch (object.kind) {
    case ObjectKind::dayItem:
        mix(encodeScheduleRecord(object.item));
        break;
    case ObjectKind::toDo:
        mix(object.toDo.text);
        mix(object.toDo.checked ? "\x01" : "\x00");
        break;
    case ObjectKind::holiday:
    case ObjectKind::specialEvent:
        mix(object.eventRecord);
        break;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards, keeping leading zeros, so the text is 16 characters
    // long whatever the value: 0x2f ends in "2f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, h >>= 4)
        out[i] = hex[h & 15];
    return out;
}

namespace {

void addDayItems(const DataFolder& folder, int date,
                 const std::vector<const CalendarObject*>& items, AddResult& result) {
    DaySchedule day;
    dataGet(day, folder.dataPath, date);
    // Only the first items of such a file were read, so the day is left untouched and each new
    // item is reported. allSaved stays as it was, since no write was tried.
    if (!day.wholeFile) {
        for (const auto* o : items)
            result.problems.push_back(describeObject(*o) +
                                      ": the day's file is larger than a day file is read");
        return;
    }
    int count = std::min(day.lastRow, kDayItems);
    // Items read past slot 40 are held back by the reader; a day that holds
    // them has no room either.
    const bool heldBack = !day.heldBack.empty();
    std::vector<CalendarObject> placed;
    for (const auto* o : items) {
        // Items are taken in the order given until the day is full: with 39 there and three to
        // add, the first gets the last slot and the other two are reported.
        if (count >= kDayItems || heldBack) {
            result.problems.push_back(describeObject(*o) + ": the day already holds 40 items");
            continue;
        }
        day.items[count++] = o->item;
        placed.push_back(*o);
    }
    if (placed.empty())
        return;
    day.lastRow = count;
    // Both calls take the index of the last used row, hence count - 1. The sort also wants a
    // snooze table; an empty one is handed in and dropped afterwards.
    if (!inTimeOrder(day, count - 1)) {
        SnoozeTable snooze{};
        arrangeTimePanels(day, count - 1, snooze);
    }
    if (!dataSave(day, folder.dataPath)) {
        result.allSaved = false;
        for (const auto& o : placed)
            result.problems.push_back(describeObject(o) + ": the day file could not be written");
        return;
    }
    // Each placed item's slot after the sort: the first slot holding its
    // content that no earlier item took.
    std::vector<bool> taken(kScheduleSlots, false);
    // The taken flags give equal items different slots: if two new items with the same content end
    // up in slots 2 and 3, the first is told 2 and the second 3.
    for (auto& o : placed) {
        for (int s = 0; s < count; ++s) {
            if (!taken[s] && day.items[s] == o.item) {
                taken[s] = true;
                o.position = s;
                break;
            }
        }
        o.date = date;
        result.added.push_back(std::move(o));
    }
}

// Appends the new items of one date to its To Do list. The list is loaded without carry-over,
// whereas the caller's today and option are used for the save.
void addToDoItems(const DataFolder& folder, int date,
                  const std::vector<const CalendarObject*>& items, int today, int toDoOption,
                  AddResult& result) {
    ToDoList list;
    (void)loadToDoList(list, folder.dataPath, date, INT_MIN, kNoCarryOverOption);
    // Ends at the first empty place, or at kToDoPlaces + 1 when the list is full, in which case
    // each item is turned away below.
    int next = 1;
    while (next <= kToDoPlaces && !list.places[next].text.empty())
        ++next;
    std::vector<CalendarObject> placed;
    for (const auto* o : items) {
        if (next > kToDoPlaces) {
            result.problems.push_back(describeObject(*o) + ": the day's To Do list already holds " +
                                      std::to_string(kToDoPlaces) + " items");
            continue;
        }
        // An empty text would make the place count as free, so the item would vanish from the next
        // reading.
        if (o->toDo.text.empty() || o->toDo.text.find('"') != std::string::npos) {
            result.problems.push_back(describeObject(*o) +
                                      ": a To Do item's text can be neither empty nor hold a "
                                      "double quote");
            continue;
        }
        list.places[next] = o->toDo;
        CalendarObject stored = *o;
        stored.date = date;
        // next moves on only for an accepted item, so a refused one leaves no gap in the list.
        stored.position = next++;
        placed.push_back(std::move(stored));
    }
    if (placed.empty())
        return;
    if (!saveToDoList(list, folder.dataPath, date, today, toDoOption)) {
        result.allSaved = false;
        for (const auto& o : placed)
            result.problems.push_back(describeObject(o) + ": the To Do files could not be written");
        return;
    }
    for (auto& o : placed)
        result.added.push_back(std::move(o));
}

// Adds events to one of the two lists, keeping two tables in step: the shown one, which decides
// whether a day is free, and the file one, which holds each record under a single month.
void addEvents(const DataFolder& folder, ObjectKind kind,
               const std::vector<const CalendarObject*>& items, AddResult& result) {
    const EventList list = listOf(kind);
    EventTables tables;
    if (list == EventList::holidays)
        (void)loadHolidays(tables, folder.appPath);
    else
        (void)loadSpecialEvents(tables, folder.appPath);
    std::vector<CalendarObject> placed;
    for (const auto* o : items) {
        const int code = recordMonthCode(o->eventRecord);
        const int slot = recordSlot(o->eventRecord);
        // These limits must be checked before code and slot are used as indexes into the tables
        // below.
        if (!recordKind(o->eventRecord) || code < 1 || code > kEveryMonth || slot < 1 ||
            slot > kEventSlots) {
            result.problems.push_back(describeObject(*o) + ": no event the calendar can keep");
            continue;
        }
        const EventGrid& shown = shownTable(tables, list);
        bool free = true;
        // A dated record needs only its own month free, an every-month record the slot in all
        // twelve. Accepted records go into the tables at once, so a second new event for the same
        // day is refused just like one that clashes with an old entry.
        for (int m = 1; m <= 12; ++m)
            if ((code == kEveryMonth || m == code) && !shown[slot][m].empty())
                free = false;
        if (!free) {
            result.problems.push_back(
                describeObject(*o) + ": the " +
                (list == EventList::holidays ? "holidays" : "special events") +
                " already have an entry on that day");
            continue;
        }
        // An every-month record shows in every month and stands in the file
        // under the month it came with (position), as the window puts it.
        EventGrid& shownCells = shownTable(tables, list);
        EventGrid& fileCells = fileTable(tables, list);
        int fileMonth = code;
        if (code == kEveryMonth) {
            fileMonth = o->position / 100;
            // The position is trusted only if its slot part agrees with the record: 315 with slot
            // 15 gives March, while a position of 0 falls back to January.
            if (fileMonth < 1 || fileMonth > 12 || o->position % 100 != slot)
                fileMonth = 1;
            for (int m = 1; m <= 12; ++m)
                shownCells[slot][m] = o->eventRecord;
        } else {
            shownCells[slot][code] = o->eventRecord;
        }
        fileCells[slot][fileMonth] = o->eventRecord;
        CalendarObject stored = *o;
        // An event has no date of its own; month and slot in position are what place it.
        stored.date = 0;
        stored.position = fileMonth * 100 + slot;
        placed.push_back(std::move(stored));
    }
    if (placed.empty())
        return;
    const bool saved = list == EventList::holidays ? saveHolidays(tables, folder.appPath)
                                                   : saveSpecialEvents(tables, folder.appPath);
    if (!saved) {
        result.allSaved = false;
        for (const auto& o : placed)
            result.problems.push_back(describeObject(o) + ": the events file could not be written");
        return;
    }
    for (auto& o : placed)
        result.added.push_back(std::move(o));
}

} // namespace

AddResult addCalendarObjects(const DataFolder& folder, const std::vector<CalendarObject>& objects,
                             int today, int toDoOption) {
    AddResult result;
    (void)makeFolders(folder.dataPath);
    // The maps hold pointers into objects, which stays unchanged for the whole call; the results
    // are copies.
    std::map<int, std::vector<const CalendarObject*>> days;
    std::map<int, std::vector<const CalendarObject*>> toDoDays;
    std::map<ObjectKind, std::vector<const CalendarObject*>> events;
    for (const auto& o : objects) {
        if (o.kind == ObjectKind::dayItem)
            days[o.date].push_back(&o);
        else if (o.kind == ObjectKind::toDo)
            toDoDays[o.date].push_back(&o);
        else
            events[o.kind].push_back(&o);
    }
    for (const auto& [date, items] : days)
        addDayItems(folder, date, items, result);
    for (const auto& [date, items] : toDoDays)
        addToDoItems(folder, date, items, today, toDoOption, result);
    for (const auto& [kind, items] : events)
        addEvents(folder, kind, items, result);
    return result;
}

// Finds the object by its content, not by its position, which may be out of date after a sort.
// Only the first match goes, so an equal twin stays. False means either that nothing matched or
// that saving failed.
bool removeCalendarObject(const DataFolder& folder, const CalendarObject& object, int today,
                          int toDoOption) {
    const std::string fingerprint = objectFingerprint(object);
    if (object.kind == ObjectKind::dayItem) {
        DaySchedule day;
        dataGet(day, folder.dataPath, object.date);
        const int count = std::min(day.lastRow, kDayItems);
        for (int s = 0; s < count; ++s) {
            // Copying the object and swapping in the stored item keeps the kind the same, so the
            // two fingerprints differ only if the items do.
            CalendarObject here = object;
            here.item = day.items[s];
            if (objectFingerprint(here) != fingerprint)
                continue;
            // Closes the gap: with five items and slot 2 removed, slots 3 and 4 move to 2 and 3
            // and lastRow becomes 4. The last slot is cleared because the shift leaves a copy of
            // it behind.
            for (int k = s; k + 1 < kScheduleSlots; ++k)
                day.items[k] = day.items[k + 1];
            day.items[kScheduleSlots - 1] = ScheduleItem{};
            day.lastRow = count - 1;
            return dataSave(day, folder.dataPath);
        }
        return false;
    }
    if (object.kind == ObjectKind::toDo) {
        ToDoList list;
        (void)loadToDoList(list, folder.dataPath, object.date, INT_MIN, kNoCarryOverOption);
        for (int p = 1; p <= kToDoPlaces; ++p) {
            if (list.places[p] != object.toDo)
                continue;
            // Later items move up one place so that no empty one is left between them; the final
            // place is then cleared, as it would otherwise appear twice.
            for (int k = p; k < kToDoPlaces; ++k)
                list.places[k] = list.places[k + 1];
            list.places[kToDoPlaces] = ToDoPlace{};
            return saveToDoList(list, folder.dataPath, object.date, today, toDoOption);
        }
        return false;
    }
    const EventList list = listOf(object.kind);
    EventTables tables;
    if (list == EventList::holidays)
        (void)loadHolidays(tables, folder.appPath);
    else
        (void)loadSpecialEvents(tables, folder.appPath);
    const int code = recordMonthCode(object.eventRecord);
    const int slot = recordSlot(object.eventRecord);
    if (code < 1 || code > kEveryMonth || slot < 1 || slot > kEventSlots)
        return false;
    const EventGrid& file = fileTable(tables, list);
    // The record must match exactly, and all twelve months are searched because an every-month
    // record may stand under any of them.
    bool there = false;
    for (int m = 1; m <= 12; ++m)
        there = there || file[slot][m] == object.eventRecord;
    if (!there)
        return false;
    // The removal goes by month code and slot, not by content, so without the check above it could
    // take out a different event that now has that day.
    removeEventRecord(tables, list, code, slot);
    return list == EventList::holidays ? saveHolidays(tables, folder.appPath)
                                       : saveSpecialEvents(tables, folder.appPath);
}

// The name of an object as it appears in problem messages. Notes, To Do texts and event texts are
// stored in the ANSI code page and are converted to UTF-8 here.
std::string describeObject(const CalendarObject& object) {
    switch (object.kind) {
    case ObjectKind::dayItem: {
        std::string text = dateText(object.date) + " " + trimmedRight(object.item.itemTimesText);
        // Padding is trimmed before the first line is taken. A note that begins with a line break
        // gives an empty first line and is left out.
        const std::string note = firstLine(trimmedRight(object.item.noteText));
        if (!note.empty())
            text += " " + ansiToUtf8(note);
        return text;
    }
    case ObjectKind::toDo:
        return dateText(object.date) + " To Do \"" + ansiToUtf8(firstLine(object.toDo.text)) + "\"";
    case ObjectKind::holiday:
    case ObjectKind::specialEvent:
        return std::string(object.kind == ObjectKind::holiday ? "Holiday" : "Special event") +
               " \"" + ansiToUtf8(eventText(object.eventRecord)) + "\"";
    }
    return {};
}

} // namespace td::sync
