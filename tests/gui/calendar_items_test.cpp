// The calendar's editing panels: scheduling an item from the empty banner to
// its day file and its alarm, the proposals and refusals of the time panel,
// the alarm time, the note panel's open and close rules, the icon drag, the
// alarm test's repetitions, and the panels' place above their row.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "alarms/alarm_ticker.h"
#include "alarms/frm_alarm.h"
#include "app/end_program.h"
#include "app/window_hub.h"
#include "calendar/alarm_panel.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/icon_bar.h"
#include "calendar/item_panels.h"
#include "calendar/item_times.h"
#include "calendar/note_panel.h"
#include "calendar/schedule_panel.h"
#include "calendar/schedule_rows.h"
#include "calendar/time_panel.h"
#include "model/dates.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "support/case_table.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;
using tdtest::control;

namespace {

// The tests' fixed today, a Tuesday. Cell numbers written as literals, the offset in dayCell and
// the dates in the roads all rest on the month being December 2026, so another date here means
// recounting them.
const int kToday = dateSerial(2026, 12, 15);

// Every test builds its own Rig, writes its day file if it needs one, then calls open(), because
// the calendar reads the day while it comes up. After that the test acts through real mouse and
// key events and compares the bytes of the day file. The state and the temporary folder come from
// the base class and so outlive the windows.
struct Rig : tdtest::ProgramFolder {
    tdtest::TestClock clock{kToday, 8, 0};
    // Declared after the clock, so it is destroyed first: the windows go while the test clock and
    // the base's state still stand.
    std::unique_ptr<WindowHub> hub;
    // Borrowed from the hub, null until open() has run. Once a road has closed the calendar the
    // pointer must not be used again; a test that opens the calendar a second time has to fetch it
    // anew, as the failed-save test does.
    frm_calendarMain* w = nullptr;

    Rig() : ProgramFolder(true) {
        state.settings.nowWhat = -1;
        state.settings.alarmLoops = 1;
        // Message boxes are recorded and answered from a queue, so no test waits for a person. The
        // record is global and outlives a Rig, which is why it is also emptied here: a message
        // from an earlier test would otherwise answer shownMessages().last().
        recordShownMessages(true);
        clearShownMessages();
    }
    ~Rig() { recordShownMessages(false); }
    // False when the calendar is missing, does not become the active window in time or never shows
    // its schedule panel. Callers wrap it in QVERIFY, which ends the test at once, so the lines
    // after it may use w without a null check.
    bool open() {
        hub = std::make_unique<WindowHub>(state);
        hub->calendar.plug([this] { return std::make_unique<frm_calendarMain>(state); });
        hub->loadForm1();
        hub->loadAlarmWindow();
        hub->chooseScheduler();
        w = hub->calendar.get();
        return w && QTest::qWaitForWindowActive(w) &&
               QTest::qWaitFor([this] { return w->schedulePanel().isVisible(); });
    }
    // Reads the file itself, not the calendar's idea of it, and needs the state alone. It
    // therefore still works after the calendar window has been deleted.
    QByteArray day(int date) const {
        return tdtest::readBytes(fromNativePath(dayFilePath(state.folders.dataPath, date)));
    }
    // Looked up from w at each call, so after w is replaced the same names find the controls of
    // the new window.
    template <typename T> T* find(const QString& name) const { return control<T>(w, name); }
    ItemPanels& panels() const { return w->itemPanels(); }
    QScrollBar* bar(const QString& name) const { return find<QScrollBar>(name); }
    void click(const QString& name) const { clickOn(find<QWidget>(name)); }
    static void clickOn(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Indexed controls are named with their number in parentheses: base "img_action2" and row 0
    // click "img_action2(0)".
    void clickRow(const char* base, int row) const { click(indexedName(base, row)); }
    // Start, and the end when given, set on the time panel open now.
    void setTimes(ClockTime start, std::optional<ClockTime> end = std::nullopt) const {
        // One pair of bars serves both times. The first press of Set Time stores the start, the
        // second the end; the bars keep their values in between, so the end has to be put on both
        // of them.
        bar("hsc_setTime(0)")->setValue(start.hour);
        bar("hsc_setTime(1)")->setValue(start.minute);
        click("cmd_setTime");
        if (end) {
            bar("hsc_setTime(0)")->setValue(end->hour);
            bar("hsc_setTime(1)")->setValue(end->minute);
            click("cmd_setTime");
        }
    }
    // Hours run on the 24-hour clock, so 2:15 PM reads as {14, 15} and 12:30 PM as {12, 30}.
    ClockTime bars() const {
        return {bar("hsc_setTime(0)")->value(), bar("hsc_setTime(1)")->value()};
    }
    // A new item in the last row: times, Exit, and the note panel that opens closed.
    void schedule(ClockTime start, std::optional<ClockTime> end = std::nullopt) const {
        // lastRow is the index of the empty row after the items, 2 when the day has two. It can be
        // negative on a day without any, and then the banner to click is row 0.
        clickRow("fxl_scheduleTimes", w->daySchedule().lastRow < 0 ? 0 : w->daySchedule().lastRow);
        setTimes(start, end);
        click("cmd_exitSetTime");
        // Exit opens the note panel for an item that has a start. It is closed here so that the
        // caller goes on with no panel up and the window unlocked.
        if (panels().noteOpen)
            click("cmd_textExit");
    }
};

// The panel's lower edge one pixel above its row, its left at the schedule panel's.
bool standsAbove(const Rig& rig, QWidget* panel, int row) {
    // The row lies deeper in the widget tree than the panels, so its corner is mapped to the
    // client area before the two can be compared.
    QWidget* client = rig.w->findChild<QWidget*>(QStringLiteral("client"));
    const QPoint rowTop =
        rig.w->schedulePanel().pnl_scheduleItems[row]->mapTo(client, QPoint(0, 0));
    // With a row top at y 300 and a panel 120 high, the panel must stand at y 179: it covers 179
    // to 298, pixel 299 stays free, and 179 + 120 + 1 is 300.
    return panel->isVisible() && panel->x() == rig.w->schedulePanel().x() &&
           panel->y() + panel->height() + 1 == rowTop.y();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test but fills the
// table for the slot of the same name, which then runs once for each row.
class CalendarItemsTest : public QObject {
    Q_OBJECT
private slots:
    void schedulingAnItemFromBannerToAlarm();
    void proposalsOfTheNextStart();
    void changingTimesAndTheEndRefusal();
    void alarmTimesAndTheMidnightRefusal();
    void notePanelRules();
    void iconDragOntoARow();
    void alarmTestRepetitions();
    void alarmTestBeepsWithoutSoundFile();
    void panelsStandAboveTheirRowAtBothScrollExtremes();
    void leavingTheDayWhileTimesChangeKeepsTheItem_data();
    void leavingTheDayWhileTimesChangeKeepsTheItem();
    void changingAnotherItemsTimesKeepsTheFirst();
    void aTypedNoteGoesWithEveryRoadOut_data();
    void aTypedNoteGoesWithEveryRoadOut();
    void aDayLeftWithTheTimePanelOpenIsWrittenInOrder_data();
    void aDayLeftWithTheTimePanelOpenIsWrittenInOrder();
    void aDayWhoseSaveFailedShowsAsLeftUntilItIsSaved();
    void aNewItemAtTheEndOfALongDayOpensItsNoteInSight_data();
    void aNewItemAtTheEndOfALongDayOpensItsNoteInSight();
    void aLongDayKeepsWhatTheRowsCannotShow();
    void pressingTheTimeDisplayIsSetTime();
    void theRowsFromTheKeyboard_data();
    void theRowsFromTheKeyboard();
    void aTypedNoteFromTheKeyboardGoesOnEscape();
    void schedulingAnItemFromTheKeyboard();
    void iconsFromTheKeyboard_data();
    void iconsFromTheKeyboard();
};

// One item goes the whole way with the mouse: banner, times, note, alarm, day file, ringing. The
// keyboard test at the end of the class expects the same record, so a change to the file's content
// here belongs there too.
void CalendarItemsTest::schedulingAnItemFromBannerToAlarm() {
    Rig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.w->schedulePanel().ssp_startInfo->isVisible());

    // The empty blue banner: the time panel with its start prompt and 07:30 AM.
    rig.clickRow("fxl_scheduleTimes", 0);
    QVERIFY(standsAbove(rig, rig.panels().pnl_setTimes, 0));
    QCOMPARE(rig.find<CaptionShape>("fxl_selectTime")->caption(),
             QStringLiteral("When will this item start?"));
    QCOMPARE(rig.bars(), (ClockTime{7, 30}));
    // An open editing panel locks the rest of the window; the clear button and the month bar stand
    // for it here. The same button is checked again further down, once the alarm panel is closed
    // and the lock is gone.
    QVERIFY(!rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());
    QVERIFY(!rig.find<QWidget>("hsc_monthChange")->isEnabled());

    rig.setTimes({9, 0}, ClockTime{10, 0});
    QCOMPARE(rig.find<CaptionShape>("fxl_selectTime")->caption(), QStringLiteral("Select Exit"));
    // With both times in, only Reset or Exit can follow. The row's caption already shows the range
    // before Exit is pressed.
    QVERIFY(!rig.find<QWidget>("cmd_setTime")->isEnabled());
    QCOMPARE(rig.find<CaptionShape>("fxl_scheduleTimes(0)")->caption(),
             QStringLiteral("09:00 AM - 10:00 AM"));

    // Exit: sorted, the next empty row offered, the note panel open for the item.
    rig.click("cmd_exitSetTime");
    QVERIFY(!rig.panels().pnl_setTimes->isVisible());
    QVERIFY(rig.panels().noteOpen);
    QVERIFY(standsAbove(rig, rig.panels().pnl_note, 0));
    QVERIFY(rig.find<QWidget>("pnl_scheduleItems(1)")->isVisible());
    QVERIFY(!rig.w->schedulePanel().ssp_startInfo->isVisible());
    // The text is typed and left in the box without Exit. The click on the alarm picture that
    // follows has to carry it over to the item.
    QTest::keyClicks(rig.find<QPlainTextEdit>("txt_note"), QStringLiteral("Dentist"));

    // The alarm picture: the note goes to the item, the alarm panel opens.
    rig.clickRow("img_action2", 0);
    QVERIFY(!rig.panels().noteOpen);
    QVERIFY(standsAbove(rig, rig.panels().ssp_alarmSet, 0));
    // The bar counts minutes back from the start: 09:00 less 15 is 08:45.
    rig.bar("hsc_alarmSet")->setValue(15);
    QCOMPARE(rig.find<Panel3D>("ssp_alarmAdjust")->caption(), QStringLiteral("08:45 AM"));
    // Two steps: the first button switches the alarm on, the second only closes the panel. Without
    // the first the record would be saved with its alarm off.
    rig.click("cmd_alarmSet");
    rig.click("cmd_alarmSetExit");
    QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());

