// The To Do window's places.
#include "todo/todo_places.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "platform/native_text.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "todo/todo_editing.h"
#include "todo/todo_spoken_texts.h"

namespace td {

namespace {

// Enough characters to fill the box several times over; drawing no more
// keeps a long item as quick to paint as a short one.
constexpr qsizetype kShownCharacters = 300;
constexpr int kRowStep = 360;

// The drag arrow: a small up-and-down arrow.
QPixmap dragPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const qreal mid = w / 2, shaft = w / 8;
    QPainterPath arrow;
    arrow.moveTo(mid, 1);
    arrow.lineTo(w - 2, h * 0.4);
    arrow.lineTo(mid + shaft, h * 0.4);
    arrow.lineTo(mid + shaft, h * 0.6);
    arrow.lineTo(w - 2, h * 0.6);
    arrow.lineTo(mid, h - 1);
    arrow.lineTo(2, h * 0.6);
    arrow.lineTo(mid - shaft, h * 0.6);
    arrow.lineTo(mid - shaft, h * 0.4);
    arrow.lineTo(2, h * 0.4);
    arrow.closeSubpath();
    painter.setPen(QPen(qbColor(0), 1));
    painter.setBrush(qbColor(4));
    painter.drawPath(arrow);
    return pixmap;
}

} // namespace

QString oneLineCaption(const QString& text) {
    QString shown = text.left(kShownCharacters);
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

ToDoPlaces::ToDoPlaces(QWidget* window) {
    ssp_toDo[0] = makeControl<Panel3D>(window, "ssp_toDo(0)", {1440, 360, 3705, 5535});
    ssp_toDo[1] = makeControl<Panel3D>(window, "ssp_toDo(1)", {5220, 0, 3705, 5895});
    for (int place = 1; place <= kToDoPlaces; ++place) {
        Panel3D* column = ssp_toDo[toDoColumn(place)];
        const int top = 60 + kRowStep * toDoRow(place);
        chb_toDo[place] =
            makeControl<QCheckBox>(column, indexedName("chb_toDo", place), {60, top, 570, 255},
                                   QString::number(place) + QLatin1Char('.'));
        fxs_toDo[place] = makeControl<CaptionShape>(column, indexedName("fxs_toDo", place),
                                                    {645, top + 15, 2565, 225});
        fxs_toDo[place]->setFillColor(qbColor(15));
        fxs_toDo[place]->setCornerRadius(3);
        fxs_toDo[place]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        fxs_toDo[place]->setMouseTracking(true);
        img_toDoDrag[place] =
            makeControl<QLabel>(column, indexedName("img_toDoDrag", place), {3255, top, 300, 255});
        img_toDoDrag[place]->setPixmap(dragPicture(img_toDoDrag[place]->size()));
        img_toDoDrag[place]->setMouseTracking(true);
        chb_toDo[place]->setMouseTracking(true);
        // A press on the text opens the edit panel, as on an item of a list.
        tellAccessibility(fxs_toDo[place], QAccessible::ListItem);
        tellPlace(place, QString());
        // A disabled box keeps its place number readable: grey on the
        // column's grey would vanish.
        QPalette palette = chb_toDo[place]->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText, qbColor(8));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, qbColor(8));
        chb_toDo[place]->setPalette(palette);
    }
    for (Panel3D* column : ssp_toDo)
        column->setMouseTracking(true);
}

void ToDoPlaces::showPlace(int place, const ToDoPlace& item) {
    if (place < 1 || place > kToDoPlaces)
        return;
    const QString text = ansiText(item.text);
    fxs_toDo[place]->setCaption(oneLineCaption(text));
    const QSignalBlocker quiet(chb_toDo[place]);
    chb_toDo[place]->setChecked(item.checked);
    tellPlace(place, text);
}

void ToDoPlaces::tellPlace(int place, const QString& text) {
    const ToDoPlaceTexts said = toDoPlaceSpokenTexts(place, text.toStdString());
    chb_toDo[place]->setAccessibleName(QString::fromStdString(said.check));
    fxs_toDo[place]->setAccessibleName(QString::fromStdString(said.item));
    img_toDoDrag[place]->setAccessibleName(QString::fromStdString(said.drag));
}

void ToDoPlaces::show(const ToDoList& list) {
    for (int place = 1; place <= kToDoPlaces; ++place)
        showPlace(place, list.places[place]);
}

int ToDoPlaces::placeOf(const QObject* control) const {
    for (int place = 1; place <= kToDoPlaces; ++place)
        if (control == chb_toDo[place] || control == fxs_toDo[place] ||
            control == img_toDoDrag[place])
            return place;
    return 0;
}

void ToDoPlaces::setChecksEnabled(bool on) {
    for (int place = 1; place <= kToDoPlaces; ++place)
        chb_toDo[place]->setEnabled(on);
}

void ToDoPlaces::setDragsEnabled(bool on) {
    for (int place = 1; place <= kToDoPlaces; ++place)
        img_toDoDrag[place]->setEnabled(on);
}

} // namespace td
