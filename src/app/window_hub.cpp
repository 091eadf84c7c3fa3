// Opening and closing the program's windows from the quick menu.
#include "app/window_hub.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "alarms/frm_alarm.h"
#include "app/app_state.h"
#include "app/end_program.h"
#include "app/form1.h"
#include "platform/clock.h"
#include "smallcal/frm_genCalendar.h"
#include "storage/day_file.h"
#include "todo/frm_toDo.h"

namespace td {

namespace {

// The hourglass pointer while a window loads.
class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

void showWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

WindowHub::WindowHub(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    form1_.plug([this] {
        auto form1 = std::make_unique<Form1>(state_);
        connect(form1.get(), &Form1::entryChosen, this, &WindowHub::chooseEntry);
        connect(form1.get(), &Form1::alarmWindowWanted, this, &WindowHub::restoreAlarmWindow);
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
}

WindowHub::~WindowHub() = default;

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

void WindowHub::chooseScheduler() {
    // Without a calendar window nothing could ever load the alarm window
    // again, so it stays loaded and the alarms keep coming.
    if (!calendar.plugged())
        return;
    WaitPointer wait;
    unloadAlarmWindow();
    showWindow(calendar.load());
}

void WindowHub::chooseDayAtAGlance() {
    if (!overview.plugged())
        return;
    WaitPointer wait;
    calendar.unload();
    loadOverviewTable(state_.overviewTable, state_.folders.dataPath, Clock::today());
    showWindow(overview.load());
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
    connect(window, &frm_toDo::shownDateChanged, this, [this] {
        if (frm_genCalendar* calendar = smallCalendar.get())
            calendar->fillOverviewCalendar();
    });
    // Unloaded once its closing has run to its end; a window shown again
    // meanwhile stays.
    connect(
        window, &frm_toDo::closed, this,
        [this] {
            if (toDo.get() && !toDo.get()->isVisible())
                toDo.unload();
        },
        Qt::QueuedConnection);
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
    connect(
        window, &frm_genCalendar::closed, this,
        [this] {
            if (smallCalendar.get() && !smallCalendar.get()->isVisible())
                smallCalendar.unload();
        },
        Qt::QueuedConnection);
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

void WindowHub::restoreAlarmWindow() {
    // Only a minimised alarm window comes back; one that "Schedule" hid stays
    // hidden while the calendar has taken over.
    frm_Alarm* alarm = alarm_.get();
    if (!alarm || !alarm->isVisible() || !alarm->isMinimized())
        return;
    alarm->showNormal();
    alarm->raise();
    alarm->activateWindow();
}

void WindowHub::showCalendarFromAlarm() {
    // The alarm window stays loaded: its monitor keeps running.
    if (!calendar.plugged())
        return;
    WaitPointer wait;
    showWindow(calendar.load());
}

} // namespace td