    // Done: the day file holds the record, and the alarm rings at 08:45.
    rig.click("cmd_hide");
    // The alarm window is waited for rather than expected at once, and its pointer is fetched only
    // after this.
    QTRY_VERIFY(rig.hub->alarmWindow() != nullptr);
    tdtest::DayItem item;
    item.times = "09:00 AM - 10:00 AM";
    item.alarmOn = true;
    item.alarmTime = "08:45 AM";
    item.alarmAdjust = 15;
    item.note = "Dentist";
    // Comparing bytes checks the layout of the record as well as its values.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({item})));

    frm_Alarm* alarm = rig.hub->alarmWindow();
    // The ticks are given by hand with the test clock's moment, so the test does not depend on the
    // real time. One minute early, at 08:44, must stay silent.
    rig.clock.set(kToday, 8, 44, 0);
    alarm->tickAt(AlarmTicker::localTimeOf(rig.clock.moment()));
    // Nothing can be polled for when the expected result is that nothing happens. The event loop
    // gets 50 ms in which a window shown by mistake would appear.
    QTest::qWait(50);
    QVERIFY(!alarm->isVisible());
    rig.clock.set(kToday, 8, 45, 0);
    alarm->tickAt(AlarmTicker::localTimeOf(rig.clock.moment()));
    QTRY_VERIFY(alarm->isVisible());
    QCOMPARE(alarm->monitor().shownSlot(), 0);
}

// The start proposed for a new item is the end of the item set before it: after 09:00 to 14:15 the
// bars come up at 14:15.
void CalendarItemsTest::proposalsOfTheNextStart() {
    Rig rig;
    QVERIFY(rig.open());
    rig.schedule({9, 0}, ClockTime{14, 15});
    rig.clickRow("fxl_scheduleTimes", 1);
    QCOMPARE(rig.bars(), (ClockTime{14, 15}));
    // Leaving without pressing Set Time adds no item, so the row stays empty and the next
    // schedule() uses it again.
    rig.click("cmd_exitSetTime");

    // An end in the midnight hour proposes nothing.
    rig.schedule({0, 30}, ClockTime{0, 45});
    // Sorted, the new item from 00:30 stands in row 0 and the one ending at 14:15 in row 1, right
    // above the empty row. The proposal is 07:30 all the same, so it follows the item set last and
    // not the row above.
    QCOMPARE(rig.w->daySchedule().lastRow, 2);
    rig.clickRow("fxl_scheduleTimes", 2);
    QCOMPARE(rig.bars(), (ClockTime{7, 30}));
    rig.click("cmd_exitSetTime");

    // Another day starts over at 07:30 AM.
    rig.schedule({15, 0});
    // Cell 20 is December 18, as the grid is two cells ahead of the date. It has no day file, so
    // row 0 is its empty banner.
    rig.clickOn(rig.find<QWidget>(indexedName("ssp_daysOfWeek", 20)));
    QTRY_VERIFY(rig.find<QWidget>("pnl_scheduleItems(0)")->isVisible());
    rig.clickRow("fxl_scheduleTimes", 0);
    QCOMPARE(rig.bars(), (ClockTime{7, 30}));
}

void CalendarItemsTest::changingTimesAndTheEndRefusal() {
    Rig rig;
    tdtest::DayItem noon;
    noon.times = "12:30 PM - 1:00 PM";
    // An adjustment other than zero, so that the later check can see it being cleared when the
    // user agrees to change the times.
    noon.alarmAdjust = 20;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {noon});
    QVERIFY(rig.open());

    // No keeps the item as it is; Yes puts the bars at its start.
    const ScheduleItem before = rig.w->daySchedule().items[0];
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    queueMessageAnswer(MsgAnswer::no);
    rig.clickRow("fxl_scheduleTimes", 0);
    QVERIFY(!rig.panels().pnl_setTimes->isVisible());
    QVERIFY(rig.w->daySchedule().items[0] == before);
    queueMessageAnswer(MsgAnswer::yes);
    rig.clickRow("fxl_scheduleTimes", 0);
    QCOMPARE(shownMessages().last(), QStringLiteral("Change the time(s) for this scheduled item?"));
    QCOMPARE(rig.bars(), (ClockTime{12, 30}));
    // Agreeing to the change drops the old adjustment of 20, which was counted from a start that
    // is about to be replaced.
    QCOMPARE(rig.w->daySchedule().items[0].alarmAdjust, 0);

    // While the times change, the alarm and note pictures are refused.
    queueMessageAnswer(MsgAnswer::ok);
    rig.clickRow("img_action3", 0);
    QCOMPARE(shownMessages().last(),
             QStringLiteral("Click the Exit button in the Set Time feature before proceeding."));

