// The day schedule panel.
#include "calendar/schedule_panel.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "calendar/icon_bar.h"
#include "calendar/shown_day.h"
#include "calendar/spoken_texts.h"
#include "calendar/text_fit.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Shows one day's items as rows in a scrolling box and turns clicks and keys on them into signals
// or messages. Texts and pictures come from the DaySchedule behind shown_, and a change to it
// reaches the rows only when a fill or refresh method runs again. Rows are built on demand in
// index order, so builtRows_ marks where the null entries of the control arrays begin, and
// buildRowsUpTo has to run before a row's controls are used. Mouse and keyboard both enter through
// eventFilter. The functions of schedule_rows.h decide how many rows show and where the scroll bar
// goes.
constexpr int kRowWidth = 2895;
constexpr int kPictureSide = 345;
const QColor kBannerColour(0, 0, 160);

QString noDayCaption() {
    return QStringLiteral("Select Day");
}

QString noDayMessage() {
    return QStringLiteral(
        "Click a day in the calendar at the bottom left to set the day for this schedule.");
}

// Left is in twips within the row. At 1710, 2100 and 2490 the pictures, 345 wide, stand 45 apart:
// the first ends at 2055. Scaled contents make a pixmap of another size fill the label.
QLabel* makePicture(QWidget* parent, const QString& name, int left, bool bordered) {
    QLabel* picture = makeControl<QLabel>(parent, name, {left, 30, kPictureSide, kPictureSide});
    if (bordered)
        picture->setFrameShape(QFrame::Box);
    picture->setScaledContents(true);
    return picture;
}

} // namespace

// The order matters: the pictures come before the first row, which takes alarmOff_ and note_, and
// the rows' holder comes before the row built in it.
SchedulePanel::SchedulePanel(QWidget* client, ShownDay& shown) : Panel3D(client), shown_(shown) {
    placeControl(this, controlRow("pnl_schedule", {3930, 2130, 3225, 3555}, hidden));
    const QSize picture = twipsSize(kPictureSide, kPictureSide);
    alarmOn_ = alarmOnPicture(picture);
    alarmOff_ = alarmOffPicture(picture);
    note_ = notePicture(picture);

    // The rows first, so the title bar, the scroll bar and the start help lie over them.
    pic_scrollSchedule =
        makeControl<QWidget>(this, "pic_scrollSchedule",
                             {30, kScheduleRowsTop, 2955, kScheduleRows * kScheduleRowHeight});
    // Without this the holder would not fill itself with the Window colour set below.
    pic_scrollSchedule->setAutoFillBackground(true);
    QPalette grey = pic_scrollSchedule->palette();
    grey.setColor(QPalette::Window, qbColor(7));
    pic_scrollSchedule->setPalette(grey);
    rowOutline_ = makeFocusOutline(pic_scrollSchedule, QStringLiteral("rowOutline"), 1);
    // The first row at once: the icon pictures take their size from it.
    buildRowsUpTo(1);

    ssp_schedName = makeControl<Panel3D>(this, "ssp_schedName", {30, 0, 2955, 345});
    fxs_schedDay = makeControl<CaptionShape>(ssp_schedName, "fxs_schedDay", {60, 45, 1215, 255},
                                             Face{8.25, true});
    fxs_schedDay->setCornerRadius(0);
    fxs_schedDay->setFillColor(ssp_schedName->backColor());
    connect(fxs_schedDay, &CaptionShape::clicked, this, &SchedulePanel::refuseWithoutDay);
    clickableByKeys(fxs_schedDay, [this] { refuseWithoutDay(); });
    cmd_ClearSchedule =
        makeControl<Button3D>(ssp_schedName, "cmd_ClearSchedule", {1320, 30, 1230, 285}, "Clear");
    connect(cmd_ClearSchedule, &QAbstractButton::clicked, this, &SchedulePanel::clearSchedule);
    Command1 = makeControl<Button3D>(ssp_schedName, "Command1", {2640, 30, 285, 285}, "?");
    connect(Command1, &QAbstractButton::clicked, this, &SchedulePanel::toggleStartInfo);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    // The bar starts disabled with a provisional range; resetVariables sets the real maximum, and
    // a fill or an added row enables it once the day is long enough.
    placeControl(VScroll1, controlRow("VScroll1", {3000, 30, 225, 3495}));
    VScroll1->setRange(0, 100);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(10);
    VScroll1->setEnabled(false);
    VScroll1->setAccessibleName(QStringLiteral("Scroll the schedule"));
    // This runs only when the value really changes. Code that needs the rows at a set place
    // whatever the bar's value was moves the holder itself, as dataScheduleFill and scrollToTop
    // do.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        pic_scrollSchedule->move(pic_scrollSchedule->x(), twips(scheduleRowsTop(value)));
    });

    buildStartInfo();

    // The two alarm pictures the rows take theirs from, never shown.
    for (int k = 0; k < 2; ++k) {
        img_alarm[k] = makeControl<QLabel>(this, indexedName("img_alarm", k),
                                           {0, 0, kPictureSide, kPictureSide}, hidden);
        img_alarm[k]->setPixmap(k == 0 ? alarmOn_ : alarmOff_);
    }

    // Every control here tells of the pointer moving over it.
    watchPointerOver(this, this);
}

