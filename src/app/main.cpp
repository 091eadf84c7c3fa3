// Tallyday: a resident desk calendar that lives in the notification area.
#include <QApplication>

#include "app/app_state.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallyday");
    QApplication::setDesktopFileName("org.tallyday.Tallyday");
    // Closing any window never ends the program; only "End Program" does.
    QApplication::setQuitOnLastWindowClosed(false);

    // The one shared state of the run; every window gets it from here.
    td::AppState state;
    td::Program program(state);
    if (!program.start())
        return 0;
    return QApplication::exec();
}
