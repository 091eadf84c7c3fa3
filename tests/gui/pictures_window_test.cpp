// The calendar picture in the real calendar window: the month picture with its
// transitions, the own picture of a chosen day, fitting, the timed rotation,
// files that are no pictures, and the picture kept across a closing.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <tuple>

#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "model/dates.h"
#include "model/names_and_colours.h"
#include "pictures/calendar_picture_area.h"
#include "pictures/frm_veyThumbs.h"
#include "pictures/picture_paths_file.h"
#include "pictures/vey_panel.h"
#include "platform/native_text.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "state/app_state.h"
#include "state/folders.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"

using namespace td;
using tdtest::control;

namespace {

// A data folder with the month pictures and the own pictures, each picture
// its own size so that the size shown tells which file came up.
struct Fixture : tdtest::ProgramFolder {
    Fixture() {
        addSound("enter.wav", 20);
        addSound("Error.wav", 20);
        for (int m = 1; m <= 12; ++m)
            picture("pics/" + QString::fromStdString(monthAbbrevs[m]) + "00.JPG", 200 + m, 100);
    }
    QString picture(const QString& name, int w, int h) const {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40 + w % 200, 90, 160));
        tdtest::writeBytes(file(name), {});
        if (!image.save(file(name), name.endsWith("png") ? "png" : "jpeg"))
            qFatal("cannot write %s", qPrintable(name));
        return file(name);
    }
    // Own picture for entry e: (300 + e) x 200 pixels.
    void ownPicture(int e) {
        state.pictures.picturePaths[static_cast<std::size_t>(e)] =
            nativePath(picture(QStringLiteral("own/p%1.png").arg(e), 300 + e, 200));
    }
    void saveOwn() {
        if (!savePicturePaths(state.pictures.picturePaths, state.folders.appPath))
            qFatal("cannot write calpicWD.dta");
    }
};

// The calendar as the program makes it: the window, then its picture area.
struct Calendar {
    std::unique_ptr<frm_calendarMain> window;
    CalendarPictureArea* area = nullptr;
    explicit Calendar(AppState& state) : window(std::make_unique<frm_calendarMain>(state)) {
        area = new CalendarPictureArea(state, window->pictureHolder(), window->clientArea());
        window->setPictures(area);
    }
    PictureViewer* picture() const { return area->fxi_calendarPicture; }
};

int monthOf(const QString& path) {
    for (int m = 1; m <= 12; ++m)
        if (path.endsWith(QString::fromStdString(monthAbbrevs[m]) + "00.JPG"))
            return m;
    return 0;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void monthPictureTransitions();
    void monthPictureComesUpOnceAtOpening();
    void monthPictureKeptWhileItsWindowIsUp();
    void ownPictureOfTheCell_data();
    void ownPictureOfTheCell();
    void fitting_data();
    void fitting();
    void rotationEveryDelay();
    void rotationOverOwnPicturesSkipsMissingAndBroken();
    void brokenOwnPictureKeepsTheLastGoodOne();
    void lastPictureComesBackWithTheNextOpening();
    void veyPanelOpensOverTheLeftHalf();
    void collageBringsThePictureToTheFront();
    void collageFromTheKeyboard_data();
    void collageFromTheKeyboard();
};