    // An end a minute before the start is refused, an equal one accepted.
    rig.click("cmd_setTime");
    rig.bar("hsc_setTime(1)")->setValue(29);
    queueMessageAnswer(MsgAnswer::ok);
    rig.click("cmd_setTime");
    QCOMPARE(shownMessages().last(),
             QStringLiteral("End Time MUST be no earlier than Start Time."));
    rig.bar("hsc_setTime(1)")->setValue(30);
    rig.click("cmd_setTime");
    QCOMPARE(rig.w->daySchedule().items[0].itemTimesText, std::string("12:30 PM - 12:30 PM"));

    // Reset, then Exit without a start: the item is gone.
    rig.click("cmd_reset");
    QCOMPARE(rig.find<Panel3D>("pnl_showTime(0)")->caption(), QStringLiteral("00:00 AM"));
    rig.click("cmd_exitSetTime");
    QVERIFY(rig.w->daySchedule().items[0].itemTimesText.empty());
    QVERIFY(!rig.panels().noteOpen);
}

// The first item starts at ten past midnight, which leaves room for an alarm ten minutes earlier
// and no more. The second checks that the panel takes up a stored alarm.
void CalendarItemsTest::alarmTimesAndTheMidnightRefusal() {
    Rig rig;
    tdtest::DayItem early;
    early.times = "00:10 AM";
    tdtest::DayItem late;
    late.times = "07:30 AM - 1:00 PM";
    late.alarmOn = true;
    late.alarmAdjust = 15;
    late.alarmTime = "07:15 AM";
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {early, late});
    QVERIFY(rig.open());

    rig.clickRow("img_action2", 0);
    // The largest adjustment allowed: 00:10 less 10 is exactly 00:00. The item's alarm text
    // follows the bar at once, before the alarm is switched on.
    rig.bar("hsc_alarmSet")->setValue(10);
    QCOMPARE(rig.w->daySchedule().items[0].alarmTimeText, std::string("00:00 AM"));
    queueMessageAnswer(MsgAnswer::ok);
    // Eleven minutes would give 23:59 of the day before. The message comes while the bar is being
    // moved, hence the answer queued ahead, and the item keeps both its text of 00:00 AM and its
    // adjustment of 10.
    rig.bar("hsc_alarmSet")->setValue(11);
    QCOMPARE(shownMessages().last(),
             QStringLiteral("Sorry, the alarm time cannot enter the previous day."));
    QCOMPARE(rig.w->daySchedule().items[0].alarmTimeText, std::string("00:00 AM"));
    QCOMPARE(rig.w->daySchedule().items[0].alarmAdjust, 10);

    // Another row: its adjustment of 15 shows its alarm time; the large change moves by ten.
    rig.clickRow("img_action2", 1);
    QCOMPARE(rig.bar("hsc_alarmSet")->value(), 15);
    QCOMPARE(rig.find<Panel3D>("ssp_alarmAdjust")->caption(), QStringLiteral("07:15 AM"));
    // The page step adds ten to these thirty, and 07:30 less 40 minutes is 06:50.
    rig.bar("hsc_alarmSet")->setValue(30);
    rig.bar("hsc_alarmSet")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(rig.find<Panel3D>("ssp_alarmAdjust")->caption(), QStringLiteral("06:50 AM"));
    rig.click("cmd_alarmOff");
    QCOMPARE(rig.w->daySchedule().items[1].alarmOn, 0);
    rig.click("cmd_alarmSetExit");

    // The empty row has no times to count back from.
    queueMessageAnswer(MsgAnswer::ok);
    // Two items fill rows 0 and 1, so row 2 is the empty one. The refusal must leave no panel up
    // and the window unlocked.
    rig.clickRow("img_action2", 2);
    QCOMPARE(shownMessages().last(),
             QStringLiteral("1. Click the empty blue banner to set a start time for this "
                            "scheduled item.\r\r2. Can't set an alarm time without a start time."));
    QVERIFY(!rig.panels().ssp_alarmSet->isVisible());
    QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());
}

void CalendarItemsTest::notePanelRules() {
    Rig rig;
    // A default DayItem will do where the times do not matter. It still counts as an item with
    // times, since a row without them would refuse its note picture.
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {tdtest::DayItem{}});
    QVERIFY(rig.open());

    // A second click on the same note picture closes the panel and keeps the text.
    rig.clickRow("img_action3", 0);
    QVERIFY(rig.panels().noteOpen);
    auto* text = rig.find<QPlainTextEdit>("txt_note");
    QTest::keyClicks(text, QStringLiteral("Bring the slides"));
    rig.clickRow("img_action3", 0);
    QVERIFY(!rig.panels().noteOpen);
    // The flag and the widget are checked separately, because other code goes by noteOpen while
    // the user sees the widget; the two must agree.
    QVERIFY(!rig.panels().pnl_note->isVisible());
    QCOMPARE(QString::fromStdString(rig.w->daySchedule().items[0].noteText),
             QStringLiteral("Bring the slides"));

    // Clear then Exit leaves an empty note.
    rig.clickRow("img_action3", 0);
    // Opening the panel again fills the box from the item. The box is the same widget each time,
    // so the pointer taken above stays good.
    QCOMPARE(text->toPlainText(), QStringLiteral("Bring the slides"));
    rig.click("cmd_textClear");
    rig.click("cmd_textExit");
    QVERIFY(rig.w->daySchedule().items[0].noteText.empty());

    // A note of any length is kept whole until the day file takes its first 200 characters.
    rig.clickRow("img_action3", 0);
    text->setPlainText(QString(5000, QLatin1Char('n')));
    rig.click("cmd_textExit");
    // The cut to 200 characters belongs to the day file alone: the item in memory still holds all
    // 5000.
    QCOMPARE(rig.w->daySchedule().items[0].noteText.size(), std::size_t(5000));
    rig.click("cmd_hide");
    tdtest::DayItem saved;
    saved.note = std::string(200, 'n');
    QTRY_COMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({saved})));
}

// Drops an icon on a row with an item and on the empty row. Both show the picture, but only the
// first reaches the day file.
void CalendarItemsTest::iconDragOntoARow() {
    Rig rig;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {tdtest::DayItem{}});
    QVERIFY(rig.open());
    // A QVERIFY inside this lambda returns from the lambda only. The failure is recorded, yet the
    // test goes on to the checks after the call.
    auto drag = [&](int icon, int row) {
        QWidget* tool = rig.find<QWidget>(indexedName("img_tool", icon));
        QWidget* square = rig.find<QWidget>(indexedName("img_action1", row));
        QTest::mousePress(tool, Qt::LeftButton, {}, tool->rect().center());
        QVERIFY(rig.panels().dragHelper().dragging());
        QVERIFY(rig.panels().dragHelper().dragPictureWidget() != nullptr);
        // The target is worked out in window coordinates and mapped back to the tool for both
        // events: while the button is held, the widget that was pressed goes on receiving the
        // mouse, with positions far outside its own rectangle.
        const QPoint over = square->mapTo(rig.w, square->rect().center());
        // As Qt reports them, a move has no button of its own and names the held one in the button
        // state; the release below is the reverse. Mixing them up would make the drag look like a
        // hover.
        QMouseEvent move(QEvent::MouseMove, tool->mapFrom(rig.w, over), rig.w->mapToGlobal(over),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(tool, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, tool->mapFrom(rig.w, over),
                       rig.w->mapToGlobal(over), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(tool, &up);
        QVERIFY(!rig.panels().dragHelper().dragging());
    };
    drag(3, 0);
    QCOMPARE(rig.w->daySchedule().items[0].iconIndex, 3);
    QVERIFY(!rig.find<QLabel>("img_action1(0)")->pixmap().isNull());

    // On the empty row it shows, but a row without times keeps nothing.
    drag(5, 1);
    QVERIFY(!rig.find<QLabel>("img_action1(1)")->pixmap().isNull());
    rig.click("cmd_hide");
    // The expected file has one record. The icon dropped on row 1 leaves no trace in it.
    tdtest::DayItem saved;
    saved.icon = 3;
    QTRY_COMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({saved})));
}

