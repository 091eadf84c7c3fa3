// The calendar window: its layout, the month grid cell by cell, the days the
// schedule panel loads and the files it saves them to, Clear, the rows and
// their scrolling, the tips, the "Now What?" panel and the sample day, bad
// day files, and the roads into and out of the window through the hub.
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "alarms/alarm_files.h"
#include "alarms/frm_alarm.h"
#include "app/end_program.h"
#include "app/form1.h"
#include "app/window_hub.h"
#include "calendar/day_grid.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/guidance_panel.h"
#include "calendar/help_tip.h"
#include "calendar/schedule_panel.h"
#include "events/events.h"
#include "model/clock_text.h"
#include "model/dates.h"
#include "overview/frm_overview.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/logged_window.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;
using tdtest::control;
using tdtest::Logged;

namespace {

// Tuesday 15 December 2026: the 1st is a Tuesday, so day d is in cell d + 2.
const int kToday = dateSerial(2026, 12, 15);
// Day 15 by the rule above: 15 + 2.
constexpr int kTodayCell = 17;
// Holds for December 2026 alone, where days 1 to 31 lie in cells 3 to 33. For a day of another
// month use cellOf, which works out the weekday of the 1st.
int decemberCell(int day) {
    return day + 2;
}
// The serial number by which the day files and shownDay() know a day, as against decemberCell,
// which gives its place in the grid.
int december(int day) {
    return dateSerial(2026, 12, day);
}

// A program folder, the clock on a day, and the calendar opened on its own
// or through the hub's "Scheduler".
struct Rig : tdtest::ProgramFolder {
    // Members are destroyed in reverse order, so both kinds of window are gone before the clock
    // and the program folder they were opened with.
    tdtest::TestClock clock;
    // Set by openFromTray only. A test that opens the calendar with open() has no hub and must not
    // follow this pointer.
    std::unique_ptr<WindowHub> hub;
    std::unique_ptr<frm_calendarMain> own;

    // The time is 10:00 on the given day. The "Now What?" setting is written here because the
    // window reads it as it comes up: -1 keeps the panel away, 0 shows it.
    explicit Rig(int today = kToday, int nowWhat = -1) : ProgramFolder(true), clock(today, 10, 0) {
        state.settings.nowWhat = static_cast<std::int16_t>(nowWhat);
    }
    // The program builds the name in the platform's own form, and it is turned back into a Qt path
    // for QFile and QFileInfo.
    QString dataFile(int date) const {
        return fromNativePath(dayFilePath(state.folders.dataPath, date));
    }
    // The raw bytes, so that a test can show a file was left exactly as it was and not merely that
    // it reads the same.
    QByteArray day(int date) const { return tdtest::readBytes(dataFile(date)); }
    // The fields of an item are, in order, the times, the icon, whether the alarm is on, the
    // alarm's time, the minutes it rings ahead and the note. {"09:00 AM", 1, true, "08:45 AM", 15,
    // "note"} rings 15 minutes before nine. Fields left out keep their defaults.
    void writeDay(int date, const std::vector<tdtest::DayItem>& items) {
        tdtest::writeDayFile(state.folders.dataPath, date, items);
    }

    // The window without a hub: nothing answers its requests for other windows. Gives null when
    // the window does not come up, so callers check the result before using it. The Rig keeps
    // ownership.
    frm_calendarMain* open() {
        own = std::make_unique<frm_calendarMain>(state);
        own->show();
        own->activateWindow();
        return settle(own.get()) ? own.get() : nullptr;
    }
    // The way a user gets there: the tray form, the alarm window, then "Scheduler". The window
    // belongs to the hub's slot, so the pointer returned goes stale once "Done" or the close box
    // has unloaded the calendar.
    frm_calendarMain* openFromTray() {
        hub = std::make_unique<WindowHub>(state);
        // The factory has to be in place before chooseScheduler asks for the calendar. It keeps a
        // pointer to this Rig, which owns the hub and so outlives it.
        hub->calendar.plug([this] { return std::make_unique<frm_calendarMain>(state); });
        hub->loadForm1();
        hub->loadAlarmWindow();
        hub->chooseScheduler();
        frm_calendarMain* w = hub->calendar.get();
        // The slot can be empty if the calendar did not open, hence the check before settling.
        return w && settle(w) ? w : nullptr;
    }
    // Shown, active and become active: the grid filled and the panels up.
    static bool settle(frm_calendarMain* w) {
        if (!QTest::qWaitForWindowActive(w))
            return false;
        // Becoming active runs from the event loop once the window is shown.
        QCoreApplication::processEvents();
        // A second pass gives work queued during the first one its turn.
        QCoreApplication::processEvents();
        // The schedule panel being visible is the sign that the activation work is done. Without
        // this wait a test could click or read cells that have not been filled yet.
        return QTest::qWaitFor([w] { return w->schedulePanel().isVisible(); });
    }
};

// Cells are numbered from 1 to 42, seven to a row with Sunday first, so 1 is the top left cell and
// 36 to 42 are the sixth row. The name built is of the form "ssp_daysOfWeek(17)".
Panel3D* cell(frm_calendarMain* w, int index) {
    return control<Panel3D>(w, indexedName("ssp_daysOfWeek", index));
}
// Its value is the month itself, 1 to 12. Setting another value changes the month at once, through
// the bar's valueChanged signal, as a drag would.
QScrollBar* monthBar(frm_calendarMain* w) {
    return control<QScrollBar>(w, "hsc_monthChange");
}
// Its value is the year itself, 1897 to 2097.
QScrollBar* yearBar(frm_calendarMain* w) {
    return control<QScrollBar>(w, "hsc_yearChange");
}
QString title(frm_calendarMain* w) {
    return control<CaptionShape>(w, "fxs_titleBar")->caption();
}
// "Day 15" while a day is selected, "Select Day" after a month or year change has taken the
// selection away.
QString dayLabel(frm_calendarMain* w) {
    return control<CaptionShape>(w, "fxs_schedDay")->caption();
}
// Only the first half of a click, so that a test can look at what shows while the button is held,
// such as a tip or the pressed colour of "Return To:". Follow it with release().
void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, {}, widget->rect().center());
}
void release(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(widget, button, {}, widget->rect().center());
}
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
// A double click as the user makes it: a click, then the second press as a double click.
void doubleClick(QWidget* widget) {
    click(widget);
    // The click before has selected and loaded the day, so the double click acts on the day
    // already shown, as it does for a user.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, widget->rect().center());
    release(widget);
}
// The year goes first so that the month change comes last and leaves the full month name in the
// title. A value the bar already has sends no signal. On the way the window passes through the old
// month of the new year: from December 2026 to January 2027 it shows December 2027 in between.
void showMonth(frm_calendarMain* w, int year, int month) {
    yearBar(w)->setValue(year);
    monthBar(w)->setValue(month);
}
// Counts the rows that would show if the window did, so rows scrolled out of sight are included
// and so are those of a hidden window. The empty row after the last item counts too: two items
// give 3.
int visibleRows(frm_calendarMain* w) {
    int n = 0;
    // A row not made yet is not shown either.
    for (Panel3D* row : w->schedulePanel().pnl_scheduleItems)
        n += row && row->isVisibleTo(w);
    return n;
}
// Rows are numbered from 0, unlike the grid's cells. The row has to have been built, which happens
// when a day first needs it.
QString rowTimes(frm_calendarMain* w, int row) {
    return control<CaptionShape>(w, indexedName("fxl_scheduleTimes", row))->caption();
}
// Callers use the result unchecked: a name that matches nothing ends the test program instead of
// giving null.
QAction* menuEntry(frm_calendarMain* w, const char* name) {
    QAction* action = w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    if (!action) {
        // An action whose parent is not the menu bar or something under it is missed by the search
        // above, so the whole window is gone through by name.
        for (QAction* a : w->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name))
                return a;
        qFatal("no menu entry %s", name);
    }
    return action;
}

// The record of a holiday or special event on a day of December, as a line of its file.
QByteArray decemberEvent(int day, const char* text) {
    // The line end closes the record, so the results for several days can simply be joined into
    // one file. The record is given a day and a month but no year.
    return QByteArray::fromStdString(buildEventRecord(EventKind::byDay, day, 12, text)) + "\r\n";
}

// Both the hub and the log are held by reference and must outlive the overview. The log receives
// "overview" when the window comes up and "overview unloaded" when it goes.
void plugOverview(WindowHub& hub, QStringList& log) {
    // The day and the fromCalendar mark are read when the factory runs, not when it is plugged, so
    // each opening gets the values the hub has just set.
    hub.overview.plug([&hub, &log] {
        return std::make_unique<Logged<frm_overview>>(log, QStringLiteral("overview"), hub.state(),
                                                      nullptr, hub.overviewOpening.day,
                                                      hub.overviewOpening.fromCalendar);
    });
}

// The paints of the controls under a widget while it lives, by control.
class PaintLog : public QObject {
public:
    // Only controls that exist now are watched. One made later, such as a schedule row built on
    // demand, would paint unnoticed.
    explicit PaintLog(QWidget* top) {
        for (QWidget* c : top->findChildren<QWidget*>())
            c->installEventFilter(this);
        // findChildren leaves out the widget itself, so it is added here.
        top->installEventFilter(this);
    }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted << watched->objectName();
        // False lets the event go on to its control. The log watches the painting without changing
        // it.
        return false;
    }
};

// The areas each control is asked to paint while it lives, by control.
class PaintAreas : public QObject {
public:
    // Children only: paints of the top widget itself are not recorded, unlike in PaintLog.
    explicit PaintAreas(QWidget* top) {
        for (QWidget* c : top->findChildren<QWidget*>())
            c->installEventFilter(this);
    }
    // One region for each paint, in the control's own coordinates. The length of a list is thus
    // the number of paints, and a control that was not painted has no key at all.
    QMap<QString, QList<QRegion>> areas;

protected:
    // The cast to QPaintEvent is sound because the event's type has just been tested.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            areas[watched->objectName()] << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Receives what "&Information" asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // It has to be a slot of a Q_OBJECT class, because QDesktopServices calls its handler by the
    // name "open".
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the test
// of the same name, and init and cleanup run around every row, not just around every test.
class CalendarWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each row starts with no recorded messages and a fresh count of stops. The stop function is
    // replaced by a counter, so a test can take the roads that end the program and go on to look
    // at the result.
    void init() {
        recordShownMessages(true);
        clearShownMessages();
        stops = 0;
        setStopFunction([this] { ++stops; });
    }
    void cleanup() {
        // An answer that a test queued but no message took would be given to the first message of
        // the next test. Showing a message uses up one answer, so the loop runs until none is
        // left.
        while (queuedMessageAnswers() > 0)
            (void)showMessage(nullptr, QString(), MsgButtons::ok, MsgIcon::information);
    }

    void layoutFromItsTable_data();
    void layoutFromItsTable();
    void monthAndYearCaptionsShareOneFace();
    void loadsOnTodayWithItsTitles();
    void openingInJanuary();
    void monthCells_data();
    void monthCells();
    void yearBarLimitsAndLargeStep();
    void todayHighlightedAgainAfterMonthAwayAndBack();
    void hoverTextShowsTheEventOfTheDay();

    void selectingSavesTheDayItWasLoadedFor();
    void firstClickAfterAMonthChangeWritesNoOtherDay();
    void leavingKeepsTheEdit_data();
    void leavingKeepsTheEdit();
    void returnToInDecemberReloadsTheMonth();
    void doubleClickOpensTheOverview();
    void gridKeys_data();
    void gridKeys();
    void gridKeysOpenTheDay();
    void gridTakesTheFocusUnpainted();
    void anotherMonthRepaintsGridAndPanelWhole_data();
    void anotherMonthRepaintsGridAndPanelWhole();
    void startHelpDrawnOffScreenOnceAfterOpening();
    void rowsOfAnotherMonthComeUpTogether_data();
    void rowsOfAnotherMonthComeUpTogether();

    void clearCancelAndOk();
    void rowsAndScrollForItemCounts_data();
    void rowsAndScrollForItemCounts();
    void scrollingMovesHalfRows();
    void startHelpAndItsButtons();
    void clickMessages();
    void lockingDuringAnEdit();
    void tips_data();
    void tips();

    void nowWhatPanelAndItsCheckBox();
    void sampleSchedule();
    void sampleScheduleMissing();
    void shippedSampleDayIsBelievable();

    void badDayFiles_data();
    void badDayFiles();
    void badEventFilesStillOpen();

    void schedulerRoadAndDone();
    void scheduleRoadFromTheAlarmWindow();
    void releaseRemovesTheIcon();
    void endRoads_data();
    void endRoads();
    void menuEntries();
    void navigationFromTheKeyboard_data();
    void navigationFromTheKeyboard();
    void splashAndInformationEntries();

private:
    // How often the program was told to end in the current row. init sets it back to 0.
    int stops = 0;
};

