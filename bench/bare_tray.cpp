// The toolkit's floor for the resident-program probe: a Qt program that puts
// one icon into the notification area and does nothing else.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setBrush(Qt::darkRed);
        p.drawRect(4, 4, 24, 24);
    }
    QSystemTrayIcon tray{QIcon(pm)};
    tray.show();
    return app.exec();
}
