// Tests of the desktop-notification service against a notification service on
// the test's own session bus: what a notice carries, replacing and withdrawing
// it, the user's actions, and the road without a service.
#include "platform/desktop_notifications.h"
#include "support/fake_notifications.h"

#include <memory>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

using tdtest::FakeNotifications;

namespace {

td::DesktopNotice
alarmNotice(const QString& summary = QStringLiteral("02:30 PM - Alarm Tallyday")) {
    return {summary,
            QStringLiteral("09:00 AM - 10:00 AM\nTea & <cake>"),
            {QStringLiteral("ok"), QStringLiteral("OK"), QStringLiteral("snooze"),
             QStringLiteral("Remind Me Again")}};
}

} // namespace

class NotificationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noticeCarriesWhatTheWindowShows_data();
    void noticeCarriesWhatTheWindowShows();
    void sameAgainChangesNothingAnotherReplaces();
    void actionsOfItsOwnNoticeOnly();
    void withdrawCloses_data();
    void withdrawCloses();
    void tellFallsBackOnlyWithoutAService_data();
    void tellFallsBackOnlyWithoutAService();
};

void NotificationsTest::initTestCase() {
    // The test runs on a session bus of its own, never the desktop's.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus for the test");
}

void NotificationsTest::noticeCarriesWhatTheWindowShows_data() {
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("body");
    QTest::newRow("service reads markup")
        << true << QStringLiteral("09:00 AM - 10:00 AM\nTea &amp; &lt;cake&gt;");
    QTest::newRow("plain text service")
        << false << QStringLiteral("09:00 AM - 10:00 AM\nTea & <cake>");
}

void NotificationsTest::noticeCarriesWhatTheWindowShows() {
    QFETCH(bool, markup);
    QFETCH(QString, body);
    FakeNotifications service(markup);
    QVERIFY(service.registered());
    td::DesktopNotifications notifications;
    notifications.show(alarmNotice());
    QTRY_COMPARE(service.notifies.size(), 1);
    const tdtest::NotifyCall& call = service.notifies[0];
    QCOMPARE(call.appName, QStringLiteral("Tallyday"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, QStringLiteral("org.tallyday.Tallyday"));
    QCOMPARE(call.summary, QStringLiteral("02:30 PM - Alarm Tallyday"));
    QCOMPARE(call.body, body);
    QCOMPARE(call.actions, alarmNotice().actions);
    // Urgency is a byte: 2, critical.
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), 2);
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("org.tallyday.Tallyday"));
    // It stands until answered, as the window does.
    QCOMPARE(call.expireTimeout, 0);
}

void NotificationsTest::sameAgainChangesNothingAnotherReplaces() {
    FakeNotifications service;
    td::DesktopNotifications notifications;
    notifications.show(alarmNotice());
    // Asked again before and after the first answer (the window's second firing).
    notifications.show(alarmNotice());
    QTRY_COMPARE(service.notifies.size(), 1);
    notifications.show(alarmNotice());
    QTest::qWait(100);
    QCOMPARE(service.notifies.size(), 1);

    // The next alarm replaces it in place; the capabilities were asked once.
    notifications.show(alarmNotice(QStringLiteral("02:45 PM - Alarm Tallyday")));
    QTRY_COMPARE(service.notifies.size(), 2);
    QCOMPARE(service.notifies[1].replacesId, service.notifies[0].id);
    QCOMPARE(service.notifies[1].summary, QStringLiteral("02:45 PM - Alarm Tallyday"));
    QCOMPARE(service.capabilityCalls, 1);

    // Shown again after the user dismissed it: a new notice.
    service.closeNotice(service.notifies[1].id);
    QTest::qWait(100);
    notifications.show(alarmNotice(QStringLiteral("03:00 PM - Alarm Tallyday")));
    QTRY_COMPARE(service.notifies.size(), 3);
    QCOMPARE(service.notifies[2].replacesId, 0u);
    QVERIFY(service.closes.isEmpty());
}

