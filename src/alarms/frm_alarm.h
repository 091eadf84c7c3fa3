// The alarm window: shows a firing alarm with its snooze choices; alarms that
// fire while one is shown come one after another as each is answered. It owns
// the alarm monitor and the ticker that paces the monitor's ticks (asleep
// until the next due minute while hidden, once a second while shown).
#pragma once

#include <array>
#include <optional>

#include "alarms/alarm_monitor.h"
#include "alarms/alarm_queue.h"
#include "alarms/repeat_guard.h"
#include "state/app_state.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace td {

class AlarmTicker;
class BecomingActive;
class Button3D;
class CaptionShape;
class DesktopNotifications;
class Option3D;
class Panel3D;
class WavePlayer;

class frm_Alarm : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centres it on the screen, starts the monitor for
    // today and its timing; the window stays hidden. Deleting it stops the
    // monitor; the marks live on in the AppState.
    explicit frm_Alarm(AppState& state, QWidget* parent = nullptr);
    ~frm_Alarm() override;

    // Fills the window for one slot of the alarm table, puts it on top and shows it.
    void alarmItemsFill(int slot);
    AlarmMonitor& monitor() { return monitor_; }
    WavePlayer& player() { return *FXSnd1; }
    // Runs one monitor tick now with the given local time.
    void tickAt(const LocalTime& now);
    // Today's alarm table was read afresh (the calendar closed): the next
    // wake is planned again.
    void alarmTableReloaded();

signals:
    void becameActive();      // the shell hides its tray form
    void scheduleRequested(); // the shell shows the calendar window
    void okPressed();         // alarmWindowUp is false again
    // The alarm of the slot shown was answered: OK, "Schedule", or a snooze
    // choice while another alarm waits its turn.
    void alarmAnswered(int slot);
    void alarmSoundStarted(); // a playback of the alarm sound began (first or repeat)
    void beeped();            // one beep of a run that has no sound file

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Enter is OK (or the click of the button that has the focus), 1, 2 and
    // 3 the snooze choices.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // One tick of the monitor: the clock label and the alarms that fire.
    void onTick(const LocalTime& now);
    // Shows one firing: its snooze choice, its title, the fill. An alarm
    // that waited its turn (next) shows its own snooze choice and title
    // whatever the one before it showed.
    void showFiring(const AlarmFiring& firing, bool next);
    // The alarm shown was answered; the next one waiting, if any, comes.
    void answered(int slot, const std::optional<AlarmFiring>& next);

    // Window behaviour.
    void becomeActive();
    void showCurrentTime(const QString& text);
    void showItemTimes(const QString& text);
    void startAlarmSound();
    void beepRun(int beeps);
    void stopBeeps();
    void onPlayFinished();
    void onSnoozeChosen(int option);
    // A snooze choice by its key: the choices shown as "Remind Me Again"
    // shows them, then the option clicked.
    void chooseSnoozeByKey(int option);
    void answerEnter();
    void onOk();
    // What OK does to the window: the sound run ends, the window hides and
    // leaves the top.
    void dismiss();
    void onSchedule();
    // The desktop's notification: its OK and "Remind Me Again"; missed alarms told.
    void onNotificationAction(const QString& key);
    void tellMissed(const std::vector<MissedAlarm>& missed, int today);

    AppState& state_;
    AlarmMonitor monitor_;
    RepeatGuard repeatGuard_;
    AlarmQueue queue_;
    // The table the queue's slots refer to, as the monitor last read it.
    AlarmTable queuedTable_;
    AlarmTicker* ticker_ = nullptr; // owns tmr_alarm

    BecomingActive* activation_ = nullptr;
    bool topmost_ = false;
    bool beeping_ = false;
    unsigned beepRun_ = 0; // a run ends when this moves on (OK)
    unsigned answers_ = 0; // a fill under way ends when the alarm is answered

    Panel3D* ssp_alarmReminder = nullptr;
    CaptionShape* fxs_alarmItemTime = nullptr;
    QLabel* img_alarmIcon = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lbl_currentTime = nullptr;
    QPlainTextEdit* txt_alarmNote = nullptr;
    Panel3D* ssp_snooze = nullptr;
    QLabel* lbl_snooze = nullptr;
    Button3D* cmd_exitSnooze = nullptr;
    std::array<Option3D*, 3> opt_snooze{};
    QLabel* Label6 = nullptr;
    Button3D* cmd_exit = nullptr;
    Button3D* cmd_snooze = nullptr;
    Button3D* cmd_schedule = nullptr;
    Panel3D* pnl_tools = nullptr;
    std::array<QLabel*, 19> img_tool{};
    WavePlayer* FXSnd1 = nullptr;
    DesktopNotifications* notifications_ = nullptr;
};

} // namespace td
