// The To Do window's date strip.
#include "todo/todo_date_strip.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include "model/dates.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Builds the date controls as a column: a caption on top, then a titled row with two arrows and a
// slider for each of day, month and year, and two buttons at the bottom. The constructor only
// creates and places them and attaches no handlers itself. Afterwards the sliders hold the date,
// and the two setters change them with signals blocked, so a change made by code is not taken for
// a move by the user.
constexpr std::array<const char*, 3> kTitles{"Day", "Month", "Year"};
constexpr std::array<const char*, 3> kHints{"Change the Day with the slider above.",
                                            "Change the Month with the slider above.",
                                            "Change the Year with the slider above."};

// A new scroll bar stands at 0, so setting the range also moves it up to the low end, for example
// to day 1.
QScrollBar* makeSlider(QWidget* parent, const char* name, int top, int low, int high,
                       int largeStep) {
    auto* slider = makeControl<QScrollBar>(parent, name, {60, top, 1305, 225});
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(low, high);
    slider->setSingleStep(1);
    slider->setPageStep(largeStep);
    return slider;
}

} // namespace

const char* sliderHint(int title) {
    return title >= 0 && title < 3 ? kHints[title] : "";
}

ToDoDateStrip::ToDoDateStrip(QWidget* parent) : Panel3D(parent) {
    placeControl(this, controlRow("ssp_toDoOptions", {0, 30, 1425, 2415}));
    fxs_today = makeControl<CaptionShape>(this, "fxs_today", {60, 60, 1305, 315}, Face{8.25, true});
    fxs_today->setFillColor(qbColor(15));
    fxs_today->setCornerRadius(0);

    for (int k = 0; k < 3; ++k) {
        // Rows start at 450, 990 and 1530. The sliders made below sit 255 under these (705, 1245,
        // 1785), so both sets of numbers must change together.
        const int top = 450 + 540 * k;
        // Arrows go in pairs: 2k steps back and 2k + 1 on, so the month has 2 and 3.
        fxs_arrow[2 * k] = makeControl<CaptionShape>(this, indexedName("fxs_arrow", 2 * k),
                                                     {60, top, 240, 225}, "<");
        fxs_title[k] = makeControl<CaptionShape>(this, indexedName("fxs_title", k),
                                                 {315, top, 795, 225}, kTitles[k], Face{8, true});
        fxs_arrow[2 * k + 1] = makeControl<CaptionShape>(this, indexedName("fxs_arrow", 2 * k + 1),
                                                         {1125, top, 240, 225}, ">");
        fxs_title[k]->setCornerRadius(0);
        fxs_title[k]->setFillColor(qbColor(15));
        for (CaptionShape* arrow : {fxs_arrow[2 * k], fxs_arrow[2 * k + 1]})
            arrow->setCornerRadius(3);
        // The captions "<" and ">" repeat in each row; these names tell them apart, as in "Month
        // back".
        fxs_arrow[2 * k]->setAccessibleName(QStringLiteral("%1 back").arg(kTitles[k]));
        fxs_arrow[2 * k + 1]->setAccessibleName(QStringLiteral("%1 on").arg(kTitles[k]));
    }
    hsc_toDoDay = makeSlider(this, "hsc_toDoDay", 705, 1, 31, 1);
    hsc_toDoMonth = makeSlider(this, "hsc_toDoMonth", 1245, 1, 12, 1);
    hsc_toDoYear =
        makeSlider(this, "hsc_toDoYear", 1785, kFirstCalendarYear, kLastCalendarYear, 10);
    hsc_toDoDay->setAccessibleName(QString::fromLatin1(kTitles[0]));
    hsc_toDoMonth->setAccessibleName(QString::fromLatin1(kTitles[1]));
    hsc_toDoYear->setAccessibleName(QString::fromLatin1(kTitles[2]));

    ssc_button = makeControl<Button3D>(this, "ssc_button", {60, 2070, 870, 285}, "Today");
    ssc_help = makeControl<Button3D>(this, "ssc_help", {990, 2070, 375, 285}, "?");
}

void ToDoDateStrip::setQuietly(QScrollBar* slider, int value) {
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

// Qt pulls the value down when the maximum drops below it: on day 31, a maximum of 30 gives 30.
// With signals blocked no listener hears of this, so the caller must take the day from the result.
// Raising the maximum later does not bring 31 back.
int ToDoDateStrip::setDayMaximum(int days) {
    const QSignalBlocker quiet(hsc_toDoDay);
    hsc_toDoDay->setMaximum(days);
    return hsc_toDoDay->value();
}

} // namespace td