void NotificationsTest::actionsOfItsOwnNoticeOnly() {
    FakeNotifications service;
    td::DesktopNotifications notifications;
    QSignalSpy actions(&notifications, &td::DesktopNotifications::actionInvoked);
    notifications.show(alarmNotice());
    QTRY_COMPARE(service.notifies.size(), 1);
    const uint id = service.notifies[0].id;

    // Another program's notice on the same service.
    service.invokeAction(id + 100, QStringLiteral("ok"));
    service.invokeAction(id, QStringLiteral("snooze"));
    QTRY_COMPARE(actions.size(), 1);
    QCOMPARE(actions[0][0].toString(), QStringLiteral("snooze"));

    // Closed with the action, it hears no more of that id.
    service.invokeAction(id, QStringLiteral("ok"));
    QTest::qWait(150);
    QCOMPARE(actions.size(), 1);
}

void NotificationsTest::withdrawCloses_data() {
    QTest::addColumn<bool>("beforeItsId");
    QTest::newRow("once shown") << false;
    QTest::newRow("while it is on its way") << true;
}

void NotificationsTest::withdrawCloses() {
    QFETCH(bool, beforeItsId);
    FakeNotifications service;
    td::DesktopNotifications notifications;
    QSignalSpy actions(&notifications, &td::DesktopNotifications::actionInvoked);
    notifications.show(alarmNotice());
    if (!beforeItsId)
        QTRY_COMPARE(service.notifies.size(), 1);
    notifications.withdraw();
    QTRY_COMPARE(service.closes.size(), 1);
    QCOMPARE(service.notifies.size(), 1);
    QCOMPARE(service.closes[0], service.notifies[0].id);
    // Withdrawn, its actions are no longer heard, and a second withdraw asks nothing.
    service.invokeAction(service.notifies[0].id, QStringLiteral("ok"));
    notifications.withdraw();
    QTest::qWait(150);
    QCOMPARE(actions.size(), 0);
    QCOMPARE(service.closes.size(), 1);
}

void NotificationsTest::tellFallsBackOnlyWithoutAService_data() {
    QTest::addColumn<int>("service"); // 0 none, 1 one that answers, 2 one that refuses
    QTest::addColumn<bool>("fallback");
    QTest::newRow("no service") << 0 << true;
    QTest::newRow("a service") << 1 << false;
    QTest::newRow("a service that refuses it") << 2 << true;
}

void NotificationsTest::tellFallsBackOnlyWithoutAService() {
    QFETCH(int, service);
    QFETCH(bool, fallback);
    std::unique_ptr<FakeNotifications> fake;
    if (service > 0) {
        fake = std::make_unique<FakeNotifications>();
        fake->failNotify = service == 2;
    }
    td::DesktopNotifications notifications;
    int fallbacks = 0;
    const td::DesktopNotice notice{
        QStringLiteral("Missed alarms"), QStringLiteral("10:00 AM - Dentist"), {}};
    notifications.tell(notice, [&] { ++fallbacks; });
    // Asked from the event loop, never at once.
    QCOMPARE(fallbacks, 0);
    if (fallback) {
        QTRY_COMPARE(fallbacks, 1);
    } else {
        QTRY_COMPARE(fake->notifies.size(), 1);
        QCOMPARE(fake->notifies[0].summary, QStringLiteral("Missed alarms"));
        QVERIFY(fake->notifies[0].actions.isEmpty());
        QTest::qWait(100);
        QCOMPARE(fallbacks, 0);
    }
    // A standing notice without a service goes nowhere and says nothing.
    notifications.show(alarmNotice());
    notifications.withdraw();
    QTest::qWait(100);
    QCOMPARE(fallbacks, fallback ? 1 : 0);
}

QTEST_MAIN(NotificationsTest)
#include "notifications_test.moc"