void CalendarItemsTest::alarmTestRepetitions() {
    Rig rig;
    const QString sound = rig.dir.path() + "/ring.wav";
    tdtest::writeBytes(sound, tdtest::silentWav(100));
    rig.state.alarms.alarmSound = nativePath(sound);
    rig.state.settings.alarmLoops = 3;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {tdtest::DayItem{}});
    QVERIFY(rig.open());
    rig.clickRow("img_action2", 0);
    auto* player = rig.w->findChild<WavePlayer*>(QStringLiteral("FXSnd2"));
    QVERIFY(player);
    // Connected before the test button is clicked, so the first end cannot be missed.
    QSignalSpy ends(player, &WavePlayer::playFinished);
    rig.click("cmd_alarmTest");
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 3, 10000);
    // Three ends have been counted; this pause gives a fourth repetition the time to show itself
    // before the count is read again.
    QTest::qWait(400);
    QCOMPARE(ends.count(), 3);
    QVERIFY(!player->isPlaying());
    // The run is over: the tray icon, which waits while a sound repeats, answers again.
    QCOMPARE(rig.state.alarms.repeatCount, 0);

    // With no repetitions to play, the button answers with a message, and the player is given
    // another file than the alarm sound. The name is compared by its ending and without regard to
    // case, so the folder does not matter.
    rig.state.settings.alarmLoops = 0;
    queueMessageAnswer(MsgAnswer::ok);
    rig.click("cmd_alarmTest");
    QCOMPARE(shownMessages().last(),
             QStringLiteral("The number of Alarm repetitions is set to 0."));
    QVERIFY(player->file().endsWith(QStringLiteral("rror.wav"), Qt::CaseInsensitive));
}

// Without a sound file the test must beep as often as it would have played. The player stays idle,
// so the panel's own signal is counted instead of playFinished.
void CalendarItemsTest::alarmTestBeepsWithoutSoundFile() {
    Rig rig;
    rig.state.alarms.alarmSound = nativePath(rig.dir.path() + "/missing.wav");
    rig.state.settings.alarmLoops = 3;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {tdtest::DayItem{}});
    QVERIFY(rig.open());
    rig.clickRow("img_action2", 0);
    auto* panel = rig.w->findChild<AlarmPanel*>();
    QVERIFY(panel);
    auto* player = rig.w->findChild<WavePlayer*>(QStringLiteral("FXSnd2"));
    QVERIFY(player);
    QSignalSpy beeps(panel, &AlarmPanel::beeped);
    rig.click("cmd_alarmTest");
    QTRY_COMPARE_WITH_TIMEOUT(beeps.count(), 3, 15000);
    // Long enough for a fourth beep to be noticed if the count did not stop at three.
    QTest::qWait(1500);
    QCOMPARE(beeps.count(), 3);
    QVERIFY(!player->isPlaying());
}

void CalendarItemsTest::panelsStandAboveTheirRowAtBothScrollExtremes() {
    Rig rig;
    std::vector<tdtest::DayItem> items(39);
    // Half hours from 01:00 up to 20:00 for k = 38, each different and already in order, so item k
    // stands in row k after any sort.
    for (int k = 0; k < 39; ++k)
        items[k].times = clockText(k / 2 + 1, (k % 2) * 30);
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, items);
    QVERIFY(rig.open());
    QScrollBar* scroll = rig.bar("VScroll1");
    struct Case {
        int scroll, row;
    };
    // Both ends of the scroll bar, each with a row that is in view there. A panel placed without
    // regard to the scroll position would pass the first case and fail the second.
    for (const Case c : {Case{0, 2}, Case{kScheduleScrollMaximum, 36}}) {
        scroll->setValue(c.scroll);
        rig.clickRow("img_action3", c.row);
        QVERIFY2(standsAbove(rig, rig.panels().pnl_note, c.row), "note");
        rig.clickRow("img_action2", c.row);
        QVERIFY2(standsAbove(rig, rig.panels().ssp_alarmSet, c.row), "alarm");
        rig.click("cmd_alarmSetExit");
        queueMessageAnswer(MsgAnswer::yes);
        rig.clickRow("fxl_scheduleTimes", c.row);
        QVERIFY2(standsAbove(rig, rig.panels().pnl_setTimes, c.row), "times");
        // The times are empty after Yes, but the bars stand at the old start. Storing that keeps
        // the item in its place, so the row number holds for the rest of the loop.
        rig.click("cmd_setTime");
        rig.click("cmd_exitSetTime");
        rig.click("cmd_textExit");
        // Opening and closing the panels on a row already in view must not have moved the list.
        QCOMPARE(scroll->value(), c.scroll);
    }
}

using Road = std::function<void(Rig&)>;

QWidget* dayCell(const Rig& rig, int day) { // December 2026 starts in the grid's third cell
    // Cells are counted from 1, so December 1 is cell 3, day 15 is cell 17 and day 20 is cell 22.
    // No other month can be used with this offset.
    return rig.find<QWidget>(indexedName("ssp_daysOfWeek", day + 2));
}

// Every road that leaves the day shown, today's.
std::vector<std::pair<const char*, Road>> leavingRoads() {
    // The tests that use this list leave the day in the middle of some edit and then compare the
    // file, so a new way out added here is covered by all of them. The month and year entries set
    // the bar's value directly, which works even while an open panel has the bar disabled.
    return {
        {"another day", [](Rig& rig) { Rig::clickOn(dayCell(rig, 20)); }},
        {"month change", [](Rig& rig) { rig.bar("hsc_monthChange")->setValue(11); }},
        {"year change", [](Rig& rig) { rig.bar("hsc_yearChange")->setValue(2027); }},
        {"Return To",
         [](Rig& rig) {
             auto* shape = rig.find<CaptionShape>("fxs_buttons");
             QTest::mousePress(shape, Qt::LeftButton, {}, shape->rect().center());
             QTest::mouseRelease(shape, Qt::LeftButton, {}, shape->rect().center());
         }},
        {"double click on the day",
         [](Rig& rig) { QTest::mouseDClick(dayCell(rig, 15), Qt::LeftButton); }},
        {"Done", [](Rig& rig) { rig.click("cmd_hide"); }},
        // The title bar's close box and Alt+F4 both come as the window manager's close.
        {"close box", [](Rig& rig) { rig.w->close(); }},
        {"End",
         [](Rig& rig) {
             // Ending the program asks first. Without a queued Yes the road would not be taken to
             // its end.
             queueMessageAnswer(MsgAnswer::yes);
             rig.click("cmd_end");
         }},
        {"End Program",
         [](Rig& rig) {
             queueMessageAnswer(MsgAnswer::yes);
             // The action is triggered directly, without opening the menu it belongs to.
             rig.w->findChild<QAction*>(QStringLiteral("mnu_endProgram"))->trigger();
         }},
        // What a stop signal or the session's end does with the calendar up.
        {"stop", [](Rig& rig) { rig.w->leaveShownDay(); }},
    };
}

void CalendarItemsTest::leavingTheDayWhileTimesChangeKeepsTheItem_data() {
    QTest::addColumn<Road>("road");
    QTest::addColumn<bool>("reset");
    for (const auto& [name, road] : leavingRoads())
        QTest::newRow(name) << road << false;
    // One more row on top of the roads, with Reset pressed first. It takes whichever road stands
    // first in the list, so its name is right only while that is "another day".
    QTest::newRow("another day after Reset") << leavingRoads().front().second << true;
}

