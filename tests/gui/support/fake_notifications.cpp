// Test helper: a notification service on the test's own session bus.
#include "support/fake_notifications.h"

#include <QDBusError>
#include <QDBusMessage>

namespace tdtest {

namespace {

// Plays the desktop's notification service for the code under test. It opens a named connection of
// its own to the session bus, claims the service name and exports its slots, so a client's calls
// arrive here and are recorded for the test to read. In the other direction the test calls
// invokeAction or closeNotice, and emitSignal sends the matching signal over the bus.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

FakeNotifications::FakeNotifications(bool bodyMarkup)
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("fake-notifications"))),
      bodyMarkup_(bodyMarkup) {
    // The steps stop at the first failure, so a missing bus or a name already taken leaves
    // registered_ false.
    registered_ = bus_.isConnected() && bus_.registerService(kService) &&
                  bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
}

FakeNotifications::~FakeNotifications() {
    bus_.unregisterObject(kPath);
    bus_.unregisterService(kService);
    // Connections are kept by name, so without this a later instance would get the old connection
    // back.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
}

QStringList FakeNotifications::GetCapabilities() {
    ++capabilityCalls;
    QStringList caps{QStringLiteral("actions"), QStringLiteral("body")};
    if (bodyMarkup_)
        caps << QStringLiteral("body-markup");
    return caps;
}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                               const QString& summary, const QString& body,
                               const QStringList& actions, const QVariantMap& hints,
                               int expireTimeout) {
    if (failNotify) {
        // The error is itself the reply, so the 0 returned afterwards is not sent. A refused call
        // is not recorded either.
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
        return 0;
    }
    // A replacement keeps the client's id and uses up no new one.
    const uint id = replacesId != 0 ? replacesId : nextId_++;
    notifies.append(
        {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

void FakeNotifications::CloseNotification(uint id) {
    closes.append(id);
    emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QString FakeNotifications::GetServerInformation(QString& vendor, QString& version,
                                                QString& specVersion) {
    vendor = QStringLiteral("Tallyday tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
}

void FakeNotifications::invokeAction(uint id, const QString& key) {
    // The action goes out first, since a client may forget the notice once it hears that it is
    // closed.
    emitSignal(QStringLiteral("ActionInvoked"), {id, key});
    // Most services close a notice once one of its actions is chosen.
    emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotifications::closeNotice(uint id, uint reason) {
    emitSignal(QStringLiteral("NotificationClosed"), {id, reason});
}

void FakeNotifications::emitSignal(const QString& name, const QVariantList& args) {
    // The service name serves as the interface name too, as the two are the same string in this
    // protocol.
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
    signal.setArguments(args);
    bus_.send(signal);
}

} // namespace tdtest
