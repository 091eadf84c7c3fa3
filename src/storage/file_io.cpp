// POSIX file operations behind the program's file layer.
#include "storage/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace td {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool gWriteSync = true;
SaveFailureReporter gReporter = nullptr;

// A link is followed only when the user or root owns it, as the kernel does
// in sticky folders: another user's link in a folder others may write could
// otherwise make a save overwrite any file of the user.
bool trustedLink(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// The file a save of path replaces: path itself, or the final target of the
// symbolic links it names (which need not exist yet), with why it may not be
// followed there.
struct SaveTarget {
    std::string file;
    std::string refusal;
};

SaveTarget saveTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {current, {}};
        if (!trustedLink(st))
            return {current, "it is a symbolic link of another user"};
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0)
            return {current, {}};
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : joinPath(folderOf(current), target);
    }
    return {{}, "its symbolic links go round in a loop"};
}

// Why the file at target may not be replaced; empty when it may.
std::string refusal(const SaveTarget& target) {
    if (!target.refusal.empty())
        return target.refusal;
    struct stat st {};
    if (::stat(target.file.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? "a folder has its name" : "it is not a regular file";
    if ((st.st_mode & 0222) == 0 || ::access(target.file.c_str(), W_OK) != 0)
        return "it is read-only";
    return {};
}

bool failed(const std::string& path, const std::string& reason, SaveReport report) {
    reportSaveFailure(path, reason, report);
    return false;
}

bool isSaveTempName(std::string_view name) {
    return name.size() == kSaveTempPrefix.size() + 6 &&
           name.substr(0, kSaveTempPrefix.size()) == kSaveTempPrefix;
}

// Held by a save from the making of its temporary file until the file is
// renamed or removed, and by the sweep for leftovers around each removal: a
// name the sweep still finds under it is no save in progress of this program.
std::mutex gSaveTempFiles;

// Removes the temporary files of interrupted saves in folder; with ownOnly,
// only those of the user's own (a folder a link leads to may be shared).
int removeLeftovers(const std::string& folder, bool ownOnly) {
    // Only the name just read is removed, which leaves the rest of the listing
    // as it was; the folder's other names are never gathered.
    int removed = 0;
    forEachFileName(folder, [&](std::string_view name) {
        if (!isSaveTempName(name))
            return;
        const std::string file = joinPath(folder, name);
        const std::lock_guard<std::mutex> noSaveInProgress(gSaveTempFiles);
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            (ownOnly && st.st_uid != ::geteuid()))
            return;
        if (::unlink(file.c_str()) == 0)
            ++removed;
    });
    return removed;
}

} // namespace

void setSaveFailureReporter(SaveFailureReporter reporter) {
    gReporter = reporter;
}

void reportSaveFailure(const std::string& path, const std::string& reason, SaveReport report) {
    if (report != SaveReport::quiet && gReporter)
        gReporter(path, reason, report);
}

void setWriteSync(bool on) {
    gWriteSync = on;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK a FIFO in the file's place would stop the program
    // in open() until something wrote to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    const auto expected = static_cast<std::size_t>(st.st_size);
    out.reserve(expected < maxBytes ? expected : maxBytes);
    char buf[65536];
    while (out.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buf, maxBytes - out.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, SaveReport report) {
    const SaveTarget to = saveTarget(path);
    if (const std::string why = refusal(to); !why.empty())
        return failed(path, why, report);
    const std::string& target = to.file;
    std::string tmp = joinPath(folderOf(target), kSaveTempPrefix) + "XXXXXX";
    std::unique_lock<std::mutex> inProgress(gSaveTempFiles);
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        const int error = errno;
        // A reporter may show a box, whose events may run other saves.
        inProgress.unlock();
        return failed(path, std::strerror(error), report);
    }
    // mkstemp makes the file 0600: a file being replaced keeps its own
    // permissions, a new one gets the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    bool ok = writeAll(fd, bytes) && (!gWriteSync || ::fdatasync(fd) == 0);
    int error = ok ? 0 : errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        inProgress.unlock();
        return failed(path, std::strerror(error != 0 ? error : EIO), report);
    }
    // The folder is not flushed: after a crash the rename may be undone, and
    // then the old file, whole, is what the next start reads.
    return true;
}

int removeStaleSaveFiles(const std::string& folder) {
    return removeLeftovers(folder, false);
}

int removeStaleSaveFilesBehindLinks(const std::string& folder) {
    // The folders are gathered first: removing files while the listing is
    // read would be harmless here, but a folder reached by several links is
    // looked through once.
    std::vector<std::string> targets;
    char* const own = ::realpath(folder.c_str(), nullptr);
    const std::string ownFolder = own ? own : folder;
    std::free(own);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
            continue;
        const SaveTarget to = saveTarget(joinPath(folder, e->d_name));
        if (!to.refusal.empty() || to.file.empty())
            continue;
        char* const real = ::realpath(folderOf(to.file).c_str(), nullptr);
        if (!real)
            continue;
        const std::string targetFolder = real;
        std::free(real);
        if (targetFolder != ownFolder &&
            std::find(targets.begin(), targets.end(), targetFolder) == targets.end())
            targets.push_back(targetFolder);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& target : targets)
        removed += removeLeftovers(target, true);
    return removed;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uintmax_t>(st.st_size);
}

bool removeFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool removeOwnFile(const std::string& path, SaveReport report) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        reportSaveFailure(path, std::strerror(errno), report);
        return false;
    }
    const char* why = nullptr;
    if (S_ISLNK(st.st_mode))
        why = "a symbolic link has its name, so it was left in place";
    else if (S_ISDIR(st.st_mode))
        why = "a folder has its name, so it was left in place";
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file, so it was left in place";
    else if (st.st_uid != ::geteuid())
        why = "it belongs to another user, so it was left in place";
    if (why) {
        reportSaveFailure(path, why, report);
        return false;
    }
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    reportSaveFailure(path, std::strerror(errno), report);
    return false;
}

bool nameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool createEmptyFile(const std::string& path) {
    // O_EXCL follows no link, a dangling one included.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool copyFile(const std::string& from, const std::string& to) {
    // Sample and shipped files are small; the bound only guards against a
    // special file posing as one.
    auto bytes = readFile(from, 64u << 20);
    if (!bytes)
        return false;
    return writeFileAtomic(to, *bytes);
}

bool makeFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return folderExists(path);
}

void forEachFileName(const std::string& folder, const std::function<void(std::string_view)>& take) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(dfd, n, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            take(n);
    }
    ::closedir(dir);
}

std::vector<std::string> listFileNames(const std::string& folder) {
    std::vector<std::string> names;
    forEachFileName(folder, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::string joinPath(std::string_view a, std::string_view b) {
    std::string out(a);
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += b;
    return out;
}

} // namespace td
