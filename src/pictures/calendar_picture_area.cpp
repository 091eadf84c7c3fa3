#include "pictures/calendar_picture_area.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

#include "pictures/frm_veyThumbs.h"
#include "pictures/picture_handover.h"
#include "pictures/picture_logic.h"
#include "pictures/picture_paths_file.h"
#include "pictures/vey_panel.h"
#include "platform/clock.h"
#include "platform/native_text.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "state/app_state.h"
#include "storage/file_io.h"

namespace td {

namespace {

constexpr int kPictureTop = 30;

// A regular file: a folder or a device in a picture's place counts as missing.
bool pictureFileExists(const QString& path) {
    return fileExists(nativePath(path));
}

} // namespace

CalendarPictureArea::CalendarPictureArea(AppState& state, QWidget* holder, QWidget* client)
    : QObject(holder), state_(state), holder_(holder), client_(client) {
    fxi_calendarPicture = makeControl<PictureViewer>(
        holder, "fxi_calendarPicture", {0, kPictureTop, kCalendarBoxWidth, kCalendarBoxHeight});
    fxi_calendarPicture->setMouseTracking(true);
    fxi_calendarPicture->installEventFilter(this);
    FXImage1 = makeControl<PictureViewer>(client, "FXImage1", {0, 0, 15, 15}, hidden);
    connect(fxi_calendarPicture, &PictureViewer::notify, this, &CalendarPictureArea::onNotify);

    auto timer = [this](const char* name, int interval, void (CalendarPictureArea::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    tmr_changePics = timer("tmr_changePics", 500, &CalendarPictureArea::changePicsTick);
    tmr_yourPic = timer("tmr_yourPic", 500, &CalendarPictureArea::yourPicTick);
    tmr_autoChange = timer("tmr_autoChange", 1000, &CalendarPictureArea::autoChangeTick);

    // The calendar loaded.
    PicturePaths& paths = state_.pictures.picturePaths;
    loadPicturePaths(paths, state_.folders.appPath);
    // A file that is missing or no picture: none shown.
    if (state_.settings.typePictures == 1) {
        dayCellChosen(1);
        (void)showThroughLoader(fromNativePath(paths[0]));
    } else {
        // The month's own picture comes up at once, without a transition, and
        // the month timer's ticks then find it up and change nothing, so no
        // picture is painted twice. January's stands in where it is missing.
        const int month = civilFromSerial(Clock::today()).month;
        const QString path = fromNativePath(monthPictureFile(state_.folders.picsPath, month));
        if (loadByName(path, PictureViewer::Keeping::keep)) {
            lastMonth_ = month;
            lastMonthPicture_ = path;
        } else if (FXImage1->loadFile(
                       fromNativePath(monthPictureFile(state_.folders.picsPath, 1)))) {
            FXImage1->handTo(*fxi_calendarPicture);
        }
    }
    fxi_calendarPicture->show();
    if (state_.settings.timedPictureChange != 0)
        tmr_autoChange->start();
    // The calendar has moved to today's month, and with own pictures to today's cell.
    const int today = Clock::today();
    monthShown(civilFromSerial(today).month);
    if (state_.settings.typePictures == 1)
        dayCellChosen(todayCell(today));
}

// The month picture goes with the window: decoding it again at the next
// opening takes about a millisecond, keeping it would hold some 660 kB
// for as long as the program runs.
CalendarPictureArea::~CalendarPictureArea() {
    PictureViewer::forgetKept();
}

QWidget* CalendarPictureArea::calendarWindow() const {
    return holder_->window();
}

// ---- What the calendar asks -------------------------------------------------

void CalendarPictureArea::monthShown(int month) {
    shownMonth_ = month;
    tmr_changePics->start();
}

void CalendarPictureArea::dayCellChosen(int cell) {
    if (state_.settings.typePictures != 1)
        return;
    const std::optional<int> position = yourPicsDetermine(state_.pictures.picturePaths, cell);
    if (!position)
        return;
    ownPicturePosition_ = *position;
    tmr_yourPic->start();
}

void CalendarPictureArea::windowActivated() {
    std::string& last = state_.pictures.lastCalendarPicture;
    if (!last.empty()) {
        const QString name = fromNativePath(last);
        last.clear();
        // The picture shown at the last closing, unless it is up already; the
        // month timer then brings the month's own picture back over it.
        if (name != fxi_calendarPicture->fileName() && loadByName(name)) {
            lastMonthPicture_.clear();
            tmr_changePics->start();
        } // a file gone since is skipped
    }
    holder_->show();
    fxi_calendarPicture->show();
}

void CalendarPictureArea::windowUnloading() {
    state_.pictures.lastCalendarPicture = nativePath(fxi_calendarPicture->fileName());
}

void CalendarPictureArea::hideForWindow(bool forgetName) {
    fxi_calendarPicture->hide();
    fxi_calendarPicture->setTransitionEffect(PictureViewer::kNoTransition);
    if (forgetName)
        fxi_calendarPicture->setFileName(QString());
}

void CalendarPictureArea::overviewOpening() {
    tmr_yourPic->stop();
}

// The watercolour panel is made, with its text, when it is first shown.
VeyPanel& CalendarPictureArea::veyPanel() {
    if (!ssp_vey) {
        ssp_vey = new VeyPanel(client_, state_.settings);
        connect(ssp_vey, &VeyPanel::collageWanted, this, &CalendarPictureArea::openCollage);
    }
    return *ssp_vey;
}

void CalendarPictureArea::showVeyPanel() {
    veyPanel().showPanel();
}

void CalendarPictureArea::hideVeyPanel() {
    if (ssp_vey && ssp_vey->isVisible())
        ssp_vey->hidePanel();
}

bool CalendarPictureArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fxi_calendarPicture && event->type() == QEvent::MouseMove) {
        // Over the left half of the supplied pictures the watercolour panel opens by itself.
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->position().x() < fxi_calendarPicture->width() / 2.0 &&
            state_.settings.typePictures == 0 && state_.settings.veyPanel != -1 &&
            !(ssp_vey && ssp_vey->isVisible()))
            showVeyPanel();
    }
    return QObject::eventFilter(watched, event);
}

