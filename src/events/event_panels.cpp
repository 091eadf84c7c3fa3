/*
 * Lays out two calendars of coloured shapes, one shape per day of the month and one per weekday
 * slot, for texts to be dropped on. Each constructor pushes its shapes in number order, so number
 * n sits at index n - 1, and shape and slotOf translate between widget and number on that footing.
 * addOptions then creates the pair of options; until it has run, the methods that read or set an
 * option have only null pointers.
 */
#include "events/event_panels.h"

#include <QStyle>
#include <vector>

#include "model/dates.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

const QColor kShapeBlue(0, 0, 255);
const QColor kShapeText(255, 255, 255);
constexpr int kRedColour = 4; // of the 16-colour palette

CaptionShape* dayShape(QWidget* parent, const QString& name, TwipsBox box, const QString& caption) {
    auto* shape = makeControl<CaptionShape>(parent, name, box, caption);
    shape->setFillColor(kShapeBlue);
    shape->setTextColor(kShapeText);
    shape->setCornerRadius(3);
    return shape;
}

} // namespace

CaptionShape* EventCalendarPanel::shape(int n) const {
    return n >= 1 && n <= shapeCount() ? shapes_[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Gives 0 for a null widget, a header or a shape of the other panel, so a caller can use the
// result as a condition.
int EventCalendarPanel::slotOf(const QWidget* widget) const {
    for (int n = 1; n <= shapeCount(); ++n)
        if (shape(n) == widget)
            return n;
    return 0;
}

bool EventCalendarPanel::thisMonthOnly() const {
    return options_[0]->isChecked();
}

void EventCalendarPanel::selectThisMonthOnly() {
    options_[0]->setChecked(true);
}

// Hiding the second option also moves the choice back to the first, so a hidden all-months choice
// cannot stay in force. Offering it again does not restore the earlier choice.
void EventCalendarPanel::offerAllMonths(bool offer) {
    options_[1]->setVisible(offer);
    if (!offer)
        selectThisMonthOnly();
}

void EventCalendarPanel::addOptions(const char* baseName, int left, int top, int step,
                                    bool sideBySide) {
    const char* const captions[2] = {"Apply to this month only", "Apply to all months"};
    for (int k = 0; k < 2; ++k) {
        // Side by side, step is the distance between left edges and leaves a gap of 60 twips: 2370
        // gives boxes 2310 wide at 120 and 2490.
        const TwipsBox box = sideBySide ? TwipsBox{left + k * step, top, step - 60, 240}
                                        : TwipsBox{left, top + k * step, 1890, 240};
        options_[k] = makeControl<Option3D>(this, indexedName(baseName, k), box, captions[k]);
        // The caption fits beside the indicator.
        const int indicator =
            options_[k]->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 8;
        options_[k]->setFont(
            fittedFont(captions[k], options_[k]->width() - indicator, options_[k]->font()));
    }
    // The pair reads as one choice: both in the face the longer caption needs.
    const int smaller =
        options_[0]->font().pointSizeF() <= options_[1]->font().pointSizeF() ? 0 : 1;
    options_[1 - smaller]->setFont(options_[smaller]->font());
    options_[0]->setChecked(true);
}

DayOfMonthPanel::DayOfMonthPanel(QWidget* parent) : EventCalendarPanel(parent) {
    header_ = makeControl<CaptionShape>(this, "fxs_EDOM", {60, 60, 3315, 330},
                                        "Special Event by Day of Month", Face{8, true});
    for (int day = 1; day <= 31; ++day) {
        // Day 1 is in the first column whatever its weekday. Day 31 gives row 4, column 2, so its
        // box starts at 1050, 1920 and ends at 1485, just left of the options.
        const int row = (day - 1) / 7;
        const int column = (day - 1) % 7;
        shapes_.push_back(dayShape(this, indexedName("fxs_EDOMCalDay", day),
                                   {120 + column * 465, 480 + row * 360, 435, 315},
                                   QString::number(day)));
    }
    // Beside the last row's three days.
    addOptions("sso_EODMmonthOrYear", 1515, 1905, 255, false);
}

void DayOfMonthPanel::calendarAdjustColors(int month, int year) {
    // February has 29 days in a year divisible by 4, as the window has always counted.
    const int days = daysInMonthFourYearLeap(year, month);
    // No month is shorter than 28 days, so three shapes are enough. Both colours are set each
    // time, so going from February to March turns the red ones blue again.
    for (int day = 29; day <= 31; ++day)
        shape(day)->setFillColor(day <= days ? kShapeBlue : qbColor(kRedColour));
}

WeekdayPanel::WeekdayPanel(QWidget* parent) : EventCalendarPanel(parent) {
    header_ = makeControl<CaptionShape>(this, "fxs_EDOWHeader(0)", {60, 60, 4770, 330},
                                        "Special Event by Day of Week", Face{8, true});
    const char* const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
    const char* const ordinals[5] = {"First", "Second", "Third", "Fourth", "Last"};
    for (int n = 1; n <= 35; ++n) {
        // Row is the ordinal and column the weekday, both from 0, as eventDay splits a slot: 10
        // gives row 1, column 2, the second Tuesday.
        const int row = (n - 1) / 7;
        const int column = (n - 1) % 7;
        shapes_.push_back(dayShape(this, indexedName("fxs_EDOWCalDay", n),
                                   {120 + column * 510, 480 + row * 360, 480, 315},
                                   weekdays[column]));
    }
    for (int row = 0; row < 5; ++row) {
        // The row headers stand right of the seventh column, which ends at 3660, and stay out of
        // shapes_, so slotOf never reports them.
        auto* rowHeader =
            makeControl<CaptionShape>(this, indexedName("fxs_EDOWHeader", row + 1),
                                      {3720, 480 + row * 360, 1080, 315}, ordinals[row]);
        rowHeader->setCornerRadius(3);
    }
    addOptions("sso_EODWmonthOrYear", 120, 2250, 2370, true);
}

} // namespace td