void CalendarItemsTest::leavingTheDayWhileTimesChangeKeepsTheItem() {
    QFETCH(Road, road);
    QFETCH(bool, reset);
    setStopFunction([] {}); // End runs its saves; the test goes on
    Rig rig;
    tdtest::DayItem first;
    first.times = "09:00 AM";
    tdtest::DayItem second;
    // Nearly every field is filled, so an item brought back with its times but without its alarm,
    // icon or note would show in the comparison.
    second.times = "11:00 AM - 12:00 PM";
    second.icon = 2;
    second.alarmOn = true;
    second.alarmAdjust = 15;
    second.alarmTime = "10:45 AM";
    second.note = "Dentist";
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {first, second});
    // Read before the calendar opens. An unfinished change counts as no change, so the file must
    // come out with exactly these bytes.
    const QByteArray before = rig.day(kToday);
    QVERIFY(rig.open());

    // Yes to the change of the second item: its times are empty while the panel is up.
    queueMessageAnswer(MsgAnswer::yes);
    rig.clickRow("fxl_scheduleTimes", 1);
    QVERIFY(rig.panels().pnl_setTimes->isVisible());
    // The state that makes this test needed: an item without times is not written to the file, so
    // a save at this moment that took the rows as they are would lose the second item.
    QVERIFY(rig.w->daySchedule().items[1].itemTimesText.empty());
    if (reset)
        rig.click("cmd_reset");

    road(rig);
    // Windows closed by a road may be deleted later, from the event loop. Sending the pending
    // deletions now makes whatever they do happen before the file is read; after this line rig.w
    // may point to nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rig.day(kToday), before);
}

void CalendarItemsTest::changingAnotherItemsTimesKeepsTheFirst() {
    Rig rig;
    tdtest::DayItem first;
    first.times = "09:00 AM";
    tdtest::DayItem second;
    second.times = "11:00 AM - 12:00 PM";
    second.note = "Dentist";
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {first, second});
    QVERIFY(rig.open());

    // A change of the second item begun, then the first item's times changed instead.
    queueMessageAnswer(MsgAnswer::yes);
    // Row 1 loses its times here and never gets new ones. The click on row 0 that follows abandons
    // the change, and the second item must have its 11:00 AM - 12:00 PM back.
    rig.clickRow("fxl_scheduleTimes", 1);
    queueMessageAnswer(MsgAnswer::yes);
    rig.clickRow("fxl_scheduleTimes", 0);
    rig.setTimes({8, 0}, ClockTime{8, 30});
    rig.click("cmd_exitSetTime");
    rig.click("cmd_hide");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The first record is reused as the expected one with its new times; the second is compared
    // exactly as it was first written.
    first.times = "08:00 AM - 08:30 AM";
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({first, second})));
}

void CalendarItemsTest::aTypedNoteGoesWithEveryRoadOut_data() {
    QTest::addColumn<Road>("road");
    for (const auto& [name, road] : leavingRoads())
        QTest::newRow(name) << road;
}

void CalendarItemsTest::aTypedNoteGoesWithEveryRoadOut() {
    QFETCH(Road, road);
    setStopFunction([] {}); // End runs its saves; the test goes on
    Rig rig;
    QVERIFY(rig.open());
    // Times set, Exit: the note panel opens by itself; a note is typed, no Exit.
    rig.clickRow("fxl_scheduleTimes", 0);
    // Only a start is set, so the expected record carries a single time and no range.
    rig.setTimes({9, 0});
    rig.click("cmd_exitSetTime");
    QVERIFY(rig.panels().noteOpen);
    QTest::keyClicks(rig.find<QPlainTextEdit>("txt_note"), QStringLiteral("Dentist"));

    road(rig);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The values stand in the order of DayItem's members: the times first, the note last.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes(
                                  {{"09:00 AM", 0, false, "", 0, "Dentist"}})));
}

void CalendarItemsTest::aDayLeftWithTheTimePanelOpenIsWrittenInOrder_data() {
    // The same roads as the note test. Calling its data function fills the table of the test now
    // being prepared.
    aTypedNoteGoesWithEveryRoadOut_data();
}

void CalendarItemsTest::aDayLeftWithTheTimePanelOpenIsWrittenInOrder() {
    QFETCH(Road, road);
    setStopFunction([] {});
    Rig rig;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {{"12:30 PM"}, {"1:30 PM"}});
    QVERIFY(rig.open());
    // A new item's start set in the empty row; the time panel is still up.
    rig.clickRow("fxl_scheduleTimes", 2);
    rig.setTimes({8, 0});
    QVERIFY(rig.panels().pnl_setTimes->isVisible());

    road(rig);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(
                                  tdtest::dayFileBytes({{"08:00 AM"}, {"12:30 PM"}, {"1:30 PM"}})));
}

// Items that could not be written must not be lost: the day is kept as the user left it, across a
// change of day and even across a new calendar window, until a later save succeeds.
void CalendarItemsTest::aDayWhoseSaveFailedShowsAsLeftUntilItIsSaved() {
    Rig rig;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {{"09:00 AM"}});
    const QString file = fromNativePath(dayFilePath(rig.state.folders.dataPath, kToday));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The missing write permission is what makes the save fail. On Unix the superuser is not held
    // back by file modes, so this test needs an ordinary account.
    QVERIFY(QFile::setPermissions(file, readOnly)); // mode 444
    const QByteArray before = rig.day(kToday);
    QVERIFY(rig.open());
    rig.schedule({10, 0});
    Rig::clickOn(dayCell(rig, 16));
    QCOMPARE(rig.day(kToday), before);

    // Back on the day: as the user left it.
    Rig::clickOn(dayCell(rig, 15));
    // The file still lacks this item, so the row can only have come from what was kept in memory.
    QCOMPARE(rig.find<CaptionShape>("fxl_scheduleTimes(1)")->caption(), QStringLiteral("10:00 AM"));

    // Done: the calendar opened again shows it.
    rig.click("cmd_hide");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(rig.hub->alarmWindow() != nullptr);
    rig.hub->chooseScheduler();
    // The first window is gone, and the old pointer with it. All lookups through the Rig go to the
    // new one from here on.
    rig.w = rig.hub->calendar.get();
    QVERIFY(rig.w);
    QTRY_VERIFY(rig.w->schedulePanel().isVisible());
    QCOMPARE(rig.w->daySchedule().items[1].itemTimesText, std::string("10:00 AM"));
    QCOMPARE(rig.find<CaptionShape>("fxl_scheduleTimes(1)")->caption(), QStringLiteral("10:00 AM"));
    // Closing the calendar tried the save again in vain; the file is still the one from the start.
    QCOMPARE(rig.day(kToday), before);

    // Writable again: the next road out writes it.
    QVERIFY(QFile::setPermissions(file, readOnly | QFileDevice::WriteOwner));
    // Nothing is edited after the permission is back. Leaving the day is enough to write what was
    // kept.
    Rig::clickOn(dayCell(rig, 16));
    QCOMPARE(rig.day(kToday),
             QByteArray::fromStdString(tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}})));
}

// The row stands whole between the title bar and the lower edge of the schedule panel.
bool rowInView(const Rig& rig, int row) {
    SchedulePanel& panel = rig.w->schedulePanel();
    QWidget* rowPanel = panel.pnl_scheduleItems[row];
    // QRect's bottom is its last row of pixels, top + height - 1. In a panel 300 high a row may
    // therefore reach down to 299, and below a title bar covering 0 to 19 it may start at 20.
    const QRect box(rowPanel->mapTo(&panel, QPoint(0, 0)), rowPanel->size());
    return rowPanel->isVisible() && box.top() > panel.ssp_schedName->geometry().bottom() &&
           box.bottom() < panel.height();
}

void CalendarItemsTest::aNewItemAtTheEndOfALongDayOpensItsNoteInSight_data() {
    QTest::addColumn<int>("items");
    // The two lengths differ in what follows the new item: after 30 items there is room for
    // another empty row, after 39 the check for one is skipped.
    QTest::newRow("30 items") << 30;
    QTest::newRow("39 items") << 39;
}

