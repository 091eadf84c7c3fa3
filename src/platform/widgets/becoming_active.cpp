#include "platform/widgets/becoming_active.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace td {

BecomingActive::BecomingActive(QWidget* window, ActivationRule rule, std::function<void()> react)
    : QObject(window), window_(window), rule_(rule), react_(std::move(react)) {
    window_->installEventFilter(this);
    if (rule_ == ActivationRule::afterAnotherWindow)
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                &BecomingActive::onFocusWindowChanged);
}

void BecomingActive::shownByProgram() {
    otherWindowHadFocus_ = false;
    showingActivationDue_ = true;
}

void BecomingActive::runNow() {
    if (running_)
        return;
    running_ = true;
    const QPointer<BecomingActive> self(this);
    react_();
    // The reaction may have let the window be deleted, and this with it.
    if (self)
        running_ = false;
}

void BecomingActive::runSoon() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            if (window_->isVisible())
                runNow();
        },
        Qt::QueuedConnection);
}

bool BecomingActive::eventFilter(QObject* watched, QEvent* event) {
    // A hidden window waits for no activation of its last showing.
    if (watched == window_ && event->type() == QEvent::Hide)
        showingActivationDue_ = false;
    if (watched == window_ && event->type() == QEvent::ActivationChange &&
        window_->isActiveWindow() && std::exchange(showingActivationDue_, false)) {
        // The window manager's focus moves between the program's showing and
        // this activation (to another window of the program the hiding left
        // the focus with) are part of that showing.
        otherWindowHadFocus_ = false;
        return QObject::eventFilter(watched, event);
    }
    if (watched == window_ && event->type() == QEvent::ActivationChange &&
        window_->isActiveWindow() && !running_) {
        const bool counts =
            rule_ == ActivationRule::everyActivation || std::exchange(otherWindowHadFocus_, false);
        if (counts)
            runSoon();
    }
    return QObject::eventFilter(watched, event);
}

bool BecomingActive::belongsToWindow(const QWindow* other) const {
    // Its menus and tips, and the message boxes it owns.
    if (other->type() == Qt::Popup || other->type() == Qt::ToolTip)
        return true;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != other)
            continue;
        for (const QObject* o = top; o; o = o->parent()) {
            if (o == window_)
                return true;
        }
        return false;
    }
    return false;
}

void BecomingActive::onFocusWindowChanged(QWindow* focus) {
    // No window (another application has the focus) leaves the mark as it is.
    if (focus && focus != window_->windowHandle() && !belongsToWindow(focus))
        otherWindowHadFocus_ = true;
}

} // namespace td
