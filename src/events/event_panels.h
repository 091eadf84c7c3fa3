// The two calendars of the special events window that texts are dropped on:
// the day-of-month panel (shapes 1..31) and the nth-weekday panel (shapes
// 1..35, five rows of Sunday..Saturday), each with its "this month only" and
// "all months" options.
#pragma once

#include <array>
#include <vector>

#include "platform/widgets/panel3d.h"

namespace td {

class CaptionShape;
class Option3D;

// Shared by both panels: the header, the shapes, the two options.
class EventCalendarPanel : public Panel3D {
    Q_OBJECT
public:
    CaptionShape* header() const { return header_; }
    // The shape for a day or slot (1-based), or nullptr.
    CaptionShape* shape(int n) const;
    int shapeCount() const { return static_cast<int>(shapes_.size()); }
    // The slot of a shape of this panel, 0 when it is none of them.
    int slotOf(const QWidget* widget) const;
    // "Apply to this month only" selected.
    bool thisMonthOnly() const;
    void selectThisMonthOnly();
    // Shows or hides "Apply to all months".
    void offerAllMonths(bool offer);

protected:
    explicit EventCalendarPanel(QWidget* parent) : Panel3D(parent) {}
    void addOptions(const char* baseName, int left, int top, int step, bool sideBySide);

    CaptionShape* header_ = nullptr;
    std::vector<CaptionShape*> shapes_;
    std::array<Option3D*, 2> options_{};
};

// ssp_EDOM: fxs_EDOM, fxs_EDOMCalDay(1..31), sso_EODMmonthOrYear(0..1).
class DayOfMonthPanel : public EventCalendarPanel {
    Q_OBJECT
public:
    explicit DayOfMonthPanel(QWidget* parent);
    // Shapes 29..31 red for the days the month lacks, blue for those it has.
    void calendarAdjustColors(int month, int year);
};

// ssp_EDOW: fxs_EDOWHeader(0), fxs_EDOWCalDay(1..35), the row headers
// fxs_EDOWHeader(1..5), sso_EODWmonthOrYear(0..1).
class WeekdayPanel : public EventCalendarPanel {
    Q_OBJECT
public:
    explicit WeekdayPanel(QWidget* parent);
};

} // namespace td
