// The month grid's widgets.
#include "calendar/day_grid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "calendar/text_fit.h"
#include "platform/widgets/accessibility.h"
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
        // Columns are 540 twips apart and 525 wide, as in DayGrid, so each name stands over its
        // column of days.
        QLabel* label = makeControl<QLabel>(this, indexedName("lbl_title", i),
                                            {30 + 540 * i, 0, 525, 225}, names[i]);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        if (i == 0 || i == 6) {
            // A label does not fill its own background by default; without this the weekend colour
            // set below would not show.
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
    // Without tracking, Qt reports moves only while a button is held, and the text would not go
    // away when the pointer merely passes over it.
    fxs_holidayShow->setMouseTracking(true);
    connect(fxs_holidayShow, &CaptionShape::mouseMoved, this, &WeekdayHeader::hideHoverText);
}

void WeekdayHeader::showHoverText(const QString& text) {
    fxs_holidayShow->setCaption(text);
    fitCaption(fxs_holidayShow, 6, false, sansFont(8.25, true));
    // The text lies over the seven names, its siblings in the same strip, and has to be on top of
    // them to be read.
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
        // Cells count from 1, row by row: cell 17 gives row 2, column 2, and so the box at 30 +
        // 1080 = 1110 across and 30 + 1020 = 1050 down.
        const int row = (i - 1) / 7, column = (i - 1) % 7;
        // The last row has no height of its own. Its boxes run from 2310 to 2565, and those of row
        // 4 from 2070 to 2565, so it covers the lower part of that row. Being created later, its
        // cells lie on top; they stay hidden until showGrid asks for them.
        const bool sixth = i > kFullRowCells;
        const TwipsBox box{30 + 540 * column, sixth ? 2310 : 30 + 510 * row, 525,
                           sixth ? 255 : 495};
        auto* c =
            makeControl<Panel3D>(this, indexedName("ssp_daysOfWeek", i), box, Face{8.25, true});
        c->setVisible(!sixth);
        c->setMouseTracking(true);
        // The cells' mouse events come to eventFilter, which turns them into signals carrying the
        // cell's number.
        c->installEventFilter(this);
        // These are called when something is read, which may be before setSpokenTexts has supplied
        // the functions; hence the tests for empty ones.
        tellAccessibility(
            c, QAccessible::Cell, [this, i] { return cellSaid_ ? cellSaid_(i) : QString(); },
            [this, i] { return cellSelected_ && cellSelected_(i); },
            [this, i] { return hasFocus() && focusCell_ == i; });
        // Must come before setCellColour, which finds the cell through this array.
        ssp_daysOfWeek[i] = c;
        setCellColour(i, restingCellColour(i));
    }
    // The holder takes the focus on behalf of its cells; focusCell_ says which of them it stands
    // for.
    setFocusPolicy(Qt::StrongFocus);
    tellAccessibility(this, QAccessible::Table,
                      [this] { return monthSaid_ ? monthSaid_() : QString(); });
    // Inside today's own outline.
    focusFrame_ = makeFocusOutline(this, QStringLiteral("focusFrame"), 3);
}

void DayGrid::setFocusCell(int index) {
    const int was = focusCell_;
    // A number outside 1..42 becomes 0, which means no cell and hides the outline.
    focusCell_ = index >= 1 && index <= kGridCells ? index : 0;
    placeFocusFrame();
    // Announced only for a real move while the grid has the focus, so that refilling the same
    // month stays silent.
    if (focusCell_ != was && focusCell_ > 0 && hasFocus())
        tellFocusMoved(ssp_daysOfWeek[focusCell_]);
}

void DayGrid::setSpokenTexts(std::function<QString()> month, std::function<QString(int index)> cell,
                             std::function<bool(int index)> selected) {
    monthSaid_ = std::move(month);
    cellSaid_ = std::move(cell);
    cellSelected_ = std::move(selected);
}

void DayGrid::placeFocusFrame() {
    Panel3D* c = focusCell_ > 0 ? ssp_daysOfWeek[focusCell_] : nullptr;
    // Either a key has been pressed in the grid, or Qt has marked the window because the focus
    // last moved by keyboard. keysUsed_ is never reset, so after the first key the outline also
    // follows the mouse.
    const bool keyboard = keysUsed_ || window()->testAttribute(Qt::WA_KeyboardFocusChange);
    // No outline without a cell, without the focus, before the keyboard is in use, or on a cell
    // that is hidden or shows no day.
    if (!c || !hasFocus() || !keyboard || !c->isVisible() || dayOf(focusCell_) == 0) {
        focusFrame_->hide();
        return;
    }
    focusFrame_->setGeometry(c->geometry());
    // The cells are siblings of the frame, which would otherwise be covered by any of them raised
    // above it.
    focusFrame_->raise();
    focusFrame_->show();
    focusFrame_->update();
}

// The grid paints nothing of its own for the focus: only the outline shows
// it, so the grid and its cells are not painted again when the window takes
// the focus.
void DayGrid::focusInEvent(QFocusEvent* event) {
    event->accept();
    placeFocusFrame();
}

