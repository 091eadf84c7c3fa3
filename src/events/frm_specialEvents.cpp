/*
 * Runs the window in which typed texts become holidays or special events. A text dragged onto one
 * of the two calendars turns into a record in the shared event tables, and a list row dragged onto
 * the trash takes its record out again; mouse drags and keys both end in onDropped, which decides
 * by target and source. holidayMode_ selects the list being worked on, and rows_ holds its rows,
 * which showRows copies into List1 and List2. Drops change only memory: the files are written by
 * saveBoth, on switching lists and on closing.
 */
#include "events/frm_specialEvents.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>

#include "events/event_files.h"
#include "events/event_panels.h"
#include "model/names_and_colours.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/sound_files.h"
#include "platform/taskbar.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"
#include "storage/text_codec.h"

namespace td {

namespace {

const QColor kEventsGrey(128, 128, 128);
constexpr int kHolidayGreen = 2; // of the 16-colour palette
const QColor kInstructionsRed(128, 0, 0);

const char* const kSpecialEventHelp[] = {
    "1. Input your special event.",
    "2. Drag the special event to the applicable point in one of the two calendars provided.",
    "3. The special event shows in the list of special events.",
    "4. Drag an item from the list to the trash can to delete it.",
};
const char* const kHolidayHelp[] = {
    "1. Input the Holiday.",
    "2. Drag the Holiday to the applicable point in one of the two calendars provided.",
    "3. The Holiday shows in the list of Holidays.",
    "4. Drag an item from the list to the trash can to delete it.",
};

// The four lines, each ended by CR LF, which the label shows as line breaks.
QString instructions(const char* const (&lines)[4]) {
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    return text;
}

// The month indexes the table directly and has to be 1 to 12, which the slider's range ensures.
QString monthName(int month) {
    return ansiText(monthAbbrevs[static_cast<std::size_t>(month)]);
}

} // namespace

frm_specialEvents::frm_specialEvents(AppState& state, QWidget* calendar, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state), calendar_(calendar) {
    setObjectName(QStringLiteral("frm_specialEvents"));
    setWindowTitle(QStringLiteral("Special Events"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed, CloseBox::kept);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(8505, 5340));

    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName(QStringLiteral("FXSnd1"));
    drag_ = new DragHelper(this);
    buildControls();

    // Loading: centred, the current month, its days coloured.
    centreOnScreen(this);
    const QDate today = Clock::now().date();
    // The year is taken once and does not follow the slider; it only decides how February is
    // coloured.
    loadYear_ = today.year();
    chosenMonth_ = today.month();
    // Set before onSliderChanged is connected, so the caption and the day colours are brought into
    // line by hand below.
    slider1->setValue(chosenMonth_);
    fxs_slider->setCaption(monthName(chosenMonth_));
    ssp_EDOM->calendarAdjustColors(chosenMonth_, loadYear_);
    connect(slider1, &QScrollBar::valueChanged, this, &frm_specialEvents::onSliderChanged);
    applyMode();
}

void frm_specialEvents::buildControls() {
    fxs_EDOWHeader6 = makeControl<CaptionShape>(this, "fxs_EDOWHeader(6)", {60, 60, 4800, 390},
                                                " Select Month > ", Face{8, true});
    fxs_EDOWHeader6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    slider1 = makeControl<QScrollBar>(fxs_EDOWHeader6, "slider1", {1500, 75, 3180, 240});
    slider1->setOrientation(Qt::Horizontal);
    slider1->setRange(1, 12);
    // One click beside the handle moves one month; the default page of ten would jump almost the
    // whole range.
    slider1->setPageStep(1);
    fxs_slider =
        makeControl<CaptionShape>(this, "fxs_slider", {4920, 60, 780, 390}, Face{10, true});
    cmd_holidays =
        makeControl<Button3D>(this, "cmd_holidays", {5760, 60, 1860, 390}, "Change to Holidays");
    // Room for the longer of its two captions.
    cmd_holidays->setFont(
        fittedFont(cmd_holidays->text(), cmd_holidays->width() - 12, cmd_holidays->font()));
    cmd_exit = makeControl<Button3D>(this, "cmd_exit", {7680, 60, 765, 390}, "Exit");

    ssp_EDOM = new DayOfMonthPanel(this);
    placeControl(ssp_EDOM, controlRow("ssp_EDOM", {60, 540, 3435, 2520}));
    ssp_EDOW = new WeekdayPanel(this);
    placeControl(ssp_EDOW, controlRow("ssp_EDOW", {3555, 540, 4890, 2520}));

    ssp_input = makeControl<Panel3D>(this, "ssp_input", {60, 3120, 3435, 2160});
    Text1 = makeControl<QLineEdit>(ssp_input, "Text1", {120, 120, 3195, 345});
    Label1 = makeControl<QLabel>(ssp_input, "Label1", {120, 540, 3195, 1560}, Face{7.5, true});
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, kInstructionsRed);
    Label1->setPalette(red);
    buildListPanel();

