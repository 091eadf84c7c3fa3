// The calendar window: the month grid with its navigation, the schedule panel
// of the selected day, the icon bar, the "Now What?" guidance and the menus.
// What the window asks of the rest of the program (closing, ending, the
// windows of its menus, the overview) it asks through its signals; the
// window hub carries them out.
#pragma once

#include <QWidget>

#include "calendar/shown_day.h"
#include "model/dates.h"
#include "model/month_grid.h"
#include "pictures/calendar_pictures.h"

class QAction;
class QMenu;
class QMenuBar;

namespace td {

struct AppState;
class BecomingActive;
class Button3D;
class CaptionShape;
class DayGrid;
class GuidancePanel;
class HelpTip;
class IconBar;
class ItemPanels;
class NavigationPanel;
class Panel3D;
class SchedulePanel;
class WavePlayer;
class WeekdayHeader;

// The windows the calendar's menus and its help button open.
// keysHelp: the help window on its page of the keys.
enum class CalendarWindow {
    about,
    picOptions,
    specialEvents,
    alarmSounds,
    archives,
    help,
    keysHelp
};

class frm_calendarMain : public QWidget {
    Q_OBJECT
public:
    // Loading the window: its controls, the events of the year, today's month.
    explicit frm_calendarMain(AppState& state, QWidget* parent = nullptr);
    ~frm_calendarMain() override;

    // Closing the window ("Done" or any unload) up to the loading of the alarm
    // window, which the hub does: alarmWindowUp off, the shown day saved,
    // today's alarms read, the window hidden. False when it is closing
    // already or was deleted while events ran.
    [[nodiscard]] bool unloadWindow();
    // The picture area: its widgets live in the picture panel and the client
    // area; the shell hands in what drives them. Until then the panel stays empty.
    QWidget* pictureHolder() const;
    QWidget* clientArea() const { return client_; }
    void setPictures(CalendarPictures* pictures) { pictures_ = pictures; }
    CalendarPictures* pictures() const { return pictures_; }
    // What the calendar does itself before the hub opens one of its windows.
    void prepareToOpen(CalendarWindow window);
    // The shown day saved and left, as the end of the program does: the open
    // note's text and the times being set go into it, in order of start time.
    // Every road that ends the program with this window up calls it.
    void leaveShownDay();

    // The operations of the grid and the guidance.
    void becomeActive();
    void fillCalendar();
    void selectGridDay(int cell);
    void openDayAtAGlance(int cell);
    void returnToDate();
    void showHoverText(int cell);
    void installSampleSchedule();
    void closeGuidance();
    void controlsDisable();
    void controlsReinable();

    // The window's state, for the hub and for tests.
    int shownYear() const { return shownYear_; }
    int shownMonth() const { return shownMonth_; }
    int highlightDay() const { return highlightDay_; }
    int selectedDateSerial() const { return selectedDateSerial_; }
    int selectedCell() const { return selectedCell_; }
    bool sampleMode() const { return sampleMode_; }
    ShownDay& shownDay() { return shown_; }
    DaySchedule& daySchedule() { return shown_.schedule(); }
    SchedulePanel& schedulePanel() { return *pnl_schedule; }
    ItemPanels& itemPanels() { return *itemPanels_; }
    GuidancePanel& guidancePanel() { return *ssp_nowWhat; }
    HelpTip& helpTip() { return *ssp_iconTitle; }
    QMenuBar* menuBar() const { return menuBar_; }
    WavePlayer& player() { return *FXSnd1; }

signals:
    // "Done", or the window closed by the window manager.
    void doneRequested();
    // "End" (today already stored) and "&End Program": the calendar road of ending.
    void endProgramChosen();
    void windowRequested(td::CalendarWindow window);
    // A double click on a scheduled day: the overview opens on it.
    void overviewRequested(td::CivilDate day);
    // "Sync...": the Sync window opens over the calendar.
    void syncRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a screen reader says of a day cell: the day, its events and items.
    QString spokenCell(int cell) const;
    // The cell shows the day the schedule panel holds.
    bool cellHoldsShownDay(int cell) const;
    void buildMenus();
    void buildControls();
    void connectControls();
    void attachTips();

    void onMonthChange(int month);
    void onYearChange(int year);
    // The month bar set to a value with its change handling run even when
    // the bar holds the value already.
    void setMonth(int month);
    // The year bar, then the month bar, whose change handling fills the grid once.
    void setYearThenMonth(int year, int month);
    void enterNoDayState();
    void checkGuidanceMessage();
    void onReturnPressed(Qt::MouseButton button);
    void onReturnReleased(Qt::MouseButton button);
    void onCellPressed(int cell, Qt::MouseButton button);
    void onCellReleased(int cell, Qt::MouseButton button);
    // The grid's keys: the keyboard's day moved the roads a click and the
    // bars take, today as "Return To:" brings it, the day opened.
    void moveKeyDay(DayMove move);
    void keyToday();
    void openKeyDay(bool glance);
    void onDone();
    void onEnd();
    void onOptionsOpening();
    void onSplashToggled();
    void onInformation();
    void playSound(const char* name);

    AppState& state_;
    ShownDay shown_;
    MonthGrid grid_;
    std::vector<std::string> hoverTexts_; // per day of the shown month

    int shownYear_ = kFirstCalendarYear;
    int shownMonth_ = 1;
    int highlightDay_ = 1;
    int selectedDateSerial_ = 0;
    int selectedCell_ = kNoSelectedCell;
    int clickedCell_ = 0;
    int clickedColour_ = plainDayColor;
    bool sampleMode_ = false;
    bool monthChangeSuppressed_ = false;
    bool monthChangeFollows_ = false; // the year bar is set just before the month bar

    bool loading_ = true;
    // The texts another month shows first: drawn off screen once, after the
    // first paint that follows the window's becoming active.
    void prepareMonthTexts();
    enum class MonthTexts { notYet, afterNextPaint, prepared };
    MonthTexts monthTexts_ = MonthTexts::notYet;
    bool unloading_ = false;
    BecomingActive* activation_ = nullptr;

    QMenuBar* menuBar_ = nullptr;
    QMenu* mnu_options = nullptr;
    QAction* mnu_splash = nullptr;

    QWidget* client_ = nullptr;
    Panel3D* pnl_ActiveAd = nullptr;
    CaptionShape* fxs_titleBar = nullptr;
    Panel3D* ssp_calPictures = nullptr;
    WeekdayHeader* pnl_dayTitle = nullptr;
    DayGrid* ssp_daysOfWeekHolder = nullptr;
    NavigationPanel* pnl_controls = nullptr;
    SchedulePanel* pnl_schedule = nullptr;
    IconBar* pnl_tools = nullptr;
    ItemPanels* itemPanels_ = nullptr; // the time, alarm and note panels, the icon drag
    Button3D* cmd_hide = nullptr;
    Button3D* cmd_help = nullptr;
    Button3D* cmd_end = nullptr;
    Button3D* cmd_addScedItem = nullptr;
    HelpTip* ssp_iconTitle = nullptr;
    GuidancePanel* ssp_nowWhat = nullptr;
    WavePlayer* FXSnd1 = nullptr;
    CalendarPictures* pictures_ = nullptr; // owned by the picture panel
};

} // namespace td
