// The special events window: the 40-character and "^" refusals, the colours
// of the last day shapes, a text dropped on a shape becoming a record, the
// list rows and their renumbering, the two modes, and the files saved on
// switching and closing.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "events/event_files.h"
#include "events/events.h"
#include "events/frm_specialEvents.h"
#include "model/dates.h"
#include "model/names_and_colours.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "state/app_state.h"
#include "support/case_table.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;
using tdtest::control;

namespace {

// Drives frm_specialEvents through its controls, looked up by name, and checks the lists, the
// state's tables and the bytes of specialE.dta and holidays.dta. A drag is a mouse press on the
// text box or on a list row, followed by a release on the target. The file tables are indexed by
// slot and then by month, where a slot is a day of the month or a cell of the weekday grid. A drop
// changes the tables at once, but the files are written only when the window switches mode or
// closes. The expected file lines are built by record.
const QColor kBlue(0, 0, 255);
const QColor kRed = qbColor(4);

// Error.wav has to be in the folder because the tests recognise a refusal by the player's file
// being wave/Error.wav.
struct Fixture : tdtest::ProgramFolder {
    Fixture() { addSound("Error.wav", 20); }
};

// Builds the indexed control name from its base, so "fxs_EDOMCalDay" and 29 give
// "fxs_EDOMCalDay(29)".
CaptionShape* shape(const QWidget& w, const char* base, int n) {
    return control<CaptionShape>(&w, QStringLiteral("%1(%2)").arg(base).arg(n));
}

QStringList rows(const QWidget& w, const char* name) {
    auto* list = control<QListWidget>(&w, name);
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The release goes straight to the target with no move in between, so the window must remember
// from the press that a text is being dragged.
void dragText(frm_specialEvents& w, QWidget* target) {
    QTest::mousePress(control<QLineEdit>(&w, "Text1"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

// setText puts the text in without key events, so the per-key refusals that typed provokes play no
// part here.
void dropText(frm_specialEvents& w, const QString& text, QWidget* target) {
    auto* input = control<QLineEdit>(&w, "Text1");
    input->setText(text);
    dragText(w, target);
}

// The row counts from 0 while the list's own numbers start at 1. The press goes to the viewport
// because visualItemRect gives viewport coordinates.
void dragRow(frm_specialEvents& w, int row, QWidget* target) {
    auto* list = control<QListWidget>(&w, "List1");
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

void chooseMonth(frm_specialEvents& w, int month) {
    control<QScrollBar>(&w, "slider1")->setValue(month);
}

// The messages asked while typing keys, each answered OK.
QStringList typed(frm_specialEvents& w, const QString& keys, int answers) {
    recordShownMessages(true);
    // Messages from an earlier call are dropped, so the returned list holds just those that these
    // keys raised.
    clearShownMessages();
    // The answers are queued before the typing, because a message is asked while keyClicks is
    // still running. Answers that no message took stay in the queue, where queuedMessageAnswers
    // can count them.
    for (int i = 0; i < answers; ++i)
        queueMessageAnswer(MsgAnswer::ok);
    QTest::keyClicks(control<QLineEdit>(&w, "Text1"), keys);
    recordShownMessages(false);
    return shownMessages();
}

// Builds one file line without its line end: the text padded to 50 characters, the description, 14
// blanks, then month code, slot and kind. For "Dentist", "May -------- Day 8", 5, 8, 1 that is 7
// letters and 43 blanks, the description, 14 blanks and "5^8 C1". Kind is 1 for a drop on a day of
// the month and 2 for one on the weekday grid. A text above 50 characters would be cut by the
// resize, which the limit of 40 rules out.
std::string record(const std::string& text, const std::string& middle, int monthCode, int slot,
                   int kind) {
    std::string line = text;
    line.resize(50, ' ');
    return line + middle + std::string(14, ' ') + std::to_string(monthCode) + "^" +
           std::to_string(slot) + " C" + std::to_string(kind);
}

} // namespace

class SpecialEventsTest : public QObject {
    Q_OBJECT
private slots:
    void typingRefusesTheFortyFirstCharacterAndTheCaret();
    void theLastDayShapesFollowTheMonth_data();
    void theLastDayShapesFollowTheMonth();
    void theSecondTuesdayOfNovemberByteForByte();
    void holidaysAreTiedToTheSlidersMonth();
    void switchingSavesBothFiles();
    void deletingRowThreeOfTwelveRenumbers();
    void refusedDropsChangeNothing();
    void closingSavesReloadsAndShowsTheCalendar();
    void theSecondPressOfADoubleClickDragsToo();
    void bothMonthOptionsShareOneFace();
    void theWindowFromTheKeyboard_data();
    void theWindowFromTheKeyboard();
};

void SpecialEventsTest::typingRefusesTheFortyFirstCharacterAndTheCaret() {
    // The clock is set before the window is made, because the slider starts at the clock's month,
    // here 5.
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    w.show();
    auto* input = control<QLineEdit>(&w, "Text1");
    // Ten digits, 26 small letters and 4 capitals make exactly 40, so the "E" typed next is the
    // first character over the limit.
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    QCOMPARE(typed(w, forty, 0), QStringList{});
    QCOMPARE(typed(w, QStringLiteral("E"), 1),
             QStringList{"Limit special event text to 40 characters."});
    QCOMPARE(input->text(), forty);

    input->clear();
    QCOMPARE(typed(w, QStringLiteral("Tea^"), 1),
             QStringList{"Sorry, this key not allowed in text."});
    QCOMPARE(input->text(), QStringLiteral("Tea"));
    // In the middle of the text only the caret goes.
    input->setCursorPosition(1);
    QCOMPARE(typed(w, QStringLiteral("^"), 1), QStringList{"Sorry, this key not allowed in text."});
    QCOMPARE(input->text(), QStringLiteral("Tea"));
    // Nothing left in the queue proves that each expected message was really asked.
    QCOMPARE(queuedMessageAnswers(), 0);
}

void SpecialEventsTest::theLastDayShapesFollowTheMonth_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("red"); // which of 29, 30, 31 are red
    // February 2024 has 29 days, so 29 stays blue and only 30 and 31 turn red; in the 2023 row 29
    // turns red as well.
    QTest::newRow("February of a year divisible by 4") << 2024 << 2 << "30 31";
    QTest::newRow("February of another year") << 2023 << 2 << "29 30 31";
    QTest::newRow("April") << 2023 << 4 << "31";
    QTest::newRow("January") << 2023 << 1 << "";
}

void SpecialEventsTest::theLastDayShapesFollowTheMonth() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, red);
    // The clock supplies only the year here. It stands in July, so a result that matches the row's
    // month must have come from the slider.
    tdtest::TestClock clock(dateSerial(year, 7, 1), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    chooseMonth(w, month);
    // The table is indexed by the month number itself, with no 1 taken off.
    QCOMPARE(control<CaptionShape>(&w, "fxs_slider")->caption(),
             ansiText(monthAbbrevs[static_cast<std::size_t>(month)]));
    for (int day = 29; day <= 31; ++day) {
        // For January the split gives a single empty string, which equals no day number, so all
        // three shapes are expected blue.
        const bool isRed = red.split(' ').contains(QString::number(day));
        QCOMPARE(shape(w, "fxs_EDOMCalDay", day)->fillColor(), isRed ? kRed : kBlue);
    }
    // Day 28 exists in every month, so it marks the edge where the recolouring must stop.
    QCOMPARE(shape(w, "fxs_EDOMCalDay", 28)->fillColor(), kBlue);
}

void SpecialEventsTest::theSecondTuesdayOfNovemberByteForByte() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    w.show();
    chooseMonth(w, 11);
    // The weekday grid runs in weeks of seven cells from Sunday: 10 is 7 + 3, the third day of the
    // second week, hence "2nd  Tue".
    dropText(w, QStringLiteral("Board meeting"), shape(w, "fxs_EDOWCalDay", 10));
    QCOMPARE(rows(w, "List1"), QStringList{"1. Board meeting"});
    QCOMPARE(rows(w, "List2"), QStringList{"1. Nov -------- 2nd  Tue              11^10 C2"});
    // A drop that was accepted empties the text box; after a refused one the text stays.
    QVERIFY(control<QLineEdit>(&w, "Text1")->text().isEmpty());
    w.close();
    // The whole file is compared, so padding, line end and the absence of further lines all count.
    QCOMPARE(tdtest::readBytes(f.file("specialE.dta")),
             QByteArray::fromStdString(record("Board meeting", "Nov -------- 2nd  Tue", 11, 10, 2) +
                                       "\r\n"));
}

void SpecialEventsTest::holidaysAreTiedToTheSlidersMonth() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    w.show();
    auto caption = [&w](const char* name) { return control<CaptionShape>(&w, name)->caption(); };
    QCOMPARE(caption("fxs_EDOM"), QStringLiteral("Special Event by Day of Month"));
    QCOMPARE(caption("fxs_EDOWHeader(0)"), QStringLiteral("Special Event by Day of Week"));
    // All months is chosen first so that the switch to holidays has a setting to reset. Without
    // this the check on the first option could pass by default.
    control<Option3D>(&w, "sso_EODMmonthOrYear(1)")->setChecked(true);

    QTest::mouseClick(control<QPushButton>(&w, "cmd_holidays"), Qt::LeftButton);
    QVERIFY(w.holidayMode());
    QCOMPARE(caption("fxs_list1Header"), QStringLiteral("List of Holidays"));
    QCOMPARE(caption("fxs_EDOM"), QStringLiteral("Holidays by Day of Month"));
    QCOMPARE(caption("fxs_EDOWHeader(0)"), QStringLiteral("Holidays by Day of Week"));
    QCOMPARE(control<QPushButton>(&w, "cmd_holidays")->text(), QStringLiteral("Change to Events"));
    for (const char* header : {"fxs_list1Header", "fxs_EDOM", "fxs_EDOWHeader(0)"})
        QCOMPARE(control<CaptionShape>(&w, header)->fillColor(), qbColor(2));
    QVERIFY(control<QLabel>(&w, "Label1")->text().startsWith("1. Input the Holiday.\n"));
    // Holidays always belong to one month: in both groups the all-months option is hidden and the
    // other is checked, so the slider alone decides.
    for (const char* option : {"sso_EODMmonthOrYear", "sso_EODWmonthOrYear"}) {
        QVERIFY(!control<Option3D>(&w, QString("%1(1)").arg(option))->isVisibleTo(&w));
        QVERIFY(control<Option3D>(&w, QString("%1(0)").arg(option))->isChecked());
    }
    chooseMonth(w, 7);
    dropText(w, QStringLiteral("Fourth of July"), shape(w, "fxs_EDOMCalDay", 4));
    // Slot 4 of month 7, in the holidays' own table.
    QCOMPARE(f.state.events.holidayFileTable[4][7],
             record("Fourth of July", "Jul -------- Day 4", 7, 4, 1));
    // The same cell of the special events table must stay empty, as the two modes share the shapes
    // but not the tables.
    QVERIFY(f.state.events.specialEventFileTable[4][7].empty());

    // Back to special events: the plural captions, grey, both options.
    QTest::mouseClick(control<QPushButton>(&w, "cmd_holidays"), Qt::LeftButton);
    QCOMPARE(caption("fxs_EDOM"), QStringLiteral("Special Events by Day of Month"));
    QCOMPARE(caption("fxs_EDOWHeader(0)"), QStringLiteral("Special Events by Day of Week"));
    QCOMPARE(caption("fxs_list1Header"), QStringLiteral("List of Special Events"));
    QCOMPARE(control<CaptionShape>(&w, "fxs_EDOM")->fillColor(), QColor(128, 128, 128));
    QVERIFY(control<Option3D>(&w, "sso_EODMmonthOrYear(1)")->isVisibleTo(&w));
    QVERIFY(control<QLabel>(&w, "Label1")->text().startsWith("1. Input your special event.\n"));
}

void SpecialEventsTest::switchingSavesBothFiles() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    w.show();
    // Every month, from May: the file table keeps it at May.
    control<Option3D>(&w, "sso_EODMmonthOrYear(1)")->setChecked(true);
    dropText(w, QStringLiteral("Pay rent"), shape(w, "fxs_EDOMCalDay", 1));
    // Month code 13 stands for every month, so the line itself does not mention May; only the
    // table's second index, 5, does.
    const std::string rent = record("Pay rent", "Ea Month - Day 1", 13, 1, 1);
    QCOMPARE(f.state.events.specialEventFileTable[1][5], rent);
    // The drop has reached the table but not the disk.
    QCOMPARE(tdtest::readBytes(f.file("specialE.dta")), QByteArray()); // not yet

