// Failed saves, told once per file.
#include "platform/save_failures.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <cstdio>

#include "platform/message_box.h"
#include "platform/native_text.h"
#include "storage/file_io.h"

namespace td {

namespace {

bool gBoxes = true;

QSet<QString>& toldFiles() {
    static QSet<QString> files;
    return files;
}

void onSaveFailed(const std::string& path, const std::string& reason, SaveReport report) {
    std::fprintf(stderr, "tallyday: could not save %s: %s\n", path.c_str(), reason.c_str());
    std::fflush(stderr);
    const QString file = fromNativePath(path);
    if (!gBoxes || report != SaveReport::failures || toldFiles().contains(file))
        return;
    toldFiles().insert(file);
    // Shown once the event at hand is done: a save runs deep inside a click or
    // a tick, where a box's own event loop must not start.
    const QString text = saveFailureText(file, QString::fromLocal8Bit(reason.c_str()));
    QTimer::singleShot(
        0, qApp, [text] { (void)showMessage(nullptr, text, MsgButtons::ok, MsgIcon::warning); });
}

} // namespace

void reportSaveFailures() {
    setSaveFailureReporter(onSaveFailed);
}

void setSaveFailureBoxes(bool on) {
    gBoxes = on;
}

QString saveFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Tallyday could not save the file") + "\r\r" + path + "\r\r" +
           QStringLiteral("(%1). The change stays in the program until it ends, but it is not "
                          "on disk. This message is shown once for this file.")
               .arg(reason);
}

} // namespace td
