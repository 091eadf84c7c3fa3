// The classic 16-colour palette as QColor, for colour numbers set at run time.
#pragma once

#include <QColor>

namespace td {

// 0..15; any other number gives black, as the core's table does.
QColor qbColor(int number);

} // namespace td