    QTest::mouseClick(control<QPushButton>(&w, "cmd_holidays"), Qt::LeftButton);
    QCOMPARE(tdtest::readBytes(f.file("specialE.dta")), QByteArray::fromStdString(rent + "\r\n"));
    QCOMPARE(tdtest::readBytes(f.file("holidays.dta")), QByteArray());
    QVERIFY(rows(w, "List1").isEmpty()); // the holidays, none yet

    // This falls on the same slot and month as the rent, so it also shows that a holiday does not
    // displace a special event.
    dropText(w, QStringLiteral("May Day"), shape(w, "fxs_EDOMCalDay", 1));
    QTest::mouseClick(control<QPushButton>(&w, "cmd_holidays"), Qt::LeftButton);
    QCOMPARE(tdtest::readBytes(f.file("holidays.dta")),
             QByteArray::fromStdString(record("May Day", "May -------- Day 1", 5, 1, 1) + "\r\n"));
    // Switching back must leave the special events file as it was, not write the holidays just
    // edited into it.
    QCOMPARE(tdtest::readBytes(f.file("specialE.dta")), QByteArray::fromStdString(rent + "\r\n"));
    // The special events read back from the file: numbered by their line.
    QCOMPARE(rows(w, "List1"), QStringList{"1. Pay rent"});
    // In a row read back from the file the description ends in a bare "C", although the file's
    // line ends in "C1".
    QCOMPARE(rows(w, "List2"), QStringList{"1. Ea Month - Day 1              13^1 C"});
}

