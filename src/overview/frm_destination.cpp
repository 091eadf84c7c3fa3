// The wallpaper's drawing surface.
#include "overview/frm_destination.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "platform/widgets/twips.h"

namespace td {

// A frameless window as large as the primary screen, placed below its lower edge, that shows a
// lasting picture. The picture is created by clearSurface, which surface() calls on first use;
// code that draws on it must call update() itself.
frm_destination::frm_destination(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("frm_destination");
    setWindowTitle("Tallyday");
    QSize size(640, 480);
    int screenHeight = 480;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = screen->geometry().size();
        screenHeight = screen->geometry().height();
    }
    resize(size);
    move(0, screenHeight + twips(50));
}

QImage& frm_destination::surface() {
    if (surface_.isNull())
        clearSurface(size());
    return surface_;
}

void frm_destination::clearSurface(QSize size) {
    // An empty size would give a null image, so each side is at least 1 pixel.
    surface_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface_.fill(Qt::white);
    update();
}

void frm_destination::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!surface_.isNull())
        painter.drawImage(0, 0, surface_);
}

} // namespace td
