// frm_startUp: the first window. It shows the start picture in the middle of
// the screen and slides it towards the lower right corner, then closes.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace td {

class frm_startUp : public QWidget {
    Q_OBJECT
public:
    explicit frm_startUp(QWidget* parent = nullptr);

    QTimer& timer() { return *Timer1; }
    // Sizes the window to the picture plus 100 twips each way, centres it and
    // computes the slide's start and target (whole twips).
    void prepareSlide();
    // No splash: the timer stops and the window stays hidden for the run.
    void stayHidden();

    QPoint slideStartTwips() const { return start_; }
    QPoint slideTargetTwips() const { return target_; }
    int ticks() const { return ticks_; }

signals:
    // The slide has begun (third tick): the loading splash closes now.
    void slideStarted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tick();
    void moveToTwips(double x, double y);

    QLabel* Image4 = nullptr;
    QTimer* Timer1 = nullptr;
    QPoint start_, target_;
    double offsetX_ = 0, offsetY_ = 0;
    int ticks_ = 0;
    bool inTick_ = false;
};

} // namespace td