    for (int n = 1; n <= ssp_EDOM->shapeCount(); ++n)
        drag_->addDropTarget(ssp_EDOM->shape(n));
    for (int n = 1; n <= ssp_EDOW->shapeCount(); ++n)
        drag_->addDropTarget(ssp_EDOW->shape(n));
    drag_->addDropTarget(img_trash);
    connect(drag_, &DragHelper::dropped, this,
            [this](QWidget* target, QWidget* source, QPoint) { onDropped(target, source); });
    // textEdited comes from the user's editing only; setText and clear do not emit it, so emptying
    // the field after a drop checks nothing.
    connect(Text1, &QLineEdit::textEdited, this, &frm_specialEvents::onTextEdited);
    connect(cmd_holidays, &QAbstractButton::clicked, this, &frm_specialEvents::switchLists);
    connect(cmd_exit, &QAbstractButton::clicked, this, &QWidget::close);
    Text1->installEventFilter(this);
    // The view gets its mouse events through the viewport, while keys go to List1 itself, hence
    // the separate filter in connectKeys.
    List1->viewport()->installEventFilter(this);
    connectKeys();
}

void frm_specialEvents::connectKeys() {
    reachScrollBars(this);
    // Enter or Space on a day or weekday drops the typed text on it, and on
    // the trash the list's selected row, as the mouse drags them.
    // An empty text cannot be dragged: the key only sounds the refusal.
    const auto dropText = [this](QWidget* shape) {
        // dropOnShape does not test for an empty text. The mouse path stops it in eventFilter, the
        // key path here.
        if (Text1->text().isEmpty())
            playError();
        else
            onDropped(shape, Text1);
    };
    for (int n = 1; n <= ssp_EDOM->shapeCount(); ++n)
        clickableByKeys(ssp_EDOM->shape(n), [this, n, dropText] { dropText(ssp_EDOM->shape(n)); });
    for (int n = 1; n <= ssp_EDOW->shapeCount(); ++n)
        clickableByKeys(ssp_EDOW->shape(n), [this, n, dropText] { dropText(ssp_EDOW->shape(n)); });
    // The source serves only to rule out Text1; dropOnTrash takes the row to delete from List1.
    clickableByKeys(img_trash, [this] { onDropped(img_trash, rowFrame_); });
    // Delete in the list is its selected row dragged to the trash.
    List1->installEventFilter(this);
    escapeClicks(this, {cmd_exit});
}

void frm_specialEvents::buildListPanel() {
    ssp_list = makeControl<Panel3D>(this, "ssp_list", {3555, 3120, 4890, 2160});
    fxs_list1Header = makeControl<CaptionShape>(ssp_list, "fxs_list1Header", {120, 120, 3990, 420},
                                                "List of Special Events", Face{8, true});
    img_trash = makeControl<QLabel>(ssp_list, "img_trash", {4230, 60, 540, 540});
    img_trash->setPixmap(trashPicture(img_trash->size()));
    List1 = makeControl<QListWidget>(ssp_list, "List1", {120, 660, 1800, 1410});
    List2 = makeControl<QListWidget>(ssp_list, "List2", {1950, 660, 2820, 1410});
    for (QListWidget* list : {List1, List2})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    // The frame that follows the pointer while a row is dragged.
    rowFrame_ = makeControl<QLabel>(this, "rowFrame", {0, 0, 1800, 195}, hidden);
}

// ---- Modes ------------------------------------------------------------------

EventList frm_specialEvents::currentList() const {
    return holidayMode_ ? EventList::holidays : EventList::specialEvents;
}

void frm_specialEvents::applyMode() {
    const bool holidays = holidayMode_;
    fxs_list1Header->setCaption(holidays ? QStringLiteral("List of Holidays")
                                         : QStringLiteral("List of Special Events"));
    // switched_ is set by the first switch and not reset, so the headers read Special Event at
    // first and Special Events after coming back from the holidays.
    const QString events =
        switched_ ? QStringLiteral("Special Events") : QStringLiteral("Special Event");
    ssp_EDOM->header()->setCaption(holidays ? QStringLiteral("Holidays by Day of Month")
                                            : events + QStringLiteral(" by Day of Month"));
    ssp_EDOW->header()->setCaption(holidays ? QStringLiteral("Holidays by Day of Week")
                                            : events + QStringLiteral(" by Day of Week"));
    const QColor colour = holidays ? qbColor(kHolidayGreen) : kEventsGrey;
    for (CaptionShape* header : {fxs_list1Header, ssp_EDOM->header(), ssp_EDOW->header()}) {
        header->setFillColor(colour);
        header->setTextColor(QColor(255, 255, 255));
    }
    cmd_holidays->setText(holidays ? QStringLiteral("Change to Events")
                                   : QStringLiteral("Change to Holidays"));
    // Holidays always belong to one month.
    ssp_EDOM->offerAllMonths(!holidays);
    // Turning the offer off also selects this month only, so a drop in holiday mode goes out with
    // chosenMonth_ as its month code.
    ssp_EDOW->offerAllMonths(!holidays);
    Label1->setText(holidays ? instructions(kHolidayHelp) : instructions(kSpecialEventHelp));
}

