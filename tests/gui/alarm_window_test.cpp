// Tests of the alarm window: its layout, the fill at the alarm minute, the second
// firing after it becomes active, snoozes, the sound run, the clock label, and
// clock jumps; plus the wall-clock wake-up timer.
#include "alarms/alarm_files.h"
#include "alarms/frm_alarm.h"
#include "alarms/missed_notice.h"
#include "alarms/wakeup_timer.h"
#include "model/dates.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

#include "platform/message_box.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/twips.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using td::LocalTime;

namespace {

struct Item {
    const char* times;
    int icon;
    bool alarmOn;
    const char* alarmTime;
    const char* note;
};

QString padded(const char* text, int width) {
    return QString::fromLatin1(text).leftJustified(width, QLatin1Char(' '));
}

// A data folder with day files, a sound, and an alarm window over them; the
// program's clock is the test's, at 8:00 of the fixture's day until the test
// moves it.
class Fixture : public tdtest::ProgramFolder {
public:
    explicit Fixture(int alarmLoops = 1, bool withSound = true, int soundMs = 150)
        : ProgramFolder(true) {
        QDir(dir.path()).mkpath(QStringLiteral("wave"));
        const QString sound = dir.filePath(QStringLiteral("wave/ringOut.wav"));
        if (withSound)
            tdtest::writeBytes(sound, tdtest::silentWav(soundMs));
        state.alarms.alarmSound = sound.toStdString();
        state.settings.alarmLoops = static_cast<std::int16_t>(alarmLoops);
    }

    void writeDay(int date, const std::vector<Item>& items) {
        std::vector<tdtest::DayItem> day;
        for (const Item& i : items)
            day.push_back({i.times, i.icon, i.alarmOn, i.alarmTime, 0, i.note});
        tdtest::writeDayFile(state.folders.dataPath, date, day);
    }

    void open() {
        window = std::make_unique<td::frm_Alarm>(state);
        QCoreApplication::processEvents(); // the tick the load asks for
    }

    // Moves the clock and ticks there, as the window's own timer would, and
    // lets the tick that becoming active asks for follow.
    void tick(const LocalTime& t) {
        setNow(t);
        window->tickAt(t);
        QCoreApplication::processEvents();
    }

    LocalTime at(int h, int m, int s = 0, int dayOffset = 0) const {
        return LocalTime{today + dayOffset, h, m, s};
    }
    void setNow(const LocalTime& t) { clock.set(t.date, t.hour, t.minute, t.second); }

    template <class T> T* find(const char* name) const {
        return tdtest::control<T>(window.get(), QString::fromLatin1(name));
    }
    QString caption() const { return find<td::CaptionShape>("fxs_alarmItemTime")->caption(); }
    QString note() const { return find<QPlainTextEdit>("txt_alarmNote")->toPlainText(); }
    void click(const char* name) const {
        QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton);
    }

    QByteArray file(const char* name) const {
        QFile f(dir.filePath(QStringLiteral("data/") + QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // 15 March 2023: a plain day, far from a change of daylight-saving time.
    const int today = 45000;
    tdtest::TestClock clock{today, 8, 0, 0};
    std::unique_ptr<td::frm_Alarm> window;
};

const Item kDentist{"09:00 AM - 10:00 AM", 3, true, "02:30 PM", "Dentist at nine"};

// What the window shows of one item, as an alarm fills it; empty when all of
// it is there, else what differs. checkedOption: the snooze option shown
// selected (-1 none; kAnyOption: not looked at).
constexpr int kAnyOption = -2;

QString shownDiff(const Fixture& fx, const Item& item, int slot, const QString& title,
                  int checkedOption) {
    QStringList diff;
    if (!fx.window->isVisible())
        diff << QStringLiteral("hidden");
    if (fx.caption() != padded(item.times, 19))
        diff << QStringLiteral("times '%1'").arg(fx.caption());
    if (fx.note().trimmed() != QString::fromLatin1(item.note))
        diff << QStringLiteral("note '%1'").arg(fx.note().trimmed());
    const QImage icon = fx.find<QLabel>("img_alarmIcon")->pixmap().toImage();
    const QImage tool = fx.window->findChild<QLabel*>(QStringLiteral("img_tool(%1)").arg(item.icon))
                            ->pixmap()
                            .toImage();
    if (icon != tool)
        diff << QStringLiteral("another icon");
    if (fx.window->windowTitle() != title)
        diff << QStringLiteral("title '%1'").arg(fx.window->windowTitle());
    if (fx.window->monitor().shownSlot() != slot)
        diff << QStringLiteral("shownSlot %1").arg(fx.window->monitor().shownSlot());
    for (int k = 0; k < 3 && checkedOption != kAnyOption; ++k)
        if (fx.find<QAbstractButton>(qPrintable(QStringLiteral("opt_snooze(%1)").arg(k)))
                ->isChecked() != (k == checkedOption))
            diff << QStringLiteral("opt_snooze(%1) checked wrongly").arg(k);
    return diff.join(QStringLiteral(", "));
}

#define QVERIFY_SHOWN(fx, item, slot, title, option)                                               \
    do {                                                                                           \
        const QString diff = shownDiff(fx, item, slot, QStringLiteral(title), option);             \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

qint16 storedSnooze(const Fixture& fx, int slot) {
    const QByteArray adj = fx.file("alarmAdj.cdy");
    return adj.size() == 41 * 128 ? qFromLittleEndian<qint16>(adj.constData() + 128 * slot)
                                  : qint16(-1);
}

} // namespace

class AlarmWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void loadsHiddenAndCentred();
    void iconPictures();
    void fillAtAlarmMinute_data();
    void fillAtAlarmMinute();
    void unarmedSlotNeverFires();
    void secondFiringAfterActivation_data();
    void secondFiringAfterActivation();
    void activationFromWithinProgramRefills();
    void severalAlarmsComeInTurn_data();
    void severalAlarmsComeInTurn();
    void laterAlarmTakesTheWindowWithItsOwnSnooze();
    void missedNoticeWaitsForNothing();
    void waitingAlarmFollowsItsItem();
    void answeredStaysAnsweredAfterTheCalendar_data();
    void answeredStaysAnsweredAfterTheCalendar();
    void snoozeIsStoredAndComesBack_data();
    void snoozeIsStoredAndComesBack();
    void storedSnoozeShowsItsOption();
    void answeredByKeys_data();
    void answeredByKeys();
    void soundRun_data();
    void soundRun();
    void okStopsTheRepeats();
    void okStopsABeepRun_data();
    void okStopsABeepRun();
    void scheduleHidesAndAsks();
    void closeRequestIsRefused();
    void hiddenSleepsShownTicks();
    void currentTimeLabel_data();
    void currentTimeLabel();
    void clockJumps_data();
    void clockJumps();
    void setBackAfterLaterActivation();
    void wakeupTimerFires_data();
    void wakeupTimerFires();
    void wakeupTimerCancel();
};

// ---- Layout ---------------------------------------------------------------

void AlarmWindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsPlace"); // width and height -1: sized by its text
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hidden");

    auto row = [](const char* name, QRect place, const char* text, bool hidden) {
        QTest::newRow(name) << QString::fromLatin1(name) << place << QString::fromLatin1(text)
                            << hidden;
    };
    row("ssp_alarmReminder", QRect(90, 60, 4365, 675), "", true);
    row("fxs_alarmItemTime", QRect(150, 180, 1785, 315), "", false);
    row("img_alarmIcon", QRect(2130, 60, 555, 555), "", false);
    row("Label5", QRect(2790, 30, 1365, 195), "Current Time", false);
    row("lbl_currentTime", QRect(2850, 240, 1365, 375), "", false);
    row("txt_alarmNote", QRect(90, 780, 4335, 1245), "", true);
    row("ssp_snooze", QRect(2280, 720, 2175, 1365), "", true);
    row("lbl_snooze", QRect(60, 60, -1, -1), "Remind me again in", false);
    row("cmd_exitSnooze", QRect(1710, 60, 375, 285), "x", false);
    row("opt_snooze(0)", QRect(210, 300, -1, -1), "5 Minutes", false);
    row("opt_snooze(1)", QRect(210, 540, -1, -1), "10 Minutes", false);
    row("opt_snooze(2)", QRect(210, 780, -1, -1), "15 Minutes", false);
    row("Label6", QRect(150, 1080, -1, -1), "From original alarm time", false);
    row("cmd_exit", QRect(90, 2100, 2115, 525), "OK", true);
    row("cmd_snooze", QRect(2280, 2100, 2175, 525), "Remind Me Again", false);
    row("cmd_schedule", QRect(2400, 4200, 1305, 675), "Schedule", true);
}

void AlarmWindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, twipsPlace);
    QFETCH(QString, text);
    QFETCH(bool, hidden);

    Fixture fx;
    fx.open();
    auto* w = fx.window->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->pos(), QPoint(td::twips(twipsPlace.left()), td::twips(twipsPlace.top())));
    if (twipsPlace.width() > 0)
        QCOMPARE(w->size(), td::twipsSize(twipsPlace.width(), twipsPlace.height()));
    else
        QVERIFY(w->width() > 0 && w->height() > 0);
    QCOMPARE(w->isHidden(), hidden);
    if (!text.isEmpty()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), text);
    }
}

