// Laying a picture on the desktop as its wallpaper, centred: through the
// desktop portal (org.freedesktop.portal.Wallpaper, which Wayland desktops
// offer) where one answers, else through the running desktop's own setting
// (GNOME, Cinnamon, MATE, Xfce, KDE Plasma, sway), else with a root-window
// tool on a bare X server (feh, xwallpaper, hsetroot). Every command is
// started with an argument list, never through a shell. Where no way exists
// or the way fails, finished says so and the caller tells the user.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace td {

// The ways a wallpaper can be set, one backend each.
enum class WallpaperWay { gnome, cinnamon, mate, xfce, plasma, sway, bareX, none };

struct WallpaperCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const WallpaperCommand&, const WallpaperCommand&) = default;
};

// The desktop's own way, from its names (XDG_CURRENT_DESKTOP, a list
// separated by ":") and the windowing platform (QGuiApplication::platformName()):
// a named desktop's setting, else the root window on X11, else none.
WallpaperWay wallpaperWayFor(const QString& desktopNames, const QString& platformName);

// The commands of the gsettings ways, of sway (swaymsg, every output) and of
// the bare X server (the first of feh, xwallpaper and hsetroot that
// findProgram finds; none when none is).
using ProgramFinder = std::function<QString(const QString& name)>;
QList<WallpaperCommand> wallpaperCommands(WallpaperWay way, const QString& path,
                                          const ProgramFinder& findProgram);
// Xfce: the commands that set every backdrop xfconf-query lists (one
// property a line) to the picture, centred.
QList<WallpaperCommand> xfceWallpaperCommands(const QString& propertyList, const QString& path);
// KDE Plasma: the desktop script that sets every desktop's picture, centred.
QString plasmaWallpaperScript(const QString& path);

class WallpaperSetter : public QObject {
    Q_OBJECT
public:
    explicit WallpaperSetter(QObject* parent = nullptr);
    ~WallpaperSetter() override;

    // Starts laying the picture on the desktop and returns at once. The
    // portal comes first, except on a bare X server; its answer is the
    // request's Response: 0 is done, 1 (the user said no) ends there, any
    // other answer or an error turns to the desktop's own setting.
    void set(const QString& path);

signals:
    // The last step has run: way is the backend used ("portal", "gnome", ...,
    // "bareX", or "none"), done whether it said it succeeded.
    void finished(const QString& way, bool done);

private slots:
    // A slot by name: the bus delivers its signals only to those.
    void onPortalResponse(uint response, const QVariantMap& results);

private:
    void useDesktopSetting();
    void runCommands(QList<WallpaperCommand> commands, const QString& way);
    void setThroughPlasma();
    void listenToRequest(const QString& path, bool on);

    QString path_;
    WallpaperWay way_ = WallpaperWay::none;
    QString requestPath_; // the portal's request awaited; empty when none
};

} // namespace td
