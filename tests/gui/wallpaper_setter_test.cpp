// Tests of the wallpaper service: which way each desktop takes, and the
// argument lists of every command, a path with blanks and quotes included.
#include <QSignalSpy>
#include <QTest>

#include "platform/wallpaper_setter.h"

using td::WallpaperCommand;
using td::WallpaperWay;

// The test table stores its cells through Qt's metatype system, so the enum is declared to it
// before addColumn and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WallpaperWay)

class WallpaperSetterTest : public QObject {
    Q_OBJECT
private slots:
    void wayPerDesktop_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<WallpaperWay>("way");
        // GNOME is the second entry of a colon-separated list here, so a lookup that compared the
        // whole string would fail this row.
        QTest::newRow("GNOME") << "ubuntu:GNOME"
                               << "wayland" << WallpaperWay::gnome;
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << "xcb" << WallpaperWay::cinnamon;
        QTest::newRow("MATE") << "MATE"
                              << "xcb" << WallpaperWay::mate;
        QTest::newRow("Xfce") << "XFCE"
                              << "xcb" << WallpaperWay::xfce;
        QTest::newRow("Plasma") << "KDE"
                                << "wayland" << WallpaperWay::plasma;
        QTest::newRow("bare X") << ""
                                << "xcb" << WallpaperWay::bareX;
        // An unknown name on xcb gives the same way as an empty one; on Wayland, below, an unknown
        // name gives none.
        QTest::newRow("unknown desktop on X") << "openbox"
                                              << "xcb" << WallpaperWay::bareX;
        QTest::newRow("sway") << "sway"
                              << "wayland" << WallpaperWay::sway;
        QTest::newRow("unknown Wayland") << "weston"
                                         << "wayland" << WallpaperWay::none;
        QTest::newRow("offscreen") << ""
                                   << "offscreen" << WallpaperWay::none;
    }
    void wayPerDesktop() {
        QFETCH(QString, desktop);
        QFETCH(QString, platform);
        QFETCH(WallpaperWay, way);
        QCOMPARE(td::wallpaperWayFor(desktop, platform), way);
    }

    // The path holds blanks, both kinds of quote and a semicolon. It must stay one list element,
    // neither split nor wrapped in extra quotes.
    void commandsCarryThePathAsOneArgument() {
        const QString path = QStringLiteral("/home/a b/it's \"here\"; rm -rf ~/WP.bmp");
        // This lookup finds no program at all, yet the desktop commands below are still expected,
        // under their bare names.
        const auto none = [](const QString&) { return QString(); };
        const auto gnome = td::wallpaperCommands(WallpaperWay::gnome, path, none);
        QCOMPARE(gnome.size(), 3);
        QCOMPARE(gnome[0], (WallpaperCommand{"gsettings",
                                             {"set", "org.gnome.desktop.background",
                                              "picture-options", "centered"}}));
        // GNOME is given a URI: each blank becomes %20 and each double quote %22, while the
        // apostrophe, semicolon and tilde stay as they are.
        QCOMPARE(gnome[1].arguments.last(),
                 QStringLiteral("file:///home/a%20b/it's%20%22here%22;%20rm%20-rf%20~/WP.bmp"));
        // MATE's key takes the plain path, so nothing is percent-encoded here.
        const auto mate = td::wallpaperCommands(WallpaperWay::mate, path, none);
        QCOMPARE(mate[1],
                 (WallpaperCommand{"gsettings",
                                   {"set", "org.mate.background", "picture-filename", path}}));
        QCOMPARE(td::wallpaperCommands(WallpaperWay::sway, path, none),
                 (QList<WallpaperCommand>{{"swaymsg", {"output", "*", "bg", path, "center"}}}));
        const auto cinnamon = td::wallpaperCommands(WallpaperWay::cinnamon, path, none);
        QCOMPARE(cinnamon[0].arguments[1], QStringLiteral("org.cinnamon.desktop.background"));
    }

    void bareXTakesTheFirstToolFound() {
        const QString path = QStringLiteral("/data/WP.bmp");
        QStringList installed{"hsetroot", "xwallpaper"};
        // The list is captured by reference, so each change to it below alters what the next call
        // finds. An empty string means not installed.
        const auto find = [&](const QString& name) {
            return installed.contains(name) ? "/usr/bin/" + name : QString();
        };
        // hsetroot stands first in the list, yet xwallpaper is expected: the preference is feh,
        // xwallpaper, hsetroot, whatever the order of installation.
        QCOMPARE(td::wallpaperCommands(WallpaperWay::bareX, path, find),
                 (QList<WallpaperCommand>{{"/usr/bin/xwallpaper", {"--center", path}}}));
        installed << "feh";
        QCOMPARE(td::wallpaperCommands(WallpaperWay::bareX, path, find),
                 (QList<WallpaperCommand>{{"/usr/bin/feh", {"--bg-center", path}}}));
        installed = {"hsetroot"};
        QCOMPARE(td::wallpaperCommands(WallpaperWay::bareX, path, find),
                 (QList<WallpaperCommand>{{"/usr/bin/hsetroot", {"-center", path}}}));
        installed.clear();
        QVERIFY(td::wallpaperCommands(WallpaperWay::bareX, path, find).isEmpty());
    }

    void xfceSetsEveryBackdrop() {
        const QString list =
            QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image\n"
                           "/backdrop/screen0/monitor0/workspace0/image-style\n"
                           "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"
                           "/desktop-icons/style\n");
        // Two backdrops, each with a style and an image, make four commands. The HDMI-1 backdrop
        // lists only last-image, so one command per listed backdrop property would give three; the
        // desktop-icons line adds none.
        const auto commands = td::xfceWallpaperCommands(list, QStringLiteral("/d/WP.bmp"));
        QCOMPARE(commands.size(), 4);
        QCOMPARE(commands[0].arguments,
                 (QStringList{"-c", "xfce4-desktop", "-p",
                              "/backdrop/screen0/monitor0/workspace0/image-style", "-s", "1"}));
        QCOMPARE(commands[3].arguments,
                 (QStringList{"-c", "xfce4-desktop", "-p",
                              "/backdrop/screen0/monitorHDMI-1/workspace1/last-image", "-s",
                              "/d/WP.bmp"}));
    }

    void plasmaScriptQuotesThePath() {
        // The path ends up as a file URL inside a double-quoted script string. The double quote
        // turns into %22 and the backslash into %5C, so neither can end or escape that string; the
        // apostrophe may stay.
        const QString script = td::plasmaWallpaperScript(QStringLiteral("/x/a'b\"c\\d.bmp"));
        QVERIFY2(
            script.contains(QStringLiteral("writeConfig('Image', \"file:///x/a'b%22c%5Cd.bmp\")")),
            qPrintable(script));
        QVERIFY(script.contains(QStringLiteral("'FillMode', 6")));
    }

    void noWayIsQuiet() {
        // Offscreen: no desktop and no X server, so nothing is started.
        td::WallpaperSetter setter;
        // The spy is connected before set, so a report sent during the call itself is counted too.
        QSignalSpy finished(&setter, &td::WallpaperSetter::finished);
        // The test sets neither desktop nor platform, so the result rests on the environment it
        // runs in; with a portal that accepts, the way would read "portal".
        setter.set(QStringLiteral("/nowhere/WP.bmp"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("none"));
    }
};

QTEST_MAIN(WallpaperSetterTest)
#include "wallpaper_setter_test.moc"
