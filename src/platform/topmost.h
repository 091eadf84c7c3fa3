// Putting a window above all others, or back among them, keeping its place, size and visibility.
#pragma once

class QWidget;

namespace td {

void setTopmost(QWidget* window, bool on);

} // namespace td
