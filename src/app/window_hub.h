// The one owner of the program's windows and the router between them: it holds
// the tray window, the alarm window and the slots of the windows that later
// parts of the program plug in (calendar, overview, To Do), and carries out the
// quick menu's entries and the alarm window's "Schedule". What happens inside a
// window is that window's own business.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace td {

struct AppState;
class Form1;
class frm_Alarm;
class frm_genCalendar;
class frm_toDo;
enum class MenuEntry;

// One window the hub owns: created by load, deleted by unload.
template <class W> class WindowSlot {
public:
    using Factory = std::function<std::unique_ptr<W>()>;

    // How the window is made. A slot nothing is plugged into stands for a
    // window the program does not have yet: loading it gives null.
    void plug(Factory make) { make_ = std::move(make); }
    bool plugged() const { return static_cast<bool>(make_); }

    // Creates the window unless it is loaded, and returns it.
    W* load() {
        if (!window_ && make_)
            window_ = make_();
        return window_.get();
    }
    // Deletes the window; while it is being deleted the slot is already empty.
    void unload() { window_.reset(); }
    W* get() const { return window_.get(); }
    bool loaded() const { return window_ != nullptr; }

private:
    Factory make_;
    std::unique_ptr<W> window_;
};

class WindowHub : public QObject {
    Q_OBJECT
public:
    explicit WindowHub(AppState& state, QObject* parent = nullptr);
    ~WindowHub() override;

    AppState& state() { return state_; }

    // Loads Form1 (which adds the tray icon); once for the run.
    void loadForm1();
    Form1* form1() const { return form1_.get(); }

    // The alarm window: loading starts the alarm monitor, unloading (deleting)
    // stops it. Loading while loaded does nothing.
    void loadAlarmWindow();
    void unloadAlarmWindow();
    frm_Alarm* alarmWindow() const { return alarm_.get(); }

    // The windows that later parts of the program plug in. While a slot is
    // empty the entries that open its window do nothing, and "Scheduler"
    // leaves the alarm window loaded.
    WindowSlot<QWidget> calendar; // frm_calendarMain
    WindowSlot<QWidget> overview; // frm_overview; shown with the overview table loaded for today
    WindowSlot<frm_toDo> toDo;    // frm_toDo
    // frm_genCalendar: shown by the To Do window's "Calendar", it follows that
    // window's month. The overview, once there, shows it and sets its month
    // (AppState::smallCalendar) and asks it to fill again on each change.
    WindowSlot<frm_genCalendar> smallCalendar;

    // The quick menu's entries, after Form1 has played the sound and set the colour.
    void chooseEntry(MenuEntry entry);
    void chooseScheduler();
    void chooseDayAtAGlance();
    void chooseToDo();
    void chooseEndProgram();

    // Loads the small calendar unless it is loaded, and shows it.
    void showSmallCalendar();

    // The common ending of every "End Program" road.
    void endProgram();

private:
    void showCalendarFromAlarm();
    // A click on the icon while it opens no menu brings a minimised alarm
    // window back, shown normal, raised and active.
    void restoreAlarmWindow();
    // The routes of a freshly loaded window.
    void connectToDo(frm_toDo* window);
    void connectSmallCalendar(frm_genCalendar* window);

    AppState& state_;
    WindowSlot<Form1> form1_;
    WindowSlot<frm_Alarm> alarm_;
};

} // namespace td
