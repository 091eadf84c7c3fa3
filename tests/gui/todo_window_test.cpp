// Tests of the To Do window driven through its named controls: read-only past
// lists, editable future lists, the day slider's lengths, a full list, deleting
// and swapping, the full text after the pointer's rest, edits lost on
// switching windows, a carry-over seen on opening, quotes and long texts; and
// of the small calendar clock: its place, its month, six rows, hover texts and
// the clock.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "events/event_files.h"
#include "help/help_texts.h"
#include "model/dates.h"
#include "platform/message_box.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"
#include "smallcal/frm_genCalendar.h"
#include "state/app_state.h"
#include "support/case_table.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"
#include "todo/frm_toDo.h"
#include "todo/todo_editing.h"

using tdtest::control;
using tdtest::readBytes;
using tdtest::writeBytes;

namespace {

const int kToday = td::dateSerial(2026, 3, 11); // a Wednesday

// A data folder with the window's sounds, an AppState over it and the
// program's clock at noon of kToday.
struct Fixture : tdtest::ProgramFolder {
    // The base makes the folder, its data folder and the state first; the clock then takes over
    // before any window exists, so a window opened later finds noon of kToday as the present.
    Fixture() : ProgramFolder(true), clock(kToday, 12, 0) {
        for (const char* name : {"enter.wav", "Error.wav"})
            addSound(name, 50);
    }
    // A day's files share its date serial as their name and differ by extension, so kToday - 1
    // names the files of the day before.
    QString dataFile(int date, const char* ext) const {
        return dir.filePath(QStringLiteral("data/%1%2").arg(date).arg(ext));
    }
    // The .dta holds the texts and the .cbd the checked places, one number to a line with a space
    // before it: " 2\r\n" checks place 2. Leaving checks out still writes a .cbd, of 0 bytes. Call
    // it before open() for the list the window is to load at the start.
    void writeList(int date, const QByteArray& items, const QByteArray& checks = {}) {
        writeBytes(dataFile(date, ".dta"), items);
        writeBytes(dataFile(date, ".cbd"), checks);
    }
    // Opens the window and waits until it has become active.
    td::frm_toDo& open() {
        // The new window is built before the assignment deletes an older one, so a test that opens
        // twice resets window first. The wait below is for the window to be exposed, which is not
        // yet the keyboard's focus: tests that need that wait for the active window themselves.
        window = std::make_unique<td::frm_toDo>(state);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the To Do window was not shown");
        window->restTimer().stop(); // the tests tick the pointer's rest by hand
        return *window;
    }

    // Declared before the window so that it outlives it: the window is destroyed first, then the
    // clock, and the base's state and folder last.
    tdtest::TestClock clock;
    std::unique_ptr<td::frm_toDo> window;
};

// The bytes of a .dta with these texts: each in double quotes and ended by CR LF, so a text of one
// letter takes 5 bytes. The texts must be Latin-1; doubleQuoteKeptWhole spells out its bytes by
// hand because curly quotes are not.
QByteArray entries(const QStringList& texts) {
    QByteArray out;
    for (const QString& t : texts)
        out += '"' + t.toLatin1() + "\"\r\n";
    return out;
}

// Both ends are included: numbered(1, 31) fills every place of a list, and numbered(4, 30) has 27
// texts.
QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("Item %1").arg(i);
    return out;
}

// Places count from 1 to td::kToDoPlaces, here and in the helpers below; a place without its
// control stops the run inside control().
td::CaptionShape* item(const QWidget& w, int place) {
    return control<td::CaptionShape>(&w, td::indexedName("fxs_toDo", place));
}
QCheckBox* check(const QWidget& w, int place) {
    return control<QCheckBox>(&w, td::indexedName("chb_toDo", place));
}
QLabel* dragArrow(const QWidget& w, int place) {
    return control<QLabel>(&w, td::indexedName("img_toDoDrag", place));
}
QPlainTextEdit* input(const QWidget& w) {
    return control<QPlainTextEdit>(&w, "txt_inputToDo");
}
QWidget* panel(const QWidget& w, const char* name) {
    return control<QWidget>(&w, name);
}
// The caption of the info panel, where the window's hints for the control under the pointer
// appear.
QString hint(const QWidget& w) {
    return control<td::Panel3D>(&w, "ssp_todoInfo")->caption();
}
void click(const QWidget& w, const QString& name) {
    QTest::mouseClick(control<QWidget>(&w, name), Qt::LeftButton);
}
// The sound the window played last, by name; empty when none since the last call.
QString lastSound(td::frm_toDo& w) {
    // Reading also clears the player's file, so a sound counts once and the same sound played
    // again is still noticed. Call it before an action to drop what earlier steps played. The name
    // is lowered, so "Error.wav" is compared as "error.wav".
    const QString name = QFileInfo(w.player().file()).fileName().toLower();
    w.player().setFile(QString());
    return name;
}
// "-->", the text, the down arrow.
void addItem(td::frm_toDo& w, const QString& text) {
    // The first button readies the input box and the second adds its text. The text is set in one
    // go, without key events; a test of typing has to send the keys itself.
    click(w, "ssc_ToDo(0)");
    input(w)->setPlainText(text);
    click(w, "ssc_ToDo(1)");
}
// QScrollBar holds the value within its range and signals only a real change, so setting the value
// it already has makes the window do nothing.
void moveSlider(const QWidget& w, const char* name, int value) {
    control<QScrollBar>(&w, name)->setValue(value);
}
// The day goes last because its slider's range follows the year and month: a 31 set while a month
// of 30 days is shown would be cut to 30. The window may pass through other dates on the way, one
// for each slider that changes.
void showDate(const QWidget& w, int date) {
    const td::CivilDate d = td::civilFromSerial(date);
    moveSlider(w, "hsc_toDoYear", d.year);
    moveSlider(w, "hsc_toDoMonth", d.month);
    moveSlider(w, "hsc_toDoDay", d.day);
}
// The press goes to the arrow and the release straight to the target's centre, with no moves
// between them.
void dragOnto(const QWidget& w, int from, QWidget* target) {
    QTest::mousePress(dragArrow(w, from), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

} // namespace

// Each test builds a Fixture of its own, so files, state and clock do not pass from one to the
// next. The recorded messages are shared by the whole program, which is why init() clears them.
class ToDoWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row, so a test that compares
    // shownMessages() sees only its own.
    void init() {
        td::recordShownMessages(true);
        td::clearShownMessages();
    }

    void opensOnTodayWithItsControls();
    void pastListIsReadOnly();
    void futureListIsEditableWithoutListOptions();
    void eachStateEnablesItsControls_data();
    void eachStateEnablesItsControls();
    void daySliderLengths_data();
    void daySliderLengths();
    void monthChangeClampsTheDayBeforeLoading();
    void thirtyFirstAndThirtySecondItems();
    void deleteInAFullListMovesUp();
    void swapByDragAndItsRefusals();
    void checkMarksSavedAtOnceAndRefusedOnEmptyPlaces();
    void fullTextAfterRestOnlyForItemsThatDoNotFit();
    void rowControlHintsStayWhileThePointerMoves();
    void disabledCheckBoxesShowTheirPlaceNumbers();
    void editLostOnSwitchingWindows();
    void emptiedEditDropsTheItem();
    void carryOverArrivesOnOpening();
    void doubleQuoteKeptWhole();
    void anyTextLengthIsHandled();
    void deleteThisList();
    void listOptionsStoreTheOption();
    void theWindowFromTheKeyboard_data();
    void theWindowFromTheKeyboard();
    void f1AsksForTheKeysPage();

    void smallCalendarPlaceRemembered();
    void smallCalendarFollowsToDoMonth();
    void smallCalendarSixRowsAndMarks();
    void smallCalendarClock();
};

