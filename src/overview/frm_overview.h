// frm_overview: one day's schedule at a glance over the whole screen, with a
// button for every day of the month, month steps, two row layouts, the small
// calendar on or off, and the wallpaper made from it. It only reads day files.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "model/dates.h"
#include "overview/overview_rules.h"
#include "state/app_state.h"

class QScrollBar;
class QTimer;

namespace td {

class BecomingActive;
class Button3D;
class CaptionShape;
class OverviewItemRow;
class Panel3D;
class WallpaperSetter;
class frm_destination;

class frm_overview : public QWidget {
    Q_OBJECT
public:
    // overviewStartDay: the day a double click on the calendar hands over,
    // which is then clicked as its day button; none for today (the tray).
    // The opener has loaded the overview table for that day. The wallpaper
    // is put together on destination.
    frm_overview(AppState& state, frm_destination* destination,
                 std::optional<CivilDate> overviewStartDay, bool overviewFromCalendar,
                 QWidget* parent = nullptr);
    ~frm_overview() override;

    // The handlers of the controls, for the clicks and for tests.
    void ssp_day_Click(int day);
    void cmd_month_Click(int index); // 0: "Month +", 1: "- Month"
    void cmd_textSize_Click();
    void Command1_Click();
    // "Wallpaper": the picture made, saved as WP.bmp and laid on the desktop;
    // a desktop that does not take it is told, with where the picture is.
    void makeWallpaper();

    void ShowMonth();
    void fillOverview();

    CivilDate shownDate() const { return {viewYear, viewMonth, viewDay}; }
    int overviewLastRow() const { return lastRow_; }
    QTimer& timer() const { return *Timer1; }

signals:
    // The small calendar window shown (loaded first when it is not) or hidden.
    void smallCalendarWanted(bool shown);
    // The small calendar window unloaded.
    void smallCalendarUnloadWanted();
    // The month the small calendar follows (genCalMonth, genCalYear) changed.
    void shownMonthChanged();
    // The window has run its closing; fromCalendar: the calendar opened it
    // and is to be shown again.
    void closed(bool fromCalendar);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The day buttons, the rows' scrolling and Escape from the keyboard.
    void connectKeys();
    void sizeToScreen();
    void paintDay(int day, int colour);
    // The button's caption and the rows' layout for the note size chosen.
    void showNoteSize();
    void applyLayout(bool compact);
    void onTimer();
    void unloadSteps();
    void makeWallpaperSteps();
    void tellWallpaperRefused();

    AppState& state_;
    frm_destination* destination_;
    std::optional<CivilDate> startDay_;
    bool fromCalendar_;
    bool unloaded_ = false;
    bool shownOnce_ = false;
    bool minimised_ = false;
    int screenWidth_ = 0;  // twips
    int screenHeight_ = 0; // twips

    int viewYear = 0, viewMonth = 0, viewDay = 0;
    int initialYear = 0, initialMonth = 0, initialDay = 0;
    int lastRow_ = -1; // overviewLastRow
    int highlightedDay = 0;
    int highlightSavedColor = 7;
    int highlightMonth = 0;
    std::array<int, 32> dayColour_{}; // the colour number of each day button

    Panel3D* ssp_header = nullptr;
    // The day buttons stand on a bare strip of the header that is hidden
    // until the timer: they come out together, as one area to paint.
    QWidget* dayStrip_ = nullptr;
    std::array<Panel3D*, 32> ssp_day{}; // 1..31
    std::array<CaptionShape*, 5> fxs_headerInfo{};
    Button3D* Command1 = nullptr;
    Button3D* cmd_textSize = nullptr;
    std::array<Button3D*, 2> cmd_month{};
    Button3D* cmd_wallpaper = nullptr;
    Button3D* cmd_exitOverview = nullptr;
    Panel3D* ssp_wpHeader = nullptr;
    CaptionShape* FXShape1 = nullptr;
    Panel3D* ssp_wpTitle = nullptr;
    Panel3D* ssp_overview = nullptr;
    std::array<OverviewItemRow*, kScheduleSlots> ssp_overviewItem{};
    QScrollBar* VScroll1 = nullptr;
    QTimer* Timer1 = nullptr;
    BecomingActive* activation_ = nullptr;
    WallpaperSetter* setter_ = nullptr;
    QString wallpaperPath_;         // where the last wallpaper picture was saved
    bool makingWallpaper_ = false;  // makeWallpaper is under way
    bool wallpaperRefused_ = false; // the desktop did not take it; not told yet
    QImage fallbackSurface_;        // without a drawing surface of the program's
};

} // namespace td
