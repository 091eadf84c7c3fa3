// Finding a shipped sound whatever the letter case of its name ("Error.wav" or "error.wav").
#pragma once

#include <QString>

#include <string>

namespace td {

// The file in wavePath whose name equals name ignoring case; wavePath + "/" + name when none does.
QString soundFile(const QString& wavePath, const QString& name);
// The same in the program's wave folder (a path of the file system's own bytes).
QString waveSound(const std::string& wavePath, const QString& name);

} // namespace td
