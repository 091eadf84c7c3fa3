// The help window (its topics, its place, keeping its topic while open) and
// the about window (version, place over the calendar's grid, OK).
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "help/frm_about.h"
#include "help/frm_help.h"
#include "help/help_texts.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "state/version.h"
#include "support/gui_support.h"

using namespace td;

namespace {

// toPlainText gives line breaks as a bare "\n", so whatever is compared with this must have its CR
// LF pairs folded first.
QString shownText(const frm_help& window) {
    return tdtest::control<QPlainTextEdit>(&window, "Text1")->toPlainText();
}

// The whole primary screen, not its available area, so space kept by a desktop panel or taskbar
// counts as part of it.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

// Each test builds its own window, and its own AppState where help is concerned, so no topic or
// position carries over from one test to the next. A slot ending in _data fills the table for the
// slot it is named after, which Qt Test then runs once per row.
class HelpWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void eachTopicGivesItsTitleAndText_data();
    void eachTopicGivesItsTitleAndText();
    void opensAtTheTopRightCorner();
    void keepsItsTopicUntilClosed();
    void aboutShowsTheVersionOnceActive();
    void aboutLiesOverTheCalendarsGrid();
    void aboutClosesWithOk();
    void helpFromTheKeyboard_data();
    void helpFromTheKeyboard();
    void aboutFromTheKeyboard_data();
    void aboutFromTheKeyboard();
};

void HelpWindowsTest::eachTopicGivesItsTitleAndText_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opening");
    QTest::newRow("scheduler") << 1 << "Help for Scheduler"
                               << "Choosing a day to schedule.\n\n1. Select a day";
    QTest::newRow("pictures") << 3 << "Help for Picture Options"
                              << "1. Start by selecting one of the options.\n\n   ( ) Use";
    QTest::newRow("to do") << 4 << "Help for To Do List"
                           << "ADDING ITEMS TO THE TO DO LIST.\n\n1. Click the -->";
    // A number that is no topic leaves the design's title and no text.
    QTest::newRow("none") << 2 << "Picture Options Help"
                          << "";
}

void HelpWindowsTest::eachTopicGivesItsTitleAndText() {
    QFETCH(int, topic);
    QFETCH(QString, title);
    QFETCH(QString, opening);
    AppState state;
    // Set before the window is built: the title and text are checked without showing it, so the
    // constructor itself must take the topic from the state.
    state.helpTopic = topic;
    frm_help window(state);
    QCOMPARE(window.windowTitle(), title);
    const QString text = shownText(window);
    QVERIFY2(text.startsWith(opening), qPrintable(text.left(80)));
    // Every CR LF of the topic is one line break of the box, nothing else.
    const std::string bytes = helpText(topic);
    // The byte count is passed along, so the whole topic is converted rather than the part before
    // a zero byte. As an example, "schedule.\r\n\r\n1." becomes "schedule.\n\n1.", the form the
    // box returns.
    QCOMPARE(text, QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))
                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The replacement touches only CR LF pairs, so a lone CR present on both sides would pass the
    // comparison above; this catches it.
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

void HelpWindowsTest::opensAtTheTopRightCorner() {
    AppState state;
    state.helpTopic = kHelpForScheduler;
    frm_help window(state);
    window.show();
    // The frame's size is the window manager's and is settled only once the window is on the
    // screen, so the outer rectangle is read after the exposure and the pending events.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QRect outer = window.frameGeometry();
    QCOMPARE(outer.top(), screenArea().top());
    // QRect::right() is left + width - 1, so a 1920 pixel screen starting at 0 gives 1919. Both
    // sides count that way, and the frame must end on the screen's last column.
    QCOMPARE(outer.right(), screenArea().right());
    // Moved by the user and shown again after its close box: the corner again.
    window.move(40, 200);
    // Closing only hides this window, which lives on the stack. A plain show would return it to
    // where it was moved, so the corner has to be worked out again on each opening.
    window.close();
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().topRight(), screenArea().topRight());
}

