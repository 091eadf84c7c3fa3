// The picture options window: double-clicks into the first empty slots, a slot
// to the trash, the week 1 question on Exit, the delay bar and the timed-change
// box acting on the calendar at once, a file that is no picture in the browser.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/dates.h"
#include "pictures/calendar_picture_area.h"
#include "pictures/frm_picOptions.h"
#include "pictures/picture_paths_file.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/folder_lists.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "state/folders.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;
using tdtest::control;

namespace {

// A data folder, a folder of pictures to browse (each its own size) and a
// stand-in for the calendar: a window holding the calendar's picture area.
struct Fixture : tdtest::ProgramFolder {
    // Holds `holder` as a child widget, so `holder` is deleted with it and needs no delete of its
    // own.
    QWidget calendar;
    QWidget* holder = nullptr;
    CalendarPictureArea* area = nullptr;
    Fixture() {
        // The character code goes into the width, so the size shown tells the files apart: 'a' is
        // 97 and gives 397 x 200, "b.png" 398, "c.png" 399, "d.png" 400. A test below counts on
        // the 398.
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            picture(QStringLiteral("browse/") + name, 300 + name[0], 200);
        // The name ends like a picture's but the content is plain text, so decoding it has to
        // fail.
        tdtest::writeBytes(file("browse/e.jpg"), "this is no picture");
        holder = new QWidget(&calendar);
        area = new CalendarPictureArea(state, holder, &calendar);
    }
    QString picture(const QString& name, int w, int h) const {
        QImage image(w, h, QImage::Format_RGB32);
        // The remainder keeps red between 40 and 239, inside the range QColor accepts; a width of
        // 397 gives 40 + 197 = 237.
        image.fill(QColor(40 + w % 200, 90, 160));
        tdtest::writeBytes(file(name), {});
        // The data is PNG whatever the name ends in, so "many/p1500.jpg" further down holds PNG
        // data too.
        if (!image.save(file(name), "png"))
            qFatal("cannot write %s", qPrintable(name));
        return file(name);
    }
    // Entries run week by week, seven to a week from Sunday on: week offset plus slot, so Tuesday
    // of week 2 is 7 + 2 = 9. The reference leads into the program's state itself, and writing
    // through it changes neither the file on disk nor a caption already shown.
    std::string& entry(int e) { return state.pictures.picturePaths[static_cast<std::size_t>(e)]; }
    // Puts the entries of the state into the file of paths. The tests that prepare pictures call
    // it before open(), so that state and file agree when the window comes up.
    void saveOwn() {
        if (!savePicturePaths(state.pictures.picturePaths, state.folders.appPath))
            qFatal("cannot write calpicWD.dta");
    }
    // Returns once the window is active, which the focus and keyboard tests depend on. A failure
    // ends the run through qFatal, since QVERIFY leaves with a plain return and cannot stand in a
    // function that returns a value. The window works on the fixture's state and area, so declare
    // it after the Fixture; locals go in reverse order and the window is then destroyed first.
    std::unique_ptr<frm_picOptions> open() {
        auto w = std::make_unique<frm_picOptions>(state, area);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the picture options never became active");
        return w;
    }
};

// The browser shows the folder; the row of the file.
QListWidgetItem* browseTo(frm_picOptions& w, const QString& folder, const QString& name) {
    auto* files = control<FileList>(&w, "File1");
    // Setting the path comes before the search, and the row returned belongs to the list: fetch it
    // anew after a later setPath instead of keeping the pointer.
    files->setPath(folder);
    const QList<QListWidgetItem*> rows = files->findItems(name, Qt::MatchExactly);
    if (rows.size() != 1)
        qFatal("no row %s", qPrintable(name));
    // Without scrolling, the row could lie outside the viewport, and the point rowCentre() works
    // out from it would miss the list. Row 1500 of the 3000 files below needs this.
    files->scrollToItem(rows[0]);
    return rows[0];
}

// The point is in the coordinates of the list's viewport, so the mouse events must be sent to
// viewport() and not to the list. It holds as long as the list is not scrolled again.
QPoint rowCentre(frm_picOptions& w, QListWidgetItem* row) {
    return control<FileList>(&w, "File1")->visualItemRect(row).center();
}

// Slots count from 0 within the week shown; which entry a slot stands for depends on the week
// chosen before.
CaptionShape* slot(frm_picOptions& w, int i) {
    return control<CaptionShape>(&w, indexedName("fxs_picPathWD", i));
}

// `k` counts weeks from 0, so week 3 of the calendar is k = 2 and its entries start at 14.
void chooseWeek(frm_picOptions& w, int k) {
    QTest::mouseClick(control<Option3D>(&w, indexedName("sso_picWeek", k)), Qt::LeftButton, {},
                      QPoint(5, 5));
}

// Peak resident memory of the test in kB.
long peakKb() {
    // The kernel keeps this figure as a high-water mark that does not fall when memory is freed.
    // The difference of two readings is therefore the growth beyond the earlier peak, not the
    // memory in use. The file exists on Linux.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/status");
    // A line such as "VmHWM:   51200 kB" loses its six-character label, then the blanks around it,
    // and the part before the next blank gives 51200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    qFatal("no VmHWM");
}

} // namespace

