// A picture brought up through a hidden loader.
#include "pictures/picture_handover.h"

#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"

namespace td {

// The loader is filled before the viewer is touched, so a failed read can return early and leave
// the old picture on show.
bool showThroughLoader(PictureViewer& loader, PictureViewer& viewer, const QString& path,
                       PictureFitter fit) {
    if (!loader.loadFile(path))
        return false;
    const QSize size = loader.imageSize();
    const PictureFit box = fit(size.width(), size.height());
    viewer.hide();
    // The fit is in twips and is converted, while viewer.y() is already in pixels and passes
    // through unchanged.
    viewer.setGeometry(twips(box.left), viewer.y(), twips(box.width), twips(box.height));
    loader.handTo(viewer);
    viewer.show();
    return true;
}

} // namespace td
