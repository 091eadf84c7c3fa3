// The program's one typeface: "MS Sans Serif" stands for the desktop's default sans-serif family.
#pragma once

#include <QFont>

namespace td {

QFont sansFont(double pointSize, bool bold = false);

} // namespace td
