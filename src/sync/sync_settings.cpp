/*
 * Keeps two small text files in the data folder: the account settings as key=value lines, and what
 * the last sync knew of the server as tab-separated records. Reading is lenient: a file that
 * cannot be read gives default values, and a line that does not fit its format is passed over.
 * Neither format has an escape character, so the writers drop line breaks from settings values and
 * leave out known and skip records whose fields would break a line.
 */
#include "sync/sync_settings.h"

#include <charconv>
#include <vector>

#include "storage/file_io.h"

namespace td {

namespace {

std::string settingsPath(const std::string& dataPath) {
    return dataPath + "/" + kSyncSettingsFile;
}

// A value keeps to one line.
std::string oneLine(const std::string& text) {
    // A line break inside a value would make the reader take the rest as a line of its own; "a\nb"
    // is written as "ab".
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
        // For a last line without a line break this lands one past the size, which ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first = divides, so "user=a=b" gives the value "a=b". Nothing is trimmed, and a
        // key given twice keeps its later value.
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
            // The whole value must be a number from 0 to 1440: "15" is taken, while "15 min", "-5"
            // and "1441" leave the interval as it was.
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

// The interval plays no part: with 0 the account still counts as set and can be synced on request.
bool syncConfigured(const SyncSettings& s) {
    return !s.server.empty() && !s.user.empty() && !s.collection.empty();
}

} // namespace td

namespace td {

namespace {

// Splits at each tab and keeps empty fields, so "ctag\t" gives two fields, the second empty. The
// field count therefore shows whether a record is complete.
std::vector<std::string> tabFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.emplace_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

bool fitsSyncState(const std::string& field) {
    return field.find_first_of("\t\r\n") == std::string::npos;
}

SyncState parseSyncState(std::string_view bytes) {
    SyncState state;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const auto f = tabFields(bytes.substr(start, end - start));
        start = end + 1;
        // An empty value is accepted here, so a state without a ctag or token reads back as it was
        // written.
        if (f.size() == 2 && f[0] == "collection")
            state.collection = f[1];
        else if (f.size() == 2 && f[0] == "ctag")
            state.ctag = f[1];
        else if (f.size() == 2 && f[0] == "token")
            state.syncToken = f[1];
        else if (f.size() == 4 && f[0] == "known" && !f[1].empty() && !f[3].empty())
            state.known[f[1]] = KnownObject{f[2], f[3]};
        else if (f.size() == 3 && f[0] == "skip" && !f[1].empty())
            state.skipped[f[1]] = f[2];
    }
    return state;
}

SyncState readSyncState(const std::string& dataPath) {
    const auto bytes = readFile(dataPath + "/" + kSyncStateFile, 64u << 20);
    return bytes ? parseSyncState(*bytes) : SyncState{};
}

std::string syncStateBytes(const SyncState& state) {
    std::string out = "collection\t" + state.collection + "\nctag\t" + state.ctag + "\ntoken\t" +
                      state.syncToken + "\n";
    // A record with a tab or line break in a field is left out whole, since it would read back
    // with wrong fields; the next read then does not know that href.
    for (const auto& [href, known] : state.known)
        if (fitsSyncState(href) && fitsSyncState(known.etag) && fitsSyncState(known.uid))
            out += "known\t" + href + "\t" + known.etag + "\t" + known.uid + "\n";
    for (const auto& [href, etag] : state.skipped)
        if (fitsSyncState(href) && fitsSyncState(etag))
            out += "skip\t" + href + "\t" + etag + "\n";
    return out;
}

bool saveSyncState(const SyncState& state, const std::string& dataPath) {
    return writeFileAtomic(dataPath + "/" + kSyncStateFile, syncStateBytes(state));
}

} // namespace td