void CalendarItemsTest::aNewItemAtTheEndOfALongDayOpensItsNoteInSight() {
    QFETCH(int, items);
    Rig rig;
    std::vector<tdtest::DayItem> day(items);
    // The last of 30 items starts at 15:30 and the last of 39 at 20:00. Both are before 23:00, so
    // the new item keeps the row number it was entered in.
    for (int k = 0; k < items; ++k)
        day[k].times = clockText(k / 2 + 1, (k % 2) * 30);
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, day);
    QVERIFY(rig.open());
    // Scrolled down to the empty row, an item at 11:00 PM: it stays the last.
    rig.bar("VScroll1")->setValue(scrollShowingRow(0, items, false));
    // Checked before the click, so that a failure further down is the fault of Exit and not of the
    // scroll position this test started from.
    QVERIFY(rowInView(rig, items));
    rig.clickRow("fxl_scheduleTimes", items);
    rig.setTimes({23, 0});
    rig.click("cmd_exitSetTime");

    QVERIFY(rig.panels().noteOpen);
    QCOMPARE(rig.panels().noteRow, items);
    QVERIFY(rowInView(rig, items));
    QVERIFY(standsAbove(rig, rig.panels().pnl_note, items));
    QWidget* client = rig.w->findChild<QWidget*>(QStringLiteral("client"));
    // Standing right above the row is not enough: the whole note panel has to fit inside the
    // window as well.
    QVERIFY(client->rect().contains(rig.panels().pnl_note->geometry()));
    if (items < kScheduleRows - 1)
        QVERIFY(rig.w->schedulePanel().pnl_scheduleItems[items + 1]->isVisible());
}

void CalendarItemsTest::aLongDayKeepsWhatTheRowsCannotShow() {
    Rig rig;
    std::vector<tdtest::DayItem> day(50);
    // Quarter hours from 01:00 to 13:15, each with its own note, so a lost, doubled or misplaced
    // item changes the bytes.
    for (int k = 0; k < 50; ++k) {
        day[k].times = clockText(k / 4 + 1, (k % 4) * 15);
        day[k].note = "item " + std::to_string(k);
    }
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, day);
    QVERIFY(rig.open());
    // The rows end here although the day has fifty items. The rest are out of the user's reach,
    // but saving must carry them along.
    QCOMPARE(rig.w->daySchedule().lastRow, 40);
    // One note edited, Done: the fifty items are all in the file.
    rig.clickRow("img_action3", 0);
    rig.find<QPlainTextEdit>("txt_note")->setPlainText(QStringLiteral("edited"));
    rig.click("cmd_textExit");
    rig.click("cmd_hide");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    day[0].note = "edited";
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes(day)));
}

// The time display doubles as the Set Time button and sinks by one pixel while held. It acts on
// the press, not on the release.
void CalendarItemsTest::pressingTheTimeDisplayIsSetTime() {
    Rig rig;
    QVERIFY(rig.open());
    rig.clickRow("fxl_scheduleTimes", 0);
    auto* display = rig.find<Panel3D>("pnl_showTime(0)");
    const QPoint home = display->pos();
    // Only the left button presses it.
    QTest::mousePress(display, Qt::RightButton, {}, display->rect().center());
    QTest::mouseRelease(display, Qt::RightButton, {}, display->rect().center());
    QVERIFY(rig.w->daySchedule().items[0].itemTimesText.empty());

    QTest::mousePress(display, Qt::LeftButton, {}, display->rect().center());
    QCOMPARE(display->pos(), home + QPoint(1, 1));
    // Checked while the button is still down: the start is already stored, with the 07:30 AM that
    // the bars proposed.
    QCOMPARE(rig.w->daySchedule().items[0].itemTimesText, std::string("07:30 AM"));
    QCOMPARE(rig.find<CaptionShape>("fxl_selectTime")->caption(),
             QStringLiteral("Set an End Time (optional)"));
    QTest::mouseRelease(display, Qt::LeftButton, {}, display->rect().center());
    QCOMPARE(display->pos(), home);

    // The end: pressed again, the times are done and the display no longer answers.
    rig.bar("hsc_setTime(0)")->setValue(9);
    QTest::mousePress(display, Qt::LeftButton, {}, display->rect().center());
    QTest::mouseRelease(display, Qt::LeftButton, {}, display->rect().center());
    QCOMPARE(rig.w->daySchedule().items[0].itemTimesText, std::string("07:30 AM - 09:30 AM"));
    QVERIFY(!display->isEnabled());
    QCOMPARE(display->pos(), home);
}

namespace {

// A key pressed where the keyboard focus is, as the user's keyboard does.
void pressKey(Qt::Key key) {
    // The focus is looked up for each key, so after a key that opens a panel the next one goes
    // wherever that panel put the focus. A QVERIFY failing here leaves only this helper, not the
    // test that called it.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

enum class Open { none, times, alarm, note };

struct RowKeysCase {
    const char* name;
    std::vector<tdtest::DayItem> file;                 // today's items when the window opens
    std::vector<Qt::Key> keys;                         // after Enter on the grid put row 0 in focus
    // One answer for each question the keys bring up, in the order they are asked.
    std::vector<MsgAnswer> answers;                    // queued for the questions asked
    QStringList asked;                                 // the messages shown, in order
    int focusRow;                                      // the row with the focus and the outline
    Open open;                                         // the editing panel up at the end
    // No value and an empty list are different: no value means the file's bytes must be unchanged,
    // while an empty list, as after deleting the only item, means a file with no records in it.
    std::optional<std::vector<tdtest::DayItem>> saved; // the day file at the end; empty: as written
};

const std::vector<RowKeysCase>& rowKeysCases() {
    const QString deleteAsked = QStringLiteral("This scheduled item will be deleted.");
    // Built by the calendar's own function, so this case checks that the refusal appears and not
    // how it is worded.
    const QString noTimes = QString::fromStdString(rowWithoutTimesMessage(false, RowPicture::note));
    // Static, since the tests hold references into it while they run. A case reads like this: one
    // item gives rows 0 and 1, so three times Down goes to 1 and stays there, and focusRow is 1.
    static const std::vector<RowKeysCase> cases = {
        {"down to the next row",
         {{"09:00 AM"}, {"10:00 AM"}},
         {Qt::Key_Down},
         {},
         {},
         1,
         Open::none,
         std::nullopt},
        {"up at the first row stays",
         {{"09:00 AM"}},
         {Qt::Key_Up},
         {},
         {},
         0,
         Open::none,
         std::nullopt},
        {"down stops at the empty row",
         {{"09:00 AM"}},
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {},
         {},
         1,
         Open::none,
         std::nullopt},
        {"down then up",
         {{"09:00 AM"}, {"10:00 AM"}},
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},
         {},
         {},
         1,
         Open::none,
         std::nullopt},
        {"enter on the empty row opens its times",
         {},
         {Qt::Key_Return},
         {},
         {},
         0,
         Open::times,
         std::nullopt},
        {"escape leaves the times as exit does",
         {},
         {Qt::Key_Return, Qt::Key_Escape},
         {},
         {},
         0,
         Open::none,
         std::nullopt},
        {"n opens the note, escape closes it",
         {{"09:00 AM"}},
         {Qt::Key_N},
         {},
         {},
         0,
         Open::note,
         std::nullopt},
        {"n on the empty row refuses",
         {{"09:00 AM"}},
         {Qt::Key_Down, Qt::Key_N},
         {MsgAnswer::ok},
         {noTimes},
         1,
         Open::none,
         std::nullopt},
        {"a opens the alarm", {{"09:00 AM"}}, {Qt::Key_A}, {}, {}, 0, Open::alarm, std::nullopt},
        {"escape closes the alarm as exit does",
         {{"09:00 AM"}},
         {Qt::Key_A, Qt::Key_Escape},
         {},
         {},
         0,
         Open::none,
         std::nullopt},
        {"delete answered ok takes the item",
         {{"09:00 AM"}, {"10:00 AM", 3, false, "", 0, "Dentist"}, {"11:00 AM"}},
         {Qt::Key_Down, Qt::Key_Delete},
         {MsgAnswer::ok},
         {deleteAsked},
         1,
         Open::none,
         std::vector<tdtest::DayItem>{{"09:00 AM"}, {"11:00 AM"}}},
        {"delete of the last item leaves an empty file",
         {{"09:00 AM"}},
         {Qt::Key_Delete},
         {MsgAnswer::ok},
         {deleteAsked},
         0,
         Open::none,
         std::vector<tdtest::DayItem>{}},
        {"delete answered cancel keeps it",
         {{"09:00 AM"}, {"10:00 AM"}},
         {Qt::Key_Down, Qt::Key_Delete},
         {MsgAnswer::cancel},
         {deleteAsked},
         1,
         Open::none,
         std::nullopt},
        {"delete on the empty row asks nothing",
         {{"09:00 AM"}},
         {Qt::Key_Down, Qt::Key_Delete},
         {},
         {},
         1,
         Open::none,
         std::nullopt},
    };
    return cases;
}

} // namespace

