// Fonts made small enough for a control's text to fit its box: the layout
// was made for a narrow face, and the desktop's sans serif is wider.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace td {

// The font, made smaller in half points down to 6 points, at which the text
// word-wrapped in a box of the given size fits it.
QFont wrappedFont(const QString& text, QSize box, QFont font);

// The font at which text fits the control's width less margin pixels, on
// one line or word-wrapped over its height.
QFont fittedCaptionFont(const QWidget* control, const QString& text, int margin, bool wrap,
                        const QFont& font);

// Sets the control's font so that its caption fits within its width less
// margin pixels, on one line or word-wrapped over its height.
void fitCaption(QWidget* control, int margin, bool wrap, const QFont& font);

} // namespace td
