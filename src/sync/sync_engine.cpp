/*
 * Brings a data folder and a CalDAV collection to the same state in one run. start() compares the
 * folder with the remembered state and asks for the server's listing, listed() works out what to
 * fetch, fetchNext() loads it in batches, applyHere() writes it into the files and queues what
 * goes up, and sendNext() works through that queue. Each step begins the next from the answer to
 * its request, so one request is under way at a time. Shared between them are plan_, which lives
 * for the run, and state_ and sidecar_, which are saved to disk. A run ends through finish() or
 * stop(), which emit finished() once.
 */
#include "sync/sync_engine.h"

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>
#include <map>
#include <set>

namespace td::sync {

namespace {

// Members asked for in one request; 120 changed members take requests of 50, 50 and 20.
constexpr int kFetchBatch = 50;
// Successful uploads after which the bookkeeping is saved, so that a run that is killed forgets no
// more than this many.
constexpr int kSaveEvery = 50;
// Objects gone here at once, every one synced before, from which on they
// are taken for a lost folder rather than deletions.
constexpr long kMassDeletion = 10;

// An href as the key it is kept by: one encoding whatever the server's
// (a server may write "@" where it was sent "%40", or the other way round).
std::string pathOf(const QUrl& url) {
    // Decoding first and encoding again makes "@" and "%40" both end as "%40", while slashes stay
    // as they are. The maps of the plan and of the state are keyed this way, so any href must pass
    // through here before a lookup.
    const QByteArray decoded =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    return QUrl::toPercentEncoding(QString::fromUtf8(decoded), "/").toStdString();
}

// The name a new object gets on the server: its UID where that is plain
// letters, digits, '-', '_' and '.', else a name made from it that is.
std::string memberNameOf(const std::string& uid) {
    const bool plain =
        !uid.empty() && uid.size() <= 200 && std::all_of(uid.begin(), uid.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_' || c == '.';
        });
    if (plain)
        return uid;
    // The name is the first 32 hex digits of the UID's hash, so the same UID leads to the same
    // href in a later run.
    return "tallyday-" +
           QCryptographicHash::hash(QByteArray::fromStdString(uid), QCryptographicHash::Sha256)
               .toHex()
               .left(32)
               .toStdString();
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// synced holds the fingerprint the object had when both sides last agreed, so a difference means
// an edit here that the server has not got.
bool changedHere(const SidecarEntry& entry) {
    return entry.synced != entry.fingerprint;
}

} // namespace

QString SyncReport::summary() const {
    // A run that did not end well is described by its failure alone; counts and lists are left
    // out.
    if (!ok)
        return failure.message;
    QString s = QStringLiteral("Sync done: %1 sent, %2 deleted on the server, %3 received, %4 "
                               "deleted here.")
                    .arg(sent)
                    .arg(removedThere)
                    .arg(received)
                    .arg(removedHere);
    if (!conflicts.isEmpty())
        s += QStringLiteral("\nChanged here and on the server since the last sync, so both "
                            "versions are kept as two items:\n") +
             conflicts.join(u'\n');
    if (!leftOut.isEmpty())
        s += QStringLiteral("\nLeft on the server, as the calendar cannot hold them:\n") +
             leftOut.join(u'\n');
    if (!problems.isEmpty())
        s += u'\n' + problems.join(u'\n');
    return s;
}

// The working data of one run, made anew by start(). Nothing in it is stored; what must outlast
// the run is in state_ and sidecar_.
struct SyncRun::Plan {
    // Compared with state_.known to find what changed on the server and what is gone from it.
    std::map<std::string, QString> view; // the server now: href -> ETag
    QString ctag;
    QString syncToken;
    bool holdsTodos = true; // the collection takes tasks
    bool holdsEvents = true;
    QList<QUrl> toFetch;
    int fetchedUpTo = 0;
    std::map<std::string, dav::Member> fetched;
    struct Upload {
        std::string uid;
        std::string href;
        std::string etag; // If-Match; empty for a new object
        bool remove = false;
    };
    // Filled by applyHere() and then only walked through by nextUpload, so an item that is refused
    // is not tried twice in one run.
    std::vector<Upload> uploads;
    std::size_t nextUpload = 0;
    int unsavedUploads = 0;
};

SyncRun::SyncRun(DataFolder folder, QUrl collection, dav::Account account, SyncOptions options,
                 QObject* parent)
    : QObject(parent), folder_(std::move(folder)), collection_(std::move(collection)),
      options_(std::move(options)), client_(new dav::Client(std::move(account), this)) {
    client_->setTimeout(options_.timeoutMs);
    // The slash is needed where a new member's name is appended to the path: "/cal/work" and
    // "a.ics" would otherwise give "/cal/worka.ics".
    if (!collection_.path().endsWith(u'/'))
        collection_.setPath(collection_.path() + u'/');
}

// Defined here, where Plan is a complete type, as the unique_ptr needs it to delete the plan.
SyncRun::~SyncRun() = default;

void SyncRun::start() {
    plan_ = std::make_unique<Plan>();
    state_ = readSyncState(folder_.appPath);
    // Hrefs, ETags and the sync token mean something for one collection only. Kept for another
    // one, they would make all its missing members look deleted.
    if (state_.collection != collection_.toString().toStdString()) {
        // Another collection: nothing of it is known yet.
        state_ = SyncState{};
        state_.collection = collection_.toString().toStdString();
    }
    // What changed here since the last sync: the sidecar, brought in line
    // with the files, tells it (nothing is saved before the server answered).
    ReadResult read = readCalendarObjects(folder_);
    objects_ = std::move(read.objects);
    sidecar_ = loadSidecar(folder_);
    (void)reconcile(sidecar_, objects_); // its removals are found through the known objects
    // Must follow reconcile() and come before the count below, which looks up entries through the
    // index.
    indexByUid();
    // Every object synced before gone here at once is far more likely a
    // folder lost or replaced than the user's deletions: rather than empty
    // the server, the objects come back from it.
    const auto goneHere =
        std::count_if(state_.known.begin(), state_.known.end(),
                      [this](const auto& k) { return !entryOfUid(k.second.uid); });
    // Both conditions must hold. With 12 known objects and all 12 gone, the folder is taken for
    // lost; with 11 of 12 gone, or with 9 known and all gone, they count as deletions.
    if (goneHere >= kMassDeletion && goneHere == std::ssize(state_.known)) {
        report_.problems << QStringLiteral("All %1 items synced before are gone from %2 at once, "
                                           "so none was deleted on the server; they are taken "
                                           "back from it. To delete them, delete them there.")
                                .arg(goneHere)
                                .arg(text(folder_.appPath));
        // With known empty, nothing can be queued for deletion on the server, and listed() sees
        // the members as new. The ctag and the token go too, since with them the server would
        // report just the latest changes and the items would not come back.
        state_.known.clear();
        state_.ctag.clear();
        state_.syncToken.clear();
    }

    client_->readCollection(collection_, [this](const dav::Failure& f, dav::Collection c) {
        if (f) {
            stop(f);
            return;
        }
        // The collection is captured by value, because the reference of the outer callback does
        // not last until the listing arrives.
        auto useListing = [this, c](const dav::Failure& f2, dav::Listing listing) {
            if (f2) {
                stop(f2);
                return;
            }
            listed(c, listing);
        };
        if (c.offersSyncCollection) {
            const QString token = text(state_.syncToken);
            client_->syncCollection(
                collection_, token,
                [this, c, token, useListing](const dav::Failure& f2, dav::Listing listing) {
                    // A token the server no longer knows: start over from a full report.
                    if (f2 && !token.isEmpty() &&
                        (f2.kind == dav::Failure::forbidden ||
                         f2.kind == dav::Failure::precondition || f2.status == 409)) {
                        // The second try passes useListing directly, so if it fails as well the
                        // run stops instead of asking again and again.
                        client_->syncCollection(collection_, QString(), useListing);
                        return;
                    }
                    useListing(f2, listing);
                });
        } else if (!c.ctag.isEmpty() && c.ctag.toStdString() == state_.ctag) {
            // An equal ctag means the collection did not change. An empty listing marked
            // incomplete makes listed() build the view from the remembered state, so nothing is
            // fetched and nothing looks deleted.
            dav::Listing unchanged;
            unchanged.complete = false;
            listed(c, unchanged);
        } else {
            client_->listMembers(collection_, useListing);
        }
    });
}

void SyncRun::listed(const dav::Collection& collection, const dav::Listing& listing) {
    Plan& p = *plan_;
    p.ctag = collection.ctag;
    p.syncToken = listing.syncToken;
    p.holdsTodos = collection.holdsTodos;
    p.holdsEvents = collection.holdsEvents;
    // An incomplete listing holds changes only, so the view starts from all that is remembered,
    // skipped members included. A complete one starts empty, and what it does not name is gone
    // from the server.
    if (!listing.complete) {
        for (const auto& [href, known] : state_.known)
            p.view[href] = text(known.etag);
        for (const auto& [href, etag] : state_.skipped)
            p.view[href] = text(etag);
    }
    // New ETags replace the remembered ones, and the removals are taken out afterwards.
    for (const dav::Member& m : listing.members)
        p.view[pathOf(m.url)] = m.etag;
    for (const QUrl& gone : listing.removed)
        p.view.erase(pathOf(gone));
    // What the server no longer holds needs no place among the skipped.
    std::erase_if(state_.skipped,
                  [&](const auto& skipped) { return !p.view.count(skipped.first); });
    // A member is fetched unless its ETag equals the one remembered for it. A skipped member is
    // therefore left alone until it changes on the server, and then gets another chance.
    for (const auto& [href, etag] : p.view) {
        auto known = state_.known.find(href);
        if (known != state_.known.end() && text(known->second.etag) == etag)
            continue;
        auto skipped = state_.skipped.find(href);
        if (skipped != state_.skipped.end() && text(skipped->second) == etag)
            continue;
        p.toFetch << collection_.resolved(QUrl(text(href)));
    }
    fetchNext();
}

// Calls itself from the answer until the list is used up, then goes on to applyHere(). With
// nothing to fetch it goes there at once.
void SyncRun::fetchNext() {
    Plan& p = *plan_;
    if (p.fetchedUpTo >= p.toFetch.size()) {
        applyHere();
        return;
    }
    const QList<QUrl> batch = p.toFetch.mid(p.fetchedUpTo, kFetchBatch);
    // Moved on before the request is sent, so the call from the answer takes the next batch. mid()
    // gives a shorter last batch.
    p.fetchedUpTo += batch.size();
    client_->fetch(collection_, batch, [this](const dav::Failure& f, QList<dav::Member> got) {
        if (f) {
            stop(f);
            return;
        }
        for (dav::Member& m : got)
            plan_->fetched[pathOf(m.url)] = std::move(m);
        fetchNext();
    });
}

void SyncRun::applyHere() {
    Plan& p = *plan_;
    // Asked after the downloads and before the first write. A run put off here has saved nothing,
    // so the next one starts from the same state and finds the same changes.
    if (options_.mayWriteFiles && !options_.mayWriteFiles()) {
        report_.deferred = true;
        stop({dav::Failure::none, 0,
              QStringLiteral("The sync waits until the calendar and the To Do list are closed: "
                             "they hold the days they show.")});
        return;
    }
    auto entryOf = [this](const std::string& uid) { return entryOfUid(uid); };
    auto objectOf = [this](const std::string& uid) { return objectOfUid(uid); };
    std::vector<CalendarObject> removes;
    // UIDs whose sidecar entries are to go. They are noted here and erased later, because erasing
    // during the loops would shift the positions that entryOf() relies on.
    std::set<std::string> dropEntries;
    struct Incoming {
        CalendarObject object;
        std::string href; // empty for a conflict's copy, which goes up as a new object
        std::string etag;
    };
    std::vector<Incoming> adds;

    // Changed or new on the server.
    for (const auto& [href, member] : p.fetched) {
        const std::string etag = member.etag.toStdString();
        if (!fitsSyncState(href) || !fitsSyncState(etag))
            continue;
        ParseResult parsed = parseCalendar(member.data.toStdString(), options_.zone);
        // One member must give exactly one object, since one href is bound to one UID.
        if (!parsed.readable || parsed.objects.size() != 1) {
            QString why = parsed.problems.empty() ? QStringLiteral("it holds no single item")
                                                  : text(parsed.problems.front());
            if (parsed.objects.size() > 1)
                why = QStringLiteral("it holds more than one item");
            report_.leftOut << QStringLiteral("%1: %2").arg(text(href), why);
            // Remembered with its ETag, so the member is neither fetched nor reported again while
            // it stays the same.
            state_.skipped[href] = etag;
            continue;
        }
        state_.skipped.erase(href);
        CalendarObject remote = std::move(parsed.objects.front());
        auto known = state_.known.find(href);
        if (remote.uid.empty() || !fitsSyncState(remote.uid))
            remote.uid = known != state_.known.end() ? known->second.uid : newUid();
        // For an href already known the UID it was bound to wins over the one in the text, as
        // sidecar and state are tied together by it. A new href keeps the server's UID, or gets a
        // fresh one when that is empty or does not fit.
        const std::string uid = known != state_.known.end() ? known->second.uid : remote.uid;
        remote.uid = uid;
        SidecarEntry* local = entryOf(uid);
        const CalendarObject* localObject = objectOf(uid);
        if (!local || !localObject) {
            // New there, or changed there after it was deleted here: the
            // change is not lost, the item comes back.
            adds.push_back({remote, href, etag});
            continue;
        }
        const bool boundBefore = known != state_.known.end();
        // Equal UID and equal content: the two are bound together without touching a file or
        // sending anything.
        if (!boundBefore && objectFingerprint(remote) == local->fingerprint) {
            // The same object on both sides already (an import of the same file).
            local->href = href;
            local->etag = etag;
            local->synced = local->fingerprint;
            state_.known[href] = KnownObject{etag, uid};
            continue;
        }
        // Changed on the server only. The object is replaced by a removal and an addition under
        // the same UID, and its sidecar entry is made again further down.
        if (boundBefore && !changedHere(*local)) {
            removes.push_back(*localObject);
            dropEntries.insert(uid);
            adds.push_back({remote, href, etag});
            continue;
        }
        // Changed on both sides: the server's version becomes a further
        // item; the local one stays and goes up over the server's.
        report_.conflicts << text(describeObject(*localObject));
        CalendarObject copy = remote;
        // The copy needs a UID of its own, or it would clash with the local object. Having no
        // href, it is uploaded later as a new member. This branch also takes an object that has
        // the same UID on both sides but was not bound before and differs in content.
        copy.uid = newUid();
        adds.push_back({copy, std::string(), std::string()});
        // The server's new ETag is taken over so that the upload of the local version passes
        // If-Match. synced is left alone, so an entry changed here still counts as changed and
        // goes up.
        state_.known[href] = KnownObject{etag, uid};
        local->href = href;
        local->etag = etag;
    }

    // Gone from the server.
    for (auto it = state_.known.begin(); it != state_.known.end();) {
        // A known href missing from the view was deleted on the server. If the object is gone here
        // too, just the memory of it is dropped.
        if (p.view.count(it->first)) {
            ++it;
            continue;
        }
        const std::string uid = it->second.uid;
        SidecarEntry* local = entryOf(uid);
        const CalendarObject* localObject = objectOf(uid);
        if (local && localObject) {
            if (!changedHere(*local)) {
                removes.push_back(*localObject);
                dropEntries.insert(uid);
                ++report_.removedHere;
            } else {
                // Changed here: kept, and it goes up again as a new object.
                local->href.clear();
                local->etag.clear();
            }
        }
        // With the href forgotten, a kept object is found unbound below and is queued as new,
        // without an If-Match.
        it = state_.known.erase(it);
    }

    // Into the files, through their own writers.
    for (const CalendarObject& o : removes) {
        if (!removeCalendarObject(folder_, o, options_.today, options_.toDoOption)) {
            report_.problems
                << QStringLiteral("%1 could not be deleted here.").arg(text(describeObject(o)));
            // The object is still in its file, so its entry must stay as well.
            dropEntries.erase(o.uid);
            continue;
        }
        report_.filesChanged = true;
        if (o.kind == ObjectKind::dayItem)
            report_.daysChanged << o.date;
    }
    // The old entries must go before the new ones are appended, or a replaced UID would be listed
    // twice. From here until indexByUid() the indexed positions no longer fit, so entryOf() must
    // not be used.
    std::erase_if(sidecar_.entries,
                  [&](const SidecarEntry& e) { return dropEntries.count(e.uid) > 0; });
    if (!adds.empty()) {
        std::vector<CalendarObject> incoming;
        for (const Incoming& in : adds)
            incoming.push_back(in.object);
        AddResult added =
            addCalendarObjects(folder_, incoming, options_.today, options_.toDoOption);
        for (const std::string& problem : added.problems)
            report_.leftOut << text(problem);
        if (!added.allSaved)
            report_.problems << QStringLiteral("Some files could not be written.");
        for (const CalendarObject& stored : added.added) {
            report_.filesChanged = true;
            if (stored.kind == ObjectKind::dayItem)
                report_.daysChanged << stored.date;
            // Matched by UID, as addCalendarObjects() may return fewer objects than it was given.
            auto in = std::find_if(adds.begin(), adds.end(),
                                   [&](const Incoming& i) { return i.object.uid == stored.uid; });
            SidecarEntry entry;
            entry.kind = stored.kind;
            entry.date = stored.date;
            entry.fingerprint = objectFingerprint(stored);
            entry.uid = stored.uid;
            // An object from the server is bound to its href and counts as in step. A conflict's
            // copy has no href and skips this, which is what sends it up later.
            if (in != adds.end() && !in->href.empty()) {
                entry.href = in->href;
                entry.etag = in->etag;
                entry.synced = entry.fingerprint;
                state_.known[in->href] = KnownObject{in->etag, stored.uid};
            }
            sidecar_.entries.push_back(entry);
            ++report_.received;
        }
        // What did not fit stays on the server, told once.
        for (const Incoming& in : adds) {
            if (in.href.empty())
                continue;
            const bool stored =
                std::any_of(added.added.begin(), added.added.end(),
                            [&](const CalendarObject& o) { return o.uid == in.object.uid; });
            // A file that could not be written is tried again next time.
            if (!stored && added.allSaved)
                state_.skipped[in.href] = in.etag;
        }
    }
    // Moved on here, after the server's changes were applied. A run stopped earlier leaves the old
    // values on disk, and the same changes are reported to the next one.
    state_.ctag = p.ctag.toStdString();
    state_.syncToken = p.syncToken.toStdString();

    // The files as they are now, with the UIDs of the sidecar.
    ReadResult read = readCalendarObjects(folder_);
    objects_ = std::move(read.objects);
    (void)reconcile(sidecar_, objects_);
    indexByUid();
    // Saved before the first upload, so that a connection lost while sending does not undo the
    // record of what was received.
    if (!saveSidecar(folder_, sidecar_) || !saveSyncState(state_, folder_.appPath))
        report_.problems << QStringLiteral("The sync files beside the calendar could not be "
                                           "written.");

    // What goes up.
    std::map<std::string, std::pair<std::string, std::string>> hrefOfUid; // uid -> href, etag
    // known is keyed by href, while the entries below are looked up by UID, so the map is turned
    // round.
    for (const auto& [href, known] : state_.known)
        hrefOfUid[known.uid] = {href, known.etag};
    int notTaken = 0;
    for (const SidecarEntry& e : sidecar_.entries) {
        // What the server's calendar does not take is not offered to it.
        const bool task = e.kind == ObjectKind::toDo;
        if (task ? !p.holdsTodos : !p.holdsEvents) {
            ++notTaken;
            continue;
        }
        auto it = hrefOfUid.find(e.uid);
        // Not bound to any href: it goes up as a new member with an empty ETag.
        if (it == hrefOfUid.end()) {
            const std::string href = pathOf(collection_) + memberNameOf(e.uid) + ".ics";
            p.uploads.push_back({e.uid, href, std::string(), false});
        } else if (changedHere(e)) {
            // Sent with the last ETag known, so a change made on the server in the meantime fails
            // the precondition and is not overwritten.
            p.uploads.push_back({e.uid, it->second.first, it->second.second, false});
        }
    }
    if (notTaken > 0)
        report_.problems << QStringLiteral("%1 items stay here only: the calendar on the server "
                                           "takes no %2.")
                                .arg(notTaken)
                                .arg(p.holdsTodos ? QStringLiteral("events")
                                                  : QStringLiteral("To Do items (tasks)"));
    // A UID still known but without a sidecar entry was deleted here, so it is deleted on the
    // server. An object that changed there after its deletion here has already been added back
    // above and has an entry again.
    std::set<std::string> here;
    for (const SidecarEntry& e : sidecar_.entries)
        here.insert(e.uid);
    for (const auto& [href, known] : state_.known)
        if (!here.count(known.uid))
            p.uploads.push_back({known.uid, href, known.etag, true});
    sendNext();
}

// Handles one queued item and is called again from its answer; an empty queue ends the run through
// finish().
void SyncRun::sendNext() {
    Plan& p = *plan_;
    if (p.unsavedUploads >= kSaveEvery) {
        // Set back even if saving fails, so the next attempt comes after another 50 uploads and
        // not before each one.
        p.unsavedUploads = 0;
        if (!saveSidecar(folder_, sidecar_) || !saveSyncState(state_, folder_.appPath))
            report_.problems << QStringLiteral("The sync files beside the calendar could not be "
                                               "written.");
    }
    if (p.nextUpload >= p.uploads.size()) {
        finish();
        return;
    }
    // A copy, as the callbacks capture it and run after this call has returned.
    const Plan::Upload up = p.uploads[p.nextUpload++];
    const QUrl url = collection_.resolved(QUrl(text(up.href)));
    if (up.remove) {
        client_->remove(url, text(up.etag), [this, up](const dav::Failure& f, bool) {
            // A failed precondition does not stop the run: the href stays known with its old ETag,
            // the next listing shows a different one, and the member is fetched again.
            if (f && f.kind != dav::Failure::precondition) {
                stop(f);
                return;
            }
            // Changed there meanwhile (412): the next run brings the change back.
            if (!f) {
                state_.known.erase(up.href);
                ++report_.removedThere;
                ++plan_->unsavedUploads;
            }
            sendNext();
        });
        return;
    }
    const CalendarObject* object = objectOfUid(up.uid);
    SidecarEntry* entry = entryOfUid(up.uid);
    if (!object || !entry) {
        sendNext();
        return;
    }
    const QByteArray data = QByteArray::fromStdString(objectText(*object, options_.zone));
    // Kept from the moment of sending, so that the answer marks as synced the content that was
    // sent.
    const std::string fingerprint = entry->fingerprint;
    client_->put(url, data, text(up.etag),
                 [this, up, fingerprint](const dav::Failure& f, QString etag) {
                     // One object the server will not take (403, 415 and the
                     // like) holds up none of the others.
                     const bool refused =
                         f.kind == dav::Failure::forbidden ||
                         (f.kind == dav::Failure::server && f.status >= 400 && f.status < 500);
                     // A refused object keeps its entry unsynced and is offered again in the next
                     // run. A server failure outside 400..499, such as 503, is not a refusal of
                     // one object and goes on to stop() below.
                     if (refused) {
                         const CalendarObject* o = objectOfUid(up.uid);
                         report_.problems << QStringLiteral("%1: the server did not take it (%2).")
                                                 .arg(o ? text(describeObject(*o)) : text(up.uid))
                                                 .arg(f.status);
                         sendNext();
                         return;
                     }
                     if (f && f.kind != dav::Failure::precondition) {
                         stop(f);
                         return;
                     }
                     // After a failed precondition nothing is recorded. The next run finds the
                     // server's new ETag together with the local change and treats the pair as a
                     // conflict.
                     if (!f) {
                         // Without an ETag from the server, the next listing's is taken as this
                         // one.
                         state_.known[up.href] = KnownObject{etag.toStdString(), up.uid};
                         if (SidecarEntry* e = entryOfUid(up.uid)) {
                             e->href = up.href;
                             e->etag = etag.toStdString();
                             // From here changedHere() is false for the entry until its
                             // fingerprint changes.
                             e->synced = fingerprint;
                         }
                         ++report_.sent;
                         ++plan_->unsavedUploads;
                     }
                     sendNext();
                 });
}

// Must be called whenever objects_ or the sidecar's entries are replaced or erased from. Positions
// are kept instead of pointers, so growth of a vector does no harm. Of two items with one UID,
// emplace keeps the first.
void SyncRun::indexByUid() {
    objectAt_.clear();
    entryAt_.clear();
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objectAt_.emplace(objects_[i].uid, i);
    for (std::size_t i = 0; i < sidecar_.entries.size(); ++i)
        entryAt_.emplace(sidecar_.entries[i].uid, i);
}

const CalendarObject* SyncRun::objectOfUid(const std::string& uid) const {
    auto it = objectAt_.find(uid);
    return it == objectAt_.end() ? nullptr : &objects_[it->second];
}

// The pointer leads into the vector and ends with the next change to its size, so it is looked up
// anew in each callback.
SidecarEntry* SyncRun::entryOfUid(const std::string& uid) {
    auto it = entryAt_.find(uid);
    return it == entryAt_.end() ? nullptr : &sidecar_.entries[it->second];
}

void SyncRun::stop(const dav::Failure& failure) {
    // A run ends once; a late answer that arrives after the end neither saves nor emits again.
    if (done_)
        return;
    // What went up before the failure is remembered; the rest stays queued.
    if (plan_ && plan_->unsavedUploads > 0)
        (void)(saveSidecar(folder_, sidecar_) && saveSyncState(state_, folder_.appPath));
    report_.ok = false;
    report_.failure = failure;
    done_ = true;
    emit finished(report_);
}

void SyncRun::finish() {
    if (done_)
        return;
    // Saves the uploads since the last save in sendNext(), which may be up to 49. A failure here
    // is reported as a problem, and the run still counts as done.
    if (!saveSidecar(folder_, sidecar_) || !saveSyncState(state_, folder_.appPath))
        report_.problems << QStringLiteral("The sync files beside the calendar could not be "
                                           "written.");
    report_.ok = true;
    done_ = true;
    emit finished(report_);
}

} // namespace td::sync
