// The CalDAV conversation with one server over Qt Network: finding the
// user's calendars, listing what a collection holds (by sync-collection
// report where the server offers it, else by its ctag and a listing of
// ETags), and reading, writing and deleting single objects with the ETag
// guards that keep two machines from writing over each other.
//
// Every call is asynchronous: it returns at once and calls back from the
// event loop. Each request has a transfer time-out, so a server that hangs
// ends in a failure rather than a wait. TLS is verified by the system's
// trust store: a certificate it does not trust ends the request, and the
// failure carries what the certificate says so the user can be shown it;
// plain http is used only towards the machine itself (a loopback address).
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "sync/multistatus.h"

class QNetworkReply;

namespace td::dav {

struct Failure {
    enum Kind {
        none,
        refusedAddress, // not https, and not towards a loopback address
        unreachable,    // no connection, or the connection broke
        timeout,        // the server did not answer in time
        certificate,    // TLS: a certificate the system does not trust
        authentication, // 401: the user name or password was refused
        forbidden,      // 403
        notFound,       // 404 / 410
        precondition,   // 412: the object changed on the server meanwhile
        server,         // any other error status
        garbage,        // an answer that cannot be read
    };
    Kind kind = none;
    int status = 0;  // the HTTP status, when there was one
    QString message; // a sentence for the user
    explicit operator bool() const { return kind != none; }
};

struct Account {
    QUrl server; // as the user typed it: a host, or any URL on the server
    QString user;
    QString password;
};

struct Collection {
    QUrl url;
    QString displayName;
    QString ctag;
    QString syncToken;
    bool offersSyncCollection = false;
    bool holdsEvents = true; // when the server names no components, it holds both
    bool holdsTodos = true;
};

struct Member {
    QUrl url;
    QString etag;
    QByteArray data; // the calendar data, where it was asked for
};

struct Listing {
    QList<Member> members; // new or changed (all members for a full listing)
    QList<QUrl> removed;   // gone since the token (sync-collection only)
    QString syncToken;     // to give next time; empty for a full listing
    bool complete = true;  // members hold every member, not only the changes
};

// The URL of a user's text: "host", "host:port", "https://host/path".
// A bare host gets https.
QUrl serverUrlFromText(const QString& text);

// Why a URL may not be used: empty when it may (https, or http towards the
// loopback), else a sentence for the user.
QString refusalOf(const QUrl& url);

// No answer of a calendar server is read beyond this: a larger one fails.
inline constexpr qint64 kMaxAnswerBytes = 64 << 20;

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(Account account, QObject* parent = nullptr);
    ~Client() override;

    // Milliseconds a request may go without progress before it is given up.
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    template <class T> using Done = std::function<void(const Failure&, T)>;

    // The calendar collections of the user, found through /.well-known/caldav,
    // the current-user-principal and its calendar-home-set.
    void findCollections(Done<QList<Collection>> done);
    // The collection's ctag, sync token and whether it offers sync-collection.
    void readCollection(const QUrl& collection, Done<Collection> done);
    // Every member's URL and ETag.
    void listMembers(const QUrl& collection, Done<Listing> done);
    // What changed since token (RFC 6578). A token the server no longer
    // knows fails with forbidden or precondition: list the members instead.
    void syncCollection(const QUrl& collection, const QString& token, Done<Listing> done);
    // The calendar data and ETags of the given members (calendar-multiget).
    void fetch(const QUrl& collection, const QList<QUrl>& members, Done<QList<Member>> done);
    // Writes an object: over the version of etag, or, with no etag, only where
    // none exists yet (If-None-Match: *). Calls back with the new ETag, which
    // is empty when the server gave none.
    void put(const QUrl& url, const QByteArray& data, const QString& etag, Done<QString> done);
    // Deletes the object when it still has etag.
    void remove(const QUrl& url, const QString& etag, Done<bool> done);

    struct Answer {
        Failure failure;
        int status = 0;
        QByteArray body;
        QByteArray etag;
        QUrl url; // after any redirects
    };

private:
    void send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
              QList<QPair<QByteArray, QByteArray>> headers, std::function<void(Answer)> done,
              int hopsLeft = 5);
    void finished(QNetworkReply* reply, const QByteArray& verb, const QByteArray& body,
                  const QList<QPair<QByteArray, QByteArray>>& headers,
                  const std::function<void(Answer)>& done, int hopsLeft);
    void propfind(const QUrl& url, int depth, const QByteArray& props,
                  Done<std::pair<Multistatus, QUrl>> done);
    void findPrincipal(const QUrl& url, bool wellKnown, Done<QList<Collection>> done);
    void listHome(const QUrl& home, Done<QList<Collection>> done);

    Account account_;
    QNetworkAccessManager* network_;
    int timeoutMs_ = 30000;
};

} // namespace td::dav
