// The loading splash.
#include "app/frm_dummy.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "app/app_state.h"
#include "platform/icons.h"
#include "platform/taskbar.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"

namespace td {

frm_dummy::frm_dummy(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName("frm_dummy");
    keepOutOfTaskbar(this);
    setWindowTitle("Tallyday");
    setWindowIcon(appIcon());
    setFixedSize(twipsSize(1845, 1470));

    fxLabel1_ = new CaptionShape(this);
    fxLabel1_->setObjectName("FXLabel1");
    fxLabel1_->setGeometry(twipsRect(105, 120, 1635, 420));
    fxLabel1_->setCaption("Tallyday");
    fxLabel1_->setFont(sansFont(14, true));
    fxLabel1_->setTextColor(qbColor(4));
    fxLabel1_->setFillColor(palette().color(QPalette::Window));
    fxLabel1_->hide();

    fxLabel2_ = new CaptionShape(this);
    fxLabel2_->setObjectName("FXLabel2");
    fxLabel2_->setGeometry(twipsRect(105, 570, 1635, 390));
    fxLabel2_->setCaption(kSplashCredit);
    fxLabel2_->setFont(sansFont(6.75));
    // The credit line takes two lines in the narrow splash.
    fxLabel2_->setAlignment(Qt::Alignment(QFlag(Qt::AlignCenter | Qt::TextWordWrap)));
    fxLabel2_->setTextColor(qbColor(0));
    fxLabel2_->setFillColor(palette().color(QPalette::Window));
    fxLabel2_->hide();

    picture1_ = new QLabel(this);
    picture1_->setObjectName("Picture1");
    picture1_->setGeometry(twipsRect(682, 960, 480, 480));
    picture1_->setAlignment(Qt::AlignCenter);
    picture1_->setPixmap(appIcon().pixmap(32, 32));
    picture1_->hide();
    connect(fxLabel2_, &CaptionShape::drawn, picture1_, &QWidget::show);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &frm_dummy::tick);
    timer_->start();
}

void frm_dummy::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window manager may not activate the splash; its labels show anyway.
    QTimer::singleShot(0, this, &frm_dummy::revealLabels);
}

void frm_dummy::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        revealLabels();
}

void frm_dummy::revealLabels() {
    if (labelsShown_)
        return;
    labelsShown_ = true;
    fxLabel1_->show();
    fxLabel2_->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void frm_dummy::tick() {
    ++ticks_;
    if (ticks_ > 0 && !state_.splashReady) {
        state_.splashReady = true;
        emit ready();
    }
}

} // namespace td
