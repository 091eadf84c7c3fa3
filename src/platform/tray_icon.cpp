#include "platform/tray_icon.h"

#include "platform/tray_watch.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace td {

namespace {

constexpr int kIndicatorSize = 24;
constexpr int kIndicatorMargin = 4;

int pressMessage(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kLeftButtonDown;
    case Qt::RightButton:
        return kRightButtonDown;
    case Qt::MiddleButton:
        return kMiddleButtonDown;
    default:
        return 0;
    }
}

// Stands in for the tray icon where the desktop has no notification area: a small frameless
// window above all others at the lower right of the primary screen.
class Indicator : public QWidget {
public:
    Indicator(const QIcon& icon, TrayIcon* owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus),
          icon_(icon), owner_(owner) {
        setObjectName(QStringLiteral("trayIndicator"));
        // Where the compositor places it (Wayland), a title names it in its window list.
        setWindowTitle(QStringLiteral("Tallyday"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMouseTracking(true);
        setFixedSize(kIndicatorSize, kIndicatorSize);
        placeAtCorner();
    }

    void placeAtCorner() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        move(area.right() + 1 - kIndicatorSize - kIndicatorMargin,
             area.bottom() + 1 - kIndicatorSize - kIndicatorMargin);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        icon_.paint(&painter, rect().adjusted(2, 2, -2, -2));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (const int message = pressMessage(event->button()))
            emit owner_->mouseMessage(message);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        emit owner_->mouseMessage(event->button() == Qt::LeftButton
                                      ? kLeftButtonDoubleClick
                                      : pressMessage(event->button()));
    }
    void mouseMoveEvent(QMouseEvent*) override { emit owner_->mouseMessage(kMouseMove); }
    void enterEvent(QEnterEvent*) override { emit owner_->mouseMessage(kMouseMove); }

private:
    QIcon icon_;
    TrayIcon* owner_;
};

bool isQtTrayWidget(QObject* object) {
    // Qt's own XEmbed tray icon widget; a StatusNotifierItem tray has no widget and sends no
    // pointer motion at all.
    return object->isWidgetType() &&
           qstrcmp(object->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

} // namespace

TrayIcon::TrayIcon(const QIcon& icon, QObject* parent) : QObject(parent), icon_(icon) {}

TrayIcon::~TrayIcon() {
    remove();
    delete fallback_;
}

void TrayIcon::add() {
    if (added_)
        return;
    added_ = true;
    if (!watch_ && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* watch = new TrayWatch(this);
        if (watch->watching()) {
            connect(watch, &TrayWatch::changed, this, &TrayIcon::follow);
            watch_ = watch;
        } else {
            delete watch;
        }
    }
    follow();
}

void TrayIcon::follow() {
    if (!added_)
        return;
    const bool trayThere = QSystemTrayIcon::isSystemTrayAvailable();
    // Under X11 the toolkit's icon, once shown, docks itself in every tray that appears and
    // leaves each one that goes; it is shown even before there is one, so that it waits.
    // Elsewhere the toolkit chose at the program's first icon whether a tray host exists,
    // and a host that comes later never takes it.
    if (trayThere || watch_)
        showTrayIcon();
    if (trayThere) {
        if (fallback_)
            fallback_->hide();
        return;
    }
    showFallback();
}

void TrayIcon::showTrayIcon() {
    if (!tray_) {
        tray_ = new QSystemTrayIcon(icon_, this);
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
    }
    tray_->setToolTip(tip_);
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    tray_->show();
}

void TrayIcon::showFallback() {
    if (!fallback_) {
        fallback_ = new Indicator(icon_, this);
        // Said once a run, the first time the icon has no tray to go to.
        static bool told = false;
        if (!std::exchange(told, true)) {
            std::fputs(watch_
                           ? "tallyday: the desktop shows no tray icons (no notification area "
                             "yet); the icon stands in a small window of its own until one "
                             "appears\n"
                           : "tallyday: the desktop shows no tray icons (no notification area or "
                             "StatusNotifierItem host); the icon stands in a small window of its "
                             "own\n",
                       stderr);
            std::fflush(stderr);
        }
    }
    fallback_->setToolTip(tip_);
    fallback_->show();
}

void TrayIcon::remove() {
    if (!added_)
        return;
    added_ = false;
    if (tray_) {
        if (filtering_)
            qApp->removeEventFilter(this);
        filtering_ = false;
        tray_->hide();
    }
    if (fallback_)
        fallback_->hide();
}

void TrayIcon::setTip(const QString& tip) {
    tip_ = tip;
    if (tray_)
        tray_->setToolTip(tip);
    if (fallback_)
        fallback_->setToolTip(tip);
}

QWidget* TrayIcon::fallbackIndicator() const {
    return fallback_;
}

bool TrayIcon::usesFallback() const {
    return fallback_ && fallback_->isVisible();
}

QRect TrayIcon::iconGeometry() const {
    if (usesFallback())
        return fallback_->frameGeometry();
    if (tray_)
        return tray_->geometry();
    return {};
}

void TrayIcon::onActivated(int reason) {
    switch (static_cast<QSystemTrayIcon::ActivationReason>(reason)) {
    case QSystemTrayIcon::Trigger:
        emit mouseMessage(kLeftButtonDown);
        break;
    case QSystemTrayIcon::DoubleClick:
        emit mouseMessage(kLeftButtonDoubleClick);
        break;
    case QSystemTrayIcon::Context:
        emit mouseMessage(kRightButtonDown);
        break;
    case QSystemTrayIcon::MiddleClick:
        emit mouseMessage(kMiddleButtonDown);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Enter && type != QEvent::MouseMove && type != QEvent::HoverMove &&
        type != QEvent::Show)
        return false;
    if (!isQtTrayWidget(watched))
        return false;
    if (type == QEvent::Show) {
        // Without tracking the widget sees motion only while a button is down.
        static_cast<QWidget*>(watched)->setMouseTracking(true);
        return false;
    }
    emit mouseMessage(kMouseMove);
    return false;
}

} // namespace td
