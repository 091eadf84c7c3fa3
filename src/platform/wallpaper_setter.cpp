// The desktop's wallpaper.
#include "platform/wallpaper_setter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace td {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

// Asks the session bus whether the name has an owner right now, and waits for the answer. No bus
// or a failed query counts as no, and so does a service that could be started on demand but is not
// running.
bool serviceAnswers(const QString& service) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(service);
    return registered.isValid() && registered.value();
}

QString fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

// The names form a colon-separated list, and the first known one decides, whatever its case.
// "ubuntu:GNOME" gives gnome at its first name; "Other:KDE" passes over the unknown one and gives
// plasma. A known desktop wins over the platform, so Xfce on an X server is xfce and not bareX.
WallpaperWay wallpaperWayFor(const QString& desktopNames, const QString& platformName) {
    for (const QString& name : desktopNames.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("gnome") || name == QLatin1String("unity") ||
            name == QLatin1String("ubuntu") || name == QLatin1String("budgie") ||
            name == QLatin1String("pantheon"))
            return WallpaperWay::gnome;
        if (name == QLatin1String("x-cinnamon") || name == QLatin1String("cinnamon"))
            return WallpaperWay::cinnamon;
        if (name == QLatin1String("mate"))
            return WallpaperWay::mate;
        if (name == QLatin1String("xfce"))
            return WallpaperWay::xfce;
        if (name == QLatin1String("kde"))
            return WallpaperWay::plasma;
        if (name == QLatin1String("sway"))
            return WallpaperWay::sway;
    }
    if (platformName == QLatin1String("xcb"))
        return WallpaperWay::bareX;
    return WallpaperWay::none;
}

// Only builds the commands and runs nothing; they are meant to run in list order. findProgram is
// asked for bareX alone, the other ways name their program directly. An empty list means that this
// way has no command to offer here.
QList<WallpaperCommand> wallpaperCommands(WallpaperWay way, const QString& path,
                                          const ProgramFinder& findProgram) {
    const QString gsettings = QStringLiteral("gsettings");
    const QString set = QStringLiteral("set");
    const QString centred = QStringLiteral("centered");
    switch (way) {
    case WallpaperWay::gnome: {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        // The style goes before the picture, so the new picture is centred from the moment it
        // appears.
        return {{gsettings, {set, schema, QStringLiteral("picture-options"), centred}},
                {gsettings, {set, schema, QStringLiteral("picture-uri"), fileUrl(path)}},
                // Only newer GNOME has the dark variant; an older one refuses the key.
                {gsettings, {set, schema, QStringLiteral("picture-uri-dark"), fileUrl(path)}}};
    }
    case WallpaperWay::cinnamon: {
        const QString schema = QStringLiteral("org.cinnamon.desktop.background");
        return {{gsettings, {set, schema, QStringLiteral("picture-options"), centred}},
                {gsettings, {set, schema, QStringLiteral("picture-uri"), fileUrl(path)}}};
    }
    case WallpaperWay::mate: {
        const QString schema = QStringLiteral("org.mate.background");
        // This key takes a plain path, where the GNOME and Cinnamon keys take a file address.
        return {{gsettings, {set, schema, QStringLiteral("picture-options"), centred}},
                {gsettings, {set, schema, QStringLiteral("picture-filename"), path}}};
    }
    case WallpaperWay::sway:
        // swaymsg hands the picture to sway's own background helper.
        return {{QStringLiteral("swaymsg"),
                 {QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"), path,
                  QStringLiteral("center")}}};
    case WallpaperWay::bareX: {
        // Tried in this order, and the first one found is used alone. With xwallpaper and hsetroot
        // installed but no feh, the result is a single xwallpaper command.
        const std::array<std::pair<const char*, const char*>, 3> tools{
            {{"feh", "--bg-center"}, {"xwallpaper", "--center"}, {"hsetroot", "-center"}}};
        for (const auto& [name, option] : tools) {
            const QString program = findProgram(QString::fromLatin1(name));
            if (!program.isEmpty())
                return {{program, {QString::fromLatin1(option), path}}};
        }
        return {};
    }
    // Neither desktop can be served by a fixed command: Xfce needs its property list first
    // (xfceWallpaperCommands), and Plasma takes a script over D-Bus.
    case WallpaperWay::xfce:
    case WallpaperWay::plasma:
    case WallpaperWay::none:
        break;
    }
    return {};
}

