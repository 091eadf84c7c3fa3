// The two lists of the special events window as plain rows: "n. text" and
// "n. description", filled from a loader, appended on a drop, removed and
// renumbered on a drop on the trash, and kept free of rows whose entry a new
// one has replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_files.h"
#include "events/events.h"

namespace td {

// n, ". " and the text.
std::string numberedRow(int number, std::string_view text);
// The row with its number prefix (digits, point, blank) replaced by number.
std::string renumberedRow(std::string_view row, int number);

// Where an entry of a row stands in the tables.
struct EventRowKey {
    int monthCode = 0;
    int slot = 0;
    friend bool operator==(const EventRowKey&, const EventRowKey&) = default;
};

class EventRows {
public:
    const std::vector<std::string>& texts() const { return texts_; }               // List1
    const std::vector<std::string>& descriptions() const { return descriptions_; } // List2
    int size() const { return static_cast<int>(texts_.size()); }

    // The rows of a loader: each numbered by its line in the file, its
    // description without the kind digit.
    void fill(const std::vector<LoadedEvent>& loaded);
    // A record added in the window: numbered on from the last row, its
    // description with the kind digit. Rows of an entry it replaced (the same
    // month code and slot) go first, and the rest are renumbered.
    void append(std::string_view record);
    // The month code and slot of row r (0-based), read from its description.
    std::optional<EventRowKey> key(int r) const;
    // Removes row r from both lists and renumbers the rest 1, 2, 3 ...
    void remove(int r);

private:
    void renumber();

    std::vector<std::string> texts_;
    std::vector<std::string> descriptions_;
};

// addEventRecord for the window's drops. An every-month record also takes the
// place of every other every-month record of its slot in the file table, as it
// does in the shown table, so the file never holds two every-month entries of
// one slot (the older one would come back on the next load).
std::string addEventEntry(EventTables& tables, EventList list, EventKind kind, int slot,
                          int monthCode, std::string_view text, int shownMonth);

} // namespace td
