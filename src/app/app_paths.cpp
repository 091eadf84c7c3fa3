// The choice of the data folder and its filling with the shipped files.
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
    in.exeDirHasSettings = QFileInfo(in.exeDir + "/NOTE.INI").isFile();
    in.xdgDataHome = envText("XDG_DATA_HOME");
    in.homeDir = QDir::homePath();
    return in;
}

QString resolveAppPath(const AppPathInputs& in) {
    if (!in.tallydayHome.isEmpty())
        return QDir::cleanPath(in.tallydayHome);
    if (in.exeDirHasSettings)
        return QDir::cleanPath(in.exeDir);
    // XDG: a relative XDG_DATA_HOME is invalid and is ignored.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = in.homeDir + "/.local/share";
    return QDir::cleanPath(base + "/tallyday");
}

QStringList shippedFileSources(const QString& exeDir) {
    QStringList sources;
    for (const QString& candidate : {exeDir, exeDir + QStringLiteral("/" TD_SHIPPED_FROM_BIN)}) {
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(clean).isDir() && !sources.contains(clean))
            sources << clean;
    }
    return sources;
}

void prepareAppFolder(const QString& appPath, const QStringList& sources) {
    QDir().mkpath(appPath + "/data");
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
