// Window test helpers.
#include "support/gui_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

namespace tdtest {

// The length is in whole frames, rounded down: 50 ms at 8000 makes 400 frames and 800 bytes of
// samples. The product is taken in 64 bits, since a long wave would overflow an int before the
// division.
QByteArray silentWav(int ms, int rate) {
    const auto frames = static_cast<quint32>(static_cast<qint64>(rate) * ms / 1000);
    const quint32 dataBytes = frames * 2;
    QByteArray b;
    auto le16 = [&b](quint16 v) {
        char r[2];
        qToLittleEndian(v, r);
        b.append(r, 2);
    };
    auto le32 = [&b](quint32 v) {
        char r[4];
        qToLittleEndian(v, r);
        b.append(r, 4);
    };
    b.append("RIFF");
    // The RIFF size leaves out its own eight leading bytes: 36 more header bytes, then the
    // samples.
    le32(36 + dataBytes);
    b.append("WAVEfmt ");
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(static_cast<quint32>(rate));
    le32(static_cast<quint32>(rate) * 2); // bytes a second
    le16(2);                              // block size
    le16(16);                             // bits
    b.append("data");
    le32(dataBytes);
    b.append(QByteArray(static_cast<int>(dataBytes), '\0'));
    return b;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A short write stops the run as well as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // The marker keeps a missing file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void pressKeys(QWidget* window, const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        // Looked up anew for each key, because the key before may have moved the focus.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            focus = window;
        QTest::keyClick(focus, key.key, key.modifiers);
    }
}

} // namespace tdtest
