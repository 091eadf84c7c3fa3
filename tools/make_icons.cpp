// make_icons SVG FOLDER SIZE...: the program's icon drawn from its SVG at each
// size, as FOLDER/SIZExSIZE/apps/org.tallyday.Tallyday.png (the hicolor
// theme's layout), for the desktop's menus and software centres.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once, then renders it afresh into a transparent image for each size argument. The
// first failure ends the run, and icons already written for earlier sizes stay on disk. Exit code
// 64 stands for bad arguments, 1 for an unreadable SVG or a failed write.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: make_icons SVG FOLDER SIZE...\n", stderr);
        return 64;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so the range test below turns away words as
        // well.
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "make_icons: no size: %s\n", argv[i]);
            return 64;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // One arg(size) fills both %2 marks: 48 gives 48x48/apps.
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = folder + QStringLiteral("/org.tallyday.Tallyday.png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