// ---- The pictures -------------------------------------------------------------

bool CalendarPictureArea::showThroughLoader(const QString& path) {
    // A file that is no picture (or too large to read) leaves the last good picture up.
    return td::showThroughLoader(*FXImage1, *fxi_calendarPicture, path, fitCalendarPicture);
}

bool CalendarPictureArea::loadByName(const QString& path, PictureViewer::Keeping keeping) {
    return pictureFileExists(path) && fxi_calendarPicture->loadFile(path, keeping);
}

void CalendarPictureArea::changePicsTick() {
    const SettingsBlock& settings = state_.settings;
    if (settings.timedPictureChange != 0 || settings.typePictures == 1) {
        tmr_changePics->stop();
        return;
    }
    fxi_calendarPicture->setGeometry(0, fxi_calendarPicture->y(), twips(kCalendarBoxWidth),
                                     twips(kCalendarBoxHeight));
    const QString path = fromNativePath(monthPictureFile(state_.folders.picsPath, shownMonth_));
    if (path != lastMonthPicture_) {
        fxi_calendarPicture->setTransitionEffect(monthPictureTransition(lastMonth_, shownMonth_));
        if (loadByName(path))
            changePicsLoaded_ = true;
    } else if (!changePicsLoaded_ && fxi_calendarPicture->fileName() == path) {
        // The month's picture is up: nothing is left to do until the month changes.
        tmr_changePics->stop();
    }
    lastMonth_ = shownMonth_;
    lastMonthPicture_ = path;
}

void CalendarPictureArea::yourPicTick() {
    if (state_.settings.timedPictureChange != 0) {
        tmr_yourPic->stop();
        return;
    }
    tmr_yourPic->start(500);
    const PicturePaths& paths = state_.pictures.picturePaths;
    const QString path = fromNativePath(paths[static_cast<std::size_t>(ownPicturePosition_ - 1)]);
    if (path != lastOwnPicture_) {
        fxi_calendarPicture->setTransitionEffect(ownPictureTransition(ownPicturePosition_));
        if (pictureFileExists(path) && showThroughLoader(path))
            yourPicLoaded_ = true;
    }
    lastOwnPicture_ = path;
}

bool CalendarPictureArea::rotationShows(int entry) {
    const bool own = state_.settings.typePictures == 1;
    const QString path = fromNativePath(
        rotationEntryPath(own, entry, state_.pictures.picturePaths, state_.folders.picsPath));
    if (!pictureFileExists(path))
        return false;
    // A file that is no picture is passed over like a missing one.
    return own ? showThroughLoader(path) : fxi_calendarPicture->loadFile(path);
}

void CalendarPictureArea::autoChangeTick() {
    if (++rotationSeconds_ < state_.settings.pictureDelay)
        return;
    rotationSeconds_ = 0;
    fxi_calendarPicture->setTransitionEffect(PictureViewer::kWipeDown); // each timed change
    const int count =
        state_.settings.typePictures == 1 ? kOwnRotationEntries : kSuppliedRotationEntries;
    const RotationStep step = nextRotationPicture(
        rotationIndex_, count, [this](int entry) { return rotationShows(entry); });
    rotationIndex_ = step.nextIndex;
    if (step.entry)
        tmr_autoChange->start();
    else
        tmr_autoChange->stop(); // no entry names a picture: the rotation rests
}

void CalendarPictureArea::onNotify() {
    fxi_calendarPicture->setTransitionEffect(PictureViewer::kNoTransition);
    if (changePicsLoaded_) {
        changePicsLoaded_ = false;
        tmr_changePics->stop();
    }
    if (yourPicLoaded_) {
        yourPicLoaded_ = false;
        tmr_yourPic->stop();
    }
}

// ---- What the picture options do ------------------------------------------------

void CalendarPictureArea::setTimedChange(bool on) {
    if (on)
        tmr_autoChange->start();
    else
        tmr_autoChange->stop();
}

void CalendarPictureArea::showMonthPictureNow(int month) {
    fxi_calendarPicture->setGeometry(0, fxi_calendarPicture->y(), twips(kCalendarBoxWidth),
                                     twips(kCalendarBoxHeight));
    // A month picture that is missing or no picture: none shown.
    (void)loadByName(fromNativePath(monthPictureFile(state_.folders.picsPath, month)));
}

void CalendarPictureArea::showOwnPictureNow(const std::string& path) {
    const QString name = fromNativePath(path);
    if (pictureFileExists(name) && showThroughLoader(name)) // not a picture: the last one stays
        lastOwnPicture_ = name;
}

void CalendarPictureArea::openCollage() {
    QWidget* calendar = calendarWindow();
    std::unique_ptr<frm_veyThumbs> collage;
    {
        // The hourglass while the collage loads; the normal pointer while it is shown.
        const WaitPointer wait;
        calendar->hide();
        collage = std::make_unique<frm_veyThumbs>(state_.folders.appPath);
    }
    collage->exec();
    calendar->show();
}

} // namespace td
