/*
 * Turns a colour number into a QColor through the core's palette table.
 */
#include "platform/widgets/palette.h"

#include "model/names_and_colours.h"

namespace td {

QColor qbColor(int number) {
    const Rgb rgb = paletteColor(number);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace td
