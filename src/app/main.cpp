// Tallyday: a resident desk calendar that lives in the notification area.
#include <QApplication>

#include "app/start_up.h"
#include "app/core_headers.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallyday");
    QApplication::setDesktopFileName("org.tallyday.Tallyday");
    // Closing any window never ends the program; only "End Program" does.
    QApplication::setQuitOnLastWindowClosed(false);

    td::Program program(td::appState());
    if (!program.start())
        return 0;
    return QApplication::exec();
}
