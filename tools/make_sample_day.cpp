// Writes the sample day (31 January 1990) that ships as data/32904.tmp, with the
// program's own day-file writer. Usage: make_sample_day <output file>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "model/clock_text.h"
#include "model/schedule.h"
#include "storage/day_file.h"
#include "storage/file_io.h"

namespace {

struct SampleItem {
    int startHour, startMinute;
    int endHour, endMinute; // endHour < 0: no end time
    int icon;        // 1 Meeting, 2 Meal, 3 Birthday, 5 Call, 6 Party, 7 Appointment, 8 Send, 9 See
    int alarmAdjust; // < 0: alarm off
    const char* note;
};

// A Wednesday at the office: six items, each with its icon and note, and
// one alarm, already in time order as the calendar would have arranged it.
constexpr SampleItem kSampleItems[] = {
    {7, 30, 8, 15, 2, -1, "Breakfast with the Harrisons at the hotel."},
    {9, 0, 10, 30, 1, -1,
     "Sales meeting in room 4. Bring the January figures and the new price list."},
    {11, 0, -1, 0, 5, -1, "Call the printer about the brochure proofs."},
    {12, 30, 13, 30, 2, -1, "Lunch with Margaret at the Blue Door."},
    {15, 30, 16, 15, 7, 30, "Dentist, Dr. Hallam, 42 Elm Street."},
    {17, 0, -1, 0, 3, -1, "Anne's birthday: pick up the flowers on the way home."},
};

td::ScheduleItem toItem(const SampleItem& s) {
    td::ScheduleItem item;
    item.itemTimesText = td::clockText(s.startHour, s.startMinute);
    if (s.endHour >= 0)
        item.itemTimesText += " - " + td::clockText(s.endHour, s.endMinute);
    item.iconIndex = static_cast<std::int16_t>(s.icon);
    if (s.alarmAdjust >= 0) {
        const int at = s.startHour * 60 + s.startMinute - s.alarmAdjust;
        item.alarmOn = -1;
        item.alarmAdjust = static_cast<std::int16_t>(s.alarmAdjust);
        item.alarmTimeText = td::clockText(at / 60, at % 60);
    }
    item.noteText = s.note;
    return item;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];

    td::DaySchedule day;
    day.date = td::kSampleDate;
    int n = 0;
    for (const auto& s : kSampleItems)
        day.items[n++] = toItem(s);
    day.lastRow = n; // the empty row for a new item, as the calendar keeps it

    // Save as the program would, into a scratch data folder beside the output
    // (so the final rename stays on one file system), then move it into place.
    const auto slash = out.rfind('/');
    std::string scratch = (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) +
                          "/.make_sample_day-XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        std::perror("make_sample_day: scratch folder");
        return 1;
    }
    const std::string saved = td::dayFilePath(scratch, day.date);
    const bool ok = td::dataSave(day, scratch) && std::rename(saved.c_str(), out.c_str()) == 0;
    td::removeFile(saved);
    ::rmdir(scratch.c_str());
    if (!ok) {
        std::fprintf(stderr, "make_sample_day: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
