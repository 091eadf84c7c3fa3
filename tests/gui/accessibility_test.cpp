// What the calendar, alarm and To Do windows tell assistive technology: every
// control a user can act on has a name and a role, the day cells and the
// schedule rows say what the screen shows of them, and the kit's own controls
// tell the captions they paint.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "alarms/frm_alarm.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "events/event_files.h"
#include "events/events.h"
#include "model/dates.h"
#include "overview/frm_destination.h"
#include "overview/frm_overview.h"
#include "overview/overview_item_row.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"
#include "todo/frm_toDo.h"

using namespace td;
using tdtest::control;

namespace {

// Tuesday 15 December 2026: the 1st is a Tuesday, so day d is in cell d + 2.
const int kToday = dateSerial(2026, 12, 15);

// The roles a user acts on, which a screen reader announces by their names.
bool actedOn(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Cell:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* a) {
    const QObject* o = a->object();
    return QStringLiteral("%1 (role 0x%2)")
        .arg(o ? o->objectName() : QStringLiteral("?"))
        .arg(int(a->role()), 0, 16);
}

// Walks the accessible tree below the window as a screen reader does and
// lists each shown control a user acts on that has no name, and each shown
// control that takes the keyboard focus without a role of its own.
void collectFaults(QAccessibleInterface* a, QStringList& faults, int depth = 0) {
    if (depth > 30)
        return;
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* c = a->child(i);
        if (!c || c->state().invisible)
            continue;
        const QAccessible::Role role = c->role();
        if (actedOn(role) && c->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("no name: ") + describe(c);
        if (c->state().focusable && (role == QAccessible::Client || role == QAccessible::NoRole ||
                                     role == QAccessible::Pane))
            faults << QStringLiteral("no role: ") + describe(c);
        collectFaults(c, faults, depth + 1);
    }
}

QStringList faultsOf(QWidget* window) {
    QStringList faults;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
    if (!a)
        return {QStringLiteral("the window has no accessible interface")};
    collectFaults(a, faults);
    return faults;
}

QAccessibleInterface* accessible(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}
QString nameOf(QObject* o) {
    QAccessibleInterface* a = accessible(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
}

struct CalendarRig : tdtest::ProgramFolder {
    tdtest::TestClock clock{kToday, 10, 0};
    std::unique_ptr<frm_calendarMain> window;

    CalendarRig() : ProgramFolder(true) { state.settings.nowWhat = -1; }
    void writeDay(int date, const std::vector<tdtest::DayItem>& items) {
        tdtest::writeDayFile(state.folders.dataPath, date, items);
    }
    frm_calendarMain* open() {
        window = std::make_unique<frm_calendarMain>(state);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return QTest::qWaitFor([this] { return window->schedulePanel().isVisible(); })
                   ? window.get()
                   : nullptr;
    }
};

// A day's alarm due at 2:30 PM and an alarm window over the data folder.
struct AlarmRig : tdtest::ProgramFolder {
    const int today = dateSerial(2023, 3, 15);
    tdtest::TestClock clock{today, 8, 0, 0};
    std::unique_ptr<frm_Alarm> window;

    AlarmRig() : ProgramFolder(true) {
        addSound(QStringLiteral("ringOut.wav"), 150);
        state.alarms.alarmSound = file(QStringLiteral("wave/ringOut.wav")).toStdString();
        state.settings.alarmLoops = 1;
        tdtest::writeDayFile(state.folders.dataPath, today,
                             {{"09:00 AM - 10:00 AM", 3, true, "02:30 PM", 0, "Dentist at nine"}});
    }
    bool fire() {
        window = std::make_unique<frm_Alarm>(state);
        QCoreApplication::processEvents();
        clock.set(today, 14, 30, 0);
        window->tickAt(LocalTime{today, 14, 30, 0});
        QCoreApplication::processEvents();
        return window->isVisible();
    }
};

// Day at a Glance over a day of two items, opened from the calendar on it.
struct OverviewRig : tdtest::ProgramFolder {
    const int today = dateSerial(2026, 3, 11);
    tdtest::TestClock clock{today, 12, 0};
    frm_destination destination;
    std::unique_ptr<frm_overview> window;

    OverviewRig() : ProgramFolder(true) {
        state.settings.noteSize = -1;
        state.settings.calendarVisible = 0;
        tdtest::writeDayFile(state.folders.dataPath, today,
                             {{"09:00 AM - 10:00 AM", 3, true, "08:45 AM", 0, "Dentist at nine"},
                              {"02:00 PM", 0, false, "", 0, ""}});
    }
    bool open() {
        loadOverviewTable(state.overviewTable, state.folders.dataPath, today);
        window = std::make_unique<frm_overview>(state, &destination, civilFromSerial(today), true);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

struct ToDoRig : tdtest::ProgramFolder {
    const int today = dateSerial(2026, 3, 11);
    tdtest::TestClock clock{today, 12, 0};
    std::unique_ptr<frm_toDo> window;

    ToDoRig() : ProgramFolder(true) {}
    void writeList(const QByteArray& items, const QByteArray& checks) {
        tdtest::writeBytes(dir.filePath(QStringLiteral("data/%1.dta").arg(today)), items);
        tdtest::writeBytes(dir.filePath(QStringLiteral("data/%1.cbd").arg(today)), checks);
    }
    bool open() {
        window = std::make_unique<frm_toDo>(state);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->restTimer().stop();
        return true;
    }
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void calendarControlsAreNamed();
    void alarmWindowControlsAreNamed();
    void toDoControlsAreNamed();
    void overviewControlsAreNamed();
    void kitControlsTellWhatTheyPaint_data();
    void kitControlsTellWhatTheyPaint();
};

void AccessibilityTest::calendarControlsAreNamed() {
    CalendarRig rig;
    rig.writeDay(kToday, {{"10:00 AM - 11:00 AM", 1, true, "09:45 AM", 0, "Bring the plans"},
                          {"02:00 PM", 0, false, "", 0, ""}});
    rig.writeDay(dateSerial(2026, 12, 17), {{"09:00 AM", 0, false, "", 0, ""}});
    // Holidays on today and on the 25th, as the special events window saves them.
    EventTables holidays;
    addEventRecord(holidays, EventList::holidays, EventKind::byDay, 15, 12, "Bill of Rights Day",
                   12);
    addEventRecord(holidays, EventList::holidays, EventKind::byDay, 25, 12, "Christmas", 12);
    QVERIFY(saveHolidays(holidays, rig.state.folders.appPath));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    const QStringList faults = faultsOf(w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The rows say what they show, the offered empty row too.
    SchedulePanel& panel = w->schedulePanel();
    QCOMPARE(nameOf(panel.pnl_scheduleItems[0]),
             QStringLiteral(
                 "10:00 AM - 11:00 AM, icon: Meeting, alarm at 09:45 AM, note: Bring the plans"));
    QCOMPARE(accessible(panel.pnl_scheduleItems[0])->role(), QAccessible::ListItem);
    QCOMPARE(nameOf(panel.pnl_scheduleItems[1]), QStringLiteral("02:00 PM"));
    QCOMPARE(nameOf(panel.img_action2[0]), QStringLiteral("Alarm at 09:45 AM"));
    QCOMPARE(nameOf(panel.img_action2[1]), QStringLiteral("Alarm: off"));
    QCOMPARE(nameOf(panel.img_action3[0]), QStringLiteral("Note: Bring the plans"));
    QCOMPARE(nameOf(panel.fxl_scheduleTimes[1]), QStringLiteral("02:00 PM"));
    QCOMPARE(accessible(panel.fxl_scheduleTimes[1])->role(), QAccessible::Button);
    // The painted day label tells its caption.
    QCOMPARE(nameOf(panel.fxs_schedDay), panel.fxs_schedDay->caption());
    QVERIFY(!panel.fxs_schedDay->caption().isEmpty());

    // The day cells say the day as the grid shows it: today selected with
    // its two items, another day with the item its file holds, the cells
    // without a day as such.
    const auto cellName = [w](int day) {
        return nameOf(control<Panel3D>(w, indexedName("ssp_daysOfWeek", day + 2)));
    };
    QCOMPARE(
        cellName(15),
        QStringLiteral(
            "Tuesday 15 December 2026, today, holiday: Bill of Rights Day, 2 items, selected"));
    QVERIFY(accessible(control<Panel3D>(w, "ssp_daysOfWeek(17)"))->state().selected);
    QCOMPARE(accessible(control<Panel3D>(w, "ssp_daysOfWeek(17)"))->role(), QAccessible::Cell);
    QCOMPARE(cellName(17), QStringLiteral("Thursday 17 December 2026, 1 item"));
    QVERIFY(!accessible(control<Panel3D>(w, "ssp_daysOfWeek(19)"))->state().selected);
    QCOMPARE(cellName(25), QStringLiteral("Friday 25 December 2026, holiday: Christmas, no items"));
    QCOMPARE(nameOf(control<Panel3D>(w, "ssp_daysOfWeek(1)")), QStringLiteral("No day"));
    QCOMPARE(nameOf(control<Panel3D>(w, "ssp_daysOfWeekHolder")), QStringLiteral("December 2026"));

    // A click on another day moves the selection, as the screen shows it.
    QTest::mouseClick(control<Panel3D>(w, "ssp_daysOfWeek(19)"), Qt::LeftButton);
    QTRY_COMPARE(cellName(17), QStringLiteral("Thursday 17 December 2026, 1 item, selected"));
    QCOMPARE(
        cellName(15),
        QStringLiteral("Tuesday 15 December 2026, today, holiday: Bill of Rights Day, 2 items"));
    QVERIFY(accessible(control<Panel3D>(w, "ssp_daysOfWeek(19)"))->state().selected);
    QCOMPARE(nameOf(panel.pnl_scheduleItems[0]), QStringLiteral("09:00 AM"));

    // Back on today, for the panels below.
    QTest::mouseClick(control<Panel3D>(w, "ssp_daysOfWeek(17)"), Qt::LeftButton);
    QTRY_COMPARE(nameOf(panel.pnl_scheduleItems[1]), QStringLiteral("02:00 PM"));

    // A press told by assistive technology is the click: each editing panel
    // opens from its picture or banner, and every control on it is named too.
    struct Road {
        QWidget* pressed;
        const char* panel;
        const char* exit;
    };
    for (const Road& road : {Road{panel.img_action2[1], "ssp_alarmSet", "cmd_alarmSetExit"},
                             Road{panel.img_action3[1], "pnl_note", "cmd_textExit"},
                             Road{panel.fxl_scheduleTimes[2], "pnl_setTimes", "cmd_exitSetTime"}}) {
        QAccessibleInterface* a = accessible(road.pressed);
        QVERIFY(a && a->actionInterface());
        QVERIFY(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY2(w->findChild<QWidget*>(QLatin1String(road.panel)) &&
                         w->findChild<QWidget*>(QLatin1String(road.panel))->isVisible(),
                     road.panel);
        const QStringList panelFaults = faultsOf(w);
        QVERIFY2(panelFaults.isEmpty(), qPrintable(panelFaults.join(QLatin1Char('\n'))));
        QTest::mouseClick(control<QAbstractButton>(w, road.exit), Qt::LeftButton);
        QTRY_VERIFY2(!w->findChild<QWidget*>(QLatin1String(road.panel))->isVisible(), road.exit);
    }
}

void AccessibilityTest::alarmWindowControlsAreNamed() {
    AlarmRig rig;
    QVERIFY(rig.fire());
    QStringList faults = faultsOf(rig.window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    auto* times = control<CaptionShape>(rig.window.get(), "fxs_alarmItemTime");
    QCOMPARE(nameOf(times).trimmed(), QStringLiteral("09:00 AM - 10:00 AM"));
    QCOMPARE(accessible(times)->role(), QAccessible::StaticText);
    // The item's icon picture says which icon it shows.
    QCOMPARE(nameOf(control<QLabel>(rig.window.get(), "img_alarmIcon")), QStringLiteral("Icon 3"));

    // The snooze choices up.
    QTest::mouseClick(control<QAbstractButton>(rig.window.get(), "cmd_snooze"), Qt::LeftButton);
    QTRY_VERIFY(control<QWidget>(rig.window.get(), "ssp_snooze")->isVisible());
    faults = faultsOf(rig.window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void AccessibilityTest::toDoControlsAreNamed() {
    ToDoRig rig;
    rig.writeList("\"Water plants\"\r\n\"Call Anna\r\nabout Sunday\"\r\n", " 2\r\n");
    QVERIFY(rig.open());
    const QStringList faults = faultsOf(rig.window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    auto* check = control<QCheckBox>(rig.window.get(), "chb_toDo(2)");
    QCOMPARE(nameOf(check), QStringLiteral("2. Call Anna about Sunday"));
    QVERIFY(accessible(check)->state().checked);
    QCOMPARE(accessible(check)->role(), QAccessible::CheckBox);
    auto* item = control<CaptionShape>(rig.window.get(), "fxs_toDo(1)");
    QCOMPARE(nameOf(item), QStringLiteral("Water plants"));
    QCOMPARE(accessible(item)->role(), QAccessible::ListItem);
    QCOMPARE(nameOf(control<CaptionShape>(rig.window.get(), "fxs_toDo(3)")),
             QStringLiteral("Free place 3"));

    // The panels that open on demand: Edit or Delete from a press on an item,
    // its Cancel, then the List Options.
    QTest::mouseClick(item, Qt::LeftButton);
    QTRY_VERIFY(control<QWidget>(rig.window.get(), "ssp_editDelete")->isVisible());
    QStringList panelFaults = faultsOf(rig.window.get());
    QVERIFY2(panelFaults.isEmpty(), qPrintable(panelFaults.join(QLatin1Char('\n'))));
    QTest::mouseClick(control<QAbstractButton>(rig.window.get(), "ssc_close"), Qt::LeftButton);
    QTRY_VERIFY(!control<QWidget>(rig.window.get(), "ssp_editDelete")->isVisible());
    QTest::mouseClick(control<QAbstractButton>(rig.window.get(), "ssc_toDoOptons"), Qt::LeftButton);
    QTRY_VERIFY(control<QWidget>(rig.window.get(), "ssp_toDoListOptions")->isVisible());
    panelFaults = faultsOf(rig.window.get());
    QVERIFY2(panelFaults.isEmpty(), qPrintable(panelFaults.join(QLatin1Char('\n'))));
}

void AccessibilityTest::overviewControlsAreNamed() {
    OverviewRig rig;
    QVERIFY(rig.open());
    frm_overview* w = rig.window.get();
    // The day buttons come out with the window's timer.
    QTRY_VERIFY(control<QWidget>(w, "ssp_day(31)")->isVisible());
    const QStringList faults = faultsOf(w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The rows say their times and note, their painted parts each theirs.
    auto* first = control<OverviewItemRow>(w, "ssp_overviewItem(0)");
    QCOMPARE(nameOf(first), QStringLiteral("09:00 AM - 10:00 AM, Dentist at nine"));
    QCOMPARE(accessible(first)->role(), QAccessible::ListItem);
    QCOMPARE(nameOf(control<OverviewItemRow>(w, "ssp_overviewItem(1)")),
             QStringLiteral("02:00 PM"));
    QCOMPARE(nameOf(first->fxs_startTime), QStringLiteral("Start Time: 09:00 AM"));
    QCOMPARE(nameOf(control<QWidget>(w, "fxs_endTime(1)")), QStringLiteral("End Time: none"));
    QCOMPARE(nameOf(first->img_action1), QStringLiteral("Icon 3"));
    QCOMPARE(nameOf(first->Image1), QStringLiteral("Alarm: on"));
    QCOMPARE(nameOf(control<QWidget>(w, "img_action1(1)")), QStringLiteral("No icon"));
    QCOMPARE(nameOf(first->txt_Oitem), QStringLiteral("Note"));
    QCOMPARE(accessible(first->txt_Oitem)->text(QAccessible::Value),
             QStringLiteral("Dentist at nine"));

    // The day buttons are buttons named by their day, the shown one selected;
    // a click on another moves the selection to it.
    QWidget* day11 = control<QWidget>(w, "ssp_day(11)");
    QWidget* day12 = control<QWidget>(w, "ssp_day(12)");
    QCOMPARE(accessible(day11)->role(), QAccessible::Button);
    QCOMPARE(nameOf(day11), QStringLiteral("Day 11"));
    QVERIFY(accessible(day11)->state().selected);
    QVERIFY(!accessible(day12)->state().selected);
    QTest::mouseClick(day12, Qt::LeftButton);
    QVERIFY(accessible(day12)->state().selected);
    QVERIFY(!accessible(day11)->state().selected);
}

// The kit's own kinds as a screen reader hears them, by what they paint and
// whether anything listens to their clicks.
void AccessibilityTest::kitControlsTellWhatTheyPaint_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("shape that answers clicks")
        << "clickedShape" << int(QAccessible::Button) << "Set Month >";
    QTest::newRow("shape that answers presses")
        << "pressedShape" << int(QAccessible::Button) << "Return";
    QTest::newRow("shape that only shows") << "shape" << int(QAccessible::StaticText) << "Day 15";
    QTest::newRow("panel with a caption only")
        << "captionPanel" << int(QAccessible::StaticText) << "Now What?";
    QTest::newRow("panel holding controls") << "holdingPanel" << int(QAccessible::Pane) << "";
    QTest::newRow("picture viewer") << "viewer" << int(QAccessible::Graphic) << "Month picture";
    QTest::newRow("shape named beyond its caption")
        << "namedShape" << int(QAccessible::Button) << "Close";
}

void AccessibilityTest::kitControlsTellWhatTheyPaint() {
    QFETCH(QString, kind);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget window;
    QWidget* control = nullptr;
    if (kind.endsWith(QLatin1String("Shape")) || kind == QLatin1String("shape")) {
        auto* shape = new CaptionShape(&window);
        if (kind == QLatin1String("clickedShape")) {
            shape->setCaption(QStringLiteral("Set Month >"));
            connect(shape, &CaptionShape::clicked, &window, [] {});
        } else if (kind == QLatin1String("pressedShape")) {
            shape->setCaption(QStringLiteral("Return"));
            connect(shape, &CaptionShape::mousePressed, &window, [] {});
        } else if (kind == QLatin1String("namedShape")) {
            shape->setCaption(QStringLiteral("x"));
            shape->setAccessibleName(QStringLiteral("Close"));
            connect(shape, &CaptionShape::clicked, &window, [] {});
        } else {
            shape->setCaption(QStringLiteral("Day 15"));
        }
        control = shape;
    } else if (kind == QLatin1String("viewer")) {
        control = new PictureViewer(&window);
        control->setAccessibleName(QStringLiteral("Month picture"));
    } else {
        auto* panel = new Panel3D(&window);
        if (kind == QLatin1String("captionPanel"))
            panel->setCaption(QStringLiteral("Now What?"));
        else
            new QCheckBox(QStringLiteral("I've got it"), panel);
        control = panel;
    }
    QAccessibleInterface* a = accessible(control);
    QVERIFY(a);
    QCOMPARE(int(a->role()), role);
    QCOMPARE(a->text(QAccessible::Name), name);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
