// Twips to pixels.
#include "platform/widgets/twips.h"

#include <cmath>

namespace td {

// 22 twips are 1.47 pixels and give 1; 23 are 1.53 and give 2.
int twips(double t) {
    return static_cast<int>(std::lround(t / kTwipsPerPixel));
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QSize twipsSize(int w, int h) {
    return QSize(twips(w), twips(h));
}

} // namespace td