void CalendarItemsTest::theRowsFromTheKeyboard_data() {
    tdtest::addCaseRows(rowKeysCases());
}

void CalendarItemsTest::theRowsFromTheKeyboard() {
    const RowKeysCase& c = tdtest::currentCase(rowKeysCases());
    Rig rig;
    if (!c.file.empty())
        tdtest::writeDayFile(rig.state.folders.dataPath, kToday, c.file);
    QVERIFY(rig.open());
    // Taken after opening and before the first key. Where the case writes no file, this is what
    // reading the absent file gives, and the comparison at the end still holds.
    const QByteArray written = rig.day(kToday);
    // Today's cell has the grid's keyboard day: Enter opens the day on row 0.
    auto* grid = rig.find<QWidget>("ssp_daysOfWeekHolder");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    SchedulePanel& panel = rig.w->schedulePanel();
    // Every case starts from here. If Enter on the grid did not put the focus on row 0, the keys
    // below would go to some other control.
    QCOMPARE(QApplication::focusWidget(), panel.pnl_scheduleItems[0]);

    for (MsgAnswer answer : c.answers)
        queueMessageAnswer(answer);
    // Drops whatever was shown while the window opened, so the list compared below holds only what
    // the keys brought up.
    clearShownMessages();
    for (Qt::Key key : c.keys)
        pressKey(key);
    QCOMPARE(shownMessages(), c.asked);

    // An open note takes the focus into its box; otherwise the row keeps it.
    if (c.open == Open::note) {
        QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("txt_note"));
        QVERIFY(!rig.find<QWidget>("rowOutline")->isVisible());
    } else {
        QCOMPARE(QApplication::focusWidget(), panel.pnl_scheduleItems[c.focusRow]);
        auto* outline = rig.find<QWidget>("rowOutline");
        QVERIFY(outline->isVisible());
        // The outline is a widget of its own laid over the row, so it must have moved along with
        // the focus and not merely be visible.
        QCOMPARE(outline->geometry(), panel.pnl_scheduleItems[c.focusRow]->geometry());
    }

    ItemPanels& panels = rig.panels();
    QCOMPARE(panels.timePanelOpen(), c.open == Open::times);
    QCOMPARE(panels.alarmPanelOpen(), c.open == Open::alarm);
    QCOMPARE(panels.noteOpen, c.open == Open::note);
    if (c.open == Open::times)
        QCOMPARE(panels.pnl_setTimes->editRow, c.focusRow);
    // The lock is the same for each of the three panels: the clear button is off as long as one of
    // them is up.
    if (c.open != Open::none)
        QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled() == false);
    else
        QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());

    if (c.saved) {
        QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes(*c.saved)));
        // The rows show the items left and one empty row after them.
        const int rows = static_cast<int>(c.saved->size()) + 1;
        QCOMPARE(rig.w->daySchedule().lastRow, rows - 1);
        for (int i = 0; i < panel.builtRows(); ++i)
            QCOMPARE(panel.pnl_scheduleItems[i]->isVisible(), i < rows);
        for (int i = 0; i < rows - 1; ++i)
            QCOMPARE(panel.fxl_scheduleTimes[i]->caption(),
                     QString::fromStdString((*c.saved)[static_cast<std::size_t>(i)].times));
        QCOMPARE(panel.fxl_scheduleTimes[rows - 1]->caption(), QString());
        // The starting hint returns only when the day has no items left, that is, when the empty
        // row is the only one.
        QCOMPARE(panel.ssp_startInfo->isVisible(), rows == 1);
    } else {
        QCOMPARE(rig.day(kToday), written);
    }
}

void CalendarItemsTest::aTypedNoteFromTheKeyboardGoesOnEscape() {
    Rig rig;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {{"09:00 AM"}});
    QVERIFY(rig.open());
    auto* grid = rig.find<QWidget>("ssp_daysOfWeekHolder");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    pressKey(Qt::Key_N);
    QVERIFY(rig.panels().noteOpen);
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("txt_note"));
    QTest::keyClicks(rig.find<QPlainTextEdit>("txt_note"), QStringLiteral("Dentist"));
    // Escape in the box: as "Exit", the text goes to the item and the window unlocks.
    pressKey(Qt::Key_Escape);
    QVERIFY(!rig.panels().noteOpen);
    QVERIFY(!rig.panels().pnl_note->isVisible());
    QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());
    // The text is in the item as soon as Escape is pressed; the file gets it only when the day is
    // left, by the click below.
    QCOMPARE(rig.w->daySchedule().items[0].noteText, std::string("Dentist"));
    Rig::clickOn(dayCell(rig, 16));
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes(
                                  {{"09:00 AM", 0, false, "", 0, "Dentist"}})));
}

namespace {

struct IconKeysCase {
    const char* name;
    // Zero stands for no icon, and then the keyboard starts on icon 1. Otherwise it starts on the
    // item's own.
    int fileIcon;              // the item's icon when the window opens
    int firstFocus;            // the icon the bar's keyboard starts on
    std::vector<Qt::Key> keys; // after I on row 0
    int icon;                  // the item's icon at the end, and in the saved day file
};

const std::vector<IconKeysCase>& iconKeysCases() {
    // Right twice goes from 1 to 3 before Enter takes it. In the Escape case the focus has moved
    // from 4 to 5, but nothing was taken, so the item and the file keep 4.
    static const std::vector<IconKeysCase> cases = {
        {"enter takes the first icon", 0, 1, {Qt::Key_Return}, 1},
        {"right twice takes the third", 0, 1, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, 3},
        {"space takes it as enter does", 0, 1, {Qt::Key_Right, Qt::Key_Space}, 2},
        {"left stops at the first", 0, 1, {Qt::Key_Left, Qt::Key_Return}, 1},
        {"end takes the last shown", 0, 1, {Qt::Key_End, Qt::Key_Return}, 9},
        {"right stops at the last shown", 0, 1, {Qt::Key_End, Qt::Key_Right, Qt::Key_Return}, 9},
        {"the item's own icon first", 5, 5, {Qt::Key_Right, Qt::Key_Return}, 6},
        {"home from the item's own", 5, 5, {Qt::Key_Home, Qt::Key_Return}, 1},
        {"escape keeps the icon", 4, 4, {Qt::Key_Right, Qt::Key_Escape}, 4},
    };
    return cases;
}

} // namespace

void CalendarItemsTest::iconsFromTheKeyboard_data() {
    tdtest::addCaseRows(iconKeysCases());
}

