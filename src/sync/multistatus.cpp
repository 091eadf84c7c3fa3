/*
 * Turns the XML body of a WebDAV multistatus into records in one forward pass. parseMultistatus()
 * checks the root element and hands each response to readResponse(), which passes its propstats to
 * readPropstat() and from there each property to readProperty(). They all share one
 * QXmlStreamReader: a helper is called with the reader on a start element and leaves it on the
 * matching end, and the loops of the callers depend on that. Elements nobody asks for are skipped
 * whole, and errors of the reader are looked at once, at the end.
 */
#include "sync/multistatus.h"

#include <QXmlStreamReader>

namespace td::dav {

QString qualified(const QString& ns, const QString& name) {
    return ns + u'|' + name;
}

// The pointer leads into props, so it holds only while the response lives and its map is
// unchanged. A property that came with another status, such as 404, is treated as absent.
const Property* Response::found(const QString& ns, const QString& name) const {
    auto it = props.constFind(qualified(ns, name));
    if (it == props.constEnd() || it->status != 200)
        return nullptr;
    return &*it;
}

int statusCode(const QString& statusLine) {
    // simplified() folds runs of white space, so the code is the second part even after several
    // spaces.
    const QStringList parts = statusLine.simplified().split(u' ');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int code = parts.at(1).toInt(&ok);
    return ok ? code : 0;
}

namespace {

bool isDav(const QXmlStreamReader& xml, const char* name) {
    return xml.namespaceUri() == kDavNs && xml.name() == QLatin1String(name);
}

// Reads one property element (the reader stands on its start) to its end.
Property readProperty(QXmlStreamReader& xml) {
    Property prop;
    QString text;
    // The property's own start element counts as 1, so the loop ends on its end tag. Direct
    // children are seen at depth 2. The atEnd() test ends the loop on a broken document too.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Names and attributes are taken before an href is read, because readElementText()
            // moves the reader on.
            prop.deep << qualified(xml.namespaceUri().toString(), xml.name().toString());
            if (depth == 2) {
                prop.children << qualified(xml.namespaceUri().toString(), xml.name().toString());
                prop.childAttrName << xml.attributes().value(QLatin1String("name")).toString();
            }
            if (isDav(xml, "href")) {
                // readElementText() also consumes the end tag of the href, so the depth is lowered
                // by hand; without that the loop would run past the property.
                prop.hrefs << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    prop.text = text.trimmed();
    return prop;
}

// Reads a propstat (the reader stands on its start) into the response.
void readPropstat(QXmlStreamReader& xml, Response& response) {
    // The properties are gathered first and stored after the loop, since the status element may
    // stand behind the prop element.
    QList<QPair<QString, Property>> props;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (isDav(xml, "prop")) {
            while (xml.readNextStartElement()) {
                // The key is built before readProperty(), which leaves the reader further on.
                const QString key = qualified(xml.namespaceUri().toString(), xml.name().toString());
                props.append({key, readProperty(xml)});
            }
        } else if (isDav(xml, "status")) {
            status = statusCode(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    for (auto& [key, prop] : props) {
        // Without a readable status element this is 0, and found() then does not give the property
        // out. A property that two propstats name keeps the later one.
        prop.status = status;
        response.props.insert(key, prop);
    }
}

Response readResponse(QXmlStreamReader& xml) {
    Response response;
    while (xml.readNextStartElement()) {
        if (isDav(xml, "href"))
            response.href = xml.readElementText().trimmed();
        else if (isDav(xml, "status"))
            response.status = statusCode(xml.readElementText());
        else if (isDav(xml, "propstat"))
            readPropstat(xml, response);
        else
            xml.skipCurrentElement();
    }
    return response;
}

} // namespace

std::optional<Multistatus> parseMultistatus(const QByteArray& body, QString* error) {
    QXmlStreamReader xml(body);
    Multistatus result;
    if (!xml.readNextStartElement() || !isDav(xml, "multistatus")) {
        if (error)
            *error = xml.hasError() ? xml.errorString()
                                    : QStringLiteral("the answer is no WebDAV multistatus");
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        if (isDav(xml, "response"))
            result.responses.append(readResponse(xml));
        else if (isDav(xml, "sync-token"))
            result.syncToken = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // Anything after the document's end, or a document cut short, is refused.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    // readNextStartElement() returns false on an error just as at an end tag, so the loops above
    // cannot tell the two apart. The error is tested here, and what was collected from a broken
    // document is dropped. A document cut short gets a sentence of its own.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        if (error)
            *error = xml.errorString();
        return std::nullopt;
    }
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        if (error)
            *error = QStringLiteral("the answer ends in the middle of its document");
        return std::nullopt;
    }
    return result;
}

} // namespace td::dav
