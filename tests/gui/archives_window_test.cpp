// The archive clean-up window: its count on loading and per number of years,
// the question before deleting, the two passes, and the files never touched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "archives/frm_archives.h"
#include "model/dates.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "state/app_state.h"
#include "support/case_table.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;

namespace {

// The expected text is spelled out here rather than taken from the window's code, so a change of
// wording there must be repeated here. A test that compares pressDelete's result with it also
// shows that nothing else was asked.
const QString kQuestion = QStringLiteral(
    "You are about to delete the files indicated from your calendar and To Do list archives.");

// A data folder with the given files in it.
struct Fixture : tdtest::ProgramFolder {
    // Each file holds the single byte "x", so what these tests see counted, deleted or kept
    // follows from the file names. The files must exist before a window is made, because the
    // window counts on loading.
    explicit Fixture(const QStringList& files) : ProgramFolder(true) {
        for (const QString& name : files)
            tdtest::writeBytes(dataFile(name), "x");
    }
    // An empty name gives the data folder itself, with a slash at the end; present() and the
    // read-only test use it that way.
    QString dataFile(const QString& name) const { return dir.path() + "/data/" + name; }
    QStringList present() const {
        // The names come back sorted, so an expected list must be written in name order too:
        // "35000.drk" comes before "35000.dta".
        QStringList names = QDir(dataFile(QString())).entryList(QDir::Files, QDir::Name);
        return names;
    }
};

// Builds a day file's name from a date and an ending that includes the dot: 1 March 1999 with
// ".cdy" gives "36220.cdy".
QString serialName(int year, int month, int day, const char* kind) {
    return QString::number(dateSerial(year, month, day)) + QLatin1String(kind);
}

QString resultText(const frm_archives& window) {
    return tdtest::control<QLabel>(&window, "Label4")->text();
}

// Answers the question and presses "Delete Files"; returns the texts asked.
QStringList pressDelete(frm_archives& window, MsgAnswer answer) {
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled. Clearing first keeps messages of an earlier step out of the result.
    recordShownMessages(true);
    clearShownMessages();
    queueMessageAnswer(answer);
    QTest::mouseClick(tdtest::control<QPushButton>(&window, "cmd_delete"), Qt::LeftButton);
    // The copy is taken before the loop below, which shows messages of its own while recording is
    // still on.
    const QStringList asked = shownMessages();
    // An answer no question used is dropped, so the next test starts clean.
    while (queuedMessageAnswers() > 0)
        (void)showMessage(nullptr, QString(), MsgButtons::ok, MsgIcon::information);
    recordShownMessages(false);
    return asked;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test fixes the clock first, then fills a
// folder, then makes the window, so the cut-off and the files are settled before the count on
// loading.
class ArchivesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void countsOnLoadingAroundTheCutoff_data();
    void countsOnLoadingAroundTheCutoff();
    void theScrollBarSetsTheYears();
    void deletesEveryFileOfOlderDaysAfterOk();
    void cancelDeletesNothing();
    void nothingFoundAsksNothing();
    void aReadOnlyFolderKeepsItsFilesAndItsCount();
    void theWindowFromTheKeyboard_data();
    void theWindowFromTheKeyboard();
};

void ArchivesWindowTest::countsOnLoadingAroundTheCutoff_data() {
    QTest::addColumn<int>("today");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("shown");
    // One year before 15 March 2000 is 15 March 1999, serial 36234. Serial 36233 is the day before
    // and counts; 36234 is the cut-off itself and does not.
    QTest::newRow("15 March: the day before is older, the day itself stays")
        << dateSerial(2000, 3, 15) << QStringList{"36233.cdy", "36234.cdy"}
        << "1 file exist that is older than 1 year.";
    // 29 February 1999 does not exist, so the cut-off moves on to 1 March 1999, serial 36220. The
    // file of 28 February counts, and the two of 1 March stay out.
    QTest::newRow("29 February: the cut-off is 1 March")
        << dateSerial(2000, 2, 29)
        << QStringList{serialName(1999, 2, 28, ".cdy"), serialName(1999, 3, 1, ".dta"),
                       serialName(1999, 3, 1, ".cdy")}
        << "1 file exist that is older than 1 year.";
    // The three counted are 35000.cdy, 35000.dta and 9500.cdy. The .drk and .cbd files add nothing
    // to the count, and neither do names that are no plain serial, the .tmp ending or the negative
    // number.
    QTest::newRow("a day's four files count as its two, a 1926 day with them")
        << dateSerial(2000, 3, 15)
        << QStringList{"35000.cdy", "35000.dta",    "35000.drk", "35000.cbd", "9500.cdy",
                       "today.cdy", "alarmAdj.cdy", "32904.tmp", "-120.cdy"}
        << "3 files exist that are older than 1 year.";
    QTest::newRow("nothing older")
        << dateSerial(2000, 3, 15) << QStringList{"36234.cdy", "today.cdy", "alarmAdj.cdy"}
        << "No files exist that are older than 1 year.";
}

void ArchivesWindowTest::countsOnLoadingAroundTheCutoff() {
    QFETCH(int, today);
    QFETCH(QStringList, files);
    QFETCH(QString, shown);
    // The clock is set before the window exists, since the cut-off is worked out from today's date
    // on loading.
    tdtest::TestClock clock(today, 10, 0);
    Fixture f(files);
    frm_archives window(f.state);
    QCOMPARE(resultText(window), shown);
    QCOMPARE(tdtest::control<QLabel>(&window, "Label2")->text(), QStringLiteral("1"));
    QCOMPARE(tdtest::control<QLabel>(&window, "Label3")->text(), QStringLiteral(" year."));
}

// The cut-off moves with the bar: one year gives 15 March 1999 and three older files, two years
// give 15 March 1998 and just the two files of 1997, ten years give 1990 and none. The labels must
// follow each change, with "year" in the singular at one.
void ArchivesWindowTest::theScrollBarSetsTheYears() {
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    Fixture f({serialName(1999, 1, 1, ".cdy"), serialName(1997, 1, 1, ".cdy"),
               serialName(1997, 1, 1, ".dta")});
    frm_archives window(f.state);
    QCOMPARE(resultText(window), QStringLiteral("3 files exist that are older than 1 year."));
    auto* years = tdtest::control<QScrollBar>(&window, "VScroll1");
    QCOMPARE(years->minimum(), 1);
    QCOMPARE(years->maximum(), 10);
    years->setValue(2);
    QCOMPARE(tdtest::control<QLabel>(&window, "Label2")->text(), QStringLiteral("2"));
    QCOMPARE(tdtest::control<QLabel>(&window, "Label3")->text(), QStringLiteral(" years."));
    QCOMPARE(resultText(window), QStringLiteral("2 files exist that are older than 2 years."));
    years->setValue(10);
    QCOMPARE(resultText(window), QStringLiteral("No files exist that are older than 10 years."));
    years->setValue(1);
    QCOMPARE(tdtest::control<QLabel>(&window, "Label3")->text(), QStringLiteral(" year."));
}

void ArchivesWindowTest::deletesEveryFileOfOlderDaysAfterOk() {
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    // Five files count: the .cdy and .dta of 35000 and of 9500, and 36233.cdy. Deleting takes
    // seven, because the .drk and .cbd of 35000 go along with their day.
    Fixture f({"35000.cdy", "35000.dta", "35000.drk", "35000.cbd", "9500.cdy", "9500.dta",
               "36233.cdy", "36234.cdy", "36234.dta", "today.cdy", "alarmAdj.cdy", "32904.tmp",
               "notes.txt"});
    frm_archives window(f.state);
    window.show();
    QCOMPARE(resultText(window), QStringLiteral("5 files exist that are older than 1 year."));

    QCOMPARE(pressDelete(window, MsgAnswer::ok), QStringList{kQuestion});
    // What stays is the cut-off day's two files, the two .cdy files without a serial, and the
    // files with other endings, even where the number is an old day's.
    QCOMPARE(f.present(), (QStringList{"32904.tmp", "36234.cdy", "36234.dta", "alarmAdj.cdy",
                                       "notes.txt", "today.cdy"}));
    // The second pass shows what is left.
    QCOMPARE(resultText(window), QStringLiteral("No files exist that are older than 1 year."));
    QCOMPARE(window.filesFound(), 0);
}

void ArchivesWindowTest::cancelDeletesNothing() {
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    // Listed in name order, so the same list can fill the folder and be compared with present()
    // afterwards.
    const QStringList files{"35000.cbd", "35000.cdy", "35000.drk", "35000.dta"};
    Fixture f(files);
    frm_archives window(f.state);
    QCOMPARE(pressDelete(window, MsgAnswer::cancel), QStringList{kQuestion});
    QCOMPARE(f.present(), files);
    QCOMPARE(resultText(window), QStringLiteral("2 files exist that are older than 1 year."));
}

void ArchivesWindowTest::nothingFoundAsksNothing() {
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    // Only .cbd and .drk files of an old day: neither counted nor deleted.
    const QStringList files{"35000.cbd", "35000.drk", "36234.cdy"};
    Fixture f(files);
    frm_archives window(f.state);
    // An empty list means the window asked nothing. The OK queued for it is then left over, and
    // pressDelete drops it.
    QCOMPARE(pressDelete(window, MsgAnswer::ok), QStringList{});
    QCOMPARE(f.present(), files);
}

void ArchivesWindowTest::aReadOnlyFolderKeepsItsFilesAndItsCount() {
    if (geteuid() == 0)
        QSKIP("the super-user deletes files in a read-only folder too");
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    const QStringList files{"35000.cdy", "35000.dta", "36233.cdy"};
    Fixture f(files);
    const QString data = f.dataFile(QString());
    // Without write permission on the folder its files can still be listed and counted, but not
    // removed. The change comes after the fixture has written its files.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
    frm_archives window(f.state);
    QCOMPARE(pressDelete(window, MsgAnswer::ok), QStringList{kQuestion});
    // Write permission is given back before the comparisons, because a failing QCOMPARE leaves the
    // function at once and the temporary folder could then not be cleared.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(f.present(), files);
    QCOMPARE(resultText(window), QStringLiteral("3 files exist that are older than 1 year."));
}

namespace {

// One row of the keyboard test: the keys to press and what the window, the questions and the
// folder must show afterwards. The name becomes the row's name in the test's output.
struct ArchiveKeysCase {
    const char* name;
    std::vector<tdtest::Key> keys; // with the focus on the years' scroll bar
    QString years;                 // Label2 at the end
    QString result;                // Label4 at the end
    QStringList asked;
    int filesLeft;
    bool open;
};

const std::vector<ArchiveKeysCase>& archiveKeysCases() {
    const QString question = kQuestion;
    // The rows start from three old files, one of 1999 and two of 1997. In the Alt+D row, Down
    // sets two years, so the two files of 1997 are deleted and one is left. The list is static, so
    // the reference the test takes to its row stays valid.
    static const std::vector<ArchiveKeysCase> cases = {
        {"down adds a year",
         {{Qt::Key_Down}},
         "2",
         "2 files exist that are older than 2 years.",
         {},
         3,
         true},
        {"up at one year stays",
         {{Qt::Key_Up}},
         "1",
         "3 files exist that are older than 1 year.",
         {},
         3,
         true},
        {"end is ten years",
         {{Qt::Key_End}},
         "10",
         "No files exist that are older than 10 years.",
         {},
         3,
         true},
        {"alt d is delete files",
         {{Qt::Key_Down}, {Qt::Key_D, Qt::AltModifier}},
         "2",
         "No files exist that are older than 2 years.",
         {question},
         1,
         true},
        {"escape is exit",
         {{Qt::Key_Escape}},
         "1",
         "3 files exist that are older than 1 year.",
         {},
         3,
         false},
    };
    return cases;
}

} // namespace

void ArchivesWindowTest::theWindowFromTheKeyboard_data() {
    tdtest::addCaseRows(archiveKeysCases());
}

void ArchivesWindowTest::theWindowFromTheKeyboard() {
    const ArchiveKeysCase& c = tdtest::currentCase(archiveKeysCases());
    tdtest::TestClock clock(dateSerial(2000, 3, 15), 10, 0);
    Fixture f({serialName(1999, 1, 1, ".cdy"), serialName(1997, 1, 1, ".cdy"),
               serialName(1997, 1, 1, ".dta")});
    frm_archives window(f.state);
    window.show();
    // Key presses follow the focus, and Alt+D is a shortcut of the window, so the window has to be
    // active before any key is sent.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The arrow keys and End change the years only while the scroll bar has the focus.
    tdtest::control<QScrollBar>(&window, "VScroll1")->setFocus(Qt::TabFocusReason);
    recordShownMessages(true);
    clearShownMessages();
    // An OK is queued for each row, though only the Alt+D row asks a question; the loop below uses
    // up the answer in the others.
    queueMessageAnswer(MsgAnswer::ok);
    tdtest::pressKeys(&window, c.keys);
    const QStringList asked = shownMessages();
    while (queuedMessageAnswers() > 0)
        (void)showMessage(nullptr, QString(), MsgButtons::ok, MsgIcon::information);
    recordShownMessages(false);
    QCOMPARE(asked, c.asked);
    QCOMPARE(tdtest::control<QLabel>(&window, "Label2")->text(), c.years);
    QCOMPARE(resultText(window), c.result);
    QCOMPARE(f.present().size(), c.filesLeft);
    QCOMPARE(window.isVisible(), c.open);
}

// Supplies main() with a QApplication. The .moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ArchivesWindowTest)
#include "archives_window_test.moc"
