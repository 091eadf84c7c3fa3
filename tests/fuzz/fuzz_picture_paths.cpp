// Any bytes as calpicWD.dta: loading never fails, and a saved table loads back
// as it was saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "pictures/picture_paths_file.h"

namespace {

const std::string& fuzzFolder() {
    static const std::string folder = [] {
        std::string path = "fuzz-picture-paths-XXXXXX";
        if (!::mkdtemp(path.data()))
            std::abort();
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzzFolder();
    const std::string file = td::picturePathsFile(folder);
    // The input goes down without a flush to disk: only the program's own saves
    // need to be durable.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }

    td::PicturePaths first{};
    td::loadPicturePaths(first, folder);
    if (!td::savePicturePaths(first, folder))
        std::abort();
    td::PicturePaths second{};
    td::loadPicturePaths(second, folder);

    // Only entries 0..28 are saved; the rest must load back empty.
    for (std::size_t i = 0; i < second.size(); ++i) {
        const std::string expected = i < 29 ? first[i] : std::string();
        if (second[i] != expected)
            std::abort();
    }
    return 0;
}
