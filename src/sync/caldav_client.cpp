/*
 * Talks CalDAV to one account's server: finds its calendars, lists and fetches their members, and
 * writes or deletes single members. Each operation builds a request, passes it to send() and gets
 * its result later through a callback, with a Failure that is set when something went wrong.
 * send() and finished() hold what the operations share: address checks, credentials, size limit,
 * redirects and the mapping of HTTP statuses to failures. Answers to PROPFIND and REPORT then go
 * through multistatusOf(), and the addresses in them are resolved against the URL that really
 * answered.
 */
#include "sync/caldav_client.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>

namespace td::dav {

namespace {

const QByteArray kXmlType = "application/xml; charset=utf-8";

// props goes in as raw XML, so it must be well formed and may use only the prefixes declared here:
// d, c and cs.
QByteArray propfindBody(const QByteArray& props) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop>" +
           props + "</d:prop></d:propfind>";
}

// Text for XML character data.
QByteArray escaped(const QString& text) {
    // Sync tokens and member paths may contain an ampersand or angle brackets, which would break
    // the request body if they went in as they are.
    return text.toHtmlEscaped().toUtf8();
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The ETag as the server wrote it, quotes and all: it goes back as it came.
QString etagOf(const QByteArray& header) {
    // Latin-1 keeps each byte as one character, and put() and remove() turn it back with
    // toLatin1(). A missing header gives an empty string.
    return QString::fromLatin1(header.trimmed());
}

Failure failureOf(Failure::Kind kind, QString message, int status = 0) {
    Failure f;
    f.kind = kind;
    f.message = std::move(message);
    f.status = status;
    return f;
}

// For an answer that arrived but cannot be used. findPrincipal() relies on this kind when it
// decides whether to try the server's root.
Failure garbage(const QString& why) {
    return failureOf(Failure::garbage,
                     QStringLiteral("The server's answer could not be read (%1).").arg(why));
}

// The multistatus an answer to PROPFIND or REPORT holds. When it holds none,
// failure says why: the request's own failure, a status other than 207, or a
// body that cannot be read.
std::optional<Multistatus> multistatusOf(const Client::Answer& a, Failure& failure) {
    if (a.failure) {
        failure = a.failure;
        return std::nullopt;
    }
    // finished() sets no failure for any 2xx status, so an ordinary web page sent with status 200
    // is caught here.
    if (a.status != 207) {
        failure = garbage(QStringLiteral("status %1 where 207 was expected").arg(a.status));
        return std::nullopt;
    }
    QString why;
    auto ms = parseMultistatus(a.body, &why);
    if (!ms)
        failure = garbage(why);
    return ms;
}

QString describe(const QSslCertificate& cert) {
    return QStringLiteral("Issued to: %1\nIssued by: %2\nValid: %3 to %4\nSHA-256 fingerprint: %5")
        .arg(cert.subjectDisplayName(), cert.issuerDisplayName(),
             cert.effectiveDate().toString(Qt::ISODate), cert.expiryDate().toString(Qt::ISODate),
             QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex(':')));
}

} // namespace

// Blank text gives an empty URL, which refusalOf() turns down. Text without a scheme gets https
// put in front before fromUserInput() sees it, since that function would otherwise choose http for
// a bare host name.
QUrl serverUrlFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url = QUrl::fromUserInput(
        trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("https://") + trimmed);
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

// An empty result means the address may be used. send() asks this for each request, so the target
// of a followed redirect is checked as well.
QString refusalOf(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("\"%1\" is no server address.").arg(url.toString());
    if (url.scheme() == QLatin1String("https"))
        return {};
    if (url.scheme() == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return {};
        return QStringLiteral("Tallyday talks plain http only to this machine itself (localhost). "
                              "Use an https address for %1: over plain http the password and the "
                              "calendar would cross the network unprotected.")
            .arg(url.host());
    }
    return QStringLiteral("\"%1\" is neither an https nor an http address.").arg(url.toString());
}

