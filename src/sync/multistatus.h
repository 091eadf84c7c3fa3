// A WebDAV multistatus answer (PROPFIND, REPORT) read into plain records:
// each response's href, its status and the properties it returned, with the
// status each property came under. Read with QXmlStreamReader, namespaces
// resolved, so any prefix a server picks reads the same.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace td::dav {

inline const QString kDavNs = QStringLiteral("DAV:");
inline const QString kCalDavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");
inline const QString kCalServerNs = QStringLiteral("http://calendarserver.org/ns/");

struct Property {
    int status = 200;     // of the propstat it came in
    QString text;         // its text, trimmed (an ETag, a display name, calendar data)
    QStringList hrefs;    // the hrefs inside it (current-user-principal, calendar-home-set)
    QStringList children; // "namespace|name" of its child elements (resourcetype)
    QStringList
        childAttrName; // the "name" attribute of each child (supported-calendar-component-set)
    QStringList deep;  // "namespace|name" of every element inside it (supported-report-set)
};

struct Response {
    QString href;
    int status = 0; // the response's own status (a deleted member of a sync report); 0 when absent
    QMap<QString, Property> props; // "namespace|name" -> property

    // The property when it came with status 200.
    const Property* found(const QString& ns, const QString& name) const;
};

struct Multistatus {
    QList<Response> responses;
    QString syncToken; // of a sync-collection report
};

// The key of a property or element in the maps above.
QString qualified(const QString& ns, const QString& name);

// Parses a 207 answer's body; nullopt, with why in error, when it is not a
// well-formed multistatus (garbage, HTML, a truncated document).
std::optional<Multistatus> parseMultistatus(const QByteArray& body, QString* error = nullptr);

// "HTTP/1.1 404 Not Found" -> 404; 0 when no code can be read.
int statusCode(const QString& statusLine);

} // namespace td::dav
