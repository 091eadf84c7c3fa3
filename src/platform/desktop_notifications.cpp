// The desktop's notification service over Qt D-Bus.
#include "platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <QVariantMap>

namespace td {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppId = QStringLiteral("org.tallyday.Tallyday");
// A service that hangs holds nothing up: its answer is simply no longer awaited.
constexpr int kCallTimeoutMs = 10000;
constexpr uchar kUrgencyCritical = 2;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Runs `done` with the call's reply once it has come; the watcher goes with
// `owner`, so no answer reaches an object that is gone.
void whenAnswered(QObject* owner, const QDBusPendingCall& pending,
                  std::function<void(const QDBusMessage&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(pending, owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(watcher->reply());
                     });
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

DesktopNotifications::~DesktopNotifications() {
    withdraw();
}

void DesktopNotifications::show(const DesktopNotice& notice) {
    if (wanted_ == notice)
        return;
    wanted_ = notice;
    sendStanding();
}

void DesktopNotifications::withdraw() {
    wanted_.reset();
    // A notice still on its way is closed when its id comes back.
    if (inFlight_)
        return;
    if (standingId_ != 0)
        closeById(standingId_);
    standingId_ = 0;
    shown_.reset();
    listen(false);
}

void DesktopNotifications::tell(const DesktopNotice& notice, std::function<void()> fallback) {
    withCapabilities(
        [this, notice, fallback] {
            send(notice, 0, [fallback](std::optional<uint> id) {
                if (!id)
                    fallback();
            });
        },
        fallback);
}

void DesktopNotifications::sendStanding() {
    if (inFlight_ || !wanted_ || shown_ == wanted_)
        return;
    inFlight_ = true;
    const DesktopNotice notice = *wanted_;
    withCapabilities(
        [this, notice] {
            // Listening before the notice goes out, so no answer to it is lost.
            listen(true);
            send(notice, standingId_, [this, notice](std::optional<uint> id) {
                inFlight_ = false;
                standingId_ = id.value_or(0);
                shown_ = id ? std::optional(notice) : std::nullopt;
                if (!wanted_) {
                    withdraw();
                    return;
                }
                if (!id) {
                    listen(false);
                    return;
                }
                // A newer notice came meanwhile.
                sendStanding();
            });
        },
        [this] {
            inFlight_ = false;
            listen(false);
        });
}

void DesktopNotifications::withCapabilities(std::function<void()> then,
                                            std::function<void()> absent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, this, std::move(absent));
        return;
    }
    if (bodyMarkup_) {
        then();
        return;
    }
    whenAnswered(this, bus.asyncCall(call(QStringLiteral("GetCapabilities")), kCallTimeoutMs),
                 [this, then = std::move(then), absent = std::move(absent)](const QDBusMessage& r) {
                     if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
                         absent();
                         return;
                     }
                     bodyMarkup_ = r.arguments().constFirst().toStringList().contains(
                         QStringLiteral("body-markup"));
                     then();
                 });
}

void DesktopNotifications::send(const DesktopNotice& notice, uint replacesId,
                                std::function<void(std::optional<uint>)> done) {
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
    hints.insert(QStringLiteral("desktop-entry"), kAppId);
    QDBusMessage message = call(QStringLiteral("Notify"));
    // A service that reads markup in the body would take a note's "<" or "&" for it.
    message << QStringLiteral("Tallyday") << replacesId << kAppId << notice.summary
            << (bodyMarkup_.value_or(false) ? notice.body.toHtmlEscaped() : notice.body)
            << notice.actions << hints
            << 0; // never expires: it stands until answered, as the window does
    whenAnswered(this, QDBusConnection::sessionBus().asyncCall(message, kCallTimeoutMs),
                 [done = std::move(done)](const QDBusMessage& reply) {
                     if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                         done(reply.arguments().constFirst().toUInt());
                     else
                         done(std::nullopt);
                 });
}

void DesktopNotifications::closeById(uint id) {
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << id;
    // No answer is awaited: a notice already gone is no error worth knowing.
    QDBusConnection::sessionBus().send(message);
}

void DesktopNotifications::listen(bool on) {
    if (on == listening_)
        return;
    listening_ = on;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus connects its signals by slot name only.
    if (on) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
    } else {
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint)));
    }
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) {
    if (id == 0 || id != standingId_)
        return;
    emit actionInvoked(key);
}

void DesktopNotifications::onNotificationClosed(uint id, uint /*reason*/) {
    if (id == 0 || id != standingId_)
        return;
    // Dismissed, answered or expired: the same notice is not shown again.
    standingId_ = 0;
    shown_.reset();
    if (!inFlight_)
        listen(false);
}

} // namespace td
