// The wallpaper's picture.
#include "overview/wallpaper_image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "storage/file_io.h"

namespace td {

void captureForm(QImage& surface, QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // Sized in device pixels: 1280 x 720 at ratio 1.5 gives 1920 x 1080. The minimum of 1 x 1
    // avoids a null image, which could not be painted on.
    surface = QImage((QSizeF(area.size()) * ratio).toSize().expandedTo(QSize(1, 1)),
                     QImage::Format_RGB32);
    surface.setDevicePixelRatio(ratio);
    surface.fill(Qt::white);

    // The part of the screen above the window's client area is left out; the shot moves up to the
    // surface's top, leaving a white strip as high at the bottom.
    const int top = std::clamp(window.mapToGlobal(QPoint(0, 0)).y() - area.top(), 0, area.height());
    QPixmap shot;
    if (screen)
        shot = screen->grabWindow(0, 0, top, area.width(), area.height() - top);
    QPainter painter(&surface);
    // A platform may refuse the screen grab and give a null pixmap; the window then renders itself
    // instead.
    if (!shot.isNull())
        painter.drawPixmap(QRect(0, 0, area.width(), area.height() - top), shot);
    else
        painter.drawPixmap(0, 0, window.grab());
}

bool saveWallpaperFile(const QImage& picture, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed encoding leaves the file at path untouched.
    if (!picture.save(&buffer, "BMP"))
        return false;
    return writeFileAtomic(path, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                           SaveReport::quiet);
}

} // namespace td
