// The calendar's alarm panel: its "Adjust Alarm" bar refuses a value that
// would put the alarm on the day before once per press of an arrow, however
// long the arrow is held.
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "model/dates.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;

namespace {

const int kToday = dateSerial(2026, 12, 15);
const QString kRefusal = QStringLiteral("Sorry, the alarm time cannot enter the previous day.");

} // namespace

class AlarmPanelTest : public QObject {
    Q_OBJECT
private slots:
    void heldArrowRefusesOncePerPress();
};

void AlarmPanelTest::heldArrowRefusesOncePerPress() {
    tdtest::ProgramFolder folder(true);
    AppState& state = folder.state;
    tdtest::TestClock clock{kToday, 8, 0};
    state.settings.nowWhat = -1;
    tdtest::DayItem early;
    early.times = "00:05 AM";
    tdtest::writeDayFile(state.folders.dataPath, kToday, {early});
    recordShownMessages(true);
    clearShownMessages();

    WindowHub hub(state);
    hub.calendar.plug([&state] { return std::make_unique<frm_calendarMain>(state); });
    hub.loadForm1();
    hub.loadAlarmWindow();
    hub.chooseScheduler();
    frm_calendarMain* w = hub.calendar.get();
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QVERIFY(QTest::qWaitFor([w] { return w->schedulePanel().isVisible(); }));

    QWidget* icon = tdtest::control<QWidget>(w, indexedName("img_action2", 0));
    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    auto* bar = tdtest::control<QScrollBar>(w, QStringLiteral("hsc_alarmSet"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0);
    // The right arrow: five steps back to midnight are taken.
    const QPoint arrow(bar->width() - 3, bar->height() / 2);
    for (int k = 1; k <= 5; ++k) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
        QCOMPARE(bar->value(), k);
    }
    QCOMPARE(w->daySchedule().items[0].alarmTimeText, std::string("00:00 AM"));
    QVERIFY(shownMessages().isEmpty());

    // Every box that comes is a real one, closed a moment later; its event
    // loop runs meanwhile, as the user's would.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    closer.start(20);

    // The arrow pressed and held well past the bar's repeat delay (half a
    // second, then a step every 50 ms): one box per press.
    for (int press = 1; press <= 2; ++press) {
        QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
        QTest::qWait(1500);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxes, press);
        QCOMPARE(shownMessages(), QStringList(press, kRefusal));
        // Refused: the bar, the shown time and the item keep the value before.
        QCOMPARE(bar->value(), 5);
        QCOMPARE(w->daySchedule().items[0].alarmAdjust, 5);
        QCOMPARE(w->daySchedule().items[0].alarmTimeText, std::string("00:00 AM"));
    }
    recordShownMessages(false);
}

QTEST_MAIN(AlarmPanelTest)
#include "alarm_panel_test.moc"