// Expects one property name per line and makes two commands for each backdrop that has a picture,
// style first. "/backdrop/screen0/monitor0/workspace0/last-image" sets
// "/backdrop/screen0/monitor0/workspace0/image-style" to 1 and then the property itself to path.
// Other lines are passed over, so a list without backdrops gives no commands.
QList<WallpaperCommand> xfceWallpaperCommands(const QString& propertyList, const QString& path) {
    // Group 1 is the backdrop without its last part, from which the style's name is built; the
    // whole match is the picture's own property.
    static const QRegularExpression backdrop(QStringLiteral("^(/backdrop/\\S+)/last-image$"));
    const QString query = QStringLiteral("xfconf-query");
    const QStringList channel{QStringLiteral("-c"), QStringLiteral("xfce4-desktop")};
    QList<WallpaperCommand> commands;
    for (const QString& line : propertyList.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = backdrop.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        // Image style 1 is "Centered".
        commands.append(
            {query, channel + QStringList{QStringLiteral("-p"), match.captured(1) + "/image-style",
                                          QStringLiteral("-s"), QStringLiteral("1")}});
        commands.append({query, channel + QStringList{QStringLiteral("-p"), match.captured(0),
                                                      QStringLiteral("-s"), path}});
    }
    return commands;
}

QString plasmaWallpaperScript(const QString& path) {
    // The file's address as a script string, quoted and escaped whatever it holds.
    QString literal =
        QString::fromUtf8(QJsonDocument(QJsonArray{fileUrl(path)}).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    // The address is put in by one arg() call. Escapes such as %20 inside it would be taken for
    // placeholders by a second call chained after it.
    return QStringLiteral("var all = desktops();"
                          "for (var i = 0; i < all.length; i++) {"
                          " var d = all[i];"
                          " d.wallpaperPlugin = 'org.kde.image';"
                          " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                          " d.writeConfig('Image', %1);"
                          // 6 is the image plugin's "Centered".
                          " d.writeConfig('FillMode', 6);"
                          "}")
        .arg(literal);
}

WallpaperSetter::WallpaperSetter(QObject* parent) : QObject(parent) {}

WallpaperSetter::~WallpaperSetter() {
    listenToRequest(requestPath_, false);
}

// Tries the desktop portal first and falls back on the desktop's own setting. The outcome comes
// through finished(), which can be emitted before this returns, for example on an unknown desktop
// without a portal, so connect to it beforehand.
void WallpaperSetter::set(const QString& path) {
    listenToRequest(requestPath_, false);
    path_ = path;
    // Worked out even when the portal is tried, because the fallback needs it later, as it needs
    // path_.
    way_ = wallpaperWayFor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                           QGuiApplication::platformName());
    // On a bare X server the root-window tools come first: a portal there
    // would hand the picture to a desktop that is not running.
    if (way_ == WallpaperWay::bareX || !serviceAnswers(kPortalService)) {
        useDesktopSetting();
        return;
    }
    // The request's answer comes as a signal on a path the portal makes from
    // the caller's bus name and a token of its choice; it is listened to
    // before the call, so that an answer quicker than the call's reply counts.
    static unsigned requests = 0;
    // The counter is shared by all setters in the process, so no two requests get the same token
    // and with it the same path.
    const QString token = QStringLiteral("tallyday_wallpaper_%1").arg(++requests);
    QString sender = QDBusConnection::sessionBus().baseService();
    // A bus name such as ":1.42" loses its colon and has its dot replaced, giving "1_42". The
    // first request's path then ends in "1_42/tallyday_wallpaper_1".
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    listenToRequest(
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token), true);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperURI"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), QStringLiteral("background")}};
    // The order is fixed by the portal's method: parent window, address, options.
    call << QString() << fileUrl(path) << options;
    // The call does not block the event loop. The watcher is a child of this object, so a reply
    // after its destruction reaches nobody.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                if (requestPath_.isEmpty())
                    return; // answered already, or another picture asked for since
                const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                if (reply.isError()) {
                    // No wallpaper portal here (sway's has none): the desktop's own way.
                    listenToRequest(requestPath_, false);
                    useDesktopSetting();
                    return;
                }
                // An older portal names a request path of its own.
                if (const QString path = reply.value().path(); path != requestPath_) {
                    // The old path has to be dropped first: listening to the new one overwrites
                    // requestPath_, and the old subscription could no longer be named.
                    listenToRequest(requestPath_, false);
                    listenToRequest(path, true);
                }
            });
}

