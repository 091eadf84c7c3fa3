// The alarm sounds window: choosing a wave by dragging it onto the blue box
// (saved at once, a comma in its path kept), the trash can back to the
// default, the repetitions and the test, the help button, the lists on bad
// folders and files.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "alarms/frm_alarmSounds.h"
#include "alarms/sound_choice.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/folder_lists.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "support/case_table.h"
#include "support/gui_support.h"
#include "support/program_folder.h"

using namespace td;
using tdtest::control;

namespace {

const QString kDefaultCaption = QStringLiteral("Default Alarm Sound");

// A program folder with the shipped sounds and a folder of the user's own.
struct Fixture : tdtest::ProgramFolder {
    Fixture() {
        state.alarms.defaultAlarmSound = state.folders.wavePath + "/ringOut.wav";
        state.alarms.alarmSound = state.alarms.defaultAlarmSound;
        addSound("ringOut.wav", 40);
        addSound("Error.wav", 20);
    }
    QString chosenFile() const { return file("alarmsnd.dta"); }
    // A sound of the user's own, mine/bell.wav, chosen earlier and in use now;
    // its path.
    QString chooseOwnSound() {
        const QString own = file("mine/bell.wav");
        tdtest::writeBytes(own, tdtest::silentWav(30));
        tdtest::writeBytes(chosenFile(), (own + "\r\n").toUtf8());
        state.alarms.chosenAlarmSound = nativePath(own);
        state.alarms.alarmSound = nativePath(own);
        return own;
    }
};

QString caption(const frm_alarmSounds& w) {
    return control<CaptionShape>(&w, "fxs_alarmSounds")->caption();
}

QStringList rows(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Opens a folder the way the user does: a double click on its row.
void openFolder(frm_alarmSounds& w, const QString& name) {
    auto* dirs = control<FolderList>(&w, "Dir1");
    for (int i = 0; i < dirs->count(); ++i) {
        if (dirs->item(i)->text().trimmed() != name)
            continue;
        const QPoint at = dirs->visualItemRect(dirs->item(i)).center();
        // A real double click begins with a press and a release.
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    QFAIL(qPrintable("no folder row " + name + " in " + rows(dirs).join('|')));
}

// Presses on the row of the file list (or below its rows with an empty
// name) and lets go over target.
void dragFile(frm_alarmSounds& w, const QString& name, QWidget* target) {
    auto* files = control<FileList>(&w, "File1");
    QPoint at(10, files->viewport()->height() - 3);
    if (!name.isEmpty()) {
        const auto found = files->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name + " not in " + rows(files).join('|')));
        at = files->visualItemRect(found.front()).center();
    }
    QTest::mousePress(files->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(target, target->rect().center());
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

void dragBox(frm_alarmSounds& w, QWidget* target) {
    auto* box = control<CaptionShape>(&w, "fxs_alarmSounds");
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

void clickAlarmClock(frm_alarmSounds& w) {
    QTest::mouseClick(control<QLabel>(&w, "img_alarm"), Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

class AlarmSoundsTest : public QObject {
    Q_OBJECT
private slots:
    void aDroppedFileIsUsedAndReadBackInFull();
    void aLongPathShowsItsFileName();
    void theTrashGoesBackToTheDefault();
    void dropsThatChangeNothing();
    void aChosenSoundWhoseFolderIsGoneFallsBack();
    void theTestPlaysTheSoundAlarmLoopsTimes();
    void zeroRepetitionsAnswersWithTheErrorSound();
    void theSliderSetsAlarmLoopsAndClosingSavesIt();
    void theHelpButtonLengthensTheWindow();
    void theListsStayUsableOnBadFoldersAndFiles();
    void theFolderListShowsThePathAndItsSubfolders();
    void theWindowFromTheKeyboard_data();
    void theWindowFromTheKeyboard();
};

void AlarmSoundsTest::aDroppedFileIsUsedAndReadBackInFull() {
    Fixture f;
    tdtest::writeBytes(f.file("Bells, old/chime.wav"), tdtest::silentWav(30));
    tdtest::writeBytes(f.file("Bells, old/notes.txt"), "not a sound");
    frm_alarmSounds w(f.state);
    QCOMPARE(caption(w), kDefaultCaption);
    // The lists start in the program's own sounds.
    QCOMPARE(rows(control<FileList>(&w, "File1")), (QStringList{"Error.wav", "ringOut.wav"}));

    control<FolderList>(&w, "Dir1")->setPath(f.dir.path());
    openFolder(w, "Bells, old");
    QCOMPARE(rows(control<FileList>(&w, "File1")), QStringList{"chime.wav"});
    dragFile(w, "chime.wav", control<QWidget>(&w, "fxs_alarmSounds"));

    const QString chosen = f.file("Bells, old/chime.wav");
    QCOMPARE(caption(w), chosen);
    QCOMPARE(fromNativePath(f.state.alarms.chosenAlarmSound), chosen);
    QCOMPARE(fromNativePath(f.state.alarms.alarmSound), chosen);
    QCOMPARE(w.player().file(), chosen); // the preview
    QVERIFY(!w.player().finishedNotify());
    // Written at once, in quotes so that the comma does not end it.
    QCOMPARE(tdtest::readBytes(f.chosenFile()), ("\"" + chosen + "\"\r\n").toUtf8());

    // A restart reads it back whole, and the window shows its folder.
    AppState restarted;
    restarted.folders = f.state.folders;
    loadChosenSound(restarted.alarms.chosenAlarmSound, restarted.folders.appPath);
    QCOMPARE(fromNativePath(restarted.alarms.chosenAlarmSound), chosen);
    frm_alarmSounds again(restarted);
    QCOMPARE(caption(again), chosen);
    QCOMPARE(control<FileList>(&again, "File1")->path(), f.file("Bells, old"));
}

void AlarmSoundsTest::aLongPathShowsItsFileName() {
    Fixture f;
    const QString deep =
        f.file("a folder with a long name/and another one below it/and one more/sounds");
    const QString chosen = deep + "/church bells at noon.wav";
    tdtest::writeBytes(chosen, tdtest::silentWav(30));
    f.state.alarms.chosenAlarmSound = nativePath(chosen);
    tdtest::writeBytes(f.chosenFile(), ("\"" + chosen + "\"\r\n").toUtf8());
    frm_alarmSounds w(f.state);
    auto* box = control<CaptionShape>(&w, "fxs_alarmSounds");
    QCOMPARE(box->caption(), chosen);
    // Wider than the box: the start gives way, the name stays whole.
    QVERIFY(box->fontMetrics().horizontalAdvance(chosen) > box->width());
    const QString shown = box->shownCaption();
    QVERIFY2(shown.endsWith("/church bells at noon.wav"), qPrintable(shown));
    QVERIFY2(shown.startsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(box->fontMetrics().horizontalAdvance(shown) < box->width());
}

void AlarmSoundsTest::theTrashGoesBackToTheDefault() {
    Fixture f;
    const QString own = f.chooseOwnSound();
    frm_alarmSounds w(f.state);
    QCOMPARE(caption(w), own);
    auto* trash = control<QWidget>(&w, "img_alarmSounds");

    // The file strip onto the trash can: the error sound, nothing else.
    dragFile(w, "bell.wav", trash);
    QCOMPARE(w.player().file(), f.file("wave/Error.wav"));
    QCOMPARE(caption(w), own);
    QVERIFY(QFile::exists(f.chosenFile()));

    dragBox(w, trash);
    QCOMPARE(caption(w), kDefaultCaption);
    QVERIFY(!QFile::exists(f.chosenFile()));
    QVERIFY(f.state.alarms.chosenAlarmSound.empty());
    QCOMPARE(fromNativePath(f.state.alarms.alarmSound), f.file("wave/ringOut.wav"));
    // Again, with the file already gone: no error.
    dragBox(w, trash);
    QCOMPARE(caption(w), kDefaultCaption);
}

void AlarmSoundsTest::dropsThatChangeNothing() {
    Fixture f;
    frm_alarmSounds w(f.state);
    auto* box = control<QWidget>(&w, "fxs_alarmSounds");
    dragBox(w, box);             // the box onto itself
    dragFile(w, QString(), box); // a press below the rows: no file selected
    QCOMPARE(caption(w), kDefaultCaption);
    QVERIFY(!QFile::exists(f.chosenFile()));
    QVERIFY(f.state.alarms.chosenAlarmSound.empty());
    QVERIFY(w.player().file().isEmpty());
}

void AlarmSoundsTest::aChosenSoundWhoseFolderIsGoneFallsBack() {
    Fixture f;
    const QByteArray kept = "/no/such/folder/bell.wav\r\n";
    tdtest::writeBytes(f.chosenFile(), kept);
    f.state.alarms.alarmSound = "/no/such/folder/bell.wav";
    frm_alarmSounds w(f.state);
    QCOMPARE(caption(w), kDefaultCaption);
    QVERIFY(f.state.alarms.chosenAlarmSound.empty());
    QCOMPARE(f.state.alarms.alarmSound, f.state.alarms.defaultAlarmSound);
    // The next start tries the path again.
    QCOMPARE(tdtest::readBytes(f.chosenFile()), kept);
}

void AlarmSoundsTest::theTestPlaysTheSoundAlarmLoopsTimes() {
    Fixture f;
    f.state.settings.alarmLoops = 3;
    frm_alarmSounds w(f.state);
    QSignalSpy plays(&w.player(), &WavePlayer::playFinished);
    clickAlarmClock(w);
    QCOMPARE(w.player().file(), f.file("wave/ringOut.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(plays.count(), 3, 30000);
    QTest::qWait(300);
    QCOMPARE(plays.count(), 3);
    QVERIFY(!w.player().isPlaying());
    QCOMPARE(w.soundTestCount(), 0);

    // The slider moved while a test runs changes the plays of that test: it
    // moves right as the first play ends, however many plays a slow machine
    // lets end between two looks.
    plays.clear();
    auto* slider = control<QScrollBar>(&w, "hsc_alarmNumRings");
    connect(
        &w.player(), &WavePlayer::playFinished, slider, [slider] { slider->setValue(5); },
        Qt::SingleShotConnection);
    clickAlarmClock(w);
    QTRY_COMPARE_WITH_TIMEOUT(plays.count(), 5, 30000);
    QTest::qWait(300);
    QCOMPARE(plays.count(), 5);
}

void AlarmSoundsTest::zeroRepetitionsAnswersWithTheErrorSound() {
    Fixture f;
    f.state.settings.alarmLoops = 0;
    frm_alarmSounds w(f.state);
    recordShownMessages(true);
    clearShownMessages();
    queueMessageAnswer(MsgAnswer::ok);
    clickAlarmClock(w);
    recordShownMessages(false);
    QCOMPARE(shownMessages(), QStringList{"The number of Alarm repetitions is set to 0."});
    QCOMPARE(w.player().file(), f.file("wave/Error.wav"));
    QVERIFY(!w.player().finishedNotify());
}

void AlarmSoundsTest::theSliderSetsAlarmLoopsAndClosingSavesIt() {
    Fixture f;
    f.state.settings.alarmLoops = 10;
    frm_alarmSounds w(f.state);
    QSignalSpy closed(&w, &frm_alarmSounds::closed);
    auto* slider = control<QScrollBar>(&w, "hsc_alarmNumRings");
    QCOMPARE(slider->value(), 10);
    QCOMPARE(control<QLabel>(&w, "lbl_alarmNumRings")->text(), QStringLiteral("10"));
    slider->setValue(4);
    QCOMPARE(f.state.settings.alarmLoops, 4);
    QCOMPARE(control<QLabel>(&w, "lbl_alarmNumRings")->text(), QStringLiteral("4"));
    QVERIFY(!QFile::exists(f.file("NOTE.INI"))); // not before the window closes

    QTest::mouseClick(control<QPushButton>(&w, "cmd_Exit"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    SettingsBlock saved;
    loadSettings(saved, f.state.settingsFile());
    QCOMPARE(saved.alarmLoops, 4);
}

void AlarmSoundsTest::theHelpButtonLengthensTheWindow() {
    Fixture f;
    frm_alarmSounds w(f.state);
    w.show();
    auto* help = control<QLabel>(&w, "lbl_help");
    QCOMPARE(help->text(),
             QStringLiteral(
                 "1. Select the drive and directory that has the wave file you want to use as the "
                 "alarm.\n2. Drag the wave file you desire to the blue alarm wave box below the "
                 "list of wave files.\n3. Set the number of repetitions you want the alarm Wave "
                 "to play with the slider bar.\n4. Click the alarm clock icon to hear the alarm "
                 "run through the repetitions you have set.\n5. Drag the alarm wave shown in the "
                 "blue alarm wave box to the trash can to restore the default wave.\n"));
    const int closedHeight = w.height();
    QVERIFY(help->geometry().top() >= closedHeight); // below the bottom edge
    auto* button = control<QPushButton>(&w, "cmd_question");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(w.height() > closedHeight);
    QVERIFY(w.rect().contains(help->geometry()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.height(), closedHeight);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(w.rect().contains(help->geometry()));
}

void AlarmSoundsTest::theListsStayUsableOnBadFoldersAndFiles() {
    Fixture f;
    // Many files, a few of them waves in any letter case, and one "wave"
    // that is no wave at all.
    for (int i = 0; i < 3000; ++i)
        tdtest::writeBytes(f.file(QString("many/file%1.txt").arg(i)), "x");
    tdtest::writeBytes(f.file("many/LOUD.WAV"), tdtest::silentWav(20));
    tdtest::writeBytes(f.file("many/broken.wav"), "RIFF, but nothing after it");
    f.state.settings.alarmLoops = 2;
    frm_alarmSounds w(f.state);
    auto* dirs = control<FolderList>(&w, "Dir1");
    auto* files = control<FileList>(&w, "File1");
    const QString before = dirs->path();

    QVERIFY(!dirs->setPath(f.file("many/LOUD.WAV"))); // a file is no folder
    QVERIFY(!dirs->setPath(f.file("gone")));
    QCOMPARE(dirs->path(), before);

    // A root that cannot be read: the drive list goes back to the folder's root.
    auto* drives = control<DriveList>(&w, "Drive1");
    const QString root = drives->drive();
    drives->addItem(f.file("gone"), f.file("gone"));
    drives->setCurrentIndex(drives->count() - 1);
    emit drives->activated(drives->count() - 1);
    QCOMPARE(drives->drive(), root);
    QCOMPARE(dirs->path(), before);

    dirs->setPath(f.dir.path());
    openFolder(w, "many");
    QCOMPARE(rows(files), (QStringList{"broken.wav", "LOUD.WAV"}));
    dragFile(w, "broken.wav", control<QWidget>(&w, "fxs_alarmSounds"));
    QCOMPARE(caption(w), f.file("many/broken.wav"));
    // The test with it ends as with any sound: silent, counted, over.
    QSignalSpy plays(&w.player(), &WavePlayer::playFinished);
    clickAlarmClock(w);
    QTRY_COMPARE_WITH_TIMEOUT(plays.count(), 2, 5000);
    QTRY_VERIFY(!w.player().isPlaying());
}

void AlarmSoundsTest::theFolderListShowsThePathAndItsSubfolders() {
    QTemporaryDir dir;
    for (const char* folder : {"top/beta", "top/Alpha", "top/Gamma", "top/.hidden"})
        QDir().mkpath(dir.filePath(folder));
    tdtest::writeBytes(dir.filePath("top/file.wav"), "x");
    FolderList folders;
    QVERIFY(folders.setPath(dir.filePath("top/beta/..")));
    QCOMPARE(folders.path(), dir.filePath("top"));
    // The path from the root, each folder one step in; then the subfolders
    // in name order (letter case ignored), hidden ones left out.
    const QStringList parts = dir.filePath("top").split('/', Qt::SkipEmptyParts);
    QStringList expected{"/"};
    for (int i = 0; i < parts.size(); ++i)
        expected << QString(2 * (i + 1), ' ') + parts[i];
    const QString in(2 * (parts.size() + 1), ' ');
    expected << in + "Alpha" << in + "beta" << in + "Gamma";
    QCOMPARE(rows(&folders), expected);
    QCOMPARE(folders.currentRow(), parts.size()); // the folder itself
    QCOMPARE(folders.item(folders.count() - 1)->data(Qt::UserRole).toString(),
             dir.filePath("top/Gamma"));

    // The drive list picks the longest root that holds a path.
    DriveList drives;
    drives.addItem(dir.path(), dir.path());
    QVERIFY(drives.setDriveFor(dir.filePath("top/beta")));
    QCOMPARE(drives.drive(), dir.path());
    QVERIFY(drives.setDriveFor(QStringLiteral("/usr")));
    QCOMPARE(drives.drive(), QStringLiteral("/"));
    // Media from the mount table, blanks in their names decoded.
    QCOMPARE(DriveList::mediaMountsIn("/dev/sda1 / ext4 rw 0 0\n"
                                      "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
                                      "proc /proc proc rw 0 0\n"
                                      "server:/x /mnt/share nfs rw 0 0\n"
                                      "/dev/sdc1 /run/media/ann/Photos ext4 rw 0 0\n"
                                      "short\n"),
             (QStringList{"/media/ann/USB STICK", "/mnt/share", "/run/media/ann/Photos"}));
    // A folder beside the root's name is not in it: "/tmp/ab" is not in "/tmp/a".
    drives.addItem(dir.filePath("to"), dir.filePath("to"));
    QVERIFY(drives.setDriveFor(dir.filePath("top")));
    QCOMPARE(drives.drive(), dir.path());
}

namespace {

struct SoundKeysCase {
    const char* name;
    bool ownSound; // bell.wav of the user's own is chosen when the window opens
    const char* focus;
    std::vector<tdtest::Key> keys; // then Escape, which closes as Exit does
    const char* caption;           // the blue box's caption: a file of the data folder, or
                                   // the default's
    bool chosenFileKept;           // alarmsnd.dta exists
    const char* played;            // the player's file, of the data folder; empty: not checked
    int loops;                     // Alarm Loops, in NOTE.INI after Escape
};

const std::vector<SoundKeysCase>& soundKeysCases() {
    static const std::vector<SoundKeysCase> cases = {
        {"enter in the files chooses the selected one",
         false,
         "File1",
         {{Qt::Key_Return}},
         "wave/ringOut.wav",
         true,
         "wave/ringOut.wav",
         10},
        {"enter on the trash goes back to the default",
         true,
         "img_alarmSounds",
         {{Qt::Key_Return}},
         "",
         false,
         "",
         10},
        {"space on the alarm clock tests the sound",
         false,
         "img_alarm",
         {{Qt::Key_Space}},
         "",
         false,
         "wave/ringOut.wav",
         10},
        {"the arrows move the repetitions",
         false,
         "hsc_alarmNumRings",
         {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Right}},
         "",
         false,
         "",
         8},
        {"escape alone", true, "File1", {}, "mine/bell.wav", true, "", 10},
    };
    return cases;
}

} // namespace

void AlarmSoundsTest::theWindowFromTheKeyboard_data() {
    tdtest::addCaseRows(soundKeysCases());
}

void AlarmSoundsTest::theWindowFromTheKeyboard() {
    const SoundKeysCase& c = tdtest::currentCase(soundKeysCases());
    Fixture f;
    f.state.settings.alarmLoops = 10;
    if (c.ownSound)
        f.chooseOwnSound();
    frm_alarmSounds w(f.state);
    QSignalSpy closed(&w, &frm_alarmSounds::closed);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* files = control<FileList>(&w, "File1");
    // The lists start in the chosen sound's folder, else in the program's sounds.
    files->setCurrentRow(files->count() - 1);
    QCOMPARE(files->currentItem()->text(), c.ownSound ? "bell.wav" : "ringOut.wav");
    w.player().setFile(QString());
    control<QWidget>(&w, c.focus)->setFocus(Qt::TabFocusReason);
    tdtest::pressKeys(&w, c.keys);
    QCOMPARE(caption(w), *c.caption ? f.file(c.caption) : kDefaultCaption);
    QCOMPARE(QFile::exists(f.chosenFile()), c.chosenFileKept);
    if (*c.played)
        QCOMPARE(w.player().file(), f.file(c.played));
    w.player().stop();

    tdtest::pressKeys(&w, {{Qt::Key_Escape}});
    QCOMPARE(closed.count(), 1);
    SettingsBlock saved;
    loadSettings(saved, f.state.settingsFile());
    QCOMPARE(saved.alarmLoops, c.loops);
}

QTEST_MAIN(AlarmSoundsTest)
#include "alarm_sounds_test.moc"
