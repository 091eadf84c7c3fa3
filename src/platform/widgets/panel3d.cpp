#include "platform/widgets/panel3d.h"

#include <QPainter>

namespace td {

namespace {

// The classic bevel: a light edge on the top and left, a dark one on the bottom and right
// (swapped for an inset panel), two pixels deep.
void drawBevel(QPainter& painter, QRect r, bool raised) {
    const QColor light(255, 255, 255);
    const QColor shade(128, 128, 128);
    const QColor topLeft = raised ? light : shade;
    const QColor bottomRight = raised ? shade : light;
    for (int i = 0; i < 2; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

Panel3D::Panel3D(QWidget* parent) : QFrame(parent), backColor_(192, 192, 192) {
    setFrameStyle(QFrame::NoFrame);
}

void Panel3D::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void Panel3D::setBackColor(QColor color) {
    backColor_ = color;
    update();
}

void Panel3D::setBevel(Bevel bevel) {
    bevel_ = bevel;
    update();
}

void Panel3D::setOutline(bool on) {
    outline_ = on;
    update();
}

void Panel3D::setCaptionAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void Panel3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, backColor_);
    if (outline_) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (bevel_ != Bevel::none)
        drawBevel(painter, r, bevel_ == Bevel::raised);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(r.adjusted(3, 2, -3, -2), int(alignment_) | Qt::TextWordWrap, caption_);
    }
}

} // namespace td
