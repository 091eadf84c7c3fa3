// The choice of the data folder and its filling with the shipped files.
#include "app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>
#include <string>
#include <vector>

#include "platform/native_text.h"
#include "storage/file_io.h"

namespace td {

namespace {

// The shipped files and folders, by the names the program opens them with.
const QStringList kShippedEntries = {"wave", "data", "pics", "VeyPics", "readme.txt"};

// The record, in the data folder, of the shipped files it has been given: one
// path below the data folder per line.
constexpr const char* kGivenRecord = ".shipped";

QString envText(const char* name) {
    return qEnvironmentVariable(name);
}

struct ShippedFile {
    QString from;     // in the install
    QString relative; // below the data folder, "/" between the names
};

// Every file below from (or from itself, a file), named below relative.
void gatherShipped(const QString& from, const QString& relative, std::vector<ShippedFile>& out) {
    const QFileInfo src(from);
    if (src.isFile()) {
        out.push_back({from, relative});
        return;
    }
    if (!src.isDir())
        return;
    const QDir dir(from);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink() && entry.isDir())
            continue; // a link to a folder could lead in a circle
        gatherShipped(entry.filePath(), relative + "/" + entry.fileName(), out);
    }
}

std::set<std::string> readGivenRecord(const std::string& file) {
    std::set<std::string> given;
    const std::string text = readFile(file).value_or(std::string());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            given.insert(std::move(line));
        pos = end + 1;
    }
    return given;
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
    std::vector<ShippedFile> shipped;
    for (const QString& entry : kShippedEntries) {
        for (const QString& source : sources) {
            if (QFileInfo(source).canonicalFilePath() == target)
                continue;
            const QString from = source + "/" + entry;
            if (!QFileInfo::exists(from))
                continue;
            gatherShipped(from, entry, shipped);
            break;
        }
    }

    const std::string app = nativePath(appPath);
    const std::string recordFile = joinPath(app, kGivenRecord);
    std::set<std::string> given = readGivenRecord(recordFile);
    bool changed = false;
    for (const ShippedFile& file : shipped) {
        const std::string relative = nativePath(file.relative);
        if (given.count(relative) != 0)
            continue; // given once; a file the user removed stays removed
        const std::string to = joinPath(app, relative);
        // A file of that name the user already has counts as given: it is
        // never overwritten, and never brought back once removed.
        if (!nameTaken(to)) {
            QDir().mkpath(QFileInfo(appPath + "/" + file.relative).path());
            // Sample and shipped files are small; the bound only guards
            // against a special file posing as one. A new file follows the
            // umask, as every file the program makes.
            const auto bytes = readFile(nativePath(file.from), 64u << 20);
            if (!bytes || !writeFileAtomic(to, *bytes, SaveReport::quiet))
                continue; // tried again at the next start
        }
        given.insert(relative);
        changed = true;
    }
    if (!changed)
        return;
    std::string text;
    for (const std::string& relative : given)
        text += relative + "\r\n";
    // A record that cannot be written costs nothing but a second copy of
    // what is missing at the next start.
    (void)writeFileAtomic(recordFile, text, SaveReport::quiet);
}

} // namespace td
