// One row of the day overview.
#include "overview/overview_item_row.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/icons.h"
#include "platform/native_text.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

constexpr std::array<int, 4> kColumnLines{1230, 2490, 3300, 4110};
constexpr int kPictureTwips = 345;  // stretched pictures of the compact rows
constexpr int kNaturalPicture = 32; // pixels
constexpr int kNoteLeft = 4200;

QImage pictureImage(const QPixmap& pixmap) {
    return pixmap.isNull() ? QImage() : pixmap.toImage();
}

// The note box's colours on the background given, the same whether the
// window is active or not: the box is not painted again (with its scroll
// bar) each time the window becomes active.
void setNoteColours(QPlainTextEdit* box, const QColor& background) {
    // A box already in these colours is left alone: a new palette goes
    // through the box, its scroll bars and all their parts.
    if (box->testAttribute(Qt::WA_SetPalette) &&
        box->palette().color(QPalette::Active, QPalette::Base) == background)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    box->setPalette(palette);
}

} // namespace

OverviewItemRow::OverviewItemRow(QWidget* parent, int index) : Panel3D(parent), index_(index) {
    setBackColor(qbColor(15));
    // The row paints every pixel of itself: nothing under it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fxs_startTime = makeControl<QLabel>(this, indexedName("fxs_startTime", index),
                                        {90, 60, 1080, 255}, Face{8.25, true});
    fxs_startTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fxs_endTime = makeControl<QLabel>(this, indexedName("fxs_endTime", index),
                                      {1290, 60, 1140, 255}, Face{8.25, true});
    fxs_endTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    img_action1 =
        makeControl<PictureViewer>(this, indexedName("img_action1", index), {2670, 0, 315, 315});
    Image1 = makeControl<PictureViewer>(this, indexedName("Image1", index), {3450, 0, 315, 315});
    txt_Oitem = makeControl<QPlainTextEdit>(this, indexedName("txt_Oitem", index),
                                            {kNoteLeft, 30, 1000, 255}, Face{8.25});
    txt_Oitem->setFrameShape(QFrame::NoFrame);
    txt_Oitem->setReadOnly(true); // the overview never changes a day
    txt_Oitem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txt_Oitem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setNoteColours(txt_Oitem, qbColor(7));
    Image1->setImage(pictureImage(alarmOffPicture(QSize(kNaturalPicture, kNaturalPicture))));

    // The row and its painted parts as a screen reader hears them.
    tellAccessibility(this, QAccessible::ListItem, [this] { return spokenRow(); });
    const auto timeName = [](const char* column, const QLabel* label) {
        return [column, label] {
            const QString text = label->text().trimmed();
            return QStringLiteral("%1: %2").arg(QLatin1String(column),
                                                text.isEmpty() ? QStringLiteral("none") : text);
        };
    };
    tellAccessibility(fxs_startTime, QAccessible::StaticText,
                      timeName("Start Time", fxs_startTime));
    tellAccessibility(fxs_endTime, QAccessible::StaticText, timeName("End Time", fxs_endTime));
    tellAccessibility(img_action1, QAccessible::Graphic, [this] {
        return icon_ > 0 ? QStringLiteral("Icon %1").arg(icon_) : QStringLiteral("No icon");
    });
    tellAccessibility(Image1, QAccessible::Graphic, [this] {
        return alarmOn_ ? QStringLiteral("Alarm: on") : QStringLiteral("Alarm: off");
    });
    // The box keeps the toolkit's own telling, which reads its text out;
    // its name says what the text is.
    txt_Oitem->setAccessibleName(QStringLiteral("Note"));
    txt_Oitem->verticalScrollBar()->setAccessibleName(QStringLiteral("Note"));
}

QString OverviewItemRow::spokenRow() const {
    QString times = fxs_startTime->text().trimmed();
    const QString end = fxs_endTime->text().trimmed();
    if (!end.isEmpty())
        times = times.isEmpty() ? end : times + QStringLiteral(" - ") + end;
    const QString note = note_.simplified();
    if (times.isEmpty())
        return note.isEmpty() ? QStringLiteral("No time, no note") : note;
    return note.isEmpty() ? times : times + QStringLiteral(", ") + note;
}

void OverviewItemRow::showItem(const OverviewRow& row) {
    setNoteColours(txt_Oitem, qbColor(15));
    // Emptied only when it holds a note: clearing an empty box still
    // builds its document anew.
    if (!txt_Oitem->document()->isEmpty())
        txt_Oitem->clear();
    fxs_startTime->setText(ansiText(row.startText));
    fxs_endTime->setText(ansiText(row.endText));
    const QSize natural(kNaturalPicture, kNaturalPicture);
    img_action1->setImage(pictureImage(itemIcon(row.iconIndex, natural)));
    Image1->setImage(
        pictureImage(row.alarmOn ? alarmOnPicture(natural) : alarmOffPicture(natural)));
    // The stored note is padded with blanks; the blanks would only push
    // empty lines into the box.
    std::string note = row.noteText;
    note.erase(note.find_last_not_of(' ') + 1);
    note_ = ansiText(note);
    notePending_ = true;
    icon_ = row.iconIndex;
    alarmOn_ = row.alarmOn;
    tellNameChanged(this);
    if (isVisible())
        showNote();
    placePicture(img_action1, 2670, stretch_);
    placePicture(Image1, 3450, stretch_);
}

void OverviewItemRow::showNote() {
    if (!notePending_)
        return;
    notePending_ = false;
    txt_Oitem->setPlainText(note_);
    // The note's shaped glyphs are kept for its painting, which would
    // otherwise shape the text again.
    for (QTextBlock b = txt_Oitem->document()->firstBlock(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(true);
}

void OverviewItemRow::showEvent(QShowEvent* event) {
    Panel3D::showEvent(event);
    // The note is laid out once its box has its size.
    showNote();
}

void OverviewItemRow::placePicture(PictureViewer* viewer, int left, bool stretch) {
    QSize size = stretch ? twipsSize(kPictureTwips, kPictureTwips) : viewer->imageSize();
    if (size.isEmpty())
        size = twipsSize(315, 315);
    viewer->setGeometry(QRect(QPoint(twips(left), 0), size));
}

void OverviewItemRow::applyLayout(const OverviewLayout& layout) {
    stretch_ = layout.stretchPictures;
    setGeometry(x(), twips(index_ * layout.rowHeight), width(), twips(layout.rowHeight));
    txt_Oitem->setGeometry(txt_Oitem->x(), twips(30), txt_Oitem->width(), twips(layout.noteHeight));
    placePicture(img_action1, 2670, stretch_);
    placePicture(Image1, 3450, stretch_);
}

void OverviewItemRow::setWidths(int rowTwips, int noteTwips) {
    resize(std::max(twips(rowTwips), 1), height());
    txt_Oitem->resize(std::max(twips(noteTwips), 1), txt_Oitem->height());
}

void OverviewItemRow::paintEvent(QPaintEvent* event) {
    Panel3D::paintEvent(event);
    QPainter painter(this);
    painter.setPen(qbColor(0));
    for (int x : kColumnLines)
        painter.drawLine(twips(x), 0, twips(x), height() - 1);
}

} // namespace td