// The list is written before the window opens, so that its caption shows the opening itself loads
// today's file.
void ToDoWindowTest::opensOnTodayWithItsControls() {
    Fixture fx;
    fx.writeList(kToday, entries({"Water plants"}));
    td::frm_toDo& w = fx.open();
    QCOMPARE(w.windowTitle(), QString("To Do List"));
    QCOMPARE(w.size(), td::twipsSize(9000, 6345));
    QCOMPARE(control<td::CaptionShape>(&w, "fxs_today")->caption(), QString("Mar 11, 2026"));
    QCOMPARE(input(w)->toPlainText(), QString(td::kToDoPrompt));
    QCOMPARE(item(w, 1)->caption(), QString("Water plants"));
    QCOMPARE(check(w, 31)->text(), QString("31."));
    QVERIFY(fx.state.toDo.toDoReady);
    QVERIFY(!w.listLocked());
    QVERIFY(control<QWidget>(&w, "ssc_toDoOptons")->isEnabled());
    for (const char* name : {"ssp_editDelete", "ssp_fullText", "ssp_toDoListOptions"})
        QVERIFY2(!panel(w, name)->isVisible(), name);
    // Every place fits inside the window.
    for (int place = 1; place <= td::kToDoPlaces; ++place) {
        // The arrow's own position is relative to its parent, so its corner is mapped to the
        // window's coordinates before the rectangles are compared.
        const QRect r(dragArrow(w, place)->mapTo(&w, QPoint(0, 0)), dragArrow(w, place)->size());
        QVERIFY(w.rect().contains(r));
    }
}

// Shows yesterday's list, tries a click and a drag on it, and expects an error sound, no panel and
// a .dta with the same bytes as before.
void ToDoWindowTest::pastListIsReadOnly() {
    Fixture fx;
    const QByteArray items = entries({"Old one", "Old two"});
    fx.writeList(kToday - 1, items, " 2\r\n");
    td::frm_toDo& w = fx.open();
    showDate(w, kToday - 1);
    QCOMPARE(item(w, 2)->caption(), QString("Old two"));
    QVERIFY(check(w, 2)->isChecked());
    QVERIFY(w.listLocked());
    for (QWidget* c : {static_cast<QWidget*>(input(w)), static_cast<QWidget*>(check(w, 1)),
                       static_cast<QWidget*>(dragArrow(w, 1)), control<QWidget>(&w, "ssc_ToDo(1)"),
                       control<QWidget>(&w, "ssc_delete"), control<QWidget>(&w, "ssc_toDoOptons")})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    // Drops whatever opening the window and moving the sliders played, so the next sound read
    // belongs to the click.
    lastSound(w);
    QTest::mouseClick(item(w, 1), Qt::LeftButton);
    QCOMPARE(lastSound(w), QString("error.wav"));
    QVERIFY(!panel(w, "ssp_editDelete")->isVisible());
    // The arrow is disabled on a past day, so the drag must leave both the captions and the file
    // as they were.
    dragOnto(w, 1, item(w, 2));
    QCOMPARE(item(w, 1)->caption(), QString("Old one"));
    QCOMPARE(readBytes(fx.dataFile(kToday - 1, ".dta")), items);
    QVERIFY(!QFile::exists(fx.dataFile(kToday - 1, ".drk")));
}

// A later day's list takes new items and marks as today's does, but its List Options button stays
// disabled, even after an addition has frozen and thawed the window.
void ToDoWindowTest::futureListIsEditableWithoutListOptions() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    showDate(w, kToday + 3);
    QVERIFY(!w.listLocked());
    QVERIFY(!control<QWidget>(&w, "ssc_toDoOptons")->isEnabled());
    addItem(w, "Future one");
    addItem(w, "Future two");
    // The mark reaches the .cbd with the click itself; no further step saves it.
    QTest::mouseClick(check(w, 2), Qt::LeftButton);
    QCOMPARE(readBytes(fx.dataFile(kToday + 3, ".dta")), entries({"Future one", "Future two"}));
    QCOMPARE(readBytes(fx.dataFile(kToday + 3, ".cbd")), QByteArray(" 2\r\n"));
    // Today's list has its unchecked items written to a .drk as well. A later day's list gets
    // none, although "Future one" is unchecked here.
    QVERIFY(!QFile::exists(fx.dataFile(kToday + 3, ".drk")));
    // Adding thawed the window; List Options still belongs to today's list only.
    QVERIFY(!control<QWidget>(&w, "ssc_toDoOptons")->isEnabled());
    QVERIFY(control<QWidget>(&w, "hsc_toDoDay")->isEnabled());
    click(w, "ssc_button"); // Today
    QCOMPARE(control<td::CaptionShape>(&w, "fxs_today")->caption(), QString("Mar 11, 2026"));
    QVERIFY(control<QWidget>(&w, "ssc_toDoOptons")->isEnabled());
}

void ToDoWindowTest::eachStateEnablesItsControls_data() {
    // The list's day, whether an item's edit panel is up, and which controls
    // are enabled then: the list's own (drag arrow, check box, "Calendar",
    // delete, the first input button), List Options, the input (second input
    // button and box), the date strip (its button, sliders and help), Exit.
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QList<bool>>("enabled");
    using L = QList<bool>;
    // The five flags are matched by position with the five groups in the test below, so a group
    // added, dropped or moved there needs the same change in each row here.
    QTest::newRow("today's list") << kToday << false << L{true, true, true, true, true};
    QTest::newRow("a later list") << kToday + 2 << false << L{true, false, true, true, true};
    QTest::newRow("a past list, read only")
        << kToday - 1 << false << L{false, false, false, true, true};
    QTest::newRow("an item's panel up") << kToday << true << L{false, false, true, false, true};
}

