// frm_dummy: the loading splash shown for a moment at start-up.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace td {

struct AppState;
class CaptionShape;

inline constexpr const char* kSplashCredit = "by the Tallyday developers";

class frm_dummy : public QWidget {
    Q_OBJECT
public:
    explicit frm_dummy(AppState& state, QWidget* parent = nullptr);

    QTimer& timer() { return *Timer1; }

signals:
    // splashReady has been set: the start-up may go on.
    void ready();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void revealLabels();
    void tick();

    AppState& state_;
    CaptionShape* FXLabel1 = nullptr;
    CaptionShape* FXLabel2 = nullptr;
    QLabel* Picture1 = nullptr;
    QTimer* Timer1 = nullptr;
    int ticks_ = 0;
    bool labelsShown_ = false;
};

} // namespace td