// ---- Layout ----------------------------------------------------------------

void CalendarWindowTest::layoutFromItsTable_data() {
    QTest::addColumn<QString>("name");
    // The box is x, y, width and height within the control's parent.
    QTest::addColumn<QRect>("box"); // twips
    QTest::newRow("title") << "pnl_ActiveAd" << QRect(30, 30, 7125, 975);
    QTest::newRow("picture") << "ssp_calPictures" << QRect(60, 990, 3825, 2505);
    QTest::newRow("weekdays") << "pnl_dayTitle" << QRect(30, 3525, 3855, 240);
    // The weekday labels count from 0 for Sunday and stand 540 twips apart, as the columns of
    // cells do: 30 + 4 x 540 = 2190.
    QTest::newRow("Thur") << "lbl_title(4)" << QRect(2190, 0, 525, 225);
    QTest::newRow("hover text") << "fxs_holidayShow" << QRect(0, 0, 3828, 228);
    QTest::newRow("grid") << "ssp_daysOfWeekHolder" << QRect(30, 3810, 3855, 2625);
    QTest::newRow("cell 1") << "ssp_daysOfWeek(1)" << QRect(30, 30, 525, 495);
    // Cell 35 is the seventh of the fifth row: x = 30 + 6 x 540 = 3270 and y = 30 + 4 x 510 =
    // 2070.
    QTest::newRow("cell 35") << "ssp_daysOfWeek(35)" << QRect(3270, 2070, 525, 495);
    // The sixth row has no room of its own. It starts at 2310, not at the 2580 a full row would
    // give, and ends at 2565 where the fifth row ends, so it lies over the lower half of cells 29
    // to 35. monthCells checks how their numbers make way.
    QTest::newRow("cell 36") << "ssp_daysOfWeek(36)" << QRect(30, 2310, 525, 255);
    QTest::newRow("navigation") << "pnl_controls" << QRect(3930, 1050, 3225, 1125);
    QTest::newRow("Return To") << "fxs_buttons" << QRect(30, 60, 3135, 315);
    QTest::newRow("Set Month") << "fxs_monthChange" << QRect(30, 420, 1035, 255);
    QTest::newRow("month bar") << "hsc_monthChange" << QRect(1140, 420, 1095, 255);
    QTest::newRow("month label") << "fxs_showYearMonth(0)" << QRect(2340, 420, 795, 255);
    QTest::newRow("year bar") << "hsc_yearChange" << QRect(1140, 750, 1095, 255);
    QTest::newRow("schedule") << "pnl_schedule" << QRect(3930, 2130, 3225, 3555);
    QTest::newRow("schedule title") << "ssp_schedName" << QRect(30, 0, 2955, 345);
    QTest::newRow("question") << "Command1" << QRect(2640, 30, 285, 285);
    QTest::newRow("schedule bar") << "VScroll1" << QRect(3000, 30, 225, 3495);
    // The rows count from 0 and are 405 twips high without a gap: 3 x 405 = 1215.
    QTest::newRow("row 3") << "pnl_scheduleItems(3)" << QRect(30, 1215, 2895, 405);
    QTest::newRow("times 3") << "fxl_scheduleTimes(3)" << QRect(60, 60, 1575, 285);
    QTest::newRow("icon square") << "img_action1(3)" << QRect(1710, 30, 345, 345);
    QTest::newRow("alarm picture") << "img_action2(3)" << QRect(2100, 30, 345, 345);
    QTest::newRow("note picture") << "img_action3(3)" << QRect(2490, 30, 345, 345);
    QTest::newRow("icons") << "pnl_tools" << QRect(3930, 5700, 3255, 375);
    QTest::newRow("icon 9") << "img_tool(9)" << QRect(2880, 30, 315, 285);
    // Icon 10 begins a second line at 480, which is below the 375 twips that pnl_tools shows.
    QTest::newRow("icon 10") << "img_tool(10)" << QRect(30, 480, 315, 285);
    QTest::newRow("Done") << "cmd_hide" << QRect(3930, 6090, 2385, 345);
    QTest::newRow("help") << "cmd_help" << QRect(6390, 6090, 765, 345);
    QTest::newRow("End") << "cmd_end" << QRect(6060, 6570, 825, 345);
    QTest::newRow("tip") << "ssp_iconTitle" << QRect(0, 0, 2745, 735);
    QTest::newRow("Now What") << "ssp_nowWhat" << QRect(60, 1020, 3825, 3765);
    QTest::newRow("sample button") << "Command4" << QRect(120, 540, 3615, 315);
    QTest::newRow("check box") << "ssc_nowWhat" << QRect(150, 930, 3615, 255);
    QTest::newRow("message 1") << "fxs_message(1)" << QRect(120, 2760, 3585, 645);
    QTest::newRow("Hide") << "Command6" << QRect(2550, 3450, 1155, 255);
}

// The window is built but not shown, so this checks the places its constructor gives and not what
// a later showing might change.
void CalendarWindowTest::layoutFromItsTable() {
    QFETCH(QString, name);
    QFETCH(QRect, box);
    Rig rig;
    frm_calendarMain w(rig.state);
    w.schedulePanel().buildRowsUpTo(kScheduleRows); // rows are made when first needed
    const QWidget* c = control<QWidget>(&w, name);
    QCOMPARE(c->geometry(), twipsRect(box.x(), box.y(), box.width(), box.height()));
    // The client area is 7185 x 6495 twips under the menu bar; "End" lies below it.
    const QWidget* client = c;
    // Climbs from the control to the direct child of the window, which is the client area whatever
    // control the row names. It relies on the control lying somewhere below the window.
    while (client->parentWidget() != &w)
        client = client->parentWidget();
    QCOMPARE(client->size(), twipsSize(7185, 6495));
    // The menu bar and the client area fill the window's height with nothing between or below
    // them.
    QCOMPARE(w.height(), w.menuBar()->height() + client->height());
}

void CalendarWindowTest::loadsOnTodayWithItsTitles() {
    Rig rig;
    // Given another value beforehand, so that the 0 found below shows that opening the window sets
    // it.
    rig.state.settings.showMonths = -1;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Tallyday"));
    QCOMPARE(title(w), QString("December 2026"));
    QCOMPARE(control<QLabel>(w, "fxs_showYearMonth(0)")->text(), QString("Dec"));
    QCOMPARE(control<QLabel>(w, "fxs_showYearMonth(1)")->text(), QString("2026"));
    QCOMPARE(control<CaptionShape>(w, "fxs_buttons")->caption(),
             QString("Return To: Dec 15, 2026"));
    QCOMPARE(control<CaptionShape>(w, "fxs_buttons")->fillColor(), qbColor(14));
    QCOMPARE(dayLabel(w), QString("Day 15"));
    QCOMPARE(w->selectedDateSerial(), kToday);
    QCOMPARE(w->selectedCell(), kTodayCell);
    // This flag is raised by the calendar too: no alarm window has been loaded in this test.
    QVERIFY(rig.state.alarms.alarmWindowUp);
    QVERIFY(rig.state.alarms.soundReady);
    // The cast gives both sides one type, which QCOMPARE demands.
    QCOMPARE(rig.state.settings.showMonths, std::int16_t(0));
    // Loading read the event files, making them where they were missing.
    QVERIFY(QFile::exists(rig.dir.path() + "/holidays.dta"));
    QVERIFY(QFile::exists(rig.dir.path() + "/specialE.dta"));
    // The menu bar, in its order.
    QStringList entries;
    for (QAction* a : w->menuBar()->actions())
        entries << a->text();
    // The texts are compared as they stand, with the trailing blanks and the & that marks the key.
    QCOMPARE(entries, (QStringList{"&About   ", "&Options  ", "&Information", "&Archives"}));
    QStringList options;
    for (QAction* a : w->menuBar()->actions()[1]->menu()->actions())
        options << a->text();
    QCOMPARE(options,
             (QStringList{"&Pictures", "&Special Events", "&Alarm Sounds", "&Water Colors by Vey",
                          "&Now What ?", "S&how Splash Screen", "S&ync...",
                          "E&xport to iCalendar...", "&Import iCalendar...", "&End Program"}));
    // "Sync..." asks for the Sync window.
    QSignalSpy sync(w, &frm_calendarMain::syncRequested);
    w->findChild<QAction*>("mnu_sync")->trigger();
    // There is no hub here to answer, so the signal is all that follows.
    QCOMPARE(sync.count(), 1);
}

// January is the lowest value of the month bar, so bringing the bar to it can leave it unmoved and
// send no signal. The title, the label and the cells have to be right all the same.
void CalendarWindowTest::openingInJanuary() {
    Rig rig(dateSerial(2027, 1, 10));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QCOMPARE(title(w), QString("January 2027"));
    QCOMPARE(control<QLabel>(w, "fxs_showYearMonth(0)")->text(), QString("Jan"));
    QCOMPARE(monthBar(w)->value(), 1);
    // Friday the 1st: the 10th is in cell 15, yellow.
    QCOMPARE(cell(w, 15)->caption(), QString("10"));
    QCOMPARE(cell(w, 15)->backColor(), qbColor(todayColor));
}

void CalendarWindowTest::monthCells_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("holiday");      // day of December with a holiday, 0 for none
    QTest::addColumn<int>("specialEvent"); // day of December with a special event
    // The 1st is in cell 7, so the 30th and 31st fall in cells 36 and 37.
    QTest::newRow("six rows: Saturday the 1st, 31 days") << 2026 << 8 << 0 << 0;
    // The 1st is a Friday in cell 6, so only the 31st reaches the sixth row, in cell 36.
    QTest::newRow("one cell of the sixth row") << 2027 << 1 << 0 << 0;
    // This row and the next lie in the last and the first year the year bar allows.
    QTest::newRow("February 2097") << 2097 << 2 << 0 << 0;
    QTest::newRow("January 1897") << 1897 << 1 << 0 << 0;
    QTest::newRow("today's month") << 2026 << 12 << 0 << 0;
    // The holiday's colour takes the place of today's, while the outline stays on the cell.
    QTest::newRow("a holiday on today") << 2026 << 12 << 15 << 0;
    QTest::newRow("special event over a holiday") << 2026 << 12 << 24 << 24;
    // The 15th and the 20th exist in November too. As the records are for December, neither may
    // colour a cell there.
    QTest::newRow("events of another month") << 2026 << 11 << 15 << 20;
}

// Works out the caption, colour, alignment, visibility and outline of all 42 cells with QDate,
// independently of the program's own date functions, and compares them with the window.
void CalendarWindowTest::monthCells() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, holiday);
    QFETCH(int, specialEvent);
    Rig rig;
    // The event files are read while the window loads, so they have to be written before it opens.
    if (holiday)
        tdtest::writeBytes(rig.dir.path() + "/holidays.dta", decemberEvent(holiday, "Holiday"));
    if (specialEvent)
        tdtest::writeBytes(rig.dir.path() + "/specialE.dta",
                           decemberEvent(specialEvent, "Special"));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    // The rows for December 2026 use the grid as opening leaves it. Touching the bars there would
    // test a refill instead.
    if (year != 2026 || month != 12)
        showMonth(w, year, month);

    const QDate first(year, month, 1);
    // QDate counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, so Sunday gives
    // cell 1 and a Saturday gives 6 + 1 = 7.
    const int firstCell = first.dayOfWeek() % 7 + 1; // Sunday first
    const int days = first.daysInMonth();
    for (int i = 1; i <= 42; ++i) {
        const Panel3D* c = cell(w, i);
        // Zero or less before the 1st and more than the length of the month after its end. In
        // August 2026, cell 7 gives day 1 and cell 38 gives 32, which is no day.
        const int d = i - firstCell + 1;
        const bool hasDay = d >= 1 && d <= days;
        const bool weekend = (i - 1) % 7 == 0 || (i - 1) % 7 == 6;
        // The tests that follow go from the weakest colour to the strongest, each replacing the
        // one before: weekend or weekday, today, holiday, special event.
        int colour = weekend ? 8 : 7;
        const bool today = year == 2026 && month == 12 && d == 15;
        if (today)
            colour = todayColor;
        if (month == 12 && hasDay && d == holiday)
            colour = holidayColor;
        if (month == 12 && hasDay && d == specialEvent)
            colour = specialEventColor;
        // True for a cell of the fifth row when the cell below it holds a day and so hides its
        // lower half. The number then moves to the top. In August 2026 these are cells 29 and 30,
        // over the 30th and the 31st; cell 31 would have day 32 below it and stays centred.
        const bool coveredBelow = i + 7 > 35 && i <= 35 && i + 7 - firstCell + 1 <= days;
        const QString where = QStringLiteral("cell %1").arg(i);
        QVERIFY2(c->caption() == (hasDay ? QString::number(d) : QString()), qPrintable(where));
        QVERIFY2(c->backColor() == qbColor(colour), qPrintable(where));
        QVERIFY2(c->captionAlignment() == (coveredBelow ? (Qt::AlignHCenter | Qt::AlignTop)
                                                        : (Qt::AlignHCenter | Qt::AlignVCenter)),
                 qPrintable(where));
        // The first five rows show even where they are empty. A cell of the sixth row shows only
        // with a day in it, as it would otherwise cover the row above for nothing.
        QVERIFY2(c->isVisibleTo(w) == (i <= 35 || hasDay), qPrintable(where));
        // The outline follows today alone, so today can still be told when an event has taken its
        // colour.
        QVERIFY2(c->outline() == today, qPrintable(where));
    }
}

