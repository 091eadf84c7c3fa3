#include "platform/widgets/picture_viewer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace td {

namespace {

constexpr int kTransitionMs = 350;

// The one decoded picture the process keeps, with what tells its file apart.
struct KeptPicture {
    QString path;
    qint64 fileSize = -1;
    QDateTime changed;
    QImage image;
    QSize sourceSize;

    bool isOf(const QString& file, const QFileInfo& info) const {
        return !image.isNull() && path == file && fileSize == info.size() &&
               changed == info.lastModified();
    }
};

KeptPicture& keptPicture() {
    static KeptPicture kept;
    return kept;
}

} // namespace

PictureViewer::PictureViewer(QWidget* parent) : QWidget(parent) {
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kTransitionMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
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

bool PictureViewer::loadFile(const QString& path, Keeping keeping) {
    const QFileInfo info(path);
    KeptPicture& kept = keptPicture();
    if (keeping != Keeping::none && kept.isOf(path, info)) {
        fileName_ = path;
        sourceSize_ = kept.sourceSize;
        bringUp(kept.image);
        return true;
    }
    if (keeping == Keeping::keep)
        kept = KeptPicture{}; // given back before the next one is decoded
    // A reader given the name of a file it cannot open tries the name with
    // every picture format's suffix, loading each format into the program for
    // good (over a megabyte); a missing picture is missing at once.
    if (!info.isFile())
        return false;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    if (size.isValid() && (size.width() > kMaxDecodedSide || size.height() > kMaxDecodedSide)) {
        // JPEG decodes straight at the smaller size; other formats scale after decoding,
        // which the reader's allocation limit keeps bounded (a file past it is refused).
        QSize scaled = size.scaled(kMaxDecodedSide, kMaxDecodedSide, Qt::KeepAspectRatio);
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            scaled.transpose();
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    fileName_ = path;
    sourceSize_ = size.isValid() ? size : loaded.size();
    if (keeping == Keeping::keep && loaded.sizeInBytes() <= kMostKeptBytes)
        kept = KeptPicture{path, info.size(), info.lastModified(), loaded, sourceSize_};
    bringUp(loaded);
    return true;
}

void PictureViewer::forgetKept() {
    keptPicture() = KeptPicture{};
}

void PictureViewer::setImage(const QImage& image) {
    fileName_.clear();
    sourceSize_ = image.size();
    bringUp(image);
}

void PictureViewer::handTo(PictureViewer& other) const {
    other.fileName_.clear();
    other.sourceSize_ = sourceSize_;
    other.bringUp(image_);
}

void PictureViewer::clear() {
    animation_->stop();
    image_ = QImage();
    previous_ = QImage();
    sourceSize_ = QSize();
    fileName_.clear();
    progress_ = 1.0;
    update();
}

void PictureViewer::setTransitionEffect(int effect) {
    effect_ = effect;
}

bool PictureViewer::transitionRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void PictureViewer::bringUp(const QImage& image) {
    animation_->stop();
    // A hidden viewer animates too: a caller that hides it while placing it shows it again at
    // once, and the transition then plays on screen.
    const bool animate = effect_ != kNoTransition && !image_.isNull();
    previous_ = animate ? image_ : QImage();
    image_ = image;
    runningEffect_ = effect_;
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
    switch (runningEffect_) {
    case kPushRight:
    case kPushLeft: {
        // The pair of opposite slides: the new picture enters from one side and pushes the
        // old one out of the other.
        const int shift = int(r.width() * progress_);
        const int sign = runningEffect_ == kPushRight ? 1 : -1;
        painter.drawImage(r.translated(sign * shift, 0), previous_);
        painter.drawImage(r.translated(sign * (shift - r.width()), 0), image_);
        break;
    }
    case kWipeDown:
        painter.drawImage(r, previous_);
        painter.setClipRect(QRect(r.left(), r.top(), r.width(), int(r.height() * progress_)));
        painter.drawImage(r, image_);
        break;
    default:
        painter.drawImage(r, previous_);
        painter.setOpacity(progress_);
        painter.drawImage(r, image_);
        break;
    }
}

} // namespace td
