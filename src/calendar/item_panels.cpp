// The editing panels together.
#include "calendar/item_panels.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include "calendar/alarm_panel.h"
#include "calendar/icon_bar.h"
#include "calendar/item_times.h"
#include "calendar/note_panel.h"
#include "calendar/schedule_panel.h"
#include "calendar/schedule_rows.h"
#include "calendar/shown_day.h"
#include "calendar/time_panel.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/text_codec.h"

namespace td {

ItemPanels::ItemPanels(QWidget* client, SchedulePanel& schedule, IconBar& icons, ShownDay& shown,
                       AppState& state)
    : QObject(client), client_(client), schedule_(schedule), icons_(icons), shown_(shown),
      state_(state) {
    drag_ = new DragHelper(client->window());
    for (int row = 0; row < schedule_.builtRows(); ++row)
        drag_->addDropTarget(schedule_.img_action1[row]);
    connect(&schedule_, &SchedulePanel::rowBuilt, this,
            [this](int row) { drag_->addDropTarget(schedule_.img_action1[row]); });
    for (int n = 1; n < kToolIcons; ++n)
        icons_.tool(n)->installEventFilter(this);
    connect(drag_, &DragHelper::dropped, this, [this](QWidget* target, QWidget* source, QPoint) {
        int icon = 0;
        for (int n = 1; n < kToolIcons; ++n) {
            if (source == icons_.tool(n))
                icon = n;
        }
        for (int row = 0; row < schedule_.builtRows(); ++row) {
            if (target == schedule_.img_action1[row] && icon > 0)
                dropIcon(row, icon);
        }
    });
    connect(&schedule_, &SchedulePanel::iconKeyPressed, this, &ItemPanels::chooseIcon);
    // Tab on a row goes into the panel open over the rows.
    for (int row = 0; row < schedule_.builtRows(); ++row)
        schedule_.pnl_scheduleItems[row]->installEventFilter(this);
    connect(&schedule_, &SchedulePanel::rowBuilt, this,
            [this](int row) { schedule_.pnl_scheduleItems[row]->installEventFilter(this); });
    connect(&icons_, &IconBar::iconChosen, this, [this](int icon) {
        dropIcon(iconRow_, icon);
        schedule_.focusRow(iconRow_);
    });
    connect(&icons_, &IconBar::choosingLeft, this, [this] { schedule_.focusRow(iconRow_); });
}

bool ItemPanels::timePanelOpen() const {
    return pnl_setTimes && pnl_setTimes->isVisible();
}

bool ItemPanels::alarmPanelOpen() const {
    return ssp_alarmSet && ssp_alarmSet->isVisible();
}

// The editing panels are made when first opened, each once.
TimePanel& ItemPanels::timePanel() {
    if (!pnl_setTimes) {
        pnl_setTimes = new TimePanel(client_, schedule_, shown_);
        connect(pnl_setTimes, &TimePanel::exitPressed, this, &ItemPanels::leaveTimePanel);
        watchEscape(pnl_setTimes);
        reachScrollBars(pnl_setTimes);
    }
    return *pnl_setTimes;
}

AlarmPanel& ItemPanels::alarmPanel() {
    if (!ssp_alarmSet) {
        ssp_alarmSet = new AlarmPanel(client_, schedule_, shown_, state_);
        connect(ssp_alarmSet, &AlarmPanel::exitPressed, this, &ItemPanels::alarmExit);
        watchEscape(ssp_alarmSet);
        reachScrollBars(ssp_alarmSet);
    }
    return *ssp_alarmSet;
}

NotePanel& ItemPanels::notePanel() {
    if (!pnl_note) {
        pnl_note = new NotePanel(client_);
        connect(pnl_note, &NotePanel::exitPressed, this, &ItemPanels::noteExit);
        watchEscape(pnl_note);
    }
    return *pnl_note;
}

void ItemPanels::watchEscape(QWidget* panel) {
    panel->installEventFilter(this);
    for (QWidget* control : panel->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool ItemPanels::exitOpenPanel() {
    // One panel is open at a time; the note first, as it may open on leaving the times.
    if (noteOpen) {
        noteExit();
        return true;
    }
    if (alarmPanelOpen()) {
        alarmExit();
        return true;
    }
    if (timePanelOpen()) {
        leaveTimePanel();
        return true;
    }
    return false;
}

void ItemPanels::deleteItem(int row) {
    if (refuseWhileChangingTimes())
        return;
    if (schedule_.noDaySelected) {
        schedule_.refuseWithoutDay();
        return;
    }
    if (!rowHasTimes(shown_.schedule(), row))
        return;
    // The question of Clear, told of the one item it takes.
    if (showMessage(client_->window(), QStringLiteral("This scheduled item will be deleted."),
                    MsgButtons::okCancel, MsgIcon::critical) != MsgAnswer::ok)
        return;
    if (noteOpen)
        noteExit();
    if (alarmPanelOpen())
        alarmExit();
    if (timePanelOpen())
        leaveTimePanel();

    DaySchedule& day = shown_.schedule();
    const int last = std::max(day.lastRow, row);
    day.items[row] = ScheduleItem{};
    // Snoozes belong to today's items: they move with them only when today is shown.
    SnoozeTable scratch{};
    SnoozeTable& snoozes =
        shown_.date() == Clock::today() ? state_.alarms.alarmMarks.snoozeMinutes : scratch;
    arrangeTimePanels(day, last, snoozes);
    // The emptied slot is sorted behind the items: the rows are the items and one empty row.
    int items = 0;
    while (items <= last && rowHasTimes(day, items))
        ++items;
    for (int i = items; i <= last && i < kScheduleSlots; ++i)
        snoozes[i] = 0;
    day.lastRow = std::min(items, kScheduleRows - 1);
    schedule_.dataScheduleFill();
    (void)shown_.save(SaveRule::rewrite); // a failed save has been told by the save reporter
    const int focus = std::min(row, day.lastRow);
    schedule_.focusRow(focus);
}

bool ItemPanels::letEventsRun() {
    return td::letEventsRun(client_->window());
}

void ItemPanels::placeAboveRow(QWidget* panel, int row) {
    const QPoint rowTop = schedule_.pnl_scheduleItems[row]->mapTo(client_, QPoint(0, 0));
    panel->move(schedule_.x(), rowTop.y() - 1 - panel->height());
}

bool ItemPanels::refuseWhileChangingTimes() {
    if (!pnl_setTimes || !pnl_setTimes->changingTimes)
        return false;
    (void)showMessage(client_->window(),
                      QStringLiteral("Click the Exit button in the Set Time feature before "
                                     "proceeding."),
                      MsgButtons::ok, MsgIcon::critical);
    return true;
}

int ItemPanels::rowOf(const ScheduleItem& item, int fallback) const {
    const DaySchedule& day = shown_.schedule();
    for (int i = 0; i < shownRowCount(day); ++i) {
        if (day.items[i] == item)
            return i;
    }
    return fallback;
}

// ---- Times ----------------------------------------------------------------

void ItemPanels::openTimePanel(int row) {
    // Another item's times being changed get their old value back first: left
    // empty, that item would be dropped when the rows are sorted on Exit.
    if (timePanelOpen() && pnl_setTimes->changingTimes && pnl_setTimes->editRow != row)
        giveUpTimeChange();
    if (noteOpen)
        noteExit();
    if (alarmPanelOpen())
        alarmExit();
    const QPointer<ItemPanels> self(this);
    if (!letEventsRun() || !self)
        return;
    if (schedule_.noDaySelected) {
        schedule_.refuseWithoutDay();
        return;
    }
    if (!timePanel().openFor(row, schedule_.nextStartHour, schedule_.nextStartMinute))
        return;
    placeAboveRow(&timePanel(), row);
    timePanel().raise();
    timePanel().show();
    emit lockWanted();
    timePanel().displayHome();
}

void ItemPanels::leaveTimePanel() {
    TimePanel& panel = timePanel();
    DaySchedule& day = shown_.schedule();
    const int editRow = panel.editRow;
    panel.changingTimes = false;
    shown_.retimeEnded(); // the schedule as it stands now is the day's
    if (editRow == day.lastRow) {
        const ClockTime next = nextProposal(day.items[editRow].itemTimesText);
        schedule_.nextStartHour = next.hour;
        schedule_.nextStartMinute = next.minute;
    }

    const ScheduleItem edited = day.items[editRow];
    const int last = day.lastRow >= 0 ? day.lastRow : editRow;
    // Snoozes belong to today's items: they move with them only when today is shown.
    SnoozeTable scratch{};
    SnoozeTable& snoozes =
        shown_.date() == Clock::today() ? state_.alarms.alarmMarks.snoozeMinutes : scratch;
    arrangeTimePanels(day, last, snoozes);
    day.lastRow = last;
    schedule_.showRowTexts(shownRowCount(day));

    panel.hide();
    emit unlockWanted();

    if (edited.itemTimesText.empty())
        return; // sorted to the end and emptied
    const int at = rowOf(edited, editRow);
    schedule_.setStartInfoShown(false);
    schedule_.addScheduleRow();
    if (at < kScheduleRows) {
        // The new empty row's scroll step can leave the item out of sight,
        // and the note panel that opens above it with it.
        schedule_.keepRowInView(at);
        if (!alarmClicked)
            openNotePanel(at);
    }
}

// ---- Alarm ----------------------------------------------------------------

void ItemPanels::openAlarmPanel(int row) {
    if (refuseWhileChangingTimes())
        return;
    alarmClicked = true;
    if (schedule_.noDaySelected) {
        schedule_.refuseWithoutDay();
        return;
    }
    if (!rowHasTimes(shown_.schedule(), row)) {
        (void)showMessage(
            client_->window(),
            QString::fromStdString(rowWithoutTimesMessage(timePanelOpen(), RowPicture::alarm)),
            MsgButtons::ok, MsgIcon::critical);
        // The panel concerned goes; nothing of it stays open for another row.
        if (alarmPanelOpen())
            alarmExit();
        else
            alarmClicked = false;
        return;
    }
    if (noteOpen)
        noteExit();
    if (timePanelOpen()) {
        // Leaving sorts the rows: the panel follows the item clicked to its new row.
        const ScheduleItem clicked = shown_.schedule().items[row];
        leaveTimePanel();
        row = rowOf(clicked, row);
    }
    alarmPanel().showStartOf(row);
    placeAboveRow(&alarmPanel(), row);
    alarmPanel().raise();
    if (alarmPanelOpen() && alarmPanel().editRow == row)
        return;
    const bool wasOpen = alarmPanelOpen();
    alarmPanel().show();
    alarmPanel().openFor(row);
    if (!wasOpen)
        emit lockWanted();
}

void ItemPanels::alarmExit() {
    alarmClicked = false;
    alarmPanel().hide();
    emit unlockWanted();
}

// ---- Note -----------------------------------------------------------------

void ItemPanels::openNotePanel(int row) {
    if (refuseWhileChangingTimes())
        return;
    if (noteOpen && noteRow != row)
        noteExit();
    if (timePanelOpen()) {
        const ScheduleItem clicked = shown_.schedule().items[row];
        leaveTimePanel(); // may open the note of the item just timed
        row = rowOf(clicked, row);
        if (noteOpen && noteRow == row)
            return; // the note asked for is open
    }
    if (!rowHasTimes(shown_.schedule(), row)) {
        (void)showMessage(
            client_->window(),
            QString::fromStdString(rowWithoutTimesMessage(timePanelOpen(), RowPicture::note)),
            MsgButtons::ok, MsgIcon::critical);
        if (noteOpen)
            noteExit();
        return;
    }
    if (alarmPanelOpen())
        alarmExit();
    if (noteOpen && noteRow != row)
        noteExit();
    noteRow = row;
    if (noteOpen) {
        noteExit(); // a second click closes the panel
        return;
    }
    noteOpen = true;
    placeAboveRow(&notePanel(), row);
    emit lockWanted();
    notePanel().raise();
    // The day file pads a note with blanks; the box shows the note without them,
    // so typing goes on right after its last character.
    std::string note = shown_.schedule().items[row].noteText;
    note.erase(note.find_last_not_of(' ') + 1);
    notePanel().txt_note->setPlainText(QString::fromStdString(ansiToUtf8(note)));
    notePanel().txt_note->moveCursor(QTextCursor::End);
    notePanel().show();
    notePanel().txt_note->setFocus();
}

void ItemPanels::takeOpenEdits() {
    // The whole text goes to the item; the day file keeps its first 200 characters.
    if (noteOpen && pnl_note)
        shown_.schedule().items[noteRow].noteText =
            utf8ToAnsi(pnl_note->txt_note->toPlainText().toStdString());
}

void ItemPanels::noteExit() {
    notePanel();
    takeOpenEdits();
    noteOpen = false;
    notePanel().hide();
    emit unlockWanted();
}

// ---- Icons ----------------------------------------------------------------

void ItemPanels::dropIcon(int row, int icon) {
    if (refuseWhileChangingTimes())
        return;
    shown_.schedule().items[row].iconIndex = static_cast<std::int16_t>(icon);
    schedule_.img_action1[row]->setPixmap(
        IconBar::iconPicture(icon, schedule_.img_action1[row]->contentsRect().size()));
}

void ItemPanels::chooseIcon(int row) {
    iconRow_ = row;
    (void)icons_.beginChoosing(shown_.schedule().items[row].iconIndex); // a hidden bar: no choice
}

QWidget* ItemPanels::openPanel() const {
    if (noteOpen && pnl_note)
        return pnl_note;
    if (alarmPanelOpen())
        return ssp_alarmSet;
    if (timePanelOpen())
        return pnl_setTimes;
    return nullptr;
}

int ItemPanels::openPanelRow() const {
    if (noteOpen)
        return noteRow;
    if (alarmPanelOpen())
        return ssp_alarmSet->editRow;
    if (timePanelOpen())
        return pnl_setTimes->editRow;
    return -1;
}

bool ItemPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Escape) {
            const int row = openPanelRow();
            if (exitOpenPanel()) {
                // Unless leaving opened the next panel (the note after the
                // times), the keyboard goes back to the item's row.
                if (!openPanel() && row >= 0)
                    schedule_.focusRow(std::min(row, std::max(shown_.schedule().lastRow, 0)));
                return true;
            }
        }
        bool onRow = false;
        for (int row = 0; row < schedule_.builtRows(); ++row)
            onRow = onRow || watched == schedule_.pnl_scheduleItems[row];
        if (plain && key->key() == Qt::Key_Tab && onRow) {
            if (QWidget* panel = openPanel()) {
                for (QWidget* w = panel->nextInFocusChain(); w && panel->isAncestorOf(w);
                     w = w->nextInFocusChain()) {
                    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                        w->setFocus(Qt::TabFocusReason);
                        return true;
                    }
                }
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int n = 1; n < kToolIcons; ++n) {
            if (watched == icons_.tool(n)) {
                drag_->startDrag(icons_.tool(n), IconBar::iconPicture(n, QSize(24, 22)));
                return false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ItemPanels::giveUpTimeChange() {
    if (!timePanelOpen())
        return;
    shown_.putRetimedBack();
    const DaySchedule& day = shown_.schedule();
    schedule_.showRowTexts(shownRowCount(day));
    timePanel().changingTimes = false;
    timePanel().hide();
    emit unlockWanted();
}

void ItemPanels::closeAll() {
    const bool wasOpen = timePanelOpen() || alarmPanelOpen() || noteOpen;
    if (pnl_setTimes) {
        pnl_setTimes->hide();
        pnl_setTimes->changingTimes = false;
    }
    if (ssp_alarmSet)
        ssp_alarmSet->hide();
    alarmClicked = false;
    if (pnl_note)
        pnl_note->hide();
    noteOpen = false;
    if (wasOpen)
        emit unlockWanted();
}

} // namespace td
