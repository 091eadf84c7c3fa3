// The start-up window and its slide.
#include "app/frm_startup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/icons.h"
#include "platform/taskbar.h"
#include "platform/topmost.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Each moving tick adds one fiftieth of the way on both axes: a distance of 5000 twips gives 100
// twips a tick.
constexpr int kSlideSteps = 50;

QSize screenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->geometry().size() : QSize(640, 480);
    return px * kTwipsPerPixel;
}

} // namespace

frm_startUp::frm_startUp(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("frm_startUp");
    keepOutOfTaskbar(this);
    setWindowTitle("Tallyday");
    // Program owns this window through a unique_ptr, so closing must only hide it; deleting it
    // here as well would free it twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Placed at the corner; the window takes the picture's size when the slide is prepared.
    Image4 = makeControl<QLabel>(this, "Image4", {0, 0, 480, 480});
    Image4->setPixmap(startUpPicture());
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frm_startUp::tick);
    Timer1->start();
}

void frm_startUp::prepareSlide() {
    const QSize picture = Image4->pixmap().isNull() ? QSize(32, 32) : Image4->pixmap().size();
    setFixedSize(picture + QSize(twips(100), twips(100)));
    const QSize screen = screenTwips();
    const int w = width() * kTwipsPerPixel;
    const int h = height() * kTwipsPerPixel;
    // Both points are the window's top left corner in twips. With a screen height of 16200 and a
    // window height of 6200, start y is 5000 and target y is 9600, so each step moves 92 twips
    // down.
    start_ = QPoint((screen.width() - w) / 2, (screen.height() - h) / 2);
    target_ = QPoint(screen.width() - w - 1400, screen.height() - h - 400);
    offsetX_ = offsetY_ = 0;
    moveToTwips(start_.x(), start_.y());
}

void frm_startUp::stayHidden() {
    Timer1->stop();
    hide();
}

void frm_startUp::moveToTwips(double x, double y) {
    // The offsets stay fractional in twips and are rounded only here, so steps smaller than a
    // pixel still add up.
    move(static_cast<int>(std::lround(x / kTwipsPerPixel)),
         static_cast<int>(std::lround(y / kTwipsPerPixel)));
}

void frm_startUp::tick() {
    // Letting events run below could deliver this timer again inside the tick.
    if (inTick_)
        return;
    inTick_ = true;
    ++ticks_;
    if (ticks_ >= 3) {
        // Ticks count from construction, so the first two, 500 ms apart, leave the picture still.
        // The third announces the slide once and shortens the interval to 1 ms.
        if (ticks_ == 3)
            emit slideStarted();
        Timer1->setInterval(1);
        offsetX_ += static_cast<double>(target_.x() - start_.x()) / kSlideSteps;
        offsetY_ += static_cast<double>(target_.y() - start_.y()) / kSlideSteps;
        moveToTwips(start_.x() + offsetX_, start_.y() + offsetY_);
        if (!letEventsRun(this))
            return;
        // The vertical position alone ends the slide. If the target is not below the start, the
        // first step already closes the window.
        if (start_.y() + offsetY_ >= target_.y()) {
            Timer1->stop();
            close();
        }
    }
    inTick_ = false;
}

void frm_startUp::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    hide(); // so that dropping the stays-on-top flag does not show it again
    setTopmost(this, false);
    QWidget::closeEvent(event);
}

} // namespace td
