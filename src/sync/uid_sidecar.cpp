// The sync sidecar's file and the matching of its entries to the calendar's objects.
#include "sync/uid_sidecar.h"

#include <charconv>
#include <map>
#include <random>
#include <tuple>

#include "storage/file_io.h"

namespace td::sync {
namespace {

// Turns the sync sidecar into text and back, and pairs its entries with the calendar's current
// objects. Loading splits the text into lines and blank-separated fields, undoing the escaping
// that saving applies, so that a field can hold blanks without shifting its neighbours.
// Reconciling works on a loaded sidecar in memory: it writes UIDs into the objects and rebuilds
// the entry list, and the result reaches the disk only when the sidecar is saved afterwards.
constexpr char kHex[] = "0123456789ABCDEF";

std::string escapeField(std::string_view field) {
    if (field.empty())
        return "-";
    if (field == "-")
        return "%2D";
    std::string out;
    // Bytes are taken as unsigned so that c >> 4 stays within 0..15 as an index into kHex. A blank
    // (0x20) becomes "%20", and "a%b" becomes "a%25b".
    for (unsigned char c : field) {
        if (c <= ' ' || c == '%' || c > 126) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses escapeField. The bare "-" is tested before decoding, so "%2D" still comes back as a
// real dash. A broken escape refuses the whole field instead of keeping part of it.
std::optional<std::string> unescapeField(std::string_view field) {
    if (field == "-")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: "%4" has size 2, so at i = 0 the test 2 >= 2
        // refuses it.
        if (i + 2 >= field.size())
            return std::nullopt;
        const int hi = hexValue(field[i + 1]);
        const int lo = hexValue(field[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Every blank separates, so two in a row give an empty part and a trailing one gives an empty last
// part; such a line fails the count of seven in parseLine unless the number still adds up. The
// parts are views into the line and live no longer than its text.
std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= line.size()) {
        const auto blank = line.find(' ', pos);
        parts.push_back(line.substr(pos, blank == std::string_view::npos ? blank : blank - pos));
        if (blank == std::string_view::npos)
            break;
        pos = blank + 1;
    }
    return parts;
}

std::optional<SidecarEntry> parseLine(std::string_view line) {
    const auto parts = splitBlanks(line);
    if (parts.size() != 7 || parts[0].size() != 1)
        return std::nullopt;
    SidecarEntry e;
    if (!kindFromLetter(parts[0][0], e.kind))
        return std::nullopt;
    // The number must fill its whole field: "123x" parses as 123 but stops before the x, so the
    // line is refused.
    const auto [end, ec] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), e.date);
    if (ec != std::errc{} || end != parts[1].data() + parts[1].size())
        return std::nullopt;
    std::string* fields[] = {&e.fingerprint, &e.uid, &e.href, &e.etag, &e.synced};
    for (int i = 0; i < 5; ++i) {
        auto value = unescapeField(parts[2 + i]);
        if (!value)
            return std::nullopt;
        *fields[i] = std::move(*value);
    }
    // The UID is what entries are looked up by, so a line whose UID is "-" is of no use.
    if (e.uid.empty())
        return std::nullopt;
    return e;
}

} // namespace

// The pointer leads into entries and becomes invalid when that vector is replaced or reallocated.
const SidecarEntry* Sidecar::findUid(std::string_view uid) const {
    for (const auto& e : entries)
        if (e.uid == uid)
            return &e;
    return nullptr;
}

SidecarEntry* Sidecar::findUid(std::string_view uid) {
    for (auto& e : entries)
        if (e.uid == uid)
            return &e;
    return nullptr;
}

std::string sidecarPath(const DataFolder& folder) {
    return joinPath(folder.appPath, kSidecarFile);
}

std::string sidecarBytes(const Sidecar& sidecar) {
    std::string out(kSidecarHeader);
    out += '\n';
    for (const auto& e : sidecar.entries) {
        out += kindLetter(e.kind);
        out += ' ';
        out += std::to_string(e.date);
        for (const std::string* field : {&e.fingerprint, &e.uid, &e.href, &e.etag, &e.synced}) {
            out += ' ';
            out += escapeField(*field);
        }
        out += '\n';
    }
    return out;
}

Sidecar parseSidecar(std::string_view bytes, int* badLines) {
    Sidecar sidecar;
    int bad = 0;
    std::size_t pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        const auto lf = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
        // The position moves on before the line is judged, so each continue below still makes
        // progress.
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false;
            if (line == kSidecarHeader)
                continue;
            // A file of another version is not ours to read.
            if (badLines)
                *badLines = 1;
            return {};
        }
        if (line.empty())
            continue;
        // When two lines carry the same UID the first wins and the later one counts as bad, which
        // keeps UIDs unique within a parsed sidecar.
        if (auto e = parseLine(line); e && !sidecar.findUid(e->uid))
            sidecar.entries.push_back(std::move(*e));
        else
            ++bad;
    }
    if (badLines)
        *badLines = bad;
    return sidecar;
}

