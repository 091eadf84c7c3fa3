#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace td {

namespace {

QString lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

QString canonicalFolder(const QString& appPath) {
    const QFileInfo info(appPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

SingleInstance::~SingleInstance() {
    release();
}

QString SingleInstance::lockFilePath(const QString& appPath) {
    return canonicalFolder(appPath) + QStringLiteral("/.tallyday.lock");
}

QString SingleInstance::fallbackLockFilePath(const QString& appPath) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(appPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(20);
    return lockFolder() + QStringLiteral("/tallyday-%1-%2.lock")
                              .arg(static_cast<qulonglong>(::getuid()))
                              .arg(QString::fromLatin1(hash));
}

bool SingleInstance::tryLock(const QString& appPath) {
    release();
    // flock needs no write access: opened for reading, a lock file made by one
    // user can be taken by any other on a shared folder. Only a regular file
    // serves; anything else in its place counts as no place for a lock.
    const auto open = [](const QString& file) {
        const int fd = ::open(QFile::encodeName(file).constData(),
                              O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    int fd = open(lockFilePath(appPath));
    if (fd < 0)
        fd = open(fallbackLockFilePath(appPath));
    if (fd < 0)
        return true; // no place for a lock: run rather than refuse to start
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstance::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace td