void AlarmWindowTest::loadsHiddenAndCentred() {
    Fixture fx;
    fx.open();
    td::frm_Alarm& w = *fx.window;
    QCOMPARE(w.objectName(), QStringLiteral("frm_Alarm"));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Tallyday"));
    QCOMPARE(w.size(), td::twipsSize(4515, 2670));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.pos(), QPoint(screen.left() + (screen.width() - w.width()) / 2,
                             screen.top() + (screen.height() - w.height()) / 2));
    const Qt::WindowFlags boxes = Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
    QVERIFY((w.windowFlags() & boxes) == 0);
    QVERIFY(w.windowFlags() & Qt::CustomizeWindowHint);
    // The 12-point clock, set smaller only where the desktop's face is too wide.
    const QLabel* clock = fx.find<QLabel>("lbl_currentTime");
    QVERIFY(clock->font().pointSizeF() <= 12.0 && clock->font().pointSizeF() >= 6.0);
    QVERIFY(QFontMetrics(clock->font()).horizontalAdvance(clock->text()) <=
            clock->contentsRect().width());
    QVERIFY(fx.find<QTimer>("tmr_alarm"));
    QCOMPARE(w.player().objectName(), QStringLiteral("FXSnd1"));
    // The load's tick ran the day check.
    QCOMPARE(w.monitor().lastTickDay(), std::to_string(td::civilFromSerial(fx.today).day));
}

void AlarmWindowTest::iconPictures() {
    Fixture fx;
    fx.open();
    auto* tools = fx.find<QWidget>("pnl_tools");
    QVERIFY(tools->isHidden());
    QVERIFY(tools->x() >= fx.window->width());
    for (int i = 0; i <= 18; ++i) {
        auto* img = fx.window->findChild<QLabel*>(QStringLiteral("img_tool(%1)").arg(i));
        QVERIFY(img);
        QCOMPARE(img->pixmap().isNull(), i == 0);
    }
}

// ---- Filling --------------------------------------------------------------

void AlarmWindowTest::fillAtAlarmMinute_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("noteText");
    QTest::addColumn<bool>("picture");
    QTest::newRow("icon and note") << 3 << QStringLiteral("Dentist at nine") << true;
    QTest::newRow("no icon, empty note") << 0 << QString() << false;
    QTest::newRow("icon number out of range") << 25 << QStringLiteral("odd") << false;
}

