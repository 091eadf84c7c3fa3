// The day schedule panel pnl_schedule in the calendar window's right-hand
// column: the title bar with the day, Clear and "?", the 40 item rows (made
// once, only shown or hidden) in a box that scrolls by half rows, and the
// start help panel for a day without items.
#pragma once

#include <QPixmap>
#include <array>

#include "calendar/schedule_rows.h"
#include "calendar/spoken_texts.h"
#include "platform/widgets/panel3d.h"

class QImage;
class QLabel;
class QScrollBar;

namespace td {

class Button3D;
class CaptionShape;
class ShownDay;

class SchedulePanel : public Panel3D {
    Q_OBJECT
public:
    SchedulePanel(QWidget* client, ShownDay& shown);

    // Panel set-up when the window loads (resetVariables): every row hidden
    // and empty, the scroll bar's maximum 66.
    void resetVariables();
    // Shows the rows of the day just loaded.
    void dataScheduleFill();
    // Empties the day (clearDaySchedule) and every row.
    void resetValuesDay();
    // Hides and empties rows 1..39; lastRow none. Row 0 is the caller's.
    void resetValues();
    // The no-day state after a month or year change: row 0 shows nothing,
    // the day label reads "Select Day", noDaySelected is set.
    void showNoDay();
    // The whole panel repainted in one piece at the next paint (after another
    // month, where most of it changes): the display takes one area rather
    // than many small ones.
    void repaintWhole();
    // Offers a new empty row after the last one.
    void addScheduleRow();
    void refreshRowPictures(int row);
    // The times and pictures of rows 0..count-1 from the day in memory.
    void showRowTexts(int count);
    // Rows are made when first needed, each once, and from then on only
    // shown or hidden; the arrays below hold null for rows not yet made.
    void buildRowsUpTo(int count);
    int builtRows() const { return builtRows_; }
    // The rows back at the top of the view.
    void scrollToTop();
    // Scrolls as little as needed for row, and the row below it when shown,
    // to stand in the view.
    void keepRowInView(int row);
    // "Day 12" or "Select Day".
    void setDayCaption(const QString& caption);
    // Draws into scratch what the no-day state of another month may show
    // for the first time in this window (the start help, "Select Day"), so
    // that the fonts and glyphs it needs are ready before that month is.
    void prepareNoDayTexts(QImage& scratch);
    // The keyboard focus to row, outlined, the row scrolled into view.
    void focusRow(int row);

    // The scroll bar's part of controlsDisable and controlsReinable.
    void lockScroll();
    void unlockScroll();

    // Clear: asks, then empties the day and saves it.
    void clearSchedule();
    // The message for a click that needs a day while none is selected.
    void refuseWithoutDay();
    // "?": the start help panel comes or goes.
    void toggleStartInfo();
    void setStartInfoShown(bool shown);

    bool noDaySelected = false;
    bool startInfoShown = false;
    bool reenableScroll = false;
    // The time the time panel proposes for the next new item; 0, 0 for none.
    int nextStartHour = 0;
    int nextStartMinute = 0;

    // Controls, named as their objects.
    Panel3D* ssp_schedName = nullptr;
    CaptionShape* fxs_schedDay = nullptr;
    Button3D* cmd_ClearSchedule = nullptr;
    Button3D* Command1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* pic_scrollSchedule = nullptr;
    std::array<Panel3D*, kScheduleRows> pnl_scheduleItems{};
    std::array<CaptionShape*, kScheduleRows> fxl_scheduleTimes{};
    std::array<QLabel*, kScheduleRows> img_action1{}; // the icon square
    std::array<QLabel*, kScheduleRows> img_action2{}; // the alarm picture
    std::array<QLabel*, kScheduleRows> img_action3{}; // the note picture
    std::array<QLabel*, 2> img_alarm{};               // hidden: 0 alarm on, 1 alarm off
    Panel3D* ssp_startInfo = nullptr;
    CaptionShape* FXShape2 = nullptr;
    Button3D* Command2 = nullptr;

signals:
    // A click on a row's times label, alarm picture or note picture with a
    // day selected: the time, alarm and note panels open from these.
    void timesLabelClicked(int row);
    void alarmPictureClicked(int row);
    void notePictureClicked(int row);
    // Keys on a focused row: Delete on row, Escape anywhere on the rows.
    void deleteKeyPressed(int row);
    // I on a focused row: its icon is to be chosen from the icon bar.
    void iconKeyPressed(int row);
    void escapeKeyPressed();
    // The mouse is over the rows' box: the calendar's hover text goes.
    void pointerOverRows();
    // The mouse moved over any part of the panel.
    void pointerMoved();
    // Row was made (its controls exist from now on).
    void rowBuilt(int row);
    // The rows were emptied for another day or none: the editing panels go.
    void rowsReset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStartInfo();
    // What assistive technology hears of a row and its parts.
    ScheduleRowTexts spokenRow(int row) const;
    void tellRow(int row);
    void showRows(int count);
    void emptyRow(int row);
    void rowClicked(QObject* control);
    // The keys of a focused row; true when the key was used.
    bool rowKeyPressed(int row, int key);
    int rowOfControl(const QObject* control) const;
    void placeRowOutline(int row);
    QPixmap iconPixmap(int index) const;
    QFont dayCaptionFont(const QString& caption) const;

    ShownDay& shown_;
    int builtRows_ = 0;
    QWidget* rowOutline_ = nullptr;
    QPixmap alarmOn_, alarmOff_, note_;
};

} // namespace td
