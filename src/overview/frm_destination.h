// frm_destination: a white drawing surface kept just below the visible screen,
// on which the wallpaper is put together.
#pragma once

#include <QImage>
#include <QWidget>

namespace td {

class frm_destination : public QWidget {
    Q_OBJECT
public:
    explicit frm_destination(QWidget* parent = nullptr);

    // The persistent drawing: what is painted here stays until cleared. It is
    // made white and window-sized on first use, so that a resident program that
    // never makes a wallpaper holds no screen-sized picture.
    QImage& surface();
    // A fresh white surface of the given size in pixels.
    void clearSurface(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage surface_;
};

} // namespace td