void CalendarItemsTest::iconsFromTheKeyboard() {
    const IconKeysCase& c = tdtest::currentCase(iconKeysCases());
    Rig rig;
    tdtest::DayItem item;
    item.icon = c.fileIcon;
    tdtest::writeDayFile(rig.state.folders.dataPath, kToday, {item});
    QVERIFY(rig.open());
    auto* grid = rig.find<QWidget>("ssp_daysOfWeekHolder");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    SchedulePanel& panel = rig.w->schedulePanel();
    QCOMPARE(QApplication::focusWidget(), panel.pnl_scheduleItems[0]);

    pressKey(Qt::Key_I);
    QWidget* first = rig.find<QWidget>(indexedName("img_tool", c.firstFocus));
    QCOMPARE(QApplication::focusWidget(), first);
    // The outline's name is the tool's own with a suffix, as in "img_tool(5)_outline". Only one
    // outline shows at a time, so the row's is hidden while the icon bar has the keyboard.
    QWidget* outline = rig.find<QWidget>(indexedName("img_tool", c.firstFocus) + "_outline");
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->geometry(), first->geometry());
    QVERIFY(!rig.find<QWidget>("rowOutline")->isVisible());
    for (Qt::Key key : c.keys)
        pressKey(key);

    // The row has the keyboard again, and its item the icon as a drop gives it.
    QCOMPARE(QApplication::focusWidget(), panel.pnl_scheduleItems[0]);
    QVERIFY(rig.find<QWidget>("rowOutline")->isVisible());
    QCOMPARE(rig.w->daySchedule().items[0].iconIndex, c.icon);
    // Compared as images because these compare by their pixels. The expected picture is made at
    // the size of the square's contents, as a different scale would give different pixels.
    QCOMPARE(rig.find<QLabel>("img_action1(0)")->pixmap().toImage(),
             IconBar::iconPicture(c.icon, panel.img_action1[0]->contentsRect().size()).toImage());
    rig.click("cmd_hide");
    tdtest::DayItem saved;
    saved.icon = c.icon;
    QTRY_COMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({saved})));
}

// This test also fixes the Tab order of the panels: each step counts its Tabs, so a control added
// to a panel or moved within it changes the numbers here.
void CalendarItemsTest::schedulingAnItemFromTheKeyboard() {
    // The road of schedulingAnItemFromBannerToAlarm with keys only: the same
    // day file at the end.
    using tdtest::Key;
    Rig rig;
    QVERIFY(rig.open());
    auto* grid = rig.find<QWidget>("ssp_daysOfWeekHolder");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget* row0 = rig.w->schedulePanel().pnl_scheduleItems[0];
    QCOMPARE(QApplication::focusWidget(), row0);

    // Enter: the times; Tab goes into the panel, on the minutes' bar first.
    tdtest::pressKeys(rig.w, {{Qt::Key_Return}, {Qt::Key_Tab}});
    QVERIFY(rig.panels().timePanelOpen());
    QCOMPARE(QApplication::focusWidget(), rig.bar("hsc_setTime(1)"));
    QVERIFY(rig.find<QWidget>("hsc_setTime(1)_outline")->isVisible());
    // 07:30 to 09:00: the minutes to their start, the hours on by two; then
    // Reset and Set Time.
    tdtest::pressKeys(rig.w, {{Qt::Key_Home}, {Qt::Key_Tab}, {Qt::Key_Right}, {Qt::Key_Right}});
    QCOMPARE(rig.bars(), (ClockTime{9, 0}));
    tdtest::pressKeys(rig.w, {{Qt::Key_Tab}, {Qt::Key_Tab}});
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("cmd_setTime"));
    // Past Exit, the prompt's help: Space shows it as a click does; back to Set Time.
    tdtest::pressKeys(rig.w, {{Qt::Key_Tab}, {Qt::Key_Tab}});
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("fxl_selectTime"));
    clearShownMessages();
    queueMessageAnswer(MsgAnswer::ok);
    tdtest::pressKeys(rig.w, {{Qt::Key_Space}});
    QCOMPARE(shownMessages(), QStringList{QString::fromStdString(promptHelp(TimePrompt::start))});
    // Shift+Tab reaches a widget as the Backtab key with Shift held, so both are given. Two steps
    // go back over Exit to Set Time.
    tdtest::pressKeys(rig.w,
                      {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}});
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("cmd_setTime"));
    tdtest::pressKeys(rig.w, {{Qt::Key_Space}});
    QCOMPARE(rig.w->daySchedule().items[0].itemTimesText, std::string("09:00 AM"));
    // The end, 10:00: back to the hours' bar, on by one, Set Time with Enter.
    tdtest::pressKeys(rig.w, {{Qt::Key_Backtab, Qt::ShiftModifier},
                              {Qt::Key_Backtab, Qt::ShiftModifier},
                              {Qt::Key_Right},
                              {Qt::Key_Tab},
                              {Qt::Key_Tab},
                              {Qt::Key_Return}});
    QCOMPARE(rig.find<CaptionShape>("fxl_selectTime")->caption(), QStringLiteral("Select Exit"));
    QCOMPARE(rig.w->daySchedule().items[0].itemTimesText, std::string("09:00 AM - 10:00 AM"));
    // Set Time is disabled now and hands the focus on to Exit.
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("cmd_exitSetTime"));
    tdtest::pressKeys(rig.w, {{Qt::Key_Space}});
    QVERIFY(rig.panels().noteOpen);
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("txt_note"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Dentist"));
    tdtest::pressKeys(rig.w, {{Qt::Key_Escape}});
    QVERIFY(!rig.panels().noteOpen);
    QCOMPARE(QApplication::focusWidget(), row0);

    // A: the alarm; Tab past Alarm Test to its bar, fifteen minutes, Alarm On.
    tdtest::pressKeys(rig.w, {{Qt::Key_A}, {Qt::Key_Tab}, {Qt::Key_Tab}});
    QVERIFY(rig.panels().alarmPanelOpen());
    QCOMPARE(QApplication::focusWidget(), rig.bar("hsc_alarmSet"));
    // The bar starts at 0: a page is ten minutes and five single steps make fifteen, which gives
    // 08:45 for a start at 09:00.
    tdtest::pressKeys(rig.w, {{Qt::Key_PageDown}});
    for (int i = 0; i < 5; ++i)
        tdtest::pressKeys(rig.w, {{Qt::Key_Right}});
    QCOMPARE(rig.find<Panel3D>("ssp_alarmAdjust")->caption(), QStringLiteral("08:45 AM"));
    tdtest::pressKeys(rig.w, {{Qt::Key_Tab}, {Qt::Key_Tab}});
    QCOMPARE(QApplication::focusWidget(), rig.find<QWidget>("cmd_alarmSet"));
    // Space switches the alarm on and Escape closes the panel as its Exit does. Row 0 then has the
    // focus again, ready for the next key.
    tdtest::pressKeys(rig.w, {{Qt::Key_Space}, {Qt::Key_Escape}});
    QVERIFY(!rig.panels().alarmPanelOpen());
    QCOMPARE(QApplication::focusWidget(), row0);
    QVERIFY(rig.find<QWidget>("cmd_ClearSchedule")->isEnabled());

    // Alt+D is Done.
    tdtest::pressKeys(rig.w, {{Qt::Key_D, Qt::AltModifier}});
    QTRY_VERIFY(rig.hub->alarmWindow() != nullptr);
    tdtest::DayItem item;
    item.times = "09:00 AM - 10:00 AM";
    item.alarmOn = true;
    item.alarmTime = "08:45 AM";
    item.alarmAdjust = 15;
    item.note = "Dentist";
    // The very record that the mouse test expects, so the two ways of working cannot drift apart
    // unnoticed.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({item})));
}

// Supplies main() with a QApplication, which the widgets need. The include after it is there
// because a class with Q_OBJECT defined in a source file needs its generated code in the same
// file.
QTEST_MAIN(CalendarItemsTest)
#include "calendar_items_test.moc"
