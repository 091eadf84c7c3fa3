// Fuzzes the iCalendar reader: any bytes give objects and problem lines
// without a crash or a hang, and the objects read, written as iCalendar and
// read back are the same objects (kind, day, place in the events files and
// every stored byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sync/ical_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A zone without summer time: a local time the clock skips has no
    // written form that reads back as itself, in any zone that has one.
    const td::sync::LocalZone zone{"UTC"};
    td::sync::ParseResult first = td::sync::parseCalendar(text, zone);
    if (!first.readable && !first.objects.empty())
        std::abort();
    for (auto& o : first.objects)
        if (o.uid.empty())
            o.uid = "fuzz";
    std::vector<std::string> problems;
    const std::string again = td::sync::calendarText(first.objects, zone, &problems);
    if (!problems.empty())
        std::abort(); // whatever was read can be written
    const td::sync::ParseResult second = td::sync::parseCalendar(again, zone);
    if (!second.readable || second.objects.size() != first.objects.size())
        std::abort();
    for (std::size_t i = 0; i < first.objects.size(); ++i) {
        const auto& a = first.objects[i];
        const auto& b = second.objects[i];
        const bool dated =
            a.kind == td::sync::ObjectKind::dayItem || a.kind == td::sync::ObjectKind::toDo;
        if (a.kind != b.kind || (dated && a.date != b.date) ||
            (!dated && a.position != b.position) ||
            td::sync::objectFingerprint(a) != td::sync::objectFingerprint(b) || a.uid != b.uid)
            std::abort();
    }
    return 0;
}
