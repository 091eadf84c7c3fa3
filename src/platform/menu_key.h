// The desktop-wide key that opens the quick menu from the keyboard, Super+Alt+T:
// the notification area's icon answers the mouse only. Under X11 the key is
// grabbed on the root window for as long as the object lives; elsewhere, or
// where another program holds the key already, there is none and the icon
// stays the way in (and the desktop's own keys, which reach the tray).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace td {

class MenuKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit MenuKey(QObject* parent = nullptr);
    ~MenuKey() override;

    // True while the key is the program's.
    bool grabbed() const { return keycode_ != 0; }
    static constexpr const char* kKeyName = "Super+Alt+T";

signals:
    void pressed();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    unsigned char keycode_ = 0;
    unsigned int root_ = 0;
};

} // namespace td
