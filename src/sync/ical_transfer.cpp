// Export and import of iCalendar files, and the command line that runs them.
#include "sync/ical_transfer.h"

#include <charconv>
#include <fcntl.h>
#include <set>
#include <unistd.h>

#include "model/dates.h"
#include "storage/file_io.h"
#include "sync/uid_sidecar.h"

namespace td::sync {
namespace {

// The folder's objects with their UIDs, the sidecar brought up to date.
struct Current {
    ReadResult read;
    Sidecar sidecar;
};

// Reads the objects and the sidecar, then lets reconcile() match the two in memory. Saving the
// sidecar is left to the callers, so a run that fails early can leave the stored one as it was.
Current currentObjects(const DataFolder& folder) {
    Current c;
    c.read = readCalendarObjects(folder);
    c.sidecar = loadSidecar(folder);
    (void)reconcile(c.sidecar, c.read.objects);
    return c;
}

} // namespace

bool parseIsoDate(std::string_view text, int& serial) {
    // The length is tested first, so that positions 4 and 7 exist when they are looked at.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {};
    const std::string_view pieces[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
    for (int i = 0; i < 3; ++i) {
        // The digit test comes before from_chars, which would take a leading minus and would stop
        // quietly at the first letter. With digits alone and at most four of them, the conversion
        // can neither fail nor overflow an int.
        for (char ch : pieces[i])
            if (ch < '0' || ch > '9')
                return false;
        std::from_chars(pieces[i].data(), pieces[i].data() + pieces[i].size(), parts[i]);
    }
    // The order of the tests matters: daysInMonth() is asked only once the year and the month are
    // in range. "2023-02-29" passes the first tests and fails on 29 > 28. On a refusal serial
    // keeps the value the caller gave it.
    if (parts[0] < kFirstCalendarYear || parts[0] > kLastCalendarYear || parts[1] < 1 ||
        parts[1] > 12 || parts[2] < 1 || parts[2] > daysInMonth(parts[0], parts[1]))
        return false;
    serial = dateSerial(parts[0], parts[1], parts[2]);
    return true;
}

TransferResult exportCalendar(const DataFolder& folder, const std::string& icsPath,
                              const DayRange& range, const LocalZone& zone) {
    TransferResult result;
    Current c = currentObjects(folder);
    result.problems = c.read.problems;
    std::vector<CalendarObject> chosen;
    // Day items and To Do items have one date and are held against the range; holidays and special
    // events follow a rule instead and are taken whatever the range is.
    for (const auto& o : c.read.objects) {
        const bool dated = o.kind == ObjectKind::dayItem || o.kind == ObjectKind::toDo;
        if (!dated || range.contains(o.date))
            chosen.push_back(o);
    }
    std::vector<std::string> problems;
    const std::string text = calendarText(chosen, zone, &problems);
    result.problems.insert(result.problems.end(), problems.begin(), problems.end());
    // The count relies on calendarText() adding one problem for an object it leaves out: 5 chosen
    // with 1 problem gives 4 exported.
    result.objects = static_cast<int>(chosen.size() - problems.size());
    // The calendar file goes first. If it cannot be written, the function returns before the
    // sidecar is saved, and ok stays false.
    if (!writeFileAtomic(icsPath, text, SaveReport::quiet)) {
        result.problems.push_back(icsPath + ": the file could not be written");
        return result;
    }
    // The UIDs just handed out are the objects' from now on.
    if (!saveSidecar(folder, c.sidecar))
        result.problems.push_back(sidecarPath(folder) + ": the sync sidecar could not be written");
    result.ok = true;
    return result;
}

TransferResult importCalendar(const DataFolder& folder, const std::string& icsPath,
                              const LocalZone& zone, int today, int toDoOption) {
    TransferResult result;
    const auto size = fileSize(icsPath);
    if (!size || !fileExists(icsPath)) {
        result.problems.push_back(icsPath + ": the file cannot be read");
        return result;
    }
    // The size is checked before anything is read, so an oversized file is never loaded. The
    // message shifts the limit back to megabytes: 33554432 >> 20 is 32.
    if (*size > kMaxCalendarBytes) {
        result.problems.push_back(icsPath + ": the file is larger than " +
                                  std::to_string(kMaxCalendarBytes >> 20) +
                                  " MB; nothing is imported");
        return result;
    }
    const auto bytes = readFile(icsPath, kMaxCalendarBytes + 1);
    if (!bytes) {
        result.problems.push_back(icsPath + ": the file cannot be read");
        return result;
    }
    ParseResult parsed = parseCalendar(*bytes, zone);
    // Taken over before the readable test, so that the parser's reasons reach the caller even when
    // nothing could be read.
    result.problems = parsed.problems;
    if (!parsed.readable)
        return result;

    Current c = currentObjects(folder);
    // The UIDs the folder has after reconcile(); the loop below also adds those of the objects it
    // accepts.
    std::set<std::string> known;
    for (const auto& e : c.sidecar.entries)
        known.insert(e.uid);
    // Objects without a UID count as there when their day holds the same content.
    std::set<std::pair<int, std::string>> contents;
    for (const auto& o : c.read.objects)
        contents.insert({o.date, objectFingerprint(o)});

    std::vector<CalendarObject> fresh;
    // An object with a UID is judged by that UID alone, so one with an unknown UID is added even
    // if its day holds the same content. One without a UID is judged by its date and fingerprint.
    for (auto& o : parsed.objects) {
        if (!o.uid.empty() && known.count(o.uid)) {
            ++result.alreadyThere;
            continue;
        }
        if (o.uid.empty() && contents.count({o.date, objectFingerprint(o)})) {
            ++result.alreadyThere;
            continue;
        }
        if (o.uid.empty())
            o.uid = newUid();
        // Accepted objects are recorded at once, so a second copy further down the same file
        // counts as already there. Both inserts must stay ahead of the move below, which leaves
        // the object's contents unspecified.
        known.insert(o.uid);
        contents.insert({o.date, objectFingerprint(o)});
        fresh.push_back(std::move(o));
    }
    AddResult added = addCalendarObjects(folder, fresh, today, toDoOption);
    result.problems.insert(result.problems.end(), added.problems.begin(), added.problems.end());
    // Sidecar entries are made from what addCalendarObjects() reports as added, not from fresh, so
    // an object it turned down gets no entry.
    for (const auto& o : added.added) {
        SidecarEntry e;
        e.kind = o.kind;
        // Holidays and special events get date 0 in the sidecar, as they belong to no single day.
        e.date = o.kind == ObjectKind::dayItem || o.kind == ObjectKind::toDo ? o.date : 0;
        e.fingerprint = objectFingerprint(o);
        e.uid = o.uid;
        c.sidecar.entries.push_back(std::move(e));
    }
    result.objects = static_cast<int>(added.added.size());
    bool saved = added.allSaved;
    // When nothing was added the sidecar is not written at all. A failed save makes the import not
    // ok, although the objects are already in the folder.
    if (!added.added.empty() && !saveSidecar(folder, c.sidecar)) {
        result.problems.push_back(sidecarPath(folder) + ": the sync sidecar could not be written");
        saved = false;
    }
    result.ok = saved;
    return result;
}

int runTransferCommand(const TransferRequest& request, const std::string& appPath, int today,
                       int toDoOption, std::FILE* out, std::FILE* err) {
    // Returns the exit status 1, so that a refused request can print its reason and leave in one
    // statement.
    auto usage = [&](const std::string& why) {
        std::fprintf(err, "tallyday: %s\n", why.c_str());
        return 1;
    };
    const std::string& exportPath = request.exportPath;
    const std::string& importPath = request.importPath;
    const std::string& from = request.from;
    const std::string& to = request.to;
    // The two are equal when both are empty or both are given, and both cases are refused.
    if (exportPath.empty() == importPath.empty())
        return usage("say either --export FILE or --import FILE");
    if (!importPath.empty() && (!from.empty() || !to.empty()))
        return usage("--from and --to go with --export");

    const DataFolder folder = dataFolderOf(appPath);
    const LocalZone zone = systemZone();
    TransferResult result;
    if (!exportPath.empty()) {
        // An end of the range that was not asked for keeps the default of DayRange. Equal ends
        // pass the test below, so a single day can be exported.
        DayRange range;
        if (!from.empty() && !parseIsoDate(from, range.from))
            return usage("--from " + from + ": a day from 1897-01-01 to 2097-12-31 as YYYY-MM-DD");
        if (!to.empty() && !parseIsoDate(to, range.to))
            return usage("--to " + to + ": a day from 1897-01-01 to 2097-12-31 as YYYY-MM-DD");
        if (range.from > range.to)
            return usage("--from is after --to");
        result = exportCalendar(folder, exportPath, range, zone);
        for (const auto& p : result.problems)
            std::fprintf(err, "%s\n", p.c_str());
        if (result.ok)
            std::fprintf(out, "exported %d objects to %s; %zu problems\n", result.objects,
                         exportPath.c_str(), result.problems.size());
        return result.ok && result.problems.empty() ? 0 : 1;
    }
    {
        // libical tells what its parser stumbles over on standard error; the
        // command line tells each problem once, in its own words.
        std::fflush(err);
        // Descriptor 2 itself is redirected, since the library writes to it without going through
        // err. It is a change for the whole process, so the import is the one thing done in
        // between. If either descriptor cannot be had, the import runs without the redirection.
        const int saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        result = importCalendar(folder, importPath, zone, today, toDoOption);
        // Flushed while descriptor 2 still leads to /dev/null; text left in the buffer would
        // otherwise appear after the real one is back.
        std::fflush(stderr);
        if (saved >= 0 && null >= 0)
            dup2(saved, STDERR_FILENO);
        if (saved >= 0)
            close(saved);
        if (null >= 0)
            close(null);
    }
    // Printed after the restore, because err may be the very stream that was silenced.
    for (const auto& p : result.problems)
        std::fprintf(err, "%s\n", p.c_str());
    std::fprintf(out, "imported %d objects from %s; %d already there; %zu problems\n",
                 result.objects, importPath.c_str(), result.alreadyThere, result.problems.size());
    return result.ok && result.problems.empty() ? 0 : 1;
}

} // namespace td::sync
