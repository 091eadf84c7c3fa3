// tallyday-sound FILE: plays one sound file through Qt Multimedia and ends
// when it has played. The resident program starts it for every playback, so
// that it never carries the multimedia libraries, their threads or their
// memory between two alarms. Exit status: 0 played to the end, 2 the file or
// the backend refused it, 3 no audio device, 64 no file named.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 64;
    if (QMediaDevices::audioOutputs().isEmpty())
        return 3;
    QMediaPlayer player;
    QAudioOutput output(QMediaDevices::defaultAudioOutput());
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
    player.setSource(QUrl::fromLocalFile(QFileInfo(args.at(1)).absoluteFilePath()));
    player.play();
    return QCoreApplication::exec();
}
