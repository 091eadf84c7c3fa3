// Finding a shipped sound whatever the letter case of its name ("Error.wav" or "error.wav").
#pragma once

#include <QString>

namespace td {

// The file in wavePath whose name equals name ignoring case; wavePath + "/" + name when none does.
QString soundFile(const QString& wavePath, const QString& name);

} // namespace td
