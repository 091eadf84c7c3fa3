/*
 * Keeps one wake-up on the wall clock and reports it through signals. With a kernel timer, wakeAt
 * sets the expiry, the notifier sees the descriptor become readable, and readTimer turns the
 * outcome into woke or clockChanged. Without one, a single-shot timer runs and fallbackTimeout
 * compares the clock with the wake time. The constructor settles which of the two is used. armed_
 * is cleared before a signal goes out, so a slot may call wakeAt again at once.
 */
#include "alarms/wakeup_timer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

namespace td {

namespace {

constexpr qint64 kFallbackMaxWaitMs = 60 * 1000;

} // namespace

WakeupTimer::WakeupTimer(QObject* parent) : QObject(parent) {
    // Non-blocking, because cancel reads the descriptor even when nothing has expired and would
    // otherwise hang there.
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &WakeupTimer::readTimer);
    } else {
        fallback_ = new QTimer(this);
        fallback_->setSingleShot(true);
        fallback_->setTimerType(Qt::PreciseTimer);
        connect(fallback_, &QTimer::timeout, this, &WakeupTimer::fallbackTimeout);
    }
}

WakeupTimer::~WakeupTimer() {
    if (fd_ >= 0) {
        // Deleted before the descriptor closes; left to its QObject parent it would go only
        // afterwards, still watching a closed number.
        delete notifier_;
        ::close(fd_);
    }
}

void WakeupTimer::wakeAt(std::time_t t) {
    wakeTime_ = t;
    armed_ = true;
    if (fd_ < 0) {
        fallback_->start(0); // never signal from inside the caller
        return;
    }
    itimerspec when{};
    // A zero value would disarm the timer instead of firing it.
    when.it_value.tv_sec = t > 0 ? t : 1;
    if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0) {
        // The clock was set between planning and arming: the plan is stale.
        armed_ = false;
        QTimer::singleShot(0, this, &WakeupTimer::clockChanged);
    }
}

void WakeupTimer::cancel() {
    armed_ = false;
    if (fd_ >= 0) {
        itimerspec when{};
        ::timerfd_settime(fd_, 0, &when, nullptr);
        std::uint64_t expirations = 0;
        // Drop an expiry that came in before the disarm, so no stale wake-up follows.
        [[maybe_unused]] auto n = ::read(fd_, &expirations, sizeof expirations);
    } else {
        fallback_->stop();
    }
}

void WakeupTimer::readTimer() {
    std::uint64_t expirations = 0;
    const auto n = ::read(fd_, &expirations, sizeof expirations);
    if (n == static_cast<ssize_t>(sizeof expirations)) {
        armed_ = false;
        emit woke();
    } else if (n < 0 && errno == ECANCELED) {
        armed_ = false;
        emit clockChanged();
    }
}

void WakeupTimer::fallbackTimeout() {
    if (!armed_)
        return;
    const qint64 left =
        (static_cast<qint64>(wakeTime_) * 1000) - QDateTime::currentMSecsSinceEpoch();
    if (left <= 0) {
        armed_ = false;
        emit woke();
        return;
    }
    // A wake-up 150 s away is waited for in steps of about 60, 60 and 30 s, each measured afresh
    // against the clock.
    fallback_->start(static_cast<int>(std::min(left, kFallbackMaxWaitMs)));
}

} // namespace td