void frm_specialEvents::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as on restoring a minimised window, and
    // must not reset the mode. activated_ limits the start to one per opening, until closeEvent
    // clears it.
    if (!event->spontaneous() && !activated_) {
        activated_ = true;
        becomeActive();
    }
}

void frm_specialEvents::becomeActive() {
    holidayMode_ = false;
    applyMode();
    loadCurrentList();
    ssp_EDOM->selectThisMonthOnly();
    ssp_EDOW->selectThisMonthOnly();
    focusText();
    if (calendar_)
        calendar_->hide();
}

void frm_specialEvents::loadCurrentList() {
    rows_.fill(holidayMode_ ? loadHolidays(state_.events, state_.folders.appPath)
                            : loadSpecialEvents(state_.events, state_.folders.appPath));
    showRows();
}

void frm_specialEvents::showRows() {
    // Clearing drops the selection too, so after each change a row has to be picked again before
    // it can be deleted.
    List1->clear();
    List2->clear();
    for (const std::string& row : rows_.texts())
        List1->addItem(ansiText(row));
    for (const std::string& row : rows_.descriptions())
        List2->addItem(ansiText(row));
}

void frm_specialEvents::saveBoth() {
    // A failed save has been told by the save reporter; the tables keep the entries.
    (void)saveHolidays(state_.events, state_.folders.appPath);
    (void)saveSpecialEvents(state_.events, state_.folders.appPath);
}

void frm_specialEvents::switchLists() {
    // The mode is flipped first so that the captions and the loaded rows belong to the new list.
    // saveBoth writes the list being left as well, whose drops went only into the tables.
    holidayMode_ = !holidayMode_;
    switched_ = true;
    applyMode();
    loadCurrentList();
    saveBoth();
    focusText();
}

void frm_specialEvents::onSliderChanged(int month) {
    // The month can count in two ways in the next drop: as the code of a one-month record or as
    // the file cell of an every-month one.
    chosenMonth_ = month;
    fxs_slider->setCaption(monthName(month));
    ssp_EDOM->calendarAdjustColors(month, loadYear_);
    if (Text1->isVisible())
        Text1->setFocus();
}

void frm_specialEvents::focusText() {
    Text1->setFocus();
}

// ---- Typing -----------------------------------------------------------------

void frm_specialEvents::onTextEdited() {
    // Keeps an edit that arrives while a message is open from starting the checks, and a second
    // message, again.
    if (refusing_)
        return;
    refusing_ = true;
    QString text = Text1->text();
    // "^" separates the fields of a record and never enters a text.
    if (text.contains(QLatin1Char('^'))) {
        // setText sends the cursor to the end, so its place is worked out first, less the carets
        // before it: in "ab^c" with the cursor at 3 it becomes 2.
        const int cursor =
            Text1->cursorPosition() - int(text.left(Text1->cursorPosition()).count('^'));
        text.remove(QLatin1Char('^'));
        Text1->setText(text);
        Text1->setCursorPosition(cursor);
        (void)showMessage(this, QStringLiteral("Sorry, this key not allowed in text."),
                          MsgButtons::ok, MsgIcon::critical);
    }
    // Read anew after the carets are gone, so 41 characters with one "^" among them pass as 40.
    if (Text1->text().size() > kEventTextMax) {
        (void)showMessage(this, QStringLiteral("Limit special event text to 40 characters."),
                          MsgButtons::ok, MsgIcon::critical);
        // Cuts at the end even when the surplus was typed in the middle.
        Text1->setText(Text1->text().left(kEventTextMax));
    }
    refusing_ = false;
}

// ---- Dragging ---------------------------------------------------------------

