// The 3-D button and option button.
#include "platform/widgets/controls3d.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/widgets/key_focus.h"

namespace td {

namespace {

bool enterKey(const QKeyEvent* event) {
    // Enter on the keypad carries the keypad modifier, so that one is masked out. With Shift, Ctrl
    // or Alt held the key does not count.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

Button3D::Button3D(QWidget* parent) : QPushButton(parent) {
    watchMnemonics();
}
Button3D::Button3D(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    watchMnemonics();
}

void Button3D::keyPressEvent(QKeyEvent* event) {
    if (enterKey(event) && !event->isAutoRepeat()) {
        click();
        // QPushButton must not see this key as well, since a default button would click a second
        // time.
        return;
    }
    QPushButton::keyPressEvent(event);
}

Option3D::Option3D(QWidget* parent) : QRadioButton(parent) {
    watchMnemonics();
}
Option3D::Option3D(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    watchMnemonics();
}

bool WrappedOption::hitButton(const QPoint& pos) const {
    // The whole widget counts, because the wrapped caption may fill lines outside the style's own
    // click area.
    return rect().contains(pos);
}

void WrappedOption::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With no text the style draws the indicator but no one-line caption under the wrapped one
    // painted below.
    option.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, option);
    QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    // The style's rectangle gives the left edge beside the indicator; the right edge is stretched
    // to the widget's last pixel.
    textRect.setRight(width() - 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

} // namespace td
