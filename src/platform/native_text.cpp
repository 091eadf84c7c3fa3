// Path and text conversions at the edge of the core.
#include "platform/native_text.h"

#include <QFile>

#include "storage/text_codec.h"

namespace td {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString ansiText(const std::string& text) {
    return QString::fromStdString(ansiToUtf8(text));
}

} // namespace td
