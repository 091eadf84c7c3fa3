/*
 * Passes one line of text from a later start of the program to the copy already running, over a
 * local socket. Both ends derive the same socket name from the user id and the data folder. The
 * sender connects, writes its line and waits for the fixed answer; the listener checks the peer,
 * reads the line, answers, closes and then emits requested. The answer means the line was
 * received, not that it has been acted on.
 */
#include "platform/instance_channel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace td {

namespace {

constexpr char kTaken[] = "taken\n";

// Resolving links makes two routes to one folder give one channel name. canonicalFilePath is empty
// for a path that does not exist, hence the fallback to the cleaned absolute path.
QString canonicalFolder(const QString& appPath) {
    const QFileInfo info(appPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// An abstract socket has no owner or mode: the process at the other end is
// asked who it runs as.
bool peerIsThisUser(const QLocalSocket& socket) {
    // The kernel fills in the peer's user id; a failed query counts as another user.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::getuid();
}

// Kept from going negative, since Qt's wait functions take -1 as no time limit.
int remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

// The hash keeps the name short whatever the path's length: for user 1000 it is 14 characters of
// prefix plus 32 hex digits, 46 in all. Both ends must build it identically or they will not meet.
QString InstanceChannel::channelName(const QString& appPath) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(appPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return QStringLiteral("tallyday-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool InstanceChannel::listening() const {
    return server_ && server_->isListening();
}

bool InstanceChannel::listen(const QString& appPath, QString* reason) {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(channelName(appPath))) {
        // The error text must be copied before the server is deleted. server_ is set only on
        // success, so listening() stays false after a failure.
        if (reason)
            *reason = server->errorString();
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
    return true;
}

void InstanceChannel::acceptConnections() {
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the user check so that a socket aborted there is freed too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A line can arrive in pieces; a partial one waits for the next readyRead unless it
            // has already passed the limit.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->abort();
                return;
            }
            // A line longer than the read limit comes back cut, without its newline, and is
            // refused below.
            const QByteArray line = socket->readLine(kMaxRequest + 1);
            if (!line.endsWith('\n')) {
                socket->abort();
                return;
            }
            // The answer is sent and the connection closed before the signal, so a slow handler
            // does not keep the sender waiting.
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit requested(QString::fromUtf8(line.chopped(1)));
        });
    }
}

bool InstanceChannel::send(const QString& appPath, const QString& request, int timeoutMs,
                           QString* reason) {
    const QByteArray line = request.toUtf8() + '\n';
    // The limit counts UTF-8 bytes with the newline, so 1023 bytes of text fit and 1024 do not. A
    // newline inside the request would end the line early at the other end.
    if (line.size() > kMaxRequest || request.contains('\n')) {
        if (reason)
            *reason = QStringLiteral("the request is too long");
        return false;
    }
    const QString name = channelName(appPath);
    // One deadline covers all attempts and every wait within them.
    const QDeadlineTimer deadline(timeoutMs);
    QString why = QStringLiteral("no running copy listens");
    for (;;) {
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name);
        if (socket.waitForConnected(remaining(deadline))) {
            if (!peerIsThisUser(socket)) {
                why = QStringLiteral("the channel is held by another user");
                break;
            }
            socket.write(line);
            QByteArray answer;
            if (socket.waitForBytesWritten(remaining(deadline)))
                while (!answer.endsWith('\n') && socket.waitForReadyRead(remaining(deadline)))
                    answer += socket.readAll();
            // Picks up bytes that came in just before the other end closed, when waitForReadyRead
            // may already report failure.
            answer += socket.readAll();
            if (answer == kTaken)
                return true;
            // No second try once connected: the line may have arrived, and sending it again could
            // deliver it twice.
            why = QStringLiteral("the running copy did not take the request");
            break;
        }
        // The copy that holds the lock may not be listening yet.
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    if (reason)
        *reason = why;
    return false;
}

} // namespace td
