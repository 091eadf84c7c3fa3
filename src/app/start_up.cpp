// The start-up sequence.
#include "app/start_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "alarms/sound_choice.h"
#include "app/app_paths.h"
#include "app/dialog_slots.h"
#include "app/end_program.h"
#include "app/form1.h"
#include "app/frm_dummy.h"
#include "app/frm_startup.h"
#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "overview/frm_destination.h"
#include "overview/frm_overview.h"
#include "pictures/calendar_picture_area.h"
#include "pictures/frm_picOptions.h"
#include "platform/clock.h"
#include "platform/instance_channel.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/save_failures.h"
#include "platform/stop_signals.h"
#include "settings/settings.h"
#include "smallcal/frm_genCalendar.h"
#include "state/app_state.h"
#include "storage/file_io.h"
#include "todo/frm_toDo.h"

namespace td {

std::string getWindowsFolder(const std::string& appPath) {
    if (!appPath.empty() && appPath.back() == '/')
        return appPath;
    return appPath + "/";
}

void setUpAlarmSounds(AppState& state) {
    state.alarms.defaultAlarmSound = joinPath(state.folders.wavePath, "ringOut.wav");
    loadChosenSound(state.alarms.chosenAlarmSound, state.folders.appPath);
    state.alarms.alarmSound = state.alarms.chosenAlarmSound.empty() ? state.alarms.defaultAlarmSound
                                                                    : state.alarms.chosenAlarmSound;
}

namespace {

// Told on standard error and in a box: the user should know that a second
// start would not be refused.
void tellNoLock(const QString& appPath, const QString& reason) {
    std::fprintf(stderr, "tallyday: no single-copy lock for %s: %s\n",
                 appPath.toLocal8Bit().constData(), reason.toLocal8Bit().constData());
    std::fflush(stderr);
    const QString text =
        QStringLiteral("Tallyday cannot make sure that it is the only copy running on the folder") +
        "\r\r" + appPath + "\r\r" +
        QStringLiteral("(%1). It runs all the same; do not start it a second time on this folder.")
            .arg(reason);
    (void)showMessage(nullptr, text, MsgButtons::ok, MsgIcon::warning);
}

// Runs its action when the application is asked to quit, before any window
// can turn the request down; the request then goes on as the toolkit's.
class QuitWatch : public QObject {
public:
    QuitWatch(std::function<void()> action, QObject* parent)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit)
            action_();
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

Program::Program(AppState& state) : state_(state) {}

Program::~Program() {
    if (sweep_.joinable())
        sweep_.join();
}

void Program::watchForEnding() {
    stopSignals_ = std::make_unique<StopSignals>();
    QObject* context = stopSignals_.get();
    QObject::connect(stopSignals_.get(), &StopSignals::stopRequested, context,
                     [this] { endNow(); });
    // The session may still go on after this request (the user can cancel
    // the log-out), so the program saves and stays.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, context,
                     [this](QSessionManager&) { saveAtEnd(state_, Clock::today()); });
    // Nothing in the program quits the event loop; when something does (the
    // session manager at the end of the session), the program ends as always.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, context, [this] { endNow(); });
    // The session manager's "Die" asks the application to quit, which any
    // window that refuses to close (the calendar does) would turn down: the
    // request itself ends the program.
    qApp->installEventFilter(new QuitWatch([this] { endNow(); }, context));
    // The X server gone: the saves, without the tray icon that lived there.
    saveWhenDisplayLost([this] {
        setSaveFailureBoxes(false);
        if (hub_)
            hub_->saveOpenWork();
        saveAtEnd(state_, Clock::today());
    });
}

void Program::endNow() {
    // Once, whichever of the requests comes first; no box waits for an
    // answer any more.
    if (ending_)
        return;
    ending_ = true;
    setSaveFailureBoxes(false);
    if (hub_) {
        hub_->saveOpenWork();
        hub_->endProgram();
        return;
    }
    endProgram(state_, nullptr, Clock::today());
}

void Program::listenForRequests(const QString& appPath) {
    channel_ = std::make_unique<InstanceChannel>();
    // Heard queued: a window that opens may let events run, and the
    // connection that brought the request is deleted meanwhile.
    QObject::connect(
        channel_.get(), &InstanceChannel::requested, channel_.get(),
        [this](const QString& request) {
            const QString verb = QStringLiteral("open ");
            if (!request.startsWith(verb))
                return;
            const OpenWindow window = windowNamed(request.mid(verb.size()).toStdString());
            if (window == OpenWindow::none)
                return;
            if (started_)
                openAsked(window);
            else
                asked_.push_back(window);
        },
        Qt::QueuedConnection);
    QString reason;
    if (!channel_->listen(appPath, &reason)) {
        // The program runs all the same; only later starts cannot reach it.
        std::fprintf(stderr, "tallyday: later starts cannot reach this copy: %s\n",
                     reason.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

void Program::handOver(const QString& appPath, OpenWindow open) {
    const QString request = QStringLiteral("open ") + QString::fromUtf8(windowName(open));
    QString reason;
    constexpr int kHandOverMs = 20000;
    if (InstanceChannel::send(appPath, request, kHandOverMs, &reason))
        return;
    std::fprintf(stderr, "tallyday: the running copy could not be asked to open %s: %s\n",
                 windowName(open).data(), reason.toLocal8Bit().constData());
    endStatus_ = 1;
}

void Program::openAsked(OpenWindow window) {
    if (!hub_)
        return;
    switch (window) {
    case OpenWindow::scheduler:
        hub_->chooseFromOutside(MenuEntry::Scheduler);
        break;
    case OpenWindow::overview:
        hub_->chooseFromOutside(MenuEntry::DayAtAGlance);
        break;
    case OpenWindow::toDo:
        hub_->chooseFromOutside(MenuEntry::ToDoList);
        break;
    case OpenWindow::none:
        break;
    }
}

bool Program::start(OpenWindow open) {
    // The single running copy, before anything is read or written.
    const AppPathInputs inputs = currentAppPathInputs();
    const QString appPath = resolveAppPath(inputs);
    // The lock lives in the data folder, so the folder is there first.
    QDir().mkpath(appPath);
    const SingleInstance::Result lock = lock_.tryLock(appPath);
    if (lock.outcome == SingleInstance::Outcome::anotherCopy) {
        if (open != OpenWindow::none)
            handOver(appPath, open);
        return false;
    }
    if (lock.outcome == SingleInstance::Outcome::noLock)
        tellNoLock(appPath, lock.reason);
    else
        listenForRequests(appPath);
    reportSaveFailures();

    // Folders, with every shipped file the data folder lacks. What saves
    // cut short by a crash left behind goes once the icon is up (below).
    prepareAppFolder(appPath, shippedFileSources(inputs.exeDir));
    state_.folders = foldersFor(nativePath(appPath));

    // Settings.
    loadSettings(state_.settings, state_.settingsFile());
    watchForEnding();
    QCoreApplication::processEvents();

    // The splash, unless switched off.
    startUp_ = std::make_unique<frm_startUp>();
    const bool splash = state_.settings.splashScreen != -1;
    std::unique_ptr<frm_dummy> dummy;
    if (!splash) {
        startUp_->stayHidden();
    } else {
        dummy = std::make_unique<frm_dummy>(state_);
        QEventLoop wait;
        QObject::connect(dummy.get(), &frm_dummy::ready, &wait, &QEventLoop::quit);
        dummy->show();
        if (!state_.splashReady)
            wait.exec();
    }

    // The start picture's place and slide.
    startUp_->prepareSlide();

    // The wallpaper helper's folder.
    state_.folders.winDir = getWindowsFolder(state_.folders.appPath);

    // Alarm sounds.
    setUpAlarmSounds(state_);

    // The tray window adds the icon; the alarm window starts the monitor.
    hub_ = std::make_unique<WindowHub>(state_);
    hub_->calendar.plug([this] {
        auto window = std::make_unique<frm_calendarMain>(state_);
        // The picture area lives in the calendar's picture panel and goes with it.
        window->setPictures(
            new CalendarPictureArea(state_, window->pictureHolder(), window->clientArea()));
        return window;
    });
    hub_->toDo.plug([this] { return std::make_unique<frm_toDo>(state_); });
    hub_->overview.plug([this] {
        const WindowHub::OverviewOpening& opening = hub_->overviewOpening;
        std::optional<CivilDate> startDay;
        if (opening.fromCalendar)
            startDay = opening.day;
        return std::make_unique<frm_overview>(state_, destination_.get(), startDay,
                                              opening.fromCalendar);
    });
    hub_->smallCalendar.plug([this] { return std::make_unique<frm_genCalendar>(state_); });
    plugCalendarDialogs(*hub_, state_);
    hub_->picOptions.plug([this] {
        // The calendar's picture area, whose timer and picture the window sets.
        frm_calendarMain* calendar = hub_->calendar.get();
        auto* area = calendar ? dynamic_cast<CalendarPictureArea*>(calendar->pictures()) : nullptr;
        return std::make_unique<frm_picOptions>(state_, area);
    });
    hub_->loadForm1();
    QCoreApplication::processEvents();
    hub_->loadAlarmWindow();

    // The leftovers of saves a crash cut short: looking for them lists the
    // whole data folder, which may hold hundreds of thousands of days, so it
    // runs beside the program rather than before the icon; the saves of this
    // run keep their temporary files from it.
    sweep_ = std::thread(
        [folders = std::vector<std::string>{state_.folders.appPath, state_.folders.dataPath}] {
            for (const std::string& folder : folders) {
                removeStaleSaveFiles(folder);
                // A save through a link writes its temporary file beside the target.
                removeStaleSaveFilesBehindLinks(folder);
            }
        });

    destination_ = std::make_unique<frm_destination>();

    if (splash) {
        // The splash closes when the picture begins to glide.
        frm_dummy* splashWindow = dummy.release();
        splashWindow->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(startUp_.get(), &frm_startUp::slideStarted, splashWindow, &QWidget::close);
        startUp_->show();
    }

    // The window this start was asked for, then those later starts asked
    // for meanwhile, once the start-up has returned to the event loop.
    started_ = true;
    if (open != OpenWindow::none)
        asked_.insert(asked_.begin(), open);
    if (!asked_.empty())
        QTimer::singleShot(0, hub_.get(), [this] {
            const std::vector<OpenWindow> asked = std::move(asked_);
            asked_.clear();
            for (OpenWindow window : asked)
                openAsked(window);
        });
    return true;
}

} // namespace td
