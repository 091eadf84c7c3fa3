// A 3-D panel: a frame with a caption, a background colour, a raised or inset bevel and an
// optional outline, painted by the panel itself.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QPainter;
class QRect;

namespace td {

// A one-pixel frame just inside r, filled rather than stroked (a panel's
// outline, the edge of a square caption shape).
void drawOutline(QPainter& painter, const QRect& r, const QColor& colour);

// The keyboard's outline over a control: black within white, so that it shows
// on every colour beneath, inset pixels inside the outline's own box. Made
// hidden, passes the mouse through and never takes the focus; its owner
// places and shows it.
QWidget* makeFocusOutline(QWidget* parent, const QString& name, int inset);

class Panel3D : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { none, raised, inset };

    explicit Panel3D(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setBackColor(QColor color);
    QColor backColor() const { return backColor_; }
    void setBevel(Bevel bevel);
    Bevel bevel() const { return bevel_; }
    void setOutline(bool on);
    bool outline() const { return outline_; }
    void setCaptionAlignment(Qt::Alignment alignment);
    Qt::Alignment captionAlignment() const { return alignment_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor backColor_;
    Bevel bevel_ = Bevel::raised;
    bool outline_ = false;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

} // namespace td
