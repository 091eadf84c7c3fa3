/*
 * Paints bevelled panels and the keyboard's focus outline from filled one-pixel strips. Panel3D's
 * setters store a value and ask for a repaint only when it differs, and paintEvent then lays down
 * background, outline, bevel and caption in that order. The focus outline is a widget of its own,
 * laid over a control by its owner.
 */
#include "platform/widgets/panel3d.h"

#include <QPainter>

#include "platform/widgets/accessibility.h"

namespace td {

namespace {

// The classic bevel: a light edge on the top and left, a dark one on the bottom and right
// (swapped for an inset panel), two pixels deep. Filled rather than stroked: a
// window holds hundreds of these and fills are the painter's quickest work.
void drawBevel(QPainter& painter, QRect r, bool raised) {
    const QColor light(255, 255, 255);
    const QColor shade(128, 128, 128);
    const QColor topLeft = raised ? light : shade;
    const QColor bottomRight = raised ? shade : light;
    // r shrinks by a pixel on each side per round, and the size test stops when nothing is left: a
    // 2 by 2 panel has width 0 after the first round.
    for (int i = 0; i < 2 && r.width() > 0 && r.height() > 0; ++i) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        // Painted after the top and left strips, so the two corners they share take the
        // bottom-right colour.
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

void drawOutline(QPainter& painter, const QRect& r, const QColor& colour) {
    painter.fillRect(r.left(), r.top(), r.width(), 1, colour);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, colour);
    painter.fillRect(r.left(), r.top(), 1, r.height(), colour);
    painter.fillRect(r.right(), r.top(), 1, r.height(), colour);
}

namespace {

class FocusOutline : public QWidget {
public:
    FocusOutline(QWidget* parent, const QString& name, int inset) : QWidget(parent), inset_(inset) {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // Hidden explicitly, as a child that is not would appear together with its parent.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The three frames take three pixels on each side from the inset on; the middle stays
        // unpainted, so the control shows through.
        const QRect r = rect().adjusted(inset_, inset_, -inset_, -inset_);
        drawOutline(painter, r, Qt::white);
        drawOutline(painter, r.adjusted(1, 1, -1, -1), Qt::black);
        drawOutline(painter, r.adjusted(2, 2, -2, -2), Qt::white);
    }

private:
    int inset_;
};

} // namespace

QWidget* makeFocusOutline(QWidget* parent, const QString& name, int inset) {
    return new FocusOutline(parent, name, inset);
}

Panel3D::Panel3D(QWidget* parent) : QFrame(parent), backColor_(192, 192, 192) {
    setFrameStyle(QFrame::NoFrame);
    useKitAccessibility();
}

void Panel3D::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
    tellNameChanged(this);
}

void Panel3D::setBackColor(QColor color) {
    if (backColor_ == color)
        return;
    backColor_ = color;
    update();
}

void Panel3D::setBevel(Bevel bevel) {
    if (bevel_ == bevel)
        return;
    bevel_ = bevel;
    update();
}

void Panel3D::setOutline(bool on) {
    if (outline_ == on)
        return;
    outline_ = on;
    update();
}

void Panel3D::setCaptionAlignment(Qt::Alignment alignment) {
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    update();
}

void Panel3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, backColor_);
    if (outline_) {
        drawOutline(painter, r, Qt::black);
        // Moves bevel and caption inwards, or the bevel would cover the outline.
        r.adjust(1, 1, -1, -1);
    }
    if (bevel_ != Bevel::none)
        drawBevel(painter, r, bevel_ == Bevel::raised);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // drawBevel shrinks its own copy of r, so these margins are what keeps the text off the
        // two-pixel bevel.
        painter.drawText(r.adjusted(3, 2, -3, -2), int(alignment_) | Qt::TextWordWrap, caption_);
    }
}

} // namespace td