// Continues from builtRows_, so a row is never made twice: with 1 built, a count of 3 makes rows 1
// and 2, and a later count of 2 makes nothing. Counts above 40 are cut to 40. New rows are hidden
// until showRows or addScheduleRow shows them.
void SchedulePanel::buildRowsUpTo(int count) {
    count = std::min(count, kScheduleRows);
    for (int i = builtRows_; i < count; ++i) {
        auto* row = makeControl<Panel3D>(
            pic_scrollSchedule, indexedName("pnl_scheduleItems", i),
            {30, i * kScheduleRowHeight, kRowWidth, kScheduleRowHeight}, hidden);
        auto* times = makeControl<CaptionShape>(row, indexedName("fxl_scheduleTimes", i),
                                                {60, 60, 1575, 285}, Face{8.25, true});
        times->setFillColor(kBannerColour);
        // "09:00 AM - 10:00 AM" in the bold face is wider than the banner.
        times->setShrinkToFit(true);
        times->setTextColor(Qt::white);
        img_action1[i] = makePicture(row, indexedName("img_action1", i), 1710, true);
        img_action2[i] = makePicture(row, indexedName("img_action2", i), 2100, false);
        img_action3[i] = makePicture(row, indexedName("img_action3", i), 2490, false);
        // Taken from the member pixmap, not from img_alarm: row 0 is built in the constructor
        // before those labels exist.
        img_action2[i]->setPixmap(alarmOff_);
        img_action3[i]->setPixmap(note_);
        watchPointerOver(row, this);
        // Reached by the keyboard only: a click on a row keeps the focus where it was.
        row->setFocusPolicy(Qt::TabFocus);
        pnl_scheduleItems[i] = row;
        fxl_scheduleTimes[i] = times;
        // Comes after the five array entries are set, because tellRow reads the controls from
        // them.
        tellRow(i);
        // Raised before the signal, so a receiver already finds row i counted by builtRows(). The
        // signal for row 0 goes out during construction, before a caller can have connected to it.
        builtRows_ = i + 1;
        emit rowBuilt(i);
    }
}

// The note and alarm texts go through ansiText to become Unicode. The times are read from the
// banner's caption, which showRowTexts has converted already and emptyRow clears.
ScheduleRowTexts SchedulePanel::spokenRow(int row) const {
    // What the row shows: with no day selected it shows nothing, whatever
    // the schedule in memory still holds.
    ScheduleItem item;
    if (!noDaySelected) {
        const ScheduleItem& held = shown_.schedule().items[row];
        item = held;
        item.noteText = ansiText(held.noteText).toStdString();
        item.alarmTimeText = ansiText(held.alarmTimeText).toStdString();
    }
    item.itemTimesText = fxl_scheduleTimes[row]->caption().toStdString();
    return scheduleRowSpokenTexts(item, iconTitle(item.iconIndex).toStdString());
}