void ToDoWindowTest::eachStateEnablesItsControls() {
    QFETCH(int, day);
    QFETCH(bool, panel);
    QFETCH(QList<bool>, enabled);
    Fixture fx;
    fx.writeList(day, entries({"One"}));
    td::frm_toDo& w = fx.open();
    // The window opens on today, so only the other days need the sliders.
    if (day != kToday)
        showDate(w, day);
    if (panel) {
        QTest::mouseClick(item(w, 1), Qt::LeftButton);
        // The leading :: is needed because the fetched bool named panel hides the helper function
        // of that name.
        QVERIFY(::panel(w, "ssp_editDelete")->isVisible());
    }
    // In the order of the rows' flags. All the controls of a group must agree with its one flag; a
    // failure gives the name of the control that does not.
    const QList<QList<QWidget*>> groups = {
        {dragArrow(w, 1), check(w, 1), control<QWidget>(&w, "ssc_calendar"),
         control<QWidget>(&w, "ssc_delete"), control<QWidget>(&w, "ssc_ToDo(0)")},
        {control<QWidget>(&w, "ssc_toDoOptons")},
        {control<QWidget>(&w, "ssc_ToDo(1)"), input(w)},
        {control<QWidget>(&w, "ssc_button"), control<QWidget>(&w, "hsc_toDoDay"),
         control<QWidget>(&w, "hsc_toDoMonth"), control<QWidget>(&w, "hsc_toDoYear"),
         control<QWidget>(&w, "ssc_help")},
        {control<QWidget>(&w, "cmd_exit")}};
    for (int g = 0; g < groups.size(); ++g)
        for (QWidget* c : groups[g])
            QVERIFY2(c->isEnabled() == enabled[g], qPrintable(c->objectName()));
}

// February 1900 is expected to have 29 days, where the Gregorian rule gives 28 (divisible by 100
// but not by 400). A slider length taken from QDate would fail that row. February 2000 has 29 by
// either count.
void ToDoWindowTest::daySliderLengths_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February 1996") << 1996 << 2 << 29;
    QTest::newRow("February 2000") << 2000 << 2 << 29;
    QTest::newRow("February 1900") << 1900 << 2 << 29;
    QTest::newRow("February 1997") << 1997 << 2 << 28;
    QTest::newRow("April 2026") << 2026 << 4 << 30;
    QTest::newRow("December 2097") << 2097 << 12 << 31;
}

void ToDoWindowTest::daySliderLengths() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    Fixture fx;
    td::frm_toDo& w = fx.open();
    // Both orders: the month first, and the year changed while the month is shown.
    moveSlider(w, "hsc_toDoMonth", month);
    // The window opens in 2026, so for the row of February 1996 the day slider first gets 28 days;
    // the change of year alone must then bring it to 29.
    moveSlider(w, "hsc_toDoYear", year);
    QCOMPARE(control<QScrollBar>(&w, "hsc_toDoDay")->maximum(), days);
    // January is a stop on the way: setting the month already shown would signal nothing, and the
    // length would not be worked out again. This time the year is in place before the month
    // changes.
    moveSlider(w, "hsc_toDoMonth", 1);
    moveSlider(w, "hsc_toDoMonth", month);
    QCOMPARE(control<QScrollBar>(&w, "hsc_toDoDay")->maximum(), days);
}

// March has 31 days and April 30, so moving from 31 March to April must first bring the day to 30
// and then load. Loading with day 31 still set would mean the date after 30 April, which is 1 May.
void ToDoWindowTest::monthChangeClampsTheDayBeforeLoading() {
    Fixture fx;
    fx.writeList(td::dateSerial(2026, 4, 30), entries({"Last of April"}));
    td::frm_toDo& w = fx.open();
    moveSlider(w, "hsc_toDoDay", 31);
    moveSlider(w, "hsc_toDoMonth", 4);
    QCOMPARE(control<td::CaptionShape>(&w, "fxs_today")->caption(), QString("Apr 30, 2026"));
    QCOMPARE(item(w, 1)->caption(), QString("Last of April"));
    // No list was made for the day April lacks (1 May).
    QVERIFY(!QFile::exists(fx.dataFile(td::dateSerial(2026, 5, 1), ".dta")));
}

// The 31st item takes the last free place. One more is not refused: it replaces the item in place
// 31, on the screen and in the file, and the other thirty stay.
void ToDoWindowTest::thirtyFirstAndThirtySecondItems() {
    Fixture fx;
    fx.writeList(kToday, entries(numbered(1, 30)));
    td::frm_toDo& w = fx.open();
    addItem(w, "Item 31");
    QCOMPARE(item(w, 31)->caption(), QString("Item 31"));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries(numbered(1, 31)));
    // Checks the item about to be replaced, so that a mark left behind for its successor would be
    // seen below.
    QTest::mouseClick(check(w, 31), Qt::LeftButton);
    addItem(w, "Item 32");
    QCOMPARE(item(w, 31)->caption(), QString("Item 32"));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries(numbered(1, 30) << "Item 32"));
    // The new item is not the done one it replaced.
    QVERIFY(!check(w, 31)->isChecked());
    // Place 31 had the only mark, so the .cbd is now empty.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray());
}

// Deleting place 2 of a full list moves every later item up one place with its mark: the marks of
// places 3 and 31 end at 2 and 30, and place 31 is left empty and unchecked.
void ToDoWindowTest::deleteInAFullListMovesUp() {
    Fixture fx;
    fx.writeList(kToday, entries(numbered(1, 31)), " 3\r\n 31\r\n");
    td::frm_toDo& w = fx.open();
    QTest::mouseClick(item(w, 2), Qt::LeftButton);
    QVERIFY(panel(w, "ssp_editDelete")->isVisible());
    QCOMPARE(hint(w), QString("Choose Edit or Delete."));
    QVERIFY(!control<QWidget>(&w, "hsc_toDoDay")->isEnabled()); // frozen
    // Button 0 of this panel is Edit and button 1 is Delete.
    click(w, "ssc_editDelete(1)");
    QVERIFY(!panel(w, "ssp_editDelete")->isVisible());
    QCOMPARE(item(w, 2)->caption(), QString("Item 3"));
    QVERIFY(check(w, 2)->isChecked());
    QCOMPARE(item(w, 30)->caption(), QString("Item 31"));
    QVERIFY(check(w, 30)->isChecked());
    QCOMPARE(item(w, 31)->caption(), QString());
    QVERIFY(!check(w, 31)->isChecked());
    QStringList left = numbered(1, 31);
    // The list counts from 0, so index 1 is the item of place 2.
    left.removeAt(1);
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries(left));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 2\r\n 30\r\n"));
    // The unchecked items only: of the 30 left, "Item 3" and "Item 31" are checked, which leaves
    // "Item 1" and "Item 4" to "Item 30", 28 in all.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".drk")),
             entries(numbered(1, 31).mid(0, 1) + numbered(4, 30)));
    QVERIFY(control<QWidget>(&w, "hsc_toDoDay")->isEnabled()); // thawed
}

