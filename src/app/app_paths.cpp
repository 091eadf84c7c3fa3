// The choice of the program's folder and its first-start filling.
#include "app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace td {

namespace {

// The shipped files and folders, by the names the program opens them with.
const QStringList kShippedEntries = {"wave", "data", "pics", "VeyPics", "readme.txt"};

QString envText(const char* name) {
    return qEnvironmentVariable(name);
}

void copyMissing(const QString& from, const QString& to) {
    const QFileInfo src(from);
    if (src.isFile()) {
        if (!QFileInfo::exists(to))
            QFile::copy(from, to);
        return;
    }
    if (!src.isDir())
        return;
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink() && entry.isDir())
            continue; // a link to a folder could lead in a circle
        copyMissing(entry.filePath(), to + "/" + entry.fileName());
    }
}

} // namespace

AppPathInputs currentAppPathInputs() {
    AppPathInputs in;
    in.tallydayHome = envText("TALLYDAY_HOME");
    in.exeDir = QCoreApplication::applicationDirPath();
    in.exeDirWritable = QFileInfo(in.exeDir).isWritable();
    in.xdgDataHome = envText("XDG_DATA_HOME");
    in.homeDir = QDir::homePath();
    return in;
}

bool usesPerUserFolder(const AppPathInputs& in) {
    return in.tallydayHome.isEmpty() && !in.exeDirWritable;
}

QString resolveAppPath(const AppPathInputs& in) {
    if (!in.tallydayHome.isEmpty())
        return QDir::cleanPath(in.tallydayHome);
    if (in.exeDirWritable)
        return QDir::cleanPath(in.exeDir);
    // XDG: a relative XDG_DATA_HOME is invalid and is ignored.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = in.homeDir + "/.local/share";
    return QDir::cleanPath(base + "/tallyday");
}

QStringList shippedFileSources(const QString& exeDir) {
    QStringList sources;
    for (const QString& candidate : {exeDir, exeDir + "/../share/tallyday"}) {
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(clean).isDir() && !sources.contains(clean))
            sources << clean;
    }
    return sources;
}

void prepareAppFolder(const QString& appPath, const QStringList& sources, bool fillFromShipped) {
    QDir().mkpath(appPath + "/data");
    if (!fillFromShipped)
        return;
    const QString target = QFileInfo(appPath).canonicalFilePath();
    for (const QString& entry : kShippedEntries) {
        for (const QString& source : sources) {
            if (QFileInfo(source).canonicalFilePath() == target)
                continue;
            const QString from = source + "/" + entry;
            if (!QFileInfo::exists(from))
                continue;
            copyMissing(from, appPath + "/" + entry);
            break;
        }
    }
}

} // namespace td
