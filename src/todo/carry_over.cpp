// Carry-over rules and the search for the oldest carry-over file.
#include "todo/carry_over.h"
#include "model/clock_text.h"
#include "model/letter_case.h"

#include <algorithm>

#include "storage/field_reader.h"
#include "storage/file_io.h"

namespace td {
namespace {

bool endsWithDrk(std::string_view name) {
    return endsWithIgnoringCase(name, ".drk");
}

// Name order with letter case ignored; names that differ only in case fall
// back to their bytes so the choice never depends on the listing's order.
bool nameLess(std::string_view a, std::string_view b) {
    if (lessIgnoringCase(a, b))
        return true;
    if (lessIgnoringCase(b, a))
        return false;
    return a < b;
}

} // namespace

CarryOverRule carryOverRule(int toDoOption) {
    switch (toDoOption) {
    case 0:
        return {true, true, true};
    case 1:
        return {true, true, false};
    case 2:
        return {false, true, true};
    case 3:
        return {false, true, false};
    default: // 4, and any value outside the five options
        return {false, false, false};
    }
}

bool carriesItem(int toDoOption, const ToDoPlace& place) {
    if (place.text.empty())
        return false;
    return carryOverRule(toDoOption).writesCheckedItems || !place.checked;
}

std::string carryOverFileBytes(const ToDoList& list, int toDoOption) {
    std::string out;
    for (int p = 1; p <= kToDoPlaces; ++p)
        if (carriesItem(toDoOption, list.places[p]))
            out += quotedLine(list.places[p].text);
    return out;
}

std::optional<std::string> oldestCarryOverFile(const std::string& dataPath) {
    // A data folder holds a file or four for every day of many years; only
    // the few ".drk" names are kept while it is read.
    std::optional<std::string> best;
    forEachFileName(dataPath, [&best](std::string_view name) {
        if (endsWithDrk(name) && (!best || nameLess(name, *best)))
            best = std::string(name);
    });
    return best;
}

int carryOverFileDate(std::string_view fileName) {
    std::string head;
    for (char c : fileName.substr(0, 5))
        if (c != ' ')
            head += c;
    const bool negative = !head.empty() && head[0] == '-';
    const int value = numericValue(std::string_view(head).substr(negative ? 1 : 0));
    return negative ? -value : value;
}

std::optional<TakenCarryOver> takeCarryOver(const std::string& dataPath, int today,
                                            int toDoOption) {
    if (!carryOverRule(toDoOption).takesOver)
        return std::nullopt;
    const auto name = oldestCarryOverFile(dataPath);
    if (!name || carryOverFileDate(*name) >= today)
        return std::nullopt;
    TakenCarryOver taken;
    taken.path = joinPath(dataPath, *name);
    const auto bytes = readFile(taken.path);
    if (!bytes)
        return std::nullopt;
    taken.fields = readFields(*bytes, kToDoPlaces);
    return taken;
}

} // namespace td
