#include "platform/window_places.h"

#include <QGuiApplication>

namespace td {

bool onWayland() {
    // "wayland", or a shell integration's variant such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowPlacesKnown() {
    return !onWayland();
}

} // namespace td
