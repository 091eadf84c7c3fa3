/*
 * Paints a captioned, optionally rounded box and turns mouse events into signals. A setter given
 * the value already stored returns at once, so repeated calls cost no repaint. Measuring and
 * drawing share the same helpers for the caption's room, font and shortened text, so the area a
 * caption change repaints agrees with what paintEvent draws. A left press sets a flag that the
 * release reads and clears to decide whether the pair was a click.
 */
#include "platform/widgets/caption_shape.h"

#include <algorithm>

#include <QFontMetrics>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/widgets/accessibility.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/window_kit.h"

namespace td {

CaptionShape::CaptionShape(QWidget* parent)
    : QWidget(parent), fillColor_(192, 192, 192), textColor_(0, 0, 0) {
    useKitAccessibility();
}

void CaptionShape::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    if (!isVisible()) {
        caption_ = caption; // painted whole when shown
    } else {
        // Only the caption's own pixels change: the parts of the shape the
        // old and the new caption cover are painted again, not the rounded
        // edge and the parent around it.
        const QRect before = captionArea(caption_);
        caption_ = caption;
        // The union covers the old caption too: going from "Stopped" to "On" also wipes the ends
        // of the longer word. An empty caption gives a null rectangle, which adds nothing.
        update(before | captionArea(caption_));
    }
    // Sent once caption_ holds the new text on either branch, so whoever reads caption() in answer
    // gets the new one.
    tellNameChanged(this);
}

void CaptionShape::setFillColor(QColor color) {
    if (fillColor_ == color)
        return;
    fillColor_ = color;
    update();
}

void CaptionShape::setTextColor(QColor color) {
    if (textColor_ == color)
        return;
    textColor_ = color;
    update();
}

void CaptionShape::setAlignment(Qt::Alignment alignment) {
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    update();
}

void CaptionShape::setShrinkToFit(bool on) {
    if (shrinkToFit_ == on)
        return;
    shrinkToFit_ = on;
    update();
}

void CaptionShape::setCornerRadius(int radius) {
    // Compared after clamping, so -3 on a shape whose radius is 0 changes nothing and repaints
    // nothing.
    if (cornerRadius_ == qMax(0, radius))
        return;
    cornerRadius_ = qMax(0, radius);
    update();
}

bool CaptionShape::answersClicks() const {
    // Looked up at each call, so the answer follows connections made or dropped later. Listening
    // to mouseMoved or drawn alone does not count.
    return isSignalConnected(QMetaMethod::fromSignal(&CaptionShape::clicked)) ||
           isSignalConnected(QMetaMethod::fromSignal(&CaptionShape::mousePressed)) ||
           isSignalConnected(QMetaMethod::fromSignal(&CaptionShape::mouseReleased));
}

QSize CaptionShape::sizeHint() const {
    const QSize text = fontMetrics().size(0, caption_);
    // The full caption in the widget's own font, before any shrinking or eliding. Radius 6 adds 20
    // pixels of width, while captionRoom takes off only 10.
    return text + QSize(2 * cornerRadius_ + 8, 8);
}

void CaptionShape::setElideMode(Qt::TextElideMode mode) {
    if (mode == elideMode_)
        return;
    elideMode_ = mode;
    update();
}

QRect CaptionShape::captionRoom() const {
    // Radius 6 gives an inset of 5, so a shape 100 pixels wide leaves 90 for the caption.
    const int inset = cornerRadius_ / 2 + 2;
    return rect().adjusted(inset, 0, -inset, 0);
}

QString CaptionShape::shownCaption() const {
    return shownText(caption_);
}

QString CaptionShape::shownText(const QString& caption) const {
    // Shrinking wins over eliding: a caption drawn smaller to fit is not shortened as well.
    if (elideMode_ == Qt::ElideNone || shrinkToFit_)
        return caption;
    return fontMetrics().elidedText(caption, elideMode_, captionRoom().width());
}

QFont CaptionShape::captionFont(const QString& caption) const {
    return shrinkToFit_ ? fittedFont(caption, captionRoom().width(), font()) : font();
}

QRect CaptionShape::captionArea(const QString& caption) const {
    if (caption.isEmpty())
        return {};
    const QFontMetrics metrics(captionFont(caption));
    const QRect laidOut = metrics.boundingRect(captionRoom(), int(alignment_), shownText(caption));
    // A glyph may reach a little past its advance (bold and italic faces,
    // smoothed edges): a margin of a quarter line all round holds it.
    const int margin = std::max(2, metrics.height() / 4);
    // A caption wider than its room is laid out past the shape, so the area is cut to the widget.
    // A line height of 16 gives a margin of 4.
    return laidOut.adjusted(-margin, -margin, margin, margin) & rect();
}

void CaptionShape::paintEvent(QPaintEvent*) {
    {
        // The painter lives only in this block, so it has ended before drawn() goes out. A handler
        // could not otherwise open its own painter on the shape, as a widget takes one at a time.
        QPainter painter(this);
        const QColor edge = fillColor_.darker(160);
        // At most half the shorter side: a shape 40 by 10 with radius 6 is drawn with 4.5.
        const qreal radius = qMin<qreal>(cornerRadius_, qMin(width() - 1, height() - 1) / 2.0);
        if (radius <= 0) {
            // A square shape needs no smoothing: the same pixels, filled.
            const QRect r = rect();
            painter.fillRect(r, fillColor_);
            drawOutline(painter, r, edge);
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(edge, 1));
            painter.setBrush(fillColor_);
            // Half a pixel in on each side puts the one-pixel pen on pixel centres, so the outline
            // is neither blurred nor cut at the widget's edge.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        if (!caption_.isEmpty()) {
            painter.setPen(textColor_);
            painter.setFont(captionFont(caption_));
            painter.drawText(captionRoom(), int(alignment_), shownCaption());
        }
    }
    emit drawn();
}

// The base handler is not called, so the press stays accepted and does not travel on to the
// parent.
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
    // Decided before any handler runs, since one may resize the shape. A press inside that is let
    // go outside reports mouseReleased but no click.
    const bool click = button == Qt::LeftButton && leftDown_ && rect().contains(pos);
    if (button == Qt::LeftButton)
        leftDown_ = false;
    const QPointer<CaptionShape> alive(this); // a handler may delete the shape
    emit mouseReleased(button, pos);
    if (click && alive)
        emit clicked();
}

} // namespace td
