// The resident shell: folder choice, the tray window and its quick menu, the
// window hub, the two ends of the program and the start-up.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>

#include "alarms/alarm_files.h"
#include "alarms/frm_alarm.h"
#include "alarms/sound_choice.h"
#include "app/app_paths.h"
#include "app/command_line.h"
#include "app/end_program.h"
#include "app/form1.h"
#include "app/frm_dummy.h"
#include "app/frm_startup.h"
#include "app/start_up.h"
#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "overview/frm_overview.h"
#include "platform/instance_channel.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "storage/day_file.h"
#include "support/day_file_builder.h"
#include "support/gui_support.h"
#include "support/logged_window.h"
#include "support/program_folder.h"
#include "support/test_clock.h"
#include "todo/frm_toDo.h"

using namespace td;

namespace {

constexpr int kToday = 45000;

using tdtest::control;
using tdtest::Logged;
using tdtest::readBytes;
using tdtest::silentWav;
using tdtest::writeBytes;

// One program folder and the state that points at it.
struct Fixture : tdtest::ProgramFolder {
    explicit Fixture(int mouseActivation = -1) : ProgramFolder(true) {
        state.settings.mouseActivation = static_cast<std::int16_t>(mouseActivation);
    }
    SettingsBlock savedSettings() const {
        SettingsBlock b;
        b.mouseActivation = 99; // a value no file gives, so a missing key shows
        loadSettings(b, state.settingsFile());
        return b;
    }
};

CaptionShape* entry(Form1& f, int i) {
    return control<CaptionShape>(&f, QString("fxs_choose(%1)").arg(i));
}

void openMenu(Form1& f) {
    f.iconMessage(kLeftButtonDown);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// The overview as the hub's opening makes the program's own: a double click
// hands over its day and that the calendar opened it. Its showing writes
// "overview" and the first item of the table it was shown with.
std::unique_ptr<frm_overview> loggedOverview(AppState& state, QStringList& log,
                                             const WindowHub::OverviewOpening& opening) {
    auto overview = std::make_unique<Logged<frm_overview>>(
        log, QStringLiteral("overview"), state, nullptr,
        opening.fromCalendar ? std::optional(opening.day) : std::nullopt, opening.fromCalendar);
    overview->shownText = [&state] {
        return "overview " +
               QString::fromStdString(state.overviewTable.entries[0].itemTimesText).trimmed();
    };
    return overview;
}

// What the logging windows write to. It outlives every window, also one whose
// deletion was deferred past the end of its test; each test starts it empty.
QStringList& windowLog() {
    static QStringList log;
    return log;
}

// Plugs the logged windows into the hub's slots.
void plugFakes(WindowHub& hub, QStringList& log) {
    hub.calendar.plug([&hub, &log] {
        return std::make_unique<Logged<frm_calendarMain>>(log, QStringLiteral("calendar"),
                                                          hub.state());
    });
    hub.overview.plug(
        [&hub, &log] { return loggedOverview(hub.state(), log, hub.overviewOpening); });
    hub.toDo.plug([&hub, &log] {
        return std::make_unique<Logged<frm_toDo>>(log, QStringLiteral("todo"), hub.state());
    });
}

// The program as it stays resident: the logged windows plugged, the tray's
// menu and the alarm monitor loaded.
void startResident(WindowHub& hub, QStringList& log) {
    plugFakes(hub, log);
    hub.loadForm1();
    hub.loadAlarmWindow();
}

// Takes the application's requests to quit out of the way.
class QuitSwallower : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == qApp && event->type() == QEvent::Quit;
    }
};

// The menu's three entries by their index, each with what its window writes to
// the log when it is shown.
void addEntryRows() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Scheduler") << 0 << "calendar";
    // The overview table holds the day of the clock, not the day before.
    QTest::newRow("Day at a Glance") << 1 << "overview 09:00 AM";
    QTest::newRow("To Do List") << 2 << "todo";
}

} // namespace

class AppTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void init() {
        // A window deleted later by the test before writes to the log now,
        // not into this test's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windowLog().clear();
        recordShownMessages(true);
        clearShownMessages();
        stops = 0;
        setStopFunction([this] { ++stops; });
    }

    void appPathChoice_data();
    void appPathChoice();
    void shippedFilesFillOnlyWhatIsMissing();
    void shippedCopiesFollowTheUmask();

    void menuLoadsHiddenWithItsControls();
    void iconMessageRules_data();
    void iconMessageRules();
    void openingPaintsEntriesAndClearsTip();
    void optionsOpenAndClose();
    void optionChoiceIsSavedAtOnce_data();
    void optionChoiceIsSavedAtOnce();
    void hideSetsTipOnlyInClickMode_data();
    void hideSetsTipOnlyInClickMode();
    void focusLossClosesMenuAndLeavesTipEmpty();
    void iconClickBringsBackMinimisedAlarmWindow();
    void iconClickBringsBackMinimisedCalendar();

    void theMenuFromTheKeyboard_data();
    void theMenuFromTheKeyboard();
    void entryChoiceSoundColourAndPlugs_data();
    void entryChoiceSoundColourAndPlugs();
    void schedulerUnloadsAlarmWindowOnlyForACalendar();
    void entryFromOutsideOpensAsTheMenuDoes_data();
    void entryFromOutsideOpensAsTheMenuDoes();
    void entryFromOutsideWhileTheMenuOpensNothing();
    void commandLineOptions_data();
    void commandLineOptions();
    void helpNamesEveryOptionWithinEightyColumns();
    void channelHandsTheRequestToTheCopyOfItsFolder();
    void dayAtAGlanceUnloadsLoadedCalendar();
    void closedToDoGivesItsMemoryBack();
    void closedToDoGivesItsFontsBack();
    void overviewClosingShowsOnlyTheCalendarThatOpenedIt_data();
    void overviewClosingShowsOnlyTheCalendarThatOpenedIt();
    void alarmWindowScheduleShowsCalendarAndKeepsMonitor();

    void endQuestionsExactText();
    void endAnsweredNoKeepsRunning();
    void endAnsweredNoInABoxGivesTheMenuTheFocusBack();
    void endAnsweredYesSavesAndStops();
    void endAnsweredYesWithFinaleWaitsForItsEnd();

    void startUpWithoutSplashAndSecondCopy();
    void stopRequestEndsWithTheSaves_data();
    void stopRequestEndsWithTheSaves();
    void quitEndsWithTheSaves();
    void endRequestsKeepTheShownDaysEdit_data();
    void endRequestsKeepTheShownDaysEdit();
    void splashReleasesStartUpAndPictureGlides();

private:
    int stops = 0;
};

