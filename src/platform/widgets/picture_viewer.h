// The picture viewer: shows one picture stretched over the viewer, loads it by file name, hands
// it to another viewer and raises notify() once a picture has come up.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace td {

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    // The transitions the viewer knows; any other number but 0 brings a picture up with a fade.
    static constexpr int kNoTransition = 0;
    static constexpr int kFade = 11;      // the new picture fades in over the old one
    static constexpr int kWipeDown = 22;  // it is uncovered from the top edge down
    static constexpr int kPushRight = 54; // it slides in from the left, pushing the old one out
    static constexpr int kPushLeft = 55;  // it slides in from the right
    // A picture larger than this on either side is decoded scaled down to fit it, so a huge
    // file costs a bounded amount of memory; imageSize() still reports the file's own size.
    static constexpr int kMaxDecodedSide = 2048;

    // The process keeps one decoded picture for viewers that load the same file again and
    // again (the calendar's month picture, shown again after another month): keep makes the
    // picture loaded the one kept, useKept takes the kept one when it is of that file,
    // unchanged since (the same name, size and time of change), and decodes otherwise. A
    // picture whose pixels take more than kMostKeptBytes is never kept. forgetKept gives the
    // kept picture up (the window that showed it is gone).
    enum class Keeping { none, useKept, keep };
    static constexpr qsizetype kMostKeptBytes = 1024 * 1024;
    static void forgetKept();

    explicit PictureViewer(QWidget* parent = nullptr);

    // Any format Qt's image plugins read; false (and the picture kept) when it cannot be read.
    bool loadFile(const QString& path, Keeping keeping = Keeping::none);
    // The loaded picture's width and height in pixels, as the file has them.
    QSize imageSize() const { return sourceSize_; }
    void setImage(const QImage& image);
    QImage image() const { return image_; }
    // Hands the picture, with the size of its file, to another viewer, which brings it up with
    // its own transition.
    void handTo(PictureViewer& other) const;
    void clear();
    // 0 = none; 11, 22, 54, 55 as above.
    void setTransitionEffect(int effect);
    int transitionEffect() const { return effect_; }
    // The file last loaded by name; empty after setImage or clear.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    // True while a transition is under way.
    bool transitionRunning() const;

signals:
    void notify();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bringUp(const QImage& image);

    QImage image_;
    QImage previous_;
    QSize sourceSize_;
    QString fileName_;
    int effect_ = 0;
    int runningEffect_ = 0;
    double progress_ = 1.0;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace td
