// The one place the quick menu opens windows through: owns the tray window and
// the alarm window, and holds the plugs of the windows added later (calendar,
// overview, To Do).
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace td {

struct AppState;
class Form1;
class frm_Alarm;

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

    // Plugs of the windows that are added later; an empty function means the
    // window is not part of the program yet.
    struct CalendarPlug {
        std::function<void()> show; // creates and loads it when it does not exist
        std::function<bool()> isLoaded;
        std::function<void()> unload;
    };
    CalendarPlug calendar;
    std::function<void(int today)> showOverview; // loads the overview table for today and shows it
    std::function<void()> showToDo;

    // Today's dateSerial; the clock by default, fixed by tests.
    std::function<int()> today;

    // The quick menu's entries, after Form1 has played the sound and set the colour.
    void chooseEntry(int index);
    void chooseScheduler();
    void chooseDayAtAGlance();
    void chooseToDo();
    void chooseEndProgram();

    // The common ending of every "End Program" road.
    void endProgram();

private:
    void showCalendarFromAlarm();

    AppState& state_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<frm_Alarm> alarm_;
};

} // namespace td