void AppTest::appPathChoice_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("exeHasSettings");
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("TALLYDAY_HOME wins") << "/tmp/td-home/" << true << "/x"
                                        << "/tmp/td-home";
    QTest::newRow("portable folder with NOTE.INI") << "" << true << "/x"
                                                   << "/opt/td";
    QTest::newRow("program folder without NOTE.INI") << "" << false << "/x/share"
                                                     << "/x/share/tallyday";
    QTest::newRow("XDG unset") << "" << false << ""
                               << "/home/u/.local/share/tallyday";
    QTest::newRow("relative XDG ignored") << "" << false << "rel"
                                          << "/home/u/.local/share/tallyday";
}

void AppTest::appPathChoice() {
    QFETCH(QString, expected);
    QFETCH(QString, home);
    QFETCH(bool, exeHasSettings);
    QFETCH(QString, xdg);
    AppPathInputs in{home, "/opt/td", exeHasSettings, xdg, "/home/u"};
    QCOMPARE(resolveAppPath(in), expected);
}

void AppTest::shippedFilesFillOnlyWhatIsMissing() {
    QTemporaryDir exe, user;
    writeBytes(exe.path() + "/wave/enter.wav", "shipped enter");
    writeBytes(exe.path() + "/wave/ringOut.wav", "shipped ring");
    writeBytes(exe.path() + "/data/32904.tmp", "sample");
    writeBytes(exe.path() + "/readme.txt", "shipped readme");
    writeBytes(exe.path() + "/NOTE.INI", "not shipped");
    const QString app = user.path() + "/tallyday";
    writeBytes(app + "/readme.txt", "user's own");

    const QStringList sources = shippedFileSources(exe.path());
    QCOMPARE(sources, QStringList{QDir::cleanPath(exe.path())});
    prepareAppFolder(app, sources);
    QCOMPARE(readBytes(app + "/wave/enter.wav"), QByteArray("shipped enter"));
    QCOMPARE(readBytes(app + "/data/32904.tmp"), QByteArray("sample"));
    QCOMPARE(readBytes(app + "/readme.txt"), QByteArray("user's own"));
    QVERIFY(!QFile::exists(app + "/NOTE.INI"));

    // A shipped file the user removed on purpose (the closing sound, to end
    // in silence) stays removed at later starts; the user's own version of
    // another stays as well.
    QVERIFY(QFile::remove(app + "/wave/ringOut.wav"));
    writeBytes(app + "/wave/enter.wav", "user's enter");
    prepareAppFolder(app, sources);
    prepareAppFolder(app, sources);
    QVERIFY(!QFile::exists(app + "/wave/ringOut.wav"));
    QCOMPARE(readBytes(app + "/wave/enter.wav"), QByteArray("user's enter"));
    // A file shipped by a later version is given once as well.
    writeBytes(exe.path() + "/wave/finale.wav", "shipped finale");
    prepareAppFolder(app, sources);
    QCOMPARE(readBytes(app + "/wave/finale.wav"), QByteArray("shipped finale"));
    QVERIFY(QFile::remove(app + "/wave/finale.wav"));
    prepareAppFolder(app, sources);
    QVERIFY(!QFile::exists(app + "/wave/finale.wav"));

    // A folder with everything already there, as older versions left it, and
    // one copied from the Windows program: neither has a record of what it
    // was given. The first keeps everything as it is and, from then on, what
    // the user removes stays removed; the second gets what it lacks, once.
    const QString older = user.path() + "/older";
    writeBytes(older + "/wave/enter.wav", "older enter");
    writeBytes(older + "/wave/ringOut.wav", "older ring");
    writeBytes(older + "/wave/finale.wav", "older finale");
    writeBytes(older + "/data/32904.tmp", "older sample");
    writeBytes(older + "/readme.txt", "older readme");
    prepareAppFolder(older, sources);
    QCOMPARE(readBytes(older + "/wave/ringOut.wav"), QByteArray("older ring"));
    QVERIFY(QFile::remove(older + "/wave/finale.wav"));
    prepareAppFolder(older, sources);
    QVERIFY(!QFile::exists(older + "/wave/finale.wav"));
    const QString windows = user.path() + "/windows";
    writeBytes(windows + "/NOTE.INI", "[NOTE INITIALIZE]\r\n");
    writeBytes(windows + "/data/35431.cdy", "a day");
    prepareAppFolder(windows, sources);
    QCOMPARE(readBytes(windows + "/wave/finale.wav"), QByteArray("shipped finale"));
    QCOMPARE(readBytes(windows + "/readme.txt"), QByteArray("shipped readme"));
    QCOMPARE(readBytes(windows + "/data/35431.cdy"), QByteArray("a day"));

    // The shipped folder itself (a portable folder) is left as it is.
    prepareAppFolder(exe.path(), sources);
    QCOMPARE(readBytes(exe.path() + "/wave/enter.wav"), QByteArray("shipped enter"));
}