void SchedulePanel::tellRow(int row) {
    // Makes a function that works the text out when it is called, so it gives the row's state at
    // that moment and needs no new registration after an edit. The row number is captured by value
    // and outlives this call.
    const auto said = [this, row](std::string ScheduleRowTexts::*part) {
        return [this, row, part] { return QString::fromStdString(spokenRow(row).*part); };
    };
    tellAccessibility(pnl_scheduleItems[row], QAccessible::ListItem, said(&ScheduleRowTexts::row));
    tellAccessibility(fxl_scheduleTimes[row], QAccessible::Button, said(&ScheduleRowTexts::times));
    tellAccessibility(img_action1[row], QAccessible::Button, said(&ScheduleRowTexts::icon));
    tellAccessibility(img_action2[row], QAccessible::Button, said(&ScheduleRowTexts::alarm));
    tellAccessibility(img_action3[row], QAccessible::Button, said(&ScheduleRowTexts::note));
}

// Hint 0 belongs to the pointer shape, and hint k + 1 to picture k: the note picture at 2130
// stands beside the hint at 2070.
void SchedulePanel::buildStartInfo() {
    ssp_startInfo = makeControl<Panel3D>(this, "ssp_startInfo", {30, 750, 2895, 2775}, hidden);
    ssp_startInfo->setBackColor(QColor(255, 255, 225));
    FXShape2 = makeControl<CaptionShape>(ssp_startInfo, "FXShape2", {120, 60, 240, 420});
    FXShape2->setFillColor(qbColor(12));
    Command2 = makeControl<Button3D>(ssp_startInfo, "Command2", {2580, 45, 255, 255}, "X");
    connect(Command2, &QAbstractButton::clicked, this, [this] { setStartInfoShown(false); });

    struct Hint {
        const char* text;
        int top, height;
    };
    // "above  as": two blanks, as the program has always shown it.
    const Hint hints[] = {
        {"Click the empty blue banner to start scheduling an Item.", 60, 495},
        {"Drag an icon from below to the square above  as a visual reminder of this event.", 660,
         600},
        {"Click the clock icon to set an alarm that will pop up to remind you of an event.", 1380,
         600},
        {"Click the note icon to add a note concerning this event.", 2070, 480},
    };
    // The first box ends at 450 + 2070 = 2520, left of the "X" at 2580.
    for (int k = 0; k < 4; ++k) {
        // The first beside the pointer and short of the "X", the others beside their pictures.
        const TwipsBox box = k == 0 ? TwipsBox{450, hints[k].top, 2070, hints[k].height}
                                    : TwipsBox{510, hints[k].top, 2310, hints[k].height};
        QLabel* text =
            makeControl<QLabel>(ssp_startInfo, indexedName("lbl_startInfo", k), box, hints[k].text);
        text->setWordWrap(true);
        fitCaption(text, 0, true, text->font());
    }
    const QPixmap pictures[] = {QPixmap(), alarmOn_, note_};
    const int tops[] = {720, 1470, 2130};
    for (int k = 0; k < 3; ++k) {
        QLabel* picture = makeControl<QLabel>(ssp_startInfo, indexedName("img_startInfo", k),
                                              {90, tops[k], kPictureSide, kPictureSide});
        if (k == 0)
            picture->setFrameShape(QFrame::Box); // an empty square like a row's icon square
        picture->setScaledContents(true);
        picture->setPixmap(pictures[k]);
    }
}

