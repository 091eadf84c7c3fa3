// Tests of the day overview driven through its named controls: the rows and
// the scroll bar, the day buttons of a month, the month steps at both ends,
// the opening day shown again, an item without end time, the two layouts,
// the wallpaper file, and the calendar shown again only when it opened the
// overview.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <memory>

#include "model/dates.h"
#include "overview/frm_destination.h"
#include "overview/frm_overview.h"
#include "overview/overview_item_row.h"
#include "platform/message_box.h"
#include "platform/save_failures.h"
#include "platform/wallpaper_setter.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using tdtest::control;

namespace {

// Drives the day overview through its controls, looked up by name, and reads the result back from
// positions, colours, texts, signals and files. Most cases take the same road: the fixture writes
// day files into a folder of its own, sets the settings, loads the table for a day, builds the
// window on it and shows it. The order matters, since the window is built on a table that is
// already loaded. The fixture's clock stands at noon of this day, which is also the day of the
// cases that open the window as from the tray.
const int kToday = td::dateSerial(2026, 3, 11);

// Each item's hour is its index modulo 12 and its minute is the index itself, so the times differ
// from one another: item 13 runs "01:13 AM - 11:59 AM" with the note "note 13". The minute stays a
// real one up to a count of 60.
std::vector<tdtest::DayItem> items(int count) {
    std::vector<tdtest::DayItem> out;
    for (int i = 0; i < count; ++i) {
        tdtest::DayItem item;
        const int hour = i % 12;
        item.times = QStringLiteral("%1:%2 AM - 11:59 AM")
                         .arg(hour, 2, 10, QLatin1Char('0'))
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .toStdString();
        item.note = "note " + std::to_string(i);
        out.push_back(item);
    }
    return out;
}

// A program folder with the clock stopped at noon of kToday and one overview window on it. It
// starts from the compact layout (note size -1) with the calendar hidden; a case that wants
// something else changes the state before it calls open.
struct Fixture : tdtest::ProgramFolder {
    Fixture() : ProgramFolder(true), clock(kToday, 12, 0) {
        state.settings.noteSize = -1;
        state.settings.calendarVisible = 0;
    }
    void write(int date, const std::vector<tdtest::DayItem>& dayItems) {
        tdtest::writeDayFile(state.folders.dataPath, date, dayItems);
    }
    // Opens the overview as its opener does: the table loaded for the day.
    td::frm_overview& open(int date, bool fromCalendar) {
        // The table is filled before the window is built, because the window takes its rows from
        // it.
        td::loadOverviewTable(state.overviewTable, state.folders.dataPath, date);
        std::optional<td::CivilDate> start;
        if (fromCalendar)
            start = td::civilFromSerial(date);
        // A start date goes along only when the calendar is the opener; otherwise it stays empty,
        // and the callers pass kToday, the day the clock stands on. Opening again replaces the
        // window, which ends any reference returned earlier.
        window = std::make_unique<td::frm_overview>(state, &destination, start, fromCalendar);
        window->show();
        // QVERIFY cannot be used here, as it returns without a value and this method returns a
        // reference; qFatal ends the run instead of letting a case work on a window that never
        // came.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the overview was not shown");
        return *window;
    }
    // Days count from 1, as in "ssp_day(13)", while the rows below count from 0.
    td::Panel3D* day(int d) const {
        return control<td::Panel3D>(window.get(), td::indexedName("ssp_day", d));
    }
    td::OverviewItemRow* row(int i) const {
        return control<td::OverviewItemRow>(window.get(), td::indexedName("ssp_overviewItem", i));
    }
    // isVisibleTo asks whether a row would show if the window did, so rows scrolled out of sight
    // count too. All the schedule slots are looked at, so a row wrongly left visible past the last
    // item is counted as well.
    int shownRows() const {
        int n = 0;
        for (int i = 0; i < td::kScheduleSlots; ++i)
            n += row(i)->isVisibleTo(window.get()) ? 1 : 0;
        return n;
    }
    // The window's own timer brings the day buttons out. Restarting it with 0 makes it due at
    // once, and the short wait runs the event loop so that it can fire. All 31 buttons are then
    // asked, so the result is the length of the shown month.
    int dayButtons() const {
        window->timer().start(0);
        QTest::qWait(20);
        int n = 0;
        for (int d = 1; d <= 31; ++d)
            n += day(d)->isVisibleTo(window.get()) ? 1 : 0;
        return n;
    }
    void click(const char* name) const {
        QTest::mouseClick(control<td::Button3D>(window.get(), name), Qt::LeftButton);
    }

