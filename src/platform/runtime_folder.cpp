/*
 * Gives the process an owner-only XDG_RUNTIME_DIR when the environment names none.
 * provideRuntimeFolder picks the base and sets the variable; privateRuntimeFolder makes or checks
 * the folder, and its empty answer leaves the environment as it was.
 */
#include "platform/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace td {

std::string privateRuntimeFolder(const std::string& base, unsigned uid) {
    const std::string dir = base + "/tallyday-runtime-" + std::to_string(uid);
    // A folder left by an earlier run gives EEXIST and goes through the same checks as a new one.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Opened without following a link, and checked and set through that one
    // descriptor, so that nothing can be swapped in between.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    // The mode is touched only after type and owner have matched; 0755, or 01700 with the sticky
    // bit, is then set to 0700.
    const bool ours = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
                      ((st.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return ours ? dir : std::string();
}

std::string provideRuntimeFolder() {
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current)
        return current;
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, as its meaning would change with the working folder.
    const std::string base = (tmp && *tmp == '/') ? tmp : "/tmp";
    const std::string dir = privateRuntimeFolder(base, unsigned(getuid()));
    if (!dir.empty())
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir;
}

} // namespace td
