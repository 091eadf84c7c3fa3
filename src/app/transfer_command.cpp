// The command line's export and import of iCalendar files.
#include "app/transfer_command.h"

#include <QCoreApplication>
#include <cstdio>

#include "app/app_paths.h"
#include "platform/clock.h"
#include "platform/single_instance.h"
#include "settings/settings.h"
#include "storage/file_io.h"

namespace td {

int runTransferFromCommandLine(const sync::TransferRequest& request, int argc, char** argv) {
    // Qt Core only, for the program's folder: no display is needed.
    QCoreApplication core(argc, argv);
    const QString appPath = resolveAppPath(currentAppPathInputs());
    const std::string path = appPath.toStdString();
    if (!request.importPath.empty()) {
        if (!makeFolders(joinPath(path, "data"))) {
            std::fprintf(stderr, "tallyday: the data folder %s cannot be made\n", path.c_str());
            return 1;
        }
    } else if (!folderExists(path)) {
        std::fprintf(stderr, "tallyday: there is no data folder at %s\n", path.c_str());
        return 1;
    }
    // Held until the end of the transfer: a copy started meanwhile waits its turn.
    SingleInstance instance;
    if (!request.importPath.empty()) {
        const auto lock = instance.tryLock(appPath);
        if (lock.outcome == SingleInstance::Outcome::anotherCopy) {
            std::fprintf(stderr,
                         "tallyday: Tallyday is running on %s; import through its calendar's "
                         "menu (Import iCalendar...), or end it first\n",
                         path.c_str());
            return 1;
        }
    }
    SettingsBlock settings{};
    loadSettings(settings, joinPath(path, kSettingsFileName));
    return sync::runTransferCommand(request, path, Clock::today(), settings.toDoOption, stdout,
                                    stderr);
}

} // namespace td
