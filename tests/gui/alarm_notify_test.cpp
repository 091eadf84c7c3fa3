// Tests of the alarm window beside the desktop's notification service (a fake
// one on the test's own session bus): each alarm shown goes there too,
// answering either answers the other, and missed alarms are told once, in a
// notification or, without a service, in a window that waits for nothing.
#include "alarms/frm_alarm.h"
#include "alarms/missed_notice.h"
#include "support/day_file_builder.h"
#include "support/fake_notifications.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

#include "platform/message_box.h"
#include "platform/widgets/panel3d.h"

#include <memory>

#include <QAbstractButton>
#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using td::LocalTime;
using tdtest::FakeNotifications;

namespace {

// A data folder with today's items, no sound, and an alarm window over them;
// the program's clock is the test's, at 8:00 of a plain day.
class Fixture : public tdtest::ProgramFolder {
public:
    Fixture() : ProgramFolder(true) {
        state.settings.alarmLoops = 0;
        tdtest::writeDayFile(
            state.folders.dataPath, today,
            {{.times = "09:00 AM - 10:00 AM",
              .icon = 3,
              .alarmOn = true,
              .alarmTime = "02:30 PM",
              .note = "Dentist at nine"},
             {.times = "04:00 PM", .alarmOn = true, .alarmTime = "03:45 PM", .note = "Call back"}});
    }
    void open() {
        window = std::make_unique<td::frm_Alarm>(state);
        QCoreApplication::processEvents();
    }
    void tick(int h, int m, int s = 0) {
        const LocalTime t{today, h, m, s};
        clock.set(t.date, t.hour, t.minute, t.second);
        window->tickAt(t);
        QCoreApplication::processEvents();
    }
    template <class T> T* find(const char* name) const {
        return tdtest::control<T>(window.get(), QString::fromLatin1(name));
    }
    void click(const char* name) const {
        QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton);
    }

    const int today = 45000; // 15 March 2023
    tdtest::TestClock clock{today, 8, 0, 0};
    std::unique_ptr<td::frm_Alarm> window;
};

const QStringList kActions{QStringLiteral("ok"), QStringLiteral("OK"), QStringLiteral("snooze"),
                           QStringLiteral("Remind Me Again")};

} // namespace

class AlarmNotifyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void alarmGoesToTheDesktopToo();
    void answeredEitherWay_data();
    void answeredEitherWay();
    void missedAlarmsToldOnce_data();
    void missedAlarmsToldOnce();
};

void AlarmNotifyTest::initTestCase() {
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus for the test");
}

void AlarmNotifyTest::alarmGoesToTheDesktopToo() {
    FakeNotifications service;
    QVERIFY(service.registered());
    Fixture fx;
    fx.open();
    fx.tick(14, 29, 59);
    QVERIFY(service.notifies.isEmpty());
    fx.tick(14, 30, 0);
    QVERIFY(fx.window->isVisible());
    QTRY_COMPARE(service.notifies.size(), 1);
    const tdtest::NotifyCall& call = service.notifies[0];
    QCOMPARE(call.summary, QStringLiteral("02:30 PM - Alarm Tallyday"));
    QCOMPARE(call.body, QStringLiteral("09:00 AM - 10:00 AM\nDentist at nine"));
    QCOMPARE(call.actions, kActions);
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), 2);

    // Becoming active brings the alarm a second time into the window: the
    // notification stands as it is.
    fx.tick(14, 30, 1);
    QTest::qWait(150);
    QCOMPARE(service.notifies.size(), 1);
    QVERIFY(service.closes.isEmpty());
}

void AlarmNotifyTest::answeredEitherWay_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<bool>("snoozePanel");
    QTest::addColumn<bool>("withdrawn");
    QTest::addColumn<bool>("windowUp"); // alarmWindowUp after the answer
    QTest::newRow("OK in the notification") << "notice ok" << false << false << true << false;
    QTest::newRow("Remind Me Again in the notification")
        << "notice snooze" << true << true << false << true;
    QTest::newRow("OK in the window") << "cmd_exit" << false << false << true << false;
    QTest::newRow("a snooze choice in the window")
        << "opt_snooze(1)" << true << true << true << true;
    // The calendar takes over: alarmWindowUp stays.
    QTest::newRow("Schedule in the window") << "cmd_schedule" << false << false << true << true;
}

