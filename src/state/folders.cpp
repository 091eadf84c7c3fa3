// The folders below the data folder.
#include "state/folders.h"

#include "storage/file_io.h"

namespace td {

Folders foldersFor(const std::string& appPath) {
    Folders f;
    f.appPath = appPath;
    f.dataPath = joinPath(appPath, "data");
    f.picsPath = joinPath(appPath, "pics");
    f.wavePath = joinPath(appPath, "wave");
    return f;
}

} // namespace td
