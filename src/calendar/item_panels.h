// The schedule panel's editing panels together: the time, alarm and note
// panels, opened one at a time just above their row, the window locked while
// one is up, the refusals that guard them, and the icons dragged from the icon
// bar onto a row's icon square.
#pragma once

#include <QObject>
#include <QPoint>

#include "model/schedule.h"

namespace td {

struct AppState;
class AlarmPanel;
class DragHelper;
class IconBar;
class NotePanel;
class SchedulePanel;
class ShownDay;
class TimePanel;

class ItemPanels : public QObject {
    Q_OBJECT
public:
    ItemPanels(QWidget* client, SchedulePanel& schedule, IconBar& icons, ShownDay& shown,
               AppState& state);

    // A click on row's times label, alarm picture or note picture.
    void openTimePanel(int row);
    void openAlarmPanel(int row);
    void openNotePanel(int row);
    // "Exit" of each panel.
    void leaveTimePanel();
    void alarmExit();
    void noteExit();
    // Escape: the open panel closes as its "Exit" closes it; false when none is open.
    bool exitOpenPanel();
    // Delete on a row: after the question, row's item goes and the day is saved.
    void deleteItem(int row);
    // Icon number icon dropped on row's icon square.
    void dropIcon(int row, int icon);
    // I on row: the icon bar takes the keyboard, and the icon chosen there
    // goes to row as a drop; leaving it gives the row the focus back.
    void chooseIcon(int row);
    // The day's rows were emptied: every panel goes without touching the day.
    void closeAll();
    // What the open note panel holds goes into its item; the panel stays.
    // The shown day calls it before each of its saves.
    void takeOpenEdits();
    // The time panel closed without Exit: each item whose times were being
    // changed and are still empty gets them back, nothing is sorted.
    void giveUpTimeChange();

    bool timePanelOpen() const;
    bool alarmPanelOpen() const;
    bool noteOpen = false;
    int noteRow = 0;
    bool alarmClicked = false;

    // Null until first opened.
    TimePanel* pnl_setTimes = nullptr;
    AlarmPanel* ssp_alarmSet = nullptr;
    NotePanel* pnl_note = nullptr;
    TimePanel& timePanel();
    AlarmPanel& alarmPanel();
    NotePanel& notePanel();
    DragHelper& dragHelper() { return *drag_; }

signals:
    // controlsDisable and controlsReinable of the window.
    void lockWanted();
    void unlockWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's lower edge a pixel above the row as it stands now, its
    // left edge at the schedule panel's.
    void placeAboveRow(QWidget* panel, int row);
    bool refuseWhileChangingTimes();
    // The row that holds item now (after a sort), else fallback.
    int rowOf(const ScheduleItem& item, int fallback) const;
    bool letEventsRun();
    // The editing panel up over the rows, and the row it was opened for;
    // nullptr and -1 while none is.
    QWidget* openPanel() const;
    int openPanelRow() const;
    // Escape pressed on panel or any of its controls closes it.
    void watchEscape(QWidget* panel);

    QWidget* client_;
    SchedulePanel& schedule_;
    IconBar& icons_;
    ShownDay& shown_;
    AppState& state_;
    DragHelper* drag_ = nullptr;
    int iconRow_ = 0; // the row whose icon the keyboard chooses
};

} // namespace td
