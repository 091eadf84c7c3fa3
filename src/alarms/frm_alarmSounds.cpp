#include "alarms/frm_alarmSounds.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include "alarms/sound_choice.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/sound_files.h"
#include "platform/taskbar.h"
#include "platform/wave_player.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/folder_lists.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "storage/file_io.h"

namespace td {

namespace {

constexpr const char* kDefaultCaption = "Default Alarm Sound";
constexpr int kMostRepetitions = 10;
constexpr int kHelpHeightTwips = 2055;
constexpr int kHelpGapTwips = 100;

const char* const kHelpLines[] = {
    "1. Select the drive and directory that has the wave file you want to use as the alarm.",
    "2. Drag the wave file you desire to the blue alarm wave box below the list of wave files.",
    "3. Set the number of repetitions you want the alarm Wave to play with the slider bar.",
    "4. Click the alarm clock icon to hear the alarm run through the repetitions you have set.",
    "5. Drag the alarm wave shown in the blue alarm wave box to the trash can to restore the "
    "default wave.",
};

QString helpText() {
    // Each line ends with CR LF; the label shows each as one line break.
    QString text;
    for (const char* line : kHelpLines)
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    return text;
}

} // namespace

frm_alarmSounds::frm_alarmSounds(AppState& state, const QWidget* calendar, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QStringLiteral("frm_alarmSounds"));
    setWindowTitle(QStringLiteral("Alarm Sounds"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(4800, 3870));

    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName(QStringLiteral("FXSnd1"));
    connect(FXSnd1, &WavePlayer::playFinished, this, &frm_alarmSounds::onPlayFinished);
    drag_ = new DragHelper(this);
    buildControls();

    // Centred across the screen, its top at the calendar's top.
    centreOnScreen(this);
    if (calendar)
        move(x(), calendar->frameGeometry().top());
    // The repetitions.
    hsc_alarmNumRings->setValue(qBound(0, int(state_.settings.alarmLoops), kMostRepetitions));
    onRepetitionsChanged(hsc_alarmNumRings->value());
    connect(hsc_alarmNumRings, &QScrollBar::valueChanged, this,
            &frm_alarmSounds::onRepetitionsChanged);
    // The chosen sound, and its folder in the lists.
    loadChosenSound(state_.alarms.chosenAlarmSound, state_.folders.appPath);
    showChosenSound();
    // The help text, below the bottom edge until the help button lengthens the window.
    lbl_help->setText(helpText());
    // Each time it becomes active, the test's count of plays starts afresh.
    new BecomingActive(this, ActivationRule::everyActivation, [this] { soundTestCount_ = 0; });
}

void frm_alarmSounds::buildControls() {
    const char* const headers[2] = {"Drive and Directories", "Wave Files"};
    const TwipsBox headerBoxes[2] = {{120, 30, 2115, 315}, {2340, 30, 2415, 315}};
    for (int k = 0; k < 2; ++k)
        fxs_header[k] = makeControl<CaptionShape>(this, indexedName("fxs_header", k),
                                                  headerBoxes[k], headers[k], Face{8, true});
    Drive1 = makeControl<DriveList>(this, "Drive1", {120, 420, 2115, 315});
    Dir1 = makeControl<FolderList>(this, "Dir1", {120, 840, 2115, 1155});
    File1 = makeControl<FileList>(this, "File1", {2310, 390, 2445, 1620});
    File1->setPattern(QStringLiteral("*.wav"));

    img_alarm = makeControl<QLabel>(this, "img_alarm", {60, 2100, 480, 480});
    img_alarm->setPixmap(alarmClockPicture(img_alarm->size()));
    img_alarm->setCursor(Qt::PointingHandCursor);
    fxs_alarmSounds =
        makeControl<CaptionShape>(this, "fxs_alarmSounds", {600, 2190, 3645, 345}, kDefaultCaption);
    fxs_alarmSounds->setFillColor(QColor(0, 0, 255));
    fxs_alarmSounds->setTextColor(QColor(255, 255, 255));
    // A long path gives up its start: the file's name stays readable.
    fxs_alarmSounds->setElideMode(Qt::ElideLeft);
    img_alarmSounds = makeControl<QLabel>(this, "img_alarmSounds", {4290, 2070, 480, 480});
    img_alarmSounds->setPixmap(trashPicture(img_alarmSounds->size()));

    Label3 = makeControl<QLabel>(this, "Label3", {1770, 2550}, "Alarm Wave");
    Label3->setAlignment(Qt::AlignCenter);
    const char* const ends[2] = {"Min", "Max"};
    const TwipsBox endBoxes[2] = {{720, 2580}, {3450, 2580}};
    for (int k = 0; k < 2; ++k)
        lbl_alarmRings[k] =
            makeControl<QLabel>(this, indexedName("lbl_alarmRings", k), endBoxes[k], ends[k]);
    // "Max" stands at the slider's right end.
    lbl_alarmRings[1]->move(twips(720 + 3285) - lbl_alarmRings[1]->width(), lbl_alarmRings[1]->y());
    hsc_alarmNumRings = makeControl<QScrollBar>(this, "hsc_alarmNumRings", {720, 2820, 3285, 225});
    hsc_alarmNumRings->setOrientation(Qt::Horizontal);
    hsc_alarmNumRings->setRange(0, kMostRepetitions);
    hsc_alarmNumRings->setPageStep(1);
    Label2 = makeControl<QLabel>(this, "Label2", {1260, 3120}, "Number of alarm repetitions");
    lbl_alarmNumRings = makeControl<QLabel>(this, "lbl_alarmNumRings", {3360, 3120, 400, 195});
    // Beside the caption, however wide the desktop's face makes it.
    lbl_alarmNumRings->move(qMax(lbl_alarmNumRings->x(), Label2->geometry().right() + 6),
                            lbl_alarmNumRings->y());
    cmd_Exit = makeControl<Button3D>(this, "cmd_Exit", {120, 3420, 4155, 405}, "Exit");
    cmd_question = makeControl<Button3D>(this, "cmd_question", {4260, 3420, 495, 405}, "?");
    cmd_question->setToolTip(QStringLiteral("Help"));
    lbl_help = makeControl<QLabel>(this, "lbl_help", {90, 3900, 4665, 2055});
    lbl_help->setFrameShape(QFrame::Box);
    lbl_help->setWordWrap(true);
    lbl_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_help->setMargin(4);

    // The strip that follows the pointer out of the file list; never shown
    // in place, it lends its picture to the drag.
    Label1 = makeControl<QLabel>(this, "Label1", {-4000, 0, 2445, 225}, hidden);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAutoFillBackground(true);

    connect(Drive1, &QComboBox::activated, this, &frm_alarmSounds::onDriveChosen);
    connect(Dir1, &FolderList::pathChanged, this, &frm_alarmSounds::onFolderChanged);
    connect(cmd_Exit, &QAbstractButton::clicked, this, &QWidget::close);
    connect(cmd_question, &QAbstractButton::clicked, this, &frm_alarmSounds::toggleHelp);
    connect(drag_, &DragHelper::dropped, this,
            [this](QWidget* target, QWidget* source, QPoint) { onDropped(target, source); });
    drag_->addDropTarget(fxs_alarmSounds);
    drag_->addDropTarget(img_alarmSounds);
    connect(fxs_alarmSounds, &CaptionShape::mousePressed, this, [this](Qt::MouseButton, QPoint) {
        drag_->startDrag(fxs_alarmSounds, fxs_alarmSounds->grab());
    });
    File1->viewport()->installEventFilter(this);
    img_alarm->installEventFilter(this);
    connectKeys();
}

// ---- Loading ----------------------------------------------------------------

void frm_alarmSounds::showChosenSound() {
    const std::string& chosen = state_.alarms.chosenAlarmSound;
    if (chosen.empty()) {
        fallBackToDefault();
        return;
    }
    const QString path = fromNativePath(chosen);
    fxs_alarmSounds->setCaption(path);
    // The lists go to the sound's folder; a folder that no longer exists
    // falls back to the default in memory, and alarmsnd.dta stays for the
    // next start.
    const QString folder = QFileInfo(path).path();
    if (!Drive1->setDriveFor(folder) || !Dir1->setPath(folder)) {
        fallBackToDefault();
        return;
    }
    File1->setPath(Dir1->path());
}

void frm_alarmSounds::fallBackToDefault() {
    state_.alarms.chosenAlarmSound.clear();
    state_.alarms.alarmSound = state_.alarms.defaultAlarmSound;
    fxs_alarmSounds->setCaption(QString::fromLatin1(kDefaultCaption));
    // The lists start in the program's own sounds.
    if (Dir1->path().isEmpty()) {
        const QString starts[] = {fromNativePath(state_.folders.wavePath), QDir::homePath(),
                                  QStringLiteral("/")};
        for (const QString& start : starts)
            if (Dir1->setPath(start))
                break;
    }
    Drive1->setDriveFor(Dir1->path());
    File1->setPath(Dir1->path());
}

// ---- Browsing ---------------------------------------------------------------

void frm_alarmSounds::onDriveChosen() {
    // A root that cannot be read: back to the root of the folder shown.
    if (Dir1->setPath(Drive1->drive()))
        onFolderChanged(Dir1->path());
    else
        Drive1->setDriveFor(Dir1->path());
}

void frm_alarmSounds::onFolderChanged(const QString& path) {
    File1->setPath(path);
}

// ---- Dragging ---------------------------------------------------------------

void frm_alarmSounds::connectKeys() {
    reachScrollBars(this);
    // Enter in the file list is the selected file dragged onto the blue box.
    File1->installEventFilter(this);
    clickableByKeys(img_alarm, [this] { testSound(); });
    // Enter on the trash can is the blue box dragged onto it.
    clickableByKeys(img_alarmSounds, [this] { onDropped(img_alarmSounds, fxs_alarmSounds); });
    escapeClicks(this, {cmd_Exit});
}

bool frm_alarmSounds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == File1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onDropped(fxs_alarmSounds, Label1);
            return true;
        }
    }
    if (watched == File1->viewport()) {
        // The second press of a double click is a press as well.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (QListWidgetItem* item = File1->itemAt(pos))
                File1->setCurrentItem(item);
            startFileDrag(pos);
            return true;
        }
        // While the strip is dragged the list keeps the row pressed on.
        if (event->type() == QEvent::MouseMove && drag_->dragging())
            return true;
    }
    if (watched == img_alarm && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            img_alarm->rect().contains(mouse->position().toPoint()))
            testSound();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frm_alarmSounds::startFileDrag(QPoint posInList) {
    // The strip at the list's left edge, at the pointer's height, as wide as
    // the list.
    const int lineHeight = File1->fontMetrics().height();
    const QPoint inWindow = File1->viewport()->mapTo(this, QPoint(0, posInList.y()));
    Label1->setGeometry(File1->mapTo(this, QPoint(0, 0)).x(), inWindow.y() - lineHeight / 2,
                        File1->width(), lineHeight + 4);
    Label1->setText(File1->selectedFileName());
    drag_->startDrag(Label1, Label1->grab());
}

