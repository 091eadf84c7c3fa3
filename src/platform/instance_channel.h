// The running copy's channel: the copy that holds the single-copy lock of a
// data folder listens on a local socket named after the user and that folder
// (in the kernel's abstract namespace, so nothing is left on disk when the
// program ends however it ends); a later start on the same folder hands it
// one request, a line of text, and ends once the running copy has taken it.
// Each end makes sure the other is the same user.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace td {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The running copy listens for requests on appPath's channel. Called by
    // the holder of the lock only. False, with reason, when the name is taken.
    bool listen(const QString& appPath, QString* reason = nullptr);
    bool listening() const;

    // A later start: hands request to the copy listening for appPath and
    // waits, up to timeoutMs, until it has taken it. The running copy may be
    // still starting and not yet listening: it is tried again meanwhile.
    static bool send(const QString& appPath, const QString& request, int timeoutMs,
                     QString* reason = nullptr);

    // The channel's name for appPath.
    static QString channelName(const QString& appPath);

    // The longest request taken; a longer line ends the connection unread.
    static constexpr int kMaxRequest = 1024;

signals:
    void requested(const QString& request);

private:
    void acceptConnections();

    QLocalServer* server_ = nullptr;
};

} // namespace td
