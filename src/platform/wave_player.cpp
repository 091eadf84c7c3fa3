#include "platform/wave_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <climits>
#include <cstring>

namespace td {

namespace {

// A player that says nothing gets this much time beyond the file's length before the end is
// reported anyway (slow audio servers start late; a hung one must not stop a repeat).
constexpr int kWatchdogSlackMs = 3000;
// RIFF files hold few chunks before "data"; stop looking after this many.
constexpr int kMaxChunks = 64;

quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

} // namespace

WavePlayer::WavePlayer(QObject* parent) : QObject(parent) {
    endTimer_ = new QTimer(this);
    endTimer_->setSingleShot(true);
    endTimer_->setTimerType(Qt::PreciseTimer);
    connect(endTimer_, &QTimer::timeout, this, &WavePlayer::finish);
}

// The helpers still playing, or killed and not yet reaped, end with the
// player: asked first, then killed, and waited for, so that none outlives it.
WavePlayer::~WavePlayer() {
    const auto processes = findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* process : processes) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning)
            process->terminate();
    }
    for (QProcess* process : processes) {
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(500)) {
            process->kill();
            process->waitForFinished(500);
        }
    }
}

int WavePlayer::wavDurationMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 fileSize = file.size();
    char header[12];
    if (file.read(header, 12) != 12 || memcmp(header, "RIFF", 4) != 0 ||
        memcmp(header + 8, "WAVE", 4) != 0)
        return -1;
    quint32 byteRate = 0;
    qint64 pos = 12;
    for (int i = 0; i < kMaxChunks && pos + 8 <= fileSize; ++i) {
        char chunk[8];
        if (!file.seek(pos) || file.read(chunk, 8) != 8)
            return -1;
        const quint32 size = le32(chunk + 4);
        const qint64 body = pos + 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || file.read(fmt, 16) != 16)
                return -1;
            byteRate = le32(fmt + 8);
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0)
                return -1;
            // A header written before the recording ended may claim more than the file holds.
            const qint64 dataBytes = qMin<qint64>(size, fileSize - body);
            return int(qMin<qint64>(dataBytes * 1000 / byteRate, INT_MAX));
        }
        pos = body + size + (size & 1); // chunks are padded to an even length
    }
    return -1;
}

QString WavePlayer::soundHelper() {
    // Beside the program in the build tree, in <prefix>/libexec/tallyday
    // beside <prefix>/bin in an install, else in the build tree's program
    // folder, where the tests find it.
    static const QString helper = [] {
        const QString exeDir = QCoreApplication::applicationDirPath();
        for (const QString& dir : {exeDir, exeDir + QStringLiteral("/" TD_SOUND_HELPER_FROM_BIN),
                                   QStringLiteral(TD_SOUND_HELPER_DIR)}) {
            const QFileInfo info(QDir(dir).filePath(QStringLiteral("tallyday-sound")));
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
        return QString();
    }();
    return helper;
}

void WavePlayer::startPlayer(const QString& absolutePath) {
    const QString helper = soundHelper();
    if (helper.isEmpty()) {
        startFallback(lengthMs_);
        return;
    }
    // Each playback is a short-lived helper process: the resident program
    // never loads the sound libraries, so it keeps no sound server's
    // connection, audio threads or their memory between two alarms.
    auto* process = new QProcess(this);
    process_ = process;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus st) {
        if (process != process_ || !playing_ || fallback_)
            return;
        if (st == QProcess::NormalExit && code == 0)
            finish();
        else // no audio device, or the file refused: the end is timed instead
            startFallback(lengthMs_ - int(started_.elapsed()));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && process == process_ && playing_ && !fallback_)
            startFallback(lengthMs_ - int(started_.elapsed()));
    });
    // The helper ends by itself once this program is gone; it checks that
    // its parent is still this program when it starts.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLYDAY_SOUND_PARENT"),
                       QString::number(QCoreApplication::applicationPid()));
    process->setProcessEnvironment(environment);
    process->start(helper, {absolutePath});
}

void WavePlayer::discardPlayer() {
    if (!process_)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    // This may run inside the process's own signal: it goes once it has ended.
    process->disconnect(this);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        process->kill();
}

void WavePlayer::setFile(const QString& path) {
    stop();
    file_ = path;
    if (path.isEmpty())
        return;
    playing_ = true;
    lengthMs_ = wavDurationMs(path);
    started_.start();
    if (!QFileInfo(path).isFile()) {
        startFallback(lengthMs_);
        return;
    }
    startPlayer(QFileInfo(path).absoluteFilePath());
    if (!fallback_ && lengthMs_ >= 0)
        endTimer_->start(lengthMs_ + kWatchdogSlackMs);
}

void WavePlayer::stop() {
    endTimer_->stop();
    playing_ = false;
    fallback_ = false;
    discardPlayer();
}

void WavePlayer::startFallback(int remainingMs) {
    fallback_ = true;
    discardPlayer();
    endTimer_->start(qMax(0, remainingMs));
}

void WavePlayer::finish() {
    if (!playing_)
        return;
    endTimer_->stop();
    playing_ = false;
    fallback_ = false;
    discardPlayer();
    if (finishedNotify_)
        emit playFinished();
}

} // namespace td