// Three drags that must be refused come first, each with the error sound, then one that swaps
// places 1 and 3.
void ToDoWindowTest::swapByDragAndItsRefusals() {
    Fixture fx;
    const QByteArray items = entries({"First", "Second", "Third"});
    fx.writeList(kToday, items, " 1\r\n");
    td::frm_toDo& w = fx.open();
    lastSound(w);
    dragOnto(w, 1, item(w, 1)); // onto itself
    QCOMPARE(lastSound(w), QString("error.wav"));
    dragOnto(w, 1, dragArrow(w, 5)); // onto an empty place
    QCOMPARE(lastSound(w), QString("error.wav"));
    dragOnto(w, 4, item(w, 2)); // from an empty place
    QCOMPARE(lastSound(w), QString("error.wav"));
    // One comparison covers the three refusals, as any of them that had saved a swap would have
    // changed the bytes.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), items);
    // Releasing on another place's arrow counts as releasing on that place, just as on its item.
    dragOnto(w, 1, dragArrow(w, 3));
    // The sounds of the refusals were read and cleared above, so an empty name means the swap
    // played none.
    QCOMPARE(lastSound(w), QString());
    QCOMPARE(item(w, 1)->caption(), QString("Third"));
    QCOMPARE(item(w, 3)->caption(), QString("First"));
    // The mark belongs to the item and not to the place: "First" takes it along to place 3.
    QVERIFY(check(w, 3)->isChecked() && !check(w, 1)->isChecked());
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries({"Third", "Second", "First"}));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 3\r\n"));
    // In the order after the swap, and without "First", which is checked.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".drk")), entries({"Third", "Second"}));
}

void ToDoWindowTest::checkMarksSavedAtOnceAndRefusedOnEmptyPlaces() {
    Fixture fx;
    fx.writeList(kToday, entries({"A", "B"}));
    td::frm_toDo& w = fx.open();
    QTest::mouseClick(check(w, 2), Qt::LeftButton);
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 2\r\n"));
    // Each click on a mark writes the .drk again too: "B" is now done, so only "A" is left in it.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".drk")), entries({"A"}));
    lastSound(w);
    // Place 3 has no item. A plain QCheckBox would keep the mark from this click; here it must end
    // unchecked, with the .cbd as it was.
    QTest::mouseClick(check(w, 3), Qt::LeftButton);
    QCOMPARE(lastSound(w), QString("error.wav"));
    QVERIFY(!check(w, 3)->isChecked());
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 2\r\n"));
}

// The first item is too long for its box, the second fits, and the third is short but has two
// lines, which do not fit either. Only the first and third may bring up the full text.
void ToDoWindowTest::fullTextAfterRestOnlyForItemsThatDoNotFit() {
    Fixture fx;
    const QString longText = QStringLiteral("A long item that can never fit in its small box, "
                                            "so the whole of it shows beside it");
    fx.writeList(kToday, entries({longText, "Short", "Two\r\nlines"}));
    td::frm_toDo& w = fx.open();
    QWidget* fullText = panel(w, "ssp_fullText");
    auto* box = control<QPlainTextEdit>(&w, "txt_fullText");
    struct Case {
        int place;
        bool shows;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}}) {
        // One move enters the item and one goes on within it. The rest is then counted by the
        // calls of restTick(), as open() stopped the timer.
        QTest::mouseMove(item(w, c.place), QPoint(10, 5));
        QTest::mouseMove(item(w, c.place), QPoint(12, 5));
        if (c.place == 2)
            QCOMPARE(hint(w), QString("Left click to Edit or Delete."));
        else
            QCOMPARE(hint(w),
                     QString("Left click to Edit or Delete, right click to for complete text."));
        // Fifteen ticks make the 1.5 seconds, so each stands for a tenth of a second: after 14 of
        // them, 1.4 seconds, the text must still be hidden.
        for (int tick = 1; tick <= 14; ++tick)
            w.restTick();
        QVERIFY2(!fullText->isVisible(), "shown before 1.5 seconds");
        w.restTick();
        QCOMPARE(fullText->isVisible(), c.shows);
        if (c.shows) {
            // The file holds CR LF inside the quotes, while the box gives its line break back as a
            // single "\n".
            QCOMPARE(box->toPlainText(), c.place == 1 ? longText : QString("Two\nlines"));
            // Next to the item: below it in the first rows.
            QVERIFY(fullText->y() > item(w, c.place)->mapTo(&w, QPoint(0, 0)).y());
        }
        // The pointer leaves for a column's background.
        QTest::mouseMove(control<QWidget>(&w, "ssp_toDo(0)"), QPoint(2, 2));
        QTest::mouseMove(control<QWidget>(&w, "ssp_toDo(0)"), QPoint(3, 2));
        // Leaving the item hides the text at once, without a tick.
        QVERIFY(!fullText->isVisible());
    }
}

// A hint must last while the pointer moves about inside the same control and not only on the move
// that enters it.
void ToDoWindowTest::rowControlHintsStayWhileThePointerMoves() {
    Fixture fx;
    fx.writeList(kToday, entries({"Milk", "Bread"}));
    td::frm_toDo& w = fx.open();
    const QString before = QStringLiteral("Click here to input a To Do item.");
    struct Case {
        QWidget* control;
        QString hint;
    };
    // "compete" is the program's own spelling.
    const Case cases[] = {
        {check(w, 1), QStringLiteral("Check this To Do item when compete.")},
        {check(w, 2), QStringLiteral("Check this To Do item when compete.")},
        {dragArrow(w, 1), QStringLiteral("Move this To Do item.")},
        {dragArrow(w, 2), QStringLiteral("Move this To Do item.")},
    };
    for (const Case& c : cases) {
        // Puts a known, different hint up before each case. Without it, the second check box would
        // pass on the hint left over from the first, since both have the same words.
        QTest::mouseMove(control<QWidget>(&w, "ssc_ToDo(0)"), QPoint(3, 3));
        QTest::mouseMove(control<QWidget>(&w, "ssc_ToDo(0)"), QPoint(4, 3));
        QCOMPARE(hint(w), before);
        // Into the control and on within it, as a pointer moves.
        const QPoint centre = c.control->rect().center();
        // Three moves, all inside the control; the hint is read only after the last, so one that a
        // later move replaced would be caught.
        QTest::mouseMove(c.control, centre);
        QTest::mouseMove(c.control, centre + QPoint(1, 0));
        QTest::mouseMove(c.control, centre + QPoint(2, 1));
        QCOMPARE(hint(w), c.hint);
    }
}

// How many pixels of the check box's caption stand out from the box's own
// background (a grey step of more than 40).
static int captionInk(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // The style's rectangle for the contents lies beside the box's square, so the square's frame
    // and tick are not counted as caption.
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const QImage picture = box->grab().toImage();
    // Taken at the right edge, halfway down, which the caption must not reach for the count to
    // hold.
    const int background = qGray(picture.pixel(picture.width() - 1, picture.height() / 2));
    int ink = 0;
    // The rectangle can be wider than the picture, so x stops at the picture's edge too. With a
    // background grey of 192, a pixel of 150 counts (42 apart) and one of 160 does not (32 apart).
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right() && x < picture.width(); ++x)
            ink += std::abs(qGray(picture.pixel(x, y)) - background) > 40;
    return ink;
}

