/*
 * Runs a fixed-size window that edits one CalDAV account: server, user name, password, calendar
 * and interval. The boxes are filled from the saved settings at once, while the password comes
 * later through a callback of the secret store. Listing and saving both turn the server text into
 * a URL first and stop with a message when that URL is refused. Saving writes the settings, tells
 * the service, then writes the password, and ends on each path with accountSaved. Sync Now is a
 * save whose accountSaved signal, when it carries no error, asks the service for a sync.
 */
#include "sync/frm_sync.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/taskbar.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"
#include "sync/caldav_client.h"
#include "sync/secret_store.h"
#include "sync/sync_service.h"
#include "sync/sync_settings.h"

namespace td {

namespace {

// Hours come from a whole division, so 120 reads "Every 2 hours"; a value above 60 has to be a
// multiple of 60 to be named exactly.
QString intervalText(int minutes) {
    if (minutes == 0)
        return QStringLiteral("Only with Sync Now");
    if (minutes < 60)
        return QStringLiteral("Every %1 minutes").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("Every hour");
    return QStringLiteral("Every %1 hours").arg(minutes / 60);
}

} // namespace

frm_sync::frm_sync(SyncService& service, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      service_(service) {
    setObjectName(QStringLiteral("frm_sync"));
    setWindowTitle(QStringLiteral("Sync"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed, CloseBox::kept);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(5400, 3960));
    buildControls();
    centreOnScreen(this);

    const SyncSettings settings = readSyncSettings(service_.state().folders.appPath);
    txt_server->setText(QString::fromStdString(settings.server));
    txt_user->setText(QString::fromStdString(settings.user));
    // Just the address is saved, not the calendar's name, so the URL serves as both the shown text
    // and the item data until List brings the names.
    if (!settings.collection.empty()) {
        const QString url = QString::fromStdString(settings.collection);
        cbo_collection->addItem(url, url);
    }
    // Matched by the minutes in the item data. An interval that is not in the list leaves the box
    // on its first entry.
    for (int i = 0; i < cbo_interval->count(); ++i)
        if (cbo_interval->itemData(i).toInt() == settings.intervalMinutes)
            cbo_interval->setCurrentIndex(i);
    // The signal tells of later changes alone, so the present status is shown by hand first.
    showStatus(service_.status());
    connect(&service_, &SyncService::statusChanged, this, &frm_sync::showStatus);

    // The key is made from the parsed server URL, as saveAccount makes it; a key from the raw text
    // could miss the stored password. The answer may come after the window is gone, hence the
    // QPointer.
    if (!settings.user.empty()) {
        const QPointer<frm_sync> self(this);
        service_.secrets().read(
            secretKeyFor(txt_user->text(), dav::serverUrlFromText(txt_server->text()).toString()),
            [self](std::optional<QString> password, QString error) {
                if (!self)
                    return;
                // A password typed while the store was being asked stays: the stored one goes into
                // an empty box only.
                if (!error.isEmpty())
                    self->showStatus(error);
                else if (password && self->txt_password->text().isEmpty())
                    self->txt_password->setText(*password);
            });
    }
}

frm_sync::~frm_sync() = default;

// Places the controls by left, top, width and height in twips. The text boxes end at 1440 + 3840 =
// 5280, which leaves the 120 of the left margin free on the right of the 5400 wide window.
void frm_sync::buildControls() {
    lbl_server = makeControl<QLabel>(this, "lbl_server", {120, 150, 1300, 285}, "Server:");
    txt_server = makeControl<QLineEdit>(this, "txt_server", {1440, 120, 3840, 315});
    txt_server->setPlaceholderText(QStringLiteral("https://dav.example.org"));
    lbl_user = makeControl<QLabel>(this, "lbl_user", {120, 570, 1300, 285}, "User name:");
    txt_user = makeControl<QLineEdit>(this, "txt_user", {1440, 540, 3840, 315});
    lbl_password = makeControl<QLabel>(this, "lbl_password", {120, 990, 1300, 285}, "Password:");
    txt_password = makeControl<QLineEdit>(this, "txt_password", {1440, 960, 3840, 315});
    txt_password->setEchoMode(QLineEdit::Password);
    lbl_collection =
        makeControl<QLabel>(this, "lbl_collection", {120, 1410, 1300, 285}, "Calendar:");
    cbo_collection = makeControl<QComboBox>(this, "cbo_collection", {1440, 1380, 2520, 315});
    cmd_list = makeControl<Button3D>(this, "cmd_list", {4020, 1380, 1260, 315}, "List");
    lbl_interval = makeControl<QLabel>(this, "lbl_interval", {120, 1830, 1300, 285}, "Sync:");
    cbo_interval = makeControl<QComboBox>(this, "cbo_interval", {1440, 1800, 2520, 315});
    // The minutes go along as item data; the constructor and saveAccount work with them and not
    // with the text.
    for (int minutes : kSyncIntervals)
        cbo_interval->addItem(intervalText(minutes), minutes);
    lbl_status = makeControl<QLabel>(this, "lbl_status", {120, 2250, 5160, 1080});
    lbl_status->setWordWrap(true);
    lbl_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmd_save = makeControl<Button3D>(this, "cmd_save", {120, 3450, 1620, 375}, "Save");
    cmd_syncNow = makeControl<Button3D>(this, "cmd_syncNow", {1890, 3450, 1620, 375}, "Sync Now");
    cmd_close = makeControl<Button3D>(this, "cmd_close", {3660, 3450, 1620, 375}, "Close");

    connect(cmd_list, &QAbstractButton::clicked, this, &frm_sync::listCollections);
    connect(cmd_save, &QAbstractButton::clicked, this, &frm_sync::saveAccount);
    connect(cmd_syncNow, &QAbstractButton::clicked, this, &frm_sync::syncNow);
    connect(cmd_close, &QAbstractButton::clicked, this, &QWidget::close);
}

void frm_sync::showStatus(const QString& text) {
    lbl_status->setText(text);
}

void frm_sync::listCollections() {
    const QUrl server = dav::serverUrlFromText(txt_server->text());
    if (const QString refusal = dav::refusalOf(server); !refusal.isEmpty()) {
        showStatus(refusal);
        (void)showMessage(this, refusal, MsgButtons::ok, MsgIcon::warning);
        emit collectionsListed(false);
        return;
    }
    // The method is public and may be called while a listing still runs: the old client is dropped
    // first. Deleting a null pointer does nothing.
    delete listing_;
    listing_ = new dav::Client(dav::Account{server, txt_user->text(), txt_password->text()}, this);
    cmd_list->setEnabled(false);
    showStatus(QStringLiteral("Asking %1 for its calendars...").arg(server.host()));
    listing_->findCollections([this](const dav::Failure& f, QList<dav::Collection> found) {
        cmd_list->setEnabled(true);
        // This code is called by the client itself, so the client is deleted later, from the event
        // loop. Clearing the pointer keeps the next listing from deleting it a second time.
        listing_->deleteLater();
        listing_ = nullptr;
        if (f) {
            showStatus(f.message);
            (void)showMessage(this, f.message, MsgButtons::ok,
                              f.kind == dav::Failure::certificate ? MsgIcon::warning
                                                                  : MsgIcon::information);
            emit collectionsListed(false);
            return;
        }
        // The choice is remembered by URL, before clear() loses it, because the shown text may
        // change from the URL to the calendar's name.
        const QString chosen = cbo_collection->currentData().toString();
        cbo_collection->clear();
        for (const dav::Collection& c : found)
            if (c.holdsEvents)
                cbo_collection->addItem(c.displayName, c.url.toString());
        // findData gives -1 when the chosen calendar is no longer listed; the box then stays on
        // its first entry.
        const int again = cbo_collection->findData(chosen);
        if (again >= 0)
            cbo_collection->setCurrentIndex(again);
        showStatus(found.isEmpty() ? QStringLiteral("The server lists no calendar for this user.")
                                   : QStringLiteral("%1 calendars found.").arg(found.size()));
        emit collectionsListed(!found.isEmpty());
    });
}

void frm_sync::saveAccount() {
    const QUrl server = dav::serverUrlFromText(txt_server->text());
    if (const QString refusal = dav::refusalOf(server); !refusal.isEmpty()) {
        showStatus(refusal);
        (void)showMessage(this, refusal, MsgButtons::ok, MsgIcon::warning);
        emit accountSaved(refusal);
        return;
    }
    SyncSettings settings;
    settings.server = txt_server->text().trimmed().toStdString();
    settings.user = txt_user->text().trimmed().toStdString();
    settings.collection = cbo_collection->currentData().toString().toStdString();
    settings.intervalMinutes = cbo_interval->currentData().toInt();
    if (!saveSyncSettings(settings, service_.state().folders.appPath)) {
        const QString text = QStringLiteral("The sync account could not be saved.");
        showStatus(text);
        emit accountSaved(text);
        return;
    }
    service_.settingsChanged();
    const QPointer<frm_sync> self(this);
    // The window may be closed before the store answers, so the callback goes through the
    // QPointer. An empty error is what tells the listeners of accountSaved that both the settings
    // and the password were kept.
    service_.secrets().write(
        secretKeyFor(txt_user->text().trimmed(), server.toString()), txt_password->text(),
        [self](QString error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                self->showStatus(error);
                (void)showMessage(self, error, MsgButtons::ok, MsgIcon::warning);
            } else {
                self->showStatus(QStringLiteral("Saved. The password is kept in the desktop's "
                                                "password store."));
            }
            emit self->accountSaved(error);
        });
}

void frm_sync::syncNow() {
    // The slot needs its own connection to end it, and that exists only after connect returns; the
    // shared pointer lets the lambda see it then. Ending it after the first answer keeps a later
    // plain Save from starting a sync.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &frm_sync::accountSaved, this, [this, once](const QString& error) {
        disconnect(*once);
        if (error.isEmpty())
            service_.requestSync();
    });
    // Comes after the connect, since a refused server or a failed settings file emits accountSaved
    // before saveAccount returns.
    saveAccount();
}

void frm_sync::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace td
