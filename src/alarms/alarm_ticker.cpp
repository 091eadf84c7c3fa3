// The pacing of the alarm monitor's ticks.
#include "alarms/alarm_ticker.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include "alarms/wakeup_timer.h"
#include "model/dates.h"
#include "platform/clock.h"

namespace td {

namespace {

// A tick lands just after the second turns, never just before it.
constexpr int kSecondMarginMs = 5;

} // namespace

AlarmTicker::AlarmTicker(WakePlan plan, ShownQuery shown, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), shown_(std::move(shown)) {
    wakeup_ = new WakeupTimer(this);
    connect(wakeup_, &WakeupTimer::woke, this, &AlarmTicker::tickNow);
    connect(wakeup_, &WakeupTimer::clockChanged, this, &AlarmTicker::planChanged);

    tmr_alarm = new QTimer(this);
    tmr_alarm->setObjectName(QStringLiteral("tmr_alarm"));
    // Single shot because runTick arms it anew after each tick, measuring the delay from the clock
    // again, so lateness does not add up.
    tmr_alarm->setSingleShot(true);
    tmr_alarm->setTimerType(Qt::PreciseTimer);
    connect(tmr_alarm, &QTimer::timeout, this, &AlarmTicker::tickNow);
}

AlarmTicker::~AlarmTicker() {
    wakeup_->cancel();
    tmr_alarm->stop();
}

LocalTime AlarmTicker::localTimeOf(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return LocalTime{dateSerial(d.year(), d.month(), d.day()), t.hour(), t.minute(), t.second()};
}

// Requests merge: during a tick they only set tickPending_, and otherwise one queued call serves
// however many arrive before it runs.
void AlarmTicker::requestTick() {
    if (inTick_) {
        tickPending_ = true;
        return;
    }
    if (tickQueued_)
        return;
    tickQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the tick, since runTick may call requestTick at its end, and a flag still
        // set would swallow that request.
        tickQueued_ = false;
        tickNow();
    });
}

void AlarmTicker::tickNow() {
    const QDateTime now = Clock::now();
    runTick(localTimeOf(now), now.toSecsSinceEpoch());
}

void AlarmTicker::tickAt(const LocalTime& now) {
    const CivilDate day = civilFromSerial(now.date);
    const QDateTime moment(QDate(day.year, day.month, day.day),
                           QTime(now.hour, now.minute, now.second));
    runTick(now, moment.toSecsSinceEpoch());
}

void AlarmTicker::runTick(const LocalTime& now, std::time_t nowSeconds) {
    // The receiver lets events run; a tick due meanwhile waits for this one.
    if (inTick_) {
        tickPending_ = true;
        return;
    }
    inTick_ = true;
    lastTickSecond_ = nowSeconds;
    // A receiver may delete this ticker while handling the signal; after that no member may be
    // touched, not even inTick_.
    const QPointer<AlarmTicker> self(this);
    emit tick(now);
    if (!self)
        return;
    // Must come before requestTick below, which would otherwise just set tickPending_ again and
    // queue nothing.
    inTick_ = false;

    if (tickPending_) {
        tickPending_ = false;
        requestTick();
    }
    if (shown_())
        startSecondTimer();
    else
        planWake();
}

void AlarmTicker::planWake() {
    tmr_alarm->stop();
    const std::time_t now = Clock::now().toSecsSinceEpoch();
    // The plan may answer now itself, for instance when a slot is due in this minute.
    std::time_t wake = plan_(now);
    // Never more than one tick in the same second, whatever the plan says.
    if (wake <= now && lastTickSecond_ == now)
        wake = now + 1;
    // With a plan 90 seconds ahead on the substitute clock, the wake-up is set 90 seconds after
    // the system's current time.
    if (!Clock::isSystemClock()) {
        // Another clock than the system's: wait the same length of real time.
        wakeup_->wakeAt(static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch()) +
                        (wake - now));
        return;
    }
    wakeup_->wakeAt(wake);
}

void AlarmTicker::startSecondTimer() {
    wakeup_->cancel();
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // At 250 ms into a second this waits 750 + 5 = 755 ms; exactly on a second it waits 1005 ms.
    tmr_alarm->start(static_cast<int>(1000 - ms % 1000) + kSecondMarginMs);
}

// While the window is shown nothing needs replanning, as the second timer's next tick reads the
// clock afresh.
void AlarmTicker::planChanged() {
    if (!shown_())
        planWake();
}

} // namespace td