void frm_alarmSounds::onDropped(QWidget* target, QWidget* source) {
    if (target == fxs_alarmSounds) {
        if (source == Label1 && !File1->selectedFileName().isEmpty())
            chooseSelectedFile();
        return;
    }
    if (target == img_alarmSounds) {
        if (source == fxs_alarmSounds)
            backToDefault();
        else
            playError();
    }
}

void frm_alarmSounds::chooseSelectedFile() {
    soundTestCount_ = 0;
    FXSnd1->setFinishedNotify(false);
    const QString path = File1->path() + QLatin1Char('/') + File1->selectedFileName();
    state_.alarms.chosenAlarmSound = nativePath(path);
    fxs_alarmSounds->setCaption(path);
    if (!letEventsRun(this))
        return;
    FXSnd1->setFile(path); // once, as a preview
    state_.alarms.alarmSound = state_.alarms.chosenAlarmSound;
    // A failed save has been told by the save reporter; the choice holds for this run.
    (void)saveChosenSound(state_.alarms.chosenAlarmSound, state_.folders.appPath);
}

void frm_alarmSounds::backToDefault() {
    fxs_alarmSounds->setCaption(QString::fromLatin1(kDefaultCaption));
    (void)removeFile(chosenSoundFilePath(state_.folders.appPath)); // a missing file is no error
    state_.alarms.chosenAlarmSound.clear();
    state_.alarms.alarmSound = state_.alarms.defaultAlarmSound;
}