void CalendarWindowTest::yearBarLimitsAndLargeStep() {
    Rig rig;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QCOMPARE(yearBar(w)->minimum(), 1897);
    QCOMPARE(yearBar(w)->maximum(), 2097);
    QCOMPARE(monthBar(w)->minimum(), 1);
    QCOMPARE(monthBar(w)->maximum(), 12);
    // A click in the bar's trough moves ten years: 2026 to 2036.
    yearBar(w)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w->shownYear(), 2036);
    // After a year change the title has the month's short name; after a month change its name.
    QCOMPARE(title(w), QString("Dec 2036"));
    QCOMPARE(dayLabel(w), QString("Select Day"));
    monthBar(w)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(title(w), QString("November 2036"));
    yearBar(w)->setValue(2097);
    // At its upper limit the bar stays where it is, so the year shown does not run past 2097.
    yearBar(w)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w->shownYear(), 2097);
}

void CalendarWindowTest::todayHighlightedAgainAfterMonthAwayAndBack() {
    Rig rig;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    monthBar(w)->setValue(1);
    // Cell 17 is a day of January now, so the outline must have gone from it.
    QVERIFY(!cell(w, kTodayCell)->outline());
    monthBar(w)->setValue(12);
    QCOMPARE(cell(w, kTodayCell)->backColor(), qbColor(todayColor));
    QVERIFY(cell(w, kTodayCell)->outline());
    // The next day comes while the window is open: highlightDay is still the
    // 15th, so the 16th is not highlighted until "Return To:".
    rig.clock.advance(24 * 3600);
    // November and back fills December's cells anew, which would show the 16th if the window took
    // the day from the clock at each refill.
    monthBar(w)->setValue(11);
    monthBar(w)->setValue(12);
    QVERIFY(cell(w, kTodayCell)->outline());
    QVERIFY(!cell(w, kTodayCell + 1)->outline());
    press(control<CaptionShape>(w, "fxs_buttons"));
    release(control<CaptionShape>(w, "fxs_buttons"));
    // The press has read the clock again and moved the highlighted day on.
    QCOMPARE(w->highlightDay(), 16);
    QVERIFY(cell(w, kTodayCell + 1)->outline());
    QCOMPARE(cell(w, kTodayCell + 1)->backColor(), qbColor(todayColor));
}

void CalendarWindowTest::hoverTextShowsTheEventOfTheDay() {
    Rig rig;
    tdtest::writeBytes(rig.dir.path() + "/holidays.dta",
                       decemberEvent(24, "Christmas Eve") + decemberEvent(25, "Christmas Day"));
    tdtest::writeBytes(rig.dir.path() + "/specialE.dta", decemberEvent(25, "Family lunch"));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    CaptionShape* hover = control<CaptionShape>(w, "fxs_holidayShow");
    // The hover text follows from mouse events, which are handled a little later, so the checks
    // after each move wait for it.
    QTest::mouseMove(cell(w, decemberCell(24)));
    QTRY_VERIFY(hover->isVisibleTo(w));
    QCOMPARE(hover->caption(), QString("Christmas Eve"));
    QTest::mouseMove(cell(w, decemberCell(25)));
    QTRY_COMPARE(hover->caption(), QString("Family lunch")); // the special event comes first
    QTest::mouseMove(cell(w, decemberCell(26)));
    QTRY_VERIFY(!hover->isVisibleTo(w));
}

// ---- The day shown and its file --------------------------------------------

void CalendarWindowTest::selectingSavesTheDayItWasLoadedFor() {
    Rig rig;
    // Only the note differs between the state before and after the edit, so the bytes on disk tell
    // which of the two was saved.
    rig.writeDay(december(5), {{"09:00 AM", 0, false, "", 0, "before"}});
    rig.writeDay(december(12), {{"10:00 AM"}});
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    click(cell(w, decemberCell(5)));
    QCOMPARE(w->selectedDateSerial(), december(5));
    QCOMPARE(w->shownDay().date(), december(5));
    QCOMPARE(dayLabel(w), QString("Day 5"));
    QCOMPARE(cell(w, decemberCell(5))->backColor(), qbColor(selectedDayColor));
    QCOMPARE(QFileInfo(w->player().file()).fileName(), QString("enter.wav"));
    // Changes the schedule in memory, as an edit would. Nothing is written until the day is left.
    w->daySchedule().items[0].noteText = "after";

    // Leaving day 5 has to write under day 5's name before day 12 is loaded over it. In the other
    // order the edit would be lost or end up in day 12's file.
    click(cell(w, decemberCell(12)));
    QCOMPARE(rig.day(december(5)), QByteArray::fromStdString(tdtest::dayFileBytes(
                                       {{"09:00 AM", 0, false, "", 0, "after"}})));
    QCOMPARE(w->shownDay().date(), december(12));
    QCOMPARE(rowTimes(w, 0), QString("10:00 AM"));
    // The colour of the day clicked before comes back.
    QCOMPARE(cell(w, decemberCell(5))->backColor(), qbColor(8)); // a Saturday

    // Day 12 again: not loaded again, so what is in memory stays.
    w->daySchedule().items[0].noteText = "in memory";
    click(cell(w, decemberCell(12)));
    // A reload would have brought back the empty note of the file, and with it dropped an edit not
    // yet saved.
    QCOMPARE(w->daySchedule().items[0].noteText, std::string("in memory"));

    // A day without items left unedited gets no file.
    click(cell(w, decemberCell(20)));
    click(cell(w, decemberCell(21)));
    // Merely looking at an empty day must not fill the data folder with files.
    QVERIFY(!QFile::exists(rig.dataFile(december(20))));

    // An empty cell: the error sound, nothing else.
    click(cell(w, 1));
    // December 2026 begins in cell 3, so cell 1 has no day. The day shown stays the 21st and is
    // not left.
    QCOMPARE(QFileInfo(w->player().file()).fileName(), QString("error.wav"));
    QCOMPARE(w->shownDay().date(), december(21));
}

void CalendarWindowTest::firstClickAfterAMonthChangeWritesNoOtherDay() {
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM", 0, false, "", 0, "today"}});
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    w->daySchedule().items[0].noteText = "edited today";
    // The only file so far is today's. The same list at the end proves that neither the month
    // change nor the click made another.
    const QStringList before = QDir(rig.dir.path() + "/data").entryList(QDir::Files);
    monthBar(w)->setValue(1); // January 2026: the panel holds 15 January
    QCOMPARE(dayLabel(w), QString("Select Day"));
    // The panel already holds a day of the new month although the user has chosen none. This mark
    // tells the two cases apart, so that clicks on a row ask for a day first.
    QVERIFY(w->schedulePanel().noDaySelected);
    QCOMPARE(w->shownDay().date(), dateSerial(2026, 1, 15));
    // The edit of today went to today's file, and to no other.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes(
                                  {{"09:00 AM", 0, false, "", 0, "edited today"}})));
    // The cell that held today in December (17 is 15 January too): a click loads its day.
    click(cell(w, kTodayCell));
    // 1 January 2026 is a Thursday in cell 5, so cell 17 is 17 - 5 + 1 = the 13th.
    QCOMPARE(w->shownDay().date(), dateSerial(2026, 1, 13));
    QVERIFY(!w->schedulePanel().noDaySelected);
    // Neither the 15th, which was loaded but not chosen, nor the 13th got a file.
    QCOMPARE(QDir(rig.dir.path() + "/data").entryList(QDir::Files), before);
}

void CalendarWindowTest::leavingKeepsTheEdit_data() {
    using Way = std::function<void(Rig&, frm_calendarMain*)>;
    // Each row carries its way out as a function, so one test body can check the same promise for
    // all of them: the edit of day 5 reaches day 5's file.
    QTest::addColumn<Way>("way");
    // Whether this way tells the program to end.
    QTest::addColumn<bool>("ends");
    QTest::newRow("another day") << Way([](Rig&, frm_calendarMain* w) {
        click(cell(w, decemberCell(12)));
    }) << false;
    QTest::newRow("month change") << Way([](Rig&, frm_calendarMain* w) {
        monthBar(w)->setValue(11);
    }) << false;
    QTest::newRow("year change") << Way([](Rig&, frm_calendarMain* w) {
        yearBar(w)->setValue(2027);
    }) << false;
    QTest::newRow("Return To") << Way([](Rig&, frm_calendarMain* w) {
        press(control<CaptionShape>(w, "fxs_buttons"));
        release(control<CaptionShape>(w, "fxs_buttons"));
    }) << false;
    QTest::newRow("double click") << Way([](Rig&, frm_calendarMain* w) {
        // Double-clicks the edited day itself. The overview is plugged in this test, so the day
        // has to be saved before the calendar gives way to it.
        doubleClick(cell(w, decemberCell(5)));
    }) << false;
    QTest::newRow("Done") << Way([](Rig&, frm_calendarMain* w) {
        control<Button3D>(w, "cmd_hide")->click();
    }) << false;
    QTest::newRow("close box") << Way([](Rig&, frm_calendarMain* w) { w->close(); }) << false;
    QTest::newRow("End") << Way([](Rig&, frm_calendarMain* w) {
        // Queued before the click, because the question is asked and answered inside it.
        queueMessageAnswer(MsgAnswer::yes);
        control<Button3D>(w, "cmd_end")->click();
    }) << true;
    QTest::newRow("End Program") << Way([](Rig&, frm_calendarMain* w) {
        queueMessageAnswer(MsgAnswer::yes);
        menuEntry(w, "mnu_endProgram")->trigger();
    }) << true;
    QTest::newRow("another window active") << Way([](Rig&, frm_calendarMain* w) {
        // This window goes when the function returns, after the calendar has become active again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Its becoming active runs once the activation has been handed round.
        QCoreApplication::processEvents();
    }) << false;
    QTest::newRow("Day at a Glance")
        << Way([](Rig& rig, frm_calendarMain*) { rig.hub->chooseDayAtAGlance(); }) << false;
    QTest::newRow("Archives") << Way([](Rig&, frm_calendarMain* w) {
        menuEntry(w, "mnu_archives")->trigger();
    }) << false;
    QTest::newRow("help") << Way([](Rig&, frm_calendarMain* w) {
        control<Button3D>(w, "cmd_help")->click();
    }) << false;
}

// Edits day 5, leaves it in the row's way and compares the files. Day 12 is there as a witness: it
// must come through untouched, even when the way out leads to it.
void CalendarWindowTest::leavingKeepsTheEdit() {
    using Way = std::function<void(Rig&, frm_calendarMain*)>;
    QFETCH(Way, way);
    QFETCH(bool, ends);
    QStringList log; // outlives the windows that write to it
    Rig rig;
    rig.writeDay(december(5), {{"09:00 AM", 0, false, "", 0, "before"}});
    rig.writeDay(december(12), {{"10:00 AM"}});
    // Taken from the disk before anything is opened, to compare byte for byte afterwards.
    const QByteArray day12 = rig.day(december(12));
    // Opened through the hub, because several ways out lead to windows that only the hub can open.
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    // The overview, archives and help are plugged so that these ways really open a window. An
    // empty slot does nothing, and then nothing is saved for it either.
    plugOverview(*rig.hub, log);
    rig.hub->archives.plug(
        [&log] { return std::make_unique<Logged<QWidget>>(log, QStringLiteral("archives")); });
    rig.hub->help.plug(
        [&log] { return std::make_unique<Logged<QWidget>>(log, QStringLiteral("help")); });
    click(cell(w, decemberCell(5)));
    w->daySchedule().items[0].noteText = "after";

    way(rig, w);
    // Windows that asked to be deleted later go now, so whatever their destruction does to the
    // files is done before they are read. From here on w may be gone and is not used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rig.day(december(5)), QByteArray::fromStdString(tdtest::dayFileBytes(
                                       {{"09:00 AM", 0, false, "", 0, "after"}})));
    QCOMPARE(rig.day(december(12)), day12);
    // One stop for the ways that end the program, none for the others. A second one would count as
    // a failure too.
    QCOMPARE(stops, ends ? 1 : 0);
}

