// Under X11, the notification area's comings and goings. A tray takes the
// selection _NET_SYSTEM_TRAY_S<screen> and says so with a MANAGER client
// message on the root window; it goes with the window that holds the
// selection. The watch tells of both through changed(), queued, without ever
// waking the program in between: it only reads the events the X server sends.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace td {

class TrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Under X11 watches from now on; elsewhere (no xcb connection) does nothing.
    explicit TrayWatch(QObject* parent = nullptr);
    ~TrayWatch() override;

    bool watching() const { return root_ != 0; }

signals:
    // A tray came, was replaced or went. Ask the toolkit what there is now.
    void changed();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void followOwner();
    void tell();

    unsigned int root_ = 0;
    unsigned int selection_ = 0; // the atom _NET_SYSTEM_TRAY_S<screen>
    unsigned int manager_ = 0;   // the atom MANAGER
    unsigned int owner_ = 0;     // the window holding the selection, 0 when none
};

} // namespace td