void PicturesTest::monthPictureTransitions() {
    Fixture f;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    Calendar c(f.state);
    // The month's picture is up at once, without a transition; the timer's
    // first tick finds it up and stops.
    QCOMPARE(monthOf(c.picture()->fileName()), 5);
    QCOMPARE(c.picture()->transitionEffect(), 0);
    QVERIFY(c.area->tmr_changePics->isActive());
    c.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.window.get()));
    c.area->changePicsTick();
    QCOMPARE(monthOf(c.picture()->fileName()), 5);
    QVERIFY(!c.area->tmr_changePics->isActive());

    auto* bar = control<QScrollBar>(c.window.get(), "hsc_monthChange");
    for (const auto& [month, effect] :
         {std::pair{4, 54}, std::pair{5, 55}, std::pair{12, 55}, std::pair{1, 54}}) {
        bar->setValue(month);
        QVERIFY(c.area->tmr_changePics->isActive());
        c.area->changePicsTick();
        QCOMPARE(monthOf(c.picture()->fileName()), month);
        QCOMPARE(c.picture()->transitionEffect(), effect);
        QVERIFY(c.picture()->transitionRunning());
        QTRY_VERIFY(!c.area->tmr_changePics->isActive());
    }
    // With a month picture missing the last one stays, and the timer ticks on.
    QVERIFY(QFile::remove(f.file("pics/Mar00.JPG")));
    bar->setValue(3);
    c.area->changePicsTick();
    QCOMPARE(monthOf(c.picture()->fileName()), 1);
    QTest::qWait(50);
    QVERIFY(c.area->tmr_changePics->isActive());
}

// Opening the calendar hands the month's picture to the viewer once, as it is
// made: the window's showing and the month timer's ticks bring nothing up
// again. Where the month's own file is missing, January's stands in.
void PicturesTest::monthPictureComesUpOnceAtOpening() {
    Fixture f;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    {
        Calendar c(f.state);
        QCOMPARE(c.picture()->image().size(), QSize(205, 100));
        QSignalSpy comeUp(c.picture(), &PictureViewer::notify);
        c.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.window.get()));
        for (int tick = 0; tick < 3; ++tick)
            c.area->changePicsTick();
        QVERIFY(!c.area->tmr_changePics->isActive());
        QVERIFY(!c.picture()->transitionRunning());
        // The one notification is that of the handing while the window was made.
        QCOMPARE(comeUp.count(), 1);
        QCOMPARE(monthOf(c.picture()->fileName()), 5);
    }
    QVERIFY(QFile::remove(f.file("pics/May00.JPG")));
    Calendar c(f.state);
    QCOMPARE(c.picture()->image().size(), QSize(201, 100));
}

// Today's month picture is decoded as the window is made and kept while the
// window is up: the month shown again after another takes the same pixels.
// Once the window is gone nothing holds them, and the next opening decodes
// the file again. A picture too large to keep is decoded each time it shows.
void PicturesTest::monthPictureKeptWhileItsWindowIsUp() {
    Fixture f;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    const auto openedPicture = [&f] {
        Calendar c(f.state);
        return c.picture()->image();
    };
    const QImage first = openedPicture();
    QVERIFY(!first.isNull());
    QVERIFY(first.isDetached()); // its window gone, only this copy holds the pixels
    QVERIFY(openedPicture().cacheKey() != first.cacheKey());

    const auto shownAgain = [](Calendar& c) {
        auto* bar = control<QScrollBar>(c.window.get(), "hsc_monthChange");
        for (const int month : {6, 5}) {
            bar->setValue(month);
            c.area->changePicsTick();
            QCOMPARE(monthOf(c.picture()->fileName()), month);
            QTRY_VERIFY(!c.picture()->transitionRunning());
        }
    };
    f.picture("pics/May00.JPG", 250, 100);
    {
        Calendar c(f.state);
        QCOMPARE(c.picture()->image().size(), QSize(250, 100));
        const qint64 opened = c.picture()->image().cacheKey();
        shownAgain(c);
        QCOMPARE(c.picture()->image().cacheKey(), opened);
    }

    f.picture("pics/May00.JPG", 700, 400); // 1.1 MB of pixels
    Calendar c(f.state);
    QCOMPARE(c.picture()->image().size(), QSize(700, 400));
    const qint64 opened = c.picture()->image().cacheKey();
    shownAgain(c);
    QCOMPARE(c.picture()->image().size(), QSize(700, 400));
    QVERIFY(c.picture()->image().cacheKey() != opened);
}

