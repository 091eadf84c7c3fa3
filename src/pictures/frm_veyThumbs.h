// The watercolour collage: the 21 pictures of the collection laid over one
// another, the one under the pointer brought to the front with its name and size.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "pictures/vey_pictures.h"

class QLabel;

namespace td {

class Button3D;
class CaptionShape;
class Panel3D;
class PictureViewer;

class frm_veyThumbs : public QDialog {
    Q_OBJECT
public:
    explicit frm_veyThumbs(const std::string& appPath, QWidget* parent = nullptr);

    // Mouse over viewer i: it comes to the front with its name and size below.
    void pictureHovered(int index);

    Panel3D* ssp_veyThumbs = nullptr;
    std::array<PictureViewer*, kVeyPictureCount> fxi_veyThumbs{};
    std::array<CaptionShape*, 2> FXShape1{};
    std::array<QLabel*, 2> lbl_picInfo{};
    Button3D* cmd_exit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace td
