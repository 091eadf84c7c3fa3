// One two-way sync of a data folder with a CalDAV collection.
//
// A run reads the folder's objects and brings the sidecar in line with them
// (what changed here since the last sync), asks the server what changed
// there (sync-collection report, or ctag and ETag listing) and fetches
// those objects. Only when every answer could be read does it touch a
// file: server changes and deletions go into the day, To Do and events
// files through their own writers, then local changes go up (If-Match, a
// new object If-None-Match: *) and local deletions are deleted there
// (If-Match). An object changed on both sides overwrites nothing: the
// server's version is added as a further item beside the local one and
// both go to the server. A server that fails or goes away leaves the rest
// queued: it goes at the next run.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <unordered_map>

#include "sync/caldav_client.h"
#include "sync/calendar_objects.h"
#include "sync/ical_mapping.h"
#include "sync/sync_settings.h"
#include "sync/uid_sidecar.h"

namespace td::sync {

struct SyncOptions {
    LocalZone zone;
    int today = 0;      // the day's serial, for the To Do list's carry-over file
    int toDoOption = 0; // the program's To Do setting
    int timeoutMs = 30000;
    // Asked just before the first file is written: false while a window
    // holds calendar files in memory, which it would write back over the
    // sync's. The run then ends deferred, having written nothing.
    std::function<bool()> mayWriteFiles;
};

struct SyncReport {
    bool ok = false;
    dav::Failure failure;      // why the run stopped (ok false)
    int sent = 0;              // objects written to the server
    int removedThere = 0;      // objects deleted on the server
    int received = 0;          // objects added or changed here
    int removedHere = 0;       // objects deleted here
    QStringList conflicts;     // items kept twice, as describeObject names them
    QStringList leftOut;       // server objects the calendar cannot hold, with why
    QStringList problems;      // files that could not be written
    bool filesChanged = false; // a day, To Do or events file was written
    bool deferred = false;     // ended before writing, as a window held the files
    QList<int> daysChanged;    // the days whose day file was written
    // One paragraph for the user.
    QString summary() const;
};

class SyncRun : public QObject {
    Q_OBJECT
public:
    SyncRun(DataFolder folder, QUrl collection, dav::Account account, SyncOptions options,
            QObject* parent = nullptr);
    ~SyncRun() override;
    // Starts the run; finished comes from the event loop, once.
    void start();

signals:
    void finished(const td::sync::SyncReport& report);

private:
    struct Plan;
    void listed(const dav::Collection& collection, const dav::Listing& listing);
    void fetchNext();
    void applyHere();
    void sendNext();
    void stop(const dav::Failure& failure);
    void finish();
    // Lookups by UID over objects_ and sidecar_, made again after each
    // reconcile (the sidecar's entries stay in place in between).
    void indexByUid();
    const CalendarObject* objectOfUid(const std::string& uid) const;
    SidecarEntry* entryOfUid(const std::string& uid);

    DataFolder folder_;
    QUrl collection_;
    SyncOptions options_;
    dav::Client* client_;
    SyncState state_;
    Sidecar sidecar_;
    std::vector<CalendarObject> objects_;
    std::unordered_map<std::string, std::size_t> objectAt_;
    std::unordered_map<std::string, std::size_t> entryAt_;
    std::unique_ptr<Plan> plan_;
    SyncReport report_;
    bool done_ = false;
};

} // namespace td::sync