void SpecialEventsTest::deletingRowThreeOfTwelveRenumbers() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    std::string bytes;
    // The twelve events lie on 1 to 12 June, one per slot, so row order and day order agree before
    // the deletion.
    for (int day = 1; day <= 12; ++day)
        bytes += record("Event " + std::to_string(day), "Jun -------- Day " + std::to_string(day),
                        6, day, 1) +
                 "\r\n";
    tdtest::writeBytes(f.file("specialE.dta"), QByteArray::fromStdString(bytes));
    frm_specialEvents w(f.state);
    w.show();
    // All twelve are listed although the slider stands at May: the list is not limited to the
    // chosen month.
    QCOMPARE(rows(w, "List1").size(), 12);

    // Row 2 counted from 0 is the one shown as "3. Event 3".
    dragRow(w, 2, control<QWidget>(&w, "img_trash"));
    const QStringList texts = rows(w, "List1");
    const QStringList descriptions = rows(w, "List2");
    QCOMPARE(texts.size(), 11);
    QCOMPARE(descriptions.size(), 11);
    for (int i = 0; i < 11; ++i) {
        // Rows before the gap keep their day and later ones skip day 3: i = 1 gives day 2, i = 2
        // gives day 4 and i = 10 gives day 12. Only the leading number is renewed; the slot in the
        // description stays the event's own.
        const int day = i < 2 ? i + 1 : i + 2;
        QCOMPARE(texts[i], QStringLiteral("%1. Event %2").arg(i + 1).arg(day));
        QCOMPARE(descriptions[i],
                 QStringLiteral("%1. Jun -------- Day %2              6^%2 C").arg(i + 1).arg(day));
    }
    // The event must leave both tables, the one indexed here and the file table below, at slot 3
    // of June.
    QVERIFY(f.state.events.specialEventTable[3][6].empty());
    QVERIFY(f.state.events.specialEventFileTable[3][6].empty());
    w.close();
    const QByteArray saved = tdtest::readBytes(f.file("specialE.dta"));
    // One line end per record, so this counts the saved events.
    QCOMPARE(saved.count("\r\n"), 11);
    QVERIFY(!saved.contains("Event 3 "));
}

