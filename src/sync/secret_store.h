// Where the sync password is kept: the desktop's secret service through
// QtKeychain in the program, a store in memory where a test needs one. The
// password never goes to NOTE.INI, another file of the program or a log.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace td {

class SecretStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // found: the secret, or nullopt when none is kept; error: why the store
    // could not be asked (no secret service), empty otherwise.
    using ReadDone = std::function<void(std::optional<QString> found, QString error)>;
    using WriteDone = std::function<void(QString error)>;

    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& secret, WriteDone done) = 0;
    virtual void remove(const QString& key, WriteDone done) = 0;
};

// The desktop's secret service (GNOME Keyring, KWallet and the like). No
// insecure fallback: without a service, every call fails with a sentence
// that says so.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
public:
    using SecretStore::SecretStore;
    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;
};

// Kept only while the process runs; available() false plays a desktop
// without a secret service.
class MemorySecretStore : public SecretStore {
    Q_OBJECT
public:
    using SecretStore::SecretStore;
    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;
    void setAvailable(bool available) { available_ = available; }
    QMap<QString, QString> secrets;

private:
    bool available_ = true;
};

// The key of an account's password: "user@host".
QString secretKeyFor(const QString& user, const QString& serverUrl);

// The sentence shown when the secret service cannot be used.
QString keychainUnavailableText(const QString& detail);

} // namespace td
