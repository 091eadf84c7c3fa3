// The picture viewer: shows one picture stretched over the viewer, loads it by file name, hands
// it to another viewer and raises notify() once a picture has come up.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace td {

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent = nullptr);

    // Any format Qt's image plugins read; false (and the picture kept) when it cannot be read.
    bool loadFile(const QString& path);
    QSize imageSize() const { return image_.size(); }
    void setImage(const QImage& image);
    QImage image() const { return image_; }
    void clear();
    // 0 = none; any other number brings the next picture up with a short fade or wipe.
    void setTransitionEffect(int effect);
    int transitionEffect() const { return effect_; }
    QString fileName() const { return fileName_; }

signals:
    void notify();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bringUp(const QImage& image);

    QImage image_;
    QImage previous_;
    QString fileName_;
    int effect_ = 0;
    double progress_ = 1.0;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace td
