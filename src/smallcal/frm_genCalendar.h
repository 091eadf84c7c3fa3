// The small calendar clock: an always-on-top month calendar with a running
// clock, marking today and the days of special events and holidays. It is for
// looking only; it remembers where the user left it.
#pragma once

#include <QWidget>
#include <array>

#include "events/events.h"
#include "smallcal/small_calendar.h"
#include "state/app_state.h"

class QLabel;
class QTimer;

namespace td {

class CaptionShape;
class Panel3D;

class frm_genCalendar : public QWidget {
    Q_OBJECT
public:
    // Loading the window: placed where genCalLeft and genCalTop say (centred
    // on first use; under Wayland where the compositor puts it, the stored
    // place left as it is), the event lists read, put above all windows.
    explicit frm_genCalendar(AppState& state, QWidget* parent = nullptr);
    ~frm_genCalendar() override;

    // Fills the grid for the month to show: the To Do window's while it is set
    // up, else the overview's choice, else the current month.
    void fillOverviewCalendar();
    ShownMonth shownMonth() const { return shown_; }
    // One tick of the clock.
    void clockTick();

signals:
    void closed(); // the close box: the window may be unloaded

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeWindow();
    void unloadSteps();
    void showDayEvent(int cell);
    void hideDayEvent();

    AppState& state_;
    ShownMonth shown_;
    std::vector<DayEvents> events_;
    bool unloaded_ = false;

    Panel3D* pnl_dayTitle = nullptr;
    std::array<QLabel*, 7> lbl_title{};
    Panel3D* ssp_daysOfWeekHolder = nullptr;
    std::array<Panel3D*, kMonthCells + 1> ssp_daysOfWeek{}; // 1..42
    QLabel* lbl_currentTime = nullptr;
    CaptionShape* fxs_holidayShow = nullptr;
    QTimer* Timer1 = nullptr;
};

// The system's time text for a time of day: its long time format without the
// time zone (for example "3:45:12 PM", or "15:45:12" in a 24-hour locale).
QString systemTimeText(const QTime& time);

} // namespace td