void CalendarWindowTest::returnToInDecemberReloadsTheMonth() {
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM"}});
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QCOMPARE(rowTimes(w, 0), QString("09:00 AM"));
    // The file changes behind the window; the month itself does not.
    rig.writeDay(kToday, {{"11:00 AM"}});
    // Setting the bar to 12 while it stands at 12 would send no signal and reload nothing. The
    // press therefore goes by way of November, and the two moves recorded here are that detour.
    QSignalSpy moves(monthBar(w), &QScrollBar::valueChanged);
    CaptionShape* shape = control<CaptionShape>(w, "fxs_buttons");
    press(shape);
    QCOMPARE(shape->fillColor(), qbColor(returnPressedColor));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0).at(0).toInt(), 11);
    QCOMPARE(moves.at(1).at(0).toInt(), 12);
    // The new time shows that the day came from the disk again and not from memory.
    QCOMPARE(rowTimes(w, 0), QString("11:00 AM"));
    QCOMPARE(dayLabel(w), QString("Day 15"));
    // The detour over November takes the selection away for a moment. After the press it has to be
    // back.
    QVERIFY(!w->schedulePanel().noDaySelected);
    release(shape);
    QCOMPARE(shape->fillColor(), qbColor(14));
    // The unedited day file is as it was written.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({{"11:00 AM"}})));
}

void CalendarWindowTest::doubleClickOpensTheOverview() {
    QStringList log; // outlives the windows that write to it
    Rig rig;
    rig.writeDay(december(5), {{"09:00 AM"}});
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    // A day without items.
    queueMessageAnswer(MsgAnswer::ok);
    doubleClick(cell(w, decemberCell(6)));
    // This message comes when the day has no items before it is saved. The last part of this test
    // reaches the other message, given when none are left after the save.
    QCOMPARE(shownMessages().value(0), QString("No scheduled items for the selected day."));
    // A scheduled day, while the program has no overview: nothing opens.
    clearShownMessages();
    doubleClick(cell(w, decemberCell(5)));
    QVERIFY(shownMessages().isEmpty());
    QVERIFY(w->isVisible());
    // The table for the overview was filled although no window could be opened to show it.
    QCOMPARE(rig.state.overviewTable.count, 1);
    // With the overview: it opens on that day, the calendar hides and stays loaded.
    plugOverview(*rig.hub, log);
    doubleClick(cell(w, decemberCell(5)));
    QCOMPARE(log, QStringList{"overview"});
    QVERIFY(!w->isVisible());
    // The same object as before: the calendar was hidden and not unloaded, so there is no second
    // one later.
    QCOMPARE(rig.hub->calendar.get(), w);
    QCOMPARE(rig.hub->overviewOpening.day, (CivilDate{2026, 12, 5}));
    QVERIFY(rig.hub->overviewOpening.fromCalendar);
    // A day whose file yields no items after the save: a folder stands in its place.
    rig.hub->overview.unload();
    w->show();
    QVERIFY(Rig::settle(w));
    // Saving cannot replace a folder with a file, and reading it back gives no items.
    QVERIFY(QDir().mkpath(rig.dataFile(december(7))));
    click(cell(w, decemberCell(7)));
    // With times in the first row, the day counts as scheduled and gets past the first check.
    w->daySchedule().items[0].itemTimesText = "08:00 AM";
    clearShownMessages();
    queueMessageAnswer(MsgAnswer::ok);
    doubleClick(cell(w, decemberCell(7)));
    QCOMPARE(shownMessages(), QStringList{"No scheduled items for today."});
    // No second "overview": the empty result stopped the road before the window.
    QCOMPARE(log, (QStringList{"overview", "overview unloaded"}));
}

// ---- The grid from the keyboard ------------------------------------------

// A key of the grid, with or without Ctrl.
struct GridKey {
    Qt::Key key;
    // False when left out, so {Qt::Key_Home} alone is a plain key.
    bool ctrl = false;
};
using GridKeys = QList<GridKey>;
// Lets the key lists travel through a QVariant, as the columns of a data table do.
Q_DECLARE_METATYPE(GridKeys)

void pressKeys(QWidget* widget, const GridKeys& keys) {
    for (const GridKey& k : keys)
        QTest::keyClick(widget, k.key, k.ctrl ? Qt::ControlModifier : Qt::NoModifier);
}
// The cell of a day in its month's grid.
int cellOf(const CivilDate& day) {
    // weekdayOf counts Sunday as 1. For 15 December 2026 the 1st is a Tuesday, 3, which gives 3 -
    // 1 + 15 = 17.
    return weekdayOf(dateSerial(day.year, day.month, 1)) - 1 + day.day;
}

void CalendarWindowTest::gridKeys_data() {
    QTest::addColumn<CivilDate>("start"); // the day clicked first; today when {}
    QTest::addColumn<bool>("locked");     // an item being edited
    QTest::addColumn<GridKeys>("keys");
    QTest::addColumn<CivilDate>("expected");
    // The day left by "Return To:", whose save writes its file even when it had none.
    QTest::addColumn<CivilDate>("returnSaves");
    const CivilDate today{2026, 12, 15};
    // Year 0 stands for "not given", both as the start and as the day that "Return To:" saves.
    const CivilDate none{0, 0, 0};
    const GridKey right{Qt::Key_Right}, left{Qt::Key_Left}, up{Qt::Key_Up}, down{Qt::Key_Down},
        pgUp{Qt::Key_PageUp}, pgDown{Qt::Key_PageDown}, home{Qt::Key_Home}, end{Qt::Key_End},
        yearBack{Qt::Key_PageUp, true}, yearOn{Qt::Key_PageDown, true}, t{Qt::Key_T},
        ctrlHome{Qt::Key_Home, true};
    // Keeps the rows to one line each. returnSaves is left out where the keys do not go back to
    // today from another day.
    auto row = [&](const char* name, CivilDate start, bool locked, GridKeys keys,
                   CivilDate expected, CivilDate returnSaves = {0, 0, 0}) {
        QTest::newRow(name) << start << locked << keys << expected << returnSaves;
    };
    row("right a day", none, false, {right}, {2026, 12, 16});
    row("left a day", none, false, {left}, {2026, 12, 14});
    row("down a week", none, false, {down}, {2026, 12, 22});
    row("up a week", none, false, {up}, {2026, 12, 8});
    // 15, then 8, then 1 December. A week before that is 24 November, so the third key also
    // changes the month.
    row("up across the month", none, false, {up, up, up}, {2026, 11, 24});
    row("page down into the next year", none, false, {pgDown}, {2027, 1, 15});
    row("page up", none, false, {pgUp}, {2026, 11, 15});
    row("ctrl page down a year", none, false, {yearOn}, {2027, 12, 15});
    row("ctrl page up a year", none, false, {yearBack}, {2025, 12, 15});
    row("home", none, false, {home}, {2026, 12, 1});
    row("end", none, false, {end}, {2026, 12, 31});
    row("end then right into January", none, false, {end, right}, {2027, 1, 1});
    row("home then left into November", none, false, {home, left}, {2026, 11, 30});
    // November has no 31st, so the day becomes the last of the month and does not run over into 1
    // December.
    row("a month from the 31st to a shorter one", none, false, {end, pgUp}, {2026, 11, 30});
    // 2029 is no leap year, so the 29th becomes the 28th.
    row("29 February a year on", {2028, 2, 29}, false, {yearOn}, {2029, 2, 28});
    // Two months back is 15 October and a week down is the 22nd, the day left by the last key and
    // thus the one whose file appears.
    row("t back to today", none, false, {pgUp, pgUp, down, t}, today, {2026, 10, 22});
    row("ctrl home back to today", none, false, {yearOn, ctrlHome}, today, {2027, 12, 15});
    // The limits of the year bar hold for the keys as well. A refused key leaves the day, the
    // month and the selection as they are.
    row("first day: left refused", {1897, 1, 1}, false, {left}, {1897, 1, 1});
    row("first day: up refused", {1897, 1, 1}, false, {up}, {1897, 1, 1});
    row("first month: page up refused", {1897, 1, 9}, false, {pgUp}, {1897, 1, 9});
    row("first year: ctrl page up refused", {1897, 6, 9}, false, {yearBack}, {1897, 6, 9});
    // Page up is refused only where it would leave 1897. February still has January before it.
    row("first year: page up allowed", {1897, 2, 9}, false, {pgUp}, {1897, 1, 9});
    row("last day: right refused", {2097, 12, 31}, false, {right}, {2097, 12, 31});
    row("last day: down refused", {2097, 12, 31}, false, {down}, {2097, 12, 31});
    row("last year: ctrl page down refused", {2097, 3, 9}, false, {yearOn}, {2097, 3, 9});
    row("last year: page down allowed", {2097, 11, 9}, false, {pgDown}, {2097, 12, 9});
    // The lock bars a change of month, not of day: right gives the 16th and down the 23rd.
    row("locked: within the month allowed", none, true, {right, down}, {2026, 12, 23});
    row("locked: page down refused", none, true, {pgDown}, today);
    // End is obeyed and reaches the 31st. Right would need January and is refused, so the 31st
    // stays.
    row("locked: right out of the month refused", none, true, {end, right}, {2026, 12, 31});
}

// Goes to the start day, presses the keys and then checks that the bars' month and year, the
// loaded day, the selection, the caption and the keyboard outline agree, and that the data folder
// holds just the files it should.
void CalendarWindowTest::gridKeys() {
    QFETCH(CivilDate, start);
    QFETCH(bool, locked);
    QFETCH(GridKeys, keys);
    QFETCH(CivilDate, expected);
    QFETCH(CivilDate, returnSaves);
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM", 0, false, "", 0, "today"}});
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    auto* grid = control<DayGrid>(w, "ssp_daysOfWeekHolder");
    // The grid has the keyboard when the window opens, on today's cell; its
    // outline waits for the keyboard to be used.
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->focusCell(), kTodayCell);
    QVERIFY(!control<QWidget>(w, "focusFrame")->isVisible());
    const bool fromToday = start.year == 0;
    if (!fromToday) {
        // Coming here leaves today unedited. That is why the checks of today's edit below are made
        // only for rows that start on today.
        showMonth(w, start.year, start.month);
        click(cell(w, cellOf(start)));
    } else {
        w->daySchedule().items[0].noteText = "edited today";
    }
    if (locked)
        w->controlsDisable();
    // Listed after the start day has been reached, so that only the files the keys cause can make
    // a difference.
    const QStringList before = QDir(rig.dir.path() + "/data").entryList(QDir::Files);

    pressKeys(grid, keys);

    QCOMPARE(w->shownYear(), expected.year);
    QCOMPARE(w->shownMonth(), expected.month);
    const int serial = dateSerial(expected.year, expected.month, expected.day);
    // The day in the panel and the day selected in the grid are held apart by the window. Both
    // have to follow the keys.
    QCOMPARE(w->shownDay().date(), serial);
    QCOMPARE(w->selectedDateSerial(), serial);
    QCOMPARE(dayLabel(w), QString("Day %1").arg(expected.day));
    QCOMPARE(grid->focusCell(), cellOf(expected));
    QWidget* frame = control<QWidget>(w, "focusFrame");
    QVERIFY(frame->isVisible());
    // The outline is a widget of its own laid over the cell, so it has to move with the selection.
    QCOMPARE(frame->geometry(), cell(w, cellOf(expected))->geometry());
    // The colour is compared only where the keys end on a day other than today and the last key
    // was neither T nor held with Ctrl.
    if (expected != CivilDate{2026, 12, 15} && keys.constLast().key != Qt::Key_T &&
        !keys.constLast().ctrl)
        // The day is selected as a click selects it.
        QCOMPARE(cell(w, cellOf(expected))->backColor(), qbColor(selectedDayColor));
    if (fromToday) {
        // The edit of today went to today's file when the keys left the day,
        // and stays in memory when they were refused.
        const bool left = expected != CivilDate{2026, 12, 15} || returnSaves.year != 0;
        QCOMPARE(rig.day(kToday),
                 QByteArray::fromStdString(tdtest::dayFileBytes(
                     {{"09:00 AM", 0, false, "", 0, left ? "edited today" : "today"}})));
        if (!left)
            QCOMPARE(w->daySchedule().items[0].noteText, std::string("edited today"));
    }
    // No other day got a file, but for the one "Return To:" saves.
    QStringList after = before;
    if (returnSaves.year != 0) {
        after << QFileInfo(
                     rig.dataFile(dateSerial(returnSaves.year, returnSaves.month, returnSaves.day)))
                     .fileName();
        // entryList gives the names sorted, so the added one has to be put in its place before the
        // lists are compared.
        after.sort();
    }
    QCOMPARE(QDir(rig.dir.path() + "/data").entryList(QDir::Files), after);
}

