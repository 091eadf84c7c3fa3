// A first sync of a data folder of N day items (10,000 unless told) to a
// Radicale of its own, beside a plain loop of the same N PUTs to the same
// server: caldav_sync_bench [N]. Prints both times and their ratio.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/prctl.h>

#include "storage/day_file.h"
#include "sync/caldav_client.h"
#include "sync/sync_engine.h"

using namespace td;

namespace {

// The same name and password go into the server's users file, the Basic header and the accounts of
// the sync and of the loop; the name is also the first part of each calendar's path.
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench");

// Runs the event loop, sleeping between events, until done.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    QTimer tick; // so that done is asked again at least once a second
    tick.start(1000);
    while (!done()) {
        // Gives up after 30 minutes, 1,800,000 ms. The limit is looked at only between events, so
        // it too depends on the tick when the network is silent. Callers ignore the returned value
        // and test their own result instead.
        if (t.elapsed() > 30 * 60 * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Sends one MKCALENDAR and blocks in a nested event loop until the reply ends. Only status 201
// gives back the address; a refused connection has no status, reads as 0 and yields an invalid
// QUrl, which lets main call this repeatedly while the server starts.
QUrl makeCalendar(const QUrl& base, const QString& name) {
    QNetworkAccessManager network;
    // For "synced" the path is /bench/synced/. The closing slash matters: the loop later resolves
    // "<uid>.ics" against this address, and without the slash that name would replace the
    // calendar's own.
    const QUrl url = base.resolved(QUrl(QStringLiteral("/%1/%2/").arg(kUser, name)));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization",
                         "Basic " + (kUser + u':' + kPassword).toUtf8().toBase64());
    QNetworkReply* reply =
        network.sendCustomRequest(request, "MKCALENDAR",
                                  "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" "
                                  "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"/>");
    waitFor([reply] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status == 201 ? url : QUrl();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least 40 items. An argument that is no number reads as 0 and so also runs with 40, not
    // with 10,000.
    const int count = argc > 1 ? std::max(40, std::atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    // Listening on port 0 made the system pick a free port. Its number has to be read before
    // close, which also frees the port for the server.
    const quint16 port = probe.serverPort();
    probe.close();
    QFile users(dir.filePath("users"));
    if (!users.open(QIODevice::WriteOnly) || users.write((kUser + u':' + kPassword).toUtf8()) < 0)
        return 1;
    users.close();
    QFile config(dir.filePath("config"));
    // The port fills %1 first; the two paths then go in by one call, so a path that itself holds a
    // percent sign and a digit is not filled in again.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = htpasswd\n"
                                    "htpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                    "[storage]\nfilesystem_folder = %3\n"
                                    "[logging]\nlevel = warning\n")
                         .arg(port)
                         .arg(dir.filePath("users"), dir.filePath("storage"))
                         .toUtf8()) < 0)
        return 1;
    // Closing flushes the text, so the server finds a complete file when it starts.
    config.close();
    // Declared after dir and so destroyed before it: on an early return the process is killed
    // before its folder is removed.
    QProcess radicale;
    // It ends with the bench, however the bench ends.
    radicale.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    radicale.start(QStringLiteral("radicale"), {"--config", dir.filePath("config")});
    if (!radicale.waitForStarted(60000)) {
        std::fprintf(stderr, "caldav_sync_bench: radicale does not start\n");
        return 1;
    }
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    // Ready once it answers.
    QUrl first, second;
    // Each round tries to make the first calendar, and the try that succeeds ends the wait. A
    // server that has already exited ends it too, instead of using up the limit.
    waitFor([&] {
        first = makeCalendar(base, "synced");
        return first.isValid() || radicale.state() != QProcess::Running;
    });
    second = makeCalendar(base, "looped");
    if (!first.isValid() || !second.isValid()) {
        std::fprintf(stderr, "caldav_sync_bench: radicale makes no calendar\n");
        return 1;
    }

    // The data folder: days of 40 items each.
    const std::string folder = dir.filePath("folder").toStdString();
    QDir().mkpath(QString::fromStdString(folder + "/data"));
    // The last day may be shorter: 100 items give days 46000 and 46001 with 40 each and 46002 with
    // 20, whose lastRow is then 20.
    for (int k = 0; k < count; k += kDayItems) {
        DaySchedule day;
        day.date = 46000 + k / kDayItems;
        int n = 0;
        for (; n < kDayItems && k + n < count; ++n) {
            ScheduleItem& item = day.items[n];
            char times[16];
            // Quarter-hour steps, distinct within a day: n = 0 gives 01:00 AM, 23 gives 06:45 AM,
            // 24 gives 07:00 PM and 39 gives 10:45 PM.
            std::snprintf(times, sizeof times, "%02d:%02d %s", n / 4 % 12 + 1, n % 4 * 15,
                          n < 24 ? "AM" : "PM");
            item.itemTimesText = times;
            item.noteText = "Item " + std::to_string(k + n);
        }
        day.lastRow = n;
        if (!dataSave(day, folder + "/data"))
            return 1;
    }

    sync::SyncOptions options;
    options.zone = sync::systemZone();
    options.today = 46000;
    QElapsedTimer timer;
    // Started before the run is built, so its construction counts as part of the sync.
    timer.start();
    sync::SyncRun run(sync::dataFolderOf(folder), first, dav::Account{base, kUser, kPassword},
                      options);
    std::optional<sync::SyncReport> report;
    QObject::connect(&run, &sync::SyncRun::finished,
                     [&](const sync::SyncReport& r) { report = r; });
    run.start();
    waitFor([&] { return report.has_value(); });
    const double syncSeconds = timer.elapsed() / 1000.0;
    // A time for fewer than count items could not be set beside the loop, so a partial sync ends
    // the bench. An empty report means the wait ran out.
    if (!report || !report->ok || report->sent != count) {
        std::fprintf(stderr, "caldav_sync_bench: the sync did not send every item: %s\n",
                     report ? report->summary().toLocal8Bit().constData() : "no end");
        return 1;
    }

    // The same objects, PUT one after the other.
    sync::ReadResult read = sync::readCalendarObjects(sync::dataFolderOf(folder));
    sync::Sidecar sidecar = sync::loadSidecar(sync::dataFolderOf(folder));
    (void)sync::reconcile(sidecar, read.objects);
    std::vector<QByteArray> bodies;
    for (const sync::CalendarObject& o : read.objects)
        bodies.push_back(QByteArray::fromStdString(sync::objectText(o, options.zone)));
    dav::Client client(dav::Account{base, kUser, kPassword});
    timer.restart();
    int sent = 0;
    bool failed = false;
    // Each reply's callback starts the next PUT, so one request is under way at a time. The index
    // sent serves both bodies and read.objects, which must keep the same order. Everything is
    // captured by reference and has to outlive the wait below.
    std::function<void()> next = [&] {
        if (sent == int(bodies.size()))
            return;
        const QUrl url =
            second.resolved(QUrl(QString::fromStdString(read.objects[sent].uid) + ".ics"));
        client.put(url, bodies[sent], QString(), [&](const dav::Failure& f, QString) {
            if (f)
                failed = true;
            // Counts failed requests as well; after a failure no further PUT starts, and the wait
            // ends through failed.
            ++sent;
            if (!failed)
                next();
        });
    };
    next();
    waitFor([&] { return failed || sent == int(bodies.size()); });
    const double loopSeconds = timer.elapsed() / 1000.0;
    radicale.terminate();
    // Waits for the server's end so that it no longer writes to the temporary folder when dir
    // removes it.
    radicale.waitForFinished(60000);
    if (failed)
        return 1;
    std::printf("first sync of %d items: %.2f s\n", count, syncSeconds);
    std::printf("plain loop of the same %d PUTs: %.2f s\n", count, loopSeconds);
    // Above 1 the sync is the slower: 30 s beside a loop of 20 s prints 1.50.
    std::printf("ratio sync / loop: %.2f\n", syncSeconds / loopSeconds);
    return 0;
}