void AlarmWindowTest::fillAtAlarmMinute() {
    QFETCH(int, icon);
    QFETCH(QString, noteText);
    QFETCH(bool, picture);

    Fixture fx;
    const QByteArray note = noteText.toLatin1();
    fx.writeDay(fx.today, {{"09:00 AM - 10:00 AM", icon, true, "02:30 PM", note.constData()}});
    fx.open();
    fx.tick(fx.at(14, 29, 59));
    QVERIFY(!fx.window->isVisible());

    fx.tick(fx.at(14, 30, 0));
    QVERIFY(fx.window->isVisible());
    QCOMPARE(fx.caption(), padded("09:00 AM - 10:00 AM", 19));
    QCOMPARE(fx.note(), noteText.leftJustified(500, QLatin1Char(' ')));
    const QPixmap shown = fx.find<QLabel>("img_alarmIcon")->pixmap();
    QCOMPARE(!shown.isNull(), picture);
    if (picture) {
        const QPixmap tool =
            fx.window->findChild<QLabel*>(QStringLiteral("img_tool(%1)").arg(icon))->pixmap();
        QCOMPARE(shown.toImage(), tool.toImage());
    }
    // Shown again by the tick that follows its becoming active.
    QCOMPARE(fx.window->windowTitle(), QStringLiteral("02:30 PM - Alarm Tallyday"));
    QVERIFY(fx.window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(fx.state.alarms.alarmWindowUp);
    QVERIFY(fx.state.alarms.soundReady);
    QVERIFY(fx.window->player().finishedNotify());
    QCOMPARE(fx.window->monitor().shownSlot(), 0);
    for (const char* name : {"ssp_alarmReminder", "txt_alarmNote", "cmd_exit", "cmd_schedule"})
        QVERIFY2(!fx.find<QWidget>(name)->isHidden(), name);
    QVERIFY(fx.find<QWidget>("ssp_snooze")->isHidden());
}

void AlarmWindowTest::unarmedSlotNeverFires() {
    Fixture fx;
    fx.writeDay(fx.today, {{"09:00 AM", 1, false, "02:30 PM", "no alarm"}});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(!fx.window->isVisible());
    QVERIFY(!fx.state.alarms.alarmWindowUp);
}

void AlarmWindowTest::secondFiringAfterActivation_data() {
    QTest::addColumn<int>("snooze");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("soundStarts");
    // Hidden fill: the sound starts once the window shows; the second fill of
    // the visible window starts it at both of its times texts.
    QTest::newRow("plain alarm fires twice")
        << 0 << QTime(14, 30, 10) << QStringLiteral("02:30 PM - Alarm Tallyday") << 3;
    QTest::newRow("snoozed alarm fires once")
        << 10 << QTime(14, 40, 10) << QStringLiteral("Tallyday") << 1;
}

void AlarmWindowTest::secondFiringAfterActivation() {
    QFETCH(int, snooze);
    QFETCH(QTime, clock);
    QFETCH(QString, title);
    QFETCH(int, soundStarts);

    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    if (snooze > 0) {
        td::AlarmMarks marks;
        marks.snoozeMinutes[0] = static_cast<std::int16_t>(snooze);
        QVERIFY(td::alarmAdjustWrite(marks, fx.state.folders.dataPath));
        QVERIFY(td::storeToday(fx.state.folders.dataPath, fx.today));
    }
    fx.setNow(fx.at(clock.hour(), clock.minute(), clock.second()));
    fx.window = std::make_unique<td::frm_Alarm>(fx.state);
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);
    QSignalSpy active(fx.window.get(), &td::frm_Alarm::becameActive);

    // The load's own tick fires; becoming active asks for one more at once.
    QTRY_VERIFY(fx.window->isVisible());
    QTest::qWait(200);
    QCOMPARE(fx.window->windowTitle(), title);
    QCOMPARE(fx.caption(), padded(kDentist.times, 19));
    QCOMPARE(active.count(), 1);
    QCOMPARE(sounds.count(), soundStarts);
}

void AlarmWindowTest::activationFromWithinProgramRefills() {
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(fx.window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);
    QSignalSpy active(fx.window.get(), &td::frm_Alarm::becameActive);

    // Later in the minute: activating the window again fills it once more.
    fx.setNow(fx.at(14, 30, 40));
    fx.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
    QTRY_COMPARE(active.count(), 1);
    QTRY_COMPARE(fx.window->windowTitle(), QStringLiteral("02:30 PM - Alarm Tallyday"));
    QTRY_COMPARE(fx.caption(), padded(kDentist.times, 19));
    QTRY_VERIFY(sounds.count() >= 1);

    // In a later minute it only empties the window.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    fx.setNow(fx.at(14, 31, 5));
    fx.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
    QTRY_COMPARE(active.count(), 2);
    QTest::qWait(100);
    QCOMPARE(fx.window->windowTitle(), QStringLiteral("Tallyday"));
    QCOMPARE(fx.caption(), QString());
    QCOMPARE(fx.note(), QString());
}

void AlarmWindowTest::severalAlarmsComeInTurn_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << QStringLiteral("cmd_exit");
    QTest::newRow("a snooze choice") << QStringLiteral("opt_snooze(1)");
    QTest::newRow("Schedule") << QStringLiteral("cmd_schedule");
}

void AlarmWindowTest::severalAlarmsComeInTurn() {
    QFETCH(QString, answer);
    const Item first{"09:00 AM", 1, true, "02:30 PM", "first"};
    const Item second{"10:00 AM - 11:00 AM", 2, true, "02:30 PM", "second"};
    const Item later{"11:00 AM", 4, true, "02:31 PM", "later"};
    Fixture fx;
    fx.writeDay(fx.today, {first, second, later});
    fx.open();
    QSignalSpy answered(fx.window.get(), &td::frm_Alarm::alarmAnswered);
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);

    // Both alarms of 14:30 fire; the first is shown as a single one would be.
    fx.tick(fx.at(14, 30, 0));
    QVERIFY_SHOWN(fx, first, 0, "02:30 PM - Alarm Tallyday", -1);

    // Answered, the window comes again for the second, with all of its own.
    const int soundsBefore = sounds.count();
    if (answer.startsWith(QLatin1String("opt_snooze")))
        fx.click("cmd_snooze");
    fx.click(qPrintable(answer));
    QCoreApplication::processEvents();
    QVERIFY_SHOWN(fx, second, 1, "02:30 PM - Alarm Tallyday", -1);
    QVERIFY(fx.find<QWidget>("ssp_snooze")->isHidden());
    QVERIFY(fx.state.alarms.alarmWindowUp);
    QVERIFY(fx.window->player().finishedNotify());
    QVERIFY(sounds.count() > soundsBefore);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toInt(), 0);
    QCOMPARE(storedSnooze(fx, 0), qint16(answer == QLatin1String("opt_snooze(1)") ? 10 : -1));

    // The snooze chosen now is the second's: alone now, it stays on screen.
    fx.click("cmd_snooze");
    fx.click("opt_snooze(0)");
    QCOMPARE(storedSnooze(fx, 1), qint16(5));
    QCOMPARE(storedSnooze(fx, 0), qint16(answer == QLatin1String("opt_snooze(1)") ? 10 : 0));
    QVERIFY(fx.window->isVisible());
    QCOMPARE(fx.window->monitor().shownSlot(), 1);
    fx.click("cmd_exit");
    QVERIFY(!fx.window->isVisible());
    QCOMPARE(answered.count(), 2);
    QCOMPARE(answered.at(1).at(0).toInt(), 1);

    // Both answered: neither comes back in its minute; the next minute's does.
    fx.tick(fx.at(14, 30, 30));
    QVERIFY(!fx.window->isVisible());
    // A firing of its own, as ever, leaves the options as the last choice left them.
    fx.tick(fx.at(14, 31, 0));
    QVERIFY_SHOWN(fx, later, 2, "02:31 PM - Alarm Tallyday", kAnyOption);
}