// Enter hands the keyboard to the schedule of the day, and Ctrl+Enter does what a double click
// does, with the same messages and the same overview.
void CalendarWindowTest::gridKeysOpenTheDay() {
    QStringList log; // outlives the windows that write to it
    Rig rig;
    rig.writeDay(december(5), {{"09:00 AM", 0, false, "", 0, "fifth"}});
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    auto* grid = control<DayGrid>(w, "ssp_daysOfWeekHolder");
    // Enter: the day as a click selects it, the focus on the schedule's first row.
    pressKeys(grid, {{Qt::Key_Home},
                     {Qt::Key_Right},
                     {Qt::Key_Right},
                     {Qt::Key_Right},
                     {Qt::Key_Right},
                     {Qt::Key_Return}});
    QCOMPARE(w->shownDay().date(), december(5));
    QCOMPARE(rowTimes(w, 0), QString("09:00 AM"));
    // From here the keys belong to the row, so the grid's outline has to go, as the next line
    // checks.
    QCOMPARE(QApplication::focusWidget(), w->schedulePanel().pnl_scheduleItems[0]);
    QVERIFY(!control<QWidget>(w, "focusFrame")->isVisible());
    // Ctrl+Enter on a day without items: the double click's message.
    grid->setFocus();
    // Keys have been used by now, so the outline comes back with the focus. Before any key it
    // would not, as gridTakesTheFocusUnpainted shows.
    QVERIFY(control<QWidget>(w, "focusFrame")->isVisible());
    queueMessageAnswer(MsgAnswer::ok);
    // Right moves from the 5th to the 6th, which has no items.
    pressKeys(grid, {{Qt::Key_Right}, {Qt::Key_Return, true}});
    QCOMPARE(shownMessages().value(0), QString("No scheduled items for the selected day."));
    QCOMPARE(w->shownDay().date(), december(6));
    // On the scheduled day, with the overview: it opens on that day.
    clearShownMessages();
    plugOverview(*rig.hub, log);
    // Key_Enter is the one on the number pad, Key_Return the main one used above. The grid takes
    // both.
    pressKeys(grid, {{Qt::Key_Left}, {Qt::Key_Enter, true}});
    QVERIFY(shownMessages().isEmpty());
    QCOMPARE(log, QStringList{"overview"});
    QVERIFY(!w->isVisible());
    QCOMPARE(rig.hub->overviewOpening.day, (CivilDate{2026, 12, 5}));
    QVERIFY(rig.hub->overviewOpening.fromCalendar);
}

// ---- The schedule panel ---------------------------------------------------

// The focus going to the grid and away from it paints nothing while the
// keyboard is not in use: the grid shows its focus only through its outline.
void CalendarWindowTest::gridTakesTheFocusUnpainted() {
    Rig rig;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    auto* grid = control<DayGrid>(w, "ssp_daysOfWeekHolder");
    QVERIFY(grid->hasFocus());
    // The first paints come when the window is exposed. If the log began before that, they would
    // be taken for paints caused by the focus.
    QVERIFY(QTest::qWaitFor([w] { return !w->windowHandle() || w->windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    // Started after the pending events are done, so it holds only what the two focus changes bring
    // about.
    PaintLog log(grid);
    control<QWidget>(w, "cmd_hide")->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!grid->hasFocus());
    grid->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(grid->hasFocus());
    QCOMPARE(log.painted, QStringList());
    QVERIFY(!control<QWidget>(w, "focusFrame")->isVisible());
}

// Another month or year repaints the grid and the schedule panel each once
// and as one area (which the display takes in one piece), every cell once;
// showing the same month again paints neither.
void CalendarWindowTest::anotherMonthRepaintsGridAndPanelWhole_data() {
    QTest::addColumn<bool>("onYearBar");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("items"); // today's items, left behind
    QTest::newRow("month bar, from a day with items") << false << 11 << 12;
    // With no items the day left behind shows the start help instead of item rows, which is
    // another picture for the panel to change from.
    QTest::newRow("month bar, from an empty day") << false << 11 << 0;
    QTest::newRow("year bar") << true << 2025 << 12;
}

void CalendarWindowTest::anotherMonthRepaintsGridAndPanelWhole() {
    // Counts paint events and not merely their result, since several partial repaints end in the
    // same picture but are seen as flicker.
    QFETCH(bool, onYearBar);
    QFETCH(int, value);
    QFETCH(int, items);
    Rig rig;
    std::vector<tdtest::DayItem> day;
    // Gives "01:00 AM" to "12:00 AM", each padded to two digits.
    for (int i = 0; i < items; ++i)
        day.push_back({QString("%1:00 AM").arg(i % 12 + 1, 2, 10, QChar('0')).toStdString()});
    rig.writeDay(kToday, day);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    // Waits for the first showing and lets its paints pass, so that they are not added to those of
    // the month change.
    QVERIFY(QTest::qWaitFor([w] { return !w->windowHandle() || w->windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    auto* grid = control<DayGrid>(w, "ssp_daysOfWeekHolder");
    auto* panel = control<SchedulePanel>(w, "pnl_schedule");
    {
        // The block ends the watch before the second half starts its own.
        PaintAreas paints(w);
        (onYearBar ? yearBar(w) : monthBar(w))->setValue(value);
        // Requests to repaint are gathered until the event loop runs. One turn of it delivers
        // them, merged into one paint for each control if the change was made in one go.
        QCoreApplication::processEvents();
        // One entry in the list, covering the full rectangle: neither two paints nor one in
        // pieces.
        QCOMPARE(paints.areas.value("ssp_daysOfWeekHolder"), QList<QRegion>{QRegion(grid->rect())});
        // The panel's own paint leaves out its rows' holder, which paints its
        // background itself: the two together are the whole panel.
        QCOMPARE(paints.areas.value("pnl_schedule").size(), 1);
        QCOMPARE(paints.areas.value("pic_scrollSchedule").size(), 1);
        auto* rows = control<QWidget>(w, "pic_scrollSchedule");
        // The holder's region is in its own coordinates. Moving it by its position puts it into
        // those of the panel, where the two can be joined.
        const QRegion painted =
            paints.areas.value("pnl_schedule").first() +
            paints.areas.value("pic_scrollSchedule").first().translated(rows->pos());
        // The holder is taller than the panel it scrolls in, so what lies outside the panel is cut
        // off before comparing.
        QCOMPARE(painted & panel->rect(), QRegion(panel->rect()));
        for (int i = 1; i <= 42; ++i) {
            // Empty cells of the sixth row are hidden and receive no paint at all.
            if (cell(w, i)->isVisible())
                QCOMPARE(paints.areas.value(indexedName("ssp_daysOfWeek", i)).size(), 1);
        }
    }
    // The same month again (the window becoming active fills it anew).
    PaintAreas paints(w);
    w->fillCalendar();
    QCoreApplication::processEvents();
    // A missing key means not a single paint, so filling in the same values costs nothing on the
    // screen.
    QVERIFY(!paints.areas.contains("ssp_daysOfWeekHolder"));
    QVERIFY(!paints.areas.contains("ssp_daysOfWeek(10)"));
}

// Counts the paints a control receives while a panel it lies in is hidden:
// paints that reach no screen, only an image drawn off screen.
class HiddenPaints : public QObject {
public:
    HiddenPaints(QString control, QString panel)
        : control_(std::move(control)), panel_(std::move(panel)) {
        // The filter sits on the application, not on the control, because it has to be in place
        // before the window and its controls exist.
        qApp->installEventFilter(this);
    }
    ~HiddenPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == control_) {
            auto* w = static_cast<QWidget*>(watched);
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                // isHidden asks whether the panel itself was hidden, not whether it can be seen at
                // the moment. A panel merely waiting for its window to show is not counted.
                if (p->objectName() == panel_ && p->isHidden())
                    ++count;
            }
        }
        return false;
    }

private:
    QString control_, panel_;
};

// The start help, which another month's empty day shows, is drawn once off
// screen after the window opens on a day with items, so that its faces and
// letters are ready when a month change shows it; not again at later changes.
void CalendarWindowTest::startHelpDrawnOffScreenOnceAfterOpening() {
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM"}});
    // Created before the window, so that a drawing made while it opens cannot be missed.
    HiddenPaints hidden(QStringLiteral("lbl_startInfo(1)"), QStringLiteral("ssp_startInfo"));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QVERIFY(!control<Panel3D>(w, "ssp_startInfo")->isVisibleTo(w));
    // The drawing is done from the event loop some time after the opening, so it is waited for.
    QVERIFY(QTest::qWaitFor([&] { return hidden.count > 0; }));
    QCOMPARE(hidden.count, 1);
    // November's 15th is empty and shows the start help; December's has an item and hides it
    // again. Neither change may draw it off screen a second time.
    for (const int month : {11, 12}) {
        monthBar(w)->setValue(month);
        QCoreApplication::processEvents();
    }
    QVERIFY(!control<Panel3D>(w, "ssp_startInfo")->isVisibleTo(w));
    QCOMPARE(hidden.count, 1);
}

void CalendarWindowTest::rowsOfAnotherMonthComeUpTogether_data() {
    QTest::addColumn<bool>("focusOnFirstRow");
    QTest::newRow("no row focused") << false;
    QTest::newRow("the first row focused") << true;
}

// Another month whose day has many items shows its rows with their holder in
// one showing (each row shown on its own asks the display for the pointer),
// unless the keyboard focus is on a row, which keeps it.
void CalendarWindowTest::rowsOfAnotherMonthComeUpTogether() {
    QFETCH(bool, focusOnFirstRow);
    Rig rig;
    // Today needs two rows and 15 November thirteen, so the change has to bring up rows that were
    // not there before.
    rig.writeDay(kToday, {{"09:00 AM"}});
    std::vector<tdtest::DayItem> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({QString("%1:00 AM").arg(i % 12 + 1, 2, 10, QChar('0')).toStdString()});
    rig.writeDay(dateSerial(2026, 11, 15), many);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    auto* panel = control<SchedulePanel>(w, "pnl_schedule");
    if (focusOnFirstRow) {
        panel->focusRow(0);
        QCOMPARE(QApplication::focusWidget(), panel->pnl_scheduleItems[0]);
    }
    QWidget* rows = control<QWidget>(w, "pic_scrollSchedule");
    int holderShown = 0;
    // A plain event filter without signals or slots, so it needs no Q_OBJECT, which a class inside
    // a function could not have.
    struct ShowCounter : QObject {
        int* count;
        explicit ShowCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                ++*count;
            return false;
        }
    } counter(&holderShown);
    // Installed after the window is open, so that the showing of the window itself is not counted.
    rows->installEventFilter(&counter);
    monthBar(w)->setValue(11);
    QCoreApplication::processEvents();
    QCOMPARE(visibleRows(w), 13); // the twelve items and the empty row after them
    QVERIFY(rows->isVisible());
    if (focusOnFirstRow) {
        QCOMPARE(QApplication::focusWidget(), panel->pnl_scheduleItems[0]);
        // Hiding the holder would take the focus from the row inside it. It therefore stays up,
        // and no showing of it is seen.
        QCOMPARE(holderShown, 0);
    } else {
        QCOMPARE(holderShown, 1);
    }
}

void CalendarWindowTest::clearCancelAndOk() {
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM"}, {"10:00 AM"}});
    const QByteArray before = rig.day(kToday);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    // Two items and the empty row after them.
    QCOMPARE(visibleRows(w), 3);
    Button3D* clear = control<Button3D>(w, "cmd_ClearSchedule");
    queueMessageAnswer(MsgAnswer::cancel);
    clear->click();
    QCOMPARE(shownMessages().value(0),
             QString("All scheduled items will be deleted for this day."));
    // Cancel has to leave both the file and the panel alone, which is why the rows are looked at
    // again as well.
    QCOMPARE(rig.day(kToday), before);
    QCOMPARE(visibleRows(w), 3);
    QCOMPARE(rowTimes(w, 1), QString("10:00 AM"));

    queueMessageAnswer(MsgAnswer::ok);
    clear->click();
    // Clearing empties the file and does not remove it: the next line makes sure it is still
    // there.
    QCOMPARE(rig.day(kToday), QByteArray());
    QVERIFY(QFile::exists(rig.dataFile(kToday)));
    // The single empty row in which a new schedule begins.
    QCOMPARE(visibleRows(w), 1);
    QCOMPARE(rowTimes(w, 0), QString());
    QVERIFY(control<Panel3D>(w, "ssp_startInfo")->isVisibleTo(w));
    QVERIFY(!control<QScrollBar>(w, "VScroll1")->isEnabled());
    QCOMPARE(w->daySchedule().lastRow, kNoRow);
}

void CalendarWindowTest::rowsAndScrollForItemCounts_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("enabled");
    // Where the scroll bar ends up when it stood at 4 before the day was filled in.
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("startHelp");
    QTest::newRow("none") << 0 << false << 4 << true;
    QTest::newRow("six") << 6 << false << 4 << false;
    QTest::newRow("seven: value left as it was") << 7 << true << 4 << false;
    // The two long days scroll to five less than their number of items: 12 gives 7 and 40 gives
    // 35.
    QTest::newRow("twelve") << 12 << true << 7 << false;
    QTest::newRow("forty") << 40 << true << 35 << false;
}

