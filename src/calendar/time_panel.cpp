// The time panel.
#include "calendar/time_panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include "calendar/schedule_panel.h"
#include "calendar/schedule_rows.h"
#include "calendar/shown_day.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Lets the user fix the start and then the end of one schedule row's times with an hour and a
// minute bar. No flag tells the two steps apart: an empty times text in the shown day's schedule
// means the start is still to be set. openFor must run first, as it picks the row and empties that
// text; bar moves then update the display and the pending times, and setTime writes them into the
// row. Reset returns to the first step, and Exit is only passed on as a signal.
QScrollBar* makeBar(QWidget* parent, const QString& name, TwipsBox box, int maximum,
                    int largeChange) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    placeControl(bar, controlRow(name, box));
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(largeChange);
    return bar;
}

} // namespace

TimePanel::TimePanel(QWidget* client, SchedulePanel& schedule, ShownDay& shown)
    : Panel3D(client), schedule_(schedule), shown_(shown) {
    placeControl(this, controlRow("pnl_setTimes", {0, 0, 2955, 1665}, hidden));

    fxl_selectTime =
        makeControl<CaptionShape>(this, "fxl_selectTime", {120, 60, 2715, 255}, Face{8.25, true});
    fxl_selectTime->setTextColor(Qt::white);
    connect(fxl_selectTime, &CaptionShape::clicked, this, &TimePanel::showHelp);
    clickableByKeys(fxl_selectTime, [this] { showHelp(); });

    lbl_setTime[1] = makeControl<QLabel>(this, indexedName("lbl_setTime", 1), {150, 360, 0, 210},
                                         "Minutes", Room{1500});
    hsc_setTime[1] = makeBar(this, indexedName("hsc_setTime", 1), {120, 570, 1695, 225}, 59, 10);
    lbl_setTime[0] = makeControl<QLabel>(this, indexedName("lbl_setTime", 0), {180, 810, 0, 210},
                                         "Hours", Room{1500});
    hsc_setTime[0] = makeBar(this, indexedName("hsc_setTime", 0), {150, 1020, 1695, 225}, 23, 2);
    for (int k = 0; k < 2; ++k)
        hsc_setTime[k]->setAccessibleName(lbl_setTime[k]->text());
    // Connected only once both bars exist with their ranges, since onBarMoved reads both of them
    // and also writes to the display, which is created below.
    for (QScrollBar* bar : hsc_setTime)
        connect(bar, &QScrollBar::valueChanged, this, &TimePanel::onBarMoved);

    pnl_showTime = makeControl<Panel3D>(this, indexedName("pnl_showTime", 0), {1950, 480, 855, 735},
                                        Face{9.75, true});
    // The place is remembered because a press shifts the display by one pixel, and displayHome has
    // to undo that exactly.
    home_ = pnl_showTime->pos();
    pnl_showTime->installEventFilter(this);

    cmd_reset = makeControl<Button3D>(this, "cmd_reset", {120, 1350, 855, 255}, "Reset");
    cmd_setTime = makeControl<Button3D>(this, "cmd_setTime", {1020, 1350, 855, 255}, "Set Time");
    cmd_exitSetTime =
        makeControl<Button3D>(this, "cmd_exitSetTime", {1980, 1350, 855, 255}, "Exit");
    connect(cmd_reset, &QAbstractButton::clicked, this, &TimePanel::reset);
    connect(cmd_setTime, &QAbstractButton::clicked, this, &TimePanel::setTime);
    connect(cmd_exitSetTime, &QAbstractButton::clicked, this, &TimePanel::exitPressed);
    // The help of the prompt comes after the panel's buttons: Tab goes to the bars first.
    setTabOrder(cmd_exitSetTime, fxl_selectTime);
    setPrompt(TimePrompt::start);
}

bool TimePanel::rowHasTimes() const {
    // The td:: is needed: the member of the same name would otherwise hide the free function.
    return td::rowHasTimes(shown_.schedule(), editRow);
}

std::string TimePanel::displayText() const {
    return clockText(hsc_setTime[0]->value(), hsc_setTime[1]->value());
}

// The schedule and the caption on the schedule panel change together here, so the row on screen
// matches the data that rowHasTimes tests.
void TimePanel::setRowTimes(const std::string& times) {
    shown_.schedule().items[editRow].itemTimesText = times;
    schedule_.fxl_scheduleTimes[editRow]->setCaption(ansiText(times));
}

void TimePanel::setPrompt(TimePrompt prompt) {
    prompt_ = prompt;
    const PromptLook look = promptLook(prompt);
    fxl_selectTime->setCaption(QString::fromLatin1(look.text));
    fxl_selectTime->setFillColor(QColor(look.red, look.green, look.blue));
}

