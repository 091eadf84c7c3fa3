/*
 * Builds a font on the desktop's general font, which keeps its own size when pointSize is not
 * positive.
 */
#include "platform/widgets/fonts.h"

#include <QFontDatabase>

namespace td {

QFont sansFont(double pointSize, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace td