void HelpWindowsTest::keepsItsTopicUntilClosed() {
    AppState state;
    state.helpTopic = kHelpForScheduler;
    frm_help window(state);
    QSignalSpy closed(&window, &frm_help::closed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The To Do window's help while the calendar's is open: brought forward only.
    state.helpTopic = kHelpForToDo;
    // The window is already visible, so this show opens nothing anew and the changed helpTopic
    // must go unread.
    window.show();
    window.raise();
    QCOMPARE(window.windowTitle(), QStringLiteral("Help for Scheduler"));
    QVERIFY(shownText(window).startsWith(QStringLiteral("Choosing a day")));

    // Closed and opened again from the To Do window: the To Do help.
    window.close();
    QCOMPARE(closed.count(), 1);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Help for To Do List"));
    QVERIFY(shownText(window).startsWith(QStringLiteral("ADDING ITEMS")));
    // Asks the window for the topic it holds, which may differ from state.helpTopic while it stays
    // open.
    QCOMPARE(window.topic(), kHelpForToDo);
}

void HelpWindowsTest::aboutShowsTheVersionOnceActive() {
    frm_about window;
    auto* version = tdtest::control<QLabel>(&window, "lbl_version");
    // The literal pins the constant as well as the label, so a new version number has to be
    // changed here too.
    QCOMPARE(version->text(), QStringLiteral("Ver 1.0.65"));
    QCOMPARE(version->text(), QString::fromLatin1(kVersionText));
    // isVisible would be false for any child of an unshown window. isVisibleTo asks whether the
    // label would appear with its window, so false means it was itself hidden until then.
    QVERIFY(!version->isVisibleTo(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(version->isVisible());
    QCOMPARE(controlCaption(tdtest::control<QWidget>(&window, "fxs_aboutTitle")),
             QStringLiteral("Tallyday"));
}

void HelpWindowsTest::aboutLiesOverTheCalendarsGrid() {
    // A stand-in for the calendar window: the grid's panel inside another panel.
    QWidget calendar;
    calendar.setGeometry(100, 80, 600, 500);
    auto* outerPanel = new QWidget(&calendar);
    outerPanel->setGeometry(10, 20, 400, 400);
    auto* grid = new QWidget(outerPanel);
    // The panels here are plain widgets, so apart from nesting this name is what marks out the
    // grid.
    grid->setObjectName(QStringLiteral("ssp_daysOfWeekHolder"));
    grid->setGeometry(30, 150, 300, 200);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));

    // Built after the calendar is exposed, because its place is measured from the calendar's
    // frame. The window is never shown, so the constructor must do the placing. At 15 twips to the
    // pixel, 60 and 600 give 4 and 40, which puts it (44, 210) from the calendar's corner.
    frm_about window(&calendar);
    // The calendar's corner + the panel's offset (40, 170) + 60 and 600 twips.
    QCOMPARE(window.frameGeometry().topLeft(),
             calendar.frameGeometry().topLeft() + QPoint(40 + 4, 170 + 40));

    // Without a grid to lie over, it is centred.
    QWidget plain;
    frm_about centred(&plain);
    // Centres are whole pixels, so an odd difference in widths can leave them one apart. Only the
    // horizontal centre is checked.
    QVERIFY(qAbs(centred.geometry().center().x() - screenArea().center().x()) <= 1);
}

void HelpWindowsTest::aboutClosesWithOk() {
    frm_about window;
    QSignalSpy closed(&window, &frm_about::closed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(tdtest::control<QPushButton>(&window, "cmd_OK"), Qt::LeftButton);
    // Checked with no wait: the click must have closed the window by the time mouseClick returns.
    QVERIFY(!window.isVisible());
    QCOMPARE(closed.count(), 1);
}

void HelpWindowsTest::helpFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("closed");
    QTest::newRow("page down scrolls the text") << int(Qt::Key_PageDown) << true << false;
    QTest::newRow("down scrolls a line") << int(Qt::Key_Down) << true << false;
    QTest::newRow("escape closes as the close box does") << int(Qt::Key_Escape) << false << true;
}

void HelpWindowsTest::helpFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(bool, scrolled);
    QFETCH(bool, closed);
    AppState state;
    state.helpTopic = kHelpForScheduler;
    frm_help window(state);
    QSignalSpy closings(&window, &frm_help::closed);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* text = tdtest::control<QPlainTextEdit>(&window, "Text1");
    // Key presses go to the widget with the focus, so the scrolling keys need the text box to have
    // it.
    text->setFocus();
    const QKeyCombination pressed = QKeyCombination::fromCombined(key);
    tdtest::pressKeys(&window, {{pressed.key(), pressed.keyboardModifiers()}});
    // A fresh box starts at scroll position 0, so any value above that means the key moved the
    // text; Escape must leave it at 0.
    QCOMPARE(text->verticalScrollBar()->value() > 0, scrolled);
    QCOMPARE(closings.count(), closed ? 1 : 0);
    QCOMPARE(window.isVisible(), !closed);
}

void HelpWindowsTest::aboutFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closed");
    QTest::newRow("enter is ok") << int(Qt::Key_Return) << true;
    QTest::newRow("space is ok") << int(Qt::Key_Space) << true;
    // Key and modifier share one int, the modifier in the high bits, so a single column can hold
    // the shortcut; fromCombined splits them again in the test.
    QTest::newRow("alt o is ok") << int(Qt::Key_O | Qt::AltModifier) << true;
    QTest::newRow("escape is ok") << int(Qt::Key_Escape) << true;
    QTest::newRow("another key") << int(Qt::Key_A) << false;
}

void HelpWindowsTest::aboutFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(bool, closed);
    frm_about window;
    QSignalSpy closings(&window, &frm_about::closed);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The window comes with the focus on OK.
    QCOMPARE(QApplication::focusWidget(), tdtest::control<QWidget>(&window, "cmd_OK"));
    const QKeyCombination pressed = QKeyCombination::fromCombined(key);
    tdtest::pressKeys(&window, {{pressed.key(), pressed.keyboardModifiers()}});
    // Exactly one signal for a closing key, so a key handled both by the button and by the window
    // would fail here.
    QCOMPARE(closings.count(), closed ? 1 : 0);
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(HelpWindowsTest)
#include "help_windows_test.moc"
