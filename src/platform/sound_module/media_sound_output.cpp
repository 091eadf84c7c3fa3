// The sound module: plays through Qt Multimedia (GStreamer on Debian).
#include "platform/sound_output.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace {

class MediaSoundOutput : public td::SoundOutput {
public:
    ~MediaSoundOutput() override { stop(); }

    void play(const QString& absolutePath, Events events) override {
        stop();
        if (QMediaDevices::audioOutputs().isEmpty()) {
            if (events.failed)
                events.failed();
            return;
        }
        // A fresh pipeline for every playback: Qt 6.4's GStreamer player stays
        // silent when a finished source is played again, and no audio pipeline
        // stays open between sounds.
        auto* player = new QMediaPlayer;
        player->setAudioOutput(new QAudioOutput(QMediaDevices::defaultAudioOutput(), player));
        player_ = player;
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [events](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia && events.ended)
                                 events.ended();
                             else if (s == QMediaPlayer::InvalidMedia && events.failed)
                                 events.failed();
                         });
        QObject::connect(player, &QMediaPlayer::durationChanged, player, [events](qint64 ms) {
            if (ms > 0 && events.durationKnown)
                events.durationKnown(ms);
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [events](QMediaPlayer::Error error) {
                             if (error != QMediaPlayer::NoError && events.failed)
                                 events.failed();
                         });
        player->setSource(QUrl::fromLocalFile(absolutePath));
        // A source the backend refused at once may have stopped this playback already.
        if (player_)
            player_->play();
    }

    void stop() override {
        if (!player_)
            return;
        // Deleted later: this may run inside one of the player's own signals.
        player_->disconnect();
        player_->stop();
        player_->deleteLater();
        player_ = nullptr;
    }

private:
    QPointer<QMediaPlayer> player_;
};

} // namespace

extern "C" Q_DECL_EXPORT td::SoundOutput* tallydayCreateSoundOutput() {
    return new MediaSoundOutput;
}
