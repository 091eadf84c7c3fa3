// Whole-file reading with a size bound, atomic replacement, and the few folder
// operations the program needs. Only regular files are read or replaced.
// Failures are returned, and failed saves also go to the save reporter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

// Files the program reads are small; anything larger than this is read only up
// to the bound, so that no file can make a reader allocate without limit.
inline constexpr std::size_t kDefaultReadLimit = 4u << 20;

// The first maxBytes bytes of a regular file; nullopt when it is missing, is
// not a regular file or cannot be read.
std::optional<std::string> readFile(const std::string& path,
                                    std::size_t maxBytes = kDefaultReadLimit);

// How a failed save is told: to the user (failures), as a line on standard
// error only (the settings, saved at moments when a box would only be in the
// way), or not at all.
enum class SaveReport { failures, standardError, quiet };

// Replaces the file with exactly these bytes: a temporary file in the same
// folder is written, flushed to disk and renamed over the old one. A symbolic
// link of the user's own (or of root) is saved through: its final target is
// replaced, in the target's folder, and the link stays. Another user's link is
// not followed: in a folder others may write, it could point at any file of
// the user. The file is not replaced when it is no regular file (a folder, a
// FIFO, a device), when it is another user's link, or when the user made it
// read-only. On any failure the old file stays as it was, false is returned
// and, unless quiet, the save reporter hears of it.
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::string_view bytes,
                                   SaveReport report = SaveReport::failures);

// Who hears of failed saves: the windows tell the user. Without a reporter
// (the core's own tests, the tools) failures are only returned. The reporter
// is called with failures or standardError, never with quiet.
using SaveFailureReporter = void (*)(const std::string& path, const std::string& reason,
                                     SaveReport report);
void setSaveFailureReporter(SaveFailureReporter reporter);
// Tells the reporter of a save refused before writeFileAtomic was asked (a
// file that could not be rewritten without losing part of it).
void reportSaveFailure(const std::string& path, const std::string& reason,
                       SaveReport report = SaveReport::failures);

// Every temporary file of a save starts with this, followed by six characters.
inline constexpr std::string_view kSaveTempPrefix = ".tallyday-";
// Removes what saves interrupted by a crash left in the folder: regular files
// named kSaveTempPrefix and six characters. Returns how many went. It may run
// on a thread of its own beside the program's saves: a save's temporary file
// is never taken while that save is in progress.
int removeStaleSaveFiles(const std::string& folder);
// The same beside the targets of the user's own symbolic links in folder,
// where the saves through those links write their temporary files: in each
// target's folder (other than folder itself), the user's own leftovers go,
// never another user's. Returns how many went.
int removeStaleSaveFilesBehindLinks(const std::string& folder);

// Whether writeFileAtomic flushes to disk before the rename (on by default).
// Only the fuzz targets and the data generator of the benchmarks turn it off:
// they write hundreds of thousands of throw-away files.
void setWriteSync(bool on);

bool fileExists(const std::string& path);   // a regular file
bool folderExists(const std::string& path); // a directory
std::optional<std::uintmax_t> fileSize(const std::string& path);
// Deletes a regular file; true when it is gone afterwards (also when it never existed).
bool removeFile(const std::string& path);
// Deletes path only when it is a regular file of the user's own. Anything
// else in its place (a link, dangling or not, a FIFO, a device, a folder,
// another user's file) is left as it is and told to the save reporter. True
// when nothing is at path afterwards (also when nothing ever was).
bool removeOwnFile(const std::string& path, SaveReport report = SaveReport::failures);
// Whether anything at all has the name: a file of any kind, a folder, a link
// (also one that leads nowhere).
bool nameTaken(const std::string& path);
// Makes an empty file where nothing at all stands yet, following no link: a
// dangling link stays dangling. True when the file was made.
bool createEmptyFile(const std::string& path);
// Copies a regular file over another, atomically; false when the source is missing.
[[nodiscard]] bool copyFile(const std::string& from, const std::string& to);
bool makeFolders(const std::string& path);

// Names (not paths) of the regular files in a folder, in no particular order.
std::vector<std::string> listFileNames(const std::string& folder);
// The same names handed one at a time, without gathering them: for looking
// through a large folder for a few of them. The view lives for the call only.
void forEachFileName(const std::string& folder, const std::function<void(std::string_view)>& take);

// a + "/" + b, without doubling a trailing slash.
std::string joinPath(std::string_view a, std::string_view b);

} // namespace td