void SpecialEventsTest::refusedDropsChangeNothing() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    tdtest::writeBytes(
        f.file("specialE.dta"),
        QByteArray::fromStdString(record("Kept", "May -------- Day 2", 5, 2, 1) + "\r\n"));
    frm_specialEvents w(f.state);
    w.show();
    const QString error = f.file("wave/Error.wav");
    auto* trash = control<QWidget>(&w, "img_trash");

    // The trash takes list rows, not text, so this drop plays the error sound and leaves the text
    // in the box.
    control<QLineEdit>(&w, "Text1")->setText(QStringLiteral("Lost"));
    dragText(w, trash); // the text onto the trash
    QCOMPARE(w.player().file(), error);
    QCOMPARE(control<QLineEdit>(&w, "Text1")->text(), QStringLiteral("Lost"));

    w.player().stop();
    // The file name is cleared so that the next check sees the sound of the next refusal, not the
    // one left from this drop.
    w.player().setFile(QString());
    dragRow(w, 0, shape(w, "fxs_EDOMCalDay", 9)); // a row onto a day
    QCOMPARE(w.player().file(), error);
    QCOMPARE(rows(w, "List1"), QStringList{"1. Kept"});

    control<QListWidget>(&w, "List1")->clearSelection();
    QTest::mouseRelease(trash, Qt::LeftButton); // nothing dragged, nothing selected
    control<QLineEdit>(&w, "Text1")->clear();
    dragText(w, shape(w, "fxs_EDOMCalDay", 9)); // an empty text is no drag
    QCOMPARE(rows(w, "List1"), QStringList{"1. Kept"});
    // Both attempts on day 9, the row and the empty text, must have left its slot in May empty.
    QVERIFY(f.state.events.specialEventFileTable[9][5].empty());
    QCOMPARE(f.state.events.specialEventFileTable[2][5],
             record("Kept", "May -------- Day 2", 5, 2, 1));
}

