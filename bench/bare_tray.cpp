// The toolkit's floor for the resident-program probe: a Qt program that puts
// one icon into the notification area and does nothing else.
//
// bare_tray WIDTHxHEIGHT (or "max"): the floor of a window's opening as well.
// A click on the icon makes a bare window of that size (maximised for "max")
// and shows it, as the program makes its windows anew at each opening; a
// click in it repaints all of it; the next click on the icon deletes it.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <memory>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), shade_ ? QColor(192, 192, 192) : QColor(200, 200, 200));
    }
    void mousePressEvent(QMouseEvent*) override {
        shade_ = !shade_;
        update();
    }

private:
    bool shade_ = false;
};

} // namespace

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
    const QString size = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    std::unique_ptr<BareWindow> window;
    if (!size.isEmpty()) {
        QObject::connect(&tray, &QSystemTrayIcon::activated,
                         [&](QSystemTrayIcon::ActivationReason) {
                             if (window) {
                                 window.reset();
                                 return;
                             }
                             window = std::make_unique<BareWindow>();
                             window->setWindowTitle(QStringLiteral("Bare window"));
                             if (size == QLatin1String("max")) {
                                 window->showMaximized();
                                 return;
                             }
                             const QStringList wh = size.split(QLatin1Char('x'));
                             window->resize(wh.value(0).toInt(), wh.value(1).toInt());
                             window->show();
                         });
    }
    tray.show();
    return app.exec();
}
