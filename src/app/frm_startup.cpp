// The start-up window and its slide.
#include "app/frm_startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/icons.h"
#include "platform/taskbar.h"
#include "platform/topmost.h"
#include "platform/widgets/twips.h"

namespace td {

namespace {

constexpr int kTwipsPerPixel = 15;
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
    setAttribute(Qt::WA_DeleteOnClose, false);
    image4_ = new QLabel(this);
    image4_->setObjectName("Image4");
    image4_->setPixmap(startUpPicture());
    image4_->setGeometry(0, 0, 32, 32);
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &frm_startUp::tick);
    timer_->start();
}

void frm_startUp::prepareSlide() {
    const QSize picture = image4_->pixmap().isNull() ? QSize(32, 32) : image4_->pixmap().size();
    setFixedSize(picture + QSize(twips(100), twips(100)));
    const QSize screen = screenTwips();
    const int w = width() * kTwipsPerPixel;
    const int h = height() * kTwipsPerPixel;
    start_ = QPoint((screen.width() - w) / 2, (screen.height() - h) / 2);
    target_ = QPoint(screen.width() - w - 1400, screen.height() - h - 400);
    offsetX_ = offsetY_ = 0;
    moveToTwips(start_.x(), start_.y());
}

void frm_startUp::stayHidden() {
    timer_->stop();
    hide();
}

void frm_startUp::moveToTwips(double x, double y) {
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
        if (ticks_ == 3)
            emit slideStarted();
        timer_->setInterval(1);
        offsetX_ += static_cast<double>(target_.x() - start_.x()) / kSlideSteps;
        offsetY_ += static_cast<double>(target_.y() - start_.y()) / kSlideSteps;
        moveToTwips(start_.x() + offsetX_, start_.y() + offsetY_);
        QCoreApplication::processEvents();
        if (start_.y() + offsetY_ >= target_.y()) {
            timer_->stop();
            close();
        }
    }
    inTick_ = false;
}

void frm_startUp::closeEvent(QCloseEvent* event) {
    timer_->stop();
    hide(); // so that dropping the stays-on-top flag does not show it again
    setTopmost(this, false);
    QWidget::closeEvent(event);
}

} // namespace td
