// INI text reading and in-place key replacement.
#include "settings/profile_file.h"
#include "model/letter_case.h"

#include <vector>

namespace td {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class LineKind { blank, comment, section, key, other };

// One line of the text: where it starts, where its content ends (before CR LF
// or LF) and where the next line starts. A last line without a line end has
// next == end == text size.
struct Line {
    std::size_t begin = 0;
    std::size_t next = 0;
    bool terminated = false; // ends with LF
    LineKind kind = LineKind::other;
    std::string_view name;  // section name or key name, blanks trimmed
    std::string_view value; // key value, blanks trimmed
};

Line classify(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const auto lf = text.find('\n', begin);
    line.terminated = lf != std::string_view::npos;
    line.next = line.terminated ? lf + 1 : text.size();
    const std::string_view content =
        trimmed(text.substr(begin, (line.terminated ? lf : text.size()) - begin));
    if (content.empty()) {
        line.kind = LineKind::blank;
    } else if (content.front() == ';') {
        line.kind = LineKind::comment;
    } else if (content.front() == '[') {
        // A header runs to its last ']'; a '[' line without one is neither a
        // header nor a key, and it does not end the section it stands in.
        const auto close = content.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::section;
            line.name = trimmed(content.substr(1, close - 1));
        }
    } else if (const auto eq = content.find('='); eq != std::string_view::npos) {
        line.kind = LineKind::key;
        line.name = trimmed(content.substr(0, eq));
        line.value = trimmed(content.substr(eq + 1));
    }
    return line;
}

// Where a section stands in the text: its header line and the lines up to the
// next header. Only the first section of a name counts, for reading and for
// writing alike, so what is written is what is read back.
struct SectionSpan {
    bool found = false;
    Line header;
    std::vector<Line> body;
};

SectionSpan findSection(std::string_view text, std::string_view section) {
    SectionSpan span;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Line line = classify(text, pos);
        pos = line.next;
        if (line.kind == LineKind::section) {
            if (span.found)
                break;
            if (equalsIgnoringCase(line.name, section)) {
                span.found = true;
                span.header = line;
            }
        } else if (span.found) {
            span.body.push_back(line);
        }
    }
    return span;
}

const Line* findKey(const SectionSpan& span, std::string_view key) {
    for (const Line& line : span.body)
        if (line.kind == LineKind::key && equalsIgnoringCase(line.name, key))
            return &line;
    return nullptr;
}

} // namespace

std::optional<std::string> profileValue(std::string_view iniText, std::string_view section,
                                        std::string_view key, std::size_t maxChars) {
    const SectionSpan span = findSection(iniText, section);
    if (!span.found)
        return std::nullopt;
    const Line* line = findKey(span, key);
    if (!line)
        return std::nullopt;
    std::string_view value = line->value;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, maxChars));
}

std::string setProfileValue(std::string_view iniText, std::string_view section,
                            std::string_view key, std::string_view value) {
    std::string keyLine;
    keyLine.reserve(key.size() + value.size() + 3);
    keyLine.append(key).append("=").append(value).append("\r\n");

    std::string out;
    out.reserve(iniText.size() + keyLine.size() + section.size() + 6);
    const SectionSpan span = findSection(iniText, section);
    if (!span.found) {
        out.append(iniText);
        if (!out.empty() && out.back() != '\n')
            out.append("\r\n");
        out.append("[").append(section).append("]\r\n").append(keyLine);
        return out;
    }
    if (const Line* line = findKey(span, key)) {
        out.append(iniText.substr(0, line->begin));
        out.append(keyLine);
        out.append(iniText.substr(line->next));
        return out;
    }
    // A new key goes after the last line of the section that is not blank, so
    // blank lines separating it from the next section stay where they are.
    const Line* last = &span.header;
    for (const Line& line : span.body)
        if (line.kind != LineKind::blank)
            last = &line;
    out.append(iniText.substr(0, last->next));
    if (!last->terminated)
        out.append("\r\n");
    out.append(keyLine);
    out.append(iniText.substr(last->next));
    return out;
}

} // namespace td