// requestPath_ holds the path listened to, and is empty when no answer is awaited. An empty path
// is ignored, so callers can switch off without asking first. Switching on does not end an earlier
// subscription; that is up to the caller.
void WallpaperSetter::listenToRequest(const QString& path, bool on) {
    if (path.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString interface = QStringLiteral("org.freedesktop.portal.Request");
    const QString member = QStringLiteral("Response");
    if (on) {
        requestPath_ = path;
        // The slot is found by its text at run time, so renaming onPortalResponse or changing its
        // parameters breaks this without a compile error.
        bus.connect(kPortalService, path, interface, member, this,
                    SLOT(onPortalResponse(uint, QVariantMap)));
    } else {
        bus.disconnect(kPortalService, path, interface, member, this,
                       SLOT(onPortalResponse(uint, QVariantMap)));
        // Callers pass requestPath_ itself as path, so clearing it empties path too. Nothing may
        // use path after this.
        if (requestPath_ == path)
            requestPath_.clear();
    }
}

// Listening ends before anything is emitted, so one request is answered once and a receiver may
// call set() again at once. Codes other than 0 and 1 mean that the portal ended the request some
// other way, and the desktop's own setting gets its turn.
void WallpaperSetter::onPortalResponse(uint response, const QVariantMap&) {
    listenToRequest(requestPath_, false);
    if (response == 0)
        emit finished(QStringLiteral("portal"), true);
    else if (response == 1)
        emit finished(QStringLiteral("portal"), false); // the user said no
    else
        useDesktopSetting();
}

// Uses the way_ and path_ that set() stored. Every branch leads to finished() with the name of the
// way: after the processes or the D-Bus reply, or at once when there is nothing to run.
void WallpaperSetter::useDesktopSetting() {
    const auto find = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    switch (way_) {
    case WallpaperWay::gnome:
        runCommands(wallpaperCommands(way_, path_, find), QStringLiteral("gnome"));
        return;
    case WallpaperWay::cinnamon:
        runCommands(wallpaperCommands(way_, path_, find), QStringLiteral("cinnamon"));
        return;
    case WallpaperWay::mate:
        runCommands(wallpaperCommands(way_, path_, find), QStringLiteral("mate"));
        return;
    case WallpaperWay::plasma:
        setThroughPlasma();
        return;
    case WallpaperWay::sway:
        runCommands(wallpaperCommands(way_, path_, find), QStringLiteral("sway"));
        return;
    case WallpaperWay::xfce: {
        auto* list = new QProcess(this);
        // The exit code is not looked at: a listing that printed no backdrops gives no commands,
        // which runCommands reports as a failure.
        connect(list, &QProcess::finished, this, [this, list] {
            list->deleteLater();
            runCommands(
                xfceWallpaperCommands(QString::fromLocal8Bit(list->readAllStandardOutput()), path_),
                QStringLiteral("xfce"));
        });
        // A program that cannot start never emits finished, so that case is reported here. After a
        // crash both signals come, and the finished handler deals with it.
        connect(list, &QProcess::errorOccurred, this, [this, list](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            list->deleteLater();
            emit finished(QStringLiteral("xfce"), false);
        });
        list->start(QStringLiteral("xfconf-query"),
                    {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
        return;
    }
    case WallpaperWay::bareX:
        runCommands(wallpaperCommands(way_, path_, find), QStringLiteral("bareX"));
        return;
    case WallpaperWay::none:
        break;
    }
    emit finished(QStringLiteral("none"), false);
}

// Success here means that the shell answered the call without an error.
void WallpaperSetter::setThroughPlasma() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << plasmaWallpaperScript(path_);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                emit finished(QStringLiteral("plasma"), !watcher->isError());
            });
}

// Runs the commands one after another: each takes the first from the list, and its finished
// handler calls this again with the rest. Three commands run with 2, 1 and then 0 left, and the
// last one's result is emitted. A nonzero exit before that does not stop the list, but a program
// that cannot start ends it with a failure.
void WallpaperSetter::runCommands(QList<WallpaperCommand> commands, const QString& way) {
    if (commands.isEmpty()) {
        emit finished(way, false);
        return;
    }
    const WallpaperCommand command = commands.takeFirst();
    auto* process = new QProcess(this);
    // What the tool writes to its error output appears on the program's own.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::finished, this,
            [this, process, commands, way](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                // The exit code means something only after a normal exit, so a crash is ruled out
                // as well.
                const bool ok = status == QProcess::NormalExit && code == 0;
                if (commands.isEmpty())
                    emit finished(way, ok);
                else
                    runCommands(commands, way);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, way](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                emit finished(way, false);
            });
    // The arguments go to the program as a list without a shell, so spaces in the path and the "*"
    // for sway need no quoting.
    process->start(command.program, command.arguments);
}

} // namespace td