// Sized to the inside of row 0's frame, so row 0 must exist; the constructor sees to that. One
// size serves the other rows too, as their icon squares are made alike.
QPixmap SchedulePanel::iconPixmap(int index) const {
    return IconBar::iconPicture(index, img_action1[0]->contentsRect().size());
}

// Clears only what is on screen, not the item in memory. The alarm picture stays as it is, so
// callers that need it off set it themselves.
void SchedulePanel::emptyRow(int row) {
    fxl_scheduleTimes[row]->setCaption(QString());
    img_action1[row]->setPixmap(QPixmap());
    tellNameChanged(pnl_scheduleItems[row]);
}

// Rows not built yet need no reset: buildRowsUpTo makes them hidden, in place and with the same
// pictures.
void SchedulePanel::resetVariables() {
    for (int i = 0; i < builtRows_; ++i) {
        pnl_scheduleItems[i]->hide();
        pnl_scheduleItems[i]->move(twips(30), twips(i * kScheduleRowHeight));
        emptyRow(i);
        img_action1[i]->setEnabled(true);
        img_action2[i]->setPixmap(alarmOff_);
        img_action3[i]->setPixmap(note_);
    }
    pic_scrollSchedule->resize(pic_scrollSchedule->width(),
                               twips(kScheduleRows * kScheduleRowHeight));
    VScroll1->setMaximum(kScheduleScrollMaximum);
}

// A row outside 0..39 is ignored, which covers slot 40 as well. A valid row is built first if need
// be, so this may emit rowBuilt.
void SchedulePanel::refreshRowPictures(int row) {
    if (row < 0 || row >= kScheduleRows)
        return;
    buildRowsUpTo(row + 1);
    const ScheduleItem& item = shown_.schedule().items[row];
    img_action1[row]->setPixmap(iconPixmap(item.iconIndex));
    // Only -1 counts as on; 0, 1 or another value shows the alarm as off.
    img_action2[row]->setPixmap(item.alarmOn == -1 ? img_alarm[0]->pixmap()
                                                   : img_alarm[1]->pixmap());
    tellNameChanged(pnl_scheduleItems[row]);
}

// Only fills the rows in; it does not show them. Building comes first, since the arrays hold null
// beyond builtRows_.
void SchedulePanel::showRowTexts(int count) {
    const DaySchedule& day = shown_.schedule();
    count = std::min(count, kScheduleRows);
    buildRowsUpTo(count);
    for (int i = 0; i < count; ++i) {
        fxl_scheduleTimes[i]->setCaption(ansiText(day.items[i].itemTimesText));
        refreshRowPictures(i);
    }
}

// Afterwards exactly the built rows below count are shown and the others hidden. A count of 0
// hides them all.
void SchedulePanel::showRows(int count) {
    buildRowsUpTo(count);
    // A control shown on its own asks the display where the pointer is, for
    // the enter event of the one beneath it: a round trip for each row. Rows
    // shown while their holder is hidden come up with the holder in one,
    // unless a hide would move the keyboard focus out of the rows.
    int appearing = 0;
    // Counts only the rows that would newly appear; with one or none, hiding the holder gains
    // nothing.
    for (int i = 0; i < count && i < builtRows_; ++i)
        appearing += pnl_scheduleItems[i]->isHidden() ? 1 : 0;
    const QWidget* focus = QApplication::focusWidget();
    const bool together = appearing > 1 && pic_scrollSchedule->isVisible() &&
                          !(focus && pic_scrollSchedule->isAncestorOf(focus));
    if (together)
        pic_scrollSchedule->hide();
    for (int i = 0; i < builtRows_; ++i)
        pnl_scheduleItems[i]->setVisible(i < count);
    if (together)
        pic_scrollSchedule->show();
}