// The copies are the user's files like any the program makes: under a
// umask of 077 no one else may read them.
void AppTest::shippedCopiesFollowTheUmask() {
    QTemporaryDir exe, user;
    writeBytes(exe.path() + "/wave/enter.wav", "shipped enter");
    writeBytes(exe.path() + "/data/32904.tmp", "sample");
    writeBytes(exe.path() + "/readme.txt", "shipped readme");
    for (const char* name : {"/wave/enter.wav", "/data/32904.tmp", "/readme.txt"})
        QVERIFY(QFile::setPermissions(exe.path() + name,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString app = user.path() + "/tallyday";
    const mode_t old = ::umask(077);
    prepareAppFolder(app, shippedFileSources(exe.path()));
    ::umask(old);
    for (const char* name : {"/wave/enter.wav", "/data/32904.tmp", "/readme.txt"}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(app + name).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
}

void AppTest::menuLoadsHiddenWithItsControls() {
    Fixture fx;
    Form1 f(fx.state);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.size(), twipsSize(2355, 1110));
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    const QStringList captions{"Scheduler", "Day at a Glance", "To Do List", "End Program"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(entry(f, i)->caption(), captions[i]);
        QCOMPARE(entry(f, i)->geometry(), twipsRect(30, 30 + 240 * i, 1515, 225));
    }
    QCOMPARE(control<Option3D>(&f, "opt_options(0)")->text(), QString("Movement shows menu"));
    QCOMPARE(control<Option3D>(&f, "opt_options(1)")->text(), QString("Click shows menu"));
    QCOMPARE(control<Button3D>(&f, "Command3")->text(), QString("x"));
    QCOMPARE(control<Button3D>(&f, "cmd_hide")->text(), QString("Hide"));
    QCOMPARE(control<Button3D>(&f, "Command2")->text(), QString("Mouse"));
    QVERIFY(f.findChild<WavePlayer*>("FXSnd1"));
    QVERIFY(f.trayIcon().isAdded());
    QCOMPARE(f.trayIcon().tip(), QString(kClickTip));

    Fixture movement(0);
    Form1 g(movement.state);
    QCOMPARE(g.trayIcon().tip(), QString());
}

void AppTest::iconMessageRules_data() {
    QTest::addColumn<int>("mouseActivation");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("alarmWindowUp");
    QTest::addColumn<int>("repeatCount");
    QTest::addColumn<bool>("opens");
    QTest::newRow("click mode, move") << -1 << 512 << false << 0 << false;
    QTest::newRow("click mode, left") << -1 << 513 << false << 0 << true;
    QTest::newRow("click mode, right") << -1 << 516 << false << 0 << true;
    QTest::newRow("click mode, middle") << -1 << 519 << false << 0 << true;
    QTest::newRow("click mode, double click") << -1 << 515 << false << 0 << false;
    QTest::newRow("movement mode, move") << 0 << 512 << false << 0 << true;
    QTest::newRow("movement mode, double click") << 0 << 515 << false << 0 << true;
    QTest::newRow("alarm window up") << -1 << 513 << true << 0 << false;
    QTest::newRow("alarm window up, movement") << 0 << 512 << true << 0 << false;
    QTest::newRow("sound repeating") << -1 << 513 << false << 1 << false;
    QTest::newRow("sound repeating, movement") << 0 << 512 << false << 3 << false;
}

void AppTest::iconMessageRules() {
    QFETCH(bool, alarmWindowUp);
    QFETCH(int, repeatCount);
    QFETCH(bool, opens);
    QFETCH(int, mouseActivation);
    QFETCH(int, message);
    Fixture fx(mouseActivation);
    fx.state.alarms.alarmWindowUp = alarmWindowUp;
    fx.state.alarms.repeatCount = repeatCount;
    Form1 f(fx.state);
    // The message arrives as the icon sends it.
    emit f.trayIcon().mouseMessage(message);
    QCOMPARE(f.isVisible(), opens);
}

void AppTest::openingPaintsEntriesAndClearsTip() {
    Fixture fx;
    Form1 f(fx.state);
    entry(f, 2)->setTextColor(qbColor(kChosenEntryColour));
    openMenu(f);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(entry(f, i)->textColor(), qbColor(kEntryColour));
    QVERIFY(control<QWidget>(&f, "ssp_icon")->isVisible());
    QVERIFY(control<QWidget>(&f, "ssp_choose")->isVisible());
    QVERIFY(!control<QWidget>(&f, "ssp_options")->isVisible());
    QVERIFY(control<Option3D>(&f, "opt_options(1)")->isChecked());
    QTRY_COMPARE(f.trayIcon().tip(), QString());
}

void AppTest::optionsOpenAndClose() {
    Fixture fx(0);
    Form1 f(fx.state);
    openMenu(f);
    QVERIFY(control<Option3D>(&f, "opt_options(0)")->isChecked());
    auto* options = control<QWidget>(&f, "ssp_options");
    const QImage closedPicture = control<QLabel>(&f, "Image1")->pixmap().toImage();
    QTest::mouseClick(control<Button3D>(&f, "Command2"), Qt::LeftButton);
    QVERIFY(options->isVisible());
    QVERIFY(f.optionsOpen());
    QVERIFY(control<QLabel>(&f, "Image1")->pixmap().toImage() != closedPicture);
    QTest::mouseClick(control<Button3D>(&f, "Command3"), Qt::LeftButton);
    QVERIFY(!options->isVisible());
    QVERIFY(!f.optionsOpen());
    QCOMPARE(control<QLabel>(&f, "Image1")->pixmap().toImage(), closedPicture);
    QTest::mouseClick(control<Button3D>(&f, "Command2"), Qt::LeftButton);
    QTest::mouseClick(control<Button3D>(&f, "Command2"), Qt::LeftButton);
    QVERIFY(!options->isVisible());
}

void AppTest::optionChoiceIsSavedAtOnce_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("tip");
    QTest::newRow("movement chosen") << -1 << 0 << true << 0 << "";
    QTest::newRow("click chosen, menu open") << 0 << 1 << true << -1 << "";
    QTest::newRow("click chosen, menu hidden") << 0 << 1 << false << -1 << kClickTip;
}

void AppTest::optionChoiceIsSavedAtOnce() {
    QFETCH(int, before);
    QFETCH(bool, menuOpen);
    QFETCH(int, after);
    QFETCH(QString, tip);
    QFETCH(int, option);
    Fixture fx(before);
    Form1 f(fx.state);
    if (menuOpen) {
        openMenu(f);
        QTest::mouseClick(control<Button3D>(&f, "Command2"), Qt::LeftButton);
    }
    control<Option3D>(&f, QString("opt_options(%1)").arg(option))->click();
    QCOMPARE(int(fx.state.settings.mouseActivation), after);
    QCOMPARE(int(fx.savedSettings().mouseActivation), after);
    QCOMPARE(f.trayIcon().tip(), tip);
}

void AppTest::hideSetsTipOnlyInClickMode_data() {
    QTest::addColumn<int>("mouseActivation");
    QTest::addColumn<QString>("tip");
    QTest::newRow("click mode") << -1 << kClickTip;
    QTest::newRow("movement mode") << 0 << "";
}

void AppTest::hideSetsTipOnlyInClickMode() {
    QFETCH(int, mouseActivation);
    QFETCH(QString, tip);
    Fixture fx(mouseActivation);
    Form1 f(fx.state);
    openMenu(f);
    QTest::mouseClick(control<Button3D>(&f, "Command2"), Qt::LeftButton);
    QTest::mouseClick(control<Button3D>(&f, "cmd_hide"), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(!f.optionsOpen());
    QCOMPARE(f.trayIcon().tip(), tip);
}

void AppTest::focusLossClosesMenuAndLeavesTipEmpty() {
    Fixture fx;
    Form1 f(fx.state);
    openMenu(f);
    QWidget other;
    other.setWindowTitle("another window");
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!f.isVisible());
    QVERIFY(!control<QWidget>(&f, "ssp_choose")->isVisibleTo(&f));
    QCOMPARE(f.trayIcon().tip(), QString());
}

void AppTest::iconClickBringsBackMinimisedAlarmWindow() {
    // Movement mode, so that movement would open the menu if the icon listened.
    Fixture fx(0);
    WindowHub hub(fx.state);
    hub.loadForm1();
    hub.loadAlarmWindow();
    Form1& f = *hub.form1();
    frm_Alarm& alarm = *hub.alarmWindow();
    alarm.show();
    QVERIFY(QTest::qWaitForWindowActive(&alarm));
    QTRY_VERIFY(fx.state.alarms.alarmWindowUp);

    // A window manager that offers a minimise box may minimise the alarm
    // window; a click on the icon brings it back, movement does not.
    alarm.showMinimized();
    QTRY_VERIFY(alarm.isMinimized());
    f.iconMessage(kMouseMove);
    QVERIFY(alarm.isMinimized());
    f.iconMessage(kRightButtonDown);
    QVERIFY(!alarm.isMinimized());
    QVERIFY(alarm.isVisible());
    QTRY_VERIFY(alarm.isActiveWindow());
    QVERIFY(!f.isVisible()); // the menu stays shut while the alarm is up

    // Hidden by "Schedule", with alarmWindowUp still set: a click shows nothing.
    alarm.hide();
    f.iconMessage(kLeftButtonDown);
    QVERIFY(!alarm.isVisible());
    QVERIFY(!f.isVisible());
}

void AppTest::iconClickBringsBackMinimisedCalendar() {
    // A window manager may minimise the calendar whatever its hints ask, and
    // it has no taskbar entry: the icon, which opens no menu while the
    // calendar is up, brings it back.
    Fixture fx(0);
    tdtest::TestClock clock(kToday, 12, 0);
    WindowHub hub(fx.state);
    plugFakes(hub, windowLog());
    hub.loadForm1();
    hub.loadAlarmWindow();
    hub.chooseScheduler();
    frm_calendarMain* calendar = hub.calendar.get();
    QVERIFY(calendar && QTest::qWaitForWindowActive(calendar));
    Form1& f = *hub.form1();
    calendar->showMinimized();
    QTRY_VERIFY(calendar->isMinimized());
    f.iconMessage(kMouseMove);
    QVERIFY(calendar->isMinimized());
    f.iconMessage(kLeftButtonDown);
    QVERIFY(!calendar->isMinimized());
    QVERIFY(calendar->isVisible());
    QTRY_VERIFY(calendar->isActiveWindow());
    QVERIFY(!f.isVisible());
}

void AppTest::entryChoiceSoundColourAndPlugs_data() {
    addEntryRows();
}

void AppTest::theMenuFromTheKeyboard_data() {
    QTest::addColumn<bool>("byKey");         // opened by the menu's key, else by a click
    QTest::addColumn<QList<int>>("keys");    // then pressed
    QTest::addColumn<int>("focus");          // the entry with the focus at the end; -1 none
    QTest::addColumn<bool>("outline");       // and its outline shown
    QTest::addColumn<QStringList>("opened"); // the windows the keys opened
    QTest::addColumn<bool>("menuUp"); // (a chosen entry's window takes it away, not the keys)
    QTest::newRow("the key: on the first entry, outlined")
        << true << QList<int>{} << 0 << true << QStringList{} << true;
    QTest::newRow("a click: on the first entry, no outline")
        << false << QList<int>{} << 0 << false << QStringList{} << true;
    QTest::newRow("a click, then a key shows it")
        << false << QList<int>{Qt::Key_Down} << 1 << true << QStringList{} << true;
    QTest::newRow("down twice") << true << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << true
                                << QStringList{} << true;
    QTest::newRow("up from the first is the last")
        << true << QList<int>{Qt::Key_Up} << 3 << true << QStringList{} << true;
    QTest::newRow("enter on the first is the scheduler")
        << true << QList<int>{Qt::Key_Return} << -1 << false << QStringList{"calendar"} << true;
    QTest::newRow("space on the third is the to do list")
        << true << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << -1 << false
        << QStringList{"todo"} << true;
    QTest::newRow("escape is hide")
        << true << QList<int>{Qt::Key_Escape} << -1 << false << QStringList{} << false;
}

void AppTest::theMenuFromTheKeyboard() {
    QFETCH(bool, byKey);
    QFETCH(QList<int>, keys);
    QFETCH(int, focus);
    QFETCH(bool, outline);
    QFETCH(QStringList, opened);
    QFETCH(bool, menuUp);
    Fixture fx;
    tdtest::TestClock clock(kToday, 12, 0);
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    plugFakes(hub, log);
    hub.loadForm1();
    Form1& f = *hub.form1();
    if (byKey) {
        f.openFromKeyboard();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    } else {
        openMenu(f);
    }
    // The keyboard is on the first entry once the window's activation is handled.
    QTRY_COMPARE(QApplication::focusWidget(), entry(f, 0));
    for (int key : keys)
        tdtest::pressKeys(&f, {{Qt::Key(key)}});
    QCOMPARE(log, opened);
    QCOMPARE(f.isVisible(), menuUp);
    if (focus < 0)
        return;
    QCOMPARE(QApplication::focusWidget(), entry(f, focus));
    QWidget* shown = f.findChild<QWidget*>(QString("fxs_choose(%1)_outline").arg(focus));
    QCOMPARE(shown && shown->isVisible(), outline);
    if (outline)
        QCOMPARE(shown->geometry(), entry(f, focus)->geometry());
}

void AppTest::entryChoiceSoundColourAndPlugs() {
    QFETCH(QString, opened);
    QFETCH(int, index);
    Fixture fx;
    fx.state.toDo.toDoReady = true;
    tdtest::TestClock clock(kToday, 12, 0);
    tdtest::writeDayFile(fx.state.folders.dataPath, kToday, {{"09:00 AM"}});
    tdtest::writeDayFile(fx.state.folders.dataPath, kToday - 1, {{"10:00 AM"}});
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    startResident(hub, log);
    Form1& f = *hub.form1();
    openMenu(f);
    QTest::mouseClick(entry(f, index), Qt::LeftButton);
    QCOMPARE(log, QStringList{opened});
    QCOMPARE(QFileInfo(f.player().file()).fileName(), QString("enter.wav"));
    QCOMPARE(entry(f, index)->textColor(), qbColor(kChosenEntryColour));
    // The menu clears the flag; only the To Do window, set up, raises it again.
    QCOMPARE(fx.state.toDo.toDoReady, index == 2);
    QVERIFY(shownMessages().isEmpty());
    QCOMPARE(stops, 0);
    QVERIFY(f.trayIcon().isAdded());
    // Only the calendar takes the alarm monitor away.
    QCOMPARE(hub.alarmWindow() != nullptr, index != 0);
}

void AppTest::schedulerUnloadsAlarmWindowOnlyForACalendar() {
    Fixture fx;
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    hub.loadForm1();
    hub.loadAlarmWindow();
    const frm_Alarm* alarm = hub.alarmWindow();
    QVERIFY(alarm);
    QTest::mouseClick(entry(*hub.form1(), 0), Qt::LeftButton);
    QCOMPARE(hub.alarmWindow(), alarm); // no calendar: the alarms go on
    hub.chooseDayAtAGlance();
    hub.chooseToDo();
    QCOMPARE(hub.alarmWindow(), alarm);
    QVERIFY(!hub.calendar.loaded() && !hub.overview.loaded() && !hub.toDo.loaded());

    bool shown = false;
    hub.calendar.plug([&] {
        shown = hub.alarmWindow() == nullptr;
        return std::make_unique<Logged<frm_calendarMain>>(log, QStringLiteral("calendar"),
                                                          hub.state());
    });
    hub.chooseScheduler();
    QVERIFY(shown); // unloaded before the calendar shows
    QVERIFY(hub.calendar.get()->isVisible());
    // Chosen again, the same calendar shows; nothing is made twice.
    QWidget* calendar = hub.calendar.get();
    hub.chooseScheduler();
    QCOMPARE(hub.calendar.get(), calendar);
    QCOMPARE(log, QStringList{"calendar"});
    hub.closeCalendar(); // "Done"
    // The calendar goes once the event that closed it has ended, before the log does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(hub.alarmWindow());
}

void AppTest::entryFromOutsideOpensAsTheMenuDoes_data() {
    addEntryRows();
}

void AppTest::entryFromOutsideOpensAsTheMenuDoes() {
    // A desktop action's request, handed over by a later start.
    QFETCH(QString, opened);
    QFETCH(int, index);
    Fixture fx;
    fx.state.toDo.toDoReady = true;
    tdtest::TestClock clock(kToday, 12, 0);
    tdtest::writeDayFile(fx.state.folders.dataPath, kToday, {{"09:00 AM"}});
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    startResident(hub, log);
    openMenu(*hub.form1());
    hub.chooseFromOutside(static_cast<MenuEntry>(index));
    QCOMPARE(log, QStringList{opened});
    QVERIFY(!hub.form1()->isVisible()); // an open menu goes
    QCOMPARE(fx.state.toDo.toDoReady, index == 2);
    QCOMPARE(hub.alarmWindow() != nullptr, index != 0);
    QVERIFY(shownMessages().isEmpty());
}

void AppTest::entryFromOutsideWhileTheMenuOpensNothing() {
    Fixture fx;
    tdtest::TestClock clock(kToday, 12, 0);
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    startResident(hub, log);
    hub.chooseScheduler();
    frm_calendarMain* calendar = hub.calendar.get();
    QVERIFY(calendar && QTest::qWaitForWindowActive(calendar));

    // The calendar is up: the icon would open no menu, so nothing opens; the
    // minimised calendar comes back as a click on the icon brings it.
    calendar->showMinimized();
    QTRY_VERIFY(calendar->isMinimized());
    hub.chooseFromOutside(MenuEntry::ToDoList);
    hub.chooseFromOutside(MenuEntry::DayAtAGlance);
    QVERIFY(!hub.toDo.loaded() && !hub.overview.loaded());
    QCOMPARE(hub.calendar.get(), calendar);
    QVERIFY(!calendar->isMinimized() && calendar->isVisible());
    // "Scheduler" is the calendar that is up, brought forward.
    calendar->showMinimized();
    QTRY_VERIFY(calendar->isMinimized());
    hub.chooseFromOutside(MenuEntry::Scheduler);
    QVERIFY(!calendar->isMinimized());
    QTRY_VERIFY(calendar->isActiveWindow());
    // The calendar alone was shown, each time again.
    QCOMPARE(log.filter("calendar").size(), log.size());

    // An alarm up: nothing opens either, until it is gone.
    hub.closeCalendar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fx.state.alarms.alarmWindowUp = true;
    hub.chooseFromOutside(MenuEntry::ToDoList);
    QVERIFY(!hub.toDo.loaded());
    fx.state.alarms.alarmWindowUp = false;
    hub.chooseFromOutside(MenuEntry::ToDoList);
    QVERIFY(hub.toDo.loaded() && hub.toDo.get()->isVisible());

    // "End Program" is never asked from outside: no question, no end.
    hub.chooseFromOutside(MenuEntry::EndProgram);
    QVERIFY(shownMessages().isEmpty());
    QCOMPARE(stops, 0);
}

void AppTest::commandLineOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<int>("open");
    QTest::addColumn<QString>("error");
    const int none = int(OpenWindow::none);
    QTest::newRow("none") << QStringList{} << false << false << none << "";
    QTest::newRow("--help") << QStringList{"--help"} << true << false << none << "";
    QTest::newRow("-h") << QStringList{"-h"} << true << false << none << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << true << none << "";
    QTest::newRow("--open scheduler")
        << QStringList{"--open", "scheduler"} << false << false << int(OpenWindow::scheduler) << "";
    QTest::newRow("--open=overview")
        << QStringList{"--open=overview"} << false << false << int(OpenWindow::overview) << "";
    QTest::newRow("--open todo, then --help")
        << QStringList{"--open", "todo", "--help"} << true << false << int(OpenWindow::toDo) << "";
    // The toolkit's own options, and the value of its -session, are its.
    QTest::newRow("toolkit's options")
        << QStringList{"-platform", "offscreen", "-session", "1a2b", "-reverse"} << false << false
        << none << "";
    QTest::newRow("after --") << QStringList{"--", "--bogus"} << false << false << none << "";
    QTest::newRow("unknown") << QStringList{"--bogus"} << false << false << none
                             << "unknown option --bogus";
    QTest::newRow("--open without its window")
        << QStringList{"--open"} << false << false << none << "--open needs a WINDOW";
    QTest::newRow("--open with another window")
        << QStringList{"--open", "calendar"} << false << false << none
        << "--open takes scheduler, overview or todo, not 'calendar'";
    QTest::newRow("--open=") << QStringList{"--open="} << false << false << none
                             << "--open takes scheduler, overview or todo, not ''";
    QTest::newRow("--version=1") << QStringList{"--version=1"} << false << false << none
                                 << "--version takes no value";
    QTest::newRow("an error stops the reading")
        << QStringList{"--bogus", "--help"} << false << false << none << "unknown option --bogus";
}

