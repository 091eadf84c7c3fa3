// The single running copy: a lock per data folder, taken with flock on a file inside that folder,
// so that every session of every user on the same files sees it, and the kernel frees it when the
// holder dies, so that a crash never blocks the next start. Where no lock file can be kept in the
// folder (a read-only folder) the lock is taken, named after the canonical folder, in each of the
// user's own lock folders: folders named after the user's id alone, so that every start of the
// user finds the same ones whatever its environment, and used only when the user owns them and
// no one else may write into them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace td {

class SingleInstance {
public:
    enum class Outcome {
        locked,      // this is the only copy on the folder
        anotherCopy, // another running copy holds the lock
        noLock,      // no lock could be taken anywhere: see reason
    };
    struct Result {
        Outcome outcome = Outcome::noLock;
        QString reason; // why no lock could be taken (or, when locked, what was passed over)
    };

    // lockFolders: where the lock goes when the data folder can keep none (defaultLockFolders()
    // unless a test names others). A folder that does not exist is made, mode 0700.
    explicit SingleInstance(QStringList lockFolders = defaultLockFolders());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock for the data folder; it is kept for the life of this object.
    Result tryLock(const QString& appPath);
    void release();
    // The lock file inside appPath, and the one in a lock folder used in its place.
    static QString lockFilePath(const QString& appPath);
    static QString fallbackLockFilePath(const QString& lockFolder, const QString& appPath);
    // The user's lock folders: /run/user/<uid> (the session manager's folder of the user, where
    // it exists) and /tmp/tallyday-<uid>. Neither depends on XDG_RUNTIME_DIR or TMPDIR, which
    // two starts of the same user need not share.
    static QStringList defaultLockFolders();
    // Why folder may not hold the user's lock files; empty when it may. A missing folder is made.
    static QString lockFolderRefusal(const QString& folder);

private:
    QStringList lockFolders_;
    std::vector<int> fds_;
};

} // namespace td
