// The program's one clock: the local date and time, today's dateSerial and the
// time of day. A test puts its own clock in place of the system's for as long
// as that clock exists.
#pragma once

#include <QDateTime>
#include <QTime>

namespace td {

class Clock {
public:
    // The local date and time.
    static QDateTime now();
    // The dateSerial of the local date.
    static int today();
    // The local time of day.
    static QTime timeOfDay();
    // False while another clock stands in for the system's. Waits are still
    // measured on the system's clock then: a sleep until a moment of the other
    // clock lasts as long as the same span of real time.
    static bool isSystemClock();

    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

protected:
    Clock() = default;
    virtual ~Clock();

    // The local date and time this clock shows.
    virtual QDateTime read() const = 0;

    // The one override. While installed, every reader of the clock gets this
    // one; installing another replaces it. Removing the clock installed brings
    // the system's back; removing any other does nothing.
    static void install(Clock* clock);
    static void remove(Clock* clock);
};

} // namespace td
