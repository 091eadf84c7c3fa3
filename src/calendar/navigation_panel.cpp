// The navigation panel.
#include "calendar/navigation_panel.h"

#include <QLabel>
#include <QScrollBar>

#include "calendar/text_fit.h"
#include "model/dates.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

QScrollBar* makeBar(QWidget* parent, const QString& name, TwipsBox box, int low, int high,
                    int largeStep) {
    // The parent owns the bar and deletes it with itself.
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    placeControl(bar, controlRow(name, box));
    // The range goes in before the value, because a slider forces its value into the range it has
    // at that moment. The bar then starts at its low end.
    bar->setRange(low, high);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
    bar->setValue(low);
    return bar;
}

// The index goes into the control's name and matches the label's place in fxs_showYearMonth. No
// text is set here.
QLabel* makeShowLabel(QWidget* parent, int index, TwipsBox box) {
    QLabel* label =
        makeControl<QLabel>(parent, indexedName("fxs_showYearMonth", index), box, Face{8.25, true});
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

NavigationPanel::NavigationPanel(QWidget* client) : Panel3D(client) {
    placeControl(this, controlRow("pnl_controls", {3930, 1050, 3225, 1125}, hidden));
    // Qt sets mouse tracking for each widget separately, so the panel and the shape on it both
    // need it to get move events while no button is held.
    setMouseTracking(true);

    fxs_buttons =
        makeControl<CaptionShape>(this, "fxs_buttons", {30, 60, 3135, 315}, Face{9.75, true});
    fxs_buttons->setMouseTracking(true);
    // Needs fxs_buttons, so it can only follow the shape's creation.
    setReturnColour(kReturnColour);

    fxs_monthChange = makeControl<CaptionShape>(this, "fxs_monthChange", {30, 420, 1035, 255},
                                                "Set Month >", Face{8.25, true});
    // Each caption is first fitted alone; afterwards the smaller of the two sizes goes to both.
    // With 8.25 for the month and 7.5 for the year, the month takes 7.5.
    fitCaption(fxs_monthChange, 10, false, fxs_monthChange->font());
    hsc_monthChange = makeBar(this, "hsc_monthChange", {1140, 420, 1095, 255}, 1, 12, 1);
    hsc_monthChange->setAccessibleName(QStringLiteral("Set Month"));
    fxs_showYearMonth[0] = makeShowLabel(this, 0, {2340, 420, 795, 255});

    fxs_yearChange = makeControl<CaptionShape>(this, "fxs_yearChange", {30, 750, 1035, 255},
                                               "Set Year >", Face{8.25, true});
    fitCaption(fxs_yearChange, 10, false, fxs_yearChange->font());
    // The two captions one above the other in one face: the one the longer needs.
    if (fxs_monthChange->font().pointSizeF() < fxs_yearChange->font().pointSizeF())
        fxs_yearChange->setFont(fxs_monthChange->font());
    else
        fxs_monthChange->setFont(fxs_yearChange->font());
    // An arrow click moves one year and a page step ten, while the month bar moves by one either
    // way.
    hsc_yearChange = makeBar(this, "hsc_yearChange", {1140, 750, 1095, 255}, kFirstCalendarYear,
                             kLastCalendarYear, 10);
    hsc_yearChange->setAccessibleName(QStringLiteral("Set Year"));
    fxs_showYearMonth[1] = makeShowLabel(this, 1, {2340, 750, 795, 255});
}

// Takes a number for qbColor, not an RGB value; kReturnColour is the one set at construction.
void NavigationPanel::setReturnColour(int colourNumber) {
    fxs_buttons->setFillColor(qbColor(colourNumber));
}

} // namespace td
