/*
 * Sounds the system beep and paces callers by the wall clock while their events keep running.
 */
#include "platform/beep.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace td {

void systemBeep() {
    QApplication::beep();
}

bool waitForNextSecond(const QObject* guard) {
    constexpr int kSecondMarginMs = 5; // wake just after the second has turned
    const QPointer<const QObject> alive(guard);
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    // Checked again after each wake: the timer may fire early, or guard may have been deleted by
    // an event.
    while (alive && QDateTime::currentSecsSinceEpoch() == second) {
        QEventLoop loop;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // At 300 ms into a second this waits 700 + 5 ms.
        QTimer::singleShot(static_cast<int>(1000 - ms % 1000) + kSecondMarginMs, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    return !alive.isNull();
}

} // namespace td
