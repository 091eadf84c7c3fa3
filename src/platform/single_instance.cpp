#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace td {

namespace {

QString canonicalFolder(const QString& appPath) {
    const QFileInfo info(appPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// An open file descriptor of a regular file, or -1 with errno set.
int keepIfRegular(int fd) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

// The lock file inside the data folder. flock needs no write access: opened for reading, a lock
// file made by one user can be taken by any other on a shared folder, so it is made readable by
// all whatever the umask. An existing file is opened without O_CREAT, which a folder that others
// may write (sticky, with protected regular files) refuses for another user's file.
int openFolderLock(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), kFlags);
        if (fd >= 0 || errno != ENOENT)
            return keepIfRegular(fd);
        const int made = ::open(name.constData(), kFlags | O_CREAT | O_EXCL, 0644);
        if (made >= 0) {
            ::fchmod(made, 0644);
            return keepIfRegular(made);
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

int openOwnLock(const QString& file) {
    return keepIfRegular(::open(QFile::encodeName(file).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
}

// 0 when taken, EWOULDBLOCK when another holds it, another error number otherwise.
int lockFile(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace

SingleInstance::SingleInstance(QStringList lockFolders) : lockFolders_(std::move(lockFolders)) {}

SingleInstance::~SingleInstance() {
    release();
}

QString SingleInstance::lockFilePath(const QString& appPath) {
    return canonicalFolder(appPath) + QStringLiteral("/.tallyday.lock");
}

QString SingleInstance::fallbackLockFilePath(const QString& lockFolder, const QString& appPath) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(appPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return lockFolder + QStringLiteral("/tallyday-%1.lock").arg(QString::fromLatin1(hash));
}

QStringList SingleInstance::defaultLockFolders() {
    const QString uid = QString::number(static_cast<qulonglong>(::geteuid()));
    QStringList folders;
    const QString session = QStringLiteral("/run/user/") + uid;
    if (QFileInfo::exists(session))
        folders << session;
    folders << QStringLiteral("/tmp/tallyday-") + uid;
    return folders;
}

QString SingleInstance::lockFolderRefusal(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return folder + QStringLiteral(" cannot be made: ") + errorText(errno);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return folder + QStringLiteral(": ") + errorText(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + QStringLiteral(" is not a folder");
    if (st.st_uid != ::geteuid())
        return folder + QStringLiteral(" belongs to another user");
    if ((st.st_mode & 022) != 0)
        return folder + QStringLiteral(" may be written by other users");
    return {};
}

SingleInstance::Result SingleInstance::tryLock(const QString& appPath) {
    release();
    Result result;
    const auto busy = [this, &result] {
        release();
        result.outcome = Outcome::anotherCopy;
        result.reason.clear();
        return result;
    };

    const QString inFolder = lockFilePath(appPath);
    const int fd = openFolderLock(inFolder);
    if (fd >= 0) {
        const int error = lockFile(fd);
        if (error == 0) {
            fds_.push_back(fd);
            result.outcome = Outcome::locked;
            return result;
        }
        ::close(fd);
        if (error == EWOULDBLOCK)
            return busy();
        result.reason = inFolder + QStringLiteral(": ") + errorText(error);
    } else {
        result.reason = inFolder + QStringLiteral(": ") + errorText(errno);
    }

    // The lock is taken in every lock folder that serves, so that two starts of the user meet in
    // at least one of them even when one start sees a folder the other does not.
    for (const QString& folder : lockFolders_) {
        if (const QString why = lockFolderRefusal(folder); !why.isEmpty()) {
            result.reason += QStringLiteral("; ") + why;
            continue;
        }
        const QString file = fallbackLockFilePath(folder, appPath);
        const int own = openOwnLock(file);
        if (own < 0) {
            result.reason += QStringLiteral("; ") + file + QStringLiteral(": ") + errorText(errno);
            continue;
        }
        const int error = lockFile(own);
        if (error == EWOULDBLOCK) {
            ::close(own);
            return busy();
        }
        if (error != 0) {
            ::close(own);
            result.reason += QStringLiteral("; ") + file + QStringLiteral(": ") + errorText(error);
            continue;
        }
        fds_.push_back(own);
    }
    result.outcome = fds_.empty() ? Outcome::noLock : Outcome::locked;
    return result;
}

void SingleInstance::release() {
    for (const int fd : fds_)
        ::close(fd);
    fds_.clear();
}

} // namespace td