void CalendarWindowTest::rowsAndScrollForItemCounts() {
    QFETCH(int, items);
    QFETCH(bool, enabled);
    QFETCH(int, value);
    QFETCH(bool, startHelp);
    Rig rig;
    // Every item has icon 3, so the first row's icon square must hold a picture.
    rig.writeDay(kToday, std::vector<tdtest::DayItem>(items, tdtest::DayItem{"09:00 AM", 3}));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QScrollBar* bar = control<QScrollBar>(w, "VScroll1");
    QCOMPARE(bar->maximum(), 66);
    // Where an earlier day left it; the month away and back fills the day in again.
    bar->setValue(4);
    monthBar(w)->setValue(11);
    monthBar(w)->setValue(12);
    // One more than the items for the empty row, but 40 at most: a day with 40 items has no empty
    // row left.
    QCOMPARE(visibleRows(w), std::min(items + 1, 40));
    QCOMPARE(bar->isEnabled(), enabled);
    QCOMPARE(bar->value(), value);
    QCOMPARE(control<Panel3D>(w, "ssp_startInfo")->isVisibleTo(w), startHelp);
    QCOMPARE(w->schedulePanel().startInfoShown, startHelp);
    if (items > 0) {
        QCOMPARE(rowTimes(w, items - 1), QString("09:00 AM"));
        QVERIFY(!control<QLabel>(w, indexedName("img_action1", 0))->pixmap().isNull());
    }
    // The rows are made when the day first needs them, once: another day and
    // back shows and hides the same rows.
    const SchedulePanel& panel = w->schedulePanel();
    QCOMPARE(panel.builtRows(), std::min(items + 1, 40));
    // A copy of the pointers, to be compared after the day has been left and shown again.
    const auto rows = panel.pnl_scheduleItems;
    // A click on the day scrolls to the top before the rows are filled in.
    click(cell(w, kTodayCell - 1));
    click(cell(w, kTodayCell));
    // The click sets the bar to 0 first. Seven items or fewer leave it there; longer days scroll
    // on as they did after the month change.
    QCOMPARE(bar->value(), items > 7 ? value : 0);
    QCOMPARE(panel.builtRows(), std::min(items + 1, 40));
    QVERIFY(panel.pnl_scheduleItems == rows);
}

void CalendarWindowTest::scrollingMovesHalfRows() {
    Rig rig;
    rig.writeDay(kToday, std::vector<tdtest::DayItem>(20, tdtest::DayItem{"09:00 AM"}));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QScrollBar* bar = control<QScrollBar>(w, "VScroll1");
    QWidget* rows = control<QWidget>(w, "pic_scrollSchedule");
    // A step is half a row of 405 twips, and the rows start below the title, which is 345 high:
    // 345 - 202.5 x v. Step 1 gives 142.5 and step 3 gives -262.5, both with the half dropped;
    // step 66 gives -13020.
    for (const auto& [v, top] : {std::pair{0, 345}, {1, 142}, {3, -262}, {66, -13020}}) {
        bar->setValue(v);
        QCOMPARE(rows->y(), twips(top));
    }
}

void CalendarWindowTest::startHelpAndItsButtons() {
    Rig rig;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    Panel3D* info = control<Panel3D>(w, "ssp_startInfo");
    QVERIFY(info->isVisibleTo(w)); // today has no items
    Button3D* question = control<Button3D>(w, "Command1");
    question->click();
    // The same button closes the help and opens it again.
    QVERIFY(!info->isVisibleTo(w));
    question->click();
    QVERIFY(info->isVisibleTo(w));
    QVERIFY(w->schedulePanel().startInfoShown);
    control<Button3D>(w, "Command2")->click();
    QVERIFY(!info->isVisibleTo(w));
    // The mark has to follow both buttons, or the panel would take the help for open when it is
    // not.
    QVERIFY(!w->schedulePanel().startInfoShown);
}

void CalendarWindowTest::clickMessages() {
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM"}});
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    const QString noDay =
        "Click a day in the calendar at the bottom left to set the day for this schedule.";
    // The spies tell what the panel passed on to the window. A click answered by a message alone
    // leaves them as they were.
    QSignalSpy times(&w->schedulePanel(), &SchedulePanel::timesLabelClicked);
    QSignalSpy alarm(&w->schedulePanel(), &SchedulePanel::alarmPictureClicked);
    QSignalSpy note(&w->schedulePanel(), &SchedulePanel::notePictureClicked);

    // Row 1 is the empty row after the single item. It can be clicked too, as that is how a new
    // item begins.
    click(control<CaptionShape>(w, "fxl_scheduleTimes(1)"));
    click(control<QLabel>(w, "img_action2(0)"));
    click(control<QLabel>(w, "img_action3(0)"));
    QVERIFY(shownMessages().isEmpty());
    QCOMPARE(times.size(), 1);
    // The signal carries the number of the row.
    QCOMPARE(times.at(0).at(0).toInt(), 1);
    QCOMPARE(alarm.size(), 1);
    QCOMPARE(note.size(), 1);

    queueMessageAnswer(MsgAnswer::ok);
    click(control<QLabel>(w, "img_action1(0)"));
    QCOMPARE(shownMessages().value(0), QString("Drag one of the icons below to here as a visual "
                                               "reminder of this item.  This step is optional."));
    queueMessageAnswer(MsgAnswer::ok);
    // The day caption gives its hint even while a day is selected.
    click(control<CaptionShape>(w, "fxs_schedDay"));
    QCOMPARE(shownMessages().value(1), noDay);

    // No day selected after a month change: the times label and the alarm
    // picture only say so.
    monthBar(w)->setValue(1);
    clearShownMessages();
    // One answer for each of the two messages expected.
    queueMessageAnswer(MsgAnswer::ok);
    queueMessageAnswer(MsgAnswer::ok);
    click(control<CaptionShape>(w, "fxl_scheduleTimes(0)"));
    click(control<QLabel>(w, "img_action2(0)"));
    QCOMPARE(shownMessages(), (QStringList{noDay, noDay}));
    // Still the one from before: without a selected day the click goes no further than the
    // message.
    QCOMPARE(times.size(), 1);
    QCOMPARE(alarm.size(), 1);
}

void CalendarWindowTest::lockingDuringAnEdit() {
    Rig rig;
    // Nine items are enough to enable the scroll bar, so that the lock has something to disable
    // there.
    rig.writeDay(kToday, std::vector<tdtest::DayItem>(9, tdtest::DayItem{"09:00 AM"}));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QScrollBar* rows = control<QScrollBar>(w, "VScroll1");
    QVERIFY(rows->isEnabled());
    w->controlsDisable();
    for (const char* name :
         {"hsc_monthChange", "hsc_yearChange", "cmd_addScedItem", "cmd_ClearSchedule", "VScroll1"})
        QVERIFY2(!control<QWidget>(w, name)->isEnabled(), name);
    // The label of the item's times has to stay usable, as it belongs to the editing that the lock
    // protects.
    QVERIFY(control<CaptionShape>(w, "fxl_scheduleTimes(0)")->isEnabled());
    w->controlsReinable();
    for (const char* name :
         {"hsc_monthChange", "hsc_yearChange", "cmd_addScedItem", "cmd_ClearSchedule", "VScroll1"})
        QVERIFY2(control<QWidget>(w, name)->isEnabled(), name);
    // A day with a disabled scroll bar keeps it disabled after the lock.
    click(cell(w, decemberCell(3)));
    // The 3rd has no items, so its scroll bar is disabled already. Unlocking has to restore that
    // state and not simply enable everything.
    w->controlsDisable();
    w->controlsReinable();
    QVERIFY(!rows->isEnabled());
    // "Add Item" (out of sight) offers the next row only after one with times.
    w->daySchedule().items[0].itemTimesText = "08:00 AM";
    // click() reaches the button although it cannot be seen.
    control<Button3D>(w, "cmd_addScedItem")->click();
    QCOMPARE(w->daySchedule().lastRow, 1);
    // The row just given its times and the new one after it.
    QCOMPARE(visibleRows(w), 2);
}

void CalendarWindowTest::monthAndYearCaptionsShareOneFace() {
    Rig rig;
    frm_calendarMain w(rig.state);
    auto* month = control<CaptionShape>(&w, "fxs_monthChange");
    auto* year = control<CaptionShape>(&w, "fxs_yearChange");
    QCOMPARE(month->caption(), QString("Set Month >"));
    QCOMPARE(year->caption(), QString("Set Year >"));
    // The two captions stand one above the other, so a size fitted to each of them separately
    // would show.
    QCOMPARE(month->font().pointSizeF(), year->font().pointSizeF());
    QCOMPARE(month->font().bold(), year->font().bold());
    // The longer caption still fits its shape.
    QVERIFY(QFontMetrics(month->font()).horizontalAdvance(month->caption()) <= month->width());
}

void CalendarWindowTest::tips_data() {
    QTest::addColumn<QString>("name");
    // Compared letter by letter, with its double blanks.
    QTest::addColumn<QString>("text");
    // In pixels of the window, not twips: it is compared with pos() directly.
    QTest::addColumn<QPoint>("place");
    // Only the tips of the icons are centred; the explanations are set to the left.
    QTest::addColumn<bool>("centred");
    QTest::newRow("day cell")
        << "ssp_daysOfWeek(9)"
        << "Single click here to select a day to schedule or double click to see Day at a Glance."
        << QPoint(38, 240) << false;
    QTest::newRow("Return To") << "fxs_buttons"
                               << "Click here to bring the calendar back to the current day.  The "
                                  "current day is highlighted in yellow."
                               << QPoint(280, 96) << false;
    QTest::newRow("Set Month") << "fxs_monthChange"
                               << "Select a month to schedule with the slider bar."
                               << QPoint(280, 120) << false;
    QTest::newRow("Set Year") << "fxs_yearChange"
                              << "Select a year to schedule with the slider bar."
                              << QPoint(280, 120) << false;
    QTest::newRow("Done") << "cmd_hide"
                          << "Use this button or X on the title bar if you are done scheduling "
                             "and want to keep the alarm feature active."
                          << QPoint(270, 352) << false;
    QTest::newRow("End") << "cmd_end"
                         << "This will end the program and turn off the Alarm feature.  Select "
                            "Done to keep the alarm feature active."
                         << QPoint(270, 352) << false;
    QTest::newRow("Clear") << "cmd_ClearSchedule"
                           << "Clear all items from the scedule for this day." << QPoint(280, 164)
                           << false;
    QTest::newRow("icon") << "img_tool(2)"
                          << "Breakfast, Lunch or Dinner engagement" << QPoint(280, 300) << true;
}

void CalendarWindowTest::tips() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    QFETCH(bool, centred);
    Rig rig;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    // Remembered so that the end of the test can show that the press changed no day.
    const int shownDay = w->shownDay().date();
    QWidget* target = control<QWidget>(w, name);
    HelpTip& tip = w->helpTip();
    press(target, Qt::RightButton);
    // The tip shows only while the button is held, so it is looked at between the press and the
    // release.
    QVERIFY(tip.isVisibleTo(w));
    QCOMPARE(tip.pos(), place);
    QCOMPARE(tip.text(), text);
    const QLabel* label = control<QLabel>(w, "lbl_iconTitle");
    // The mask takes the vertical part away, which is not under test.
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
             centred ? Qt::AlignHCenter : Qt::AlignLeft);
    release(target, Qt::RightButton);
    QVERIFY(!tip.isVisibleTo(w));
    // A right press selects no day and returns to none.
    QCOMPARE(w->shownDay().date(), shownDay);
    // The row for "End" also presses a button that would end the program with a left click.
    QCOMPARE(stops, 0);
}

// ---- Guidance -------------------------------------------------------------