// A place's number must stay legible when its check box is disabled. The measure is the ink of the
// same caption while enabled, so it does not depend on a fixed number of pixels.
void ToDoWindowTest::disabledCheckBoxesShowTheirPlaceNumbers() {
    Fixture fx;
    fx.writeList(kToday, entries({"Milk"}));
    fx.writeList(kToday - 1, entries({"Bread"}));
    td::frm_toDo& w = fx.open();
    QVERIFY(check(w, 1)->isEnabled());
    // Place 12 is empty, so what is counted is the number alone.
    const int enabledInk = captionInk(check(w, 12));
    QVERIFY(enabledInk > 0);
    // Frozen under the edit/delete panel, and on a past day's list.
    QTest::mouseClick(item(w, 1), Qt::LeftButton);
    QVERIFY(!check(w, 12)->isEnabled());
    // Disabled text is paler, so fewer pixels pass the threshold; more than a third must still do
    // so. With 60 when enabled, at least 21 are needed.
    QVERIFY2(captionInk(check(w, 12)) > enabledInk / 3, "the edit/delete panel is up");
    // Closing the panel first leaves the past day as the only reason for the box to be disabled.
    click(w, "ssc_close");
    // 10 March is in the month already shown, so the day slider alone is enough.
    moveSlider(w, "hsc_toDoDay", td::civilFromSerial(kToday - 1).day);
    QVERIFY(!check(w, 12)->isEnabled());
    QVERIFY2(captionInk(check(w, 12)) > enabledInk / 3, "a past day's list");
}

// An edit not yet added is dropped when another window becomes active: the item returns with its
// old text and mark, the window is thawed, and the files are untouched.
void ToDoWindowTest::editLostOnSwitchingWindows() {
    Fixture fx;
    const QByteArray items = entries({"Keep me", "Other"});
    fx.writeList(kToday, items, " 1\r\n");
    td::frm_toDo& w = fx.open();
    // The window must be the active one first, or there would be no switch away from it to test.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(item(w, 1), Qt::LeftButton);
    click(w, "ssc_editDelete(0)");
    QVERIFY(w.editing());
    QCOMPARE(input(w)->toPlainText(), QString("Keep me"));
    // While it is edited, the text is in the input box and its place in the list is empty.
    QCOMPARE(item(w, 1)->caption(), QString());
    input(w)->setPlainText("Changed but never added");

    // Another window of the program comes to the front, then this one again.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // QTRY_COMPARE lets events run until the prompt is back, as the window may still be handling
    // its activation when the wait above returns.
    QTRY_COMPARE(input(w)->toPlainText(), QString(td::kToDoPrompt));
    QVERIFY(!w.editing());
    QCOMPARE(item(w, 1)->caption(), QString("Keep me"));
    QVERIFY(check(w, 1)->isChecked());
    QVERIFY(control<QWidget>(&w, "hsc_toDoDay")->isEnabled());
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), items);

    // Closing in the middle of an edit leaves the files as last saved.
    QTest::mouseClick(item(w, 2), Qt::LeftButton);
    click(w, "ssc_editDelete(0)");
    input(w)->setPlainText("Other, changed");
    w.close();
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), items);
    // Closing also clears the flag that opening set; the small calendar's tests rely on the same
    // flag.
    QVERIFY(!fx.state.toDo.toDoReady);
}

// Adding an edit that was emptied plays the error sound and ends the edit. The item is gone from
// the window at once, but from the files only when something else is saved.
void ToDoWindowTest::emptiedEditDropsTheItem() {
    Fixture fx;
    fx.writeList(kToday, entries({"One", "Two", "Three"}), " 2\r\n 3\r\n");
    td::frm_toDo& w = fx.open();
    QTest::mouseClick(item(w, 2), Qt::LeftButton);
    click(w, "ssc_editDelete(0)");
    input(w)->clear();
    lastSound(w);
    click(w, "ssc_ToDo(1)");
    QCOMPARE(lastSound(w), QString("error.wav"));
    QVERIFY(!w.editing());
    // The files keep the item until the next save.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries({"One", "Two", "Three"}));
    // Saving closes the gap: "Three" moves from place 3 to 2 and "Four" follows it. The one mark
    // left, 2, is therefore that of "Three" and not the old mark of "Two", which had the same
    // number.
    addItem(w, "Four");
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries({"One", "Three", "Four"}));
    // "Three" kept its mark; the new item took none from the emptied place.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 2\r\n"));
}

// With option 3, the unchecked items left over from yesterday come in ahead of today's own when
// the window opens, and the result is saved straight away.
void ToDoWindowTest::carryOverArrivesOnOpening() {
    Fixture fx;
    fx.state.settings.toDoOption = 3;
    // The .drk alone carries the items over; yesterday has no .dta or .cbd here.
    writeBytes(fx.dataFile(kToday - 1, ".drk"), entries({"Open B", "Open C"}));
    fx.writeList(kToday, entries({"Own X"}), " 1\r\n");
    td::frm_toDo& w = fx.open();
    QCOMPARE(item(w, 1)->caption(), QString("Open B"));
    QCOMPARE(item(w, 2)->caption(), QString("Open C"));
    QCOMPARE(item(w, 3)->caption(), QString("Own X"));
    // Two items came in before "Own X", so its mark goes with it from place 1 to place 3.
    QVERIFY(!check(w, 1)->isChecked() && check(w, 3)->isChecked());
    // The .drk is used up, so opening the window once more would not bring the same items in
    // again.
    QVERIFY(!QFile::exists(fx.dataFile(kToday - 1, ".drk")));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), entries({"Open B", "Open C", "Own X"}));
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), QByteArray(" 3\r\n"));
    // Today's own .drk is ready for the next day: the two carried items, without "Own X", which is
    // checked.
    QCOMPARE(readBytes(fx.dataFile(kToday, ".drk")), entries({"Open B", "Open C"}));
}

// The file marks the ends of a text with straight double quotes, so those typed inside one become
// curly: opening after a space or a bracket, closing after a letter or digit.
void ToDoWindowTest::doubleQuoteKeptWhole() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    click(w, "ssc_ToDo(0)");
    // Typed key by key, unlike addItem(), because the test is about what becomes of each quote as
    // it is typed.
    QTest::keyClicks(input(w), "Read \"Dune\" (\"part 1\")");
    QCOMPARE(input(w)->toPlainText(),
             QString::fromUtf8("Read \u201CDune\u201D (\u201Cpart 1\u201D)"));
    click(w, "ssc_ToDo(1)");
    const QByteArray bytes = readBytes(fx.dataFile(kToday, ".dta"));
    // The curly quotes are the Windows-1252 bytes 93 and 94. The literal is split after \x93
    // because the D of "Dune" is a hex digit and would be read as part of the escape.
    QCOMPARE(bytes, QByteArray("\"Read \x93"
                               "Dune\x94 (\x93part 1\x94)\"\r\n"));
    // Read back whole, by a fresh load.
    fx.window.reset();
    // The reset deleted the window that w refers to, so from here on only again may be used.
    td::frm_toDo& again = fx.open();
    QCOMPARE(item(again, 1)->caption(),
             QString::fromUtf8("Read \u201CDune\u201D (\u201Cpart 1\u201D)"));
}

