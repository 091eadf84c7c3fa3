// The time panel pnl_setTimes: the hour and minute bars, the time display that
// is pressed like a button, "Set Time" that fixes first the start and then the
// end of the row's times, "Reset" and "Exit", and the prompt with its help.
#pragma once

#include <array>

#include "calendar/item_times.h"
#include "platform/widgets/panel3d.h"

class QLabel;
class QScrollBar;

namespace td {

class Button3D;
class CaptionShape;
class SchedulePanel;
class ShownDay;

class TimePanel : public Panel3D {
    Q_OBJECT
public:
    TimePanel(QWidget* client, SchedulePanel& schedule, ShownDay& shown);

    // Opens the panel's work on row (the caller places and shows it): the
    // prompt at the start, the bars at the proposal for a new item or, after a
    // Yes to the question, at the item's start; the row's times emptied.
    // False when the user keeps the item's times.
    bool openFor(int row, int nextStartHour, int nextStartMinute);
    // The display back at its home place with a raised bevel.
    void displayHome();

    ClockTime start() const { return {startHour, startMinute}; }
    ClockTime end() const { return {endHour, endMinute}; }

    int editRow = 0;
    int startHour = 0, startMinute = 0;
    int endHour = 0, endMinute = 0;
    bool changingTimes = false;

    CaptionShape* fxl_selectTime = nullptr;
    std::array<QLabel*, 2> lbl_setTime{};
    std::array<QScrollBar*, 2> hsc_setTime{}; // 0 hour, 1 minute
    Panel3D* pnl_showTime = nullptr;          // pnl_showTime(0)
    Button3D* cmd_reset = nullptr;
    Button3D* cmd_setTime = nullptr;
    Button3D* cmd_exitSetTime = nullptr;

signals:
    // "Exit": the calendar leaves the panel (leaveTimePanel).
    void exitPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPrompt(TimePrompt prompt);
    void setBars(ClockTime time);
    void onBarMoved();
    void setTime();
    void reset();
    void showHelp();
    void setRowTimes(const std::string& times);
    bool rowHasTimes() const;
    std::string displayText() const;

    SchedulePanel& schedule_;
    ShownDay& shown_;
    TimePrompt prompt_ = TimePrompt::start;
    QPoint home_;
};

} // namespace td