void TimePanel::setBars(ClockTime time) {
    // With signals on, setting the hour would run onBarMoved while the minute bar still held its
    // old value, and would overwrite the pending times.
    for (QScrollBar* bar : hsc_setTime)
        bar->blockSignals(true);
    hsc_setTime[0]->setValue(time.hour);
    hsc_setTime[1]->setValue(time.minute);
    for (QScrollBar* bar : hsc_setTime)
        bar->blockSignals(false);
}

void TimePanel::displayHome() {
    pnl_showTime->move(home_);
    pnl_showTime->setBevel(Bevel::raised);
}

bool TimePanel::openFor(int row, int nextStartHour, int nextStartMinute) {
    setPrompt(TimePrompt::start);
    cmd_setTime->setEnabled(true);
    pnl_showTime->setEnabled(true);
    // Set before the test below, because rowHasTimes looks at editRow.
    editRow = row;
    if (!rowHasTimes()) {
        setBars(proposedStart(nextStartHour, nextStartMinute));
    } else {
        // Answering No returns before the row's times are touched, so the item stays as it was.
        if (showMessage(window(), QStringLiteral("Change the time(s) for this scheduled item?"),
                        MsgButtons::yesNo, MsgIcon::critical) != MsgAnswer::yes)
            return false;
        changingTimes = true;
        ScheduleItem& item = shown_.schedule().items[row];
        // Until Exit, the day file keeps the item as it was.
        shown_.keepWhileRetimed(row, item);
        // The start is read from the item's text here, before setRowTimes empties that text at the
        // end of this method.
        setBars(startOfTimes(item.itemTimesText));
        // The alarm's on flag and time stay until its panel is opened again.
        item.alarmAdjust = 0;
    }
    // setBars ran with signals blocked, so the pending times and the display are brought into line
    // by hand.
    startHour = endHour = hsc_setTime[0]->value();
    startMinute = endMinute = hsc_setTime[1]->value();
    pnl_showTime->setCaption(QString::fromStdString(displayText()));
    setRowTimes(std::string());
    return true;
}

void TimePanel::onBarMoved() {
    pnl_showTime->setCaption(QString::fromStdString(displayText()));
    endHour = hsc_setTime[0]->value();
    endMinute = hsc_setTime[1]->value();
    // Until the start is fixed, both times follow the bars. Once the row has text, only the end
    // moves: with the start fixed at 10:00, moving the hour bar to 11 gives 10:00 to 11:00.
    if (!rowHasTimes()) {
        startHour = endHour;
        startMinute = endMinute;
    }
}

void TimePanel::setTime() {
    // The first press stores the start and the second appends the end, so displays of "10:00 AM"
    // and "11:00 AM" leave "10:00 AM - 11:00 AM" in the row.
    if (!rowHasTimes()) {
        setRowTimes(displayText());
        setPrompt(TimePrompt::end);
        return;
    }
    if (endBeforeStart(start(), end())) {
        (void)showMessage(window(), QStringLiteral("End Time MUST be no earlier than Start Time."),
                          MsgButtons::ok, MsgIcon::critical);
        // A refusal leaves the row's start and the prompt for the end in place, so the user can
        // move the bars and press again.
        displayHome();
        return;
    }
    setRowTimes(shown_.schedule().items[editRow].itemTimesText + " - " + displayText());
    setPrompt(TimePrompt::done);
    // Both ways of setting a time are shut off, as a third press would append another end to the
    // finished text. Reset or the next openFor enables them again.
    cmd_setTime->setEnabled(false);
    pnl_showTime->setEnabled(false);
}

void TimePanel::reset() {
    // The emptied text makes the next press set a start again. A change of existing times is still
    // in progress: neither changingTimes nor the item kept by the shown day is touched.
    setRowTimes(std::string());
    shown_.schedule().items[editRow].alarmAdjust = 0;
    setPrompt(TimePrompt::start);
    cmd_setTime->setEnabled(true);
    pnl_showTime->setEnabled(true);
    displayHome();
    startHour = startMinute = endHour = endMinute = 0;
    // Reset goes to hour 0 and minute 0, not back to the times proposed by openFor; the caption is
    // set afterwards because the bars send no signal here.
    setBars({0, 0});
    pnl_showTime->setCaption(QString::fromStdString(displayText()));
}

void TimePanel::showHelp() {
    (void)showMessage(window(), QString::fromStdString(promptHelp(prompt_)), MsgButtons::ok,
                      MsgIcon::information);
}

bool TimePanel::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The event type is tested before the cast, which is valid only for mouse events.
    if (watched == pnl_showTime && (press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (press && pnl_showTime->isEnabled()) {
            // The pressed look comes before setTime, since a refusal there calls displayHome, and
            // shifting the display afterwards would leave it pressed in.
            pnl_showTime->setBevel(Bevel::inset);
            pnl_showTime->move(home_ + QPoint(1, 1));
            setTime();
            return true;
        }
        // Coming up puts it home whatever the press did (a refusal put it home already).
        if (!press) {
            displayHome();
            return true;
        }
    }
    return Panel3D::eventFilter(watched, event);
}

} // namespace td
