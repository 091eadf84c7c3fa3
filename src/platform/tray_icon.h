// The notification-area icon. It reports the mouse as the classic mouse message numbers:
// 512 moved over the icon, 513 left, 516 right, 519 middle button down (515 left double click).
// Where no tray exists a small always-on-top indicator window stands in with the same messages;
// under X11 it stands in only while there is none: a tray that comes later (a panel started
// after the program, or started again) takes the icon, and one that goes gives it back.
#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

class QSystemTrayIcon;
class QWidget;

namespace td {

inline constexpr int kMouseMove = 512;
inline constexpr int kLeftButtonDown = 513;
inline constexpr int kLeftButtonDoubleClick = 515;
inline constexpr int kRightButtonDown = 516;
inline constexpr int kMiddleButtonDown = 519;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TrayIcon() override;

    void add();
    void remove();
    // Empty text = no tip.
    void setTip(const QString& tip);
    QString tip() const { return tip_; }
    bool isAdded() const { return added_; }
    // True while the indicator window stands in for the icon.
    bool usesFallback() const;
    QWidget* fallbackIndicator() const;
    QRect iconGeometry() const;

signals:
    void mouseMessage(int message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onActivated(int reason);
    // Shows the icon where the desktop has a tray now, else the indicator.
    void follow();
    void showTrayIcon();
    void showFallback();

    QIcon icon_;
    QString tip_;
    QSystemTrayIcon* tray_ = nullptr;
    QWidget* fallback_ = nullptr; // owned
    QObject* watch_ = nullptr;    // under X11, the tray's comings and goings
    bool filtering_ = false;      // the pointer filter for Qt's icon widget is installed
    bool added_ = false;
};

} // namespace td