void PicturesTest::ownPictureOfTheCell_data() {
    QTest::addColumn<int>("today"); // the month shown
    QTest::addColumn<int>("cell");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<int>("entry");
    // August 2026 begins on a Saturday: the 30th is cell 36, a Sunday of row 6.
    QTest::newRow("cell 36 uses week 2") << dateSerial(2026, 8, 3) << 36 << QList<int>{} << 7;
    // February 2026 begins on a Sunday: the 28th is cell 28, Saturday of week 4.
    QTest::newRow("cell 28") << dateSerial(2026, 2, 3) << 28 << QList<int>{} << 27;
    // A Tuesday of row 3 (cell 17): week 3, else week 2, else week 1.
    // Today the 20th: its own picture (entry 19) comes first.
    QTest::newRow("week 3 Tuesday") << dateSerial(2026, 2, 20) << 17 << QList<int>{} << 16;
    QTest::newRow("week 2 fall-back") << dateSerial(2026, 2, 20) << 17 << QList<int>{16} << 9;
    QTest::newRow("week 1 fall-back") << dateSerial(2026, 2, 20) << 17 << QList<int>{16, 9} << 2;
}

void PicturesTest::ownPictureOfTheCell() {
    QFETCH(int, today);
    QFETCH(int, cell);
    QFETCH(QList<int>, missing);
    QFETCH(int, entry);
    Fixture f;
    for (int e = 0; e < 28; ++e)
        if (!missing.contains(e))
            f.ownPicture(e);
    f.saveOwn();
    f.state.settings.typePictures = 1;
    tdtest::TestClock clock(today, 9, 0);
    Calendar c(f.state);
    c.area->yourPicTick(); // today's picture first
    c.window->selectGridDay(cell);
    QCOMPARE(c.area->ownPicturePosition(), entry + 1);
    QVERIFY(c.area->tmr_yourPic->isActive());
    c.area->yourPicTick();
    QCOMPARE(c.area->FXImage1->imageSize(), QSize(300 + entry, 200));
    QCOMPARE(c.picture()->image().size(), QSize(300 + entry, 200));
    QCOMPARE(c.picture()->transitionEffect(), (entry % 14) < 7 ? 54 : 55);
    c.area->changePicsTick();
    QVERIFY(!c.area->tmr_changePics->isActive()); // own pictures: the month timer stops itself
}

void PicturesTest::fitting_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("geometry"); // pixels: twips / 15, rounded
    // 3795 x 1897.5 twips at left 0; 1878.75 x 2505 twips at left 958.125.
    QTest::newRow("1000 x 500") << QSize(1000, 500) << QRect(0, 2, 253, 127);
    QTest::newRow("600 x 800") << QSize(600, 800) << QRect(64, 2, 125, 167);
}

void PicturesTest::fitting() {
    QFETCH(QSize, size);
    QFETCH(QRect, geometry);
    Fixture f;
    f.state.pictures.picturePaths[0] =
        nativePath(f.picture("own/fit.png", size.width(), size.height()));
    f.saveOwn();
    f.state.settings.typePictures = 1;
    tdtest::TestClock clock(dateSerial(2026, 2, 3), 9, 0); // cell 3: falls back to entry 0
    Calendar c(f.state);
    QCOMPARE(c.picture()->geometry(), geometry);
    QCOMPARE(c.picture()->imageSize(), size);
}

void PicturesTest::rotationEveryDelay() {
    Fixture f;
    f.state.settings.timedPictureChange = -1;
    f.state.settings.pictureDelay = 10;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    Calendar c(f.state);
    QVERIFY(c.area->tmr_autoChange->isActive());
    QCOMPARE(c.area->tmr_autoChange->interval(), 1000);
    // No 00.JPG ships: the first change skips entry 0 and shows January.
    QList<int> shown;
    for (int second = 1; second <= 130; ++second) {
        const QString before = c.picture()->fileName();
        c.area->autoChangeTick();
        c.area->changePicsTick();
        c.area->yourPicTick();
        if (c.picture()->fileName() != before) {
            QCOMPARE(second % 10, 0);
            QCOMPARE(c.picture()->transitionEffect(), 22);
            shown << monthOf(c.picture()->fileName());
        }
    }
    QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    QVERIFY(!c.area->tmr_changePics->isActive());
    QVERIFY(!c.area->tmr_yourPic->isActive());
    QVERIFY(c.area->tmr_autoChange->isActive());
}

