// tallyday-sound FILE: plays one sound file through Qt Multimedia and ends
// when it has played. The resident program starts it for every playback, so
// that it never carries the multimedia libraries, their threads or their
// memory between two alarms. Exit status: 0 played to the end, 2 the file or
// the backend refused it, 3 no audio device (or the sound server went away),
// 4 the program that started it is gone, 64 no file named.
//
// It never outlives its program: the kernel ends it when its parent ends, and
// a parent that was gone before that was asked (TALLYDAY_SOUND_PARENT names
// the PID the program expects as parent) ends it at once. A sound server that
// goes away, a playback that stops moving or a backend that hangs ends it too.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kParentGone = 4;
constexpr int kNoDevice = 3;
// A playback whose position has not moved for this long has lost its server.
constexpr int kStalledChecks = 15;
// A playback that never began is given longer: a loaded machine starts slowly.
constexpr int kNeverStartedChecks = 60;
constexpr int kCheckMs = 1000;

// Beats of the main thread's check, counted by the watchdog thread.
std::atomic<int> mainBeats{0};
// The multimedia backend can hang in a lock when its sound server goes, and
// with it the main thread's timers: a thread of its own then ends the helper.
constexpr int kHungSeconds = 20;

bool parentGone();

void watchFromAside() {
    std::thread([] {
        int lastBeat = -1;
        int quiet = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (parentGone())
                _exit(kParentGone);
            const int beat = mainBeats.load();
            quiet = beat == lastBeat ? quiet + 1 : 0;
            lastBeat = beat;
            if (quiet >= kHungSeconds)
                _exit(kNoDevice);
        }
    }).detach();
}

bool parentGone() {
    const QByteArray expected = qgetenv("TALLYDAY_SOUND_PARENT");
    if (!expected.isEmpty())
        return QByteArray::number(qint64(getppid())) != expected;
    return getppid() == 1;
}

} // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (parentGone())
        return kParentGone;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 64;
    if (QMediaDevices::audioOutputs().isEmpty())
        return kNoDevice;
    QMediaPlayer player;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioOutput output(device);
    player.setAudioOutput(&output);
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &app,
                     [](QMediaPlayer::MediaStatus s) {
                         if (s == QMediaPlayer::EndOfMedia)
                             QCoreApplication::exit(0);
                         else if (s == QMediaPlayer::InvalidMedia)
                             QCoreApplication::exit(2);
                     });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &app, [](QMediaPlayer::Error e) {
        if (e != QMediaPlayer::NoError)
            QCoreApplication::exit(2);
    });
    QMediaDevices devices;
    QObject::connect(&devices, &QMediaDevices::audioOutputsChanged, &app, [device] {
        if (!QMediaDevices::audioOutputs().contains(device))
            QCoreApplication::exit(kNoDevice);
    });
    // The sound server going away does not always reach the player as an
    // error: a playback that no longer moves ends the helper as well.
    QTimer watch;
    qint64 lastPosition = -1;
    int still = 0;
    bool moved = false;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        ++mainBeats;
        if (parentGone()) {
            QCoreApplication::exit(kParentGone);
            return;
        }
        const qint64 position = player.position();
        if (position > 0)
            moved = true;
        const bool playing = player.playbackState() == QMediaPlayer::PlayingState;
        still = (playing && position == lastPosition) ? still + 1 : 0;
        lastPosition = position;
        if (still >= (moved ? kStalledChecks : kNeverStartedChecks))
            QCoreApplication::exit(kNoDevice);
    });
    watch.start(kCheckMs);
    watchFromAside();
    player.setSource(QUrl::fromLocalFile(QFileInfo(args.at(1)).absoluteFilePath()));
    player.play();
    return QCoreApplication::exec();
}
