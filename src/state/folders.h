// The folders of the run, set once at start-up from the data folder.
#pragma once

#include <string>

namespace td {

struct Folders {
    std::string appPath;  // the data folder
    std::string dataPath; // appPath + "/data"
    std::string picsPath; // appPath + "/pics"
    std::string wavePath; // appPath + "/wave"
    std::string winDir;   // the wallpaper helper's folder, with a trailing "/"
};

Folders foldersFor(const std::string& appPath);

} // namespace td
