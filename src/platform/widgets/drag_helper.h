// Drag and drop inside one window: a control starts a drag, its drag picture follows the pointer
// and the registered control under the pointer when the button comes up receives the drop.
// Built on the window's own mouse events rather than QDrag, so it behaves the same offscreen.
#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace td {

class DragHelper : public QObject {
    Q_OBJECT
public:
    explicit DragHelper(QWidget* window);
    ~DragHelper() override;

    // From now until the mouse button comes up the drag picture follows the pointer.
    void startDrag(QWidget* source, const QPixmap& dragPicture);
    void addDropTarget(QWidget* target);
    bool dragging() const { return dragging_; }
    // Ends a drag without a drop (also done by Escape).
    void cancelDrag();
    // The floating picture while a drag runs, for tests; nullptr otherwise.
    QWidget* dragPictureWidget() const;

signals:
    void dropped(QWidget* target, QWidget* source, QPoint posInTarget);
    // A drag ended over no registered target, or was cancelled.
    void dragCancelled(QWidget* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;
    void movePicture(QPoint posInWindow);
    void finishDrag(QPoint posInWindow);
    // Stops following the pointer; returns the source of the drag that ended.
    QWidget* endDrag();
    QWidget* targetAt(QPoint posInWindow) const;

    QPointer<QWidget> window_;
    QPointer<QWidget> source_;
    QList<QPointer<QWidget>> targets_;
    QPointer<QLabel> picture_; // a child of the window, which may go first
    bool dragging_ = false;
};

} // namespace td