void AlarmNotifyTest::answeredEitherWay() {
    QFETCH(QString, answer);
    QFETCH(bool, windowStays);
    QFETCH(bool, snoozePanel);
    QFETCH(bool, withdrawn);
    QFETCH(bool, windowUp);
    FakeNotifications service;
    Fixture fx;
    fx.open();
    fx.tick(14, 30, 0);
    QTRY_COMPARE(service.notifies.size(), 1);
    const uint id = service.notifies[0].id;

    if (answer.startsWith(QLatin1String("notice "))) {
        service.invokeAction(id, answer.mid(7));
    } else {
        if (answer.startsWith(QLatin1String("opt_snooze")))
            fx.click("cmd_snooze");
        fx.click(answer.toLatin1().constData());
    }
    QTRY_COMPARE(fx.find<td::Panel3D>("ssp_snooze")->isVisible(), snoozePanel);
    QTRY_COMPARE(fx.window->isVisible(), windowStays);
    QCOMPARE(fx.state.alarms.alarmWindowUp, windowUp);
    if (withdrawn)
        QTRY_COMPARE(service.closes, QVector<uint>{id});
    else
        QVERIFY(service.closes.isEmpty());
    if (answer == QLatin1String("opt_snooze(1)"))
        QCOMPARE(fx.state.alarms.alarmMarks.snoozeMinutes[0], 10);
    if (answer == QLatin1String("notice snooze")) {
        // Then OK in the window: the sound run ends as with its own OK.
        fx.click("cmd_exit");
        QVERIFY(!fx.window->isVisible());
    }
}

void AlarmNotifyTest::missedAlarmsToldOnce_data() {
    QTest::addColumn<bool>("service");
    QTest::newRow("in a notification") << true;
    QTest::newRow("in a window of its own without a service") << false;
}

void AlarmNotifyTest::missedAlarmsToldOnce() {
    QFETCH(bool, service);
    std::unique_ptr<FakeNotifications> fake;
    if (service)
        fake = std::make_unique<FakeNotifications>();
    td::recordShownMessages(true);
    td::clearShownMessages();

    Fixture fx;
    fx.open();
    fx.tick(14, 0, 0);
    // The machine slept, or the clock was set forward, from 14:00 to 15:50.
    fx.tick(15, 50, 0);
    fx.tick(15, 50, 1);
    fx.tick(16, 30, 0);
    QVERIFY(!fx.window->isVisible());
    const QString lines = QStringLiteral("02:30 PM - Dentist at nine\n03:45 PM - Call back");
    if (service) {
        QTRY_COMPARE(fake->notifies.size(), 1);
        QCOMPARE(fake->notifies[0].summary, QStringLiteral("Missed alarms"));
        QCOMPARE(fake->notifies[0].body, lines);
        QVERIFY(fake->notifies[0].actions.isEmpty());
        QTest::qWait(150);
        QCOMPARE(fake->notifies.size(), 1);
        QVERIFY(td::shownMessages().isEmpty());
    } else {
        // A window of its own, which waits for nothing.
        QTRY_VERIFY(td::standingMissedNotice());
        td::MissedNotice* notice = td::standingMissedNotice();
        QCOMPARE(notice->windowTitle(), QStringLiteral("Missed alarms"));
        QCOMPARE(notice->text(), lines);
        QVERIFY(!notice->isModal());
        QTest::qWait(150);
        QCOMPARE(notice->text(), lines);
        QVERIFY(td::shownMessages().isEmpty());
        notice->close();
        QTRY_VERIFY(!td::standingMissedNotice());
    }
    td::recordShownMessages(false);
}

QTEST_MAIN(AlarmNotifyTest)
#include "alarm_notify_test.moc"