void AlarmWindowTest::laterAlarmTakesTheWindowWithItsOwnSnooze() {
    const Item snoozed{"09:00 AM", 1, true, "02:30 PM", "snoozed"};
    const Item plain{"10:00 AM", 2, true, "02:35 PM", "plain"};
    const Item later{"11:00 AM - 11:30 AM", 5, true, "02:36 PM", "later"};
    Fixture fx;
    fx.writeDay(fx.today, {snoozed, plain, later});
    td::AlarmMarks marks;
    marks.snoozeMinutes[0] = 5;
    QVERIFY(td::storeSnoozes(marks, fx.state.folders.dataPath, fx.today));
    fx.open();
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);

    // 14:35: the snoozed alarm and another; the snoozed one shows its choice.
    fx.tick(fx.at(14, 35, 0));
    QVERIFY_SHOWN(fx, snoozed, 0, "Tallyday", 0);
    fx.tick(fx.at(14, 35, 30));
    // 14:36: one more fires while the first is still on screen. It rings in
    // its own minute, and the window tells which alarm rings: its title,
    // times, icon and note, and no choice of the one before.
    const int soundsBefore = sounds.count();
    fx.tick(fx.at(14, 36, 0));
    QVERIFY_SHOWN(fx, later, 2, "02:36 PM - Alarm Tallyday", -1);
    QVERIFY(sounds.count() > soundsBefore);

    // "15 Minutes" is for the alarm on screen, and with others waiting it
    // answers it: the one it covered comes back with its own choice.
    fx.click("cmd_snooze");
    fx.click("opt_snooze(2)");
    QCOMPARE(storedSnooze(fx, 2), qint16(15));
    QCOMPARE(storedSnooze(fx, 0), qint16(5));
    QCOMPARE(storedSnooze(fx, 1), qint16(0));
    QCoreApplication::processEvents();
    QVERIFY_SHOWN(fx, snoozed, 0, "02:30 PM - Alarm Tallyday", 0);

    // Shown late, the last keeps its own title too.
    fx.setNow(fx.at(14, 40, 0));
    fx.click("cmd_exit");
    QCoreApplication::processEvents();
    QVERIFY_SHOWN(fx, plain, 1, "02:35 PM - Alarm Tallyday", -1);
    fx.click("cmd_exit");
    QVERIFY(!fx.window->isVisible());

    // The snooze holds for the alarm it was chosen for.
    fx.tick(fx.at(14, 50, 59));
    QVERIFY(!fx.window->isVisible());
    fx.tick(fx.at(14, 51, 0));
    QVERIFY_SHOWN(fx, later, 2, "Tallyday", 2);
}

void AlarmWindowTest::missedNoticeWaitsForNothing() {
    // The clock jumps from 14:00 to 15:00 (the hour a daylight-saving change
    // skips, a clock set forward): 14:30 went by, 15:00 is due now.
    const Item skipped{"02:30 PM", 1, true, "02:30 PM", "skipped"};
    const Item due{"03:00 PM", 2, true, "03:00 PM", "due"};
    const Item next{"03:01 PM", 3, true, "03:01 PM", "next"};
    Fixture fx;
    fx.writeDay(fx.today, {skipped, due, next});
    fx.open();
    // Any modal window that comes is counted and closed, so a box that
    // waited for an answer would show here instead of holding the test.
    int modal = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&modal] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++modal;
            box->close();
        }
    });
    closer.start(20);
    fx.tick(fx.at(14, 0, 0));

    // No notification service here: the notice is a window of its own. The
    // alarm of the minute is shown at once beside it, in the same tick.
    fx.tick(fx.at(15, 0, 0));
    QVERIFY_SHOWN(fx, due, 1, "03:00 PM - Alarm Tallyday", -1);
    QTRY_VERIFY(td::standingMissedNotice());
    td::MissedNotice* notice = td::standingMissedNotice();
    QCOMPARE(notice->windowTitle(), QStringLiteral("Missed alarms"));
    QCOMPARE(notice->text(), QStringLiteral("02:30 PM - skipped"));
    QVERIFY(!notice->isModal());
    QCOMPARE(notice->windowModality(), Qt::NonModal);
    // A plain window, which no window manager keeps above the alarm's.
    QCOMPARE(notice->windowType(), Qt::Window);
    QVERIFY(notice->testAttribute(Qt::WA_ShowWithoutActivating));

    // Unanswered, it holds back nothing: the next minute's alarm comes in its
    // minute, and the window's buttons answer.
    fx.tick(fx.at(15, 0, 30));
    fx.tick(fx.at(15, 1, 0));
    QVERIFY_SHOWN(fx, next, 2, "03:01 PM - Alarm Tallyday", -1);
    fx.click("cmd_exit");
    QCoreApplication::processEvents();
    QVERIFY_SHOWN(fx, due, 1, "03:00 PM - Alarm Tallyday", -1);
    fx.click("cmd_exit");
    QVERIFY(!fx.window->isVisible());
    QCOMPARE(td::standingMissedNotice(), notice);

    // Missed again meanwhile: the standing notice tells it too, no second one.
    fx.writeDay(fx.today, {skipped, due, next, {"04:00 PM", 0, true, "04:00 PM", "late"}});
    td::loadAlarmTable(fx.state.alarms.alarmTable, fx.state.folders.dataPath, fx.today);
    fx.window->alarmTableReloaded();
    fx.tick(fx.at(16, 30, 0));
    QTRY_COMPARE(notice->text(), QStringLiteral("02:30 PM - skipped\n04:00 PM - late"));
    int notices = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        notices += w->objectName() == QLatin1String(td::kMissedNoticeName) ? 1 : 0;
    QCOMPARE(notices, 1);
    QCOMPARE(modal, 0);
    notice->close();
    QTRY_VERIFY(!td::standingMissedNotice());
}

