// The program's one clock.
#include "platform/clock.h"

#include "model/dates.h"

namespace td {

namespace {

// Not owned; null means the system's clock is in use.
Clock* installed = nullptr;

} // namespace

Clock::~Clock() = default;

QDateTime Clock::now() {
    return installed ? installed->read() : QDateTime::currentDateTime();
}

int Clock::today() {
    // One reading serves year, month and day, so midnight cannot fall between them.
    const QDate d = now().date();
    return dateSerial(d.year(), d.month(), d.day());
}

QTime Clock::timeOfDay() {
    return now().time();
}

bool Clock::isSystemClock() {
    return installed == nullptr;
}

void Clock::install(Clock* clock) {
    installed = clock;
}

void Clock::remove(Clock* clock) {
    // A clock already replaced must not take out its successor.
    if (installed == clock)
        installed = nullptr;
}

} // namespace td
