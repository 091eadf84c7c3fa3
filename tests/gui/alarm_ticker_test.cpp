// The pacing of the alarm monitor's ticks, without a window: asleep until the
// planned wake while the window is hidden, once a second while it is shown,
// never a tick inside a tick, and a planned tick never twice in one second.
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>
#include <vector>

#include "alarms/alarm_monitor.h"
#include "alarms/alarm_ticker.h"
#include "alarms/wakeup_timer.h"
#include "support/day_file_builder.h"
#include "support/test_clock.h"

using td::AlarmTicker;
using td::LocalTime;

namespace {

constexpr int kDay = 45000; // 15 March 2023, far from the real date

std::time_t realNow() {
    return static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch());
}

// A ticker over a plan the test sets, recording every tick it gives.
struct Bench {
    Bench() {
        QObject::connect(&ticker, &AlarmTicker::tick, &ticker, [this](const LocalTime& now) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            ticks.push_back(now);
            realSeconds.push_back(QDateTime::currentMSecsSinceEpoch() / 1000);
            if (onTick)
                onTick(now);
            --depth;
        });
    }
    td::WakeupTimer& wakeup() { return *ticker.findChild<td::WakeupTimer*>(); }
    QTimer& secondTimer() { return *ticker.findChild<QTimer*>(QStringLiteral("tmr_alarm")); }

    tdtest::TestClock clock{kDay, 14, 29, 50};
    std::time_t planOffset = 3600; // the plan: this many seconds after now
    bool shown = false;
    AlarmTicker ticker{[this](std::time_t now) { return now + planOffset; },
                       [this] { return shown; }};
    std::function<void(const LocalTime&)> onTick;
    std::vector<LocalTime> ticks;
    std::vector<qint64> realSeconds;
    int depth = 0;
    int maxDepth = 0;
};

bool sameTime(const LocalTime& a, const LocalTime& b) {
    return a.date == b.date && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

} // namespace

class AlarmTickerTest : public QObject {
    Q_OBJECT
private slots:
    void requestedTicksRunOnceFromTheEventLoop();
    void tickAskedForDuringATickRunsAfterIt();
    void hiddenSleepsUntilThePlannedWake_data();
    void hiddenSleepsUntilThePlannedWake();
    void theWakeBringsATickAtTheClocksTime();
    void theMonitorPlansTheSleep();
    void shownTicksOnceASecond();
};

void AlarmTickerTest::requestedTicksRunOnceFromTheEventLoop() {
    Bench b;
    b.ticker.requestTick();
    b.ticker.requestTick();
    QVERIFY(b.ticks.empty()); // never inside the caller
    QCoreApplication::processEvents();
    QCOMPARE(b.ticks.size(), std::size_t(1));
    QVERIFY(sameTime(b.ticks[0], LocalTime{kDay, 14, 29, 50}));
    // Once it has run, a new request gives a new tick.
    b.clock.advance(3);
    b.ticker.requestTick();
    QCoreApplication::processEvents();
    QCOMPARE(b.ticks.size(), std::size_t(2));
    QVERIFY(sameTime(b.ticks[1], LocalTime{kDay, 14, 29, 53}));
}

void AlarmTickerTest::tickAskedForDuringATickRunsAfterIt() {
    Bench b;
    // The first tick lets events run, as filling the alarm window does, and
    // meanwhile a request, a queued request and a direct tick all come in.
    b.ticker.requestTick();
    b.onTick = [&b](const LocalTime&) {
        if (b.ticks.size() != 1)
            return;
        QVERIFY(b.ticker.inTick());
        b.ticker.requestTick();
        b.ticker.tickAt(LocalTime{kDay, 9, 0, 0});
        b.ticker.tickNow();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        b.clock.advance(1);
    };
    QCoreApplication::processEvents();
    QCOMPARE(b.ticks.size(), std::size_t(1));
    QVERIFY(!b.ticker.inTick());
    QCoreApplication::processEvents();
    // One tick follows, after the first has ended, at the clock's time.
    QCOMPARE(b.ticks.size(), std::size_t(2));
    QCOMPARE(b.maxDepth, 1);
    QVERIFY(sameTime(b.ticks[1], LocalTime{kDay, 14, 29, 51}));
    QCoreApplication::processEvents();
    QCOMPARE(b.ticks.size(), std::size_t(2));
}

