// The single running copy: a lock per user and program folder, taken with flock on a file outside
// the program's folder, so the kernel frees it when the holder dies and a crash never blocks.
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
    // The lock file used for appPath (for tests and diagnostics).
    static QString lockFilePath(const QString& appPath);

private:
    int fd_ = -1;
};

} // namespace td
