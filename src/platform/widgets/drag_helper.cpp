/*
 * Runs a drag inside one window through an event filter on the application, installed only while
 * the drag lasts. The filter moves a floating label with the pointer and ends the drag on a button
 * release, on Escape or when the window hides. Each of these endings goes through endDrag, which
 * clears the state before dropped or dragCancelled is emitted, so handlers find no drag running.
 */
#include "platform/widgets/drag_helper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace td {

DragHelper::DragHelper(QWidget* window) : QObject(window), window_(window) {}

DragHelper::~DragHelper() {
    // A drag still running here ends without dragCancelled.
    if (dragging_)
        qApp->removeEventFilter(this);
    delete picture_;
}

void DragHelper::addDropTarget(QWidget* target) {
    // Each target is held by a QPointer, so a deleted one reads null and matches no widget in
    // targetAt.
    if (target && !targets_.contains(target))
        targets_.append(target);
}

QWidget* DragHelper::dragPictureWidget() const {
    return dragging_ ? picture_ : nullptr;
}

void DragHelper::startDrag(QWidget* source, const QPixmap& dragPicture) {
    if (!window_ || !source)
        return;
    // The old drag is reported as cancelled while source_ still names its source.
    if (dragging_)
        cancelDrag();
    source_ = source;
    dragging_ = true;
    if (!picture_) {
        picture_ = new QLabel(window_);
        // The picture must never be the widget found under the pointer.
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    picture_->setPixmap(dragPicture);
    picture_->resize(dragPicture.isNull() ? QSize(0, 0) : dragPicture.size());
    // Comes after the resize because movePicture centres by the label's size: a 32 by 32 picture
    // at (100, 80) goes to (84, 64).
    movePicture(window_->mapFromGlobal(QCursor::pos()));
    picture_->setVisible(!dragPicture.isNull());
    picture_->raise();
    // Every mouse event of the window passes through here until the button comes up, whichever
    // widget holds the implicit grab of the press that started the drag.
    qApp->installEventFilter(this);
}

void DragHelper::cancelDrag() {
    if (!dragging_)
        return;
    emit dragCancelled(endDrag());
}

QWidget* DragHelper::endDrag() {
    dragging_ = false;
    qApp->removeEventFilter(this);
    if (picture_)
        picture_->hide();
    // Null if the source was deleted during the drag, so handlers of either signal must expect
    // that.
    QWidget* source = source_;
    source_ = nullptr;
    return source;
}

bool DragHelper::belongsToWindow(QObject* object) const {
    // An application filter also sees objects that are no widgets, such as a QWindow; this test
    // makes the cast below valid.
    if (!window_ || !object || !object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    // isAncestorOf stops at window borders, so a dialog owned by the window does not count.
    return widget == window_ || window_->isAncestorOf(widget);
}

void DragHelper::movePicture(QPoint posInWindow) {
    if (picture_)
        picture_->move(posInWindow - QPoint(picture_->width() / 2, picture_->height() / 2));
}

QWidget* DragHelper::targetAt(QPoint posInWindow) const {
    if (!window_)
        return nullptr;
    QWidget* widget = window_->childAt(posInWindow);
    if (!widget && window_->rect().contains(posInWindow))
        widget = window_;
    // Climbs from the innermost child, so a drop on a label inside a registered panel goes to the
    // panel.
    for (; widget; widget = widget->parentWidget()) {
        if (targets_.contains(widget))
            return widget;
        if (widget == window_)
            break;
    }
    return nullptr;
}

void DragHelper::finishDrag(QPoint posInWindow) {
    QWidget* source = endDrag();
    QWidget* target = targetAt(posInWindow);
    if (target)
        emit dropped(target, source, target->mapFrom(window_, posInWindow));
    else
        emit dragCancelled(source);
}

bool DragHelper::eventFilter(QObject* watched, QEvent* event) {
    if (!dragging_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!belongsToWindow(watched))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Taken from the global position, as the event's own is relative to whichever widget
        // receives it.
        const QPoint pos = window_->mapFromGlobal(mouse->globalPosition().toPoint());
        if (event->type() == QEvent::MouseMove) {
            movePicture(pos);
            return false;
        }
        // This clears dragging_, so the same release passed on to a parent widget is ignored at
        // the top.
        finishDrag(pos);
        // The release still reaches its widget, so a pressed control comes back up.
        return false;
    }
    case QEvent::KeyPress:
        if (belongsToWindow(watched) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelDrag();
            // Swallowed, so the Escape that ends a drag does not also close a dialog.
            return true;
        }
        return false;
    case QEvent::Hide:
        // Only the window's own hiding counts; endDrag hides the label, which passes here too.
        if (watched == window_)
            cancelDrag();
        return false;
    default:
        return false;
    }
}

} // namespace td