void CalendarWindowTest::nowWhatPanelAndItsCheckBox() {
    // 0 is the setting that shows the panel on opening.
    Rig rig(kToday, 0);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    GuidancePanel& panel = w->guidancePanel();
    QVERIFY(panel.isVisibleTo(w));
    QCheckBox* box = control<QCheckBox>(w, "ssc_nowWhat");
    QVERIFY(!box->isChecked());
    // Its first drawing puts the general text and both pointers in place.
    QTRY_COMPARE(panel.message1(), GuidancePanel::generalMessage());
    QVERIFY(control<CaptionShape>(w, "fxs_pointer(0)")->isVisibleTo(w));
    QVERIFY(control<CaptionShape>(w, "fxs_pointer(1)")->isVisibleTo(w));

    click(box);
    // Ticking stores -1 and unticking 0, so the value says "do not show again" and not "show".
    QCOMPARE(rig.state.settings.nowWhat, std::int16_t(-1));
    click(box);
    QCOMPARE(rig.state.settings.nowWhat, std::int16_t(0));

    // "Hide": the calendar returns to today; the panel comes back when the
    // window becomes active again.
    click(cell(w, decemberCell(3)));
    control<Button3D>(w, "Command6")->click();
    QVERIFY(!panel.isVisibleTo(w));
    // Hiding the panel leaves the 3rd, clicked before, and goes back to today.
    QCOMPARE(w->shownDay().date(), kToday);
    // Another window takes the activation, so that the calendar can become active once more. That
    // is the moment at which the panel decides whether to show.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY(panel.isVisibleTo(w));

    // Ticked, it stays away and the box shows the setting.
    click(box);
    click(control<CaptionShape>(w, "fxs_nowWhatTitle(1)"));
    // The cross in the title closes the panel as "Hide" does.
    QVERIFY(!panel.isVisibleTo(w));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The setting is -1 now, so becoming active does not bring the panel back.
    QVERIFY(!panel.isVisibleTo(w));
    QVERIFY(box->isChecked());
    // "&Now What ?" shows it anyway.
    menuEntry(w, "mnu_nowWhat")->trigger();
    QVERIFY(panel.isVisibleTo(w));
}

void CalendarWindowTest::sampleSchedule() {
    Rig rig(kToday, 0);
    // 32904 is the serial number of 31 January 1990, under which the day files are named. The
    // ending .tmp keeps the sample apart from a real day until the button copies it.
    const QString sample = rig.dir.path() + "/data/32904.tmp";
    QVERIFY(QFile::copy(QStringLiteral(TD_SHIPPED_SAMPLE_DAY), sample));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    control<Button3D>(w, "Command4")->click();
    // The mode is on only while the sample is being brought up. Left on, it would make later month
    // changes behave as part of the sample.
    QVERIFY(!w->sampleMode());
    QCOMPARE(w->shownYear(), 1990);
    QCOMPARE(w->shownMonth(), 1);
    QCOMPARE(w->highlightDay(), 31);
    QCOMPARE(title(w), QString("January 1990"));
    QCOMPARE(dayLabel(w), QString("Day 31"));
    // The sample is now an ordinary day file of that date, byte for byte the same.
    QCOMPARE(tdtest::readBytes(rig.dataFile(kSampleDate)), tdtest::readBytes(sample));
    QCOMPARE(w->shownDay().date(), kSampleDate);
    // The six items of the sample and the empty row.
    QCOMPARE(visibleRows(w), 7);
    QCOMPARE(rowTimes(w, 0), QString("07:30 AM - 08:15 AM"));
    // 31 January 1990 is the cell of "today" while the sample comes up.
    QCOMPARE(cell(w, 32)->caption(), QString("31")); // Monday the 1st
    QVERIFY(cell(w, 32)->outline());
    QCOMPARE(w->guidancePanel().message1(), GuidancePanel::sampleMessage());
    QCOMPARE(w->guidancePanel().message1(),
             QString("Double click day 31 below to see Day at a glace for Jan 31, 1990."));
    // The next month change puts the general text back.
    monthBar(w)->setValue(2);
    QCOMPARE(w->guidancePanel().message1(), GuidancePanel::generalMessage());
    // Closing the panel brings the calendar back to today.
    monthBar(w)->setValue(1);
    click(cell(w, 32));
    // Hiding the panel leaves 1990, as it would leave any other day.
    control<Button3D>(w, "Command6")->click();
    QCOMPARE(w->shownDay().date(), kToday);
    QCOMPARE(title(w), QString("December 2026"));
}

void CalendarWindowTest::sampleScheduleMissing() {
    Rig rig(kToday, 0);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    Button3D* button = control<Button3D>(w, "Command4");
    button->click();
    // The button itself reports the missing file in its text; no message box is queued for here.
    QCOMPARE(button->text(), QString("Sorry, the file for Jan 31, 1990 is missing."));
    QVERIFY(!w->sampleMode());
    QCOMPARE(w->shownDay().date(), kToday);
    // The attempt must not leave an empty file for that day behind.
    QVERIFY(!QFile::exists(rig.dataFile(kSampleDate)));
}

void CalendarWindowTest::shippedSampleDayIsBelievable() {
    // The shipped file as the program reads it: about six items at times of
    // one day, each with an icon of the bar and a note, one of them with its alarm.
    const std::string path = nativePath(QStringLiteral(TD_SHIPPED_SAMPLE_DAY));
    QTemporaryDir dir;
    // Given the name of a day file, so that dataGet finds it by folder and date as it does any
    // other day.
    QVERIFY(QFile::copy(QStringLiteral(TD_SHIPPED_SAMPLE_DAY), dir.path() + "/32904.cdy"));
    DaySchedule day;
    dataGet(day, nativePath(dir.path()), kSampleDate);
    // The first free row: the six items are in rows 0 to 5.
    QCOMPARE(day.lastRow, 6);
    // The file is made of records of 233 bytes, one for each item, with nothing before or after
    // them.
    QCOMPARE(QFileInfo(QString::fromStdString(path)).size(), 6 * 233);
    int alarms = 0;
    DaySchedule sorted = day;
    SnoozeTable snooze{};
    // Takes the index of the last item, hence the 1 less. It works on a copy, so the order in the
    // file can be compared with the sorted one.
    arrangeTimePanels(sorted, day.lastRow - 1, snooze);
    for (int i = 0; i < day.lastRow; ++i) {
        const ScheduleItem& item = day.items[i];
        QVERIFY(item.iconIndex >= 1 && item.iconIndex <= 9);
        QVERIFY(QString::fromStdString(item.noteText).trimmed().size() > 10);
        QCOMPARE(sorted.items[i].itemTimesText, item.itemTimesText); // in time order
        if (item.alarmOn == -1) {
            ++alarms;
            // The text may be a span such as "07:30 AM - 08:15 AM". Its first 8 characters are the
            // start.
            const auto start = parseAlarmTime(item.itemTimesText.substr(0, 8));
            const auto ring = parseAlarmTime(item.alarmTimeText);
            // Both times must have been understood before they are used below.
            QVERIFY(start && ring);
            // In minutes of the day, the start less the minutes ahead is the time at which the
            // alarm rings.
            QCOMPARE(start->hour * 60 + start->minute - item.alarmAdjust,
                     ring->hour * 60 + ring->minute);
        } else {
            // Only -1 and 0 are in use here: any other value fails the test.
            QCOMPARE(item.alarmOn, std::int16_t(0));
        }
    }
    QCOMPARE(alarms, 1);
}

// ---- Bad input ------------------------------------------------------------

void CalendarWindowTest::badDayFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    std::vector<tdtest::DayItem> many;
    for (int i = 0; i < 45; ++i)
        many.push_back({"09:00 AM", 1, false, "", 0, "item " + std::to_string(i)});
    // The table holds 40 rows, so the last five records do not show. badDayFiles then makes sure
    // that they are not lost from the file.
    QTest::newRow("45 records") << QByteArray::fromStdString(tdtest::dayFileBytes(many)) << 40;
    // Five full records and 11 bytes of a sixth, so the reading also ends inside a record.
    QByteArray noise(5 * 233 + 11, '\0');
    quint32 seed = 3;
    for (char& c : noise) {
        // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same bytes
        // on each run, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    QTest::newRow("random bytes") << noise << 6;
    // 300 bytes are one record of 233 and 67 bytes of the next, which is cut within it.
    QTest::newRow("truncated")
        << QByteArray::fromStdString(tdtest::dayFileBytes({{"09:00 AM"}, {"10:00 AM"}})).left(300)
        << 2;
    // Two records' worth of zeros counts as no item, so only the empty row shows.
    QTest::newRow("zero bytes") << QByteArray(466, '\0') << 1;
}

// Opens the day, leaves it, comes back and closes the window. The file must be the same at the
// end, as nothing was edited: what the program cannot read it may not rewrite either.
void CalendarWindowTest::badDayFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    Rig rig;
    tdtest::writeBytes(rig.dataFile(kToday), bytes);
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    QCOMPARE(visibleRows(w), rows);
    monthBar(w)->setValue(11);
    monthBar(w)->setValue(12);
    control<Button3D>(w, "cmd_hide")->click();
    QCOMPARE(rig.day(kToday), bytes);
    // "Done" loads the alarm window again, which has to get over the same bad file.
    QVERIFY(rig.hub->alarmWindow());
}

void CalendarWindowTest::badEventFilesStillOpen() {
    Rig rig;
    QByteArray noise(4000, '\0');
    // A formula instead of random numbers, so the bytes are the same on each run.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    tdtest::writeBytes(rig.dir.path() + "/holidays.dta", noise);
    tdtest::writeBytes(rig.dir.path() + "/specialE.dta", noise.left(1777) + "^^^\r\n\r\n");
    // A folder where a day of the month shown keeps its file.
    QVERIFY(QDir().mkpath(rig.dataFile(december(3))));
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    click(cell(w, decemberCell(3)));
    // The folder reads as a day without items.
    QCOMPARE(visibleRows(w), 1);
    // Leaving the 3rd is the moment at which it would be saved.
    click(cell(w, decemberCell(4)));
    QVERIFY(QFileInfo(rig.dataFile(december(3))).isDir());
    // Fills the grid for every month of the year with the bad events and ends in December, so that
    // the last check finds the 15th in its cell again.
    for (int m = 1; m <= 12; ++m)
        monthBar(w)->setValue(m);
    QCOMPARE(cell(w, kTodayCell)->caption(), QString("15"));
}

// ---- Roads into and out of the window -------------------------------------

void CalendarWindowTest::schedulerRoadAndDone() {
    Rig rig;
    // The alarm of this item is what the alarm window has to find when it reads the day again.
    rig.writeDay(kToday, {{"09:00 AM", 1, true, "08:45 AM", 15, "note"}});
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    WindowHub& hub = *rig.hub;
    Form1& tray = *hub.form1();
    // "Scheduler" unloaded the alarm window; the calendar is on today.
    QVERIFY(!hub.alarmWindow());
    QCOMPARE(w->shownDay().date(), kToday);
    QCOMPARE(cell(w, kTodayCell)->backColor(), qbColor(todayColor));
    // While it exists the icon ignores the mouse.
    tray.iconMessage(kLeftButtonDown);
    QVERIFY(!tray.isVisible());

    // Becomes null when the window is really destroyed, which w would not show.
    const QPointer<frm_calendarMain> calendar(w);
    w->daySchedule().items[0].noteText = "changed";
    // Emptied by hand, so that an entry found after "Done" can only come from a new reading of the
    // day.
    rig.state.alarms.alarmTable = {};
    control<Button3D>(w, "cmd_hide")->click();
    QCOMPARE(QFileInfo(w->player().file()).fileName(), QString("enter.wav"));
    // The slot is free at once, while the window itself is destroyed later, when the event loop
    // gets to it.
    QVERIFY(!hub.calendar.loaded());
    QVERIFY(!rig.state.alarms.alarmWindowUp);
    QVERIFY(hub.alarmWindow());
    // Today's alarms read again, with the change.
    QCOMPARE(rig.state.alarms.alarmTable.count, 1);
    QVERIFY(QString::fromStdString(rig.state.alarms.alarmTable.entries[0].noteText)
                .startsWith("changed"));
    // Once the calendar is gone its painted style pieces are given up too.
    QPixmap piece(8, 8);
    piece.fill(Qt::red);
    // A piece of the test's own stands in the cache for the style's pieces. It disappears when the
    // cache is cleared.
    QVERIFY(QPixmapCache::insert(QStringLiteral("td-test-piece"), piece));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(calendar.isNull());
    QPixmap found;
    // The cache is cleared some time after the window is gone, so this is waited for.
    QTRY_VERIFY(!QPixmapCache::find(QStringLiteral("td-test-piece"), &found));
    // The icon opens the menu again.
    tray.iconMessage(kLeftButtonDown);
    QVERIFY(QTest::qWaitForWindowActive(&tray));
    QVERIFY(tray.trayIcon().isAdded());

    // "Scheduler" again: a new calendar, again on today.
    tray.hideMenu();
    hub.chooseScheduler();
    // A free slot is what lets "Scheduler" make a new calendar.
    QVERIFY(hub.calendar.get());
    QVERIFY(!hub.alarmWindow());
    QVERIFY(rig.state.alarms.alarmWindowUp);
}

