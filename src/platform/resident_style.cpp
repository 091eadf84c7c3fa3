/*
 * Draws widgets through the base style with a stored palette in place of the option's own, and
 * hands out standard icons from a table. Each draw override wraps its base call in a lambda;
 * lastingPalette looks for a stored palette of the same colours, and drawnWith runs the lambda on
 * a changed copy of the option or returns false, so that the override draws with the caller's
 * option. Both tables are mutable and filled from const methods without a lock, so calls belong on
 * the GUI thread.
 */
#include "platform/resident_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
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
        // The pen grows with the picture: 2 pixels wide at side 16, 4 at side 32.
        painter.setPen(QPen(colour, side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (!horizontal) {
            // Shift and quarter turn together send (x, y) to (side - y, x), so the right-pointing
            // strokes point down and stay inside the pixmap. The layout direction plays no part
            // here.
            painter.translate(side, 0);
            painter.rotate(90);
        } else if (direction == Qt::RightToLeft) {
            painter.translate(side, 0);
            painter.scale(-1, 1);
        }
        const qreal s = side;
        // At side 16 the two strokes start at x = 4 and x = 8, have their tips at 7.52 and 11.52,
        // and run from y = 4 to y = 12.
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

// Draws with a copy of option, exactly of type O, that bears the lasting
// palette in the colour group the control is in.
template <class O, class Draw>
void drawCopy(const QStyleOption* option, const QPalette& lasting, const Draw& draw) {
    O copy(*static_cast<const O*>(option));
    // Read before the palette is replaced: the stored palette carries the group it had when it was
    // stored, and palette equality ignores the group. Without this a disabled control could be
    // painted in active colours.
    const QPalette::ColorGroup group = copy.palette.currentColorGroup();
    // Copied before draw runs, because the base style may call back into this style and append to
    // the list that lasting refers into.
    copy.palette = lasting;
    copy.palette.setCurrentColorGroup(group);
    draw(&copy);
}

// The option kinds whose pieces the style keeps; others are drawn as given.
template <class Draw>
bool drawnWith(const QStyleOption* option, const QPalette* lasting, const Draw& draw) {
    if (!lasting)
        return false;
    switch (option->type) {
    case QStyleOption::SO_Default:
        drawCopy<QStyleOption>(option, *lasting, draw);
        return true;
    case QStyleOption::SO_Button:
        drawCopy<QStyleOptionButton>(option, *lasting, draw);
        return true;
    case QStyleOption::SO_Slider:
        drawCopy<QStyleOptionSlider>(option, *lasting, draw);
        return true;
    case QStyleOption::SO_ComboBox:
        drawCopy<QStyleOptionComboBox>(option, *lasting, draw);
        return true;
    case QStyleOption::SO_SpinBox:
        drawCopy<QStyleOptionSpinBox>(option, *lasting, draw);
        return true;
    default:
        // A plain QStyleOption copy of another kind would lose the extra fields that the base
        // style reads after its cast.
        return false;
    }
}

} // namespace

ResidentStyle::ResidentStyle(QStyle* base) : QProxyStyle(base) {}

const QPalette* ResidentStyle::lastingPalette(const QPalette& palette) const {
    for (const QPalette& known : palettes_) {
        // Tested before equality, since a palette sharing the stored one's data is equal too and
        // would be copied for nothing. Nested draws made with an already replaced palette end
        // here.
        if (known.isCopyOf(palette))
            return nullptr;
        if (known == palette)
            return &known;
    }
    if (palettes_.size() < kMostPalettes)
        palettes_.append(palette); // the lasting one from now on
    return nullptr;
}

void ResidentStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto draw = [&](const QStyleOption* drawn) {
        QProxyStyle::drawPrimitive(element, drawn, painter, widget);
    };
    if (!option || !drawnWith(option, lastingPalette(option->palette), draw))
        draw(option);
}

void ResidentStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto draw = [&](const QStyleOption* drawn) {
        QProxyStyle::drawControl(element, drawn, painter, widget);
    };
    if (!option || !drawnWith(option, lastingPalette(option->palette), draw))
        draw(option);
}

void ResidentStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    // Slider, combo box and spin box options derive from QStyleOptionComplex, so the cast back in
    // the lambda holds for their copies.
    const auto draw = [&](const QStyleOption* drawn) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(drawn),
                                        painter, widget);
    };
    // Only the complex kinds reach here.
    if (!option || !drawnWith(option, lastingPalette(option->palette), draw))
        draw(option);
}

QIcon ResidentStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    // With an option the answer may depend on it; such calls are passed on.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction =
        widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    // Two slots per icon, one for each direction: value 10 gives key 20 left to right and 21 right
    // to left.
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