Sidecar loadSidecar(const DataFolder& folder) {
    const auto bytes = readFile(sidecarPath(folder), 64u << 20);
    return bytes ? parseSidecar(*bytes) : Sidecar{};
}

bool saveSidecar(const DataFolder& folder, const Sidecar& sidecar) {
    return writeFileAtomic(sidecarPath(folder), sidecarBytes(sidecar));
}

// The engine is seeded once per run and then continues its sequence. Each of two 64-bit values
// gives 16 digits, lowest four bits first, so a value ending in 0x1f starts with "f1".
std::string newUid() {
    static std::random_device device;
    static std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static constexpr char hex[] = "0123456789abcdef";
    std::string uid = "tallyday-";
    for (int part = 0; part < 2; ++part) {
        std::uint64_t v = engine();
        for (int i = 0; i < 16; ++i, v >>= 4)
            uid += hex[v & 15];
    }
    return uid;
}

// Matches in two passes, and their order matters. With entries A and B on a day and objects A2
// (edited) and B, the first pass gives B its own entry, and the second gives A2 the left-over A.
// In a single pass, A2 could take B's entry. Kept, changed and created add up to the number of
// objects.
ReconcileResult reconcile(Sidecar& sidecar, std::vector<CalendarObject>& objects) {
    ReconcileResult result;
    using GroupKey = std::pair<ObjectKind, int>;
    // Events group by kind alone, so an edited holiday may take any left-over holiday entry. Other
    // kinds also need the same date: an item moved to another day never takes its old entry.
    auto groupOf = [](ObjectKind kind, int date) {
        const bool event = kind == ObjectKind::holiday || kind == ObjectKind::specialEvent;
        return GroupKey{kind, event ? 0 : date};
    };
    // Marks entries already taken, so that two identical objects get two different entries and
    // never share a UID.
    std::vector<bool> used(sidecar.entries.size(), false);
    // Entries of each group and fingerprint, in file order.
    std::map<std::tuple<ObjectKind, int, std::string>, std::vector<std::size_t>> byContent;
    std::map<GroupKey, std::vector<std::size_t>> byGroup;
    for (std::size_t i = 0; i < sidecar.entries.size(); ++i) {
        const auto& e = sidecar.entries[i];
        const auto g = groupOf(e.kind, e.date);
        byContent[{g.first, g.second, e.fingerprint}].push_back(i);
        byGroup[g].push_back(i);
    }
    std::vector<std::string> fingerprints(objects.size());
    std::vector<std::optional<std::size_t>> match(objects.size());
    // First the objects that are there unchanged, wherever they moved in their day.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        fingerprints[k] = objectFingerprint(objects[k]);
        const auto g = groupOf(objects[k].kind, objects[k].date);
        auto it = byContent.find({g.first, g.second, fingerprints[k]});
        if (it == byContent.end())
            continue;
        for (std::size_t i : it->second)
            if (!used[i]) {
                used[i] = true;
                match[k] = i;
                ++result.kept;
                break;
            }
    }
    // Then an object changed in place takes what its day has left over, in order.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        if (match[k])
            continue;
        const auto it = byGroup.find(groupOf(objects[k].kind, objects[k].date));
        if (it == byGroup.end())
            continue;
        for (std::size_t i : it->second)
            if (!used[i]) {
                used[i] = true;
                match[k] = i;
                ++result.changed;
                break;
            }
    }
    std::vector<SidecarEntry> entries;
    entries.reserve(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        SidecarEntry e;
        if (match[k]) {
            // Copied, not moved, because the old entries are read again below. Href, ETag and
            // synced come along unchanged, while the fingerprint is renewed.
            e = sidecar.entries[*match[k]];
        } else {
            e.uid = newUid();
            ++result.created;
        }
        e.kind = objects[k].kind;
        e.date = groupOf(objects[k].kind, objects[k].date).second;
        e.fingerprint = fingerprints[k];
        objects[k].uid = e.uid;
        entries.push_back(std::move(e));
    }
    // Must run before the old list is replaced, since used holds indexes into it.
    for (std::size_t i = 0; i < sidecar.entries.size(); ++i)
        if (!used[i])
            result.removed.push_back(sidecar.entries[i]);
    sidecar.entries = std::move(entries);
    return result;
}

} // namespace td::sync
