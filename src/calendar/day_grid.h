// The month grid's widgets: the weekday header pnl_dayTitle with its hover
// text fxs_holidayShow, and the holder ssp_daysOfWeekHolder of the 42 day
// cells ssp_daysOfWeek(1..42), which report presses, double clicks and the
// mouse moving over them. The holder takes the keyboard focus for the grid:
// an outline marks the cell of the keyboard's day, and the keys of a date
// picker are told as moves of that day.
#pragma once

#include <QPoint>
#include <array>
#include <functional>

#include "model/month_grid.h"
#include "platform/widgets/panel3d.h"

class QLabel;

namespace td {

class CaptionShape;

class WeekdayHeader : public Panel3D {
    Q_OBJECT
public:
    explicit WeekdayHeader(QWidget* client);

    CaptionShape* fxs_holidayShow = nullptr;
    std::array<QLabel*, 7> lbl_title{};

    void showHoverText(const QString& text);
    void hideHoverText();
};

class DayGrid : public Panel3D {
    Q_OBJECT
public:
    explicit DayGrid(QWidget* client);

    // Captions, colours, alignments, outlines and visibility of every cell.
    void showGrid(const MonthGrid& grid);
    // The day a cell shows, read from its caption; 0 when it shows none.
    int dayOf(int index) const;
    void setCellColour(int index, int colourNumber);
    int cellColour(int index) const;
    // The cell the keyboard's day is in, outlined while the grid has the
    // focus once the keyboard is in use (a key of the grid, or Tab into it),
    // as the desktop's own controls show their focus; 0 for none. A press on
    // a day puts it there.
    void setFocusCell(int index);
    int focusCell() const { return focusCell_; }
    // What assistive technology hears of the grid (its month) and of each
    // cell (its day, and whether it is the day the schedule holds), asked
    // for when it is read.
    void setSpokenTexts(std::function<QString()> month, std::function<QString(int index)> cell,
                        std::function<bool(int index)> selected);

signals:
    void cellPressed(int index, Qt::MouseButton button);
    void cellReleased(int index, Qt::MouseButton button);
    void cellDoubleClicked(int index);
    void cellHovered(int index);
    // The arrows, Page Up and Down (with Ctrl: a year), Home and End.
    void moveWanted(td::DayMove move);
    // T or Ctrl+Home.
    void todayWanted();
    // Enter: the day's schedule; Ctrl+Enter: Day at a Glance.
    void openWanted(bool glance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeFocusFrame();

    int focusCell_ = 0;
    bool keysUsed_ = false;
    QWidget* focusFrame_ = nullptr;
    std::array<Panel3D*, kGridCells + 1> ssp_daysOfWeek{}; // 1..42
    std::array<int, kGridCells + 1> colours_{};
    std::function<QString()> monthSaid_;
    std::function<QString(int)> cellSaid_;
    std::function<bool(int)> cellSelected_;
};

} // namespace td