// With the manual policy Qt hands a redirect over as an ordinary answer, so finished() can look at
// the target before the credentials go there. The access manager is a child of the client and is
// deleted with it.
Client::Client(Account account, QObject* parent)
    : QObject(parent), account_(std::move(account)), network_(new QNetworkAccessManager(this)) {
    // No cookies, no cache: every answer is the server's of the moment.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Replies report with the client as their context object, so when it is destroyed with requests
// under way, their callbacks are dropped and not called.
Client::~Client() = default;

// All requests pass through here. As long as the client lives, done is called once per request:
// for a refused address, an oversized answer, a certificate error, or from finished(). A followed
// redirect calls send() again with the same done and one hop less.
void Client::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                  QList<QPair<QByteArray, QByteArray>> headers, std::function<void(Answer)> done,
                  int hopsLeft) {
    if (const QString refusal = refusalOf(url); !refusal.isEmpty()) {
        Answer a;
        a.failure = failureOf(Failure::refusedAddress, refusal);
        // Still from the event loop, as every other answer.
        QMetaObject::invokeMethod(
            this, [done, a] { done(a); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // The limit is on time without any transfer, not on the whole request. When it runs out Qt
    // aborts the reply, which finished() reports as a timeout.
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Manual keeps the access manager from adding stored cookies to the request and from storing
    // those that come back.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The header goes out with the first request already, without waiting for the server to ask
    // with a 401.
    const QByteArray credentials = (account_.user + u':' + account_.password).toUtf8().toBase64();
    request.setRawHeader("Authorization", "Basic " + credentials);
    request.setRawHeader("User-Agent", "Tallyday");
    // A PUT carries calendar data and brings its own content type in headers; the other bodies
    // sent here are XML.
    if (!body.isEmpty() && verb != "PUT")
        request.setHeader(QNetworkRequest::ContentTypeHeader, kXmlType);
    // These come last, so a header named by the caller replaces one of the same name set above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    // PROPFIND and REPORT have no function of their own in Qt and go out as custom requests.
    QNetworkReply* reply = verb == "GET"      ? network_->get(request)
                           : verb == "PUT"    ? network_->put(request, body)
                           : verb == "DELETE" ? network_->deleteResource(request)
                                              : network_->sendCustomRequest(request, verb, body);
    // Shared between two handlers that run after send() has returned, so it cannot be a local
    // variable captured by reference.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received) {
        // The flag has to be set before abort(), because abort() makes the reply emit finished and
        // the handler below reads the flag. An answer of exactly kMaxAnswerBytes still passes.
        if (received > kMaxAnswerBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    auto certificateText = std::make_shared<QString>();
    connect(reply, &QNetworkReply::sslErrors, reply, [certificateText](const QList<QSslError>& e) {
        // Never ignored: the handshake fails, and the user is shown why.
        QStringList reasons;
        QSslCertificate cert;
        // The reasons of all errors are joined, but only the first certificate that an error names
        // is described.
        for (const QSslError& error : e) {
            reasons << error.errorString();
            if (cert.isNull() && !error.certificate().isNull())
                cert = error.certificate();
        }
        *certificateText = reasons.join(QStringLiteral("; "));
        if (!cert.isNull())
            *certificateText += u'\n' + describe(cert);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, verb, body, headers, done, hopsLeft, certificateText, tooLarge] {
                // This has to come before finished(): an aborted reply may already have a good
                // status and half a body, or look like a timeout. The shift by 20 turns bytes into
                // whole megabytes for the message.
                if (*tooLarge) {
                    Answer a;
                    a.url = reply->url();
                    a.failure = garbage(
                        QStringLiteral("it is larger than %1 MB").arg(kMaxAnswerBytes >> 20));
                    // The reply is still emitting its signal here, so it may only be deleted once
                    // control is back in the event loop.
                    reply->deleteLater();
                    done(a);
                    return;
                }
                // Tested before finished(), which would see just a failed handshake and could not
                // show the certificate's details.
                if (!certificateText->isEmpty()) {
                    Answer a;
                    a.url = reply->url();
                    a.failure = failureOf(
                        Failure::certificate,
                        QStringLiteral("The certificate of %1 is not trusted by this system, so "
                                       "Tallyday did not connect: %2")
                            .arg(reply->url().host(), *certificateText));
                    reply->deleteLater();
                    done(a);
                    return;
                }
                finished(reply, verb, body, headers, done, hopsLeft);
            });
}

// Turns a completed reply into an Answer. Redirects are handled first, then the case of no HTTP
// answer at all, then the error statuses. A 2xx status leaves the failure unset, and the callers
// judge the rest.
void Client::finished(QNetworkReply* reply, const QByteArray& verb, const QByteArray& body,
                      const QList<QPair<QByteArray, QByteArray>>& headers,
                      const std::function<void(Answer)>& done, int hopsLeft) {
    // Deletion waits for the event loop, so the reply can be read until this method returns.
    reply->deleteLater();
    Answer a;
    a.url = reply->url();
    // Without an HTTP answer the attribute is missing and toInt() gives 0, which the code below
    // takes as "no answer".
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that was aborted is already closed, and nothing can be read from it.
    if (reply->isOpen())
        a.body = reply->readAll();
    a.etag = reply->rawHeader("ETag");
    const QString host = a.url.host();

    if (a.status == 301 || a.status == 302 || a.status == 303 || a.status == 307 ||
        a.status == 308) {
        // Location may be relative, so it is resolved against the address that answered: "/dav/"
        // keeps scheme, host and port.
        const QUrl target = a.url.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        // With hopsLeft at 1, one more redirect is followed and the next one ends here. A Location
        // that makes no valid URL gets the same message.
        if (hopsLeft <= 0 || !target.isValid()) {
            a.failure = failureOf(
                Failure::server,
                QStringLiteral("The server at %1 redirects without end.").arg(host), a.status);
        } else if (target.host() != a.url.host() || target.port() != a.url.port() ||
                   (a.url.scheme() == QLatin1String("https") &&
                    target.scheme() != QLatin1String("https"))) {
            // The credentials go only to the server the user named.
            a.failure = failureOf(
                Failure::server,
                QStringLiteral("The server at %1 sends Tallyday on to %2. Enter that address as "
                               "the server if it is the right one.")
                    .arg(host, target.toString()),
                a.status);
        } else {
            // The same verb and body go out again for all five statuses, 303 included, because a
            // PROPFIND or REPORT turned into a GET would not bring the answer its caller reads.
            send(verb, target, body, headers, done, hopsLeft - 1);
            return;
        }
        done(a);
        return;
    }

    if (a.status == 0) {
        switch (reply->error()) {
        // The transfer timeout set in send() shows up as a cancelled operation. The abort for an
        // oversized answer does too, but the handler in send() has dealt with that before.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            a.failure =
                failureOf(Failure::timeout,
                          QStringLiteral("The server at %1 did not answer in time.").arg(host));
            break;
        // Reached when the handshake failed without sslErrors having given any text.
        case QNetworkReply::SslHandshakeFailedError:
            a.failure = failureOf(Failure::certificate,
                                  QStringLiteral("A secure connection to %1 could not be made: %2")
                                      .arg(host, reply->errorString()));
            break;
        default:
            a.failure = failureOf(Failure::unreachable,
                                  QStringLiteral("The server at %1 cannot be reached: %2")
                                      .arg(host, reply->errorString()));
        }
    } else if (a.status == 401) {
        a.failure = failureOf(
            Failure::authentication,
            QStringLiteral("The server at %1 refused the user name or the password.").arg(host),
            401);
    } else if (a.status == 403) {
        a.failure =
            failureOf(Failure::forbidden,
                      QStringLiteral("The server at %1 does not allow this.").arg(host), 403);
    } else if (a.status == 404 || a.status == 410) {
        // Both statuses become notFound, which remove() counts as success and findPrincipal()
        // takes as a reason to try the root.
        a.failure =
            failureOf(Failure::notFound,
                      QStringLiteral("%1 is not on the server.").arg(a.url.path()), a.status);
    } else if (a.status == 412) {
        // This answers the If-Match or If-None-Match header that put() and remove() send: the
        // member no longer has the expected ETag, or exists although it should be new.
        a.failure = failureOf(
            Failure::precondition,
            QStringLiteral("%1 was changed on the server meanwhile.").arg(a.url.path()), 412);
    } else if (a.status >= 300 || a.status < 200) {
        // Takes what has no case of its own, for example 304, 405 or 500.
        a.failure = failureOf(
            Failure::server,
            QStringLiteral("The server at %1 answered with an error (%2 %3).")
                .arg(host)
                .arg(a.status)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()),
            a.status);
    }
    done(a);
}

// Hands over the multistatus together with the address that answered. After a redirect that
// differs from url, and relative hrefs must be resolved against it.
void Client::propfind(const QUrl& url, int depth, const QByteArray& props,
                      Done<std::pair<Multistatus, QUrl>> done) {
    send("PROPFIND", url, propfindBody(props), {{"Depth", QByteArray::number(depth)}},
         [done](const Answer& a) {
             Failure failure;
             auto ms = multistatusOf(a, failure);
             if (!ms) {
                 done(failure, {});
                 return;
             }
             done({}, {std::move(*ms), a.url});
         });
}

// An address without a path starts at the well-known CalDAV path. One with a path is taken at its
// word and asked directly, without a second try at the root.
void Client::findCollections(Done<QList<Collection>> done) {
    const QUrl server = account_.server;
    if (server.path().isEmpty() || server.path() == QLatin1String("/")) {
        QUrl wellKnown = server;
        wellKnown.setPath(QStringLiteral("/.well-known/caldav"));
        findPrincipal(wellKnown, true, std::move(done));
    } else {
        findPrincipal(server, false, std::move(done));
    }
}

// Looks for the calendar home in steps: a home named in the first answer, then the home named by
// the principal, then the principal or the address itself. Each step ends in listHome(), which
// calls done.
void Client::findPrincipal(const QUrl& url, bool wellKnown, Done<QList<Collection>> done) {
    propfind(
        url, 0, "<d:current-user-principal/><c:calendar-home-set/><d:resourcetype/>",
        [this, url, wellKnown, done](const Failure& f, std::pair<Multistatus, QUrl> r) {
            if (f) {
                // A server without the well-known address may still be
                // a CalDAV server at its root.
                if (wellKnown && (f.kind == Failure::notFound || f.kind == Failure::garbage ||
                                  f.kind == Failure::server)) {
                    // The second try passes false for wellKnown, so it happens at most once. Other
                    // failures, such as a refused password or an unreachable server, are passed on
                    // at once.
                    QUrl root = url;
                    root.setPath(QStringLiteral("/"));
                    findPrincipal(root, false, done);
                    return;
                }
                done(f, {});
                return;
            }
            const auto& [ms, at] = r;
            // All responses are searched for a home before any principal is considered, since a
            // home found here saves one request.
            for (const Response& resp : ms.responses) {
                if (const Property* home = resp.found(kCalDavNs, "calendar-home-set");
                    home && !home->hrefs.isEmpty()) {
                    // If the server names several homes, only the first is listed.
                    listHome(at.resolved(QUrl(home->hrefs.first())), done);
                    return;
                }
            }
            for (const Response& resp : ms.responses) {
                const Property* principal = resp.found(kDavNs, "current-user-principal");
                if (principal && !principal->hrefs.isEmpty()) {
                    const QUrl p = at.resolved(QUrl(principal->hrefs.first()));
                    propfind(
                        p, 0, "<c:calendar-home-set/>",
                        [this, p, done](const Failure& f2, std::pair<Multistatus, QUrl> r2) {
                            // A failure here is final: the server named this principal itself, so
                            // no other address is tried.
                            if (f2) {
                                done(f2, {});
                                return;
                            }
                            for (const Response& resp2 : r2.first.responses) {
                                const Property* home = resp2.found(kCalDavNs, "calendar-home-set");
                                if (home && !home->hrefs.isEmpty()) {
                                    // Resolved against the address that answered for the
                                    // principal, which need not be the one that answered first.
                                    listHome(r2.second.resolved(QUrl(home->hrefs.first())), done);
                                    return;
                                }
                            }
                            // No home named: the principal may hold the calendars.
                            listHome(p, done);
                        });
                    // The inner callback now owes the call of done; going on would list a second
                    // home and call done twice.
                    return;
                }
            }
            // Neither named: the address may itself be a calendar or hold them.
            listHome(at, done);
        });
}

namespace {

// Shared by listHome() and readCollection(), so both can fill a Collection through collectionOf().
// A property read there has to be asked for here.
const QByteArray kCollectionProps =
    "<d:resourcetype/><d:displayname/><cs:getctag/><d:sync-token/>"
    "<d:supported-report-set/><c:supported-calendar-component-set/>";

// A property the server did not send leaves its field at the default of Collection. The exception
// is the name, which falls back to the path of the URL so that it can be shown.
Collection collectionOf(const Response& resp, const QUrl& base) {
    Collection c;
    c.url = base.resolved(QUrl(resp.href));
    if (const Property* p = resp.found(kDavNs, "displayname"))
        c.displayName = p->text;
    if (const Property* p = resp.found(kCalServerNs, "getctag"))
        c.ctag = p->text;
    if (const Property* p = resp.found(kDavNs, "sync-token"))
        c.syncToken = p->text;
    if (const Property* p = resp.found(kDavNs, "supported-report-set")) {
        // The names of the reports sit deeper than the property's children.
        c.offersSyncCollection = p->deep.contains(qualified(kDavNs, "sync-collection"));
    }
    // The component names are the name attributes of the property's child elements, so a calendar
    // for tasks alone lists VTODO and not VEVENT.
    if (const Property* p = resp.found(kCalDavNs, "supported-calendar-component-set")) {
        c.holdsEvents = p->childAttrName.contains(QLatin1String("VEVENT"));
        c.holdsTodos = p->childAttrName.contains(QLatin1String("VTODO"));
    }
    if (c.displayName.isEmpty())
        c.displayName = c.url.path();
    return c;
}

// Tells calendars from plain folders and other collections in the same home: the resource type
// must contain the calendar element of the CalDAV namespace.
bool isCalendar(const Response& resp) {
    const Property* type = resp.found(kDavNs, "resourcetype");
    return type && type->children.contains(qualified(kCalDavNs, "calendar"));
}

} // namespace

// Depth 1 returns the home itself along with its direct children, so an address that is itself a
// calendar is found too. No calendar at all is an empty list, not a failure.
void Client::listHome(const QUrl& home, Done<QList<Collection>> done) {
    propfind(home, 1, kCollectionProps, [done](const Failure& f, std::pair<Multistatus, QUrl> r) {
        if (f) {
            done(f, {});
            return;
        }
        QList<Collection> found;
        for (const Response& resp : r.first.responses)
            if (isCalendar(resp))
                found << collectionOf(resp, r.second);
        done({}, found);
    });
}

// Depth 0 asks about the collection alone. The first response that is a calendar is the result.
void Client::readCollection(const QUrl& collection, Done<Collection> done) {
    propfind(
        collection, 0, kCollectionProps, [done](const Failure& f, std::pair<Multistatus, QUrl> r) {
            if (f) {
                done(f, {});
                return;
            }
            for (const Response& resp : r.first.responses) {
                if (isCalendar(resp)) {
                    Collection c = collectionOf(resp, r.second);
                    done({}, c);
                    return;
                }
            }
            // The address did answer but holds no calendar. The failure is notFound with status 0,
            // as no HTTP error stands behind it.
            done(failureOf(
                     Failure::notFound,
                     QStringLiteral("%1 is no calendar on the server.").arg(r.second.toString())),
                 {});
        });
}

namespace {

// Compares decoded paths without trailing slashes, so "/cal/a%20b/" equals "/cal/a b". Scheme,
// host and port are not compared.
bool sameResource(const QUrl& a, const QUrl& b) {
    auto path = [](const QUrl& u) {
        QString p = u.path(QUrl::FullyDecoded);
        while (p.endsWith(u'/'))
            p.chop(1);
        return p;
    };
    return path(a) == path(b);
}

} // namespace

// Gives the address and ETag of each member, without its data, which fetch() gets.
void Client::listMembers(const QUrl& collection, Done<Listing> done) {
    propfind(collection, 1, "<d:getetag/><d:resourcetype/>",
             [collection, done](const Failure& f, std::pair<Multistatus, QUrl> r) {
                 if (f) {
                     done(f, {});
                     return;
                 }
                 Listing listing;
                 for (const Response& resp : r.first.responses) {
                     const QUrl url = r.second.resolved(QUrl(resp.href));
                     // A depth 1 answer includes the collection itself. It may be listed under the
                     // address asked for or, after a redirect, under the one that answered, so
                     // both are left out.
                     if (sameResource(url, collection) || sameResource(url, r.second))
                         continue;
                     const Property* etag = resp.found(kDavNs, "getetag");
                     if (!etag)
                         continue; // a sub-collection, or a member the server cannot tag
                     listing.members << Member{url, etag->text, {}};
                 }
                 done({}, listing);
             });
}

// Asks what changed since token. An empty token asks for everything, and the listing is then
// marked complete; otherwise it holds only changes, and members it does not name are unchanged.
void Client::syncCollection(const QUrl& collection, const QString& token, Done<Listing> done) {
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                            escaped(token) +
                            "</d:sync-token><d:sync-level>1</d:sync-level>"
                            "<d:prop><d:getetag/></d:prop></d:sync-collection>";
    send("REPORT", collection, body, {{"Depth", "0"}}, [collection, token, done](const Answer& a) {
        Failure failure;
        auto ms = multistatusOf(a, failure);
        if (!ms) {
            done(failure, {});
            return;
        }
        // Without a new token the next call would have nothing to continue from, so the whole
        // report is rejected.
        if (ms->syncToken.isEmpty()) {
            done(garbage(QStringLiteral("a sync report without a new token")), {});
            return;
        }
        Listing listing;
        listing.complete = token.isEmpty();
        listing.syncToken = ms->syncToken;
        for (const Response& resp : ms->responses) {
            const QUrl url = a.url.resolved(QUrl(resp.href));
            if (sameResource(url, collection))
                continue;
            // In a sync report, a status of 404 on a single response means that this member was
            // deleted; the request itself succeeded.
            if (resp.status == 404) {
                listing.removed << url;
                continue;
            }
            if (const Property* etag = resp.found(kDavNs, "getetag"))
                listing.members << Member{url, etag->text, {}};
        }
        done({}, listing);
    });
}

// Gets ETag and data of the named members in one request. The result may be shorter than members
// and in another order, so match it by URL and not by position.
void Client::fetch(const QUrl& collection, const QList<QUrl>& members, Done<QList<Member>> done) {
    QByteArray hrefs;
    // The path goes out percent-encoded, and then escaped for XML, because an ampersand may stand
    // unencoded in a path.
    for (const QUrl& m : members)
        hrefs += "<d:href>" + escaped(m.path(QUrl::FullyEncoded)) + "</d:href>";
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<c:calendar-multiget xmlns:d=\"DAV:\" "
                            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                            "<d:prop><d:getetag/><c:calendar-data/></d:prop>" +
                            hrefs + "</c:calendar-multiget>";
    send("REPORT", collection, body, {{"Depth", "1"}}, [done](const Answer& a) {
        Failure failure;
        auto ms = multistatusOf(a, failure);
        if (!ms) {
            done(failure, {});
            return;
        }
        QList<Member> got;
        for (const Response& resp : ms->responses) {
            const Property* etag = resp.found(kDavNs, "getetag");
            const Property* data = resp.found(kCalDavNs, "calendar-data");
            if (!etag || !data)
                continue; // gone meanwhile: the next listing tells
            got << Member{a.url.resolved(QUrl(resp.href)), etag->text, data->text.toUtf8()};
        }
        done({}, got);
    });
}

// An empty etag means the member must be new, and the server is asked to refuse if anything is
// there. Otherwise the write is to go through only while the member still has that ETag. Either
// refusal comes back as a precondition failure.
void Client::put(const QUrl& url, const QByteArray& data, const QString& etag, Done<QString> done) {
    QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "text/calendar; charset=utf-8"}};
    if (etag.isEmpty())
        headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        headers.append(qMakePair(QByteArray("If-Match"), etag.toLatin1()));
    send("PUT", url, data, headers, [done](const Answer& a) {
        if (a.failure) {
            done(a.failure, {});
            return;
        }
        // This is the member's new ETag, for the next put() or remove(). It is empty when the
        // server did not send one.
        done({}, etagOf(a.etag));
    });
}

// With an etag, a member changed meanwhile is to be kept and the call fails with precondition.
// With an empty one the delete is unconditional.
void Client::remove(const QUrl& url, const QString& etag, Done<bool> done) {
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!etag.isEmpty())
        headers.append(qMakePair(QByteArray("If-Match"), etag.toLatin1()));
    send("DELETE", url, {}, headers, [done](const Answer& a) {
        // Already gone is what was asked for.
        if (a.failure && a.failure.kind != Failure::notFound) {
            done(a.failure, false);
            return;
        }
        done({}, true);
    });
}

} // namespace td::dav
