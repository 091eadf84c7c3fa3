// Crossing between the core's strings and Qt's: paths are the file system's
// own bytes, texts from the files are Windows-1252.
#pragma once

#include <QString>

#include <string>

namespace td {

// The folders of AppState hold the file system's own bytes for a path (not
// Windows-1252 text), so the core opens them as they are.
std::string nativePath(const QString& path);
QString fromNativePath(const std::string& path);

// A text as the files store it (Windows-1252), for showing.
QString ansiText(const std::string& text);

} // namespace td