void CalendarWindowTest::scheduleRoadFromTheAlarmWindow() {
    Rig rig;
    // A hub of the test's own, declared after the Rig and so destroyed before the state it refers
    // to.
    WindowHub hub(rig.state);
    hub.calendar.plug([&rig] { return std::make_unique<frm_calendarMain>(rig.state); });
    hub.loadForm1();
    hub.loadAlarmWindow();
    frm_Alarm* alarm = hub.alarmWindow();
    QVERIFY(alarm);
    alarm->show();
    QVERIFY(QTest::qWaitForWindowActive(alarm));
    // Waited for, so that the click below finds the alarm window completely up.
    QTRY_VERIFY(rig.state.alarms.alarmWindowUp);
    click(control<QPushButton>(alarm, "cmd_schedule"));
    QTRY_VERIFY(hub.calendar.get() && hub.calendar.get()->isVisible());
    frm_calendarMain* w = hub.calendar.get();
    QVERIFY(Rig::settle(w));
    // The alarm window and its monitor stay loaded; the calendar shows today.
    QCOMPARE(hub.alarmWindow(), alarm);
    // Hidden but not unloaded, unlike on the road by "Scheduler" from the tray.
    QVERIFY(!alarm->isVisible());
    QCOMPARE(w->shownDay().date(), kToday);
    QVERIFY(rig.state.alarms.alarmWindowUp);

    control<Button3D>(w, "cmd_hide")->click();
    // The window that was there before, not a new one.
    QCOMPARE(hub.alarmWindow(), alarm);
    QVERIFY(!hub.calendar.loaded());
    // With the flag still up the tray icon would go on ignoring the mouse, which the next lines
    // try.
    QVERIFY(!rig.state.alarms.alarmWindowUp);
    Form1& tray = *hub.form1();
    tray.iconMessage(kLeftButtonDown);
    QVERIFY(QTest::qWaitForWindowActive(&tray));
}

void CalendarWindowTest::releaseRemovesTheIcon() {
    Rig rig;
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    WindowHub& hub = *rig.hub;
    control<Button3D>(w, "cmd_hide")->click();
    // "Done" does not release the window: the icon stays.
    QVERIFY(hub.form1()->trayIcon().isAdded());
    hub.releaseCalendar();
    // The release takes the icon away even though the calendar was unloaded by "Done" before it.
    QVERIFY(!hub.form1()->trayIcon().isAdded());

    // Without a calendar in the run there is nothing to release.
    WindowHub other(rig.state);
    other.loadForm1();
    other.releaseCalendar();
    // This hub has had no calendar, so its icon must survive the call.
    QVERIFY(other.form1()->trayIcon().isAdded());
}

void CalendarWindowTest::endRoads_data() {
    QTest::addColumn<bool>("endButton");
    QTest::addColumn<bool>("yes");
    QTest::newRow("End, Yes") << true << true;
    QTest::newRow("End, No") << true << false;
    QTest::newRow("End Program, Yes") << false << true;
    QTest::newRow("End Program, No") << false << false;
}

void CalendarWindowTest::endRoads() {
    QFETCH(bool, endButton);
    QFETCH(bool, yes);
    Rig rig;
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    // The answer must be waiting before the button or the entry asks its question.
    queueMessageAnswer(yes ? MsgAnswer::yes : MsgAnswer::no);
    if (endButton)
        control<Button3D>(w, "cmd_end")->click();
    else
        menuEntry(w, "mnu_endProgram")->trigger();
    QCOMPARE(shownMessages().value(0), calendarEndQuestion());
    QCOMPARE(stops, yes ? 1 : 0);
    // "End" stores today before it asks; every Yes stores it too.
    QCOMPARE(readStoredDay(rig.state.folders.dataPath).has_value(), endButton || yes);
    // Only a Yes takes the icon away. After a No the program goes on and still needs it.
    QCOMPARE(rig.hub->form1()->trayIcon().isAdded(), !yes);
    if (!yes) {
        QCOMPARE(QFileInfo(w->player().file()).fileName(), QString("enter.wav"));
        // A No leaves the user where he was, with the calendar open.
        QVERIFY(w->isVisible());
    }
}

void CalendarWindowTest::menuEntries() {
    QStringList log; // outlives the windows that write to it
    Rig rig;
    rig.writeDay(kToday, {{"09:00 AM"}});
    frm_calendarMain* w = rig.openFromTray();
    QVERIFY(w);
    WindowHub& hub = *rig.hub;
    // Unplugged, the entries do nothing, and nothing is saved for them.
    w->daySchedule().items[0].noteText = "edited";
    // The slots of these windows are empty, and the entries must cope with that.
    for (const char* name : {"mnu_about", "mnu_pictures", "mnu_specialEvents", "mnu_alarmSounds",
                             "mnu_archives", "mnu_waterColors"})
        menuEntry(w, name)->trigger();
    control<Button3D>(w, "cmd_help")->click();
    // The edit is still only in memory, so an entry that opens nothing does not save on its way.
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(tdtest::dayFileBytes({{"09:00 AM"}})));
    // Not even "Special Events" may hide the picture when no window follows.
    QVERIFY(control<Panel3D>(w, "ssp_calPictures")->isVisibleTo(w));

    // These windows need no more than to exist and to report their coming and going, so plain
    // widgets take their place.
    const std::pair<WindowSlot<QWidget>*, QString> dialogs[] = {
        {&hub.about, "about"},
        {&hub.specialEvents, "special events"},
        {&hub.alarmSounds, "alarm sounds"},
        {&hub.archives, "archives"},
        {&hub.help, "help"}};
    // The name is copied into each factory, which runs long after this loop.
    for (const auto& dialog : dialogs)
        dialog.first->plug(
            [&log, name = dialog.second] { return std::make_unique<Logged<QWidget>>(log, name); });
    control<Button3D>(w, "cmd_help")->click();
    // Opening a window logs its name, closing it logs the name with "unloaded".
    QCOMPARE(log, QStringList{"help"});
    // The help window is closed first by these.
    menuEntry(w, "mnu_alarmSounds")->trigger();
    QCOMPARE(log, (QStringList{"help", "help unloaded", "alarm sounds"}));
    // Modal for the whole program: the calendar behind it takes no input meanwhile.
    QCOMPARE(hub.alarmSounds.get()->windowModality(), Qt::ApplicationModal);
    // The special events hide the calendar picture first.
    menuEntry(w, "mnu_specialEvents")->trigger();
    QVERIFY(!control<Panel3D>(w, "ssp_calPictures")->isVisibleTo(w));
    QCOMPARE(hub.specialEvents.get()->windowModality(), Qt::ApplicationModal);
    menuEntry(w, "mnu_about")->trigger();
    QCOMPARE(hub.about.get()->windowModality(), Qt::ApplicationModal);
    // The archives save the shown day first.
    menuEntry(w, "mnu_archives")->trigger();
    QCOMPARE(rig.day(kToday), QByteArray::fromStdString(
                                  tdtest::dayFileBytes({{"09:00 AM", 0, false, "", 0, "edited"}})));
    QVERIFY(log.contains("archives"));
    // The help window closes with the calendar.
    control<Button3D>(w, "cmd_help")->click();
    QVERIFY(hub.help.loaded());
    // The help window has the activation now and is no modal window, so the calendar can be
    // brought back to the front.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    control<Button3D>(w, "cmd_hide")->click();
    QVERIFY(!hub.help.loaded());
}

void CalendarWindowTest::splashAndInformationEntries() {
    Rig rig;
    rig.state.settings.splashScreen = 0;
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QAction* splash = menuEntry(w, "mnu_splashScreen");
    // The second entry of the menu bar is "&Options".
    QMenu* options = w->menuBar()->actions()[1]->menu();
    // The entry's text is brought up to date when the menu is about to open. Sending the signal
    // does that without putting a menu on the screen.
    emit options->aboutToShow();
    QCOMPARE(splash->text(), QString("S&how Splash Screen"));
    splash->trigger();
    QCOMPARE(rig.state.settings.splashScreen, std::int16_t(-1));
    // The text tells the present state and changes at once with the setting, without the menu
    // being opened again.
    QCOMPARE(splash->text(), QString("Splash Screen &Hidden"));
    splash->trigger();
    QCOMPARE(rig.state.settings.splashScreen, std::int16_t(0));
    QCOMPARE(splash->text(), QString("S&how Splash Screen"));
    rig.state.settings.splashScreen = 5; // not 0: hidden, as the menu says on opening
    emit options->aboutToShow();
    QCOMPARE(splash->text(), QString("Splash Screen &Hidden"));

    UrlCatcher catcher;
    // Catches the request for file addresses, so that no program of the desktop starts during the
    // test.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    menuEntry(w, "mnu_information")->trigger();
    // The handler is registered for the whole process, while the catcher goes at the end of this
    // function. It has to be taken out before that.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls[0].toLocalFile(), rig.dir.path() + "/readme.txt");
}

void CalendarWindowTest::navigationFromTheKeyboard_data() {
    QTest::addColumn<int>("startMonth"); // the month bar before the keys
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("title"); // the calendar's title at the end
    // This column and the next hold where the bars stand at the end, so a key that moved the wrong
    // bar is noticed.
    QTest::addColumn<int>("monthBar");
    QTest::addColumn<int>("yearBar");
    QTest::addColumn<QString>("message"); // the message the keys showed; empty: none
    QTest::addColumn<int>("nowWhat");     // the Now What? setting: 0 shows the panel on opening
    const QString none;
    QTest::newRow("left on the month bar") << 12 << "hsc_monthChange" << QList<int>{Qt::Key_Left}
                                           << "November 2026" << 11 << 2026 << none << -1;
    QTest::newRow("home on the month bar") << 12 << "hsc_monthChange" << QList<int>{Qt::Key_Home}
                                           << "January 2026" << 1 << 2026 << none << -1;
    // After a year change the title has the short month name, hence "Dec".
    QTest::newRow("right on the year bar") << 12 << "hsc_yearChange" << QList<int>{Qt::Key_Right}
                                           << "Dec 2027" << 12 << 2027 << none << -1;
    // Starts in March, so that the return to December can be seen.
    QTest::newRow("space on return to") << 3 << "fxs_buttons" << QList<int>{Qt::Key_Space}
                                        << "December 2026" << 12 << 2026 << none << -1;
    QTest::newRow("enter on return to") << 3 << "fxs_buttons" << QList<int>{Qt::Key_Return}
                                        << "December 2026" << 12 << 2026 << none << -1;
    // Tab has to lead from one bar to the other; only then does the left key take a year off.
    QTest::newRow("tab from the month bar to the year's")
        << 12 << "hsc_monthChange" << QList<int>{Qt::Key_Tab, Qt::Key_Left} << "Dec 2025" << 12
        << 2025 << none << -1;
    QTest::newRow("space on the day caption as a click")
        << 12 << "fxs_schedDay" << QList<int>{Qt::Key_Space} << "December 2026" << 12 << 2026
        << "Click a day in the calendar at the bottom left to set the day for this schedule." << -1;
    QTest::newRow("enter on the now what close box as a click")
        << 12 << "fxs_nowWhatTitle(1)" << QList<int>{Qt::Key_Return} << "December 2026" << 12
        << 2026 << none << 0;
}

// The fetched columns have the names of the helpers title, monthBar and yearBar. Inside this
// function the helpers are therefore called with :: in front.
void CalendarWindowTest::navigationFromTheKeyboard() {
    QFETCH(int, startMonth);
    QFETCH(QString, focus);
    QFETCH(QList<int>, keys);
    QFETCH(QString, title);
    QFETCH(int, monthBar);
    QFETCH(int, yearBar);
    QFETCH(QString, message);
    QFETCH(int, nowWhat);
    Rig rig(kToday, nowWhat);
    frm_calendarMain* w = rig.open();
    QVERIFY(w);
    QCOMPARE(w->guidancePanel().isVisibleTo(w), nowWhat == 0);
    ::monthBar(w)->setValue(startMonth);
    // As if the user had reached the control with the Tab key.
    control<QWidget>(w, focus)->setFocus(Qt::TabFocusReason);
    // Only messages shown by the keys may count below.
    clearShownMessages();
    if (!message.isEmpty())
        queueMessageAnswer(MsgAnswer::ok);
    for (int key : keys)
        tdtest::pressKeys(w, {{Qt::Key(key)}});
    QCOMPARE(::title(w), title);
    QCOMPARE(::monthBar(w)->value(), monthBar);
    QCOMPARE(::yearBar(w)->value(), yearBar);
    // The whole list is compared, so a message too many fails the row as well as a missing one.
    QCOMPARE(shownMessages(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The Now What? panel is down at the end, whether it was up or not.
    QVERIFY(!w->guidancePanel().isVisibleTo(w));
    // Back on today, the highlighted day has to be that of the clock too.
    if (focus == "fxs_buttons")
        QCOMPARE(w->highlightDay(), 15);
}

// Supplies main() with an application object. The include after it brings in the code that moc
// makes from the Q_OBJECT classes defined in a .cpp file.
QTEST_MAIN(CalendarWindowTest)
#include "calendar_window_test.moc"
