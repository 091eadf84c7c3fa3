// Tallyday: a resident desk calendar that lives in the notification area.
#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/start_up.h"
#include "app/sync_command.h"
#include "app/transfer_command.h"
#include "platform/resident_memory.h"
#include "platform/resident_style.h"
#include "platform/runtime_folder.h"
#include "state/app_state.h"

namespace {

// Qt would abort without a display to talk to; say what is missing instead.
// A platform chosen on purpose (QT_QPA_PLATFORM, such as offscreen) is left to Qt.
bool haveGraphicalSession() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    // The command line first: --help and --version need no display.
    const td::CommandLine line = td::readCommandLine(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "tallyday: %s\nTry 'tallyday --help'.\n", line.error.c_str());
        return 2;
    }
    if (line.help || line.version) {
        std::fputs((line.help ? td::helpText() : td::versionText()).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (line.transfer.any())
        return td::runTransferFromCommandLine(line.transfer, argc, argv);
    if (line.sync)
        return td::runSyncFromCommandLine(argc, argv);
    if (!haveGraphicalSession()) {
        std::fputs("Tallyday needs a graphical desktop session: DISPLAY and WAYLAND_DISPLAY are "
                   "not set.\n",
                   stderr);
        return 1;
    }
    td::keepLargeBuffersApart();
    td::provideRuntimeFolder();
    QApplication app(argc, argv);
    td::useResidentStyle();
    td::drawWithoutOpenGL();
    QApplication::setApplicationName("Tallyday");
    QApplication::setDesktopFileName("org.tallyday.Tallyday");
    // Closing any window never ends the program; only "End Program" does.
    QApplication::setQuitOnLastWindowClosed(false);

    // The one shared state of the run; every window gets it from here.
    td::AppState state;
    td::Program program(state);
    if (!program.start(line.open))
        return program.endStatus();
    return QApplication::exec();
}
