// The system beep, and the pace of a run of beeps: one a second.
#pragma once

class QObject;

namespace td {

void systemBeep();

// Waits, with events running, until the system clock shows the next second
// (a clock set meanwhile ends the wait too). False when guard was deleted
// while waiting.
[[nodiscard]] bool waitForNextSecond(const QObject* guard);

} // namespace td