// Qt Test finds the tests as private slots. Each test builds a Fixture of its own, so no paths,
// settings or files pass from one to the next; the record of messages is shared and is reset in
// init().
class PicOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and before each row of a test with data. Tests compare the
    // whole list of messages, so one left from an earlier case would make them fail.
    void init() {
        recordShownMessages(true);
        clearShownMessages();
    }
    // Runs after a failed test as well, so the recording does not stay on.
    void cleanup() { recordShownMessages(false); }
    void doubleClicksFillTheFirstEmptySlots();
    void slotToTheTrashEmptiesOnlyItsEntry();
    void slotDraggedOntoFromTheBrowser();
    void deletingAnEmptyWeekAsksNothing();
    // Paired by name: Qt Test calls the function ending in _data to fill a table, then runs the
    // test of the same name once for each row.
    void weekOneQuestion_data();
    void weekOneQuestion();
    void delayBarAndTimedChangeActAtOnce();
    void fileThatIsNoPictureKeepsThePreview();
    void moveMessageHidesAfterTwentyTicks();
    void hugePictureIsDecodedScaledDown();
    void folderOfThousandsOfFiles();
    void theWindowFromTheKeyboard_data();
    void theWindowFromTheKeyboard();
};

// Week 2 starts with Sunday and Monday taken, so three double-clicks must land in slots 2, 3 and
// 4, which are entries 9, 10 and 11. Then the week is filled up to see that a further double-click
// has nowhere to go.
void PicOptionsTest::doubleClicksFillTheFirstEmptySlots() {
    Fixture f;
    f.entry(7) = nativePath(f.file("browse/a.png"));
    f.entry(8) = nativePath(f.file("browse/b.png"));
    f.saveOwn();
    auto w = f.open();
    chooseWeek(*w, 1);
    QCOMPARE(w->shownWeekOffset(), 7);
    QCOMPARE(w->firstEmptySlot(), std::optional<int>(2));
    auto* files = control<FileList>(w.get(), "File1");
    const char* names[] = {"b.png", "c.png", "d.png"};
    for (const char* name : names) {
        // browseTo() sets the folder again on each pass, so the row is looked up afresh each time.
        QListWidgetItem* row = browseTo(*w, f.file("browse"), name);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, row));
    }
    // Tuesday, Wednesday and Thursday of week 2; the rest as they were.
    for (int i = 0; i < frm_picOptions::kSlots; ++i) {
        // Slots 0 and 1 keep "a.png" and "b.png", slots 2 to 4 take the three names in the order
        // of the clicks, and slots 5 and 6 stay empty.
        const QString expected = i < 2 ? f.file(QStringLiteral("browse/%1.png").arg(QChar('a' + i)))
                                 : i < 5 ? f.file("browse/" + QString::fromLatin1(names[i - 2]))
                                         : QString();
        QCOMPARE(fromNativePath(f.entry(7 + i)), expected);
        QCOMPARE(slot(*w, i)->caption(), expected);
        // The fill colour tells a taken slot from an empty one, so it has to change together with
        // the caption.
        QCOMPARE(slot(*w, i)->fillColor(),
                 expected.isEmpty() ? QColor(192, 192, 192) : QColor(192, 64, 0));
    }
    // Week 1 is empty too and comes earlier, so this shows that the search for an empty slot stays
    // within the chosen week.
    for (int e = 0; e < 7; ++e)
        QVERIFY(f.entry(e).empty());
    QCOMPARE(w->firstEmptySlot(), std::optional<int>(5));
    // Full week: a double-click stores nothing.
    f.entry(12) = "x";
    // Neither "x" nor "y" is a picture's path; a slot counts as taken as soon as its entry is not
    // empty.
    f.entry(13) = "y";
    // The two entries were written directly into the state, so the week is chosen again before the
    // window is asked about them.
    chooseWeek(*w, 1);
    QCOMPARE(w->firstEmptySlot(), std::nullopt);
    QListWidgetItem* row = browseTo(*w, f.file("browse"), "a.png");
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, row));
    QCOMPARE(f.entry(12), std::string("x"));
    QCOMPARE(f.entry(13), std::string("y"));
}

