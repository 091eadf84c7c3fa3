// The wallpaper through the desktop portal, on a bus of the test's own with a
// portal that records what it is asked and answers as a desktop would: at
// once, after the call's reply, or with an error where it offers no
// wallpaper. Only its Response tells whether the picture was laid.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/wallpaper_setter.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");

// The portal's Wallpaper interface. Response comes on the request's path from
// the caller's name and handle_token, after the reply (as real portals
// answer once the user or the desktop has), or with an error when the portal
// offers no wallpaper.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
public:
    FakePortal() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal")) {
        registered_ = bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                          QDBusConnection::ExportAllSlots) &&
                      bus_.registerService(kService);
    }
    ~FakePortal() override {
        bus_.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }
    bool registered() const { return registered_; }

    // What it answers: a Response code, or no wallpaper at all.
    int response = 0;
    bool offersWallpaper = true;
    QStringList uris;
    QVariantMap lastOptions;

public slots:
    QDBusObjectPath SetWallpaperURI(const QString&, const QString& uri,
                                    const QVariantMap& options) {
        if (!offersWallpaper) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no wallpaper here"));
            return {};
        }
        uris << uri;
        lastOptions = options;
        QString caller = message().service();
        caller.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(caller, options.value(QStringLiteral("handle_token")).toString());
        const uint code = uint(response);
        QTimer::singleShot(0, this, [this, path, code] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << code << QVariantMap();
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

} // namespace

class WallpaperPortalTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // No desktop of a known name: without the portal there is no way.
        qputenv("XDG_CURRENT_DESKTOP", "");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void portalAnswerDecides_data() {
        QTest::addColumn<bool>("offers");
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("done");
        QTest::newRow("laid") << true << 0 << "portal" << true;
        QTest::newRow("the user said no") << true << 1 << "portal" << false;
        // The desktop's own way comes next; offscreen there is none.
        QTest::newRow("the portal failed") << true << 2 << "none" << false;
        QTest::newRow("no wallpaper portal") << false << 0 << "none" << false;
    }
    void portalAnswerDecides() {
        QFETCH(bool, offers);
        QFETCH(int, response);
        QFETCH(QString, way);
        QFETCH(bool, done);
        FakePortal portal;
        QVERIFY(portal.registered());
        portal.offersWallpaper = offers;
        portal.response = response;
        td::WallpaperSetter setter;
        QSignalSpy finished(&setter, &td::WallpaperSetter::finished);
        setter.set(QStringLiteral("/pictures/a b/WP.bmp"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), way);
        QCOMPARE(finished.at(0).at(1).toBool(), done);
        if (offers) {
            QCOMPARE(portal.uris, QStringList{QStringLiteral("file:///pictures/a%20b/WP.bmp")});
            QCOMPARE(portal.lastOptions.value(QStringLiteral("set-on")).toString(),
                     QStringLiteral("background"));
            QCOMPARE(portal.lastOptions.value(QStringLiteral("show-preview")).toBool(), false);
        }
        // One answer, one report.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_MAIN(WallpaperPortalTest)
#include "wallpaper_portal_test.moc"