void AlarmWindowTest::waitingAlarmFollowsItsItem() {
    const Item first{"09:00 AM", 1, true, "02:30 PM", "first"};
    const Item second{"10:00 AM", 2, true, "02:30 PM", "second"};
    const Item added{"08:00 AM", 4, false, "", "added"};
    Fixture fx;
    fx.writeDay(fx.today, {first, second});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY_SHOWN(fx, first, 0, "02:30 PM - Alarm Tallyday", -1);

    // The calendar (reached through "Schedule") sorted the day and added an
    // item; closing, it read today's table afresh.
    fx.writeDay(fx.today, {second, added, first});
    td::loadAlarmTable(fx.state.alarms.alarmTable, fx.state.folders.dataPath, fx.today);
    fx.window->alarmTableReloaded();

    // The snooze goes to the item on screen, now in slot 2, and the waiting
    // one comes with its own item from slot 0.
    fx.click("cmd_snooze");
    fx.click("opt_snooze(0)");
    QCOMPARE(storedSnooze(fx, 2), qint16(5));
    QCOMPARE(storedSnooze(fx, 0), qint16(0));
    QCoreApplication::processEvents();
    QVERIFY_SHOWN(fx, second, 0, "02:30 PM - Alarm Tallyday", -1);
}

// The calendar opened and closed within the minute of an answered alarm. From
// the quick menu it unloads the alarm window and loads it again; through
// "Schedule" the window stays and the table is read afresh. Either way the
// answered alarm does not come again in its minute, a snooze still comes at
// its time, and an alarm the calendar moved to a later minute rings then.
void AlarmWindowTest::answeredStaysAnsweredAfterTheCalendar_data() {
    QTest::addColumn<bool>("throughSchedule"); // else OK, and the quick menu's road
    QTest::addColumn<int>("snooze");           // minutes chosen first; 0: none
    QTest::addColumn<QString>("edit");         // what the calendar did to today's items
    QTest::addColumn<int>("comesAt");          // the minute after 14:00 it comes again; -1 never
    QTest::addColumn<int>("slot");             // the slot it comes in
    auto row = [](const char* name, bool schedule, int snooze, const char* edit, int comesAt,
                  int slot) {
        QTest::newRow(name) << schedule << snooze << QString::fromLatin1(edit) << comesAt << slot;
    };
    row("menu, unchanged", false, 0, "none", -1, 0);
    row("menu, day sorted anew", false, 0, "sorted", -1, 1);
    row("menu, alarm moved later", false, 0, "later", 35, 0);
    row("menu, snoozed", false, 10, "none", 40, 0);
    row("menu, snoozed, day sorted anew", false, 10, "sorted", 40, 1);
    row("Schedule, unchanged", true, 0, "none", -1, 0);
    row("Schedule, day sorted anew", true, 0, "sorted", -1, 1);
    row("Schedule, alarm moved later", true, 0, "later", 35, 0);
    row("Schedule, snoozed", true, 10, "none", 40, 0);
    row("Schedule, snoozed, day sorted anew", true, 10, "sorted", 40, 1);
}

void AlarmWindowTest::answeredStaysAnsweredAfterTheCalendar() {
    QFETCH(bool, throughSchedule);
    QFETCH(int, snooze);
    QFETCH(QString, edit);
    QFETCH(int, comesAt);
    QFETCH(int, slot);
    const Item other{"08:00 AM", 4, false, "", "added"};
    Item moved = kDentist;
    moved.alarmTime = "02:35 PM";

    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY_SHOWN(fx, kDentist, 0, "02:30 PM - Alarm Tallyday", -1);
    if (snooze > 0) {
        fx.click("cmd_snooze");
        fx.click(qPrintable(QStringLiteral("opt_snooze(%1)").arg(snooze / 5 - 1)));
    }

    // The calendar's Done at 14:30:30 saves the day and reads today's table
    // afresh; where it sorted the day, today's snoozes moved with their items.
    const auto calendarDone = [&](const std::vector<Item>& day) {
        fx.writeDay(fx.today, day);
        if (edit == QLatin1String("sorted"))
            std::swap(fx.state.alarms.alarmMarks.snoozeMinutes[0],
                      fx.state.alarms.alarmMarks.snoozeMinutes[1]);
        fx.setNow(fx.at(14, 30, 30));
        td::loadAlarmTable(fx.state.alarms.alarmTable, fx.state.folders.dataPath, fx.today);
    };
    const std::vector<Item> day = edit == QLatin1String("sorted")
                                      ? std::vector<Item>{other, kDentist}
                                  : edit == QLatin1String("later") ? std::vector<Item>{moved}
                                                                   : std::vector<Item>{kDentist};
    if (throughSchedule) {
        fx.setNow(fx.at(14, 30, 10));
        fx.click("cmd_schedule");
        QVERIFY(!fx.window->isVisible());
        calendarDone(day);
        fx.window->alarmTableReloaded();
    } else {
        fx.click("cmd_exit");
        QVERIFY(!fx.window->isVisible());
        fx.window.reset();
        calendarDone(day);
        fx.open();
    }
    QVERIFY2(!fx.window->isVisible(), "the answered alarm came again in its minute");
    fx.tick(fx.at(14, 30, 59));
    QVERIFY2(!fx.window->isVisible(), "the answered alarm came again in its minute");

    for (int minute = 31; minute <= 45; ++minute) {
        fx.tick(fx.at(14, minute, 0));
        if (minute != comesAt) {
            QVERIFY2(!fx.window->isVisible(),
                     qPrintable(QStringLiteral("came at 14:%1").arg(minute)));
            continue;
        }
        const Item& item = edit == QLatin1String("later") ? moved : kDentist;
        // A snoozed alarm fires once; another fires again as the window becomes active.
        const QString title =
            snooze > 0 ? QStringLiteral("Tallyday")
                       : QString::fromLatin1(item.alarmTime) + QStringLiteral(" - Alarm Tallyday");
        const QString diff = shownDiff(fx, item, slot, title, kAnyOption);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The stored snooze is the item's, in the slot it holds now.
        if (snooze > 0) {
            QCOMPARE(storedSnooze(fx, slot), qint16(snooze));
            QCOMPARE(storedSnooze(fx, 1 - slot), qint16(0));
        }
        // Answered in its own minute, then the calendar again: it stays answered.
        fx.click("cmd_exit");
        fx.window.reset();
        fx.setNow(fx.at(14, minute, 30));
        fx.open();
        fx.tick(fx.at(14, minute, 59));
        QVERIFY2(!fx.window->isVisible(), "came again in its minute after the calendar");
    }
}

