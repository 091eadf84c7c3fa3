// The test side of the program's clock: a clock the test sets and advances,
// standing in for the system's from its construction to its destruction, even
// when an assertion ends the test early.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "model/dates.h"
#include "platform/clock.h"

namespace tdtest {

class TestClock final : public td::Clock {
public:
    // Starts at the system's present moment, to the whole second.
    TestClock() : TestClock(QDateTime::currentDateTime()) {}
    explicit TestClock(const QDateTime& start) : moment_(wholeSecond(start)) { install(this); }
    // Starts at hour:minute:second of the day with the dateSerial date.
    TestClock(int date, int hour, int minute, int second = 0)
        : TestClock(at(date, hour, minute, second)) {}
    ~TestClock() override { remove(this); }

    void set(const QDateTime& moment) { moment_ = moment; }
    void set(int date, int hour, int minute, int second = 0) {
        moment_ = at(date, hour, minute, second);
    }
    // Moves the clock on (or back, for a negative count) by whole seconds.
    void advance(qint64 seconds) { moment_ = moment_.addSecs(seconds); }
    QDateTime moment() const { return moment_; }

    // The local date and time hour:minute:second of the day with the dateSerial date.
    static QDateTime at(int date, int hour, int minute, int second = 0) {
        const td::CivilDate d = td::civilFromSerial(date);
        return QDateTime(QDate(d.year, d.month, d.day), QTime(hour, minute, second));
    }

protected:
    QDateTime read() const override { return moment_; }

private:
    static QDateTime wholeSecond(const QDateTime& t) { return t.addMSecs(-t.time().msec()); }

    QDateTime moment_;
};

} // namespace tdtest
