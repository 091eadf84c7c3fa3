// The right-click help tip.
#include "calendar/help_tip.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "calendar/text_fit.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Shows the tip while the right button is down on one control.
class TipTrigger : public QObject {
public:
    TipTrigger(HelpTip* tip, QWidget* control, QString text, int left, int top,
               Qt::Alignment alignment)
        : QObject(control), tip_(tip), text_(std::move(text)), left_(left), top_(top),
          alignment_(alignment) {
        // The trigger is the control's child, so it is deleted together with the control, and as
        // the control's event filter it sees the mouse events first.
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        // The type is checked before the cast below: only events let through here are sure to be a
        // QMouseEvent. Everything else goes on to the control.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return QObject::eventFilter(watched, event);
        // Qt sends the release to the widget that took the press, so the tip goes away even when
        // the pointer has left the control meanwhile.
        if (type == QEvent::MouseButtonPress)
            tip_->showTip(text_, left_, top_, alignment_);
        else
            tip_->hideTip();
        // The right button's press and release end here: the control's own mouse handling does not
        // get them.
        return true;
    }

private:
    HelpTip* tip_;
    QString text_;
    int left_, top_;
    Qt::Alignment alignment_;
};

} // namespace

HelpTip::HelpTip(QWidget* client) : Panel3D(client) {
    placeControl(this, controlRow("ssp_iconTitle", {0, 0, 2745, 735}, hidden));
    setBackColor(QColor(255, 255, 225));
    lbl_iconTitle = makeControl<QLabel>(this, "lbl_iconTitle", {60, 45, 2625, 645});
    lbl_iconTitle->setWordWrap(true);
    lbl_iconTitle->setAttribute(Qt::WA_TranslucentBackground);
    // The label covers nearly the whole panel; mouse events pass through it to the panel beneath.
    lbl_iconTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HelpTip::showTip(const QString& text, int left, int top, Qt::Alignment alignment) {
    lbl_iconTitle->setAlignment(alignment);
    raise();
    move(left, top);
    // The new text must be in the label before the fit, and both come before show(), so the tip
    // does not appear with the text of the control asked about before.
    lbl_iconTitle->setText(text);
    fitCaption(lbl_iconTitle, 0, true, font());
    show();
    (void)letEventsRun(this); // the tip lives as long as the window; nothing follows
}

void HelpTip::hideTip() {
    hide();
}

QString HelpTip::text() const {
    return lbl_iconTitle->text();
}

void HelpTip::attach(QWidget* control, const QString& text, int left, int top,
                     Qt::Alignment alignment) {
    // Nothing keeps this pointer because the control owns the trigger. A second attach on the same
    // control would add a second trigger, not replace the first.
    new TipTrigger(this, control, text, left, top, alignment);
}

} // namespace td
