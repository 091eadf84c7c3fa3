// The "Now What?" panel.
#include "calendar/guidance_panel.h"

#include <QCheckBox>

#include "calendar/text_fit.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"

namespace td {

namespace {

// The caption shapes keep their texts clear of the rounded corners.
constexpr int kShapeMargin = 12;

void setMessage(CaptionShape* shape, const QString& text) {
    shape->setCaption(text);
    fitCaption(shape, kShapeMargin, true, sansFont(8.25));
}

CaptionShape* makeMessage(QWidget* parent, int index, TwipsBox box, const QString& text) {
    auto* shape =
        makeControl<CaptionShape>(parent, indexedName("fxs_message", index), box, text, Face{8.25});
    shape->setAlignment(Qt::Alignment(QFlag(Qt::AlignCenter | Qt::TextWordWrap)));
    shape->setFillColor(QColor(255, 255, 225));
    fitCaption(shape, kShapeMargin, true, shape->font());
    return shape;
}

} // namespace

// "to  Day": two blanks, as the program has always shown it.
QString GuidancePanel::designMessage() {
    return QStringLiteral("Single click a day in the Calendar below to change the day to schedule "
                          "or double click any day to switch to  Day at a Glance.");
}

QString GuidancePanel::generalMessage() {
    return QStringLiteral("Single click a day in the Calendar below to change ") +
           QStringLiteral("the day to schedule or double click a day that is scheduled to ") +
           QStringLiteral("switch to Day at a Glance.");
}

// "glace" is the program's own spelling; keep it.
QString GuidancePanel::sampleMessage() {
    return QStringLiteral("Double click day 31 below to see Day at a glace for Jan 31, 1990.");
}

GuidancePanel::GuidancePanel(QWidget* client, SettingsBlock& settings)
    : Panel3D(client), settings_(settings) {
    placeControl(this, controlRow("ssp_nowWhat", {60, 1020, 3825, 3765}, hidden));

    fxs_nowWhatTitle[0] = makeControl<CaptionShape>(
        this, indexedName("fxs_nowWhatTitle", 0), {90, 90, 3285, 345}, "Now What?", Face{12, true});
    fxs_nowWhatTitle[0]->setFillColor(qbColor(14));
    fxs_nowWhatTitle[1] = makeControl<CaptionShape>(this, indexedName("fxs_nowWhatTitle", 1),
                                                    {3360, 90, 345, 345}, "x", Face{10, true});
    fxs_nowWhatTitle[1]->setFillColor(qbColor(12));
    fxs_nowWhatTitle[1]->setAccessibleName(QStringLiteral("Close"));
    connect(fxs_nowWhatTitle[1], &CaptionShape::clicked, this, &GuidancePanel::closeWanted);
    clickableByKeys(fxs_nowWhatTitle[1], [this] { emit closeWanted(); });

    Command4 = makeControl<Button3D>(this, "Command4", {120, 540, 3615, 315},
                                     "See a sample Schedule for Jan 31, 1990");
    fitCaption(Command4, kShapeMargin, false, Command4->font());
    connect(Command4, &QAbstractButton::clicked, this, &GuidancePanel::sampleWanted);

    ssc_nowWhat = makeControl<QCheckBox>(this, "ssc_nowWhat", {150, 930, 3615, 255},
                                         "I've got it, Don't show me Now What? any more.");
    fitCaption(ssc_nowWhat, 24, false, ssc_nowWhat->font()); // beside the box
    // Only the user's click changes the setting, not the box being set from it.
    connect(ssc_nowWhat, &QAbstractButton::clicked, this,
            [this](bool ticked) { settings_.nowWhat = ticked ? -1 : 0; });

    // "selected.  Scheduling" and "item.  Move": two blanks, as the program shows them.
    fxs_message[0] = makeMessage(this, 0, {150, 1260, 3285, 675},
                                 "Click the empty blue panel to start scheduling for the day "
                                 "selected.  Scheduling is started by setting a Time for the "
                                 "scheduled item.");
    fxs_message[2] = makeMessage(this, 2, {120, 2010, 3585, 675},
                                 "Some items have a help screen that can be accessed by right "
                                 "clicking on the item.  Move your mouse to the Set Month label "
                                 "then right click.");
    fxs_message[1] = makeMessage(this, 1, {120, 2760, 3585, 645}, designMessage());
    // The first drawing of message 2 puts the general text and the pointers in place.
    connect(fxs_message[2], &CaptionShape::drawn, this, &GuidancePanel::message2Drawn);

    fxs_pointer[0] = makeControl<CaptionShape>(this, indexedName("fxs_pointer", 0),
                                               {3480, 1500, 285, 375}, hidden);
    fxs_pointer[1] = makeControl<CaptionShape>(this, indexedName("fxs_pointer", 1),
                                               {1710, 3480, 375, 195}, hidden);
    for (CaptionShape* pointer : fxs_pointer)
        pointer->setFillColor(qbColor(12));

    Command6 = makeControl<Button3D>(this, "Command6", {2550, 3450, 1155, 255}, "Hide");
    connect(Command6, &QAbstractButton::clicked, this, &GuidancePanel::closeWanted);
}

void GuidancePanel::showForSetting() {
    ssc_nowWhat->setChecked(settings_.nowWhat == -1);
    setVisible(settings_.nowWhat != -1);
    if (isVisible())
        raise();
}

void GuidancePanel::message2Drawn() {
    // Only its first drawing counts here: the toolkit repaints a shape
    // whenever anything beneath it changes, while the program's message 1 is
    // put back only by the month and year changes (redrawMessage2).
    if (message2SeenOnce_)
        return;
    message2SeenOnce_ = true;
    redrawMessage2();
}

void GuidancePanel::redrawMessage2() {
    fxs_message[2]->update();
    setMessage(fxs_message[1], generalMessage());
    for (CaptionShape* pointer : fxs_pointer)
        pointer->show();
}

void GuidancePanel::showSampleMessage() {
    // The panel has been seen: its first drawing must not put the general text back.
    if (!message2SeenOnce_) {
        message2SeenOnce_ = true;
        redrawMessage2();
    }
    setMessage(fxs_message[1], sampleMessage());
}

void GuidancePanel::showSampleMissing() {
    Command4->setText(QStringLiteral("Sorry, the file for Jan 31, 1990 is missing."));
    fitCaption(Command4, kShapeMargin, false, sansFont(8));
}

QString GuidancePanel::message1() const {
    return fxs_message[1]->caption();
}

} // namespace td
