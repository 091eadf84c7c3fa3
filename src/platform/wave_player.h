// The wave player: plays one sound file at a time (each in a short-lived helper process that
// plays it through the desktop's sound server) and reports the end of each playback. Without an
// audio device, or when the player fails, the end is still reported after the file's length, so
// callers that repeat a sound behave the same everywhere.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QProcess;
class QTimer;

namespace td {

class WavePlayer : public QObject {
    Q_OBJECT
public:
    explicit WavePlayer(QObject* parent = nullptr);
    ~WavePlayer() override;

    // Plays the file from its start, replacing a playback under way; an empty path stops.
    void setFile(const QString& path);
    QString file() const { return file_; }
    void stop();
    void setFinishedNotify(bool on) { finishedNotify_ = on; }
    bool finishedNotify() const { return finishedNotify_; }
    bool isPlaying() const { return playing_; }
    // True while the end is being timed from the file's length rather than by the player.
    bool usesFallback() const { return fallback_; }

    // Length of a RIFF/WAVE file from its header; -1 when unreadable.
    static int wavDurationMs(const QString& path);

signals:
    void playFinished();

private:
    // The helper program that plays one file; empty when it is missing (the
    // end is then timed from the file's length).
    static QString soundHelper();
    void startPlayer(const QString& absolutePath);
    void discardPlayer();
    void startFallback(int remainingMs);
    void finish();

    QProcess* process_ = nullptr;
    QTimer* endTimer_ = nullptr;
    QElapsedTimer started_;
    QString file_;
    int lengthMs_ = -1;
    bool finishedNotify_ = false;
    bool playing_ = false;
    bool fallback_ = false;
};

} // namespace td
