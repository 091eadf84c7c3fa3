// Loading and fitting a picture as the calendar does (the hidden loader, the
// fitting into the picture box, the hand-over to the shown viewer) beside a
// plain QImage load of the same file, for the largest shipped picture and a
// 20000 x 20000 JPEG that the benchmark writes itself. Each load runs in a
// fresh process of this program, so its peak memory is its own. Prints the
// figures and their ratios; it decides nothing.
// Usage: bench_pictures [work-folder]
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pictures/picture_logic.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "window_bench_support.h"

namespace {

constexpr int kRuns = 5;
// Passed to the generator as both width and height. The name huge20000.jpg carries the same
// number, and a file of that name already in the work folder is reused, so change both together.
constexpr int kHugeSide = 20000;

// Peak resident memory of this process in kB.
long peakKb() {
    // VmHWM is a high-water mark that does not fall when memory is freed, so it can be read after
    // the picture is gone.
    return tdbench::statusKb({"VmHWM"})[0];
}

// One load in this process: "viewer", "plain" or "idle" (neither, the floor).
int measure(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);
    // Both viewers are built before the clock starts and in each mode, "idle" included, so their
    // memory is part of the floor that compare() subtracts.
    td::PictureViewer loader;
    td::PictureViewer shown;
    QElapsedTimer clock;
    clock.start();
    bool loaded = true;
    if (mode == QLatin1String("viewer")) {
        loaded = loader.loadFile(file);
        const QSize size = loader.imageSize();
        const td::PictureFit fit = td::fitCalendarPicture(size.width(), size.height());
        shown.setGeometry(td::twips(fit.left), 0, td::twips(fit.width), td::twips(fit.height));
        loader.handTo(shown);
    } else if (mode == QLatin1String("plain")) {
        // At four bytes a pixel, 20000 x 20000 needs 1.6 GB, far above the default limit of Qt 6,
        // which would refuse the load.
        QImageReader::setAllocationLimit(0); // the whole picture, however large
        const QImage image(file);
        loaded = !image.isNull();
    }
    // The plain image has gone out of scope by now, so its release is timed as well.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // run() splits this line at single spaces into seconds, peak kB and a 1 or 0 for loaded; keep
    // the order and the separators. A failed load is told by the last field, as the exit code
    // stays 0.
    std::printf("%.6f %ld %d\n", seconds, peakKb(), loaded ? 1 : 0);
    return 0;
}

struct Figures {
    double seconds = 0; // median
    long peakKb = 0;    // largest
    bool loaded = true;
};

Figures run(const QString& self, const QString& mode, const QString& file) {
    std::vector<double> times;
    Figures figures;
    for (int k = 0; k < kRuns; ++k) {
        QProcess process;
        process.start(self, {QStringLiteral("--measure"), mode, file});
        // The limit is five minutes a run. On a timeout the seconds stay 0 and the peak covers
        // just the runs before it.
        if (!process.waitForFinished(300000)) {
            std::fprintf(stderr, "bench_pictures: %s did not finish\n", qPrintable(mode));
            return figures;
        }
        // value() gives an empty array for a missing field, so a child that ends without output
        // counts as 0 s, 0 kB and not loaded.
        const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
        times.push_back(out.value(0).toDouble());
        figures.peakKb = std::max(figures.peakKb, out.value(1).toLong());
        figures.loaded = figures.loaded && out.value(2) == "1";
    }
    figures.seconds = tdbench::median(times);
    return figures;
}

QString largestShippedPicture() {
    QString largest;
    qint64 most = 0;
    for (const char* folder : {"pics", "VeyPics"}) {
        QDirIterator it(QStringLiteral(TD_RUNTIME_DIR "/") + QLatin1String(folder), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            // Asks the reader for the size alone, without decoding the pixels.
            const QSize size = QImageReader(path).size();
            // Widened before multiplying: 50000 x 50000 is 2.5 billion, too much for an int. Of
            // equal sizes the first one found stays.
            if (qint64(size.width()) * size.height() > most) {
                most = qint64(size.width()) * size.height();
                largest = path;
            }
        }
    }
    return largest;
}

void compare(const QString& self, const char* what, const QString& file, const Figures& idle) {
    const QSize size = QImageReader(file).size();
    const Figures viewer = run(self, QStringLiteral("viewer"), file);
    const Figures plain = run(self, QStringLiteral("plain"), file);
    // The floor comes off first: a peak of 512000 kB over an idle 102400 kB gives 400 MB.
    const double viewerMb = double(viewer.peakKb - idle.peakKb) / 1024.0;
    const double plainMb = double(plain.peakKb - idle.peakKb) / 1024.0;
    std::printf("%s: %s, %d x %d pixels, %.0f kB on disk\n", what,
                qPrintable(QFileInfo(file).fileName()), size.width(), size.height(),
                double(QFileInfo(file).size()) / 1e3);
    std::printf("  %-36s %10.4f s  %9.1f MB above the floor%s\n", "load and fit, as the calendar",
                viewer.seconds - idle.seconds, viewerMb, viewer.loaded ? "" : "  (not loaded)");
    std::printf("  %-36s %10.4f s  %9.1f MB above the floor%s\n", "plain QImage load",
                plain.seconds - idle.seconds, plainMb, plain.loaded ? "" : "  (not loaded)");
    // A plain load no slower than the idle run would give a zero or negative divisor, hence the
    // tiny minimum.
    const double plainSeconds = std::max(plain.seconds - idle.seconds, 1e-9);
    std::printf("  ratios calendar / plain: time %.3f, peak memory %.3f\n",
                (viewer.seconds - idle.seconds) / plainSeconds,
                plainMb > 0 ? viewerMb / plainMb : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object below, because measure() creates its own
    // QApplication and a process may hold just one.
    if (argc == 4 && QByteArray(argv[1]) == "--measure")
        return measure(argc, argv);
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(work);
    const QString huge = work + QStringLiteral("/huge20000.jpg");
    if (!QFile::exists(huge)) {
        // Waits for the generator; a failed start or a crash gives a negative result, so it also
        // ends the program here.
        const int made =
            QProcess::execute(QStringLiteral(TD_MAKE_HUGE_JPEG),
                              {huge, QString::number(kHugeSide), QString::number(kHugeSide)});
        if (made != 0) {
            std::fprintf(stderr, "bench_pictures: cannot write %s\n", qPrintable(huge));
            return 1;
        }
    }
    // Idle mode never opens the file; the path is passed because main() recognises a measuring run
    // by its exactly four arguments.
    const Figures idle = run(self, QStringLiteral("idle"), huge);
    std::printf("floor (the toolkit and two viewers): %.1f MB, %d runs each, median times\n",
                double(idle.peakKb) / 1024.0, kRuns);
    const QString shipped = largestShippedPicture();
    if (shipped.isEmpty())
        std::printf("no shipped picture in %s (build td_picture_files)\n", TD_RUNTIME_DIR);
    else
        compare(self, "largest shipped picture", shipped, idle);
    compare(self, "huge JPEG", huge, idle);
    return 0;
}
