// The pacing of the alarm monitor's ticks. While the alarm window is hidden
// the ticker sleeps on a wall-clock wake-up until the moment its plan names;
// while the window is shown it ticks once a second, aligned to the second. No
// tick starts inside another, and a planned tick never follows one in the same
// second. Each tick reads the program's clock afresh.
#pragma once

#include <ctime>
#include <functional>

#include <QObject>

#include "alarms/alarm_monitor.h"

class QDateTime;
class QTimer;

namespace td {

class WakeupTimer;

class AlarmTicker : public QObject {
    Q_OBJECT
public:
    // When to tick next, as seconds since the epoch on the program's clock,
    // given the present moment (the monitor's nextWakeTime).
    using WakePlan = std::function<std::time_t(std::time_t now)>;
    // Whether the alarm window is shown.
    using ShownQuery = std::function<bool()>;

    AlarmTicker(WakePlan plan, ShownQuery shown, QObject* parent = nullptr);
    ~AlarmTicker() override;

    // A tick at once from the event loop; asked for during a tick, it runs
    // when that tick has ended. Asking again before it runs adds nothing.
    void requestTick();
    // One tick now at the clock's time, or at the given local time. Inside a
    // tick it waits for that tick to end.
    void tickNow();
    void tickAt(const LocalTime& now);

    // The window was hidden: sleep until the plan's next wake.
    void planWake();
    // The window was shown: tick once a second, just after the second turns.
    void startSecondTimer();
    // What the plan depends on has changed (a snooze was chosen): while the
    // window is hidden the wake is planned again.
    void planChanged();

    bool inTick() const { return inTick_; }

    // The local date and time of a moment, as the monitor reads them.
    static LocalTime localTimeOf(const QDateTime& moment);

signals:
    // One tick of the monitor at the local time now. The receiver may let
    // events run, and may delete the ticker.
    void tick(const td::LocalTime& now);

private:
    void runTick(const LocalTime& now, std::time_t nowSeconds);

    WakePlan plan_;
    ShownQuery shown_;
    WakeupTimer* wakeup_ = nullptr;
    QTimer* tmr_alarm = nullptr;

    bool inTick_ = false;
    bool tickPending_ = false;
    bool tickQueued_ = false;
    std::time_t lastTickSecond_ = -1;
};

} // namespace td
