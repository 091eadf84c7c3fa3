// Test helper: a notification service on the test's own session bus, on a
// connection of its own, that records what it is asked and answers as a
// desktop's would: ids from 1 on, the actions and closings a user would cause.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace tdtest {

struct NotifyCall {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = -1;
    uint id = 0; // the id it was given
};

class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Takes the service's name on the session bus; bodyMarkup is what it says
    // it reads.
    explicit FakeNotifications(bool bodyMarkup = true);
    ~FakeNotifications() override;
    bool registered() const { return registered_; }

    // The user chose an action, or the notice closed (2: dismissed by the user).
    void invokeAction(uint id, const QString& key);
    void closeNotice(uint id, uint reason = 2);

    QVector<NotifyCall> notifies;
    QVector<uint> closes;
    int capabilityCalls = 0;
    // Notify answers with an error while this is set.
    bool failNotify = false;

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    void emitSignal(const QString& name, const QVariantList& args);

    QDBusConnection bus_;
    bool bodyMarkup_;
    bool registered_ = false;
    uint nextId_ = 1;
};

} // namespace tdtest