void AppTest::commandLineOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(int, open);
    QFETCH(QString, error);
    std::vector<std::string> texts;
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const CommandLine line = readCommandLine(views);
    QCOMPARE(QString::fromStdString(line.error), error);
    QCOMPARE(line.help, help);
    QCOMPARE(line.version, version);
    QCOMPARE(int(line.open), open);
}

void AppTest::helpNamesEveryOptionWithinEightyColumns() {
    const QString help = QString::fromStdString(helpText());
    for (const char* option :
         {"-h, --help", "--version", "--open WINDOW", "scheduler", "overview", "todo"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    for (const QString& row : help.split('\n'))
        QVERIFY2(row.size() <= 80, qPrintable(row));
    // Each window --open names is one it reads back.
    for (OpenWindow window : {OpenWindow::scheduler, OpenWindow::overview, OpenWindow::toDo})
        QCOMPARE(windowNamed(windowName(window)), window);
    QCOMPARE(windowNamed("calendar"), OpenWindow::none);
}

void AppTest::channelHandsTheRequestToTheCopyOfItsFolder() {
    QTemporaryDir folder;
    QTemporaryDir other;
    // The later start may come while the running copy is not listening yet.
    auto sent = std::async(std::launch::async, [&] {
        return InstanceChannel::send(folder.path(), QStringLiteral("open todo"), 30000);
    });
    auto channel = std::make_unique<InstanceChannel>();
    QSignalSpy requests(channel.get(), &InstanceChannel::requested);
    QVERIFY(channel->listen(folder.path()));
    QTRY_COMPARE(requests.count(), 1);
    QCOMPARE(requests[0][0].toString(), QString("open todo"));
    QVERIFY(sent.get());

    // A second copy on the same folder cannot take the name.
    InstanceChannel second;
    QString reason;
    QVERIFY(!second.listen(folder.path(), &reason));
    QVERIFY(!reason.isEmpty());
    // A start on another folder reaches no copy.
    QVERIFY(!InstanceChannel::send(other.path(), QStringLiteral("open todo"), 300, &reason));
    QVERIFY(!reason.isEmpty());
    // Nor does a request of more than one line or too long a line.
    QVERIFY(!InstanceChannel::send(folder.path(), QStringLiteral("open\ntodo"), 300));
    QVERIFY(!InstanceChannel::send(folder.path(), QString(InstanceChannel::kMaxRequest, 'x'), 300));
    QCoreApplication::processEvents();
    QCOMPARE(requests.count(), 1);

    // The copy gone, its name is free at once: nothing of it is left behind.
    channel.reset();
    QVERIFY(second.listen(folder.path()));
}

// A window the hub unloads once it has closed (the To Do window here) gives
// up the style pieces painted for it once it is gone, as the calendar does.
void AppTest::closedToDoGivesItsMemoryBack() {
    Fixture fx;
    WindowHub hub(fx.state);
    plugFakes(hub, windowLog());
    hub.chooseToDo();
    const QPointer<frm_toDo> window(hub.toDo.get());
    QVERIFY(window);
    QPixmap piece(8, 8);
    piece.fill(Qt::red);
    QVERIFY(QPixmapCache::insert(QStringLiteral("td-test-todo-piece"), piece));
    window->close();
    QTRY_VERIFY(!hub.toDo.loaded());
    QTRY_VERIFY(window.isNull());
    QPixmap found;
    QTRY_VERIFY(!QPixmapCache::find(QStringLiteral("td-test-todo-piece"), &found));
}

// ... and the font engines its texts loaded, with their glyphs: a font asked
// for once it is gone is loaded anew.
void AppTest::closedToDoGivesItsFontsBack() {
    Fixture fx;
    WindowHub hub(fx.state);
    plugFakes(hub, windowLog());
    hub.chooseToDo();
    const QPointer<frm_toDo> window(hub.toDo.get());
    QVERIFY(window);
    const auto loaded = [] { return QRawFont::fromFont(QFont(QStringLiteral("Sans Serif"), 17)); };
    const QRawFont before = loaded();
    QVERIFY(before.isValid());
    QVERIFY(loaded() == before); // the cache answers while the window is up
    window->close();
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(loaded() != before);
}

void AppTest::dayAtAGlanceUnloadsLoadedCalendar() {
    for (const bool loaded : {false, true}) {
        Fixture fx;
        // Just before midnight, then just after: the table is the clock's day.
        for (const int day : {kToday, kToday + 1}) {
            tdtest::writeDayFile(fx.state.folders.dataPath, day,
                                 {{day == kToday ? "09:00 AM" : "11:00 AM"}});
        }
        tdtest::TestClock clock(kToday, 23, 59, 59);
        QStringList& log = windowLog();
        WindowHub hub(fx.state);
        plugFakes(hub, log);
        if (loaded)
            hub.calendar.load();
        hub.chooseDayAtAGlance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList unloads = log.filter("calendar unloaded");
        QCOMPARE(unloads.size(), loaded ? 1 : 0);
        QVERIFY(!hub.calendar.loaded());
        QCOMPARE(log.filter("overview").last(), QString("overview 09:00 AM"));

        clock.advance(1);
        hub.overview.unload();
        hub.chooseDayAtAGlance();
        QCOMPARE(log.last(), QString("overview 11:00 AM"));
    }
}

void AppTest::overviewClosingShowsOnlyTheCalendarThatOpenedIt_data() {
    QTest::addColumn<bool>("fromCalendar");
    QTest::addColumn<bool>("byExit");
    QTest::newRow("double click, Exit") << true << true;
    QTest::newRow("double click, close box") << true << false;
    QTest::newRow("Day at a Glance, Exit") << false << true;
    QTest::newRow("Day at a Glance, close box") << false << false;
}

void AppTest::overviewClosingShowsOnlyTheCalendarThatOpenedIt() {
    QFETCH(bool, fromCalendar);
    QFETCH(bool, byExit);
    Fixture fx;
    tdtest::TestClock clock(kToday, 12, 0);
    const CivilDate today = civilFromSerial(kToday);
    // Another day of the shown month than today, so the overview's first item
    // tells which day it was opened on.
    const int other = today.day == 20 ? 21 : 20;
    const int otherSerial = dateSerial(today.year, today.month, other);
    tdtest::writeDayFile(fx.state.folders.dataPath, kToday, {{"09:00 AM"}});
    tdtest::writeDayFile(fx.state.folders.dataPath, otherSerial, {{"10:00 AM"}});
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    plugFakes(hub, log);
    QStringList expected;
    if (fromCalendar) {
        hub.chooseScheduler();
        frm_calendarMain* calendar = hub.calendar.get();
        QVERIFY(QTest::qWaitForWindowActive(calendar));
        QVERIFY(QTest::qWaitFor([calendar] { return calendar->schedulePanel().isVisible(); }));
        const int firstCell = weekdayOf(dateSerial(today.year, today.month, 1)) - 1;
        QTest::mouseDClick(
            control<QWidget>(calendar, indexedName("ssp_daysOfWeek", firstCell + other)),
            Qt::LeftButton);
        QVERIFY(!calendar->isVisible());
        expected << "calendar"
                 << "overview 10:00 AM";
    } else {
        hub.chooseDayAtAGlance();
        // A calendar loaded but hidden, as a double click leaves it: only an
        // overview it opened may show it again.
        hub.calendar.load();
        expected << "overview 09:00 AM";
    }
    QCOMPARE(log, expected);
    frm_overview* overview = hub.overview.get();
    QVERIFY(overview && overview->isVisible());
    const CivilDate opened = fromCalendar ? CivilDate{today.year, today.month, other} : today;
    QCOMPARE(overview->shownDate(), opened);

    if (byExit)
        control<Button3D>(overview, "cmd_exitOverview")->click();
    else
        overview->close();
    QVERIFY(!hub.overview.loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (fromCalendar)
        expected << "calendar";
    expected << "overview unloaded";
    QCOMPARE(log, expected);
    QVERIFY(hub.calendar.loaded());
    QCOMPARE(hub.calendar.get()->isVisible(), fromCalendar);
}

void AppTest::alarmWindowScheduleShowsCalendarAndKeepsMonitor() {
    Fixture fx;
    QStringList& log = windowLog();
    WindowHub hub(fx.state);
    hub.loadForm1();
    hub.loadAlarmWindow();
    const frm_Alarm* alarm = hub.alarmWindow();
    emit hub.alarmWindow()->scheduleRequested(); // no calendar yet: nothing happens
    QVERIFY(!hub.calendar.loaded());
    plugFakes(hub, log);
    emit hub.alarmWindow()->scheduleRequested();
    QCOMPARE(log, QStringList{"calendar"});
    QVERIFY(hub.calendar.get()->isVisible());
    QCOMPARE(hub.alarmWindow(), alarm);

    // After "Done" the icon opens the menu again; the alarm window coming up hides it.
    hub.closeCalendar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(hub.alarmWindow(), alarm);
    openMenu(*hub.form1());
    emit hub.alarmWindow()->becameActive();
    QVERIFY(!hub.form1()->isVisible());
}

void AppTest::endQuestionsExactText() {
    QCOMPARE(trayEndQuestion(), QString("Ending the progam will also deactivate the alarm.\r\rDo "
                                        "you want to End the Program?"));
    QCOMPARE(
        calendarEndQuestion(),
        QString("1. Select Done to hide this form and run the alarm portion of the program.\r\r"
                "2. Ending the progam will also deactivate the alarm.\r\r"
                "3. Do you want to End the Program?"));
}

void AppTest::endAnsweredNoKeepsRunning() {
    Fixture fx;
    writeBytes(fx.file("wave/finale.wav"), silentWav(50));
    WindowHub hub(fx.state);
    hub.loadForm1();
    Form1& f = *hub.form1();
    openMenu(f);
    queueMessageAnswer(MsgAnswer::no);
    QTest::mouseClick(entry(f, 3), Qt::LeftButton);
    QCOMPARE(shownMessages(), QStringList{trayEndQuestion()});
    QCOMPARE(stops, 0);
    QCOMPARE(QFileInfo(f.player().file()).fileName(), QString("enter.wav"));
    QCOMPARE(entry(f, 3)->textColor(), qbColor(kEntryColour));
    QVERIFY(f.trayIcon().isAdded());
    QVERIFY(!QFile::exists(fx.file("NOTE.INI")));
    QVERIFY(!QFile::exists(fx.file("data/today.cdy")));

    // The calendar road's question, answered No, the same way.
    queueMessageAnswer(MsgAnswer::no);
    WavePlayer calendarPlayer;
    QVERIFY(!confirmEndProgram(nullptr, calendarEndQuestion(), fx.state, calendarPlayer,
                               [this] { ++stops; }));
    QCOMPARE(QFileInfo(calendarPlayer.file()).fileName(), QString("enter.wav"));
    QCOMPARE(stops, 0);
}

void AppTest::endAnsweredNoInABoxGivesTheMenuTheFocusBack() {
    // A real box, answered by a click on its No button. When it closes the
    // menu is the active window again: with the focus left nowhere, a later
    // click on the desktop would bring no change of focus and the menu would
    // stay open.
    Fixture fx;
    WindowHub hub(fx.state);
    hub.loadForm1();
    Form1& f = *hub.form1();
    openMenu(f);
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        box->button(QMessageBox::No)->click();
    });
    answer.start();
    QTest::mouseClick(entry(f, 3), Qt::LeftButton);
    QCOMPARE(shownMessages(), QStringList{trayEndQuestion()});
    QCOMPARE(stops, 0);
    QVERIFY(f.isVisible());
    QTRY_VERIFY(f.isActiveWindow());

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!f.isVisible());
}