// ---- Snooze ---------------------------------------------------------------

void AlarmWindowTest::snoozeIsStoredAndComesBack_data() {
    QTest::addColumn<int>("option");
    QTest::newRow("5 Minutes") << 0;
    QTest::newRow("10 Minutes") << 1;
    QTest::newRow("15 Minutes") << 2;
}

void AlarmWindowTest::snoozeIsStoredAndComesBack() {
    QFETCH(int, option);
    const int minutes = 5 * option + 5;

    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(fx.window->isVisible());

    fx.click("cmd_snooze");
    QVERIFY(!fx.find<QWidget>("ssp_snooze")->isHidden());
    QCOMPARE(fx.file("alarmAdj.cdy"), QByteArray("<missing>"));
    fx.click(qPrintable(QStringLiteral("opt_snooze(%1)").arg(option)));
    const QByteArray adj = fx.file("alarmAdj.cdy");
    QCOMPARE(adj.size(), 41 * 128);
    QCOMPARE(qFromLittleEndian<qint16>(adj.constData()), qint16(minutes));
    QCOMPARE(adj.count('\0'), 41 * 128 - 1);
    fx.click("cmd_exitSnooze");
    QVERIFY(fx.find<QWidget>("ssp_snooze")->isHidden());

    QSignalSpy ok(fx.window.get(), &td::frm_Alarm::okPressed);
    fx.click("cmd_exit");
    QCOMPARE(ok.count(), 1);
    QVERIFY(!fx.window->isVisible());

    fx.tick(fx.at(14, 30 + minutes - 1, 0));
    QVERIFY(!fx.window->isVisible());
    fx.tick(fx.at(14, 30 + minutes, 0));
    QVERIFY(fx.window->isVisible());
    QCOMPARE(fx.caption(), padded(kDentist.times, 19));
    QCOMPARE(fx.window->windowTitle(), QStringLiteral("Tallyday"));
}

void AlarmWindowTest::answeredByKeys_data() {
    QTest::addColumn<QStringList>("keys"); // "note" puts the focus in the note first
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("snooze"); // minutes stored; 0: no choice made
    QTest::addColumn<bool>("choicesShown");
    QTest::addColumn<QString>("focus"); // the control with the focus at the end, when shown
    auto row = [](const char* name, QStringList keys, bool visible, int snooze, bool choicesShown,
                  const char* focus = "") {
        QTest::newRow(name) << keys << visible << snooze << choicesShown
                            << QString::fromLatin1(focus);
    };
    row("Enter is OK", {"Return"}, false, 0, false);
    row("keypad Enter is OK", {"Enter"}, false, 0, false);
    row("Enter in the note is OK", {"note", "Return"}, false, 0, false);
    row("1: 5 minutes", {"1"}, true, 5, true, "opt_snooze(0)");
    row("2: 10 minutes", {"2"}, true, 10, true, "opt_snooze(1)");
    row("3: 15 minutes", {"3"}, true, 15, true, "opt_snooze(2)");
    row("2, then Enter is OK", {"2", "Return"}, false, 10, false);
    row("arrow down from a choice", {"2", "Down"}, true, 15, true, "opt_snooze(2)");
    row("arrow up from a choice", {"3", "Up"}, true, 10, true, "opt_snooze(1)");
    row("Tab to Remind Me Again, Enter", {"Tab", "Return"}, true, 0, true, "cmd_snooze");
    row("Tab to Remind Me Again, Space", {"Tab", "Space"}, true, 0, true, "cmd_snooze");
    row("Tab on to the first choice, Space", {"Tab", "Space", "Tab", "Space"}, true, 5, true,
        "opt_snooze(0)");
    row("Shift+Tab back to OK, Enter", {"Tab", "Backtab", "Return"}, false, 0, false);
}

void AlarmWindowTest::answeredByKeys() {
    QFETCH(QStringList, keys);
    QFETCH(bool, visible);
    QFETCH(int, snooze);
    QFETCH(bool, choicesShown);
    QFETCH(QString, focus);

    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(fx.window->isVisible());
    // The window takes the focus when it comes, OK ready for Enter.
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
    QCOMPARE(QApplication::focusWidget(), fx.find<QWidget>("cmd_exit"));

    QSignalSpy ok(fx.window.get(), &td::frm_Alarm::okPressed);
    const QString noteBefore = fx.note();
    for (const QString& key : keys) {
        if (key == QLatin1String("note")) {
            fx.find<QWidget>("txt_alarmNote")->setFocus();
            continue;
        }
        QWidget* target = QApplication::focusWidget();
        QVERIFY2(target, qPrintable(key));
        if (key == QLatin1String("Backtab"))
            QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (key.size() == 1 && key[0].isDigit())
            QTest::keyClick(target, key[0].toLatin1());
        else
            QTest::keyClick(target, key == QLatin1String("Return")  ? Qt::Key_Return
                                    : key == QLatin1String("Enter") ? Qt::Key_Enter
                                    : key == QLatin1String("Tab")   ? Qt::Key_Tab
                                    : key == QLatin1String("Space") ? Qt::Key_Space
                                    : key == QLatin1String("Down")  ? Qt::Key_Down
                                                                    : Qt::Key_Up);
    }

    QCOMPARE(fx.window->isVisible(), visible);
    QCOMPARE(ok.count(), visible ? 0 : 1);
    if (visible) {
        QCOMPARE(fx.note(), noteBefore);
        QCOMPARE(!fx.find<QWidget>("ssp_snooze")->isHidden(), choicesShown);
        QCOMPARE(QApplication::focusWidget(), fx.find<QWidget>(qPrintable(focus)));
    }
    const QByteArray adj = fx.file("alarmAdj.cdy");
    if (snooze == 0) {
        QCOMPARE(adj, QByteArray("<missing>"));
    } else {
        QCOMPARE(adj.size(), 41 * 128);
        QCOMPARE(qFromLittleEndian<qint16>(adj.constData()), qint16(snooze));
        QVERIFY(fx.find<QAbstractButton>(
                      qPrintable(QStringLiteral("opt_snooze(%1)").arg(snooze / 5 - 1)))
                    ->isChecked());
    }
}

