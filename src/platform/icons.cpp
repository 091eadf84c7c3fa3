#include "platform/icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a resource file compiled into this static library; naming its
// initialiser here makes the linker keep it.
static void initIconResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace td {

namespace {

QPixmap renderSvg(const QString& name, QSize size) {
    initIconResources();
    if (size.isEmpty())
        return QPixmap();
    static QHash<QString, QPixmap> cache;
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QSvgRenderer renderer(QStringLiteral(":/icons/") + name);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // The painter's engine (with its rasteriser's buffers, several times the
    // pixels of a small picture) stays with the pixels it painted; the cache
    // keeps a copy of the pixels alone.
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace

QIcon appIcon() {
    static const QIcon icon = [] {
        QIcon built;
        for (int side : {16, 22, 24, 32, 48, 64, 128})
            built.addPixmap(renderSvg(QStringLiteral("tallyday.svg"), QSize(side, side)));
        return built;
    }();
    return icon;
}

QPixmap itemIcon(int index, QSize size) {
    if (index < 1 || index > kItemIconCount)
        return QPixmap();
    return renderSvg(QStringLiteral("item%1.svg").arg(index, 2, 10, QLatin1Char('0')), size);
}

QPixmap alarmOnPicture(QSize size) {
    return renderSvg(QStringLiteral("alarm_on.svg"), size);
}

QPixmap alarmOffPicture(QSize size) {
    return renderSvg(QStringLiteral("alarm_off.svg"), size);
}

QPixmap alarmClockPicture(QSize size) {
    return renderSvg(QStringLiteral("alarm_clock.svg"), size);
}

QPixmap trashPicture(QSize size) {
    return renderSvg(QStringLiteral("trash.svg"), size);
}

QPixmap notePicture(QSize size) {
    return renderSvg(QStringLiteral("note.svg"), size);
}

QPixmap helpPicture(QSize size) {
    return renderSvg(QStringLiteral("help.svg"), size);
}

QPixmap menuPicture(bool optionsOpen, QSize size) {
    return renderSvg(
        optionsOpen ? QStringLiteral("menu_mouse.svg") : QStringLiteral("menu_calendar.svg"), size);
}

QPixmap startUpPicture() {
    return renderSvg(QStringLiteral("startup.svg"), QSize(32, 32));
}

} // namespace td