void AppTest::endAnsweredYesSavesAndStops() {
    Fixture fx(0);
    WindowHub hub(fx.state);
    tdtest::TestClock clock(kToday, 12, 0);
    hub.loadForm1();
    hub.loadAlarmWindow();
    queueMessageAnswer(MsgAnswer::yes);
    hub.chooseEndProgram();
    QCOMPARE(stops, 1);
    QVERIFY(!hub.form1()->trayIcon().isAdded());
    QCOMPARE(int(fx.savedSettings().mouseActivation), 0);
    QCOMPARE(readStoredDay(fx.state.folders.dataPath), std::optional<int>(kToday));
}

void AppTest::endAnsweredYesWithFinaleWaitsForItsEnd() {
    Fixture fx;
    writeBytes(fx.file("wave/finale.wav"), silentWav(60));
    WindowHub hub(fx.state);
    tdtest::TestClock clock(kToday, 12, 0);
    hub.loadForm1();
    Form1& f = *hub.form1();
    queueMessageAnswer(MsgAnswer::yes);
    hub.chooseEndProgram();
    QCOMPARE(stops, 0); // not before the closing sound has ended
    QVERIFY(f.player().finishedNotify());
    QCOMPARE(QFileInfo(f.player().file()).fileName(), QString("finale.wav"));
    QVERIFY(!QFile::exists(fx.file("data/today.cdy")));
    QTRY_COMPARE_WITH_TIMEOUT(stops, 1, 10000);
    QVERIFY(!f.trayIcon().isAdded());
    QCOMPARE(int(fx.savedSettings().mouseActivation), -1);
    QCOMPARE(readStoredDay(fx.state.folders.dataPath), std::optional<int>(kToday));
}

