#include "platform/wave_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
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

void WavePlayer::startPlayer(const QUrl& url) {
    // A fresh pipeline for every playback: Qt 6.4's GStreamer player stays silent when a
    // finished source is played again, and a resident program keeps no audio pipeline open
    // between sounds.
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(QMediaDevices::defaultAudioOutput(), player_);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (playing_ && !fallback_ && s == QMediaPlayer::EndOfMedia)
            finish();
        else if (playing_ && !fallback_ && s == QMediaPlayer::InvalidMedia)
            startFallback(lengthMs_ - int(started_.elapsed()));
    });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // Files without a readable WAV header learn their length from the player.
        if (playing_ && !fallback_ && lengthMs_ < 0 && duration > 0) {
            lengthMs_ = int(qMin<qint64>(duration, INT_MAX - kWatchdogSlackMs));
            endTimer_->start(qMax(0, lengthMs_ - int(started_.elapsed())) + kWatchdogSlackMs);
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (playing_ && !fallback_ && error != QMediaPlayer::NoError)
            startFallback(lengthMs_ - int(started_.elapsed()));
    });
    player_->setSource(url);
    // A source the backend refuses at once has already switched to the fallback.
    if (player_)
        player_->play();
}

void WavePlayer::discardPlayer() {
    if (!player_)
        return;
    // Deleted later: this may run inside one of the player's own signals.
    player_->disconnect(this);
    player_->stop();
    player_->deleteLater();
    player_ = nullptr;
    output_ = nullptr;
}

void WavePlayer::setFile(const QString& path) {
    stop();
    file_ = path;
    if (path.isEmpty())
        return;
    playing_ = true;
    lengthMs_ = wavDurationMs(path);
    started_.start();
    if (!QFileInfo(path).isFile() || QMediaDevices::audioOutputs().isEmpty()) {
        startFallback(lengthMs_);
        return;
    }
    startPlayer(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
