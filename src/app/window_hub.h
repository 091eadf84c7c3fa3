// The one owner of the program's windows and the router between them: it holds
// the tray window, the alarm window and the slots of the windows that later
// parts of the program plug in (calendar, overview, To Do), and carries out the
// quick menu's entries and the alarm window's "Schedule". What happens inside a
// window is that window's own business.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "model/dates.h"
#include "platform/resident_memory.h"

class QWidget;

namespace td {

struct AppState;
class Form1;
class frm_Alarm;
class frm_calendarMain;
enum class CalendarWindow;
class frm_genCalendar;
class frm_overview;
class frm_picOptions;
class frm_toDo;
enum class MenuEntry;
class SyncService;

// One window the hub owns: created by load, deleted by unload.
template <class W> class WindowSlot {
public:
    using Factory = std::function<std::unique_ptr<W>()>;

    // How the window is made. Loading a slot nothing is plugged into (as in
    // the window tests that leave a window out) gives null.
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
    // Hands the window over: the slot is empty afterwards.
    std::unique_ptr<W> take() { return std::move(window_); }
    bool loaded() const { return window_ != nullptr; }

private:
    Factory make_;
    std::unique_ptr<W> window_;
};

// Unloads the slot's window once the window's closing, told by its signal
// closed, has run to its end (the signal is heard queued), unless it was
// shown again meanwhile. The slot is empty at once; the window itself is
// deleted when control is back in the event loop, never while the toolkit
// is still handing round an event (an activation) that may name it, and what
// it used goes back to the system once it is gone. The route lasts as long
// as context.
template <class W, class Sender, class Signal>
void unloadOnceClosed(WindowSlot<W>& slot, const Sender* window, Signal closed,
                      const QObject* context) {
    QObject::connect(
        window, closed, context,
        [&slot] {
            if (slot.get() && !slot.get()->isVisible()) {
                W* closedWindow = slot.take().release();
                releaseMemoryAfter(closedWindow);
                closedWindow->deleteLater();
            }
        },
        Qt::QueuedConnection);
}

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

    // The windows start-up plugs in. While a slot is empty the entries that
    // open its window do nothing, and "Scheduler" leaves the alarm window
    // loaded.
    WindowSlot<frm_calendarMain> calendar;
    // frm_overview: made for overviewOpening, with the overview table loaded
    // for its day; an overview already up is closed first.
    WindowSlot<frm_overview> overview;
    WindowSlot<frm_toDo> toDo; // frm_toDo
    // frm_genCalendar: shown by the To Do window's "Calendar", it follows that
    // window's month. The overview also shows it, sets its month
    // (AppState::smallCalendar) and asks it to fill again on each change.
    WindowSlot<frm_genCalendar> smallCalendar;

    // The windows of the calendar's menus and help button; about, the
    // special events, the alarm sounds and the archives are modal.
    WindowSlot<QWidget> about; // frm_about
    // Not modal; asks for help topic 3 through showHelp and closes the help
    // window with itself.
    WindowSlot<frm_picOptions> picOptions;
    WindowSlot<QWidget> specialEvents; // frm_specialEvents
    WindowSlot<QWidget> alarmSounds;   // frm_alarmSounds
    WindowSlot<QWidget> archives;      // frm_archives
    WindowSlot<QWidget> help;          // frm_help; closes with the calendar
    // Sets the help topic and shows the help window, loading it unless it is
    // loaded (a loaded one keeps its topic). With onlyIfHidden, nothing
    // happens while the help window is up.
    void showHelp(int topic, bool onlyIfHidden = false);

    // The quick menu's entries, after Form1 has played the sound and set the colour.
    void chooseEntry(MenuEntry entry);
    void chooseScheduler();
    void chooseDayAtAGlance();
    void chooseToDo();
    void chooseEndProgram();
    // An entry asked for from outside the quick menu (the desktop entry's
    // actions, through the running copy's channel). It opens what the menu
    // would open; while the menu itself opens nothing (an alarm is up or
    // sounding, or the calendar window exists), the program's windows come
    // forward as a click on the icon brings them, the calendar first when it
    // was the one asked for.
    void chooseFromOutside(MenuEntry entry);

    // The calendar's roads out. Closing ("Done", its close box, "Day at a
    // Glance"): the shown day saved, the calendar deleted, the alarm window
    // loaded again (or, still loaded since its "Schedule", told that today's
    // alarms were read afresh), and the icon answers the mouse again.
    void closeCalendar();
    // One of the windows of the calendar's menus; nothing while its slot is empty.
    void openFromCalendar(CalendarWindow window);
    // The calendar road of "End Program": its question; Yes saves the shown
    // day and ends the program.
    void endProgramFromCalendar();
    // A double click on a scheduled day: the overview on that day, the
    // calendar hidden; nothing while the overview's slot is empty.
    void showOverviewFromCalendar(const CivilDate& day);
    // The final release of the calendar window, when the hub goes at the end
    // of the run: once a calendar was loaded, its link to the tray icon
    // removes the icon.
    void releaseCalendar();

    // The day the overview opens with, and whether the calendar opened it
    // (which it shows again when the overview closes).
    struct OverviewOpening {
        CivilDate day;
        bool fromCalendar = false;
    };
    OverviewOpening overviewOpening;

    // Loads the small calendar unless it is loaded, and shows it.
    void showSmallCalendar();

    // The common ending of every "End Program" road.
    void endProgram();
    // The edits still open in the windows saved, as the calendar's "End
    // Program" saves them: the calendar's shown day (with its open note) and
    // the To Do window's item under edit. For the roads that end the program
    // without a question (a stop signal, the end of the session); touches no
    // window on screen.
    void saveOpenWork();

    // The calendar sync of the run: its timer and the Sync window ("Sync..."
    // in the calendar's Options menu). A run waits while the calendar or the
    // To Do list is loaded, as they hold the files a sync may change.
    SyncService& sync() { return *sync_; }

private:
    void showCalendarFromAlarm();
    // A click on the icon while it opens no menu (an alarm or the calendar
    // is up) brings every minimised window of the program back, shown
    // normal, raised and active; a window manager may minimise a window that
    // asked for no minimise box, and one without a taskbar entry could not
    // be found again.
    void restoreMinimisedWindows();
    // Loads the calendar unless it is loaded; a fresh one gets its routes.
    frm_calendarMain* loadCalendar();
    void connectCalendar(frm_calendarMain* window);
    WindowSlot<QWidget>& calendarWindowSlot(CalendarWindow window);
    // Loads the picture options unless loaded; a fresh one gets its routes.
    QWidget* loadPicOptions();
    // The routes of a freshly loaded window.
    void connectToDo(frm_toDo* window);
    void connectSmallCalendar(frm_genCalendar* window);
    // Closes an overview that is up, then loads a fresh one with its routes.
    frm_overview* loadOverview();
    void connectOverview(frm_overview* window);

    AppState& state_;
    WindowSlot<Form1> form1_;
    WindowSlot<frm_Alarm> alarm_;
    bool calendarLoaded_ = false; // a calendar window was loaded in this run
    std::unique_ptr<SyncService> sync_;
};

} // namespace td