void AlarmWindowTest::storedSnoozeShowsItsOption() {
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    td::AlarmMarks marks;
    marks.snoozeMinutes[0] = 15;
    QVERIFY(td::alarmAdjustWrite(marks, fx.state.folders.dataPath));
    QVERIFY(td::storeToday(fx.state.folders.dataPath, fx.today));
    const QByteArray before = fx.file("alarmAdj.cdy");
    fx.open();

    fx.tick(fx.at(14, 30, 0));
    QVERIFY(!fx.window->isVisible());
    fx.tick(fx.at(14, 45, 0));
    QVERIFY(fx.window->isVisible());
    QVERIFY(fx.find<QAbstractButton>("opt_snooze(2)")->isChecked());
    QVERIFY(!fx.find<QAbstractButton>("opt_snooze(0)")->isChecked());
    // Showing the choice is no choice: the file and the snooze stay.
    QCOMPARE(fx.file("alarmAdj.cdy"), before);
    QVERIFY(fx.state.alarms.alarmMarks.snoozeDone[0]);
}

// ---- Sound ----------------------------------------------------------------

void AlarmWindowTest::soundRun_data() {
    QTest::addColumn<int>("loops");
    QTest::addColumn<bool>("withSound");
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("beeps");
    // The alarm fills the window twice (before and after it becomes active);
    // each fill of the visible window starts the sound at both times texts, and
    // a play replaces the one under way, so the last start repeats the sound to
    // alarmLoops plays: 1 + 2 starts, then alarmLoops - 1 repeats. Beep runs
    // are not replaced: three starts give three runs.
    QTest::newRow("no loops, sound file") << 0 << true << 0 << 0;
    QTest::newRow("no loops, no sound file") << 0 << false << 0 << 0;
    QTest::newRow("three loops, sound file") << 3 << true << 5 << 0;
    QTest::newRow("one loop, no sound file: beeps") << 1 << false << 0 << 3;
}

void AlarmWindowTest::soundRun() {
    QFETCH(int, loops);
    QFETCH(bool, withSound);
    QFETCH(int, plays);
    QFETCH(int, beeps);

    Fixture fx(loops, withSound, 80);
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);
    QSignalSpy beeped(fx.window.get(), &td::frm_Alarm::beeped);
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(fx.window->isVisible());

    QTRY_COMPARE(sounds.count(), plays);
    QTest::qWait(500); // room for a repeat too many
    QCOMPARE(sounds.count(), plays);
    QCOMPARE(beeped.count(), beeps);
    QCOMPARE(fx.state.alarms.repeatCount, 0);
}

void AlarmWindowTest::okStopsTheRepeats() {
    Fixture fx(5, true, 80);
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    QSignalSpy sounds(fx.window.get(), &td::frm_Alarm::alarmSoundStarted);
    fx.tick(fx.at(14, 30, 0));
    QCOMPARE(sounds.count(), 3);

    fx.click("cmd_exit");
    QVERIFY(!fx.window->isVisible());
    QVERIFY(!fx.window->player().finishedNotify());
    QCOMPARE(fx.state.alarms.repeatCount, 0);
    QVERIFY(!fx.state.alarms.alarmWindowUp);
    QVERIFY(!(fx.window->windowFlags() & Qt::WindowStaysOnTopHint));
    QTest::qWait(500);
    QCOMPARE(sounds.count(), 3);
    QCOMPARE(fx.state.alarms.repeatCount, 0);
}

void AlarmWindowTest::okStopsABeepRun_data() {
    QTest::addColumn<int>("alarms");
    QTest::newRow("one alarm") << 1;
    QTest::newRow("another waits: it rings a run of its own") << 2;
}

void AlarmWindowTest::okStopsABeepRun() {
    QFETCH(int, alarms);
    // No sound file: five beeps a second apart stand in for five plays.
    Fixture fx(5, false);
    std::vector<Item> day;
    for (int k = 0; k < alarms; ++k)
        day.push_back(kDentist);
    fx.writeDay(fx.today, day);
    fx.open();
    // OK at every beep: each alarm beeps once and no more.
    QSignalSpy beeps(fx.window.get(), &td::frm_Alarm::beeped);
    connect(fx.window.get(), &td::frm_Alarm::beeped, fx.window.get(), [&fx] {
        if (fx.window->isVisible())
            fx.click("cmd_exit");
    });
    fx.tick(fx.at(14, 30, 0));
    QTest::qWait(2500);
    QVERIFY(!fx.window->isVisible());
    QCOMPARE(beeps.count(), alarms);
    QVERIFY(!fx.state.alarms.alarmWindowUp);
}

void AlarmWindowTest::scheduleHidesAndAsks() {
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QSignalSpy schedule(fx.window.get(), &td::frm_Alarm::scheduleRequested);
    fx.click("cmd_schedule");
    QCOMPARE(schedule.count(), 1);
    QVERIFY(!fx.window->isVisible());
    QVERIFY(fx.state.alarms.alarmWindowUp);
    QVERIFY(fx.window->player().finishedNotify());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void AlarmWindowTest::closeRequestIsRefused() {
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(!fx.window->close());
    QVERIFY(fx.window->isVisible());
    QVERIFY(fx.state.alarms.alarmWindowUp);
}

// ---- Clock ----------------------------------------------------------------

void AlarmWindowTest::currentTimeLabel_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight hour") << QTime(0, 5, 7) << QStringLiteral("12:05:07 AM");
    QTest::newRow("morning") << QTime(9, 0, 59) << QStringLiteral("9:00:59 AM");
    QTest::newRow("noon") << QTime(12, 0, 0) << QStringLiteral("12:00:00 PM");
    QTest::newRow("evening") << QTime(21, 5, 7) << QStringLiteral("9:05:07 PM");
}

