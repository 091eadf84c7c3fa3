/*
 * Keeps, reads and removes passwords under a key, either through QtKeychain jobs or in a map in
 * memory. Both stores answer through the callback they are given, after the call has returned to
 * the event loop, so a caller must not count on a result right after the call. An empty error text
 * means success, and a secret that is not there is an answer, not an error.
 */
#include "sync/secret_store.h"

#include <QTimer>
#include <QUrl>
#include <qt6keychain/keychain.h>

namespace td {

namespace {

const QString kService = QStringLiteral("Tallyday CalDAV");

// The answer comes from the event loop, as the secret service's does.
template <class F> void later(QObject* context, F f) {
    // With the store as context, Qt drops the call when the store is destroyed first, so the
    // captured this is not used after its end.
    QTimer::singleShot(0, context, std::move(f));
}

} // namespace

// Scheme, port and path do not enter the key, so two URLs on the same host share one password for
// a user. A text in which QUrl finds no host is used whole.
QString secretKeyFor(const QString& user, const QString& serverUrl) {
    const QUrl url(serverUrl);
    return user + u'@' + (url.host().isEmpty() ? serverUrl : url.host(QUrl::FullyDecoded));
}

QString keychainUnavailableText(const QString& detail) {
    return QStringLiteral("The desktop's password store (secret service) cannot be used, so the "
                          "password cannot be kept: %1")
        .arg(detail);
}

void KeychainSecretStore::read(const QString& key, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    // The job deletes itself once it has finished, which is why the lambda may still ask it for
    // its error and nobody else deletes it.
    job->setAutoDelete(true);
    job->setKey(key);
    // A missing entry is told apart from a failing service: the first gives no secret and no
    // error, the second gives the sentence with the job's own text. The signal is connected before
    // start(), so the answer cannot be missed.
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        if (job->error() == QKeychain::EntryNotFound)
            done(std::nullopt, {});
        else if (job->error() != QKeychain::NoError)
            done(std::nullopt, keychainUnavailableText(job->errorString()));
        else
            done(job->textData(), {});
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& secret, WriteDone done) {
    auto* job = new QKeychain::WritePasswordJob(kService, this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        done(job->error() == QKeychain::NoError ? QString()
                                                : keychainUnavailableText(job->errorString()));
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, WriteDone done) {
    auto* job = new QKeychain::DeletePasswordJob(kService, this);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job*) {
        // Removing an entry that does not exist counts as success, since the wanted state is
        // reached either way.
        const bool fine =
            job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        done(fine ? QString() : keychainUnavailableText(job->errorString()));
    });
    job->start();
}

void MemorySecretStore::read(const QString& key, ReadDone done) {
    // available_ and the map are looked at when the timer fires, so a change made between the call
    // and the answer still counts.
    later(this, [this, key, done] {
        if (!available_)
            done(std::nullopt, keychainUnavailableText(QStringLiteral("no secret service")));
        else if (secrets.contains(key))
            done(secrets.value(key), {});
        else
            done(std::nullopt, {});
    });
}

void MemorySecretStore::write(const QString& key, const QString& secret, WriteDone done) {
    later(this, [this, key, secret, done] {
        if (!available_) {
            done(keychainUnavailableText(QStringLiteral("no secret service")));
            return;
        }
        secrets.insert(key, secret);
        done({});
    });
}

void MemorySecretStore::remove(const QString& key, WriteDone done) {
    later(this, [this, key, done] {
        if (!available_) {
            done(keychainUnavailableText(QStringLiteral("no secret service")));
            return;
        }
        // QMap does nothing for a key it lacks, which matches the keychain store's answer for a
        // missing entry.
        secrets.remove(key);
        done({});
    });
}

} // namespace td
