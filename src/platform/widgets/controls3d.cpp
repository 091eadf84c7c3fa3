// The 3-D button and option button.
#include "platform/widgets/controls3d.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace td {

Button3D::Button3D(QWidget* parent) : QPushButton(parent) {}
Button3D::Button3D(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

Option3D::Option3D(QWidget* parent) : QRadioButton(parent) {}
Option3D::Option3D(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

bool WrappedOption::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WrappedOption::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, option);
    QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    textRect.setRight(width() - 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

} // namespace td
