// The desktop's notification service (org.freedesktop.Notifications on the
// session bus), beside the program's own windows. Every call is asynchronous:
// without a session bus or a service nothing waits and nothing else changes.
// While no notice of its own stands, it listens to nothing on the bus.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

namespace td {

struct DesktopNotice {
    QString summary;
    QString body;        // plain text; escaped where the service reads markup
    QStringList actions; // key, label, key, label, ...
    friend bool operator==(const DesktopNotice&, const DesktopNotice&) = default;
};

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);
    // Withdraws the standing notice.
    ~DesktopNotifications() override;

    // The one standing notice, urgent, until answered or withdrawn; another
    // replaces it in place, the same again changes nothing.
    void show(const DesktopNotice& notice);
    // Withdraws the standing notice (CloseNotification); nothing when none.
    void withdraw();
    // A notice of its own, told once; when no service takes it, `fallback`
    // runs instead, from the event loop.
    void tell(const DesktopNotice& notice, std::function<void()> fallback);

signals:
    // The user chose an action of the standing notice; it is gone with that.
    void actionInvoked(const QString& key);

private slots:
    // Slots by name: the bus delivers its signals only to those.
    void onActionInvoked(uint id, const QString& key);
    void onNotificationClosed(uint id, uint reason);

private:
    // Asks the service what it reads (markup or plain text) once, then runs
    // `then`; without a service, `absent` instead.
    void withCapabilities(std::function<void()> then, std::function<void()> absent);
    void send(const DesktopNotice& notice, uint replacesId,
              std::function<void(std::optional<uint>)> done);
    void sendStanding();
    void closeById(uint id);
    void listen(bool on);

    // The standing notice: wanted (none when withdrawn), sent and shown as id.
    std::optional<DesktopNotice> wanted_;
    std::optional<DesktopNotice> shown_;
    uint standingId_ = 0;
    bool inFlight_ = false;
    bool listening_ = false;
    std::optional<bool> bodyMarkup_;
};

} // namespace td
