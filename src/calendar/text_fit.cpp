// Fitting texts to their boxes.
#include "calendar/text_fit.h"

#include <QFontMetrics>
#include <QWidget>

#include "platform/widgets/window_kit.h"

namespace td {

// Shrinks a font until a text fits its box. A control's caption goes through fittedCaptionFont,
// which measures the contents area and picks fitting by wrapped box or by line width. The wrapped
// search runs inside rememberedFit, under a key that carries the box size.
QFont wrappedFont(const QString& text, QSize box, QFont font) {
    const QString roomText = QStringLiteral("wrapped %1x%2").arg(box.width()).arg(box.height());
    return rememberedFit(text, roomText, font, [&] {
        constexpr double kSmallest = 6.0;
        const QRect room(QPoint(0, 0), box);
        // Reaching the smallest size ends the loop without another measurement, so a very long
        // text can still overflow.
        while (font.pointSizeF() > kSmallest) {
            const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text);
            if (needed.height() <= box.height() && needed.width() <= box.width())
                break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        return font;
    });
}

QFont fittedCaptionFont(const QWidget* control, const QString& text, int margin, bool wrap,
                        const QFont& font) {
    const QSize box = control->contentsRect().size() - QSize(margin, wrap ? 2 : 0);
    return wrap ? wrappedFont(text, box, font) : fittedFont(text, box.width(), font);
}

void fitCaption(QWidget* control, int margin, bool wrap, const QFont& font) {
    control->setFont(fittedCaptionFont(control, controlCaption(control), margin, wrap, font));
}

} // namespace td
