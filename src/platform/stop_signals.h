// The system's requests to stop (SIGTERM at log-out and shutdown, SIGHUP when
// the terminal goes, SIGINT from Ctrl+C) as a Qt signal on the program's
// thread, so that the program saves before it ends. The signal handler only
// writes the signal's number into a pipe; a socket notifier on the other end
// reads it in the event loop. Nothing polls: the pipe is one more descriptor
// the event loop waits on.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace td {

class StopSignals : public QObject {
    Q_OBJECT
public:
    // Catches the three signals for the life of this object; one object at a
    // time. Where no pipe can be made the signals keep their default effect.
    explicit StopSignals(QObject* parent = nullptr);
    // Gives the signals back their earlier handling.
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool catching() const { return notifier_ != nullptr; }

signals:
    // One of the signals came (its number); the program is asked to stop.
    void stopRequested(int signalNumber);

private:
    void readPipe();

    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

// The X server going away (the session ends without a session manager, or
// the server dies): the toolkit warns that its connection broke and ends the
// process with status 1 at once. From this call on, saves runs once first, on
// the program's thread, when that warning comes (or, should the warning not
// come through, as the process exits); the process then ends with status 1.
// saves must not talk to the X server: it is gone. Under Wayland the same
// for the compositor going away: Qt's Wayland client warns that its
// connection broke and ends the process at once; the saves run first on that
// warning. Nothing happens on other platforms.
void saveWhenDisplayLost(std::function<void()> saves);

} // namespace td