void SpecialEventsTest::closingSavesReloadsAndShowsTheCalendar() {
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    QWidget calendar;
    calendar.show();
    auto* w = new frm_specialEvents(f.state, &calendar);
    w->show();
    // Opening the window hides the calendar it was given; closing it brings the calendar back.
    QVERIFY(!calendar.isVisible());
    QCOMPARE(w->chosenMonth(), 5);
    dropText(*w, QStringLiteral("Dentist"), shape(*w, "fxs_EDOMCalDay", 8));
    chooseMonth(*w, 1);
    // Cell 8 is 7 + 1, the second Sunday. Dentist has slot 8 too, but in May, so both entries
    // survive.
    dropText(*w, QStringLiteral("Club"), shape(*w, "fxs_EDOWCalDay", 8));
    // Day 8 and the second Sunday share a slot: of January only Club is left.
    QCOMPARE(rows(*w, "List1"), (QStringList{"1. Dentist", "2. Club"}));
    w->close();
    QVERIFY(calendar.isVisible());
    const QByteArray saved = tdtest::readBytes(f.file("specialE.dta"));
    // The file goes by month, not by the order of the drops: Club in January precedes Dentist in
    // May, although the list showed Dentist first.
    QCOMPARE(saved,
             QByteArray::fromStdString(record("Club", "Jan -------- 2nd  Sun", 1, 8, 2) + "\r\n" +
                                       record("Dentist", "May -------- Day 8", 5, 8, 1) + "\r\n"));
    QCOMPARE(tdtest::readBytes(f.file("holidays.dta")), QByteArray());
    // The test still owns the window after close, so closing must not destroy the object.
    delete w;
}

void SpecialEventsTest::theSecondPressOfADoubleClickDragsToo() {
    // A press just after a click on the text (to put the focus there) comes
    // as a double click; it starts the drag all the same.
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    frm_specialEvents w(f.state);
    w.show();
    auto* input = control<QLineEdit>(&w, "Text1");
    input->setText(QStringLiteral("Picnic"));
    QTest::mouseDClick(input, Qt::LeftButton, {}, QPoint(5, 5));
    auto* day = shape(w, "fxs_EDOMCalDay", 20);
    QTest::mouseRelease(day, Qt::LeftButton, {}, day->rect().center());
    QCOMPARE(rows(w, "List1"), QStringList{"1. Picnic"});
    QCOMPARE(f.state.events.specialEventFileTable[20][5],
             record("Picnic", "May -------- Day 20", 5, 20, 1));
}

void SpecialEventsTest::bothMonthOptionsShareOneFace() {
    Fixture f;
    frm_specialEvents w(f.state);
    for (const char* base : {"sso_EODMmonthOrYear", "sso_EODWmonthOrYear"}) {
        auto* thisMonth = control<Option3D>(&w, QString("%1(0)").arg(base));
        auto* allMonths = control<Option3D>(&w, QString("%1(1)").arg(base));
        QCOMPARE(thisMonth->text(), QString("Apply to this month only"));
        QCOMPARE(allMonths->text(), QString("Apply to all months"));
        QCOMPARE(thisMonth->font().pointSizeF(), allMonths->font().pointSizeF());
        QCOMPARE(thisMonth->font().bold(), allMonths->font().bold());
        // The longer caption still fits beside its indicator.
        const int indicator =
            thisMonth->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 8;
        // The width is measured in the option's own font and compared with what the indicator and
        // 8 pixels leave over. This caption has 24 characters against 19 for the other.
        QVERIFY(QFontMetrics(thisMonth->font()).horizontalAdvance(thisMonth->text()) <=
                thisMonth->width() - indicator);
    }
}

