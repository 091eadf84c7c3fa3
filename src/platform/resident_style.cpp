#include "platform/resident_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace td {

namespace {

// The "more items" chevrons of a menu or tool bar too narrow for its entries,
// drawn here so that no picture file is read for them.
QIcon chevronIcon(bool horizontal, Qt::LayoutDirection direction, QColor colour) {
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (!horizontal) {
            painter.translate(side, 0);
            painter.rotate(90);
        } else if (direction == Qt::RightToLeft) {
            painter.translate(side, 0);
            painter.scale(-1, 1);
        }
        const qreal s = side;
        for (qreal x : {0.25 * s, 0.5 * s}) {
            QPainterPath chevron;
            chevron.moveTo(x, 0.25 * s);
            chevron.lineTo(x + 0.22 * s, 0.5 * s);
            chevron.lineTo(x, 0.75 * s);
            painter.drawPath(chevron);
        }
        painter.end();
        icon.addPixmap(pixmap.copy()); // the pixels without the painter's engine
    }
    return icon;
}

} // namespace

ResidentStyle::ResidentStyle() = default;

QIcon ResidentStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    // With an option the answer may depend on it; such calls are passed on.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction =
        widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    if (const auto found = made_.constFind(key); found != made_.constEnd())
        return *found;
    QIcon made;
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        made = chevronIcon(icon == SP_ToolBarHorizontalExtensionButton, direction,
                           QGuiApplication::palette().color(QPalette::ButtonText));
    else
        made = QProxyStyle::standardIcon(icon, nullptr, widget);
    return *made_.insert(key, made);
}

void useResidentStyle() {
    QApplication::setStyle(new ResidentStyle);
}

} // namespace td
