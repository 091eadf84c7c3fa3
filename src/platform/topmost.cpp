/*
 * Switches a window's stay-on-top flag and puts back what the switch disturbs, or asks the desktop
 * to bring a window forward. Under Wayland switching it on becomes the second, and switching it
 * off does nothing.
 */
#include "platform/topmost.h"

#include "platform/window_places.h"

#include <QApplication>
#include <QWidget>

namespace td {

void setTopmost(QWidget* window, bool on) {
    if (!window)
        return;
    if (onWayland()) {
        if (on)
            askForAttention(window);
        return;
    }
    const bool wasOn = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (wasOn != on) {
        // Changing a top-level window's flags hides it and may forget where it stood.
        const bool visible = window->isVisible();
        // A hidden window that was never moved is left unplaced, so the window manager can still
        // choose its spot.
        const bool placed = visible || window->testAttribute(Qt::WA_Moved);
        const bool sized = visible || window->testAttribute(Qt::WA_Resized);
        const QPoint place = window->pos();
        const QSize size = window->size();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (placed)
            window->move(place);
        if (sized)
            window->resize(size);
        if (visible)
            window->show();
    }
    // This also runs when the flag was already set.
    if (on && window->isVisible())
        window->raise();
}

void askForAttention(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
    if (onWayland())
        QApplication::alert(window);
}

} // namespace td