// Whatever way a text gets into the input box, it is cut to td::kToDoTextMax characters; the test
// tries a paste and then a text set in one go.
void ToDoWindowTest::anyTextLengthIsHandled() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    const QString huge(200000, QLatin1Char('x'));
    click(w, "ssc_ToDo(0)");
    // Clears the sounds so far, so the error sound below can only come from the paste that was
    // cut.
    lastSound(w);
    QApplication::clipboard()->setText(huge);
    input(w)->paste();
    QCOMPARE(input(w)->toPlainText().size(), qsizetype(td::kToDoTextMax));
    QCOMPARE(lastSound(w), QString("error.wav"));
    click(w, "ssc_ToDo(1)");
    // Typed or set in one go: cut the same way.
    click(w, "ssc_ToDo(0)");
    input(w)->setPlainText(huge + "\n" + huge);
    QCOMPARE(input(w)->toPlainText().size(), qsizetype(td::kToDoTextMax));
    click(w, "ssc_ToDo(1)");
    const QByteArray bytes = readBytes(fx.dataFile(kToday, ".dta"));
    // Each entry is the text and 4 bytes more, two quotes and CR LF. The line break in the second
    // text lies beyond the cut, so it adds nothing.
    QCOMPARE(bytes.size(), 2 * (qsizetype(td::kToDoTextMax) + 4));
    // Both read back whole, and neither fits its box.
    fx.window.reset();
    td::frm_toDo& again = fx.open();
    // The list in the state is indexed by place, so index 2 is the second item.
    QCOMPARE(fx.state.toDo.list.places[2].text.size(), td::kToDoTextMax);
    QTest::mouseMove(item(again, 2), QPoint(10, 5));
    // This hint is given only for items that do not fit their box, as
    // fullTextAfterRestOnlyForItemsThatDoNotFit shows.
    QCOMPARE(hint(again),
             QString("Left click to Edit or Delete, right click to for complete text."));
}

// Three rounds: an empty list, which only gets a message, then a list kept by Cancel, and the same
// list deleted by OK.
void ToDoWindowTest::deleteThisList() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    // The answer is queued before the click because the message is asked for, and answered, while
    // the click is being handled.
    td::queueMessageAnswer(td::MsgAnswer::ok);
    click(w, "ssc_delete");
    QCOMPARE(td::shownMessages(), QStringList{"No To Do items in the list."});
    QCOMPARE(lastSound(w), QString("enter.wav"));

    addItem(w, "Gone soon");
    QTest::mouseClick(check(w, 1), Qt::LeftButton);
    // Forgets the first round's message, so that the comparison below finds the new one alone.
    td::clearShownMessages();
    td::queueMessageAnswer(td::MsgAnswer::cancel);
    click(w, "ssc_delete");
    QCOMPARE(td::shownMessages(), QStringList{"The entire To Do list showing will be deleted."});
    QCOMPARE(item(w, 1)->caption(), QString("Gone soon"));
    td::queueMessageAnswer(td::MsgAnswer::ok);
    click(w, "ssc_delete");
    QCOMPARE(item(w, 1)->caption(), QString());
    QVERIFY(!check(w, 1)->isChecked());
    // The files are emptied and not removed. readBytes() gives "<missing>" for a file that is not
    // there, so the comparison tells the two apart.
    for (const char* ext : {".dta", ".cbd", ".drk"})
        QCOMPARE(readBytes(fx.dataFile(kToday, ext)), QByteArray()); // present, 0 bytes
}

// Choosing an option stores it at once in the state. The settings file is read after the panel has
// been closed.
void ToDoWindowTest::listOptionsStoreTheOption() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    click(w, "ssc_toDoOptons");
    QVERIFY(panel(w, "ssp_toDoListOptions")->isVisible());
    auto* option3 = control<td::Option3D>(&w, "opt_toDoListOptions(3)");
    // A new state starts with option 3; the keyboard table counts on the same start.
    QVERIFY(option3->isChecked());
    QVERIFY(option3->text().startsWith("Move only UNCHECKED items"));
    QVERIFY(!control<QWidget>(&w, "ssc_calendar")->isEnabled()); // frozen
    QTest::mouseClick(control<td::Option3D>(&w, "opt_toDoListOptions(4)"), Qt::LeftButton);
    QCOMPARE(fx.state.settings.toDoOption, 4);
    click(w, "ssc_toDoOptionsExit");
    QVERIFY(!panel(w, "ssp_toDoListOptions")->isVisible());
    QVERIFY(control<QWidget>(&w, "ssc_calendar")->isEnabled());
    // Read into a block of its own, so what is compared comes from the file and not from the state
    // in memory.
    td::SettingsBlock saved;
    td::loadSettings(saved, fx.state.settingsFile());
    QCOMPARE(saved.toDoOption, 4);
    // Option 4 still writes the unchecked items to the ".drk".
    addItem(w, "Stays here");
    QCOMPARE(readBytes(fx.dataFile(kToday, ".drk")), entries({"Stays here"}));
}

// ---- The keyboard ----------------------------------------------------------