void AppTest::startUpWithoutSplashAndSecondCopy() {
    QTemporaryDir home;
    writeBytes(home.path() + "/NOTE.INI",
               "[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n\x01\xff garbage\r\n");
    writeBytes(home.path() + "/alarmsnd.dta", "\"/snd/bell.wav\"\r\n");
    qputenv("TALLYDAY_HOME", home.path().toLocal8Bit());

    AppState state;
    Program program(state);
    QVERIFY(program.start());
    QCOMPARE(QString::fromStdString(state.folders.appPath), home.path());
    QCOMPARE(state.folders.winDir, state.folders.appPath + "/");
    QCOMPARE(int(state.settings.splashScreen), -1);
    QCOMPARE(state.alarms.defaultAlarmSound, state.folders.wavePath + "/ringOut.wav");
    QCOMPARE(state.alarms.alarmSound, std::string("/snd/bell.wav"));
    QVERIFY(program.hub().form1()->trayIcon().isAdded());
    QVERIFY(program.hub().alarmWindow());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || w == program.hub().form1()->trayIcon().fallbackIndicator(),
                 qPrintable(w->objectName()));

    // A second copy on the same folder stops before it touches anything.
    const QByteArray iniBefore = readBytes(home.path() + "/NOTE.INI");
    AppState secondState;
    Program second(secondState);
    QVERIFY(!second.start());
    QVERIFY(secondState.folders.appPath.empty());
    QCOMPARE(readBytes(home.path() + "/NOTE.INI"), iniBefore);

    // Without alarmsnd.dta the default sound is the alarm sound.
    AppState plain;
    plain.folders = foldersFor("/nowhere");
    setUpAlarmSounds(plain);
    QCOMPARE(plain.alarms.alarmSound, std::string("/nowhere/wave/ringOut.wav"));
    qunsetenv("TALLYDAY_HOME");
}