    tdtest::TestClock clock;
    td::frm_destination destination;
    // Declared last, so it is destroyed first, while the destination, the clock and the state it
    // was built on still exist.
    std::unique_ptr<td::frm_overview> window;
};

// The paints of a control and everything in it while this lives.
struct PaintCount : QObject {
    // Only the parts that exist now are watched; a child made later is not counted. Paints before
    // this point are not counted either, so a case lets the first ones pass before it makes the
    // counter.
    explicit PaintCount(QWidget* control) {
        control->installEventFilter(this);
        for (QWidget* part : control->findChildren<QWidget*>())
            part->installEventFilter(this);
    }
    // Returning false lets every event go on to its control, so the counting changes nothing in
    // what is painted.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

// Keeps every activation from the window, as a desktop that never hands a
// new window the focus.
struct NoActivation : QObject {
    // Returning true ends the event here, before the window's own handlers see it; all other
    // events pass.
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowActivate;
    }
};

} // namespace

class OverviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each layout is tried on both sides of its limit: 22 compact rows fit and 23 scroll, 10
    // expanded rows fit and 11 scroll.
    void rowsAndScrollBar_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("3 compact") << 3 << true << false;
        QTest::newRow("22 compact") << 22 << true << false;
        QTest::newRow("23 compact") << 23 << true << true;
        QTest::newRow("10 expanded") << 10 << false << false;
        QTest::newRow("11 expanded") << 11 << false << true;
    }
    void rowsAndScrollBar() {
        QFETCH(int, count);
        QFETCH(bool, compact);
        QFETCH(bool, scrolls);
        Fixture f;
        // Set before the window opens, so that it comes up in the wanted layout without a click.
        f.state.settings.noteSize = compact ? -1 : 0;
        f.write(kToday, items(count));
        td::frm_overview& w = f.open(kToday, false);
        QCOMPARE(f.shownRows(), count);
        // The last row is an index from 0, so 23 items give 22.
        QCOMPARE(w.overviewLastRow(), count - 1);
        auto* scroll = control<QScrollBar>(&w, "VScroll1");
        QCOMPARE(scroll->isEnabled(), scrolls);
        QCOMPARE(control<td::Button3D>(&w, "cmd_textSize")->text(),
                 compact ? QStringLiteral("Expand") : QStringLiteral("Contract"));
        // The distance between two neighbouring rows is the height of one: 345 twips compact,
        // twice that expanded.
        const int rowHeight = f.row(1)->y() - f.row(0)->y();
        QCOMPARE(rowHeight, td::twips(compact ? 345 : 690));
        // Scrolling moves the rows under the header.
        auto* rows = control<td::Panel3D>(&w, "ssp_overview");
        // setValue works on a disabled bar too but is held to the bar's range, so the range must
        // reach 690 even where the rows fit. The panel then stands 705 - 690 = 15 twips from the
        // top.
        scroll->setValue(690);
        QCOMPARE(rows->y(), td::twips(705 - 690));
    }

    void switchingLayoutsFlipsNoteSize() {
        Fixture f;
        // Twelve items lie between the two limits: they fit in the compact layout, which holds 22,
        // but not in the expanded one, which holds 10. The switch alone therefore enables the bar.
        f.write(kToday, items(12));
        td::frm_overview& w = f.open(kToday, false);
        auto* scroll = control<QScrollBar>(&w, "VScroll1");
        QVERIFY(!scroll->isEnabled());
        f.click("cmd_textSize");
        // The cast gives both sides the same type, which QCOMPARE needs, as the setting is a
        // 16-bit number.
        QCOMPARE(f.state.settings.noteSize, std::int16_t(0));
        QCOMPARE(control<td::Button3D>(&w, "cmd_textSize")->text(), QStringLiteral("Contract"));
        QVERIFY(scroll->isEnabled());
        QCOMPARE(f.row(1)->y(), td::twips(690));
        // A page is two expanded rows, 2 x 690 twips.
        QCOMPARE(scroll->pageStep(), 1380);
        f.click("cmd_textSize");
        QCOMPARE(f.state.settings.noteSize, std::int16_t(-1));
        QCOMPARE(f.row(1)->y(), td::twips(345));
        // The choice is kept in the settings file when the window closes.
        w.close();
        QVERIFY(QFile::exists(QString::fromStdString(f.state.settingsFile())));
    }

    void rowTexts() {
        Fixture f;
        // Fields that are not named keep their defaults, so the second item has no icon. The first
        // has a start time alone, which must leave its end label empty rather than repeat the
        // start.
        f.write(kToday, {{.times = "09:15 AM", .icon = 3, .alarmOn = true, .note = "dentist"},
                         {.times = "01:00 PM - 02:30 PM", .note = "lunch"}});
        td::frm_overview& w = f.open(kToday, false);
        const auto text = [&](const char* name, int i) {
            return control<QLabel>(&w, td::indexedName(name, i))->text();
        };
        QCOMPARE(text("fxs_startTime", 0), QStringLiteral("09:15 AM"));
        QCOMPARE(text("fxs_endTime", 0), QString()); // no end time
        QCOMPARE(text("fxs_startTime", 1), QStringLiteral("01:00 PM"));
        QCOMPARE(text("fxs_endTime", 1), QStringLiteral("02:30 PM"));
        QCOMPARE(f.row(0)->txt_Oitem->toPlainText(), QStringLiteral("dentist"));
        QVERIFY(!f.row(0)->img_action1->image().isNull());
        QVERIFY(f.row(1)->img_action1->image().isNull()); // no icon
        QCOMPARE(w.windowTitle(), QStringLiteral("Schedule for - March 11, 2026"));
    }

    // A note goes into its box when the row is shown, laid out at the box's
    // size, with its shaped glyphs kept for painting: nothing is laid out
    // while the window is made and then again when it shows.
    void notesLaidOutWhenShown() {
        Fixture f;
        f.write(kToday, {{.times = "09:15 AM", .note = "dentist"},
                         {.times = "01:00 PM", .note = std::string(150, 'x')}});
        td::loadOverviewTable(f.state.overviewTable, f.state.folders.dataPath, kToday);
        // Built by hand and not through open, because the boxes must be looked at between the
        // making of the window and its showing.
        f.window = std::make_unique<td::frm_overview>(f.state, &f.destination, std::nullopt, false);
        QCOMPARE(f.row(0)->txt_Oitem->toPlainText(), QString());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCOMPARE(f.row(0)->txt_Oitem->toPlainText(), QStringLiteral("dentist"));
        QCOMPARE(f.row(1)->txt_Oitem->toPlainText(), QString(150, 'x'));
        for (int i : {0, 1}) {
            const QTextBlock note = f.row(i)->txt_Oitem->document()->firstBlock();
            // The cache flag tells that the glyphs are kept, and a line count above 0 that the
            // layout has been done. Neither note has a line break, so the first block is the whole
            // note.
            QVERIFY(note.layout()->cacheEnabled());
            QVERIFY(note.layout()->lineCount() > 0);
        }
        // A day chosen in the shown window fills its rows at once.
        f.write(kToday + 1, {{.times = "10:00 AM", .note = "tomorrow"}});
        // The file for 12 March was written after the window opened, so the click has to read it
        // from disk. No event loop runs before the check, so the rows must be filled within the
        // call.
        f.window->ssp_day_Click(12);
        QCOMPARE(f.row(0)->txt_Oitem->toPlainText(), QStringLiteral("tomorrow"));
    }

    // The note boxes' colours are the same whether the window is active or
    // not, so their text is not painted again each time the window becomes
    // active, even under a desktop whose colours for inactive windows differ.
    void notesNotPaintedAgainOnActivation() {
        // The palette is set before the fixture makes its window, so that the boxes are made under
        // a desktop whose inactive highlight differs from the active one.
        const QPalette before = QApplication::palette();
        QPalette desktop = before;
        desktop.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkGreen);
        QApplication::setPalette(desktop);
        Fixture f;
        f.write(kToday, {{.times = "09:15 AM", .note = "dentist"}});
        f.open(kToday, false);
        QPlainTextEdit* box = f.row(0)->txt_Oitem;
        QCOMPARE(box->palette().color(QPalette::Inactive, QPalette::Highlight),
                 box->palette().color(QPalette::Active, QPalette::Highlight));
        QVERIFY(QTest::qWaitFor([box] { return box->viewport()->isVisible(); }));
        // Lets the paints of the first showing through before the counter starts; they would
        // otherwise be counted as repaints.
        QCoreApplication::processEvents();
        PaintCount paints(box->viewport());
        // The events are sent straight to the window, so the case does not depend on a desktop
        // that really moves the focus.
        for (const QEvent::Type change : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
            QEvent event(change);
            QCoreApplication::sendEvent(f.window.get(), &event);
            QCoreApplication::processEvents();
        }
        // Restored before the last check, because a failing QCOMPARE returns at once and the
        // palette belongs to the whole application.
        QApplication::setPalette(before);
        QCOMPARE(paints.count, 0);
    }

    // The window becomes active as it is shown, whether or not the desktop
    // hands it the focus, and its day buttons come a tenth of a second later.
    void dayButtonsComeWithoutTheFocus() {
        Fixture f;
        f.write(kToday, items(1));
        td::loadOverviewTable(f.state.overviewTable, f.state.folders.dataPath, kToday);
        f.window = std::make_unique<td::frm_overview>(f.state, &f.destination, std::nullopt, false);
        td::frm_overview& w = *f.window;
        NoActivation noActivation;
        // The filter must be in place before show, which is why open is not used: it would let the
        // first activation through.
        w.installEventFilter(&noActivation);
        w.show();
        QVERIFY(w.timer().isActive());
        QVERIFY(!f.day(1)->isVisibleTo(&w));
        // Counts as the fixture's dayButtons does but leaves the timer alone. That one starts the
        // timer itself and would hide a window that never started its own.
        const auto shownButtons = [&f, &w] {
            int n = 0;
            for (int d = 1; d <= 31; ++d)
                n += f.day(d)->isVisibleTo(&w) ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(shownButtons(), 31); // March
        // The timer has stopped once the buttons are out, so it does not keep firing.
        QVERIFY(!w.timer().isActive());
    }

    void dayButtonsOfAMonth_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("buttons");
        // 1900 was no leap year: the day buttons offer no day that never was.
        QTest::newRow("February 1900") << 1900 << 2 << 28;
        // Divisible by 4 and no century year, so it has a 29 February.
        QTest::newRow("February 2096") << 2096 << 2 << 29;
        QTest::newRow("February 1997") << 1997 << 2 << 28;
        QTest::newRow("April 2026") << 2026 << 4 << 30;
        QTest::newRow("December 2097") << 2097 << 12 << 31;
    }
    void dayButtonsOfAMonth() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, buttons);
        Fixture f;
        // The day opened is the 2nd, a day that every month has, and its button must carry the
        // mark of the shown day.
        const int date = td::dateSerial(year, month, 2);
        f.write(date, items(1));
        f.open(date, true);
        QCOMPARE(f.dayButtons(), buttons);
        QCOMPARE(f.day(2)->backColor(), td::qbColor(2)); // the clicked day
    }

    // Index 0 steps forward and index 1 back. In 1990 and 1991 the year changes with the month,
    // but at the two ends it is held while the month still wraps: December 2097 goes to January
    // 2097, and January 1897 to December 1897.
    void monthStepsAtBothEnds_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("Month + in December 2097") << 2097 << 12 << "cmd_month(0)"
                                                  << "Schedule for - January 1, 2097";
        QTest::newRow("- Month in January 1897") << 1897 << 1 << "cmd_month(1)"
                                                 << "Schedule for - December 1, 1897";
        QTest::newRow("Month + in December 1990") << 1990 << 12 << "cmd_month(0)"
                                                  << "Schedule for - January 1, 1991";
        QTest::newRow("- Month in January 1991") << 1991 << 1 << "cmd_month(1)"
                                                 << "Schedule for - December 1, 1990";
    }
    void monthStepsAtBothEnds() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, button);
        QFETCH(QString, title);
        Fixture f;
        const int date = td::dateSerial(year, month, 15);
        f.write(date, items(2));
        td::frm_overview& w = f.open(date, true);
        // Made after the window is open, so the spy counts only the change caused by the step.
        QSignalSpy monthChanged(&w, &td::frm_overview::shownMonthChanged);
        QTest::mouseClick(control<td::Button3D>(&w, button), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(monthChanged.count(), 1);
        const td::CivilDate shown = w.shownDate();
        // The small calendar's month and year in the shared state must follow the step.
        QCOMPARE(f.state.smallCalendar.genCalMonth, shown.month);
        QCOMPARE(f.state.smallCalendar.genCalYear, shown.year);
        // A step lands on the 1st of the month. The window was opened on the 15th, so that button
        // must have lost its mark.
        QCOMPARE(f.day(1)->backColor(), td::qbColor(2));
        QCOMPARE(f.day(15)->backColor(), td::qbColor(7));
    }

    void backToTheOpeningMonthShowsTheOpeningDay() {
        Fixture f;
        const int opened = td::dateSerial(2026, 5, 20);
        f.write(opened, items(4));
        f.write(td::dateSerial(2026, 6, 1), items(2));
        td::frm_overview& w = f.open(opened, true);
        f.click("cmd_month(0)");
        QCOMPARE(w.shownDate(), (td::CivilDate{2026, 6, 1}));
        QCOMPARE(f.shownRows(), 2);
        // Another day of that month, then back.
        QTest::mouseClick(f.day(9), Qt::LeftButton);
        QCOMPARE(w.shownDate(), (td::CivilDate{2026, 6, 9}));
        // No file was written for 9 June, so the rows of the 1st must all be gone.
        QCOMPARE(f.shownRows(), 0);
        f.click("cmd_month(1)");
        // The step back does not land on 1 May, as a step to another month would: in the month it
        // was opened in, the window returns to its opening day and the 4 items of that day.
        QCOMPARE(w.shownDate(), (td::CivilDate{2026, 5, 20}));
        QCOMPARE(f.shownRows(), 4);
        QCOMPARE(f.day(20)->backColor(), td::qbColor(2));
        // A day click there leaves one green day only.
        QTest::mouseClick(f.day(3), Qt::LeftButton);
        // Counts over the whole month, since the mark of the opening day could stay behind beside
        // that of the clicked day.
        int green = 0;
        for (int d = 1; d <= 31; ++d)
            green += f.day(d)->backColor() == td::qbColor(2) ? 1 : 0;
        QCOMPARE(green, 1);
        QCOMPARE(f.day(3)->backColor(), td::qbColor(2));
    }

    void todayIsYellowFromTheTray() {
        Fixture f;
        f.write(kToday, items(1));
        td::frm_overview& w = f.open(kToday, false);
        // Opened without a start date, the window marks today in colour 14 and not in colour 2,
        // which is for a day picked by a click or by the calendar.
        QCOMPARE(f.day(11)->backColor(), td::qbColor(14));
        QTest::mouseClick(f.day(12), Qt::LeftButton);
        QCOMPARE(f.day(12)->backColor(), td::qbColor(2));
        QTest::mouseClick(f.day(13), Qt::LeftButton);
        // Only the latest click keeps the mark; the day clicked before goes back to the plain
        // colour.
        QCOMPARE(f.day(12)->backColor(), td::qbColor(7));
        QCOMPARE(w.shownDate(), (td::CivilDate{2026, 3, 13}));
    }

    // The window opens on the 11th while the keys mostly start on the button of the 13th, so focus
    // and shown day can be told apart. Arrows left and right move the focus only; Space or Enter
    // shows the day. Thirty items overflow the compact layout, three do not.
    void theWindowFromTheKeyboard_data() {
        QTest::addColumn<int>("count");     // items of the day
        QTest::addColumn<QString>("focus"); // the control the keys start on
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("scroll"); // "0", "step", "page", "max"
        QTest::addColumn<int>("shownDay");   // the day the rows show at the end
        QTest::addColumn<bool>("closed");
        const QString day13 = QStringLiteral("ssp_day(13)");
        QTest::newRow("down scrolls a step")
            << 30 << day13 << QList<int>{Qt::Key_Down} << "step" << 11 << false;
        QTest::newRow("page down a page, from the exit button")
            << 30 << "cmd_exitOverview" << QList<int>{Qt::Key_PageDown} << "page" << 11 << false;
        QTest::newRow("end to the last rows, home back")
            << 30 << day13 << QList<int>{Qt::Key_End} << "max" << 11 << false;
        QTest::newRow("home after end")
            << 30 << day13 << QList<int>{Qt::Key_End, Qt::Key_Home} << "0" << 11 << false;
        QTest::newRow("no scroll where the rows fit")
            << 3 << day13 << QList<int>{Qt::Key_Down} << "0" << 11 << false;
        QTest::newRow("space on a day shows it")
            << 3 << day13 << QList<int>{Qt::Key_Space} << "0" << 13 << false;
        QTest::newRow("left then enter shows the day before")
            << 3 << day13 << QList<int>{Qt::Key_Left, Qt::Key_Return} << "0" << 12 << false;
        QTest::newRow("right then right then space")
            << 3 << day13 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Space} << "0" << 15
            << false;
        // For a closing row the scroll and day columns are not looked at, as the test returns once
        // the closing is counted.
        QTest::newRow("escape is exit")
            << 3 << day13 << QList<int>{Qt::Key_Escape} << "0" << 11 << true;
    }
    void theWindowFromTheKeyboard() {
        QFETCH(int, count);
        QFETCH(QString, focus);
        QFETCH(QList<int>, keys);
        QFETCH(QString, scroll);
        QFETCH(int, shownDay);
        QFETCH(bool, closed);
        Fixture f;
        f.write(kToday, items(count));
        td::frm_overview& w = f.open(kToday, true);
        QSignalSpy closings(&w, &td::frm_overview::closed);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The buttons have to be visible before one of them is given the focus, because a hidden
        // control cannot take it.
        QCOMPARE(f.dayButtons(), 31); // brought out by the window's timer
        control<QWidget>(&w, focus)->setFocus(Qt::TabFocusReason);
        for (int key : keys)
            tdtest::pressKeys(&w, {{Qt::Key(key)}});
        QCOMPARE(closings.count(), closed ? 1 : 0);
        if (closed)
            return;
        auto* bar = control<QScrollBar>(&w, "VScroll1");
        // The distance is read from the bar itself, so the rows of data name a step, a page or the
        // end rather than a number of twips.
        const int expected = scroll == "step"   ? bar->singleStep()
                             : scroll == "page" ? bar->pageStep()
                             : scroll == "max"  ? bar->maximum()
                                                : 0;
        // A step, page or maximum of 0 would let the next comparison pass with no scrolling at
        // all.
        QVERIFY(scroll == "0" || expected > 0);
        QCOMPARE(bar->value(), expected);
        // The rows stand where the scroll bar puts them, as a drag of it does.
        if (expected > 0)
            QCOMPARE(control<td::Panel3D>(&w, "ssp_overview")->y(), td::twips(705 - expected));
        QCOMPARE(w.shownDate(), (td::CivilDate{2026, 3, shownDay}));
        // Opened from the calendar, even today carries colour 2, so the same check serves the rows
        // that stay on the 11th.
        QCOMPARE(f.day(shownDay)->backColor(), td::qbColor(2));
    }

    void closingTellsWhetherTheCalendarOpenedIt_data() {
        QTest::addColumn<bool>("fromCalendar");
        QTest::newRow("from the calendar") << true;
        QTest::newRow("from the tray") << false;
    }
    void closingTellsWhetherTheCalendarOpenedIt() {
        QFETCH(bool, fromCalendar);
        Fixture f;
        f.write(kToday, items(2));
        f.state.settings.calendarVisible = -1;
        td::frm_overview& w = f.open(kToday, fromCalendar);
        QSignalSpy closed(&w, &td::frm_overview::closed);
        QSignalSpy unload(&w, &td::frm_overview::smallCalendarUnloadWanted);
        // The month step fills in the small calendar's month, which gives the closing something to
        // reset; without it the 0 expected below could simply be the starting value.
        f.click("cmd_month(0)");
        QVERIFY(f.state.smallCalendar.genCalMonth != 0);
        f.click("cmd_exitOverview");
        QCOMPARE(closed.count(), 1);
        // The signal's argument tells the receiver whether the calendar opened the window.
        QCOMPARE(closed.at(0).at(0).toBool(), fromCalendar);
        QCOMPARE(unload.count(), 1);
        QCOMPARE(f.state.smallCalendar.genCalMonth, 0);
        // The overview leaves the calendar's visible setting as it found it; showing the calendar
        // again is left to whoever hears the signal.
        QCOMPARE(f.state.settings.calendarVisible, std::int16_t(-1));
    }

    // The overview's closing saves the settings ("Contract" or "Expand"
    // chosen): a NOTE.INI that cannot be written is told on standard error
    // only, never in a box.
    void readOnlySettingsAreToldWithoutABox() {
        Fixture f;
        f.write(kToday, items(3));
        const QString ini = QString::fromStdString(f.state.settingsFile());
        tdtest::writeBytes(ini, "[NOTE INITIALIZE]\r\nNote Size=-1\r\n");
        // From here on the file can be read but not written, so the save at closing fails.
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner));
        td::recordShownMessages(true);
        td::clearShownMessages();
        td::queueMessageAnswer(td::MsgAnswer::ok); // a box, were one shown, would not wait
        td::reportSaveFailures();
        td::frm_overview& w = f.open(kToday, false);
        QSignalSpy closed(&w, &td::frm_overview::closed);
        // The click changes the note size from -1 to 0, so a save that did get through would show
        // in the file, which must still say -1 at the end.
        f.click("cmd_textSize");
        QCOMPARE(control<td::Button3D>(&w, "cmd_textSize")->text(), QStringLiteral("Contract"));
        f.click("cmd_exitOverview");
        QCOMPARE(closed.count(), 1);
        QCoreApplication::processEvents(); // where a box would come
        // The reporter is taken off and the messages are copied before the checks, since a failing
        // check returns at once and would leave both to the next case.
        td::setSaveFailureReporter(nullptr);
        const QStringList shown = td::shownMessages();
        // Each call uses up one waiting answer, so the unused one does not reach a later case.
        // These calls may be recorded themselves, hence the copy before the loop and the clearing
        // after it.
        while (td::queuedMessageAnswers() > 0)
            (void)td::showMessage(nullptr, "", td::MsgButtons::ok, td::MsgIcon::information);
        td::clearShownMessages();
        td::recordShownMessages(false);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" | ")));
        QCOMPARE(tdtest::readBytes(ini), QByteArray("[NOTE INITIALIZE]\r\nNote Size=-1\r\n"));
    }

    void wallpaperWritesTheScreensSize() {
        // No desktop here takes the picture: each making tells so.
        td::recordShownMessages(true);
        // One answer for each of the two makings, as each raises a box.
        td::queueMessageAnswer(td::MsgAnswer::ok);
        td::queueMessageAnswer(td::MsgAnswer::ok);
        Fixture f;
        f.write(kToday, items(3));
        td::frm_overview& w = f.open(kToday, false);
        const QString path = f.dir.filePath(QStringLiteral("WP.bmp"));
        w.makeWallpaper();
        QImage first(path, "BMP");
        QVERIFY(!first.isNull());
        QCOMPARE(first.size(), w.screen()->geometry().size());
        // The time is kept as a value and a new QFileInfo is made after the second picture, so the
        // comparison does not rest on a cached time.
        const QDateTime firstTime = QFileInfo(path).lastModified();
        QVERIFY(!control<td::Panel3D>(&w, "ssp_wpHeader")->isVisible());
        QVERIFY(!control<td::Panel3D>(&w, "ssp_wpTitle")->isVisible());
        // Sets the two writings apart, because the check asks for a strictly later time.
        QTest::qWait(20);
        w.makeWallpaper();
        QVERIFY(QFileInfo(path).lastModified() > firstTime);
        td::recordShownMessages(false);
    }

    // The desktop's answer to the picture: a setter that works says nothing,
    // one that fails (or none at all) is told once, naming where the picture is.
    void wallpaperRefusedIsTold_data() {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<int>("setterStatus"); // -1: no setter program at all
        QTest::addColumn<bool>("told");
        QTest::newRow("no desktop setting, no root-window tool") << QByteArray() << -1 << true;
        QTest::newRow("GNOME without gsettings") << QByteArray("GNOME") << -1 << true;
        QTest::newRow("GNOME, gsettings fails") << QByteArray("GNOME") << 1 << true;
        QTest::newRow("GNOME, gsettings works") << QByteArray("GNOME") << 0 << false;
    }
    void wallpaperRefusedIsTold() {
        QFETCH(QByteArray, desktop);
        QFETCH(int, setterStatus);
        QFETCH(bool, told);
        QTemporaryDir tools;
        if (setterStatus >= 0) {
            const QString gsettings = tools.filePath(QStringLiteral("gsettings"));
            // The shell is named by its full path and exit is built into it, so the script runs
            // although PATH holds nothing but the tools folder.
            tdtest::writeBytes(gsettings,
                               "#!/bin/sh\nexit " + QByteArray::number(setterStatus) + "\n");
            QFile::setPermissions(gsettings,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only the tools of the test, on the desktop of the row, until the row ends.
        struct Environment {
            // The members read the old values as the object is made, before the lines below it
            // change them. The destructor puts them back on every way out, a failed check
            // included. The fixture comes later and so goes first, which keeps its window within
            // the test's environment to the end.
            QByteArray path = qgetenv("PATH");
            QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
            ~Environment() {
                qputenv("PATH", path);
                qputenv("XDG_CURRENT_DESKTOP", desktop);
                td::recordShownMessages(false);
            }
        } restore;
        qputenv("PATH", tools.path().toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        td::recordShownMessages(true);
        td::clearShownMessages();
        if (told)
            td::queueMessageAnswer(td::MsgAnswer::ok);

        Fixture f;
        f.write(kToday, items(1));
        td::frm_overview& w = f.open(kToday, false);
        auto* setter = w.findChild<td::WallpaperSetter*>();
        QVERIFY(setter);
        // The spy is set before the picture is made, so an early end of the setter cannot be
        // missed.
        QSignalSpy finished(setter, &td::WallpaperSetter::finished);
        w.makeWallpaper();
        QTRY_COMPARE(finished.count(), 1);
        // Gives a box that follows the signal its turn before the messages are counted.
        QCoreApplication::processEvents();
        const QString path = f.dir.filePath(QStringLiteral("WP.bmp"));
        // The picture is on disk in every row, whatever the desktop answered, so the path in the
        // message leads to a real file.
        QVERIFY(QFile::exists(path));
        if (told) {
            QCOMPARE(td::shownMessages().size(), 1);
            QVERIFY2(td::shownMessages().at(0).endsWith("\r\r" + path),
                     qPrintable(td::shownMessages().at(0)));
            QVERIFY(td::shownMessages().at(0).contains("did not take"));
        } else {
            QCOMPARE(td::shownMessages(), QStringList());
        }
        // An answer was queued only where a box is expected, so an empty queue confirms that the
        // box came there.
        QCOMPARE(td::queuedMessageAnswers(), 0);
    }
};

QTEST_MAIN(OverviewWindowTest)
#include "overview_window_test.moc"
