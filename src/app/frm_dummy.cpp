// The loading splash.
#include "app/frm_dummy.h"

#include <QLabel>
#include <QTimer>

#include "platform/icons.h"
#include "platform/taskbar.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"

namespace td {

// Builds the splash with its labels and icon still hidden and starts the timer at once. The labels
// appear on activation or on the first event loop pass after showing, whichever comes first. The
// timer separately sets splashReady and emits ready(), which Program::start waits for in a local
// event loop.
frm_dummy::frm_dummy(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName("frm_dummy");
    keepOutOfTaskbar(this);
    setWindowTitle("Tallyday");
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed);
    setFixedSize(twipsSize(1845, 1470));

    FXLabel1 = makeControl<CaptionShape>(this, "FXLabel1", {105, 120, 1635, 420}, "Tallyday",
                                         Face{14, true}, hidden);
    FXLabel1->setTextColor(qbColor(4));
    FXLabel1->setFillColor(palette().color(QPalette::Window));

    FXLabel2 = makeControl<CaptionShape>(this, "FXLabel2", {105, 570, 1635, 390}, kSplashCredit,
                                         Face{6.75}, hidden);
    // The credit line takes two lines in the narrow splash.
    FXLabel2->setAlignment(Qt::Alignment(QFlag(Qt::AlignCenter | Qt::TextWordWrap)));
    FXLabel2->setTextColor(qbColor(0));
    FXLabel2->setFillColor(palette().color(QPalette::Window));

    Picture1 = makeControl<QLabel>(this, "Picture1", {682, 960, 480, 480}, hidden);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(appIcon().pixmap(32, 32));
    // The icon was created hidden and waits for the credit line's drawn signal, so it never comes
    // up before the text.
    connect(FXLabel2, &CaptionShape::drawn, Picture1, &QWidget::show);

    centreOnScreen(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frm_dummy::tick);
    Timer1->start();
    // Activated, it shows its labels (once).
    new BecomingActive(this, ActivationRule::everyActivation, [this] { revealLabels(); });
}

void frm_dummy::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window manager may not activate the splash; its labels show anyway.
    QTimer::singleShot(0, this, &frm_dummy::revealLabels);
}

void frm_dummy::revealLabels() {
    if (labelsShown_)
        return;
    // Set before the events run below, since these can deliver the other reveal request; that
    // nested call must return at once.
    labelsShown_ = true;
    FXLabel1->show();
    FXLabel2->show();
    // Events run twice; nothing of the window is touched after them.
    if (letEventsRun(this))
        (void)letEventsRun(this);
}

void frm_dummy::tick() {
    ++ticks_;
    // The first tick, about 500 ms after construction, already passes the count test. The timer
    // keeps running, so splashReady is what holds later ticks back from emitting ready() again.
    if (ticks_ > 0 && !state_.splashReady) {
        state_.splashReady = true;
        emit ready();
    }
}

} // namespace td