void AlarmWindowTest::currentTimeLabel() {
    QFETCH(QTime, time);
    QFETCH(QString, text);
    Fixture fx;
    fx.open();
    fx.tick(fx.at(time.hour(), time.minute(), time.second()));
    QCOMPARE(fx.find<QLabel>("lbl_currentTime")->text(), text);
}

void AlarmWindowTest::hiddenSleepsShownTicks() {
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.setNow(fx.at(14, 29, 59));
    fx.open();
    auto* timer = fx.find<QTimer>("tmr_alarm");
    // Hidden: no timer runs; the wall-clock wake-up brings the alarm minute's tick.
    QVERIFY(!timer->isActive());
    fx.setNow(fx.at(14, 30, 0));
    QTRY_VERIFY_WITH_TIMEOUT(fx.window->isVisible(), 5000);
    // Shown: the clock label follows the clock once a second.
    QVERIFY(timer->isActive());
    fx.setNow(fx.at(14, 30, 7));
    QTRY_COMPARE_WITH_TIMEOUT(fx.find<QLabel>("lbl_currentTime")->text(),
                              QStringLiteral("2:30:07 PM"), 5000);
    fx.click("cmd_exit");
    QVERIFY(!timer->isActive());
}

// Each tick: {day offset, hour, minute, second}. After every tick a shown
// window is dismissed with OK and counted.
using TickList = QList<QList<int>>;

void AlarmWindowTest::clockJumps_data() {
    QTest::addColumn<QString>("alarmTime");
    QTest::addColumn<TickList>("ticks");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("missed"); // the notice of missed alarms, if any
    QTest::newRow("set back an hour after the alarm")
        << QStringLiteral("02:30 PM") << TickList{{0, 14, 30, 0}, {0, 13, 30, 5}, {0, 14, 30, 5}}
        << 1 << QString();
    QTest::newRow("set forward over the alarm")
        << QStringLiteral("02:30 PM") << TickList{{0, 14, 0, 0}, {0, 15, 5, 0}, {0, 15, 30, 0}} << 0
        << QStringLiteral("02:30 PM - jump");
    QTest::newRow("the last hour of daylight time comes twice")
        << QStringLiteral("02:30 AM")
        << TickList{{0, 2, 30, 0}, {0, 2, 59, 59}, {0, 2, 0, 0}, {0, 2, 30, 0}} << 1 << QString();
    QTest::newRow("open across midnight: the next day's alarm comes")
        << QStringLiteral("02:30 PM")
        << TickList{{0, 14, 30, 0}, {0, 23, 59, 59}, {1, 0, 0, 0}, {1, 14, 30, 0}} << 2
        << QString();
}

void AlarmWindowTest::clockJumps() {
    QFETCH(QString, alarmTime);
    QFETCH(TickList, ticks);
    QFETCH(int, shows);
    QFETCH(QString, missed);

    // With no notification service (these tests have no session bus) a
    // missed alarm is told in a window of its own, once.
    Fixture fx;
    const QByteArray alarm = alarmTime.toLatin1();
    const Item item{"03:00 PM", 2, true, alarm.constData(), "jump"};
    fx.writeDay(fx.today, {item});
    fx.writeDay(fx.today + 1, {item});
    fx.open();
    int shown = 0;
    for (const QList<int>& t : ticks) {
        fx.tick(fx.at(t[1], t[2], t[3], t[0]));
        QCoreApplication::processEvents();
        if (fx.window->isVisible()) {
            ++shown;
            fx.click("cmd_exit");
        }
    }
    QCOMPARE(shown, shows);
    if (missed.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(!td::standingMissedNotice());
        return;
    }
    QTRY_VERIFY(td::standingMissedNotice());
    QCOMPARE(td::standingMissedNotice()->text(), missed);
    td::standingMissedNotice()->close();
    QTRY_VERIFY(!td::standingMissedNotice());
}

void AlarmWindowTest::setBackAfterLaterActivation() {
    // Becoming active clears the fired marks; a minute that comes round again
    // after the clock is set back must still not bring the alarm twice.
    Fixture fx;
    fx.writeDay(fx.today, {kDentist});
    fx.open();
    fx.tick(fx.at(14, 30, 0));
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    fx.setNow(fx.at(14, 45, 0));
    fx.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
    QTRY_VERIFY(!fx.state.alarms.alarmMarks.firedMark[0]);
    fx.click("cmd_exit");

    fx.tick(fx.at(14, 0, 0));
    fx.tick(fx.at(14, 30, 30));
    QVERIFY(!fx.window->isVisible());
}

// ---- Wake-up timer ----------------------------------------------------------

void AlarmWindowTest::wakeupTimerFires_data() {
    QTest::addColumn<int>("secondsAhead");
    QTest::newRow("a moment past") << -30;
    QTest::newRow("the next second") << 1;
}

void AlarmWindowTest::wakeupTimerFires() {
    QFETCH(int, secondsAhead);
    td::WakeupTimer timer;
    QSignalSpy woke(&timer, &td::WakeupTimer::woke);
    timer.wakeAt(static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch() + secondsAhead));
    QVERIFY(timer.armed());
    QVERIFY(woke.wait(5000));
    QCOMPARE(woke.count(), 1);
    QVERIFY(!timer.armed());
}

void AlarmWindowTest::wakeupTimerCancel() {
    td::WakeupTimer timer;
    QSignalSpy woke(&timer, &td::WakeupTimer::woke);
    timer.wakeAt(static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch() + 1));
    timer.cancel();
    QVERIFY(!timer.armed());
    QVERIFY(!woke.wait(2500));
    // Armed again after a cancel, it fires.
    timer.wakeAt(static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch() - 1));
    QVERIFY(woke.wait(5000));
}

QTEST_MAIN(AlarmWindowTest)
#include "alarm_window_test.moc"
