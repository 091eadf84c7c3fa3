// The special events window: a text typed here is dragged onto a day of the
// month or an nth weekday to become a special event or a holiday, and rows of
// the list are dragged to the trash can to delete them; one button switches
// between special events and holidays.
#pragma once

#include <QPointer>
#include <QWidget>

#include "events/event_rows.h"
#include "events/events.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;

namespace td {

struct AppState;
class Button3D;
class CaptionShape;
class DayOfMonthPanel;
class DragHelper;
class Panel3D;
class WavePlayer;
class WeekdayPanel;

class frm_specialEvents : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centred, the current month chosen and its days
    // coloured. The calendar, when given, is hidden while the window is up.
    explicit frm_specialEvents(AppState& state, QWidget* calendar = nullptr,
                               QWidget* parent = nullptr);

    bool holidayMode() const { return holidayMode_; }
    int chosenMonth() const { return chosenMonth_; }
    WavePlayer& player() { return *FXSnd1; }

signals:
    // The window closed, both lists saved and read again; whoever owns it
    // may unload it.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildListPanel();
    // Tab to the days, the weekdays and the trash; Enter on them, Delete in
    // the list, Escape.
    void connectKeys();
    EventList currentList() const;
    // The mode table: captions, colours, options and instructions.
    void applyMode();
    void becomeActive();
    void showRows();
    void loadCurrentList();
    void saveBoth();
    void onSliderChanged(int month);
    void onTextEdited();
    void startTextDrag();
    void startRowDrag(QPoint posInList);
    void onDropped(QWidget* target, QWidget* source);
    void dropOnShape(EventKind kind, int slot, bool thisMonthOnly);
    void dropOnTrash(QWidget* source);
    void switchLists();
    void playError();
    void focusText();

    AppState& state_;
    QPointer<QWidget> calendar_;
    EventRows rows_;
    bool holidayMode_ = false;
    bool switched_ = false; // the captions read in the plural once switched
    bool activated_ = false;
    bool refusing_ = false; // a refused text is being put back
    int chosenMonth_ = 1;
    int loadYear_ = 0;

    CaptionShape* fxs_EDOWHeader6 = nullptr; // fxs_EDOWHeader(6), " Select Month > "
    QScrollBar* slider1 = nullptr;
    CaptionShape* fxs_slider = nullptr;
    Button3D* cmd_holidays = nullptr;
    Button3D* cmd_exit = nullptr;
    DayOfMonthPanel* ssp_EDOM = nullptr;
    WeekdayPanel* ssp_EDOW = nullptr;
    Panel3D* ssp_input = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    Panel3D* ssp_list = nullptr;
    QLabel* img_trash = nullptr;
    CaptionShape* fxs_list1Header = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* rowFrame_ = nullptr; // the row-sized frame dragged from List1
    WavePlayer* FXSnd1 = nullptr;
    DragHelper* drag_ = nullptr;
};

} // namespace td
