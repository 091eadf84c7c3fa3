// Clearing the day in memory and ordering its items by start time.
#include "model/schedule.h"
#include "model/letter_case.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/clock_text.h"

namespace td {
namespace {

// The key an empty item sorts by: after every PM time of the second group.
constexpr const char* kEmptyTimesKey = "11ZZZ PM";

// Numeric value of text as the keys are read back: leading blanks are passed
// over, so the " 3" that ends the key of slot 3 gives 3.
int valueAfterBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? 0 : numericValue(text.substr(first));
}

struct SortKey {
    std::string text;
    bool secondGroup = false;
};

// The key of an item's start time alone, without the slot's index.
SortKey timeKeyFor(const std::string& timesText) {
    SortKey key;
    key.text = timesText.empty() ? std::string(kEmptyTimesKey) : timesText.substr(0, 8);
    // 1 PM .. 11 PM and the empty items; the noon hour stays with the AM times.
    key.secondGroup =
        key.text.find("PM") != std::string::npos && numericValue(key.text.substr(0, 2)) <= 11;
    if (key.secondGroup) {
        const auto colon = key.text.find(':');
        const std::string_view hourPart = colon == std::string::npos
                                              ? std::string_view(key.text)
                                              : std::string_view(key.text).substr(0, colon);
        if (numericValue(hourPart) < 10)
            key.text = "0" + key.text; // "1:05 PM 4" sorts as "01:05 PM 4"
    }
    return key;
}

SortKey keyFor(const std::string& timesText, int index) {
    SortKey key = timeKeyFor(timesText);
    key.text += " " + std::to_string(index);
    return key;
}

} // namespace

void clearDaySchedule(DaySchedule& day) {
    day.items.fill(ScheduleItem{});
    day.lastRow = kNoRow;
    day.heldBack.clear();
    day.wholeFile = true;
}

bool inTimeOrder(const DaySchedule& day, int last) {
    last = std::min(last, kScheduleSlots - 1);
    for (int i = 0; i < last; ++i) {
        const SortKey a = timeKeyFor(day.items[i].itemTimesText);
        const SortKey b = timeKeyFor(day.items[i + 1].itemTimesText);
        if (a.secondGroup != b.secondGroup ? a.secondGroup : lessIgnoringCase(b.text, a.text))
            return false;
    }
    return true;
}

void arrangeTimePanels(DaySchedule& day, int last, SnoozeTable& snoozeMinutes) {
    if (last < 0)
        return;
    last = std::min(last, kScheduleSlots - 1);

    const std::vector<ScheduleItem> scratch(day.items.begin(), day.items.begin() + last + 1);
    const SnoozeTable savedSnooze = snoozeMinutes;

    std::vector<std::string> firstGroup;
    std::vector<std::string> secondGroup;
    for (int i = 0; i <= last; ++i) {
        SortKey key = keyFor(scratch[i].itemTimesText, i);
        (key.secondGroup ? secondGroup : firstGroup).push_back(std::move(key.text));
    }
    std::sort(firstGroup.begin(), firstGroup.end(), lessIgnoringCase);
    std::sort(secondGroup.begin(), secondGroup.end(), lessIgnoringCase);

    int p = 0;
    auto place = [&](const std::string& key, bool inSecondGroup) {
        const int k = valueAfterBlanks(std::string_view(key).substr(key.size() - 2));
        ScheduleItem item = scratch[k];
        if (inSecondGroup && !item.itemTimesText.empty() && item.itemTimesText.front() == '0')
            item.itemTimesText.erase(0, 1);
        if (item.itemTimesText.empty()) {
            day.items[p] = ScheduleItem{};
            snoozeMinutes[p] = 0;
        } else {
            day.items[p] = std::move(item);
            snoozeMinutes[p] = savedSnooze[k];
        }
        ++p;
    };
    for (const auto& key : firstGroup)
        place(key, false);
    for (const auto& key : secondGroup)
        place(key, true);
}

} // namespace td
