#include "platform/wave_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <QtEndian>

#include "platform/sound_output.h"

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

WavePlayer::~WavePlayer() = default;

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

SoundOutput* WavePlayer::output() {
    if (outputLoaded_)
        return output_.get();
    outputLoaded_ = true;
    // Beside the program (build and install tree alike), else in the build
    // tree's program folder, where the tests find it.
    static SoundOutputFactory factory = [] () -> SoundOutputFactory {
        for (const QString& dir : {QCoreApplication::applicationDirPath(),
                                   QStringLiteral(TD_SOUND_MODULE_DIR)}) {
            QLibrary module(QDir(dir).filePath(QString::fromLatin1(kSoundModuleName)));
            if (auto f = reinterpret_cast<SoundOutputFactory>(
                    module.resolve(kSoundOutputFactorySymbol)))
                return f; // the module stays loaded for the rest of the run
        }
        return nullptr;
    }();
    if (factory)
        output_.reset(factory());
    return output_.get();
}

void WavePlayer::startPlayer(const QString& absolutePath) {
    SoundOutput* out = output();
    if (!out) {
        startFallback(lengthMs_);
        return;
    }
    SoundOutput::Events events;
    events.ended = [this] {
        if (playing_ && !fallback_)
            finish();
    };
    events.failed = [this] {
        if (playing_ && !fallback_)
            startFallback(lengthMs_ - int(started_.elapsed()));
    };
    events.durationKnown = [this](qint64 duration) {
        // Files without a readable WAV header learn their length from the player.
        if (playing_ && !fallback_ && lengthMs_ < 0) {
            lengthMs_ = int(qMin<qint64>(duration, INT_MAX - kWatchdogSlackMs));
            endTimer_->start(qMax(0, lengthMs_ - int(started_.elapsed())) + kWatchdogSlackMs);
        }
    };
    out->play(absolutePath, std::move(events));
}

void WavePlayer::discardPlayer() {
    if (output_)
        output_->stop();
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
