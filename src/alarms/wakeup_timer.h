// A wall-clock alarm clock for the sleeping monitor: one absolute wake-up on the
// real-time clock that fires on time after a suspend and reports a clock change.
#pragma once

#include <ctime>

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace td {

class WakeupTimer : public QObject {
    Q_OBJECT
public:
    explicit WakeupTimer(QObject* parent = nullptr);
    ~WakeupTimer() override;

    // Replaces any earlier wake-up. A moment already past fires at once.
    void wakeAt(std::time_t t);
    void cancel();
    bool armed() const { return armed_; }
    std::time_t wakeTime() const { return wakeTime_; }

signals:
    void woke();
    // The system clock was set while waiting; the wake-up is void, plan again.
    void clockChanged();

private:
    void readTimer();
    void fallbackTimeout();

    int fd_ = -1; // the kernel's timer, -1 when it gave none
    QSocketNotifier* notifier_ = nullptr;
    // Without the kernel's timer a plain timer stands in, waking at least once
    // a minute so that a clock change is noticed late, not never.
    QTimer* fallback_ = nullptr;
    std::time_t wakeTime_ = 0;
    bool armed_ = false;
};

} // namespace td