// With lastRow 12, rows 0..12 are filled and shown, the bar is enabled and goes to 7. With lastRow
// none, no row shows and the start help stays away; it comes up only when lastRow is 0, the single
// empty row.
void SchedulePanel::dataScheduleFill() {
    // Done by hand because the bar may already stand at the value wanted and then sends no
    // valueChanged. A scroll that does change the bar places the rows anew below.
    pic_scrollSchedule->move(pic_scrollSchedule->x(), twips(kScheduleRowsTop));
    const DaySchedule& day = shown_.schedule();
    const int count = shownRowCount(day);
    showRowTexts(count);
    // The rows of the day before that this day does not have go.
    showRows(count);

    const ScrollSetting scroll = scrollAfterFill(day.lastRow);
    VScroll1->setEnabled(scroll.enabled);
    // Replaces what a lockScroll under the day before may have left, so a later unlockScroll
    // enables the bar only if this day needs it.
    reenableScroll = scroll.enabled;
    if (scroll.value)
        VScroll1->setValue(*scroll.value);

    setStartInfoShown(day.lastRow == 0);
}

void SchedulePanel::repaintWhole() {
    // The rows' holder paints its own background: it is asked too, or the
    // panel's part would leave holes where it lies.
    update();
    pic_scrollSchedule->update();
}

// Row 0 is hidden too, so a caller that goes on with this day has to show it again, as
// clearSchedule does.
void SchedulePanel::resetValuesDay() {
    for (int i = 0; i < builtRows_; ++i) {
        pnl_scheduleItems[i]->hide();
        emptyRow(i);
        img_action2[i]->setPixmap(img_alarm[1]->pixmap());
    }
    clearDaySchedule(shown_.schedule());
    emit rowsReset();
}

void SchedulePanel::resetValues() {
    for (int i = 1; i < builtRows_; ++i) {
        pnl_scheduleItems[i]->hide();
        emptyRow(i);
    }
    // Only lastRow changes; the items stay in memory. A save before the next day loads goes by the
    // slots that hold times, not by lastRow, so it still writes them.
    shown_.schedule().lastRow = kNoRow;
}

void SchedulePanel::showNoDay() {
    // Only the row shows nothing: the schedule in memory is the day's until
    // the grid loads the next one, so an edit of it is still saved then.
    emptyRow(0);
    img_action2[0]->setPixmap(img_alarm[1]->pixmap());
    setDayCaption(noDayCaption());
    noDaySelected = true;
    // The panels close now, before the save that loading the next day brings:
    // what the open note holds goes into the day first.
    shown_.takeOpenEdits();
    emit rowsReset();
}

// With row 7 last and timed, lastRow becomes 8, the bar is enabled and set to 5, and row 8 is
// built and shown. If the last row is still empty, that row is offered again and the bar is left
// alone. With 40 items shownRow is -1 and nothing is shown.
void SchedulePanel::addScheduleRow() {
    // The td:: is needed: inside the class the plain name means this method, which takes no
    // argument.
    const AddedRow added = td::addScheduleRow(shown_.schedule());
    if (added.enableScroll)
        VScroll1->setEnabled(true);
    if (added.scrollValue)
        VScroll1->setValue(*added.scrollValue);
    if (added.shownRow >= 0) {
        buildRowsUpTo(added.shownRow + 1);
        pnl_scheduleItems[added.shownRow]->show();
        img_action1[added.shownRow]->setEnabled(true);
    }
}

// The row below counts only if the day shows it: with 6 rows shown, row 4 brings row 5 along, but
// row 5 stands alone. The bar is moved even while it is disabled for the user.
void SchedulePanel::keepRowInView(int row) {
    const bool rowBelow = row + 1 < shownRowCount(shown_.schedule());
    const int value = scrollShowingRow(VScroll1->value(), row, rowBelow);
    if (value != VScroll1->value())
        VScroll1->setValue(value);
}

// The move has to come second: a change to 0 makes the valueChanged handler put the rows at 345,
// while a filled day starts at 330.
void SchedulePanel::scrollToTop() {
    VScroll1->setValue(0);
    pic_scrollSchedule->move(pic_scrollSchedule->x(), twips(kScheduleRowsTop));
}