bool frm_specialEvents::eventFilter(QObject* watched, QEvent* event) {
    // The second press of a double click is a press as well.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == Text1 && press) {
        // The press is swallowed below when a drag starts, so the field would not get the focus by
        // itself.
        Text1->setFocus();
        if (Text1->text().isEmpty())
            return false; // an empty text only takes the focus
        startTextDrag();
        return true;
    }
    if (watched == List1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        onDropped(img_trash, rowFrame_);
        return true;
    }
    if (watched == List1->viewport()) {
        if (press) {
            // The list does not see this press, so startRowDrag has to select the row itself.
            startRowDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        // While a row is dragged the list keeps the row pressed on.
        if (event->type() == QEvent::MouseMove && drag_->dragging())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frm_specialEvents::startTextDrag() {
    drag_->startDrag(Text1, Text1->grab());
}

void frm_specialEvents::startRowDrag(QPoint posInList) {
    if (QListWidgetItem* item = List1->itemAt(posInList))
        List1->setCurrentItem(item);
    // A row-sized frame at the pointer's height over the list.
    const int letter = List1->fontMetrics().height();
    const QPoint listCorner = List1->mapTo(this, QPoint(0, 0));
    const QPoint pointer = List1->viewport()->mapTo(this, posInList);
    // Both points are in window coordinates, as rowFrame_ is a child of the window. It lines up
    // with the list's left edge and is centred on the pointer: height 16 at y 300 gives a top of
    // 292.
    rowFrame_->setGeometry(listCorner.x(), pointer.y() - letter / 2, List1->width(), letter);
    QPixmap frame(rowFrame_->size());
    frame.fill(Qt::transparent);
    {
        // The inner block ends the painter before startDrag gets the pixmap, which must not be
        // used while it is being painted on.
        QPainter painter(&frame);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so without
        // the adjustment the right and bottom edges would fall outside the pixmap.
        painter.drawRect(frame.rect().adjusted(0, 0, -1, -1));
    }
    drag_->startDrag(rowFrame_, frame);
}

void frm_specialEvents::onDropped(QWidget* target, QWidget* source) {
    if (target == img_trash) {
        dropOnTrash(source);
        return;
    }
    // The source is compared by name, letter case ignored.
    const bool fromText =
        source && source->objectName().compare(QStringLiteral("Text1"), Qt::CaseInsensitive) == 0;
    // slotOf gives 0 for a foreign shape, so the test fails and the weekday panel is tried; a
    // target in neither does nothing.
    if (const int day = ssp_EDOM->slotOf(target)) {
        if (fromText)
            dropOnShape(EventKind::byDay, day, ssp_EDOM->thisMonthOnly());
        else
            playError();
    } else if (const int slot = ssp_EDOW->slotOf(target)) {
        if (fromText)
            dropOnShape(EventKind::byWeekday, slot, ssp_EDOW->thisMonthOnly());
        else
            playError();
    }
}

void frm_specialEvents::dropOnShape(EventKind kind, int slot, bool thisMonthOnly) {
    const int monthCode = thisMonthOnly ? chosenMonth_ : kEveryMonth;
    // The record's columns count bytes, so the conversion comes before the text is cut and padded.
    const std::string text = utf8ToAnsi(Text1->text().toStdString());
    const std::string record =
        addEventEntry(state_.events, currentList(), kind, slot, monthCode, text, chosenMonth_);
    // A refused record is empty and leaves the rows alone, but the field is cleared either way.
    if (!record.empty()) {
        rows_.append(record);
        showRows();
    }
    Text1->clear();
    focusText();
}

void frm_specialEvents::dropOnTrash(QWidget* source) {
    if (source == Text1) {
        playError();
        return;
    }
    const int r = List1->currentRow();
    // A list that takes the focus can make a row current without selecting it, so being current is
    // not enough to delete it. With no current row, r is -1.
    if (r < 0 || !List1->currentItem()->isSelected())
        return;
    // Read before the row goes, since the key comes from the row's description and later rows then
    // move up. A row with no readable key stays in the list and its record in the tables.
    const auto key = rows_.key(r);
    if (!key)
        return;
    rows_.remove(r);
    removeEventRecord(state_.events, currentList(), key->monthCode, key->slot);
    showRows();
    focusText();
}

void frm_specialEvents::playError() {
    FXSnd1->setFinishedNotify(false);
    FXSnd1->setFile(waveSound(state_.folders.wavePath, QStringLiteral("Error.wav")));
}

// ---- Closing ----------------------------------------------------------------

void frm_specialEvents::closeEvent(QCloseEvent* event) {
    // Both files saved and read again at once, holidays first.
    saveBoth();
    // The records read are for the lists of a window that is closing.
    (void)loadHolidays(state_.events, state_.folders.appPath);
    (void)loadSpecialEvents(state_.events, state_.folders.appPath);
    // Lets the next show run becomeActive again, so the window reopens in special-event mode.
    activated_ = false;
    QWidget::closeEvent(event);
    // Undoes the hiding in becomeActive, and does so before closed() is sent, so receivers find
    // the calendar shown again.
    if (calendar_)
        calendar_->show();
    emit closed();
}

} // namespace td
