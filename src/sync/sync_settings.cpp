#include "sync/sync_settings.h"

#include <charconv>

#include "storage/file_io.h"

namespace td {

namespace {

std::string settingsPath(const std::string& dataPath) {
    return dataPath + "/" + kSyncSettingsFile;
}

// A value keeps to one line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\n' && c != '\r')
            out += c;
    return out;
}

} // namespace

SyncSettings readSyncSettings(const std::string& dataPath) {
    SyncSettings s;
    const auto bytes = readFile(settingsPath(dataPath), 64 * 1024);
    if (!bytes)
        return s;
    std::size_t start = 0;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        if (end == std::string::npos)
            end = bytes->size();
        std::string line = bytes->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "server")
            s.server = value;
        else if (key == "user")
            s.user = value;
        else if (key == "collection")
            s.collection = value;
        else if (key == "interval") {
            int minutes = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), minutes);
            if (ec == std::errc() && p == value.data() + value.size() && minutes >= 0 &&
                minutes <= 24 * 60)
                s.intervalMinutes = minutes;
        }
    }
    return s;
}

std::string syncSettingsBytes(const SyncSettings& s) {
    return "server=" + oneLine(s.server) + "\nuser=" + oneLine(s.user) +
           "\ncollection=" + oneLine(s.collection) +
           "\ninterval=" + std::to_string(s.intervalMinutes) + "\n";
}

bool saveSyncSettings(const SyncSettings& settings, const std::string& dataPath) {
    return writeFileAtomic(settingsPath(dataPath), syncSettingsBytes(settings));
}

bool syncConfigured(const SyncSettings& s) {
    return !s.server.empty() && !s.user.empty() && !s.collection.empty();
}

} // namespace td