// All 28 entries start filled, so one emptied by mistake in any week would show.
void PicOptionsTest::slotToTheTrashEmptiesOnlyItsEntry() {
    Fixture f;
    for (int e = 0; e < 28; ++e)
        f.entry(e) = nativePath(f.file("browse/a.png"));
    f.saveOwn();
    auto w = f.open();
    chooseWeek(*w, 2);
    auto* trash = control<QLabel>(w.get(), "Image1");
    // Tuesday of week 3: entry 14 + 3 - 1.
    QTest::mousePress(slot(*w, 2), Qt::LeftButton, {}, QPoint(5, 5));
    // Each point is given in the coordinates of the widget named in the same call, here the trash.
    QTest::mouseMove(trash, trash->rect().center());
    QTest::mouseRelease(trash, Qt::LeftButton, {}, trash->rect().center());
    for (int e = 0; e < 28; ++e)
        QCOMPARE(f.entry(e).empty(), e == 16);
    QCOMPARE(slot(*w, 2)->caption(), QString());
    QCOMPARE(slot(*w, 2)->fillColor(), QColor(192, 192, 192));
    // The preview is emptied along with the slot.
    QVERIFY(control<PictureViewer>(w.get(), "fxi_picPreview")->image().isNull());
    QCOMPARE(w->firstEmptySlot(), std::optional<int>(2));
    // An empty slot to the trash changes nothing.
    QTest::mousePress(slot(*w, 2), Qt::LeftButton, {}, QPoint(5, 5));
    // The same drag from the slot just emptied must not touch a neighbouring entry.
    QTest::mouseRelease(trash, Qt::LeftButton, {}, trash->rect().center());
    for (int e = 0; e < 28; ++e)
        QCOMPARE(f.entry(e).empty(), e == 16);
}

// The reverse of a drag to the trash: pressed on a row of the list, released on a slot. With k = 3
// the week starts at entry 21, so slot 4 is entry 25.
void PicOptionsTest::slotDraggedOntoFromTheBrowser() {
    Fixture f;
    auto w = f.open();
    chooseWeek(*w, 3);
    auto* files = control<FileList>(w.get(), "File1");
    QListWidgetItem* row = browseTo(*w, f.file("browse"), "c.png");
    auto* target = slot(*w, 4);
    QTest::mousePress(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, row));
    // The press alone brings the message up, and the drop on a slot takes it away, without waiting
    // for the timer's ticks.
    QVERIFY(control<QWidget>(w.get(), "ssp_moveMessage")->isVisible());
    QTest::mouseMove(target, target->rect().center());
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(fromNativePath(f.entry(21 + 4)), f.file("browse/c.png"));
    QCOMPARE(target->caption(), f.file("browse/c.png"));
    QVERIFY(!control<QWidget>(w.get(), "ssp_moveMessage")->isVisible());
    for (int e = 0; e < 28; ++e)
        QCOMPARE(f.entry(e).empty(), e != 25);
}

