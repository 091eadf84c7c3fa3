/*
 * Resolves a sound's name to a path, trying the exact spelling first and listing the folder only
 * when that fails.
 */
#include "platform/sound_files.h"

#include "platform/native_text.h"

#include <QDir>

namespace td {

QString soundFile(const QString& wavePath, const QString& name) {
    const QString exact = wavePath + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    // Without Hidden, names starting with a dot would be left out of the listing.
    const QStringList entries = QDir(wavePath).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return wavePath + QLatin1Char('/') + entry;
    }
    // No regular file was found under this path, so callers can't take a returned path as proof
    // the sound exists.
    return exact;
}

QString waveSound(const std::string& wavePath, const QString& name) {
    return soundFile(fromNativePath(wavePath), name);
}

} // namespace td