void PicturesTest::rotationOverOwnPicturesSkipsMissingAndBroken() {
    Fixture f;
    for (int e : {0, 1, 2, 3, 4, 5, 6, 20})
        f.ownPicture(e);
    f.state.pictures.picturePaths[9] = nativePath(f.file("own/gone.png"));
    tdtest::writeBytes(f.file("own/broken.png"), "not a picture");
    f.state.pictures.picturePaths[12] = nativePath(f.file("own/broken.png"));
    f.saveOwn();
    f.state.settings.typePictures = 1;
    f.state.settings.timedPictureChange = -1;
    f.state.settings.pictureDelay = 10;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    Calendar c(f.state);
    QList<int> entries;
    for (int change = 0; change < 10; ++change) {
        for (int second = 0; second < 10; ++second)
            c.area->autoChangeTick();
        entries << c.picture()->image().width() - 300;
    }
    QCOMPARE(entries, (QList<int>{0, 1, 2, 3, 4, 5, 6, 20, 0, 1}));

    // When no entry names a picture any more the rotation rests.
    for (auto& path : f.state.pictures.picturePaths)
        path.clear();
    for (int second = 0; second < 10; ++second)
        c.area->autoChangeTick();
    QVERIFY(!c.area->tmr_autoChange->isActive());
    QCOMPARE(c.picture()->image().width() - 300, 1);
}

void PicturesTest::brokenOwnPictureKeepsTheLastGoodOne() {
    Fixture f;
    for (int e = 0; e < 7; ++e)
        f.ownPicture(e);
    tdtest::writeBytes(f.file("own/broken.jpg"), "not a picture");
    f.state.pictures.picturePaths[8] = nativePath(f.file("own/broken.jpg"));
    f.saveOwn();
    f.state.settings.typePictures = 1;
    tdtest::TestClock clock(dateSerial(2026, 2, 3), 9, 0);
    Calendar c(f.state);
    c.window->selectGridDay(1);
    c.area->yourPicTick();
    QCOMPARE(c.picture()->image().size(), QSize(300, 200));
    const QRect place = c.picture()->geometry();
    c.window->selectGridDay(9); // Monday of week 2: the file is no picture
    c.area->yourPicTick();
    QCOMPARE(c.picture()->image().size(), QSize(300, 200));
    QCOMPARE(c.picture()->geometry(), place);
    QVERIFY(!c.picture()->isHidden());
}

void PicturesTest::lastPictureComesBackWithTheNextOpening() {
    Fixture f;
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    {
        Calendar c(f.state);
        control<QScrollBar>(c.window.get(), "hsc_monthChange")->setValue(9);
        c.area->changePicsTick();
        QCOMPARE(monthOf(c.picture()->fileName()), 9);
        QVERIFY(c.window->unloadWindow());
    }
    QCOMPARE(monthOf(fromNativePath(f.state.pictures.lastCalendarPicture)), 9);
    Calendar c(f.state);
    c.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.window.get()));
    QTRY_COMPARE(monthOf(c.picture()->fileName()), 9);
    QVERIFY(f.state.pictures.lastCalendarPicture.empty());
    // Its notification does not keep the month's own picture from coming.
    QVERIFY(c.area->tmr_changePics->isActive());
    c.area->changePicsTick();
    QCOMPARE(monthOf(c.picture()->fileName()), 5);
}