void DayGrid::focusOutEvent(QFocusEvent* event) {
    event->accept();
    placeFocusFrame();
}

void DayGrid::keyPressEvent(QKeyEvent* event) {
    // Any key counts, even one the grid does not handle; the first one brings out the outline.
    if (!keysUsed_) {
        keysUsed_ = true;
        placeFocusFrame();
    }
    // Keys of the number pad carry an extra modifier. Without removing it, the pad's arrows and
    // Enter would not count as plain.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const auto move = [this](DayMove m) { emit moveWanted(m); };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A break leads to the base class at the end, so a combination such as Shift+Left is
        // passed on and not swallowed.
        if (!plain)
            break;
        move(event->key() == Qt::Key_Left    ? DayMove::dayBack
             : event->key() == Qt::Key_Right ? DayMove::dayOn
             : event->key() == Qt::Key_Up    ? DayMove::weekBack
                                             : DayMove::weekOn);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!plain && !ctrl)
            break;
        if (event->key() == Qt::Key_PageUp)
            move(ctrl ? DayMove::yearBack : DayMove::monthBack);
        else
            move(ctrl ? DayMove::yearOn : DayMove::monthOn);
        return;
    case Qt::Key_Home:
        // Ctrl+Home is asked for before the plain test, which would turn it away.
        if (ctrl) {
            emit todayWanted();
            return;
        }
        if (!plain)
            break;
        move(DayMove::firstOfMonth);
        return;
    case Qt::Key_End:
        if (!plain)
            break;
        move(DayMove::lastOfMonth);
        return;
    case Qt::Key_T:
        if (!plain)
            break;
        emit todayWanted();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!plain && !ctrl)
            break;
        emit openWanted(ctrl);
        return;
    default:
        break;
    }
    Panel3D::keyPressEvent(event);
}

void DayGrid::showGrid(const MonthGrid& grid) {
    bool changed = false;
    for (int i = 1; i <= kGridCells; ++i) {
        const GridCell& g = grid.cells[i];
        Panel3D* c = ssp_daysOfWeek[i];
        const QString caption = QString::fromStdString(cellCaption(g));
        const Qt::Alignment alignment = g.alignment == CellAlignment::top ? kTop : kMiddle;
        // Compared before the setters below run, since afterwards nothing would differ.
        // isVisibleTo is used because isVisible is false for every cell while the grid itself is
        // hidden.
        changed = changed || c->caption() != caption || c->captionAlignment() != alignment ||
                  colours_[i] != g.colour || c->outline() != g.outline ||
                  c->isVisibleTo(this) != g.visible;
        c->setCaption(caption);
        c->setCaptionAlignment(alignment);
        setCellColour(i, g.colour);
        c->setOutline(g.outline);
        c->setVisible(g.visible);
    }
    // Another month changes most cells: the grid is repainted as one piece,
    // which the display takes in one go, rather than cell by cell.
    if (changed)
        update();
    // Only now, because the outline depends on the new captions and on which cells are visible.
    placeFocusFrame();
}

int DayGrid::dayOf(int index) const {
    if (index < 1 || index > kGridCells)
        return 0;
    // The caption is the only record of the day, so it must stay a bare number: toInt gives 0 for
    // an empty caption or one with other text in it.
    return ssp_daysOfWeek[index]->caption().toInt();
}

void DayGrid::setCellColour(int index, int colourNumber) {
    // showGrid sets all cells each time; only those whose colour number differs are announced.
    const bool changed = colours_[index] != colourNumber;
    colours_[index] = colourNumber;
    ssp_daysOfWeek[index]->setBackColor(qbColor(colourNumber));
    // The colour tells the selection: what a screen reader says of it moves too.
    if (changed)
        tellNameChanged(ssp_daysOfWeek[index]);
}

int DayGrid::cellColour(int index) const {
    // There is no range check here, unlike in dayOf: the caller must pass a valid cell number.
    return colours_[index];
}

bool DayGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* c = qobject_cast<Panel3D*>(watched);
    // The search skips element 0, which stays null because cells count from 1; the distance from
    // begin() is therefore the cell's number.
    const auto found = std::find(ssp_daysOfWeek.begin() + 1, ssp_daysOfWeek.end(), c);
    if (!c || found == ssp_daysOfWeek.end())
        return Panel3D::eventFilter(watched, event);
    const int index = static_cast<int>(found - ssp_daysOfWeek.begin());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A day pressed is the keyboard's day from now on.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton && dayOf(index) > 0)
            setFocusCell(index);
        // Sent for every button, the right one included, and after the focus cell has moved, so a
        // slot already finds the new one.
        emit cellPressed(index, static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonRelease:
        emit cellReleased(index, static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a double click as this event and not as a press, so
        // cellPressed comes once, before cellDoubleClicked.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit cellDoubleClicked(index);
        return true;
    case QEvent::MouseMove:
        // Arrives without a button held only because the constructor turned on mouse tracking for
        // each cell.
        emit cellHovered(index);
        return true;
    default:
        return Panel3D::eventFilter(watched, event);
    }
}

} // namespace td
