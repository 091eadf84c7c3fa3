/*
 * Starts sync runs and passes their outcome on as status text, signals and message boxes. The
 * timer and requestSync share one path: while a window holds the calendar files the wish is kept
 * in pending_ for editorsClosed, otherwise runNow reads the settings and the password and hands
 * them to a SyncRun. The password arrives in a callback, so reading_ and then run_ mark the run as
 * under way, and requestSync turns away further calls until both are clear.
 */
#include "sync/sync_service.h"

#include "platform/clock.h"
#include "platform/message_box.h"
#include "state/app_state.h"
#include "sync/frm_sync.h"
#include "sync/sync_settings.h"

namespace td {

SyncService::SyncService(AppState& state, std::unique_ptr<SecretStore> secrets, QObject* parent)
    : QObject(parent), state_(state), secrets_(std::move(secrets)) {
    // Full-second accuracy is enough for an interval counted in minutes.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &SyncService::requestSync);
    settingsChanged();
}

SyncService::~SyncService() {
    // The window was given a reference to this service, so it goes first; window_ is already null
    // if the user closed it.
    if (window_)
        delete window_.data();
}

void SyncService::settingsChanged() {
    const SyncSettings settings = readSyncSettings(state_.folders.appPath);
    // Stopped first, so an interval of 0 or an incomplete account leaves no timer running; 15
    // minutes become 900000 ms.
    timer_.stop();
    if (syncConfigured(settings) && settings.intervalMinutes > 0) {
        timer_.setInterval(settings.intervalMinutes * 60 * 1000);
        timer_.start();
    }
}

void SyncService::requestSync() {
    if (running())
        return; // the run under way takes what is there
    if (busy_ && busy_()) {
        pending_ = true;
        setStatus(QStringLiteral("The sync waits until the calendar and the To Do list are "
                                 "closed: they hold the days they show."));
        return;
    }
    runNow();
}

void SyncService::editorsClosed() {
    // Busy is asked again, as another window may still hold the files.
    if (pending_ && !(busy_ && busy_()))
        runNow();
}

void SyncService::runNow() {
    pending_ = false;
    const SyncSettings settings = readSyncSettings(state_.folders.appPath);
    if (!syncConfigured(settings)) {
        setStatus(QStringLiteral("No calendar to sync with is set yet."));
        return;
    }
    const QUrl server = dav::serverUrlFromText(QString::fromStdString(settings.server));
    const QString user = QString::fromStdString(settings.user);
    reading_ = true;
    setStatus(QStringLiteral("Syncing..."));
    // The key is built from the parsed URL's text, so a password must be stored under that same
    // form to be found.
    secrets_->read(secretKeyFor(user, server.toString()), [this, settings, server,
                                                           user](std::optional<QString> password,
                                                                 QString error) {
        reading_ = false;
        if (!error.isEmpty() || !password) {
            const QString text =
                !error.isEmpty()
                    ? error
                    : QStringLiteral("No password is kept for %1: enter it in the Sync window.")
                          .arg(user);
            setStatus(text);
            tell(text);
            return;
        }
        sync::SyncOptions options;
        options.zone = sync::systemZone();
        options.today = Clock::today();
        options.toDoOption = state_.settings.toDoOption;
        options.timeoutMs = timeoutMs_;
        // Asked again by the run before it writes, since a window can open while it is fetching.
        options.mayWriteFiles = [this] { return !(busy_ && busy_()); };
        // A collection kept as a path, such as /cal/work/, takes its scheme and host from the
        // server; a full URL stands as it is.
        const QUrl collection = server.resolved(QUrl(QString::fromStdString(settings.collection)));
        run_ = new sync::SyncRun(sync::dataFolderOf(state_.folders.appPath), collection,
                                 dav::Account{server, user, *password}, options, this);
        connect(run_, &sync::SyncRun::finished, this, [this](const sync::SyncReport& report) {
            // The run is still emitting this signal, so it is deleted later from the event loop;
            // run_ is cleared before the signals below, so their receivers see running() as false.
            run_->deleteLater();
            run_ = nullptr;
            setStatus(report.summary());
            if (report.deferred) {
                // A window was opened meanwhile: again once it is closed.
                pending_ = true;
                emit finished(report);
                return;
            }
            if (report.filesChanged)
                emit filesChanged(report.daysChanged);
            // Told once: a failure only when it differs from the last one
            // told, a conflict each time (the next run settles it).
            if (!report.ok)
                tell(report.failure.message);
            else {
                // After a good run the same failure text counts as new and is told again.
                lastTold_.clear();
                if (!report.conflicts.isEmpty() || !report.leftOut.isEmpty())
                    tell(report.summary());
            }
            emit finished(report);
        });
        run_->start();
    });
}

void SyncService::setStatus(const QString& status) {
    status_ = status;
    emit statusChanged(status);
}

void SyncService::tell(const QString& text) {
    if (text == lastTold_)
        return;
    // Noted before the box opens, so a call with the same text while it is open returns at once.
    lastTold_ = text;
    (void)showMessage(window_, text, MsgButtons::ok, MsgIcon::information);
}

frm_sync* SyncService::openWindow(QWidget* owner) {
    if (!window_) {
        window_ = new frm_sync(*this, owner);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

} // namespace td
