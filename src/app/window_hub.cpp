// Opening and closing the program's windows from the quick menu.
#include "app/window_hub.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "alarms/frm_alarm.h"
#include "app/end_program.h"
#include "app/form1.h"
#include "calendar/frm_calendarMain.h"
#include "help/help_texts.h"
#include "overview/frm_overview.h"
#include "pictures/frm_picOptions.h"
#include "platform/clock.h"
#include "platform/resident_memory.h"
#include "platform/tray_icon.h"
#include "platform/widgets/window_kit.h"
#include "smallcal/frm_genCalendar.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "sync/secret_store.h"
#include "sync/sync_service.h"
#include "todo/frm_toDo.h"

namespace td {

WindowHub::WindowHub(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    form1_.plug([this] {
        auto form1 = std::make_unique<Form1>(state_);
        connect(form1.get(), &Form1::entryChosen, this, &WindowHub::chooseEntry);
        connect(form1.get(), &Form1::alarmWindowWanted, this, &WindowHub::restoreMinimisedWindows);
        return form1;
    });
    alarm_.plug([this] {
        auto alarm = std::make_unique<frm_Alarm>(state_);
        connect(alarm.get(), &frm_Alarm::becameActive, this, [this] {
            if (Form1* tray = form1_.get())
                tray->hideMenu();
        });
        connect(alarm.get(), &frm_Alarm::scheduleRequested, this,
                &WindowHub::showCalendarFromAlarm);
        return alarm;
    });
    sync_ = std::make_unique<SyncService>(state_, std::make_unique<KeychainSecretStore>());
    sync_->setBusy([this] { return calendar.loaded() || toDo.loaded(); });
    // Items a sync wrote into the day files ring as the calendar's own do.
    connect(sync_.get(), &SyncService::filesChanged, this, [this] {
        loadAlarmTable(state_.alarms.alarmTable, state_.folders.dataPath, Clock::today());
        if (frm_Alarm* alarm = alarm_.get())
            alarm->alarmTableReloaded();
    });
}

WindowHub::~WindowHub() {
    releaseCalendar();
}

void WindowHub::loadForm1() {
    form1_.load();
}

void WindowHub::loadAlarmWindow() {
    alarm_.load();
}

void WindowHub::unloadAlarmWindow() {
    alarm_.unload();
}

void WindowHub::chooseEntry(MenuEntry entry) {
    switch (entry) {
    case MenuEntry::Scheduler:
        chooseScheduler();
        break;
    case MenuEntry::DayAtAGlance:
        chooseDayAtAGlance();
        break;
    case MenuEntry::ToDoList:
        chooseToDo();
        break;
    case MenuEntry::EndProgram:
        chooseEndProgram();
        break;
    }
}

void WindowHub::chooseFromOutside(MenuEntry entry) {
    if (entry == MenuEntry::EndProgram)
        return;
    const bool alarmUp = state_.alarms.repeatCount > 0 || state_.alarms.alarmWindowUp;
    if (alarmUp || calendar.loaded()) {
        if (frm_calendarMain* shown = calendar.get(); shown && entry == MenuEntry::Scheduler) {
            shown->showNormal();
            showWindow(shown);
        }
        restoreMinimisedWindows();
        return;
    }
    if (Form1* tray = form1_.get())
        tray->hideMenu();
    // As a click on the entry leaves it.
    state_.toDo.toDoReady = false;
    chooseEntry(entry);
}

void WindowHub::chooseScheduler() {
    // Without a calendar window nothing could ever load the alarm window
    // again, so it stays loaded and the alarms keep coming.
    if (!calendar.plugged())
        return;
    WaitPointer wait;
    unloadAlarmWindow();
    showWindow(loadCalendar());
}

void WindowHub::chooseDayAtAGlance() {
    if (!overview.plugged())
        return;
    WaitPointer wait;
    if (frm_overview* shown = overview.get())
        shown->close();
    closeCalendar();
    loadOverviewTable(state_.overviewTable, state_.folders.dataPath, Clock::today());
    overviewOpening = {civilFromSerial(Clock::today()), false};
    showWindow(loadOverview());
}

frm_overview* WindowHub::loadOverview() {
    if (frm_overview* shown = overview.get())
        shown->close();
    // A window whose closing stopped half-way (it was deleted meanwhile)
    // leaves the slot here.
    overview.unload();
    frm_overview* window = overview.load();
    connectOverview(window);
    return window;
}

void WindowHub::connectOverview(frm_overview* window) {
    // The small calendar follows the overview's month; the overview shows,
    // hides and unloads it.
    connect(window, &frm_overview::smallCalendarWanted, this, [this](bool shown) {
        if (shown)
            showSmallCalendar();
        else if (frm_genCalendar* calendar = smallCalendar.get())
            calendar->hide();
    });
    connect(window, &frm_overview::smallCalendarUnloadWanted, this,
            [this] { smallCalendar.unload(); });
    connect(window, &frm_overview::shownMonthChanged, this, [this] {
        if (frm_genCalendar* calendar = smallCalendar.get())
            calendar->fillOverviewCalendar();
    });
    // Out of its slot once its closing has run, deleted once the click that
    // closed it has been handled; the calendar that opened it comes back.
    connect(window, &frm_overview::closed, this, [this](bool fromCalendar) {
        if (std::unique_ptr<frm_overview> closed = overview.take()) {
            releaseMemoryAfter(closed.get());
            closed.release()->deleteLater();
        }
        if (!fromCalendar)
            return;
        if (frm_calendarMain* shown = calendar.get()) {
            WaitPointer wait;
            showWindow(shown);
        }
    });
}

void WindowHub::chooseToDo() {
    if (!toDo.plugged())
        return;
    WaitPointer wait;
    const bool fresh = !toDo.loaded();
    frm_toDo* window = toDo.load();
    if (fresh)
        connectToDo(window);
    showWindow(window);
}

void WindowHub::connectToDo(frm_toDo* window) {
    connect(window, &frm_toDo::calendarRequested, this, &WindowHub::showSmallCalendar);
    // Its help only when no help window is up; it closes the help window
    // when it is minimised or closed.
    connect(window, &frm_toDo::helpRequested, this, [this](int topic) { showHelp(topic, true); });
    connect(window, &frm_toDo::helpCloseRequested, this, [this] { help.unload(); });
    connect(window, &frm_toDo::shownDateChanged, this, [this] {
        if (frm_genCalendar* calendar = smallCalendar.get())
            calendar->fillOverviewCalendar();
    });
    // Unloaded once its closing has run to its end; a window shown again
    // meanwhile stays.
    unloadOnceClosed(toDo, window, &frm_toDo::closed, this);
    // A sync that waited for the list runs once it is gone.
    connect(
        window, &frm_toDo::closed, this, [this] { sync_->editorsClosed(); }, Qt::QueuedConnection);
}

void WindowHub::showHelp(int topic, bool onlyIfHidden) {
    if (!help.plugged())
        return;
    if (onlyIfHidden && help.get() && help.get()->isVisible())
        return;
    state_.helpTopic = topic;
    showWindow(help.load());
}

void WindowHub::showSmallCalendar() {
    if (!smallCalendar.plugged())
        return;
    const bool fresh = !smallCalendar.loaded();
    frm_genCalendar* window = smallCalendar.load();
    if (fresh)
        connectSmallCalendar(window);
    showWindow(window);
}

void WindowHub::connectSmallCalendar(frm_genCalendar* window) {
    unloadOnceClosed(smallCalendar, window, &frm_genCalendar::closed, this);
}

void WindowHub::chooseEndProgram() {
    Form1* tray = form1_.get();
    if (!tray)
        return;
    const bool ending = confirmEndProgram(tray, trayEndQuestion(), state_, tray->player(),
                                          [this] { endProgram(); });
    if (!ending)
        tray->endProgramDeclined();
}

void WindowHub::endProgram() {
    Form1* tray = form1_.get();
    td::endProgram(state_, tray ? &tray->trayIcon() : nullptr, Clock::today());
}

void WindowHub::saveOpenWork() {
    if (frm_calendarMain* window = calendar.get())
        window->leaveShownDay();
    if (frm_toDo* window = toDo.get())
        window->saveOpenEdit();
}

void WindowHub::restoreMinimisedWindows() {
    // Only minimised windows come back; an alarm window that "Schedule" hid
    // stays hidden while the calendar has taken over. The alarm window comes
    // last, so it ends up active above the others.
    QList<QWidget*> minimised;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isMinimized() && window != alarm_.get())
            minimised.append(window);
    if (frm_Alarm* alarm = alarm_.get(); alarm && alarm->isVisible() && alarm->isMinimized())
        minimised.append(alarm);
    for (QWidget* window : minimised) {
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

void WindowHub::showCalendarFromAlarm() {
    // The alarm window stays loaded: its monitor keeps running.
    if (!calendar.plugged())
        return;
    WaitPointer wait;
    showWindow(loadCalendar());
}

frm_calendarMain* WindowHub::loadCalendar() {
    const bool fresh = !calendar.loaded();
    frm_calendarMain* window = calendar.load();
    if (fresh && window) {
        calendarLoaded_ = true;
        connectCalendar(window);
    }
    return window;
}

void WindowHub::connectCalendar(frm_calendarMain* window) {
    connect(window, &frm_calendarMain::doneRequested, this, &WindowHub::closeCalendar);
    connect(window, &frm_calendarMain::endProgramChosen, this, &WindowHub::endProgramFromCalendar);
    connect(window, &frm_calendarMain::windowRequested, this, &WindowHub::openFromCalendar);
    connect(window, &frm_calendarMain::overviewRequested, this,
            &WindowHub::showOverviewFromCalendar);
    connect(window, &frm_calendarMain::syncRequested, this,
            [this, window] { sync_->openWindow(window); });
}

void WindowHub::closeCalendar() {
    frm_calendarMain* window = calendar.get();
    if (!window || !window->unloadWindow())
        return;
    help.unload();
    // Out of its slot at once (a "Scheduler" now makes a new one), deleted
    // once the click that closed it has been handled.
    releaseMemoryAfter(window);
    calendar.take().release()->deleteLater();
    if (frm_Alarm* alarm = alarm_.get())
        alarm->alarmTableReloaded();
    else
        loadAlarmWindow();
    // A sync that waited for the calendar runs now.
    sync_->editorsClosed();
}

WindowSlot<QWidget>& WindowHub::calendarWindowSlot(CalendarWindow window) {
    switch (window) {
    case CalendarWindow::about:
        return about;
    case CalendarWindow::specialEvents:
        return specialEvents;
    case CalendarWindow::alarmSounds:
        return alarmSounds;
    case CalendarWindow::archives:
        return archives;
    case CalendarWindow::picOptions: // a slot of its own kind, see loadPicOptions
    case CalendarWindow::help:
    case CalendarWindow::keysHelp:
        break;
    }
    return help;
}

QWidget* WindowHub::loadPicOptions() {
    const bool fresh = !picOptions.loaded();
    frm_picOptions* window = picOptions.load();
    if (!fresh || !window)
        return window;
    connect(window, &frm_picOptions::helpRequested, this, [this](int topic) { showHelp(topic); });
    connect(window, &frm_picOptions::helpCloseRequested, this, [this] { help.unload(); });
    // Unloaded once its closing has run to its end, unless shown again meanwhile.
    unloadOnceClosed(picOptions, window, &frm_picOptions::closed, this);
    return window;
}

void WindowHub::openFromCalendar(CalendarWindow which) {
    const bool pictureOptions = which == CalendarWindow::picOptions;
    WindowSlot<QWidget>& slot = calendarWindowSlot(which);
    if (pictureOptions ? !picOptions.plugged() : !slot.plugged())
        return;
    WaitPointer wait;
    if (frm_calendarMain* window = calendar.get())
        window->prepareToOpen(which);
    const bool closesHelp = which == CalendarWindow::picOptions ||
                            which == CalendarWindow::specialEvents ||
                            which == CalendarWindow::alarmSounds;
    if (closesHelp)
        help.unload();
    if (which == CalendarWindow::help)
        state_.helpTopic = kHelpForScheduler;
    if (which == CalendarWindow::keysHelp)
        state_.helpTopic = kHelpForKeys;
    QWidget* opened = pictureOptions ? loadPicOptions() : slot.load();
    const bool modal = which == CalendarWindow::about || which == CalendarWindow::specialEvents ||
                       which == CalendarWindow::alarmSounds || which == CalendarWindow::archives;
    if (modal)
        opened->setWindowModality(Qt::ApplicationModal);
    // The dialogs over the calendar are its own for the window manager; the
    // special events and picture options hide the calendar while they are up.
    const bool owned = which == CalendarWindow::about || which == CalendarWindow::alarmSounds ||
                       which == CalendarWindow::archives;
    if (owned && !opened->isVisible())
        giveOwner(opened, calendar.get());
    showWindow(opened);
}

void WindowHub::endProgramFromCalendar() {
    frm_calendarMain* window = calendar.get();
    if (!window)
        return;
    const QPointer<frm_calendarMain> shown(window);
    confirmEndProgram(window, calendarEndQuestion(), state_, window->player(), [this, shown] {
        // No edit of the shown day is lost on this road either.
        if (shown)
            shown->leaveShownDay();
        endProgram();
    });
}

void WindowHub::showOverviewFromCalendar(const CivilDate& day) {
    if (!overview.plugged())
        return;
    overviewOpening = {day, true};
    showWindow(loadOverview());
    if (frm_calendarMain* window = calendar.get())
        window->hide();
}

void WindowHub::releaseCalendar() {
    if (!calendarLoaded_)
        return;
    calendarLoaded_ = false;
    if (Form1* tray = form1_.get())
        tray->trayIcon().remove();
}

} // namespace td