void AppTest::stopRequestEndsWithTheSaves_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM: log-out, shutdown") << SIGTERM;
    QTest::newRow("SIGHUP: the terminal went") << SIGHUP;
    QTest::newRow("SIGINT: Ctrl+C") << SIGINT;
}

void AppTest::stopRequestEndsWithTheSaves() {
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    writeBytes(home.path() + "/NOTE.INI", "[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n");
    qputenv("TALLYDAY_HOME", home.path().toLocal8Bit());
    tdtest::TestClock clock(kToday, 23, 50);

    AppState state;
    Program program(state);
    QVERIFY(program.start());
    QVERIFY(!QFile::exists(home.path() + "/data/today.cdy"));
    // A choice of this run, which only the saves at the end put on disk.
    state.settings.alarmLoops = 3;
    QCOMPARE(::raise(signalNumber), 0);
    QTRY_COMPARE(stops, 1);
    QVERIFY(!program.hub().form1()->trayIcon().isAdded());
    SettingsBlock saved;
    loadSettings(saved, state.settingsFile());
    QCOMPARE(int(saved.alarmLoops), 3);
    QCOMPARE(int(saved.splashScreen), -1);
    QCOMPARE(readStoredDay(state.folders.dataPath), std::optional<int>(kToday));
    qunsetenv("TALLYDAY_HOME");
}

