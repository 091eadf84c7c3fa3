/*
 * Lays out a temporary program folder, works out the state's folders from its path, and fills its
 * wave folder with silent sounds on request.
 */
#include "support/program_folder.h"

#include <QDir>

#include "platform/native_text.h"
#include "state/folders.h"
#include "support/gui_support.h"

namespace tdtest {

ProgramFolder::ProgramFolder(bool withDataFolder) {
    if (withDataFolder)
        QDir().mkpath(dir.path() + "/data");
    state.folders = td::foldersFor(td::nativePath(dir.path()));
}

void ProgramFolder::addSound(const QString& name, int ms) const {
    writeBytes(file("wave/" + name), silentWav(ms));
}

} // namespace tdtest
