// calpicWD.dta: one picture path per line.
#include "pictures/picture_paths_file.h"

#include <string_view>

#include "storage/file_io.h"

namespace td {

namespace {

constexpr std::size_t kSavedEntries = 29;
// 32 paths of any sensible length fit many times over; a larger file is read
// only this far.
constexpr std::size_t kReadLimit = 1u << 20;

} // namespace

std::string picturePathsFile(const std::string& appPath) {
    return joinPath(appPath, "calpicWD.dta");
}

void loadPicturePaths(PicturePaths& paths, const std::string& appPath) {
    paths.fill(std::string());
    const std::string file = picturePathsFile(appPath);
    // Making the empty file is a courtesy; a missing file reads as no paths.
    // Nothing is made through a link that leads nowhere.
    (void)createEmptyFile(file);
    const auto bytes = readFile(file, kReadLimit);
    if (!bytes)
        return;
    std::string_view rest(*bytes);
    std::size_t entry = 0;
    while (!rest.empty() && entry < paths.size()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        paths[entry++] = std::string(line);
    }
}

bool savePicturePaths(const PicturePaths& paths, const std::string& appPath) {
    std::string bytes;
    for (std::size_t i = 0; i < kSavedEntries; ++i) {
        bytes += paths[i];
        bytes += "\r\n";
    }
    return writeFileAtomic(picturePathsFile(appPath), bytes);
}

} // namespace td
