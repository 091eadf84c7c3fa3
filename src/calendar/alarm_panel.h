// The alarm panel ssp_alarmSet: the alarm time shown as clock text, the
// adjustment bar of 0..59 minutes before the start, "Alarm On", "Alarm Off",
// "Exit", and "Alarm Test", which plays the alarm sound alarmLoops times on
// the calendar's wave player FXSnd2 (or beeps as often without a sound file).
#pragma once

#include "platform/widgets/panel3d.h"

class QLabel;
class QScrollBar;

namespace td {

struct AppState;
class Button3D;
class CaptionShape;
class SchedulePanel;
class ShownDay;
class WavePlayer;

class AlarmPanel : public Panel3D {
    Q_OBJECT
public:
    AlarmPanel(QWidget* client, SchedulePanel& schedule, ShownDay& shown, AppState& state);

    // The row's start time in the display, before the panel shows.
    void showStartOf(int row);
    // Showing the panel for row: the bar at the row's adjustment, the alarm
    // time computed and stored, the display home.
    void openFor(int row);
    // The alarm time from the bar's value for the row: shown and stored, or
    // refused when it would fall on the day before.
    void computeAlarmTime();

    int editRow = 0; // the row the panel was opened for

    CaptionShape* fxl_alarmTime = nullptr;
    Panel3D* ssp_alarmAdjust = nullptr;
    Button3D* cmd_alarmTest = nullptr;
    QLabel* lbl_alarmTime = nullptr;
    QScrollBar* hsc_alarmSet = nullptr;
    Button3D* cmd_alarmOff = nullptr;
    Button3D* cmd_alarmSet = nullptr;
    Button3D* cmd_alarmSetExit = nullptr;
    WavePlayer* FXSnd2 = nullptr;

signals:
    void exitPressed();
    void beeped(); // one beep of a test that has no sound file

private:
    // The bar's value would put the alarm on the day before: refused once.
    void refuseBarValue();
    void setAlarm(bool on);
    void alarmTest();
    void onPlayFinished();
    void beep(int times);

    SchedulePanel& schedule_;
    ShownDay& shown_;
    AppState& state_;
    bool settingBar_ = false;
    bool beeping_ = false;
};

} // namespace td