void PicturesTest::veyPanelOpensOverTheLeftHalf() {
    Fixture f;
    f.state.settings.nowWhat = -1; // the guidance panel, which lies over the picture, stays shut
    tdtest::TestClock clock(dateSerial(2026, 5, 12), 9, 0);
    Calendar c(f.state);
    c.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.window.get()));
    PictureViewer* picture = c.picture();
    QWidget* panel = &c.area->veyPanel();
    const QPoint left(picture->width() / 4, picture->height() / 2);
    const QPoint right(picture->width() * 3 / 4, picture->height() / 2);
    auto menuEntry = [&] {
        for (QAction* action : c.window->findChildren<QAction*>())
            if (action->objectName() == "mnu_waterColors")
                return action;
        qFatal("no mnu_waterColors");
    };

    QTest::mouseMove(picture, right);
    QVERIFY(!panel->isVisible()); // never over the right half
    QTest::mouseMove(picture, left);
    QVERIFY(panel->isVisible());
    auto* box = control<QCheckBox>(panel, "ssc_showVey");
    QVERIFY(!box->isChecked());
    QVERIFY(control<CaptionShape>(panel, "fxs_vey(1)")->isVisible());

    // Ticking the box: the panel then opens only from the menu, with the box ticked.
    box->click();
    QCOMPARE(f.state.settings.veyPanel, -1);
    QTest::mouseClick(control<QPushButton>(panel, "Command3"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!control<CaptionShape>(panel, "fxs_vey(1)")->isVisible());
    QTest::mouseMove(picture, left);
    QVERIFY(!panel->isVisible());
    menuEntry()->trigger();
    QVERIFY(panel->isVisible());
    QVERIFY(box->isChecked());

    // With own pictures it never opens by itself; the menu still opens it.
    QTest::mouseClick(control<QPushButton>(panel, "Command3"), Qt::LeftButton);
    box->setChecked(false);
    f.state.settings.typePictures = 1;
    QTest::mouseMove(picture, left);
    QVERIFY(!panel->isVisible());
    menuEntry()->trigger();
    QVERIFY(panel->isVisible());
    // The pointer over a day cell takes it away.
    c.window->showHoverText(10);
    QVERIFY(!panel->isVisible());

    // So does the pointer over the navigation, the schedule and its start help.
    auto* schedule = control<SchedulePanel>(c.window.get(), "pnl_schedule");
    auto movingOverHides = [&](const char* name, QWidget* part) {
        menuEntry()->trigger();
        QVERIFY2(panel->isVisible(), name);
        // A spot where nothing else lies over the part.
        const QPoint spot = part->rect().center();
        QVERIFY2(c.window->childAt(part->mapTo(c.window.get(), spot)) == part, name);
        QTest::mouseMove(part, spot);
        QVERIFY2(!panel->isVisible(), name);
    };
    movingOverHides("pnl_controls", control<QWidget>(c.window.get(), "fxs_showYearMonth(0)"));
    movingOverHides("fxs_buttons", control<QWidget>(c.window.get(), "fxs_buttons"));
    movingOverHides("schedule title bar", schedule->fxs_schedDay);
    movingOverHides("first row", schedule->fxl_scheduleTimes[0]);
    schedule->setStartInfoShown(true);
    movingOverHides("start help", control<QLabel>(schedule->ssp_startInfo, "lbl_startInfo(0)"));
}

// A point of the viewer that no other picture of the collage covers.
QPoint uncoveredPoint(const frm_veyThumbs& collage, const PictureViewer* viewer) {
    for (int y = 2; y < viewer->height(); y += 4)
        for (int x = 2; x < viewer->width(); x += 4)
            if (collage.ssp_veyThumbs->childAt(viewer->mapToParent(QPoint(x, y))) == viewer)
                return {x, y};
    qFatal("%s is covered whole", qPrintable(viewer->objectName()));
}

