// The month grid's widgets.
#include "calendar/day_grid.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "calendar/text_fit.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

constexpr Qt::Alignment kMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kTop = Qt::AlignHCenter | Qt::AlignTop;

} // namespace

WeekdayHeader::WeekdayHeader(QWidget* client) : Panel3D(client) {
    placeControl(this, controlRow("pnl_dayTitle", {30, 3525, 3855, 240}, hidden));
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i) {
        QLabel* label = makeControl<QLabel>(this, indexedName("lbl_title", i),
                                            {30 + 540 * i, 0, 525, 225}, names[i]);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        if (i == 0 || i == 6) {
            label->setAutoFillBackground(true);
            QPalette p = label->palette();
            p.setColor(QPalette::Window, qbColor(kWeekendColour));
            label->setPalette(p);
        }
        lbl_title[i] = label;
    }
    fxs_holidayShow = makeControl<CaptionShape>(this, "fxs_holidayShow", {0, 0, 3828, 228},
                                                Face{8.25, true}, hidden);
    fxs_holidayShow->setCornerRadius(0);
    fxs_holidayShow->setFillColor(QColor(255, 255, 225));
    fxs_holidayShow->setMouseTracking(true);
    connect(fxs_holidayShow, &CaptionShape::mouseMoved, this, &WeekdayHeader::hideHoverText);
}

void WeekdayHeader::showHoverText(const QString& text) {
    fxs_holidayShow->setCaption(text);
    fitCaption(fxs_holidayShow, 6, false, sansFont(8.25, true));
    fxs_holidayShow->raise();
    fxs_holidayShow->show();
}

void WeekdayHeader::hideHoverText() {
    fxs_holidayShow->hide();
}

DayGrid::DayGrid(QWidget* client) : Panel3D(client) {
    placeControl(this, controlRow("ssp_daysOfWeekHolder", {30, 3810, 3855, 2625}, hidden));
    setBevel(Bevel::inset);
    for (int i = 1; i <= kGridCells; ++i) {
        const int row = (i - 1) / 7, column = (i - 1) % 7;
        const bool sixth = i > kFullRowCells;
        const TwipsBox box{30 + 540 * column, sixth ? 2310 : 30 + 510 * row, 525,
                           sixth ? 255 : 495};
        auto* c =
            makeControl<Panel3D>(this, indexedName("ssp_daysOfWeek", i), box, Face{8.25, true});
        c->setVisible(!sixth);
        c->setMouseTracking(true);
        c->installEventFilter(this);
        ssp_daysOfWeek[i] = c;
        setCellColour(i, restingCellColour(i));
    }
}

void DayGrid::showGrid(const MonthGrid& grid) {
    for (int i = 1; i <= kGridCells; ++i) {
        const GridCell& g = grid.cells[i];
        Panel3D* c = ssp_daysOfWeek[i];
        c->setCaption(QString::fromStdString(cellCaption(g)));
        c->setCaptionAlignment(g.alignment == CellAlignment::top ? kTop : kMiddle);
        setCellColour(i, g.colour);
        c->setOutline(g.outline);
        c->setVisible(g.visible);
    }
}

int DayGrid::dayOf(int index) const {
    if (index < 1 || index > kGridCells)
        return 0;
    return ssp_daysOfWeek[index]->caption().toInt();
}

void DayGrid::setCellColour(int index, int colourNumber) {
    colours_[index] = colourNumber;
    ssp_daysOfWeek[index]->setBackColor(qbColor(colourNumber));
}

int DayGrid::cellColour(int index) const {
    return colours_[index];
}

bool DayGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* c = qobject_cast<Panel3D*>(watched);
    const auto found = std::find(ssp_daysOfWeek.begin() + 1, ssp_daysOfWeek.end(), c);
    if (!c || found == ssp_daysOfWeek.end())
        return Panel3D::eventFilter(watched, event);
    const int index = static_cast<int>(found - ssp_daysOfWeek.begin());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emit cellPressed(index, static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonRelease:
        emit cellReleased(index, static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit cellDoubleClicked(index);
        return true;
    case QEvent::MouseMove:
        emit cellHovered(index);
        return true;
    default:
        return Panel3D::eventFilter(watched, event);
    }
}

} // namespace td
