// The command line's sync with a CalDAV server.
#include "app/sync_command.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include "app/app_paths.h"
#include "platform/clock.h"
#include "platform/single_instance.h"
#include "settings/settings.h"
#include "storage/file_io.h"
#include "sync/secret_store.h"
#include "sync/sync_engine.h"
#include "sync/sync_settings.h"

namespace td {

namespace {

// The temporary byte array made by toLocal8Bit lives until the whole call ends, so the pointer
// handed to fprintf stays valid while it prints.
void say(std::FILE* to, const QString& text) {
    std::fprintf(to, "tallyday: %s\n", text.toLocal8Bit().constData());
}

// The first line of the file TALLYDAY_SYNC_PASSWORD_FILE names, when the
// file is the user's own and nobody else may read it; why not in error.
std::optional<QString> passwordFromFile(const QString& path, QString& error) {
    const QFileInfo info(path);
    // A path that does not exist also fails isFile, so it gets the same message as a file of
    // another user.
    if (!info.isFile() || info.ownerId() != ::getuid()) {
        error = QStringLiteral("%1 is no file of your own").arg(path);
        return std::nullopt;
    }
    // Write access for others counts as well as read access: modes 600 and 400 pass, while 640 and
    // 620 are both refused with this message.
    if (info.permissions() &
        (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)) {
        error = QStringLiteral("%1 may be read by others: make it readable by you alone "
                               "(chmod 600)")
                    .arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read").arg(path);
        return std::nullopt;
    }
    // At most 4096 bytes are taken, and nothing after the first line is used.
    QByteArray line = file.readLine(4096);
    // Strips the line ending in either style, so "abc\r\n" gives "abc"; spaces stay, as they may
    // belong to the password. An empty file gives an empty password, not nullopt.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace

// Settings and the lock are checked first, then the password is found, and run starts the sync,
// whose finished signal sets the exit status and ends the event loop.
int runSyncFromCommandLine(int argc, char** argv) {
    // Qt Core and Network only: no display is needed.
    QCoreApplication core(argc, argv);
    const QString appPath = resolveAppPath(currentAppPathInputs());
    const std::string path = appPath.toStdString();
    const SyncSettings settings = readSyncSettings(path);
    if (!syncConfigured(settings)) {
        say(stderr, QStringLiteral("no CalDAV server is set for %1: set one in the calendar's "
                                   "Options, Sync...")
                        .arg(appPath));
        return 1;
    }
    // Held to the end: the program started meanwhile waits its turn.
    SingleInstance instance;
    // Only another copy on this folder stops the sync; any other outcome of the lock lets it go
    // on.
    if (instance.tryLock(appPath).outcome == SingleInstance::Outcome::anotherCopy) {
        say(stderr, QStringLiteral("Tallyday is running on %1 and syncs by itself; end it to "
                                   "sync from the command line")
                        .arg(appPath));
        return 1;
    }
    const QUrl server = dav::serverUrlFromText(QString::fromStdString(settings.server));
    const QString user = QString::fromStdString(settings.user);

    // Starts as failure, so leaving the event loop without a finished sync, as when no password is
    // found, returns 1.
    int status = 1;
    // Shared by both password sources. It captures locals by reference, which holds because the
    // event loop runs inside this same function.
    auto run = [&](const QString& password) {
        SettingsBlock block{};
        loadSettings(block, joinPath(path, kSettingsFileName));
        sync::SyncOptions options;
        options.zone = sync::systemZone();
        options.today = Clock::today();
        options.toDoOption = block.toDoOption;
        // A collection kept as a path such as /dav/cal/ takes its scheme and host from the server;
        // a full URL is used as it stands.
        const QUrl collection = server.resolved(QUrl(QString::fromStdString(settings.collection)));
        // Owned by core, so it outlives this lambda and is deleted when core goes at the end of
        // the function.
        auto* sync = new sync::SyncRun(sync::dataFolderOf(path), collection,
                                       dav::Account{server, user, password}, options, &core);
        QObject::connect(sync, &sync::SyncRun::finished, &core,
                         [&status](const sync::SyncReport& report) {
                             if (report.ok)
                                 std::printf("%s\n", report.summary().toLocal8Bit().constData());
                             else
                                 say(stderr, report.summary());
                             // A sync that ran through but reports problems prints its summary to
                             // stdout and still returns 1.
                             status = report.ok && report.problems.isEmpty() ? 0 : 1;
                             QCoreApplication::exit();
                         });
        sync->start();
    };

    const QString passwordFile = qEnvironmentVariable("TALLYDAY_SYNC_PASSWORD_FILE");
    KeychainSecretStore keychain;
    // Unset and empty mean the same here. Once a file is named the keychain is not asked, even
    // when the file is refused.
    if (!passwordFile.isEmpty()) {
        QString error;
        const std::optional<QString> password = passwordFromFile(passwordFile, error);
        if (!password) {
            say(stderr, error);
            return 1;
        }
        run(*password);
    } else {
        keychain.read(secretKeyFor(user, server.toString()), [&](std::optional<QString> password,
                                                                 QString error) {
            if (!password) {
                // No password with an empty error means that none is stored, which gets its own
                // hint.
                say(stderr, !error.isEmpty() ? error
                                             : QStringLiteral("no password is kept for %1: "
                                                              "enter it in the Sync window")
                                                   .arg(user));
                QCoreApplication::exit();
                return;
            }
            run(*password);
        });
    }
    // The loop's own return value is ignored; the result travels in status.
    QCoreApplication::exec();
    return status;
}

} // namespace td
