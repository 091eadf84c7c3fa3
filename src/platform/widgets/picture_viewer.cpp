#include "platform/widgets/picture_viewer.h"

#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace td {

namespace {

// Largest picture the viewer decodes; a broken header must not make it allocate without bound.
constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
constexpr int kTransitionMs = 300;
constexpr int kWipeRight = 54;
constexpr int kWipeLeft = 55;

} // namespace

PictureViewer::PictureViewer(QWidget* parent) : QWidget(parent) {
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kTransitionMs);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        progress_ = 1.0;
        previous_ = QImage();
        update();
        emit notify();
    });
}

bool PictureViewer::loadFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return false;
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    fileName_ = path;
    bringUp(loaded);
    return true;
}

void PictureViewer::setImage(const QImage& image) {
    fileName_.clear();
    bringUp(image);
}

void PictureViewer::clear() {
    animation_->stop();
    image_ = QImage();
    previous_ = QImage();
    fileName_.clear();
    progress_ = 1.0;
    update();
}

void PictureViewer::setTransitionEffect(int effect) {
    effect_ = effect;
}

void PictureViewer::bringUp(const QImage& image) {
    animation_->stop();
    const bool animate = effect_ != 0 && isVisible() && !image_.isNull();
    previous_ = animate ? image_ : QImage();
    image_ = image;
    if (animate) {
        progress_ = 0.0;
        animation_->start();
    } else {
        progress_ = 1.0;
        update();
        // Raised from the event loop, as a viewer does by itself once the picture is up.
        QTimer::singleShot(0, this, &PictureViewer::notify);
    }
}

void PictureViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect();
    if (progress_ >= 1.0 || previous_.isNull()) {
        if (!image_.isNull())
            painter.drawImage(r, image_);
        return;
    }
    painter.drawImage(r, previous_);
    const int width = int(r.width() * progress_);
    if (effect_ == kWipeRight || effect_ == kWipeLeft) {
        // The pair of opposite wipes: from the left edge, or from the right edge.
        const int left = effect_ == kWipeRight ? r.left() : r.right() + 1 - width;
        painter.setClipRect(QRect(left, r.top(), width, r.height()));
    } else {
        painter.setOpacity(progress_);
    }
    painter.drawImage(r, image_);
}

} // namespace td
