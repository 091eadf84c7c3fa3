// A caption shape: a rounded rectangle with a caption, fill and text colour, which reports
// clicks, mouse presses, moves and releases and raises drawn() after every paint.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace td {

class CaptionShape : public QWidget {
    Q_OBJECT
public:
    explicit CaptionShape(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setFillColor(QColor color);
    QColor fillColor() const { return fillColor_; }
    void setTextColor(QColor color);
    QColor textColor() const { return textColor_; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }
    // Corner radius in pixels; 0 draws a plain rectangle.
    void setCornerRadius(int radius);
    // A caption wider than the shape is drawn in a smaller face (down to 6
    // points) instead of being cut, whoever sets it.
    void setShrinkToFit(bool on);
    // A caption wider than the shape loses its middle, start or end to an
    // ellipsis as mode says (Qt::ElideNone, the default: it is cut where the
    // shape ends).
    void setElideMode(Qt::TextElideMode mode);
    // The caption as the shape draws it.
    QString shownCaption() const;
    // Something listens to its clicks or presses: to assistive technology a
    // button rather than a text.
    bool answersClicks() const;

    QSize sizeHint() const override;

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button, QPoint pos);
    void mouseMoved(QPoint pos);
    void mouseReleased(Qt::MouseButton button, QPoint pos);
    void drawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect captionRoom() const;
    QString shownText(const QString& caption) const;
    QFont captionFont(const QString& caption) const;
    // Where a caption's pixels may lie (empty for no caption).
    QRect captionArea(const QString& caption) const;

    QString caption_;
    QColor fillColor_;
    QColor textColor_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    int cornerRadius_ = 6;
    bool shrinkToFit_ = false;
    Qt::TextElideMode elideMode_ = Qt::ElideNone;
    bool leftDown_ = false;
};

} // namespace td
