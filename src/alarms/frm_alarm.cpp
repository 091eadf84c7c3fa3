#include "alarms/frm_alarm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTimer>

#include "alarms/alarm_planner.h"
#include "alarms/alarm_sound_run.h"
#include "alarms/alarm_ticker.h"
#include "alarms/missed_notice.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/desktop_notifications.h"
#include "platform/icons.h"
#include "platform/native_text.h"
#include "platform/topmost.h"
#include "platform/wave_player.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "storage/text_codec.h"

namespace td {

namespace {

constexpr const char* kTitle = "Tallyday";
constexpr const char* kMissedTitle = "Missed alarms";
constexpr int kIconPictures = 19;

} // namespace

frm_Alarm::frm_Alarm(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      monitor_(state.alarms.alarmTable, state.alarms.alarmMarks, state.folders.dataPath) {
    setObjectName(QStringLiteral("frm_Alarm"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::byBorder);
    // The controls' texts are sized for the 8-point sans serif of the window's layout.
    setFont(sansFont(8));
    resize(twipsSize(4515, 2670));
    buildControls();

    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName(QStringLiteral("FXSnd1"));
    connect(FXSnd1, &WavePlayer::playFinished, this, &frm_Alarm::onPlayFinished);

    // Each alarm shown also goes to the desktop's notification service, and
    // answering either answers the other.
    notifications_ = new DesktopNotifications(this);
    connect(notifications_, &DesktopNotifications::actionInvoked, this,
            &frm_Alarm::onNotificationAction);

    // The monitor plans the sleep while the window is hidden: at once when the
    // local date has moved since its last tick (a clock set across midnight),
    // else the next due minute or midnight.
    ticker_ = new AlarmTicker([this](std::time_t now) { return monitor_.nextWakeTime(now); },
                              [this] { return isVisible(); }, this);
    connect(ticker_, &AlarmTicker::tick, this, &frm_Alarm::onTick);

    // Becoming active again after another window of the program had the
    // focus; coming back from another application does not count.
    activation_ =
        new BecomingActive(this, ActivationRule::afterAnotherWindow, [this] { becomeActive(); });

    centreOnScreen(this);

    monitor_.startAlarmMonitor(Clock::today());
    // The first tick runs the day check at once; later ones follow the plan.
    ticker_->requestTick();
}

frm_Alarm::~frm_Alarm() {
    // The ticking stops before the monitor it plans with goes.
    delete ticker_;
}

void frm_Alarm::buildControls() {
    ssp_alarmReminder =
        makeControl<Panel3D>(this, "ssp_alarmReminder", {90, 60, 4365, 675}, hidden);
    fxs_alarmItemTime =
        makeControl<CaptionShape>(ssp_alarmReminder, "fxs_alarmItemTime", {150, 180, 1785, 315});
    img_alarmIcon = makeControl<QLabel>(ssp_alarmReminder, "img_alarmIcon", {2130, 60, 555, 555});
    img_alarmIcon->setFrameShape(QFrame::Box);
    img_alarmIcon->setAlignment(Qt::AlignCenter);
    Label5 =
        makeControl<QLabel>(ssp_alarmReminder, "Label5", {2790, 30, 1365, 195}, "Current Time");
    Label5->setAlignment(Qt::AlignCenter);
    lbl_currentTime =
        makeControl<QLabel>(ssp_alarmReminder, "lbl_currentTime", {2850, 240, 1365, 375}, Face{12});
    lbl_currentTime->setAlignment(Qt::AlignCenter);
    lbl_currentTime->setFrameShape(QFrame::Box);

    txt_alarmNote =
        makeControl<QPlainTextEdit>(this, "txt_alarmNote", {90, 780, 4335, 1245}, hidden);
    txt_alarmNote->setAccessibleName(QStringLiteral("Note"));

    ssp_snooze = makeControl<Panel3D>(this, "ssp_snooze", {2280, 720, 2175, 1365}, hidden);
    // Sized to their captions: up to the "x" button, or up to the panel's edge.
    lbl_snooze = makeControl<QLabel>(ssp_snooze, "lbl_snooze", {60, 60}, "Remind me again in",
                                     Room{1710 - 60 - 30});
    lbl_snooze->setAlignment(Qt::AlignCenter);
    cmd_exitSnooze = makeControl<Button3D>(ssp_snooze, "cmd_exitSnooze", {1710, 60, 375, 285}, "x");
    cmd_exitSnooze->setAccessibleName(QStringLiteral("Close"));
    const std::array<const char*, 3> minutes{"5 Minutes", "10 Minutes", "15 Minutes"};
    for (int k = 0; k < 3; ++k) {
        opt_snooze[k] = makeControl<Option3D>(ssp_snooze, indexedName("opt_snooze", k),
                                              {210, 300 + 240 * k}, minutes[k], Room{2175 - 210});
        // A click is the user's choice; the monitor's own selection is no click.
        connect(opt_snooze[k], &QAbstractButton::clicked, this, [this, k] { onSnoozeChosen(k); });
    }
    Label6 = makeControl<QLabel>(ssp_snooze, "Label6", {150, 1080}, "From original alarm time",
                                 Room{2175 - 150 - 60});
    Label6->setAlignment(Qt::AlignCenter);

    cmd_exit = makeControl<Button3D>(this, "cmd_exit", {90, 2100, 2115, 525}, "OK", hidden);
    cmd_snooze =
        makeControl<Button3D>(this, "cmd_snooze", {2280, 2100, 2175, 525}, "Remind Me Again");
    // Below the bottom edge: seen only when the user enlarges the window.
    cmd_schedule =
        makeControl<Button3D>(this, "cmd_schedule", {2400, 4200, 1305, 675}, "Schedule", hidden);

    connect(cmd_snooze, &QAbstractButton::clicked, ssp_snooze, &QWidget::show);
    connect(cmd_exitSnooze, &QAbstractButton::clicked, ssp_snooze, &QWidget::hide);
    connect(cmd_exit, &QAbstractButton::clicked, this, &frm_Alarm::onOk);
    connect(cmd_schedule, &QAbstractButton::clicked, this, &frm_Alarm::onSchedule);

    // Tab in reading order: the answers, the snooze choices while shown, the note.
    const std::array<QWidget*, 8> tabs{cmd_exit,      cmd_snooze,     opt_snooze[0], opt_snooze[1],
                                       opt_snooze[2], cmd_exitSnooze, txt_alarmNote, cmd_schedule};
    for (std::size_t i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
    // Enter in the note answers the alarm as it does anywhere in the window.
    txt_alarmNote->installEventFilter(this);

    // The icon pictures, kept out of sight beyond the right edge.
    pnl_tools =
        makeControl<Panel3D>(this, "pnl_tools", {4800, 0, 555 * kIconPictures, 555}, hidden);
    for (int i = 0; i < kIconPictures; ++i) {
        img_tool[i] =
            makeControl<QLabel>(pnl_tools, indexedName("img_tool", i), {555 * i, 0, 555, 555});
        img_tool[i]->setPixmap(itemIcon(i, img_alarmIcon->contentsRect().size()));
    }
}

// ---- Ticks ----------------------------------------------------------------

void frm_Alarm::tickAt(const LocalTime& now) {
    ticker_->tickAt(now);
}

void frm_Alarm::alarmTableReloaded() {
    // Alarms waiting their turn, and the marks of those shown, follow their
    // items to the slots they moved to.
    monitor_.tableReread(queuedTable_);
    queue_.tableChanged(queuedTable_, state_.alarms.alarmTable);
    queuedTable_ = state_.alarms.alarmTable;
    if (const auto shown = queue_.shownSlot())
        monitor_.showSlot(*shown);
    ticker_->planChanged();
}

void frm_Alarm::onTick(const LocalTime& now) {
    // Filling the window and beeping let events run; the ticker holds back a
    // tick due meanwhile until this one has ended.
    repeatGuard_.observe(now);
    const TickOutcome outcome = monitor_.alarmTick(now);
    if (!outcome.missed.empty())
        tellMissed(outcome.missed, now.date);
    showCurrentTime(QString::fromLatin1(outcome.currentTimeText));
    if (outcome.tableReloaded) {
        queue_.tableReloaded();
        queuedTable_ = state_.alarms.alarmTable;
    }
    std::vector<AlarmFiring> firings;
    for (const AlarmFiring& firing : outcome.firings)
        if (repeatGuard_.allow(firing.slot, now))
            firings.push_back(firing);
    // Every alarm of the minute is shown, one after another: the window shows
    // the first and the others wait until it is answered. An alarm of a later
    // minute takes the window from one still shown.
    const std::optional<int> before = queue_.shownSlot();
    const std::optional<AlarmFiring> show = queue_.offer(firings, now);
    // The monitor names the last slot that fired; the snooze choices act on
    // the one on screen.
    if (const auto shown = queue_.shownSlot())
        monitor_.showSlot(*shown);
    if (show)
        showFiring(*show, before && *before != show->slot);
}

void frm_Alarm::showFiring(const AlarmFiring& firing, bool next) {
    const QPointer<frm_Alarm> self(this);
    const unsigned answers = answers_;
    monitor_.showSlot(firing.slot);
    if (next) {
        // The choice shown belonged to the alarm before; an option of a group
        // can only be cleared with the group let go for a moment.
        for (Option3D* option : opt_snooze) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
    }
    if (firing.snoozeOption >= 0 && firing.snoozeOption < 3)
        opt_snooze[firing.snoozeOption]->setChecked(true);
    setWindowTitle(ansiText(firing.title));
    alarmItemsFill(firing.slot);
    // Answered while it was filled: the sound run is over, or the next has come.
    if (!self || answers != answers_)
        return;
    if (next)
        setWindowTitle(ansiText(firing.title)); // becoming active put "Tallyday"
    FXSnd1->setFinishedNotify(true);
}

void frm_Alarm::answered(int slot, const std::optional<AlarmFiring>& next) {
    ++answers_;
    // Answered: it does not come again in its minute, also after the window
    // has been loaded again.
    monitor_.alarmAnswered(slot);
    const QPointer<frm_Alarm> self(this);
    emit alarmAnswered(slot);
    if (!self || !next)
        return;
    showFiring(*next, true);
}

void frm_Alarm::closeEvent(QCloseEvent* event) {
    // The window has no close box: a close asked for by the window manager
    // would leave alarmWindowUp set and the tray icon deaf. OK and Schedule
    // are the ways out.
    event->ignore();
}

void frm_Alarm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker_->startSecondTimer();
}

void frm_Alarm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // OK and "Schedule" answer the alarm: its notification goes too.
    notifications_->withdraw();
    ticker_->planWake();
}

// ---- Becoming active ------------------------------------------------------

void frm_Alarm::becomeActive() {
    const QPointer<frm_Alarm> self(this);

    state_.alarms.alarmWindowUp = true;
    emit becameActive();
    if (!self)
        return;
    state_.alarms.repeatCount = 0;
    // While shown, the window ticks once a second (showEvent).
    if (!letEventsRun(this))
        return;

    for (QWidget* w : std::initializer_list<QWidget*>{
             cmd_schedule, ssp_alarmReminder, txt_alarmNote, cmd_exit, lbl_currentTime, Label5})
        w->show();
    if (!letEventsRun(this))
        return;

    monitor_.clearFiredMarks();
    state_.alarms.repeatCount = 0;
    fxs_alarmItemTime->setCaption(QString());
    txt_alarmNote->clear();
    setWindowTitle(QString::fromLatin1(kTitle));
    FXSnd1->setFinishedNotify(true);
    state_.alarms.soundReady = true;
    // An item whose minute is still current fires once more, at once.
    ticker_->requestTick();
}

// ---- Filling and the sound ------------------------------------------------

void frm_Alarm::alarmItemsFill(int slot) {
    if (slot < 0 || slot >= kScheduleSlots)
        return;
    const QPointer<frm_Alarm> self(this);
    // Answering the alarm while events run ends its fill; the next alarm
    // has its own.
    const unsigned answers = answers_;
    const auto goOn = [&] { return self && answers == answers_; };
    const TableSlot& item = state_.alarms.alarmTable.entries[slot];
    const QString times = ansiText(item.itemTimesText);
    const QString note = ansiText(item.noteText);
    notifications_->show({windowTitle(),
                          QStringList{times.trimmed(), note.trimmed()}.join('\n').trimmed(),
                          {QStringLiteral("ok"), QStringLiteral("OK"), QStringLiteral("snooze"),
                           QStringLiteral("Remind Me Again")}});

    if (!topmost_) {
        setTopmost(this, true);
        // Shown again on top by the program: no becoming active.
        activation_->shownByProgram();
        topmost_ = true;
    }

    showItemTimes(times);
    if (!goOn() || !letEventsRun(this) || !goOn())
        return;

    const int icon = item.iconIndex;
    img_alarmIcon->setPixmap(icon >= 0 && icon < kIconPictures ? img_tool[icon]->pixmap()
                                                               : QPixmap());
    // A screen reader hears which icon the item has, by its number.
    img_alarmIcon->setAccessibleName(icon >= 1 && icon < kIconPictures
                                         ? QStringLiteral("Icon %1").arg(icon)
                                         : QStringLiteral("No icon"));
    if (!letEventsRun(this) || !goOn())
        return;

    txt_alarmNote->setPlainText(note);
    if (!letEventsRun(this) || !goOn())
        return;

    if (!isVisible()) {
        // Showing the hidden window is its becoming active, whether or not
        // the window manager hands it the focus at once.
        activation_->shownByProgram();
        // Centred at every showing: a window manager that frames it again
        // would otherwise leave it where the frame's offset puts it.
        centreOnScreen(this);
        showWindow(this);
        // Where the compositor keeps no window on top, the notification is
        // the reminder and the window only asks for attention.
        askForAttention(this);
        activation_->runNow();
        if (!goOn())
            return;
        // Enter answers it at once; the window manager decides whether the
        // window itself takes the focus from the one the user is in.
        cmd_exit->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        askForAttention(this);
    }

    // Becoming active emptied both.
    showItemTimes(times);
    if (!goOn())
        return;
    txt_alarmNote->setPlainText(note);
}

void frm_Alarm::showCurrentTime(const QString& text) {
    lbl_currentTime->setFont(
        fittedFont(text, lbl_currentTime->contentsRect().width() - 4, sansFont(12)));
    lbl_currentTime->setText(text);
}

void frm_Alarm::showItemTimes(const QString& text) {
    // The caption keeps clear of the rounded corners.
    fxs_alarmItemTime->setFont(fittedFont(text, fxs_alarmItemTime->width() - 16, font()));
    fxs_alarmItemTime->setCaption(text);
    if (isVisible())
        startAlarmSound();
}

void frm_Alarm::startAlarmSound() {
    const QString path = fromNativePath(state_.alarms.alarmSound);
    const SoundStart start = td::startAlarmSound(
        state_.alarms.soundReady, state_.settings.alarmLoops, QFileInfo(path).isFile());
    switch (start.kind) {
    case SoundStart::Kind::nothing:
        break;
    case SoundStart::Kind::play:
        FXSnd1->setFile(path);
        emit alarmSoundStarted();
        break;
    case SoundStart::Kind::beep:
        beepRun(start.beeps);
        break;
    }
}

void frm_Alarm::beepRun(int beeps) {
    // One run at a time: a start that comes while beeping joins the run under way.
    if (beeping_)
        return;
    beeping_ = true;
    const unsigned run = ++beepRun_;
    const QPointer<frm_Alarm> self(this);
    for (int i = 0; i < beeps; ++i) {
        systemBeep();
        emit beeped();
        // OK ends the run, while it beeps or while it waits.
        if (!self || run != beepRun_)
            return;
        if (!waitForNextSecond(this) || run != beepRun_)
            return;
    }
    beeping_ = false;
}

void frm_Alarm::stopBeeps() {
    // A run waiting for the next second sees this when its wait ends; a run
    // started after it (the next alarm's) is its own.
    ++beepRun_;
    beeping_ = false;
}

void frm_Alarm::onPlayFinished() {
    if (td::soundFinished(state_.alarms.repeatCount, state_.settings.alarmLoops)) {
        FXSnd1->setFile(fromNativePath(state_.alarms.alarmSound));
        emit alarmSoundStarted();
    }
}

// ---- Buttons --------------------------------------------------------------

void frm_Alarm::onSnoozeChosen(int option) {
    notifications_->withdraw();
    const int slot = monitor_.shownSlot();
    monitor_.setSnooze(5 * option + 5);
    ticker_->planChanged();
    // With another alarm waiting, the choice answers this one: it goes as
    // with OK (the snooze stays in force) and the next comes.
    const std::optional<AlarmFiring> next = queue_.snoozeChosen();
    if (!next)
        return;
    const QPointer<frm_Alarm> self(this);
    dismiss();
    if (self)
        answered(slot, next);
}

void frm_Alarm::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            answerEnter();
            return;
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
            chooseSnoozeByKey(event->key() - Qt::Key_1);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

bool frm_Alarm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_alarmNote && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            answerEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_Alarm::answerEnter() {
    // A button with the focus answers Enter as its click; elsewhere it is OK.
    auto* button = qobject_cast<Button3D*>(focusWidget());
    if (button && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
    }
    if (cmd_exit->isVisible())
        cmd_exit->click();
}

void frm_Alarm::chooseSnoozeByKey(int option) {
    if (option < 0 || option >= 3 || !cmd_snooze->isVisible())
        return;
    const QPointer<frm_Alarm> self(this);
    if (!ssp_snooze->isVisible())
        cmd_snooze->click();
    if (!self || !ssp_snooze->isVisible())
        return;
    Option3D* chosen = opt_snooze[option];
    chosen->setFocus(Qt::ShortcutFocusReason);
    chosen->click();
}

void frm_Alarm::onOk() {
    const int slot = monitor_.shownSlot();
    const QPointer<frm_Alarm> self(this);
    dismiss();
    emit okPressed();
    if (self)
        answered(slot, queue_.answer());
}

void frm_Alarm::dismiss() {
    FXSnd1->setFinishedNotify(false);
    state_.alarms.repeatCount = 0;
    stopBeeps();
    ssp_snooze->hide();
    state_.alarms.alarmWindowUp = false;
    // Hidden before it leaves the top, so the window is not shown again for a
    // moment by the change of its placement.
    hide();
    setTopmost(this, false);
    topmost_ = false;
}

void frm_Alarm::onSchedule() {
    const int slot = monitor_.shownSlot();
    hide();
    if (!letEventsRun(this))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QPointer<frm_Alarm> self(this);
    emit scheduleRequested();
    // The hourglass covers the calendar's loading only.
    QGuiApplication::restoreOverrideCursor();
    // The next alarm waiting comes up over the calendar.
    if (self)
        answered(slot, queue_.answer());
}

// ---- The desktop's notifications -----------------------------------------

void frm_Alarm::onNotificationAction(const QString& key) {
    if (!isVisible())
        return;
    if (key == QLatin1String("ok")) {
        cmd_exit->click();
    } else if (key == QLatin1String("snooze")) {
        cmd_snooze->click();
        askForAttention(this);
    }
}

void frm_Alarm::tellMissed(const std::vector<MissedAlarm>& missed, int today) {
    QStringList lines;
    for (const std::string& line : missedAlarmLines(missed, today))
        lines << ansiText(line);
    const QString title = QString::fromLatin1(kMissedTitle);
    // Without a notification service, a window of its own tells them. It
    // waits for nothing: the tick goes on, and so do the alarms of the minute.
    notifications_->tell({title, lines.join(QLatin1Char('\n')), {}}, [this, title, lines] {
        (void)showMissedNotice(title, lines, isVisible() || topmost_);
    });
}

} // namespace td
