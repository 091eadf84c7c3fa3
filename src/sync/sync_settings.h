// The sync account as the Sync window keeps it, in caldav.ini beside the
// data files: server address, user name, the calendar collection and how
// often to sync. The password is never here; it lives in the desktop's
// secret service. NOTE.INI is left as it is.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace td {

inline constexpr const char* kSyncSettingsFile = "caldav.ini";

struct SyncSettings {
    std::string server; // as the user typed it
    std::string user;
    std::string collection;  // the collection's URL, as the server listed it
    int intervalMinutes = 0; // 0: only when asked
    friend bool operator==(const SyncSettings&, const SyncSettings&) = default;
};

// Lines "key=value"; unknown keys and malformed lines are skipped, a
// missing file gives an empty account.
SyncSettings readSyncSettings(const std::string& dataPath);
std::string syncSettingsBytes(const SyncSettings& settings);
[[nodiscard]] bool saveSyncSettings(const SyncSettings& settings, const std::string& dataPath);

// The intervals the window offers, in minutes (0 first: by hand).
inline constexpr int kSyncIntervals[] = {0, 5, 15, 30, 60, 240};

// An account is complete enough to sync.
bool syncConfigured(const SyncSettings& settings);

} // namespace td

namespace td {

// What the last sync saw on the server, in caldav-state.txt beside the
// sidecar: the collection, its ctag and sync token, each object known to
// be there (href, ETag, UID) and the server objects the calendar cannot
// hold (href, ETag), so that they are told once rather than at every sync.
// Lines: "collection\t<url>", "ctag\t<text>", "token\t<text>",
// "known\t<href>\t<etag>\t<uid>", "skip\t<href>\t<etag>". A field holding a
// tab or a line end is never written (its object is not synced).
inline constexpr const char* kSyncStateFile = "caldav-state.txt";

struct KnownObject {
    std::string etag;
    std::string uid;
    friend bool operator==(const KnownObject&, const KnownObject&) = default;
};

struct SyncState {
    std::string collection;
    std::string ctag;
    std::string syncToken;
    std::map<std::string, KnownObject> known;   // by href
    std::map<std::string, std::string> skipped; // href -> ETag
    friend bool operator==(const SyncState&, const SyncState&) = default;
};

// A field may be kept in the state file.
bool fitsSyncState(const std::string& field);

SyncState readSyncState(const std::string& dataPath);
std::string syncStateBytes(const SyncState& state);
SyncState parseSyncState(std::string_view bytes);
[[nodiscard]] bool saveSyncState(const SyncState& state, const std::string& dataPath);

} // namespace td
