// Field reading for the quoted-text files.
#include "storage/field_reader.h"

namespace td {
namespace {

// Position just past the end of the line that holds pos (past CR LF or LF).
std::size_t skipLine(std::string_view t, std::size_t pos) {
    const auto lf = t.find('\n', pos);
    return lf == std::string_view::npos ? t.size() : lf + 1;
}

} // namespace

std::vector<std::string> readFields(std::string_view t, std::size_t maxFields) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < t.size() && fields.size() < maxFields) {
        while (pos < t.size() && t[pos] == ' ')
            ++pos;
        if (pos < t.size() && t[pos] == '"') {
            const auto close = t.find('"', pos + 1);
            if (close == std::string_view::npos) {
                fields.emplace_back(t.substr(pos + 1));
                break;
            }
            fields.emplace_back(t.substr(pos + 1, close - pos - 1));
            pos = skipLine(t, close + 1);
            continue;
        }
        // An unquoted field ends at a comma or at the end of its line.
        std::size_t end = pos;
        while (end < t.size() && t[end] != ',' && t[end] != '\n')
            ++end;
        std::size_t textEnd = end;
        if (textEnd > pos && t[textEnd - 1] == '\r' && (end == t.size() || t[end] == '\n'))
            --textEnd;
        fields.emplace_back(t.substr(pos, textEnd - pos));
        if (end < t.size() && t[end] == ',') {
            pos = end + 1;
            // A comma at the very end of a line or of the text leaves one
            // empty field behind it.
            if (pos == t.size() || t[pos] == '\n' || t.substr(pos, 2) == "\r\n") {
                if (fields.size() < maxFields)
                    fields.emplace_back();
                pos = skipLine(t, pos);
            }
        } else {
            pos = end < t.size() ? end + 1 : end;
        }
    }
    return fields;
}

std::string quotedLine(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    out += '"';
    out += text;
    out += "\"\r\n";
    return out;
}

} // namespace td