// The one picture lies in week 1 while week 2 is chosen first, so the question must depend on the
// week shown and not on whether there are pictures at all.
void PicOptionsTest::deletingAnEmptyWeekAsksNothing() {
    Fixture f;
    f.entry(3) = nativePath(f.file("browse/a.png"));
    f.saveOwn();
    auto w = f.open();
    chooseWeek(*w, 1);
    control<Button3D>(w.get(), "cmd_deleteWeek")->click();
    QVERIFY(shownMessages().isEmpty());
    // A week with a picture asks; Cancel keeps it, OK empties it.
    chooseWeek(*w, 0);
    // Queue the answer before the click: the question is asked and answered inside click(), which
    // has returned by the next line.
    queueMessageAnswer(MsgAnswer::cancel);
    control<Button3D>(w.get(), "cmd_deleteWeek")->click();
    QCOMPARE(shownMessages(), QStringList{"You are about to delete all pictures for this week."});
    QVERIFY(!f.entry(3).empty());
    queueMessageAnswer(MsgAnswer::ok);
    control<Button3D>(w.get(), "cmd_deleteWeek")->click();
    QVERIFY(f.entry(3).empty());
    QCOMPARE(slot(*w, 3)->caption(), QString());
    // With Thursday's picture gone the whole week is empty, so the search starts at Sunday again.
    QCOMPARE(w->firstEmptySlot(), std::optional<int>(0));
}

void PicOptionsTest::weekOneQuestion_data() {
    // Exit, or the close box, which leaves the same way.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel keeps the window") << false << false;
    QTest::newRow("OK takes the supplied pictures") << true << false;
    QTest::newRow("close box, Cancel keeps the window") << false << true;
    QTest::newRow("close box, OK takes the supplied pictures") << true << true;
}

void PicOptionsTest::weekOneQuestion() {
    QFETCH(bool, ok);
    QFETCH(bool, closeBox);
    Fixture f;
    // Entries 0 to 5 are filled and entry 6 is not; one gap in week 1 is enough to bring the
    // question.
    for (int e = 0; e < 6; ++e) // Saturday of week 1 missing
        f.entry(e) = nativePath(f.file("browse/a.png"));
    f.saveOwn();
    // Kept to show that Cancel writes nothing, although an entry is changed in memory below.
    const QByteArray before = tdtest::readBytes(f.file("calpicWD.dta"));
    auto w = f.open();
    QTest::mouseClick(control<Option3D>(w.get(), "opt_picOptions(1)"), Qt::LeftButton, {},
                      QPoint(5, 5));
    QCOMPARE(f.state.settings.typePictures, 1);
    // Something to save: a picture of week 2.
    f.entry(9) = nativePath(f.file("browse/b.png"));
    queueMessageAnswer(ok ? MsgAnswer::ok : MsgAnswer::cancel);
    // Makes sure the calendar is hidden before leaving, so that its being visible at the end can
    // come from the exit alone.
    f.calendar.hide();
    if (closeBox)
        w->close();
    else
        control<Button3D>(w.get(), "cmd_exit")->click();
    // Comparing the whole list also checks that the question comes just once on either way out.
    QCOMPARE(shownMessages(),
             QStringList{"You have selected \"Use your pictures\", but Week #1 pictures are not "
                         "complete.\r\rSelect Cancel to select all 7 pictures for Week #1.\r\r"
                         "Select OK to \"Use pictures supplied with program\".\r\r"});
    // Cancel leaves all as it was: the window is up, own pictures stay selected and the file has
    // the same bytes, without the new entry 9.
    if (!ok) {
        QVERIFY(w->isVisible());
        QCOMPARE(f.state.settings.typePictures, 1);
        QCOMPARE(tdtest::readBytes(f.file("calpicWD.dta")), before);
        return;
    }
    QVERIFY(!w->isVisible());
    // OK switches the setting from 1, own pictures, back to 0, the supplied ones, yet the own
    // paths are still saved, "b.png" of week 2 among them. The closed window can still be asked
    // for its option because `w` owns it.
    QCOMPARE(f.state.settings.typePictures, 0);
    QVERIFY(control<Option3D>(w.get(), "opt_picOptions(0)")->isChecked());
    QVERIFY(tdtest::readBytes(f.file("calpicWD.dta")).contains("b.png"));
    // The calendar shows again.
    QVERIFY(f.calendar.isVisible());
}

