// The sync sidecar: a small text file beside the calendar's files that keeps,
// for each object, its iCalendar UID and, once it has been synced, its href
// and ETag on the server. The day, To Do and events files have no room for
// any of it and stay exactly as they are.
//
// Interface in short:
//   loadSidecar / saveSidecar(folder, sidecar)   the file, written atomically
//   reconcile(sidecar, objects)                  gives each current object its
//       UID: an unchanged object (same kind, day and fingerprint) keeps its
//       entry wherever a save or a re-sort moved it; an object changed in
//       place takes the entry left over at its day; the rest get new UIDs.
//       Entries whose object is gone come back as `removed` (deletions to sync).
//
// File format (tallyday-sync.txt in the data folder, LF line ends):
//   Tallyday sync 1
//   <kind> <date> <fingerprint> <uid> <href> <etag> <synced>
// kind is D (day item), T (To Do item), H (holiday), S (special event); date
// the day's serial (0 for events); fingerprint the object's content hash as
// objectFingerprint gives it; synced the fingerprint the object had when it
// was last sent to or taken from the server. Fields are separated by one
// blank; an empty field is "-"; a blank, "%", a control character or any
// byte above 126 in a field is written as %XX, and a field that is "-" itself
// as %2D. Lines that cannot be read are skipped (a later save drops them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/calendar_objects.h"

namespace td::sync {

inline constexpr const char* kSidecarFile = "tallyday-sync.txt";
inline constexpr std::string_view kSidecarHeader = "Tallyday sync 1";

struct SidecarEntry {
    ObjectKind kind = ObjectKind::dayItem;
    int date = 0;
    std::string fingerprint;
    std::string uid;
    std::string href;   // empty until synced
    std::string etag;   // empty until synced
    std::string synced; // fingerprint at the last sync; empty when never
    friend bool operator==(const SidecarEntry&, const SidecarEntry&) = default;
};

struct Sidecar {
    std::vector<SidecarEntry> entries;
    friend bool operator==(const Sidecar&, const Sidecar&) = default;
    const SidecarEntry* findUid(std::string_view uid) const;
    SidecarEntry* findUid(std::string_view uid);
};

std::string sidecarPath(const DataFolder& folder);

// The file's text and back. parseSidecar never fails: what it cannot read
// it skips, and badLines (when given) counts those lines.
std::string sidecarBytes(const Sidecar& sidecar);
Sidecar parseSidecar(std::string_view bytes, int* badLines = nullptr);

// A missing file is an empty sidecar.
Sidecar loadSidecar(const DataFolder& folder);
[[nodiscard]] bool saveSidecar(const DataFolder& folder, const Sidecar& sidecar);

// A fresh UID: "tallyday-" and 32 random hex digits.
std::string newUid();

struct ReconcileResult {
    std::vector<SidecarEntry> removed; // entries whose object is no longer there
    int kept = 0;                      // objects found unchanged
    int changed = 0;                   // objects that took the left-over entry of their day
    int created = 0;                   // objects that got a new UID
};

// Brings the sidecar in line with the objects (as readCalendarObjects gives
// them) and sets each object's uid. The entries end in the objects' order.
ReconcileResult reconcile(Sidecar& sidecar, std::vector<CalendarObject>& objects);

} // namespace td::sync
