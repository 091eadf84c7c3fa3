// The special events window's rows, and adding an entry from it.
#include "events/event_rows.h"

#include <cctype>

namespace td {

std::string numberedRow(int number, std::string_view text) {
    std::string row = std::to_string(number) + ". ";
    row += text;
    return row;
}

// Digits, point and blank are each optional, and at most one point and one blank go, so digits in
// the text itself survive: "12. 4th of July" with number 3 becomes "3. 4th of July".
std::string renumberedRow(std::string_view row, int number) {
    std::size_t at = 0;
    // isdigit needs a non-negative value; a char above 127 may be negative without the cast.
    while (at < row.size() && std::isdigit(static_cast<unsigned char>(row[at])))
        ++at;
    if (at < row.size() && row[at] == '.')
        ++at;
    if (at < row.size() && row[at] == ' ')
        ++at;
    return numberedRow(number, row.substr(at));
}

void EventRows::fill(const std::vector<LoadedEvent>& loaded) {
    texts_.clear();
    descriptions_.clear();
    for (const LoadedEvent& event : loaded) {
        texts_.push_back(numberedRow(event.counter, eventText(event.record)));
        descriptions_.push_back(numberedRow(event.counter, eventDescription(event.record)));
    }
}

void EventRows::append(std::string_view record) {
    const EventRowKey added{recordMonthCode(record), recordSlot(record)};
    bool removed = false;
    // Runs from the end so that an erase does not shift the rows still to be looked at. A row
    // whose key is nullopt never equals added and stays.
    for (int r = size() - 1; r >= 0; --r) {
        if (key(r) == added) {
            texts_.erase(texts_.begin() + r);
            descriptions_.erase(descriptions_.begin() + r);
            removed = true;
        }
    }
    if (removed)
        renumber();
    const int number = size() + 1;
    texts_.push_back(numberedRow(number, eventText(record)));
    descriptions_.push_back(numberedRow(number, eventDescription(record, true)));
}

std::optional<EventRowKey> EventRows::key(int r) const {
    if (r < 0 || r >= size())
        return std::nullopt;
    const std::string& row = descriptions_[static_cast<std::size_t>(r)];
    const EventRowKey found{recordMonthCode(row), recordSlot(row)};
    // A failed read gives 0, which the lower bounds turn into nullopt.
    if (found.monthCode < 1 || found.monthCode > kEveryMonth || found.slot < 1 ||
        found.slot > kEventSlots)
        return std::nullopt;
    return found;
}

void EventRows::remove(int r) {
    if (r < 0 || r >= size())
        return;
    texts_.erase(texts_.begin() + r);
    descriptions_.erase(descriptions_.begin() + r);
    renumber();
}

void EventRows::renumber() {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        texts_[i] = renumberedRow(texts_[i], static_cast<int>(i) + 1);
        descriptions_[i] = renumberedRow(descriptions_[i], static_cast<int>(i) + 1);
    }
}

std::string addEventEntry(EventTables& tables, EventList list, EventKind kind, int slot,
                          int monthCode, std::string_view text, int shownMonth) {
    // Clearing comes before storing, or the new record would be wiped with the old ones. With an
    // old every-month record in file cell (3, 2) and slot 3 dropped while month 7 is shown, (3, 2)
    // is emptied and (3, 7) written.
    if (monthCode == kEveryMonth)
        clearEveryMonthRecords(fileTable(tables, list), slot);
    return addEventRecord(tables, list, kind, slot, monthCode, text, shownMonth);
}

} // namespace td
