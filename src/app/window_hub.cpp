// Opening and closing the program's windows from the quick menu.
#include "app/window_hub.h"

#include <QApplication>
#include <QCursor>

#include "alarms/frm_alarm.h"
#include "app/app_state.h"
#include "app/end_program.h"
#include "app/form1.h"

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

} // namespace

WindowHub::WindowHub(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    today = todaySerial;
}

WindowHub::~WindowHub() = default;

void WindowHub::loadForm1() {
    if (form1_)
        return;
    form1_ = std::make_unique<Form1>(state_);
    connect(form1_.get(), &Form1::entryChosen, this, &WindowHub::chooseEntry);
}

void WindowHub::loadAlarmWindow() {
    if (alarm_)
        return;
    alarm_ = std::make_unique<frm_Alarm>(state_);
    connect(alarm_.get(), &frm_Alarm::becameActive, this, [this] {
        if (form1_)
            form1_->hideMenu();
    });
    connect(alarm_.get(), &frm_Alarm::scheduleRequested, this, &WindowHub::showCalendarFromAlarm);
}

void WindowHub::unloadAlarmWindow() {
    alarm_.reset();
}

void WindowHub::chooseEntry(int index) {
    switch (index) {
    case 0:
        chooseScheduler();
        break;
    case 1:
        chooseDayAtAGlance();
        break;
    case 2:
        chooseToDo();
        break;
    case 3:
        chooseEndProgram();
        break;
    default:
        break;
    }
}

void WindowHub::chooseScheduler() {
    // Without a calendar window nothing could ever load the alarm window
    // again, so it stays loaded and the alarms keep coming.
    if (!calendar.show)
        return;
    WaitPointer wait;
    unloadAlarmWindow();
    calendar.show();
}

void WindowHub::chooseDayAtAGlance() {
    if (!showOverview)
        return;
    WaitPointer wait;
    if (calendar.isLoaded && calendar.unload && calendar.isLoaded())
        calendar.unload();
    showOverview(today());
}

void WindowHub::chooseToDo() {
    if (!showToDo)
        return;
    WaitPointer wait;
    showToDo();
}

void WindowHub::chooseEndProgram() {
    if (!form1_)
        return;
    const bool ending = confirmEndProgram(form1_.get(), trayEndQuestion(), state_, form1_->player(),
                                          [this] { endProgram(); });
    if (!ending)
        form1_->setEntryColour(3, kEntryColour);
}

void WindowHub::endProgram() {
    td::endProgram(state_, form1_ ? &form1_->trayIcon() : nullptr, today());
}

void WindowHub::showCalendarFromAlarm() {
    // The alarm window stays loaded: its monitor keeps running.
    if (!calendar.show)
        return;
    WaitPointer wait;
    calendar.show();
}

} // namespace td
