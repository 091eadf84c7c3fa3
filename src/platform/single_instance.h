// The single running copy: a lock per data folder, taken with flock on a file inside that folder,
// so that every session of every user on the same files sees it, and the kernel frees it when the
// holder dies, so that a crash never blocks the next start. Where the folder is read-only the lock
// file lives in $XDG_RUNTIME_DIR, named after the canonical folder.
#pragma once

#include <QString>

namespace td {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another running copy holds the lock for the same folder. The lock is kept for
    // the life of this object.
    bool tryLock(const QString& appPath);
    void release();
    // The lock file inside appPath, and the one used in its place when appPath is read-only.
    static QString lockFilePath(const QString& appPath);
    static QString fallbackLockFilePath(const QString& appPath);

private:
    int fd_ = -1;
};

} // namespace td
