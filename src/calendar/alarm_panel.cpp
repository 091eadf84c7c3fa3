// The alarm panel.
#include "calendar/alarm_panel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include "alarms/alarm_sound_run.h"
#include "calendar/item_times.h"
#include "calendar/schedule_panel.h"
#include "calendar/shown_day.h"
#include "platform/beep.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/sound_files.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"

namespace td {

// The panel keeps references to the schedule, the shown day and the program's state, so all three
// must outlive it.
AlarmPanel::AlarmPanel(QWidget* client, SchedulePanel& schedule, ShownDay& shown, AppState& state)
    : Panel3D(client), schedule_(schedule), shown_(shown), state_(state) {
    placeControl(this, controlRow("ssp_alarmSet", {0, 0, 2955, 1695}, hidden));
    fxl_alarmTime = makeControl<CaptionShape>(this, "fxl_alarmTime", {120, 120, 2715, 285},
                                              "Set an Alarm Reminder", Face{8.25, true});
    fxl_alarmTime->setFillColor(QColor(0, 0, 128));
    fxl_alarmTime->setTextColor(Qt::white);
    ssp_alarmAdjust =
        makeControl<Panel3D>(this, "ssp_alarmAdjust", {180, 540, 885, 735}, Face{9.75, true});
    cmd_alarmTest =
        makeControl<Button3D>(this, "cmd_alarmTest", {1260, 480, 1575, 285}, "Alarm Test");
    lbl_alarmTime =
        makeControl<QLabel>(this, "lbl_alarmTime", {1290, 840, 0, 210}, "Adjust Alarm", Room{1545});
    hsc_alarmSet = new QScrollBar(Qt::Horizontal, this);
    placeControl(hsc_alarmSet, controlRow("hsc_alarmSet", {1290, 1050, 1545, 225}));
    // openFor and refuseBarValue test a stored adjustment against these same limits; the three
    // must change together.
    hsc_alarmSet->setRange(0, 59);
    hsc_alarmSet->setSingleStep(1);
    hsc_alarmSet->setPageStep(10);
    hsc_alarmSet->setAccessibleName(lbl_alarmTime->text());
    cmd_alarmOff = makeControl<Button3D>(this, "cmd_alarmOff", {120, 1380, 855, 255}, "Alarm Off");
    cmd_alarmSet = makeControl<Button3D>(this, "cmd_alarmSet", {1080, 1380, 855, 255}, "Alarm On");
    cmd_alarmSetExit =
        makeControl<Button3D>(this, "cmd_alarmSetExit", {2040, 1380, 795, 255}, "Exit");

    FXSnd2 = new WavePlayer(this);
    FXSnd2->setObjectName(QStringLiteral("FXSnd2"));
    FXSnd2->setFinishedNotify(true);

    // settingBar_ tells a value set by the code from one set by the user. Only the user's goes on
    // to computeAlarmTime here.
    connect(hsc_alarmSet, &QScrollBar::valueChanged, this, [this] {
        if (!settingBar_)
            computeAlarmTime();
    });
    connect(cmd_alarmSet, &QAbstractButton::clicked, this, [this] { setAlarm(true); });
    connect(cmd_alarmOff, &QAbstractButton::clicked, this, [this] { setAlarm(false); });
    connect(cmd_alarmSetExit, &QAbstractButton::clicked, this, &AlarmPanel::exitPressed);
    connect(cmd_alarmTest, &QAbstractButton::clicked, this, &AlarmPanel::alarmTest);
    // Each repeat of a test is started from this signal; alarmTest itself starts only the first
    // playing.
    connect(FXSnd2, &WavePlayer::playFinished, this, &AlarmPanel::onPlayFinished);
}

void AlarmPanel::showStartOf(int row) {
    ssp_alarmAdjust->setCaption(
        ansiText(shown_.schedule().items[row].itemTimesText.substr(0, 8)).trimmed());
}

// Opening is not just a display: computeAlarmTime writes the alarm time and the adjustment into
// the row's item, even if the user then leaves by "Exit".
void AlarmPanel::openFor(int row) {
    editRow = row;
    const int adjust = shown_.schedule().items[row].alarmAdjust;
    // The bar set without its change handling: the time is computed once, below.
    settingBar_ = true;
    // An adjustment outside 0..59 opens the bar at 0, as setValue alone would clamp 75 to 59.
    hsc_alarmSet->setValue(adjust >= 0 && adjust <= 59 ? adjust : 0);
    settingBar_ = false;
    computeAlarmTime();
}

// Works on editRow, so openFor must have set the row first. With a start of 9:00 and the bar at 15
// the alarm is 8:45; with a start of 0:20 and the bar at 30 it would fall on the day before and is
// refused.
void AlarmPanel::computeAlarmTime() {
    ScheduleItem& item = shown_.schedule().items[editRow];
    const std::optional<ClockTime> alarm = alarmTimeFor(item.itemTimesText, hsc_alarmSet->value());
    if (!alarm) {
        // Nothing has been written to the item yet, so its alarmAdjust is still the last accepted
        // value, which refuseBarValue goes back to.
        refuseBarValue();
        return;
    }
    ssp_alarmAdjust->setCaption(QString::fromStdString(clockText(alarm->hour, alarm->minute)));
    item.alarmTimeText = alarmTimeText(*alarm);
    // The bar's 0..59 fits in 16 bits, so the cast loses nothing.
    item.alarmAdjust = static_cast<std::int16_t>(hsc_alarmSet->value());
}

void AlarmPanel::refuseBarValue() {
    // One refusal per press. A held arrow of the bar repeats its step, and the
    // box's own event loop would let the repeat go on behind it, one box per
    // value: the press ends here, as if the button were let go, before the box
    // comes. The bar goes back to the value kept.
    const QPoint inside = hsc_alarmSet->rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, inside, hsc_alarmSet->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the bar has handled the release before the next line runs; a
    // posted event would wait for an event loop, here the box's own.
    QCoreApplication::sendEvent(hsc_alarmSet, &release);
    const int kept = shown_.schedule().items[editRow].alarmAdjust;
    // Without the flag, putting the bar back would call computeAlarmTime again from inside its own
    // refusal.
    settingBar_ = true;
    hsc_alarmSet->setValue(kept >= 0 && kept <= 59 ? kept : 0);
    settingBar_ = false;
    // OK is the box's only answer.
    (void)showMessage(window(),
                      QStringLiteral("Sorry, the alarm time cannot enter the previous day."),
                      MsgButtons::ok, MsgIcon::critical);
}

void AlarmPanel::setAlarm(bool on) {
    // On is stored as -1, not 1. The row's pictures are refreshed afterwards, so that they are
    // drawn from the new value.
    shown_.schedule().items[editRow].alarmOn = on ? -1 : 0;
    schedule_.refreshRowPictures(editRow);
}

void AlarmPanel::alarmTest() {
    // beep() returns only after its waits, and a press of the button that comes in during them
    // ends here instead of starting a second series.
    if (!state_.alarms.soundReady || beeping_)
        return;
    // Each test counts its repeats from 0; onPlayFinished passes this counter on to soundFinished.
    state_.alarms.repeatCount = 0;
    const int loops = state_.settings.alarmLoops;
    if (loops <= 0) {
        FXSnd2->setFile(waveSound(state_.folders.wavePath, QStringLiteral("Error.wav")));
        (void)showMessage(window(), QStringLiteral("The number of Alarm repetitions is set to 0."),
                          MsgButtons::ok, MsgIcon::information);
        return;
    }
    const QString sound = fromNativePath(state_.alarms.alarmSound);
    // The last argument says whether there is a file to play: a path that is empty, missing or a
    // folder gives false.
    const SoundStart start =
        startAlarmSound(true, loops, !sound.isEmpty() && QFileInfo(sound).isFile());
    switch (start.kind) {
    case SoundStart::Kind::nothing:
        break;
    case SoundStart::Kind::play:
        FXSnd2->setFile(sound);
        break;
    case SoundStart::Kind::beep:
        beep(start.beeps);
        break;
    }
}

void AlarmPanel::onPlayFinished() {
    // The error sound of a test with no repetitions ends here too; it is never repeated.
    if (FXSnd2->file() != fromNativePath(state_.alarms.alarmSound))
        return;
    // soundFinished decides from the counter and alarmLoops whether another playing is due;
    // setting the same file again starts it.
    if (soundFinished(state_.alarms.repeatCount, state_.settings.alarmLoops))
        FXSnd2->setFile(fromNativePath(state_.alarms.alarmSound));
}

void AlarmPanel::beep(int times) {
    beeping_ = true;
    // Becomes null if the panel is deleted by a slot of beeped() or during the wait.
    const QPointer<AlarmPanel> self(this);
    for (int k = 0; k < times; ++k) {
        systemBeep();
        emit beeped();
        // self is tested first, so that a deleted panel is not handed to waitForNextSecond; the
        // return then touches no member.
        if (!self || !waitForNextSecond(this))
            return;
    }
    beeping_ = false;
}

} // namespace td