void AppTest::quitEndsWithTheSaves() {
    // The session manager's end of the session quits the event loop.
    QTemporaryDir home;
    writeBytes(home.path() + "/NOTE.INI", "[NOTE INITIALIZE]\r\nSplash Screen=-1\r\n");
    qputenv("TALLYDAY_HOME", home.path().toLocal8Bit());
    tdtest::TestClock clock(kToday, 9, 0);
    AppState state;
    Program program(state);
    QVERIFY(program.start());
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(stops, 1);
    QVERIFY(!program.hub().form1()->trayIcon().isAdded());
    QCOMPARE(readStoredDay(state.folders.dataPath), std::optional<int>(kToday));
    qunsetenv("TALLYDAY_HOME");
}

void AppTest::endRequestsKeepTheShownDaysEdit_data() {
    // 0: the session manager's "Die", which asks the application to quit.
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("the session's end: quit") << 0;
}

void AppTest::endRequestsKeepTheShownDaysEdit() {
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    writeBytes(home.path() + "/NOTE.INI",
               "[NOTE INITIALIZE]\r\nSplash Screen=-1\r\nNow What=-1\r\n");
    qputenv("TALLYDAY_HOME", home.path().toLocal8Bit());
    tdtest::TestClock clock(kToday, 8, 0);
    // Heard after the program's own watch: the request goes no further, so
    // the test's later event loops still run.
    QuitSwallower swallower;
    qApp->installEventFilter(&swallower);
    AppState state;
    Program program(state);
    QVERIFY(program.start());
    program.hub().chooseScheduler();
    frm_calendarMain* calendar = program.hub().calendar.get();
    QVERIFY(calendar);
    QVERIFY(QTest::qWaitForWindowExposed(calendar));

    // The first row's times set; the note panel opens for the item.
    const auto click = [calendar](const char* name) {
        QWidget* w = control<QWidget>(calendar, name);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };
    click("fxl_scheduleTimes(0)");
    for (int hour : {9, 10}) {
        control<QScrollBar>(calendar, "hsc_setTime(0)")->setValue(hour);
        control<QScrollBar>(calendar, "hsc_setTime(1)")->setValue(0);
        click("cmd_setTime");
    }
    click("cmd_exitSetTime");
    const QString dayFile = fromNativePath(dayFilePath(state.folders.dataPath, kToday));
    QVERIFY(!QFile::exists(dayFile));

    if (signalNumber != 0) {
        QCOMPARE(::raise(signalNumber), 0);
        QTRY_COMPARE(stops, 1);
    } else {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QCOMPARE(stops, 1);
    }
    QVERIFY2(readBytes(dayFile).contains("09:00 AM - 10:00 AM"), qPrintable(dayFile));
    QCOMPARE(readStoredDay(state.folders.dataPath), std::optional<int>(kToday));
    qunsetenv("TALLYDAY_HOME");
}

void AppTest::splashReleasesStartUpAndPictureGlides() {
    AppState state;
    frm_dummy splash(state);
    QCOMPARE(splash.windowTitle(), QString("Tallyday"));
    QCOMPARE(splash.size(), twipsSize(1845, 1470));
    QSignalSpy ready(&splash, &frm_dummy::ready);
    splash.show();
    QTRY_VERIFY(control<QWidget>(&splash, "FXLabel2")->isVisible());
    QCOMPARE(control<CaptionShape>(&splash, "FXLabel1")->caption(), QString("Tallyday"));
    QTRY_VERIFY(control<QWidget>(&splash, "Picture1")->isVisible());
    QVERIFY(ready.wait(5000));
    QVERIFY(state.splashReady);

    frm_startUp startUp;
    startUp.prepareSlide();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 15;
    const int w = startUp.width() * 15, h = startUp.height() * 15;
    QCOMPARE(startUp.size(), QSize(32, 32) + twipsSize(100, 100));
    QCOMPARE(startUp.slideStartTwips(),
             QPoint((screen.width() - w) / 2, (screen.height() - h) / 2));
    QCOMPARE(startUp.slideTargetTwips(),
             QPoint(screen.width() - w - 1400, screen.height() - h - 400));
    int ticksAtSlideStart = 0;
    connect(&startUp, &frm_startUp::slideStarted, this,
            [&] { ticksAtSlideStart = startUp.ticks(); });
    startUp.show();
    QTRY_VERIFY_WITH_TIMEOUT(!startUp.isVisible(), 10000);
    QCOMPARE(ticksAtSlideStart, 3);
    // Ticks 3.. each move one fiftieth of the way: about fifty steps.
    QVERIFY2(startUp.ticks() >= 3 + 49 && startUp.ticks() <= 3 + 51,
             qPrintable(QString::number(startUp.ticks())));
    QVERIFY(!startUp.timer().isActive());
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
