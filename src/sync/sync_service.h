// Calendar sync in the running program: one timer at the interval the user
// chose (no other wake-up while idle), the password from the secret store,
// and runs of the sync that wait while a window that holds calendar files
// in memory (the calendar, the To Do list) is open, so that neither writes
// over the other. It owns the Sync window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "sync/frm_sync.h"
#include "sync/secret_store.h"
#include "sync/sync_engine.h"

class QWidget;

namespace td {

struct AppState;

class SyncService : public QObject {
    Q_OBJECT
public:
    SyncService(AppState& state, std::unique_ptr<SecretStore> secrets, QObject* parent = nullptr);
    ~SyncService() override;

    // True while a window holds calendar files that a sync could change.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

    // The account was saved: the timer follows its interval.
    void settingsChanged();
    // A sync now, or as soon as no window holds the files.
    void requestSync();
    // The windows that held the files are closed: a sync asked for or due
    // meanwhile runs now.
    void editorsClosed();

    // The Sync window over owner (made on first use, deleted when closed).
    frm_sync* openWindow(QWidget* owner);
    frm_sync* window() const { return window_; }

    SecretStore& secrets() { return *secrets_; }
    AppState& state() { return state_; }
    bool running() const { return reading_ || run_ != nullptr; }
    bool waiting() const { return pending_; }
    QString status() const { return status_; }
    const QTimer& timer() const { return timer_; }
    // The time-out of each request, for tests (30 seconds).
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

signals:
    void statusChanged(const QString& status);
    // A run wrote day, To Do or events files: the alarms are planned again.
    void filesChanged(const QList<int>& days);
    void finished(const td::sync::SyncReport& report);

private:
    void runNow();
    void setStatus(const QString& status);
    void tell(const QString& text);

    AppState& state_;
    std::unique_ptr<SecretStore> secrets_;
    std::function<bool()> busy_;
    QTimer timer_;
    bool pending_ = false;
    bool reading_ = false; // the password is being read for a run
    sync::SyncRun* run_ = nullptr;
    QPointer<frm_sync> window_;
    QString status_;
    QString lastTold_;
    int timeoutMs_ = 30000;
};

} // namespace td