// Shared by setDayCaption and prepareNoDayTexts, so the font prepared beforehand is the one the
// label then uses.
QFont SchedulePanel::dayCaptionFont(const QString& caption) const {
    return fittedCaptionFont(fxs_schedDay, caption, 4, false, sansFont(8.25, true));
}

void SchedulePanel::setDayCaption(const QString& caption) {
    fxs_schedDay->setCaption(caption);
    fxs_schedDay->setFont(dayCaptionFont(caption));
}

void SchedulePanel::prepareNoDayTexts(QImage& scratch) {
    // A visible help panel is painted in the window anyway, so only a hidden one is rendered here.
    if (!ssp_startInfo->isVisible())
        ssp_startInfo->render(&scratch);
    QPainter painter(&scratch);
    painter.setFont(dayCaptionFont(noDayCaption()));
    painter.drawText(scratch.rect(), 0, noDayCaption());
}

// Remembers the bar only if it was enabled. A second lock finds it disabled and leaves the flag,
// so locks do not add up: one unlockScroll undoes them.
void SchedulePanel::lockScroll() {
    if (VScroll1->isEnabled()) {
        reenableScroll = true;
        VScroll1->setEnabled(false);
    }
}

// A bar that was off before the lock, because the day is short, stays off.
void SchedulePanel::unlockScroll() {
    if (reenableScroll) {
        reenableScroll = false;
        VScroll1->setEnabled(true);
    }
}

void SchedulePanel::clearSchedule() {
    if (showMessage(window(), QStringLiteral("All scheduled items will be deleted for this day."),
                    MsgButtons::okCancel, MsgIcon::critical) != MsgAnswer::ok)
        return;
    // The day is emptied before the save, so the file is written from the empty schedule. Cancel
    // returns before anything has changed.
    resetValuesDay();
    // The user asked for it: the file is emptied whatever it held.
    (void)shown_.save(SaveRule::rewrite); // a failed save has been told by the save reporter
    pnl_scheduleItems[0]->show();
    setStartInfoShown(true);
    VScroll1->setEnabled(false);
    // Otherwise an unlockScroll after a clear made while the bar was locked would enable it for a
    // day with a single row.
    reenableScroll = false;
}

void SchedulePanel::toggleStartInfo() {
    setStartInfoShown(!startInfoShown);
}

// All showing and hiding should go through here, since toggleStartInfo goes by startInfoShown and
// not by the widget. Raising puts the help above the rows' holder and the other children of the
// panel.
void SchedulePanel::setStartInfoShown(bool shown) {
    ssp_startInfo->setVisible(shown);
    if (shown) {
        ssp_startInfo->raise();
        FXShape2->update();
    }
    startInfoShown = shown;
}

void SchedulePanel::refuseWithoutDay() {
    (void)showMessage(window(), noDayMessage(), MsgButtons::ok, MsgIcon::critical);
}

// Finds the row by comparing control addresses, for mouse releases from eventFilter and for keys
// from rowKeyPressed alike, so both get the same checks. A control that is none of a row's four
// parts, such as the row panel itself, does nothing.
void SchedulePanel::rowClicked(QObject* control) {
    for (int i = 0; i < builtRows_; ++i) {
        if (control == fxl_scheduleTimes[i]) {
            if (noDaySelected)
                refuseWithoutDay();
            else
                emit timesLabelClicked(i);
            return;
        }
        if (control == img_action1[i]) {
            // "item.  This": two blanks, as the program has always shown it.
            (void)showMessage(window(),
                              QStringLiteral("Drag one of the icons below to here as a visual "
                                             "reminder of this item.  This step is optional."),
                              MsgButtons::ok, MsgIcon::information);
            return;
        }
        if (control == img_action2[i]) {
            if (noDaySelected)
                refuseWithoutDay();
            else
                emit alarmPictureClicked(i);
            return;
        }
        if (control == img_action3[i]) {
            emit notePictureClicked(i);
            return;
        }
    }
}