void AlarmTickerTest::hiddenSleepsUntilThePlannedWake_data() {
    QTest::addColumn<int>("planOffset");
    QTest::addColumn<bool>("tickFirst");
    QTest::addColumn<int>("sleep"); // real seconds from now to the wake
    // The test clock is years away from the real one: the sleep keeps the
    // plan's length in real time.
    QTest::newRow("ten seconds") << 10 << true << 10;
    QTest::newRow("an hour") << 3600 << true << 3600;
    QTest::newRow("at once, after a tick in this second") << 0 << true << 1;
    QTest::newRow("a moment past, after a tick in this second") << -30 << true << 1;
    QTest::newRow("at once, no tick in this second") << 0 << false << 0;
}

void AlarmTickerTest::hiddenSleepsUntilThePlannedWake() {
    QFETCH(int, planOffset);
    QFETCH(bool, tickFirst);
    QFETCH(int, sleep);
    Bench b;
    b.planOffset = planOffset;
    const std::time_t before = realNow();
    if (tickFirst)
        b.ticker.tickNow();
    else
        b.ticker.planWake(); // the window was hidden
    const std::time_t after = realNow();
    QVERIFY(!b.secondTimer().isActive());
    QVERIFY(b.wakeup().armed());
    QVERIFY2(b.wakeup().wakeTime() >= before + sleep && b.wakeup().wakeTime() <= after + sleep,
             qPrintable(QString::number(b.wakeup().wakeTime() - before)));
}

void AlarmTickerTest::theWakeBringsATickAtTheClocksTime() {
    Bench b;
    b.planOffset = 1;
    b.ticker.tickNow();
    b.clock.set(kDay, 14, 30, 0);
    QTRY_COMPARE_WITH_TIMEOUT(b.ticks.size(), std::size_t(2), 5000);
    QVERIFY(sameTime(b.ticks[1], LocalTime{kDay, 14, 30, 0}));
    // Planned again after that tick.
    QVERIFY(b.wakeup().armed());
}

void AlarmTickerTest::theMonitorPlansTheSleep() {
    // The real monitor over a day with one alarm at 2:30 PM: ten seconds
    // before it, the hidden window sleeps ten seconds.
    QTemporaryDir dir;
    tdtest::writeDayFile(dir.path().toStdString(), kDay,
                         {{.times = "03:00 PM", .alarmOn = true, .alarmTime = "02:30 PM"}});
    td::AlarmTable table;
    td::AlarmMarks marks;
    td::AlarmMonitor monitor(table, marks, dir.path().toStdString());
    tdtest::TestClock clock{kDay, 14, 29, 50};
    monitor.startAlarmMonitor(kDay);
    AlarmTicker ticker([&monitor](std::time_t now) { return monitor.nextWakeTime(now); },
                       [] { return false; });
    QObject::connect(&ticker, &AlarmTicker::tick, &ticker,
                     [&monitor](const LocalTime& now) { monitor.alarmTick(now); });
    const std::time_t before = realNow();
    ticker.tickNow();
    const std::time_t after = realNow();
    auto* wakeup = ticker.findChild<td::WakeupTimer*>();
    QVERIFY(wakeup->armed());
    QVERIFY(wakeup->wakeTime() >= before + 10 && wakeup->wakeTime() <= after + 10);
}

void AlarmTickerTest::shownTicksOnceASecond() {
    Bench b;
    b.shown = true;
    b.ticker.startSecondTimer(); // the window was shown
    QVERIFY(!b.wakeup().armed());
    QVERIFY(b.secondTimer().isActive());
    b.onTick = [&b](const LocalTime&) { b.clock.advance(1); };
    QTRY_VERIFY_WITH_TIMEOUT(b.ticks.size() >= 3, 10000);
    // Each tick in a second of its own, each reading the clock afresh.
    for (std::size_t i = 1; i < b.ticks.size(); ++i) {
        QVERIFY(b.realSeconds[i] > b.realSeconds[i - 1]);
        QCOMPARE(b.ticks[i].second, b.ticks[i - 1].second + 1);
    }
    QVERIFY(b.secondTimer().isActive());
    QVERIFY(b.secondTimer().remainingTime() <= 1005);

    // Hidden again: the second timer stops and the ticker sleeps.
    b.shown = false;
    b.ticker.planWake();
    QVERIFY(!b.secondTimer().isActive());
    QVERIFY(b.wakeup().armed());
}

QTEST_GUILESS_MAIN(AlarmTickerTest)
#include "alarm_ticker_test.moc"
