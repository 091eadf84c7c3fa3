// The sync account as the Sync window keeps it, in caldav.ini beside the
// data files: server address, user name, the calendar collection and how
// often to sync. The password is never here; it lives in the desktop's
// secret service. NOTE.INI is left as it is.
#pragma once

#include <string>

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