// Setting and timer are checked right after each change, with no Exit in between.
void PicOptionsTest::delayBarAndTimedChangeActAtOnce() {
    Fixture f;
    f.state.settings.pictureDelay = 30;
    f.state.settings.timedPictureChange = 0;
    f.calendar.show();
    auto w = f.open();
    QTRY_VERIFY(!f.calendar.isVisible()); // hidden while the window is up
    auto* bar = control<QScrollBar>(w.get(), "hsc_autoChange");
    auto* number = control<QLabel>(w.get(), "lbl_autoChange");
    QCOMPARE(bar->value(), 30);
    QCOMPARE(number->text(), QString("30"));
    struct Step {
        int to;
        int expected;
    };
    // Values outside the bar's range stop at its ends: 0 becomes 10 and 100 becomes 60, while 25
    // passes unchanged.
    for (const Step step : {Step{0, 10}, Step{100, 60}, Step{25, 25}}) {
        bar->setValue(step.to);
        QCOMPARE(f.state.settings.pictureDelay, step.expected);
        QCOMPARE(number->text(), QString::number(step.expected));
    }
    // One page is 10 seconds, so the bar goes from 25 to 35.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(f.state.settings.pictureDelay, 35);
    auto* box = control<QCheckBox>(w.get(), "chk_picOptions");
    // The timer follows the box at once. The setting holds -1 for on and 0 for off, so compare
    // with those values and not with 1.
    QVERIFY(!f.area->tmr_autoChange->isActive());
    box->click();
    QVERIFY(f.area->tmr_autoChange->isActive());
    QCOMPARE(f.state.settings.timedPictureChange, -1);
    box->click();
    QVERIFY(!f.area->tmr_autoChange->isActive());
    QCOMPARE(f.state.settings.timedPictureChange, 0);
}

void PicOptionsTest::fileThatIsNoPictureKeepsThePreview() {
    Fixture f;
    auto w = f.open();
    auto* files = control<FileList>(w.get(), "File1");
    auto* preview = control<PictureViewer>(w.get(), "fxi_picPreview");
    QListWidgetItem* good = browseTo(*w, f.file("browse"), "b.png");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, good));
    // The picture comes up with a transition; wait for its end so that the image and place noted
    // below are the final ones.
    QTRY_VERIFY(!preview->transitionRunning());
    QCOMPARE(preview->imageSize(), QSize(398, 200));
    // Size, pixels and place are noted together, since a failed load could spoil one and leave the
    // others.
    const QImage shown = preview->image();
    const QRect place = preview->geometry();
    QListWidgetItem* bad = browseTo(*w, f.file("browse"), "e.jpg");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, bad));
    QCOMPARE(preview->imageSize(), QSize(398, 200));
    QCOMPARE(preview->image(), shown);
    QCOMPARE(preview->geometry(), place);
    // Nothing stored until a drop or a double-click, and a double-click
    // stores the path as it is.
    for (int e = 0; e < 28; ++e)
        QVERIFY(f.entry(e).empty());
    QVERIFY(w->isVisible());
}

void PicOptionsTest::moveMessageHidesAfterTwentyTicks() {
    Fixture f;
    auto w = f.open();
    // Real timeouts would add ticks of their own and spoil the count.
    w->findChild<QTimer*>("Timer1")->stop(); // the test ticks it
    auto* message = control<QWidget>(w.get(), "ssp_moveMessage");
    QListWidgetItem* row = browseTo(*w, f.file("browse"), "a.png");
    // A plain click, pressed and released on the same row, leaves the message up; here the ticks
    // have to take it away.
    QTest::mouseClick(control<FileList>(w.get(), "File1")->viewport(), Qt::LeftButton, {},
                      rowCentre(*w, row));
    QVERIFY(message->isVisible());
    // Nineteen ticks, after which the message must still be there; the twentieth hides it.
    for (int tick = 1; tick < 20; ++tick)
        w->timer1Tick();
    QVERIFY(message->isVisible());
    w->timer1Tick();
    QVERIFY(!message->isVisible());
}

