#include "platform/widgets/caption_shape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/widgets/window_kit.h"

namespace td {

CaptionShape::CaptionShape(QWidget* parent)
    : QWidget(parent), fillColor_(192, 192, 192), textColor_(0, 0, 0) {}

void CaptionShape::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void CaptionShape::setFillColor(QColor color) {
    fillColor_ = color;
    update();
}

void CaptionShape::setTextColor(QColor color) {
    textColor_ = color;
    update();
}

void CaptionShape::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void CaptionShape::setShrinkToFit(bool on) {
    shrinkToFit_ = on;
    update();
}

void CaptionShape::setCornerRadius(int radius) {
    cornerRadius_ = qMax(0, radius);
    update();
}

QSize CaptionShape::sizeHint() const {
    const QSize text = fontMetrics().size(0, caption_);
    return text + QSize(2 * cornerRadius_ + 8, 8);
}

void CaptionShape::paintEvent(QPaintEvent*) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(fillColor_.darker(160), 1));
        painter.setBrush(fillColor_);
        const qreal radius = qMin<qreal>(cornerRadius_, qMin(r.width(), r.height()) / 2);
        painter.drawRoundedRect(r, radius, radius);
        if (!caption_.isEmpty()) {
            painter.setPen(textColor_);
            const int inset = cornerRadius_ / 2 + 2;
            const QRect room = rect().adjusted(inset, 0, -inset, 0);
            painter.setFont(shrinkToFit_ ? fittedFont(caption_, room.width(), font()) : font());
            painter.drawText(room, int(alignment_), caption_);
        }
    }
    emit drawn();
}

void CaptionShape::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mousePressed(event->button(), event->position().toPoint());
}

void CaptionShape::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

void CaptionShape::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const QPoint pos = event->position().toPoint();
    const bool click = button == Qt::LeftButton && leftDown_ && rect().contains(pos);
    if (button == Qt::LeftButton)
        leftDown_ = false;
    const QPointer<CaptionShape> alive(this); // a handler may delete the shape
    emit mouseReleased(button, pos);
    if (click && alive)
        emit clicked();
}

} // namespace td