namespace {

// One row of the keyboard test, which starts with three items and the first one checked. The texts
// that may be empty must be "" and not null, because the test looks at their first character; only
// hint may be null.
struct ToDoKeysCase {
    const char* name;
    const char* focus; // the control the keyboard starts on; empty: the window
    std::vector<tdtest::Key> keys;
    const char* panel;          // the panel up at the end; empty: none
    const char* focusEnd;       // the control with the focus at the end; empty: not checked
    QByteArray items;           // the .dta at the end
    QByteArray checks;          // the .cbd at the end
    int option;                 // the List Options choice at the end, in NOTE.INI too
    bool open;                  // the window is still up
    const char* hint = nullptr; // the hint at the end; null: not checked
};

const QByteArray kKeyItems = entries({"First", "Second", "Third"});

// The table is a static inside the function, so it is built once, after kKeyItems, and the
// references the test takes into it stay valid.
const std::vector<ToDoKeysCase>& toDoKeysCases() {
    using tdtest::Key;
    const Key alt_l{Qt::Key_L, Qt::AltModifier};
    // Two rows traced: in "tab and space on delete this item", Return opens the panel with the
    // focus on button 0, Edit; Tab goes on to button 1, Delete, and Space presses it, so "Second"
    // goes. In "an option by its keys", Down goes from option 3 to 4, which is stored by the move
    // itself; Escape then only closes the panel.
    static const std::vector<ToDoKeysCase> cases = {
        {"enter on an item opens edit or delete",
         "fxs_toDo(2)",
         {{Qt::Key_Return}},
         "ssp_editDelete",
         "ssc_editDelete(0)",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"space on an item as enter",
         "fxs_toDo(1)",
         {{Qt::Key_Space}},
         "ssp_editDelete",
         "ssc_editDelete(0)",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"tab and space on delete this item",
         "fxs_toDo(2)",
         {{Qt::Key_Return}, {Qt::Key_Tab}, {Qt::Key_Space}},
         "",
         "",
         entries({"First", "Third"}),
         " 1\r\n",
         3,
         true},
        {"escape closes the panel as cancel",
         "fxs_toDo(2)",
         {{Qt::Key_Return}, {Qt::Key_Escape}},
         "",
         "",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"space on a check box marks it",
         "chb_toDo(3)",
         {{Qt::Key_Space}},
         "",
         "chb_toDo(3)",
         kKeyItems,
         " 1\r\n 3\r\n",
         3,
         true},
        {"tab from an item to the next check box",
         "fxs_toDo(1)",
         {{Qt::Key_Tab}, {Qt::Key_Space}},
         "",
         "chb_toDo(2)",
         kKeyItems,
         " 1\r\n 2\r\n",
         3,
         true},
        {"alt l opens list options on the chosen option",
         "",
         {alt_l},
         "ssp_toDoListOptions",
         "opt_toDoListOptions(3)",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"an option by its keys, escape as exit",
         "",
         {alt_l, {Qt::Key_Down}, {Qt::Key_Escape}},
         "",
         "",
         kKeyItems,
         " 1\r\n",
         4,
         true},
        {"escape with no panel is exit",
         "",
         {{Qt::Key_Escape}},
         "",
         "",
         kKeyItems,
         " 1\r\n",
         3,
         false},
        {"ctrl down moves the item with its check mark",
         "fxs_toDo(1)",
         {{Qt::Key_Down, Qt::ControlModifier}},
         "",
         "fxs_toDo(2)",
         entries({"Second", "First", "Third"}),
         " 2\r\n",
         3,
         true},
        {"ctrl up on the first place stays",
         "fxs_toDo(1)",
         {{Qt::Key_Up, Qt::ControlModifier}},
         "",
         "fxs_toDo(1)",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"ctrl down onto an empty place is refused",
         "fxs_toDo(3)",
         {{Qt::Key_Down, Qt::ControlModifier}},
         "",
         "fxs_toDo(3)",
         kKeyItems,
         " 1\r\n",
         3,
         true},
        {"space on the day's back arrow gives its hint as a click",
         "fxs_arrow(0)",
         {{Qt::Key_Space}},
         "",
         "fxs_arrow(0)",
         kKeyItems,
         " 1\r\n",
         3,
         true,
         "Change the Day with the slider above."},
        {"enter on the year's on arrow gives its hint as a click",
         "fxs_arrow(5)",
         {{Qt::Key_Return}},
         "",
         "fxs_arrow(5)",
         kKeyItems,
         " 1\r\n",
         3,
         true,
         "Change the Year with the slider above."},
    };
    return cases;
}

} // namespace

void ToDoWindowTest::theWindowFromTheKeyboard_data() {
    tdtest::addCaseRows(toDoKeysCases());
}

void ToDoWindowTest::theWindowFromTheKeyboard() {
    const ToDoKeysCase& c = tdtest::currentCase(toDoKeysCases());
    Fixture fx;
    fx.writeList(kToday, kKeyItems, " 1\r\n");
    td::frm_toDo& w = fx.open();
    // Without an active window Qt reports no focus widget, and both pressKeys() and the check of
    // focusEnd depend on it.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (*c.focus)
        control<QWidget>(&w, c.focus)->setFocus(Qt::TabFocusReason);
    tdtest::pressKeys(&w, c.keys);

    // Both panels are compared with the one name, so an empty name asks for both to be hidden, and
    // a panel's name for the other to be hidden.
    for (const char* name : {"ssp_editDelete", "ssp_toDoListOptions"})
        QCOMPARE(panel(w, name)->isVisible(), QByteArray(name) == c.panel);
    if (*c.focusEnd)
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(&w, c.focusEnd));
    // Applies to the two rows that start on an item and end with a panel up.
    if (*c.focus && QByteArray(c.focus).startsWith("fxs_toDo") && *c.panel) {
        // The item has the keyboard's outline while the panel opens beside it.
        QVERIFY(!control<QWidget>(&w, QString(c.focus) + "_outline")->isVisible());
    }
    QCOMPARE(readBytes(fx.dataFile(kToday, ".dta")), c.items);
    QCOMPARE(readBytes(fx.dataFile(kToday, ".cbd")), c.checks);
    td::SettingsBlock saved;
    td::loadSettings(saved, fx.state.settingsFile());
    QCOMPARE(fx.state.settings.toDoOption, c.option);
    // The file is compared only in the row that changes the option from its starting 3; the other
    // rows say nothing of what it holds.
    if (c.option != 3)
        QCOMPARE(saved.toDoOption, c.option);
    // Exit only closes the window. The fixture still owns the object, so w can be asked after an
    // Escape that closed it.
    QCOMPARE(w.isVisible(), c.open);
    if (c.hint)
        QCOMPARE(hint(w), QString::fromLatin1(c.hint));
}

// Both ways of asking for help send the same signal and differ in its argument: F1 the keys page,
// the help button the To Do page.
void ToDoWindowTest::f1AsksForTheKeysPage() {
    Fixture fx;
    td::frm_toDo& w = fx.open();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy asked(&w, &td::frm_toDo::helpRequested);
    // The focus is in the text box, so F1 has to get from there to the window.
    input(w)->setFocus();
    tdtest::pressKeys(&w, {{Qt::Key_F1}});
    click(w, "ssc_help");
    QCOMPARE(asked.count(), 2);
    // The spy keeps the signals in the order they came: the first index picks the signal and the
    // second its argument.
    QCOMPARE(asked.at(0).at(0).toInt(), td::kHelpForKeys);
    QCOMPARE(asked.at(1).at(0).toInt(), td::kHelpForToDo);
}

// ---- The small calendar ---------------------------------------------------

