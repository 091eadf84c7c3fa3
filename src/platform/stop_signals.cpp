// Stop signals through a pipe into the event loop.
#include "platform/stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <semaphore>
#include <thread>
#include <unistd.h>

#include "platform/window_places.h"
#include "platform/x11_atoms.h"

namespace td {

namespace {

constexpr std::array<int, 3> kStopSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end, the only thing the handler touches.
std::atomic<int> gWriteFd{-1};
std::array<struct sigaction, kStopSignals.size()> gEarlier{};

extern "C" void onStopSignal(int signalNumber) {
    // Only async-signal-safe calls here: one write, and errno as it was.
    const int savedErrno = errno;
    const int fd = gWriteFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request to stop; one more adds nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// The saves to run when the X server has gone, and what they need. Never
// freed: the exit handler may run after the program's other statics are gone.
std::function<void()>* gDisplaySaves = nullptr;
std::atomic<xcb_connection_t*> gConnection{nullptr};
std::thread::id gProgramThread;
std::atomic<bool> gDisplaySavesRan{false};
std::atomic<bool> gOnWayland{false};
QtMessageHandler gEarlierHandler = nullptr;

// Only asked on the program's own thread, where the toolkit ends the process.
bool displayLost() {
    if (std::this_thread::get_id() != gProgramThread)
        return false;
    xcb_connection_t* connection = gConnection.load();
    return connection && xcb_connection_has_error(connection) != 0;
}

void runDisplaySaves() {
    if (gDisplaySavesRan.exchange(true))
        return;
    if (gDisplaySaves && *gDisplaySaves)
        (*gDisplaySaves)();
}

// Qt's Wayland client says so in these words, on whichever thread read the
// connection, then ends the process at once (_exit: no exit handler runs).
bool waylandConnectionLost(const QString& message) {
    return gOnWayland.load() &&
           (message.startsWith(QLatin1String("The Wayland connection broke")) ||
            message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

// The toolkit says that the connection broke right before it ends the
// process; the saves come first, then the process ends as the toolkit would.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gEarlierHandler)
        gEarlierHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    const bool waylandLost = waylandConnectionLost(message);
    if (!displayLost() && !waylandLost)
        return;
    if (waylandLost && std::this_thread::get_id() != gProgramThread) {
        // The saves belong to the program's thread: this one waits for them
        // there, a few seconds at most, should that thread be held up by the
        // broken connection itself.
        auto done = std::make_shared<std::binary_semaphore>(0);
        QMetaObject::invokeMethod(
            qApp,
            [done] {
                runDisplaySaves();
                done->release();
            },
            Qt::QueuedConnection);
        (void)done->try_acquire_for(std::chrono::seconds(5)); // either way the process ends
        std::fflush(nullptr);
        std::_Exit(1);
    }
    runDisplaySaves();
    std::fflush(nullptr);
    std::_Exit(1);
}

extern "C" void atProgramExit() {
    if (displayLost())
        runDisplaySaves();
}

} // namespace

void saveWhenDisplayLost(std::function<void()> saves) {
    xcb_connection_t* connection = x11Connection();
    const bool wayland = onWayland();
    if (!connection && !wayland)
        return;
    gProgramThread = std::this_thread::get_id();
    gConnection.store(connection);
    gOnWayland.store(wayland);
    if (!gDisplaySaves) {
        gDisplaySaves = new std::function<void()>;
        gEarlierHandler = qInstallMessageHandler(onMessage);
        std::atexit(atProgramExit);
        // The application going first closes the connection: nothing is
        // asked of it from then on.
        qAddPostRoutine([] {
            gConnection.store(nullptr);
            gOnWayland.store(false);
        });
    }
    *gDisplaySaves = std::move(saves);
}

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    int fds[2];
    if (gWriteFd.load() >= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    gWriteFd.store(fds[1]);

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // While one is handled the others wait; interrupted calls go on.
    for (int s : kStopSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &gEarlier[i]);

    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPipe);
}

StopSignals::~StopSignals() {
    if (readFd_ < 0)
        return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &gEarlier[i], nullptr);
    delete notifier_;
    const int writeFd = gWriteFd.exchange(-1);
    ::close(writeFd);
    ::close(readFd_);
}

void StopSignals::readPipe() {
    // Several signals at once are one request; the first names it.
    int first = 0;
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(readFd_, bytes, sizeof bytes)) > 0)
        if (first == 0)
            first = bytes[0];
    if (first != 0)
        emit stopRequested(first);
}

} // namespace td