void frm_alarmSounds::playError() {
    FXSnd1->setFinishedNotify(false);
    FXSnd1->setFile(waveSound(state_.folders.wavePath, QStringLiteral("Error.wav")));
}

// ---- Repetitions and the test -----------------------------------------------

void frm_alarmSounds::onRepetitionsChanged(int value) {
    state_.settings.alarmLoops = static_cast<std::int16_t>(value);
    lbl_alarmNumRings->setText(QString::number(value));
}

void frm_alarmSounds::testSound() {
    if (state_.settings.alarmLoops <= 0) {
        playError();
        if (!letEventsRun(this))
            return;
        (void)showMessage(this, QStringLiteral("The number of Alarm repetitions is set to 0."),
                          MsgButtons::ok, MsgIcon::information);
        return;
    }
    FXSnd1->setFile(QString());
    if (!letEventsRun(this))
        return;
    FXSnd1->setFinishedNotify(true);
    FXSnd1->setFile(fromNativePath(state_.alarms.alarmSound));
}

void frm_alarmSounds::onPlayFinished() {
    // The number of plays is read at each end, so moving the slider during
    // a test changes that test.
    ++soundTestCount_;
    if (soundTestCount_ < state_.settings.alarmLoops)
        FXSnd1->setFile(fromNativePath(state_.alarms.alarmSound));
    else
        soundTestCount_ = 0;
}

// ---- Help, activation, closing ----------------------------------------------

void frm_alarmSounds::toggleHelp() {
    if (!helpShown_) {
        heightBeforeHelp_ = height();
        setFixedHeight(heightBeforeHelp_ + twips(kHelpHeightTwips + kHelpGapTwips));
    } else {
        setFixedHeight(heightBeforeHelp_);
    }
    helpShown_ = !helpShown_;
}

void frm_alarmSounds::closeEvent(QCloseEvent* event) {
    FXSnd1->setFinishedNotify(false);
    FXSnd1->stop();
    // A failed save has been told by the save reporter.
    (void)saveSettings(state_.settings, state_.settingsFile());
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace td