void PicOptionsTest::hugePictureIsDecodedScaledDown() {
    Fixture f;
    const QString huge = f.file("browse/huge.jpg");
    // A separate program makes the file, so the memory it needs does not count in this process's
    // peak. execute() waits for it and returns its exit code.
    QCOMPARE(QProcess::execute(QStringLiteral(TD_MAKE_HUGE_JPEG), {huge, "20000", "20000"}), 0);
    auto w = f.open();
    auto* preview = control<PictureViewer>(w.get(), "fxi_picPreview");
    QListWidgetItem* row = browseTo(*w, f.file("browse"), "huge.jpg");
    // Read after the window is up and the file listed, so that the growth measured is that of
    // showing the picture.
    const long before = peakKb();
    bool eventRan = false;
    // A timer of 0 ms fires when the event loop next runs, which shows later that loading the
    // picture has not left the window stuck.
    QTimer::singleShot(0, w.get(), [&eventRan] { eventRan = true; });
    QTest::mouseClick(control<FileList>(w.get(), "File1")->viewport(), Qt::LeftButton, {},
                      rowCentre(*w, row));
    // The file's own size, decoded within the viewer's bound: a full decode
    // would take 400 MB of grey pixels alone.
    QCOMPARE(preview->imageSize(), QSize(20000, 20000));
    // imageSize() reports the size of the file and image() the pixels actually held, so the two
    // differ for a picture this large.
    QVERIFY(preview->image().width() <= PictureViewer::kMaxDecodedSide);
    QVERIFY(preview->image().height() <= PictureViewer::kMaxDecodedSide);
    // The limit is 150 MB, or 153600 kB, well under the 400 MB of a full decode.
    QVERIFY2(peakKb() - before < 150 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 kB").arg(peakKb() - before)));
    // Fitted as a square: 1335 twips each way at (2055 - 1335) / 2 + 30 = 390 twips.
    QCOMPARE(preview->geometry(), QRect(26, 2, 89, 89));
    // The window goes on answering: pending events run and a week can be chosen.
    QTRY_VERIFY(eventRan);
    chooseWeek(*w, 3);
    QCOMPARE(w->shownWeekOffset(), 21);
}

void PicOptionsTest::folderOfThousandsOfFiles() {
    Fixture f;
    constexpr int kFiles = 3000;
    // Opening a file for writing does not create its folder, so the folder is made first.
    QVERIFY(QDir().mkpath(f.file("many")));
    // Four digits with leading zeros make the order by name the same as the order by number, which
    // the checks of the first and last row rely on.
    for (int i = 0; i < kFiles; ++i)
        tdtest::writeBytes(f.file(QStringLiteral("many/p%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                           "not decoded until chosen");
    // Replaces one of the placeholders with a real picture, so the number of files stays 3000.
    const QString chosen = f.picture("many/p1500.jpg", 320, 240);
    auto w = f.open();
    auto* files = control<FileList>(w.get(), "File1");
    auto* preview = control<PictureViewer>(w.get(), "fxi_picPreview");
    QListWidgetItem* row = browseTo(*w, f.file("many"), "p1500.jpg");
    // Every file listed by name, none of them opened.
    QCOMPARE(files->count(), kFiles);
    QCOMPARE(files->item(0)->text(), QStringLiteral("p0000.jpg"));
    QCOMPARE(files->item(kFiles - 1)->text(), QStringLiteral("p2999.jpg"));
    // The preview may be empty or show something from elsewhere, but listing the folder must not
    // have brought up a file from it.
    QVERIFY(preview->fileName().isEmpty() || !preview->fileName().contains("many"));
    // Only the chosen one is loaded; the double-click stores it in the first slot.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, row));
    QCOMPARE(preview->imageSize(), QSize(320, 240));
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, rowCentre(*w, row));
    // No week was chosen, so this also relies on the window opening with week 1 shown.
    QCOMPARE(fromNativePath(f.entry(0)), chosen);
}

// Every row starts with "a.png" in slot 0 of week 1 and the other slots empty.
void PicOptionsTest::theWindowFromTheKeyboard_data() {
    QTest::addColumn<QString>("selected"); // the file selected in the list; empty: none
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("weekSlots"); // week 1's seven slots at the end, by file name
    QTest::addColumn<bool>("open");
    const QString file1 = QStringLiteral("File1");
    // The week as it starts, for the rows whose keys must change nothing.
    const QStringList kept{"a.png", "", "", "", "", "", ""};
    QTest::newRow("enter in the list fills the first empty slot")
        << "c.png" << file1 << QList<int>{Qt::Key_Return}
        << QStringList{"a.png", "c.png", "", "", "", "", ""} << true;
    // The slot in focus is the target, even though slot 1 is the first empty one.
    QTest::newRow("enter on a slot takes the selected file")
        << "d.png"
        << "fxs_picPathWD(4)" << QList<int>{Qt::Key_Return}
        << QStringList{"a.png", "", "", "", "d.png", "", ""} << true;
    // Slot 0 is taken at the start: the key replaces "a.png" without a question.
    QTest::newRow("space on a slot as enter")
        << "b.png"
        << "fxs_picPathWD(0)" << QList<int>{Qt::Key_Space}
        << QStringList{"b.png", "", "", "", "", "", ""} << true;
    QTest::newRow("delete on a slot empties it")
        << ""
        << "fxs_picPathWD(0)" << QList<int>{Qt::Key_Delete} << QStringList(7, QString()) << true;
    QTest::newRow("enter on a slot without a selected file changes nothing")
        << ""
        << "fxs_picPathWD(3)" << QList<int>{Qt::Key_Return} << kept << true;
    // Enter after Tab shows by its effect where the focus went: the file lands in slot 2, not in
    // slot 1.
    QTest::newRow("tab from a slot to the next")
        << "c.png"
        << "fxs_picPathWD(1)" << QList<int>{Qt::Key_Tab, Qt::Key_Return}
        << QStringList{"a.png", "", "c.png", "", "", "", ""} << true;
    QTest::newRow("escape is exit") << "" << file1 << QList<int>{Qt::Key_Escape} << kept << false;
}

void PicOptionsTest::theWindowFromTheKeyboard() {
    QFETCH(QString, selected);
    QFETCH(QString, focus);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, weekSlots);
    QFETCH(bool, open);
    Fixture f;
    f.entry(0) = nativePath(f.file("browse/a.png"));
    f.saveOwn();
    auto w = f.open();
    chooseWeek(*w, 0);
    auto* files = control<FileList>(w.get(), "File1");
    // Set here as well, for the rows that select no file and so do not go through browseTo().
    files->setPath(f.file("browse"));
    if (!selected.isEmpty())
        files->setCurrentItem(browseTo(*w, f.file("browse"), selected));
    else
        files->setCurrentItem(nullptr);
    // The focus is set last, after the clicks and the selection, so that the first key goes to the
    // widget the row names.
    control<QWidget>(w.get(), focus)->setFocus(Qt::TabFocusReason);
    // Keys are sent one at a time, so a Tab has moved the focus before the next key arrives.
    for (int key : keys)
        tdtest::pressKeys(w.get(), {{Qt::Key(key)}});
    // After Escape the window is closed but still owned by `w`, so its captions can be read as in
    // the other rows.
    for (int i = 0; i < frm_picOptions::kSlots; ++i) {
        const QString expected =
            weekSlots[i].isEmpty() ? QString() : f.file("browse/" + weekSlots[i]);
        QCOMPARE(fromNativePath(f.entry(i)), expected);
        QCOMPARE(slot(*w, i)->caption(), expected);
    }
    QCOMPARE(w->isVisible(), open);
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PicOptionsTest)
#include "pic_options_test.moc"