// Matches the row panel only, not the controls on it; for those, the title bar and the rest it
// gives -1. That keeps the focus and key handling in eventFilter to the rows themselves.
int SchedulePanel::rowOfControl(const QObject* control) const {
    for (int i = 0; i < builtRows_; ++i) {
        if (control == pnl_scheduleItems[i])
            return i;
    }
    return -1;
}

// The row must be built already. The outline is placed directly as well, because setFocus on a row
// that already has the focus sends no FocusIn.
void SchedulePanel::focusRow(int row) {
    keepRowInView(row);
    pnl_scheduleItems[row]->setFocus(Qt::OtherFocusReason);
    placeRowOutline(row);
}

// Any negative row, or one not visible, hides the outline.
void SchedulePanel::placeRowOutline(int row) {
    if (row < 0 || !pnl_scheduleItems[row]->isVisible()) {
        rowOutline_->hide();
        return;
    }
    // Outline and rows share the holder's coordinates, so the row's geometry fits unchanged and
    // the outline scrolls along. It is raised because rows built after it are stacked above it.
    rowOutline_->setGeometry(pnl_scheduleItems[row]->geometry());
    rowOutline_->raise();
    rowOutline_->show();
    rowOutline_->update();
}

// Keys act on the focused row: Enter, A and N take the same path as a click on its times, alarm or
// note part. Keys not listed return false and go on to the usual handling.
bool SchedulePanel::rowKeyPressed(int row, int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // At either end, as with Up on row 0, the key is used up without effect, so it does not
        // travel on to the parent widgets.
        const int to = row + (key == Qt::Key_Up ? -1 : 1);
        if (to < 0 || to >= builtRows_ || !pnl_scheduleItems[to]->isVisible())
            return true;
        keepRowInView(to);
        pnl_scheduleItems[to]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        rowClicked(fxl_scheduleTimes[row]);
        return true;
    case Qt::Key_A:
        rowClicked(img_action2[row]);
        return true;
    case Qt::Key_N:
        rowClicked(img_action3[row]);
        return true;
    case Qt::Key_I:
        emit iconKeyPressed(row);
        return true;
    case Qt::Key_Delete:
        emit deleteKeyPressed(row);
        return true;
    case Qt::Key_Escape:
        emit escapeKeyPressed();
        return true;
    default:
        return false;
    }
}

// Focus and key events matter only for the row panels, mouse events for every watched control. A
// key that was used stops here; everything else still reaches Panel3D.
bool SchedulePanel::eventFilter(QObject* watched, QEvent* event) {
    if (const int row = rowOfControl(watched); row >= 0) {
        if (event->type() == QEvent::FocusIn ||
            (event->type() == QEvent::Show && pnl_scheduleItems[row]->hasFocus()))
            placeRowOutline(row);
        else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            placeRowOutline(-1);
        else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter and the arrows on the number pad carry KeypadModifier, which is dropped so
            // they work like the main keys. With Ctrl, Shift or Alt held the key is not taken, so
            // Ctrl+A does not open the alarm.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::NoModifier && rowKeyPressed(row, key->key()))
                return true;
        }
    }
    if (event->type() == QEvent::MouseMove) {
        emit pointerMoved();
        if (watched == pic_scrollSchedule)
            emit pointerOverRows();
    }
    if (event->type() == QEvent::MouseButtonRelease && watched != pic_scrollSchedule) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* control = qobject_cast<QWidget*>(watched);
        // Qt sends the release to the control that was pressed, even when the pointer has left it.
        // The rectangle test lets the user cancel a click by dragging off before letting go.
        if (control && mouse->button() == Qt::LeftButton &&
            control->rect().contains(mouse->position().toPoint()))
            rowClicked(watched);
    }
    return Panel3D::eventFilter(watched, event);
}

} // namespace td
