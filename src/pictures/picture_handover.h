// A picture brought up through a hidden loader: the file is read into the
// loader, the shown viewer is sized and placed for it, and the picture is
// handed over, so the shown viewer never holds a picture of the wrong shape.
#pragma once

#include <QString>

#include "pictures/picture_logic.h"

namespace td {

class PictureViewer;

// How a picture of w x h pixels fits its box (fitCalendarPicture, fitPreviewPicture).
using PictureFitter = PictureFit (*)(int w, int h);

// Loads path into loader, hides viewer while it takes the fitted size and left
// edge (its top edge stays), hands the picture over and shows viewer. False,
// with both viewers as they were, when the file is no picture (or too large
// to read).
bool showThroughLoader(PictureViewer& loader, PictureViewer& viewer, const QString& path,
                       PictureFitter fit);

} // namespace td
