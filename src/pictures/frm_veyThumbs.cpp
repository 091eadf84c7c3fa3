#include "pictures/frm_veyThumbs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <algorithm>

#include "platform/native_text.h"
#include "platform/taskbar.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

constexpr int kWidth = 7230;
constexpr int kHeight = 7260;
constexpr int kPanelWidth = 7140;
constexpr int kPanelHeight = 6180;

// The collage: place and size of each viewer in twips, each in its picture's
// proportions, overlapping their neighbours.
constexpr std::array<TwipsBox, kVeyPictureCount> kCollage = {{
    {60, 60, 1950, 2385},     {1650, 120, 2805, 1335},  {4230, 60, 2250, 1770},
    {5160, 900, 1500, 2000},  {1800, 1260, 1935, 1590}, {3390, 1110, 2400, 1500},
    {150, 2160, 1590, 2220},  {1500, 2580, 2805, 1680}, {4080, 2370, 1500, 2000},
    {5160, 2760, 1950, 1600}, {240, 3990, 1650, 2250},  {1710, 3960, 2100, 1575},
    {3300, 3720, 2400, 1470}, {5040, 4110, 2100, 1500}, {3390, 4650, 1500, 2045},
    {4530, 4650, 2250, 1800}, {1800, 4950, 2010, 1470}, {90, 5340, 1800, 1350},
    {5700, 1260, 1500, 2025}, {2940, 5250, 2200, 1425}, {5460, 5520, 1700, 1417},
}};

} // namespace

frm_veyThumbs::frm_veyThumbs(const std::string& appPath, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_veyThumbs"));
    setWindowTitle(QStringLiteral("Water Colors by Vey")); // for the desktop only: no title bar
    // No title bar and no control box: "Exit" closes it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twipsSize(kWidth, kHeight));
    setModal(true);
    keepOutOfTaskbar(this);

    auto* frame = makeControl<Panel3D>(this, "frame", {0, 0, kWidth, kHeight});
    frame->setBevel(Panel3D::Bevel::raised);
    frame->setBackColor(qbColor(7));
    ssp_veyThumbs =
        makeControl<Panel3D>(this, "ssp_veyThumbs", {45, 45, kPanelWidth, kPanelHeight});
    ssp_veyThumbs->setBevel(Panel3D::Bevel::inset);
    ssp_veyThumbs->setBackColor(QColor(40, 40, 48));
    for (int i = 0; i < kVeyPictureCount; ++i) {
        // Each viewer keeps its picture's proportions within the collage's sizes.
        TwipsBox box = kCollage[static_cast<std::size_t>(i)];
        const VeyPicture& picture = veyPicture(i + 1);
        const double aspect = picture.widthInches / picture.heightInches;
        box.height = std::clamp(int(box.width / aspect), 1335, 2775);
        box.width = std::clamp(int(box.height * aspect), 1500, 2805);
        // Inside the collage panel.
        box.left = std::min(box.left, kPanelWidth - 30 - box.width);
        box.top = std::min(box.top, kPanelHeight - 30 - box.height);
        auto* viewer =
            makeControl<PictureViewer>(ssp_veyThumbs, indexedName("fxi_veyThumbs", i), box);
        viewer->setMouseTracking(true);
        // From the keyboard Tab goes through the pictures, each outlined and
        // told as the pointer over it tells it; Escape leaves as Exit does.
        viewer->setFocusPolicy(Qt::TabFocus);
        outlineKeyboardFocus(viewer); // before the hover's filter, which raises the picture
        viewer->installEventFilter(this);
        (void)viewer->loadFile(fromNativePath(veyPictureFile(appPath, i + 1))); // missing: empty
        fxi_veyThumbs[static_cast<std::size_t>(i)] = viewer;
    }

    const char* headers[2] = {"Picture Name", "Picture Size"};
    const TwipsBox headerBoxes[2] = {{120, 6300, 3000, 270}, {3240, 6300, 2295, 270}};
    const TwipsBox infoBoxes[2] = {{120, 6600, 3000, 375}, {3240, 6600, 2295, 375}};
    for (int k = 0; k < 2; ++k) {
        FXShape1[static_cast<std::size_t>(k)] = makeControl<CaptionShape>(
            this, indexedName("FXShape1", k), headerBoxes[k], headers[k], Face{8.25, true});
        FXShape1[static_cast<std::size_t>(k)]->setFillColor(QColor(0, 0, 128));
        FXShape1[static_cast<std::size_t>(k)]->setTextColor(qbColor(15));
        auto* label =
            makeControl<QLabel>(this, indexedName("lbl_picInfo", k), infoBoxes[k], Face{9, true});
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette white = label->palette();
        white.setColor(QPalette::Window, qbColor(15));
        label->setPalette(white);
        lbl_picInfo[static_cast<std::size_t>(k)] = label;
    }
    cmd_exit =
        makeControl<Button3D>(this, "cmd_exit", {5640, 6390, 1470, 585}, "Exit", Face{9.75, true});
    connect(cmd_exit, &QPushButton::clicked, this, &QDialog::accept);
    centreOnScreen(this);
}

void frm_veyThumbs::pictureHovered(int index) {
    if (index < 0 || index >= kVeyPictureCount)
        return;
    fxi_veyThumbs[static_cast<std::size_t>(index)]->raise();
    const VeyPicture& picture = veyPicture(index + 1);
    lbl_picInfo[0]->setText(QString::fromLatin1(picture.name));
    lbl_picInfo[1]->setText(QString::fromLatin1(picture.sizeText));
}

bool frm_veyThumbs::eventFilter(QObject* watched, QEvent* event) {
    // The focus Tab brings; the one the window hands its first picture on
    // becoming active leaves the collage as the mouse sees it.
    const bool tabbed = event->type() == QEvent::FocusIn &&
                        (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason ||
                         static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason);
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter || tabbed) {
        for (int i = 0; i < kVeyPictureCount; ++i)
            if (watched == fxi_veyThumbs[static_cast<std::size_t>(i)]) {
                pictureHovered(i);
                break;
            }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace td
