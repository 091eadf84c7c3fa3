// What the windowing system tells the program about its windows. Under X11 a
// program places its windows and learns where they stand; under Wayland the
// compositor places every window and tells no client where (Qt then reports
// 0,0 for a shown window), nor keeps one above the others on its asking.
#pragma once

namespace td {

// The windowing system is Wayland (QGuiApplication::platformName()).
bool onWayland();
// A window's place, set or read, means something: false under Wayland, where
// a place read back is not where the window stands and must never be stored.
bool windowPlacesKnown();

} // namespace td