void ToDoWindowTest::smallCalendarPlaceRemembered() {
    // A new state has 0 as the calendar's place, which stands for none stored yet and centres the
    // window on the primary screen.
    Fixture fx;
    QVERIFY(fx.state.settings.genCalLeft == 0);
    auto calendar = std::make_unique<td::frm_genCalendar>(fx.state);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(calendar->pos(), QPoint((screen.width() - calendar->width()) / 2,
                                     (screen.height() - calendar->height()) / 2));
    calendar->show();
    calendar->move(100, 120);
    calendar->close();
    // Closing stores the place in twips, 15 to a pixel: 100 becomes 1500 and 120 becomes 1800. The
    // next calendar turns them back into pixels.
    QCOMPARE(fx.state.settings.genCalLeft, 1500);
    QCOMPARE(fx.state.settings.genCalTop, 1800);
    calendar = std::make_unique<td::frm_genCalendar>(fx.state);
    QCOMPARE(calendar->pos(), QPoint(100, 120));
    // A place on no screen (a monitor since unplugged) centres it again.
    calendar.reset();
    // 30000 twips are 2000 pixels, so the test needs a primary screen narrower than that.
    fx.state.settings.genCalLeft = 30000;
    calendar = std::make_unique<td::frm_genCalendar>(fx.state);
    QVERIFY(screen.contains(calendar->geometry()));
}

// While the To Do window is set up, its month wins over the one chosen in the overview; once that
// ends, the overview's choice counts again.
void ToDoWindowTest::smallCalendarFollowsToDoMonth() {
    Fixture fx;
    fx.state.smallCalendar.genCalMonth = 7; // the overview's choice
    fx.state.smallCalendar.genCalYear = 2024;
    td::frm_toDo& w = fx.open();
    auto calendar = std::make_unique<td::frm_genCalendar>(fx.state);
    QCOMPARE(calendar->windowTitle(), QString("March 2026"));
    // The calendar has also written the To Do window's month over the 7 chosen above.
    QCOMPARE(fx.state.smallCalendar.genCalMonth, 3);
    // The To Do window's month moves; the small calendar follows when asked to fill.
    QObject::connect(&w, &td::frm_toDo::shownDateChanged, calendar.get(),
                     &td::frm_genCalendar::fillOverviewCalendar);
    // The calendar is told through the connection made just above by the test itself.
    moveSlider(w, "hsc_toDoMonth", 9);
    QCOMPARE(calendar->windowTitle(), QString("September 2026"));
    // Closing the small calendar ends the To Do window's set-up.
    calendar->close();
    QVERIFY(!fx.state.toDo.toDoReady);
    QCOMPARE(fx.state.settings.calendarVisible, 0);
    // Without it, the overview's month.
    fx.state.smallCalendar = {5, 2025};
    calendar = std::make_unique<td::frm_genCalendar>(fx.state);
    QCOMPARE(calendar->windowTitle(), QString("May 2025"));
}

// Cells count from 1, row by row from Sunday. May 2026 starts on a Friday, so day d is in cell d +
// 5: the 1st in 6, the 24th in 29, and the 31st in 36, the first cell of the sixth row.
void ToDoWindowTest::smallCalendarSixRowsAndMarks() {
    Fixture fx;
    // March 2026 starts on a Sunday (five rows); May 2026 on a Friday (six).
    const std::string appPath = fx.state.folders.appPath;
    td::EventTables tables;
    td::addEventRecord(tables, td::EventList::holidays, td::EventKind::byDay, 31, 5, "Holiday 31",
                       5);
    td::addEventRecord(tables, td::EventList::specialEvents, td::EventKind::byDay, 31, 5,
                       "Party on 31", 5);
    td::addEventRecord(tables, td::EventList::holidays, td::EventKind::byDay, 4, 5, "Only holiday",
                       5);
    // Both files are saved before the calendar is built, so that it has them to read when it
    // fills.
    QVERIFY(td::saveHolidays(tables, appPath));
    QVERIFY(td::saveSpecialEvents(tables, appPath));
    fx.state.smallCalendar = {5, 2026};
    td::frm_genCalendar calendar(fx.state);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    auto cell = [&](int c) {
        return control<td::Panel3D>(&calendar, td::indexedName("ssp_daysOfWeek", c));
    };
    QCOMPARE(calendar.windowTitle(), QString("May 2026"));
    QCOMPARE(cell(6)->caption(), QString("1"));
    QCOMPARE(cell(36)->caption(), QString("31"));
    QVERIFY(cell(36)->isVisible() && !cell(37)->isVisible());
    QCOMPARE(cell(29)->caption(), QString("24"));
    // 31 May has a holiday and a special event and is also a Sunday; the special event's colour
    // must win over the other two.
    QCOMPARE(cell(36)->backColor(), td::qbColor(12)); // special event over holiday
    QCOMPARE(cell(9)->backColor(), td::qbColor(13));  // 4 May: holiday only
    QCOMPARE(cell(8)->backColor(), td::qbColor(8));   // a Sunday
    auto* show = control<td::CaptionShape>(&calendar, "fxs_holidayShow");
    QTest::mouseMove(cell(36), QPoint(5, 5));
    QVERIFY(show->isVisible());
    QCOMPARE(show->caption(), QString("Party on 31"));
    // Cell 10 is 5 May, which has no event, so moving there must hide the text of the 31st.
    QTest::mouseMove(cell(10), QPoint(5, 5));
    QVERIFY(!show->isVisible());
    QTest::mouseMove(cell(9), QPoint(5, 5));
    QCOMPARE(show->caption(), QString("Only holiday"));
    // Outside the days the caption is cleared as well as hidden, so no old text can show up with
    // the next hover.
    QTest::mouseMove(control<QWidget>(&calendar, "lbl_title(0)"), QPoint(3, 3));
    QVERIFY(!show->isVisible() && show->caption().isEmpty());

    // Today's month: today's cell outlined in yellow; five rows.
    fx.state.smallCalendar = {};
    // With the choice reset, the month comes from the test's clock. March 2026 starts on a Sunday,
    // so a cell's number is its day, and the 31st falls in the fifth row.
    calendar.fillOverviewCalendar();
    QCOMPARE(calendar.windowTitle(), QString("March 2026"));
    QCOMPARE(cell(11)->caption(), QString("11"));
    QCOMPARE(cell(11)->backColor(), td::qbColor(14));
    QVERIFY(cell(11)->outline());
    QVERIFY(!cell(36)->isVisible());
}

// The ticks are called by hand and the time comes from the fixture's clock, so the test neither
// waits nor depends on the real time.
void ToDoWindowTest::smallCalendarClock() {
    Fixture fx;
    fx.clock.set(kToday, 15, 45, 12);
    td::frm_genCalendar calendar(fx.state);
    auto* clock = control<QLabel>(&calendar, "lbl_currentTime");
    // The tests run in the C locale, whose time text has 24 hours: no
    // seconds shown a second time where a day half would stand.
    QCOMPARE(td::systemTimeText(QTime(15, 45, 12)), QString("15:45:12"));
    calendar.clockTick();
    QCOMPARE(clock->text(), QString("15:45:12"));
    // Advancing the clock changes nothing on the label by itself; the next tick reads the new
    // time.
    fx.clock.advance(1);
    calendar.clockTick();
    QCOMPARE(clock->text(), QString("15:45:13"));
}

// Makes the QApplication and runs the private slots in the order they are declared. The .moc file
// has to be included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ToDoWindowTest)
#include "todo_window_test.moc"