namespace {

// One keyboard run through the window: the file it opens with, the control that gets the focus,
// the keys, and what must be found before and after Escape.
struct EventKeysCase {
    // Also the name of the test row.
    const char* name;
    std::string file; // specialE.dta when the window opens
    int month;        // the slider's month
    const char* text; // typed into the text box
    // The full control name, index included, such as "fxs_EDOWCalDay(10)".
    const char* focus;
    std::vector<tdtest::Key> keys; // then Escape, which closes and saves as Exit does
    QStringList rows;              // List1 before Escape
    std::string saved;             // specialE.dta after it
    bool refused;                  // the error sound played
};

// The table is built on the first call and then kept. The data function stores only indexes and
// the test function looks them up again, so both must see the same cases in the same order. Being
// static, it also outlives the reference that currentCase returns.
const std::vector<EventKeysCase>& eventKeysCases() {
    const std::string kept = record("Kept", "May -------- Day 2", 5, 2, 1) + "\r\n";
    static const std::vector<EventKeysCase> cases = {
        {"enter on a weekday drops the text",
         "",
         11,
         "Board meeting",
         "fxs_EDOWCalDay(10)",
         {{Qt::Key_Return}},
         {"1. Board meeting"},
         record("Board meeting", "Nov -------- 2nd  Tue", 11, 10, 2) + "\r\n",
         false},
        {"space on a day drops the text",
         "",
         5,
         "Dentist",
         "fxs_EDOMCalDay(8)",
         {{Qt::Key_Space}},
         {"1. Dentist"},
         record("Dentist", "May -------- Day 8", 5, 8, 1) + "\r\n",
         false},
        {"an empty text is refused",
         kept,
         5,
         "",
         "fxs_EDOMCalDay(9)",
         {{Qt::Key_Return}},
         {"1. Kept"},
         kept,
         true},
        {"delete in the list takes the selected row",
         kept,
         5,
         "",
         "List1",
         {{Qt::Key_Delete}},
         {},
         "",
         false},
        {"enter on the trash takes the selected row",
         kept,
         5,
         "",
         "img_trash",
         {{Qt::Key_Return}},
         {},
         "",
         false},
        {"escape alone keeps the file", kept, 5, "", "Text1", {}, {"1. Kept"}, kept, false},
    };
    return cases;
}

} // namespace

void SpecialEventsTest::theWindowFromTheKeyboard_data() {
    tdtest::addCaseRows(eventKeysCases());
}

void SpecialEventsTest::theWindowFromTheKeyboard() {
    const EventKeysCase& c = tdtest::currentCase(eventKeysCases());
    tdtest::TestClock clock(dateSerial(2024, 5, 10), 9, 0);
    Fixture f;
    // Written before the window is made, because the window reads its events on opening. An empty
    // string makes an empty file.
    tdtest::writeBytes(f.file("specialE.dta"), QByteArray::fromStdString(c.file));
    frm_specialEvents w(f.state);
    w.show();
    QApplication::setActiveWindow(&w);
    // Keyboard focus depends on the window being active, so the test waits for that before it sets
    // the focus and sends keys.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    chooseMonth(w, c.month);
    control<QLineEdit>(&w, "Text1")->setText(QString::fromLatin1(c.text));
    auto* list = control<QListWidget>(&w, "List1");
    // Delete in the list and Enter on the trash act on the selected row, so one is chosen here
    // when there is any.
    if (list->count() > 0)
        list->setCurrentRow(0);
    // Cleared after the setup, so that the comparison below reflects only the case's own keys.
    w.player().setFile(QString());
    control<QWidget>(&w, c.focus)->setFocus(Qt::TabFocusReason);
    tdtest::pressKeys(&w, c.keys);
    QCOMPARE(rows(w, "List1"), c.rows);
    // Compared both ways: a case that is not refused must also leave the error sound unplayed.
    QCOMPARE(w.player().file() == f.file("wave/Error.wav"), c.refused);

    tdtest::pressKeys(&w, {{Qt::Key_Escape}});
    QVERIFY(!w.isVisible());
    // The file is read after Escape, since closing is what saves the changes.
    QCOMPARE(tdtest::readBytes(f.file("specialE.dta")), QByteArray::fromStdString(c.saved));
}

QTEST_MAIN(SpecialEventsTest)
#include "special_events_test.moc"