void PicturesTest::collageBringsThePictureToTheFront() {
    Fixture f;
    f.picture("VeyPics/img0001.jpg", 155, 190);
    f.picture("VeyPics/img0003.jpg", 140, 110);
    frm_veyThumbs collage(f.state.folders.appPath);
    collage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&collage));
    QCOMPARE(collage.fxi_veyThumbs[0]->imageSize(), QSize(155, 190));
    // Every picture of the collage shows some part of itself.
    for (const PictureViewer* viewer : collage.fxi_veyThumbs)
        (void)uncoveredPoint(collage, viewer);           // stops the run when covered whole
    QVERIFY(collage.fxi_veyThumbs[1]->image().isNull()); // missing: an empty viewer
    for (const auto& [index, name, size] :
         {std::tuple{2, "Japanese Gardens I", "SOLD"}, std::tuple{0, "Monolith", "15 1/2 W x 19 H"},
          std::tuple{1, "Beachside House", "18 W x 8 1/4 H"}}) {
        PictureViewer* viewer = collage.fxi_veyThumbs[static_cast<std::size_t>(index)];
        QTest::mouseMove(viewer, uncoveredPoint(collage, viewer));
        QCOMPARE(collage.lbl_picInfo[0]->text(), QString(name));
        QCOMPARE(collage.lbl_picInfo[1]->text(), QString(size));
        // In front: the last child of the collage panel.
        QCOMPARE(collage.ssp_veyThumbs->children().last(), viewer);
    }
    QTest::mouseClick(collage.cmd_exit, Qt::LeftButton);
    QVERIFY(!collage.isVisible());
}

void PicturesTest::collageFromTheKeyboard_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("picture"); // the picture in focus and in front at the end; -1 closed
    QTest::addColumn<QString>("name");
    QTest::newRow("tab to the second picture") << QList<int>{Qt::Key_Tab} << 1 << "Beachside House";
    QTest::newRow("tab twice to the third")
        << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << 2 << "Japanese Gardens I";
    QTest::newRow("and back") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab} << 1
                              << "Beachside House";
    QTest::newRow("escape leaves as exit does") << QList<int>{Qt::Key_Escape} << -1 << "";
    QTest::newRow("enter is exit") << QList<int>{Qt::Key_Return} << -1 << "";
}

void PicturesTest::collageFromTheKeyboard() {
    QFETCH(QList<int>, keys);
    QFETCH(int, picture);
    QFETCH(QString, name);
    Fixture f;
    f.picture("VeyPics/img0001.jpg", 155, 190);
    frm_veyThumbs collage(f.state.folders.appPath);
    collage.show();
    QApplication::setActiveWindow(&collage);
    QVERIFY(QTest::qWaitForWindowActive(&collage));
    // Opened, the first picture has the focus without an outline, as the mouse sees it.
    QCOMPARE(QApplication::focusWidget(), collage.fxi_veyThumbs[0]);
    auto* first = collage.findChild<QWidget*>(collage.fxi_veyThumbs[0]->objectName() + "_outline");
    QVERIFY(!first || !first->isVisible());
    for (int key : keys)
        tdtest::pressKeys(&collage, {{Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier
                                                                           : Qt::NoModifier}});
    if (picture < 0) {
        QVERIFY(!collage.isVisible());
        return;
    }
    PictureViewer* viewer = collage.fxi_veyThumbs[static_cast<std::size_t>(picture)];
    QCOMPARE(QApplication::focusWidget(), viewer);
    QCOMPARE(collage.lbl_picInfo[0]->text(), name);
    // The picture comes to the front with its outline over it.
    auto* outline = collage.findChild<QWidget*>(viewer->objectName() + "_outline");
    QVERIFY(outline && outline->isVisible());
    QCOMPARE(outline->geometry(), viewer->geometry());
    QCOMPARE(collage.ssp_veyThumbs->children().last(), outline);
}

QTEST_MAIN(PicturesTest)
#include "pictures_window_test.moc"
