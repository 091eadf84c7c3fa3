// Two-way CalDAV sync against a real Radicale on a loopback port, two data
// folders playing two machines, and a fake server that fails.
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/window_hub.h"
#include "platform/message_box.h"
#include "platform/widgets/controls3d.h"
#include "storage/day_file.h"
#include "support/gui_support.h"
#include "support/program_folder.h"
#include "support/test_clock.h"
#include "sync/caldav_client.h"
#include "sync/frm_sync.h"
#include "sync/ical_transfer.h"
#include "sync/multistatus.h"
#include "sync/secret_store.h"
#include "sync/sync_engine.h"
#include "sync/sync_service.h"
#include "sync/sync_settings.h"
#include "todo/todo_files.h"

using namespace td;

namespace {

// Serial 46010 is 19 December 2025. The dates in the iCalendar texts below depend on it: Planning
// starts on the 19th, which is kDay, and Standup on the 20th, which is kDay + 1.
constexpr int kDay = 46010;   // a weekday in December 2025
// In milliseconds, and for a single wait: a step that waits several times can take longer in
// total.
constexpr int kWait = 120000; // generous: a loaded two-core machine

// The name is also the first part of each calendar's path, because the owner_only rights let a
// user write only below a folder of his own name.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("wonder land");

// A server the test starts ends with it, even when the test is stopped
// half-way (a time-out of ctest).
void endsWithTheTest(QProcess& process) {
    // The modifier runs in the child between fork and exec, so it must be set before start(). The
    // death signal survives the exec: when the test's thread ends, the kernel sends the server
    // SIGTERM.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A Radicale of the test's own: a free loopback port, a storage folder and a
// password file in a temporary folder; stopped by its process at the end.
class Radicale {
public:
    // Writes the password file and the configuration, starts the server and returns once it takes
    // connections. It can be called again after stop(): the port and the storage folder are kept,
    // so calendars made earlier are still there under the same addresses.
    bool start(QString* why) {
        // The port is chosen on the first start only. A new one after a restart would make the
        // addresses the tests already hold useless.
        if (port_ == 0) {
            QTcpServer probe;
            // Port 0 lets the system pick a free one. The probe closes at the end of this block,
            // which frees the port for Radicale before it starts.
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                *why = QStringLiteral("no free port");
                return false;
            }
            port_ = probe.serverPort();
        }
        // One line, "alice:wonder land", in the plain form the configuration below names.
        QFile users(dir_.filePath("users"));
        if (!users.open(QIODevice::WriteOnly) ||
            users.write((kUser + u':' + kPassword + u'\n').toUtf8()) < 0)
            return false;
        // Closing writes the buffered line to disk before the server reads the file.
        users.close();
        // The port is filled in first and the two paths together in a second step, so a percent
        // sign in one path cannot be taken for the place of the other. The level info is needed
        // for the ready line that the loop below waits for.
        const QString config = QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                              "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                              "htpasswd_encryption = plain\n"
                                              "[rights]\ntype = owner_only\n"
                                              "[storage]\nfilesystem_folder = %3\n"
                                              "[logging]\nlevel = info\n")
                                   .arg(port_)
                                   .arg(dir_.filePath("users"), dir_.filePath("storage"));
        QFile file(dir_.filePath("config"));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return false;
        file.close();
        // Radicale logs to standard error. Merged into standard output, the log can be read with
        // readAll() below, and nothing is left in a channel nobody reads.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        endsWithTheTest(process_);
        process_.start(QStringLiteral(TD_RADICALE), {"--config", dir_.filePath("config")});
        if (!process_.waitForStarted(kWait)) {
            *why = QStringLiteral("radicale did not start: ") + process_.errorString();
            return false;
        }
        // Ready when it says so.
        QByteArray said;
        // The log arrives in pieces, so it is collected and searched as a whole; the ready line
        // may be split between two reads.
        while (!said.contains("Radicale server ready")) {
            // Also false when the server ends early, for example over a bad configuration. The log
            // so far then goes into the reason.
            if (!process_.waitForReadyRead(kWait)) {
                *why = QStringLiteral("radicale never became ready: ") + QString::fromUtf8(said);
                return false;
            }
            said += process_.readAll();
        }
        return true;
    }
    // Asks the server to end with SIGTERM and kills it only if it does not. Calling it on a
    // stopped server does nothing, so the destructor may follow an explicit stop().
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(kWait)) {
            process_.kill();
            process_.waitForFinished(kWait);
        }
    }
    ~Radicale() { stop(); }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)); }

private:
    // Declared before the process, so it is destroyed after it: the folder goes once the server no
    // longer uses it.
    QTemporaryDir dir_;
    QProcess process_;
    // Zero until the first start has chosen a port.
    quint16 port_ = 0;
};

// A fake server of one failing mode, on the port it prints.
class FakeServer {
public:
    // With tls, it speaks https with a certificate no system trusts.
    bool start(const QString& mode, bool tls = false) {
        // Kept for collection(), which needs it to choose between http and https.
        tls_ = tls;
        // The script gets the mode as its first argument and, for https, the certificate and key
        // files after it.
        QStringList args{QStringLiteral(TD_FAKE_DAV_SERVER), mode};
        if (tls)
            args << QStringLiteral(TD_FAKE_DAV_CERT) << QStringLiteral(TD_FAKE_DAV_KEY);
        endsWithTheTest(process_);
        process_.start(QStringLiteral(TD_PYTHON3), args);
        if (!process_.waitForStarted(kWait))
            return false;
        // Waits for a whole line, not just for some output, so a port number cannot be read half.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kWait))
                return false;
        // Text that is no number gives 0, and start() then reports a failure.
        port_ = process_.readLine().trimmed().toInt();
        return port_ > 0;
    }
    ~FakeServer() {
        // Killed outright, without a request to end first, so a server in the middle of a hanging
        // or endless answer stops too.
        process_.kill();
        process_.waitForFinished(kWait);
    }
    QUrl collection() const {
        return QUrl(
            QStringLiteral("%1://127.0.0.1:%2/cal/").arg(tls_ ? "https" : "http").arg(port_));
    }

private:
    bool tls_ = false;
    QProcess process_;
    int port_ = 0;
};

// A machine: a data folder of its own.
struct Machine {
    // Holds the data folder and, beside it, the sync's own state. The folder goes with the
    // Machine, so each test starts from empty ones.
    QTemporaryDir dir;
    // The day files live in "data", which must exist before the first save.
    Machine() { QDir(dir.path()).mkpath("data"); }
    std::string app() const { return dir.path().toStdString(); }
    std::string data() const { return app() + "/data"; }
};

// Reads the file anew at each call, so the tests see what a sync left on disk and not a copy in
// memory.
DaySchedule dayOf(const Machine& m, int date = kDay) {
    DaySchedule day;
    dataGet(day, m.data(), date);
    return day;
}

QString trimmed(const std::string& s) {
    // Drops white space around the text, so padding in the stored fields does not disturb a
    // comparison.
    return QString::fromStdString(s).trimmed();
}

// The items a day file read back holds: its first lastRow slots.
int itemCount(const DaySchedule& day) {
    // lastRow serves as a count: 2 means items[0] and items[1]. A negative value counts as no
    // items, so the first one added goes to slot 0.
    return std::max(day.lastRow, 0);
}

// The notes of a day, in row order, as the calendar shows them.
QStringList notes(const Machine& m, int date = kDay) {
    const DaySchedule day = dayOf(m, date);
    QStringList out;
    for (int r = 0; r < itemCount(day); ++r)
        out << trimmed(day.items[r].noteText);
    return out;
}

// Edits as the calendar makes them: the day read, changed, saved.
void addItem(const Machine& m, const std::string& times, const std::string& note,
             bool alarm = false, int date = kDay) {
    // The new item goes into the first free slot: with one item present that is items[1], and
    // lastRow becomes 2. The slot is picked before lastRow changes, since itemCount() depends on
    // it.
    DaySchedule day = dayOf(m, date);
    ScheduleItem& item = day.items[itemCount(day)];
    day.lastRow = itemCount(day) + 1;
    item.itemTimesText = times;
    item.noteText = note;
    if (alarm) {
        // The alarm flag is stored as -1 for on, the value the alarm table is checked against
        // further down.
        item.alarmOn = -1;
        // The first eight characters are the start time, as in "09:30 AM", so the alarm is set for
        // the item's start.
        item.alarmTimeText = times.substr(0, 8);
        item.alarmAdjust = 15;
    }
    // A failure here marks the test as failed but only leaves this helper; the calling test goes
    // on.
    QVERIFY(dataSave(day, m.data()));
}

// Changes the first item whose trimmed note equals the old one and leaves its times alone. A
// missing item fails the test, so a wrong note in a test cannot pass as an edit.
void setNote(const Machine& m, const QString& oldNote, const std::string& note) {
    DaySchedule day = dayOf(m);
    for (int r = 0; r < itemCount(day); ++r)
        if (trimmed(day.items[r].noteText) == oldNote) {
            day.items[r].noteText = note;
            QVERIFY(dataSave(day, m.data()));
            return;
        }
    QFAIL(qPrintable("no item " + oldNote));
}

void removeItem(const Machine& m, const QString& note) {
    DaySchedule day = dayOf(m);
    for (int r = 0; r < itemCount(day); ++r)
        if (trimmed(day.items[r].noteText) == note) {
            // Moves the later items down by one, so the rows in use stay without a gap.
            for (int k = r; k + 1 < itemCount(day); ++k)
                day.items[k] = day.items[k + 1];
            // Lowers the count and blanks the slot that became free. With two items and the first
            // removed, items[0] holds the second, lastRow is 1 and items[1] is empty.
            day.items[--day.lastRow] = ScheduleItem{};
            QVERIFY(dataSave(day, m.data()));
            return;
        }
    QFAIL(qPrintable("no item " + note));
}

// Every file of a folder, by its path, with its bytes.
QMap<QString, QByteArray> snapshot(const Machine& m) {
    // Hidden files are read as well, and the sync's state file lies in this folder, so equal
    // snapshots mean that the state did not change either. The keys are full paths, so two
    // machines' snapshots cannot be compared with each other.
    QMap<QString, QByteArray> files;
    QDirIterator it(m.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(f.fileName(), f.readAll());
    }
    return files;
}

// Runs one sync directly through SyncRun, without the window, the timer or the secret store, and
// waits for its report in the event loop.
sync::SyncReport runSync(const Machine& m, const QUrl& collection,
                         const QString& password = kPassword, int timeoutMs = 60000) {
    sync::SyncOptions options;
    // A fixed zone keeps the times independent of the computer's own setting and matches the TZID
    // in the imported events.
    options.zone = sync::LocalZone{"Europe/Berlin"};
    // Today is taken as 30 days before kDay, so the test's items lie in the future whatever the
    // real date is.
    options.today = kDay - 30;
    options.timeoutMs = timeoutMs;
    sync::SyncRun run(sync::dataFolderOf(m.app()), collection,
                      dav::Account{collection, kUser, password}, options);
    std::optional<sync::SyncReport> report;
    // Connected before start(), so a run that ends at once, such as one with a refused address, is
    // not missed.
    QObject::connect(&run, &sync::SyncRun::finished,
                     [&](const sync::SyncReport& r) { report = r; });
    run.start();
    // Waits up to 180 seconds, longer than the 60 seconds a request gets by default, so a
    // request's own time-out is reported before this one ends the wait.
    if (!QTest::qWaitFor([&] { return report.has_value(); }, kWait + 60000))
        return {};
    return *report;
}

// MKCALENDAR of a fresh collection of the user's.
QUrl makeCalendar(const QUrl& base, const QString& name) {
    QNetworkAccessManager network;
    const QUrl url = base.resolved(QUrl(QStringLiteral("/%1/%2/").arg(kUser, name)));
    QNetworkRequest request(url);
    // The credentials go with the first request, as user:password in Base64, so no challenge from
    // the server has to be answered.
    request.setRawHeader("Authorization",
                         "Basic " + (kUser + u':' + kPassword).toUtf8().toBase64());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml");
    QNetworkReply* reply = network.sendCustomRequest(
        request, "MKCALENDAR",
        "<?xml version=\"1.0\"?><C:mkcalendar xmlns:D=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>" +
            name.toUtf8() + "</D:displayname></D:prop></D:set></C:mkcalendar>");
    QSignalSpy done(reply, &QNetworkReply::finished);
    // The reply is checked first, because a wait on a signal that has already been sent would run
    // until its time-out.
    if (!reply->isFinished() && !done.wait(kWait))
        return {};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    // 201 Created is the answer to a calendar really made. Anything else gives an empty address,
    // which isValid() tells apart.
    return status == 201 ? url : QUrl();
}

// Another program's event under a UID with "@" in it, imported into m:
// "Standup" at 9 the day after kDay. False when the import failed.
bool importStandup(const Machine& m) {
    const QString ics = m.dir.filePath("standup.ics");
    // The event starts on 20 December 2025 at nine in the zone given to the import below, so no
    // conversion moves it to another hour or day.
    tdtest::writeBytes(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:standup@example.org\r\n"
                            "DTSTAMP:20251201T000000Z\r\n"
                            "DTSTART;TZID=Europe/Berlin:20251220T090000\r\n"
                            "SUMMARY:Standup\r\nDESCRIPTION:Standup\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n");
    return sync::importCalendar(sync::dataFolderOf(m.app()), ics.toStdString(),
                                sync::LocalZone{"Europe/Berlin"}, kDay - 30, 0)
        .ok;
}

// A sync of m that sends one object up, then two more that find nothing to
// do either way: the object sent stays the same one.
void sendsOneThenRests(const Machine& m, const QUrl& cal) {
    auto r = runSync(m, cal);
    QVERIFY2(r.ok, qPrintable(r.summary()));
    QCOMPARE(r.sent, 1);
    // Two quiet rounds, so the state left by a sync that sent something and the state left by one
    // that did nothing are both tried.
    for (int round = 0; round < 2; ++round) {
        r = runSync(m, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // An object taken for gone and new would show here as a removal together with something
        // sent or received.
        QCOMPARE(r.sent + r.received + r.removedHere + r.removedThere, 0);
    }
}

} // namespace

// One Radicale serves the whole class, started in initTestCase and stopped in cleanupTestCase.
// Tests that need it make a calendar of their own, so items of one do not reach another. A test
// that stops the server has to start it again, because the slots run one after another on the same
// one. Failures Radicale cannot be made to show come from a FakeServer.
class CalDavSyncTest : public QObject {
    Q_OBJECT

    Radicale radicale_;
    // Counts the calendars made so far, so it is also the number in the latest one's name; two
    // tests build the expected display name from it.
    int calendars_ = 0;

    // The counter goes up before it is used, so the first calendar is cal1. A new name each time
    // matters because the storage folder lasts for the whole run.
    QUrl freshCalendar() {
        const QUrl url = makeCalendar(radicale_.base(), QStringLiteral("cal%1").arg(++calendars_));
        return url;
    }

private slots:
    void initTestCase() {
        QString why;
        // When the server cannot start, this fails and Qt Test runs none of the other slots.
        QVERIFY2(radicale_.start(&why), qPrintable(why));
    }
    void cleanupTestCase() { radicale_.stop(); }

    void multistatusReadsAnyPrefix_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("etag");
        // One response with one ETag. The rows wrap it in different envelopes or change its
        // prefix, so they differ only in what their name says.
        const QByteArray tail = "<D:response><D:href>/c/a.ics</D:href><D:propstat><D:prop>"
                                "<D:getetag>\"e1\"</D:getetag></D:prop>"
                                "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
        QTest::newRow("D prefix") << QByteArray("<D:multistatus xmlns:D=\"DAV:\">" + tail +
                                                "</D:multistatus>")
                                  << true << "\"e1\"";
        // The prefix is only a local name for the namespace. With x bound to the same DAV:
        // address, the document means the same.
        QByteArray other = tail;
        other.replace("D:", "x:");
        QTest::newRow("another prefix")
            << QByteArray("<x:multistatus xmlns:x=\"DAV:\">" + other + "</x:multistatus>") << true
            << "\"e1\"";
        // Without a prefix the names belong to the default namespace, which the envelope sets to
        // DAV:.
        QByteArray bare = tail;
        bare.replace("D:", "");
        QTest::newRow("default namespace")
            << QByteArray("<multistatus xmlns=\"DAV:\">" + bare + "</multistatus>") << true
            << "\"e1\"";
        // The prefix is the usual D, but it is bound to another namespace, so this is no
        // multistatus at all.
        QTest::newRow("wrong namespace")
            << QByteArray("<D:multistatus xmlns:D=\"urn:other\">" + tail + "</D:multistatus>")
            << false << "";
        // The cut after 60 characters falls inside the opening of the getetag element, so the XML
        // is never completed.
        QTest::newRow("truncated")
            << QByteArray("<D:multistatus xmlns:D=\"DAV:\">" + tail.left(60)) << false << "";
        QTest::newRow("html") << QByteArray("<html><body>Error</body></html>") << false << "";
        // The length is given because the first byte is zero and would end the text if it were
        // measured.
        QTest::newRow("garbage") << QByteArray("\x00\xff<<<", 5) << false << "";
        // The document is sound, but the property carries a 404 status. It must count as not
        // found, so the expected ETag is empty although one stands in the text.
        QByteArray notFound = tail;
        notFound.replace("200 OK", "404 Not Found");
        QTest::newRow("property not found")
            << QByteArray("<D:multistatus xmlns:D=\"DAV:\">" + notFound + "</D:multistatus>")
            << true << "";
    }
    void multistatusReadsAnyPrefix() {
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        QFETCH(QString, etag);
        const auto ms = dav::parseMultistatus(body);
        QCOMPARE(ms.has_value(), readable);
        // For an unreadable body the missing value is the whole result; there is nothing more to
        // look at.
        if (!ms)
            return;
        QCOMPARE(ms->responses.size(), 1);
        QCOMPARE(ms->responses[0].href, QStringLiteral("/c/a.ics"));
        // found() gives a null pointer when the property was not delivered, which is compared as
        // an empty ETag.
        const dav::Property* p = ms->responses[0].found(dav::kDavNs, "getetag");
        QCOMPARE(p ? p->text : QString(), etag);
    }

    void plainHttpOnlyToThisMachine_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://dav.example.org/cal/" << true;
        QTest::newRow("http remote") << "http://dav.example.org/cal/" << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:5232/" << true;
        QTest::newRow("http 127.8.9.10") << "http://127.8.9.10/" << true;
        QTest::newRow("http ::1") << "http://[::1]:5232/" << true;
        QTest::newRow("http localhost") << "http://localhost/" << true;
        // The name starts like the loopback address but is a host under example.org, so comparing
        // the beginning of the text would not be enough.
        QTest::newRow("http lookalike") << "http://127.0.0.1.example.org/" << false;
        QTest::newRow("http lan") << "http://192.168.1.2/" << false;
        // The loopback address does not help here; the scheme itself is refused.
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
    }
    void plainHttpOnlyToThisMachine() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        // refusalOf() gives the reason for a refusal, and an empty text for an address that may be
        // used.
        QCOMPARE(dav::refusalOf(QUrl(url)).isEmpty(), allowed);
    }

    // A refused address is refused before any connection: the sync ends
    // with the reason, and no file changes.
    void remoteHttpRefusedWithReason() {
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        // Taken after the item is added, so the comparison covers a folder with a change waiting
        // to be sent.
        const auto before = snapshot(a);
        const auto report = runSync(a, QUrl("http://dav.example.org/cal/"));
        QVERIFY(!report.ok);
        QCOMPARE(report.failure.kind, dav::Failure::refusedAddress);
        QVERIFY2(report.failure.message.contains("plain http only to this machine"),
                 qPrintable(report.failure.message));
        QCOMPARE(snapshot(a), before);
    }

    void discoveryFindsTheCollections() {
        const QUrl cal = freshCalendar();
        QVERIFY(cal.isValid());
        // The search starts from the server's base address, as a user would type it, and not from
        // the calendar's own.
        dav::Client client(dav::Account{radicale_.base(), kUser, kPassword});
        std::optional<QList<dav::Collection>> found;
        dav::Failure failure;
        client.findCollections([&](const dav::Failure& f, QList<dav::Collection> c) {
            // The failure is stored before the list, because the wait below ends as soon as the
            // list is there.
            failure = f;
            found = c;
        });
        QVERIFY(QTest::qWaitFor([&] { return found.has_value(); }, kWait));
        QVERIFY2(!failure, qPrintable(failure.message));
        bool seen = false;
        // The server also lists the calendars of earlier tests, so this one is looked up by its
        // path and no total is checked.
        for (const dav::Collection& c : *found)
            if (c.url.path() == cal.path()) {
                seen = true;
                QCOMPARE(c.displayName, QStringLiteral("cal%1").arg(calendars_));
                // Radicale offers sync-collection, so the syncs against it can ask for changes by
                // token. The server that has a ctag only gets its own test below.
                QVERIFY(c.offersSyncCollection);
            }
        QVERIFY(seen);
    }

    void addEditDeleteBetweenTwoMachines() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        // The item exists on A alone. The first sync sends it to the empty calendar, and B's sync
        // then fetches it into a folder without any day file.
        addItem(a, "09:00 AM", "Dentist");
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.sent, 1);
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(b), QStringList{"Dentist"});
        QCOMPARE(trimmed(dayOf(b).items[0].itemTimesText), QStringLiteral("09:00 AM"));

        // Edited on B, it changes on A.
        setNote(b, "Dentist", "Dentist, room 4");
        // B must sync first to put its edit on the server; A's sync after that finds the change.
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.sent, 1);
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(a), QStringList{"Dentist, room 4"});
        QVERIFY(r.conflicts.isEmpty());

        // Deleted on A, it goes from the server and from B.
        addItem(a, "02:00 PM", "Call Bob");
        // A's sync sends the second item and B's fetches it, so both machines hold the same two
        // items before one is deleted.
        QVERIFY(runSync(a, cal).ok);
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b), (QStringList{"Dentist, room 4", "Call Bob"}));
        removeItem(a, "Dentist, room 4");
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // removedThere counts deletions made on the server and removedHere those made in the local
        // files. A deletion on A is the first for A and turns into the second for B.
        QCOMPARE(r.removedThere, 1);
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(b), QStringList{"Call Bob"});

        // Deleted on B, it goes from A too; a sync after that changes nothing.
        removeItem(b, "Call Bob");
        QVERIFY(runSync(b, cal).ok);
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.removedHere, 1);
        QCOMPARE(notes(a), QStringList{});
        const auto settled = snapshot(a);
        r = runSync(a, cal);
        QVERIFY(r.ok);
        QCOMPARE(r.sent + r.received + r.removedHere + r.removedThere, 0);
        // Just the names of the files are compared, so a quiet sync may rewrite a file but not add
        // or remove one.
        QCOMPARE(snapshot(a).keys(), settled.keys());
    }

    // Both machines edit one item while the server is down: neither edit
    // is lost, and the one told of the conflict names the item.
    void bothEditWhileServerDownKeepsBoth() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        addItem(a, "10:00 AM", "Standup");
        // Both machines sync before the server stops, so each knows the same version of the item.
        // That shared version is what makes the later edits a conflict rather than two new items.
        QVERIFY(runSync(a, cal).ok);
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b), QStringList{"Standup"});

        radicale_.stop();
        setNote(a, "Standup", "Standup in room A");
        setNote(b, "Standup", "Standup in room B");
        const auto beforeA = snapshot(a);
        auto r = runSync(a, cal);
        QVERIFY(!r.ok);
        QCOMPARE(r.failure.kind, dav::Failure::unreachable);
        // The failed sync leaves the state as it was, so the edit still counts as unsent when the
        // server is back.
        QCOMPARE(snapshot(a), beforeA);

        QString why;
        // Restarted on the same port with the same storage, so the calendar's address still holds.
        QVERIFY2(radicale_.start(&why), qPrintable(why));
        // A comes first and its edit goes up as an ordinary change. B then finds the item changed
        // on both sides.
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.sent, 1);
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.conflicts.size(), 1);
        QVERIFY2(r.summary().contains("Standup in room B"), qPrintable(r.summary()));
        // Both items stand at 10:00 AM, so their order says nothing; sorting takes it out of the
        // comparison.
        QStringList got = notes(b);
        got.sort();
        QCOMPARE(got, (QStringList{"Standup in room A", "Standup in room B"}));
        // A gets B's text as a second item, which shows that B's sync not only kept its own edit
        // but also sent it.
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        got = notes(a);
        got.sort();
        QCOMPARE(got, (QStringList{"Standup in room A", "Standup in room B"}));
        // Settled: told once, not again.
        r = runSync(b, cal);
        QVERIFY(r.ok);
        QVERIFY(r.conflicts.isEmpty());
        // B has nothing left to send or fetch, so the conflict did not leave the two machines
        // passing the item back and forth.
        QCOMPARE(r.sent + r.received, 0);
    }

    // Changes made while the server is away wait and go when it is back.
    void queuedChangesGoWhenServerIsBack() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        addItem(a, "08:00 AM", "Old plan");
        QVERIFY(runSync(a, cal).ok);
        QVERIFY(runSync(b, cal).ok);

        radicale_.stop();
        removeItem(a, "Old plan");
        addItem(a, "11:00 AM", "New plan", false, kDay + 1);
        // Two failed tries in a row: the first must not mark the changes as done, or the sync
        // after the restart would send nothing.
        QVERIFY(!runSync(a, cal).ok);
        QVERIFY(!runSync(a, cal).ok);
        QString why;
        QVERIFY2(radicale_.start(&why), qPrintable(why));

        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // One new item and one deletion, each carried out once although three syncs tried.
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.removedThere, 1);
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b), QStringList{});
        QCOMPARE(notes(b, kDay + 1), QStringList{"New plan"});
    }

    // A deletion on one machine against an edit of the same item on the
    // other: the edit is not lost, the item comes back on both.
    void deletionAgainstAnEditKeepsTheEdit() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        addItem(a, "01:00 PM", "Lunch");
        QVERIFY(runSync(a, cal).ok);
        QVERIFY(runSync(b, cal).ok);
        removeItem(a, "Lunch");
        setNote(b, "Lunch", "Lunch with Ann");
        // A syncs first, so the item is already gone from the server when B comes with an edit
        // based on the old version.
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.removedThere, 1);
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(b), QStringList{"Lunch with Ann"});
        // B's text goes up again as an object of the calendar, and that is how A gets the item
        // back.
        QCOMPARE(r.sent, 1);
        QVERIFY(runSync(a, cal).ok);
        QCOMPARE(notes(a), QStringList{"Lunch with Ann"});
    }

    // A sync token the server no longer knows: the next sync starts over
    // from a full report and still brings the other machine's change.
    void forgottenSyncTokenStartsOver() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        addItem(a, "07:00 AM", "Run");
        QVERIFY(runSync(a, cal).ok);
        QVERIFY(runSync(b, cal).ok);
        // B's change is on the server before A's token is spoiled, so A can only learn of it by
        // recovering from the refused token.
        setNote(b, "Run", "Run 10 km");
        QVERIFY(runSync(b, cal).ok);
        const QString statePath = a.dir.filePath(kSyncStateFile);
        QByteArray state = tdtest::readBytes(statePath);
        const int at = state.indexOf("token\t");
        QVERIFY(at >= 0);
        // "token" and the tab are six characters, so the text lands at the start of the stored
        // value. What results still looks like a token of Radicale's but is one it never gave out.
        state.insert(at + 6, "http://radicale.org/ns/sync/unknown-");
        tdtest::writeBytes(statePath, state);
        const auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(a), QStringList{"Run 10 km"});
    }

    // To Do items travel as tasks, their check mark with them.
    void toDoItemsTravel() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        ToDoList list;
        // The places of a To Do list are numbered from 1, as the loop below shows by starting
        // there.
        list.places[1] = {"Buy milk", false};
        list.places[2] = {"Post letter", true};
        QVERIFY(saveToDoList(list, a.data(), kDay, kDay - 30, 0));
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // Each filled place becomes an object of its own, so two places are two sent.
        QCOMPARE(r.sent, 2);
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        ToDoList got;
        (void)loadToDoList(got, b.data(), kDay, kDay - 30, 0);
        // Collected by text, so the test checks the items and their check marks but not the places
        // they landed in.
        QMap<QString, bool> items;
        for (int p = 1; p <= kToDoPlaces; ++p)
            if (!got.places[p].text.empty())
                items.insert(QString::fromStdString(got.places[p].text), got.places[p].checked);
        QCOMPARE(items, (QMap<QString, bool>{{"Buy milk", false}, {"Post letter", true}}));
    }

    // What a sync wrote into today's day file is planned for the alarms at
    // once, as the calendar's own saves are.
    void theProgramPlansAlarmsAfterASync() {
        // Makes kDay today, because the alarm table is planned from today's day file.
        tdtest::TestClock clock(kDay, 8, 0);
        tdtest::ProgramFolder folder(true);
        WindowHub hub(folder.state);
        Machine server; // a day file as a sync writes it
        addItem(server, "09:30 AM", "Train", true);
        // QFile::copy does not overwrite, so a day file already there has to go first.
        QFile::remove(QString::fromStdString(dayFilePath(folder.state.folders.dataPath, kDay)));
        QVERIFY(
            QFile::copy(QString::fromStdString(dayFilePath(server.data(), kDay)),
                        QString::fromStdString(dayFilePath(folder.state.folders.dataPath, kDay))));
        QCOMPARE(folder.state.alarms.alarmTable.count, 0);
        // The signal is sent by hand in place of a real sync. The table was still empty just
        // before, so the file on disk alone changes nothing and the hub's answer to the signal
        // fills it.
        emit hub.sync().filesChanged({kDay});
        QCOMPARE(folder.state.alarms.alarmTable.count, 1);
        QCOMPARE(folder.state.alarms.alarmTable.entries[0].alarmOn, std::int16_t(-1));
    }

    // A server without sync-collection: the collection's ctag and a
    // listing of ETags tell what changed.
    void serverWithCtagOnly() {
        FakeServer server;
        QVERIFY(server.start("ctag"));
        const QUrl cal = server.collection();
        Machine a, b;
        addItem(a, "09:00 AM", "Dentist");
        addItem(a, "11:00 AM", "Coffee");
        // A task the server will not take holds up none of the items.
        ToDoList list;
        // The refused task stands beside two ordinary items, so a sync that stopped at the first
        // refusal would show in the count of sent objects.
        list.places[1] = {"Buy milk", false};
        QVERIFY(saveToDoList(list, a.data(), kDay, kDay - 30, 0));
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // Just the two calendar items count as sent. The sync as a whole still succeeds, and the
        // task is named in the summary with the server's 403.
        QCOMPARE(r.sent, 2);
        QVERIFY2(r.summary().contains("Buy milk") && r.summary().contains("did not take it (403)"),
                 qPrintable(r.summary()));
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(b), (QStringList{"Dentist", "Coffee"}));
        // Nothing changed there: the ctag says so, nothing comes down.
        r = runSync(b, cal);
        QVERIFY(r.ok);
        // Nothing may come down or be removed here when the ctag is the same as at the last sync.
        QCOMPARE(r.received + r.removedHere, 0);

        setNote(b, "Dentist", "Dentist at 9");
        removeItem(b, "Coffee");
        r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // One edit and one deletion in the same sync must be told apart: the edit is sent, the
        // deletion is made on the server.
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.removedThere, 1);
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(a), QStringList{"Dentist at 9"});

        // An item imported with a UID that holds "@" goes up under a plain
        // name, so the server's way of writing names cannot make it look
        // gone and new at each sync.
        QVERIFY(importStandup(a));
        // The helper's later syncs would show a removal and a new object if the name came back
        // from the server in another spelling.
        sendsOneThenRests(a, cal);
        QCOMPARE(notes(a, kDay + 1), QStringList{"Standup"});
    }

    // Every synced item gone here at once is a folder lost, not a wish to
    // empty the server: nothing is deleted there, the items come back.
    void allItemsGoneAtOnceComeBack() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        // One item on each of twelve days from kDay to kDay + 11, so removing the twelve day files
        // below takes away every synced item at once.
        for (int k = 0; k < 12; ++k)
            addItem(a, "10:00 AM", "Item " + std::to_string(k), false, kDay + k);
        QVERIFY(runSync(a, cal).ok);
        for (int k = 0; k < 12; ++k)
            QVERIFY(QFile::remove(QString::fromStdString(dayFilePath(a.data(), kDay + k))));
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // The items missing here are not deleted on the server; the same sync writes them back, as
        // the check of the sixth day shows.
        QCOMPARE(r.removedThere, 0);
        QVERIFY2(r.summary().contains("All 12 items synced before are gone"),
                 qPrintable(r.summary()));
        QCOMPARE(notes(a, kDay + 5), QStringList{"Item 5"});
        QVERIFY(runSync(b, cal).ok);
        // B has never synced before, so finding the last item there proves that the calendar on
        // the server is still complete.
        QCOMPARE(notes(b, kDay + 11), QStringList{"Item 11"});
        // A few deleted on purpose still go from the server.
        removeItem(a, "Item 0");
        // One item out of twelve is missing now, so this is an ordinary deletion and goes through.
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(r.removedThere, 1);
    }

    // An object another client made under a name with "@" in it keeps
    // being the same object, however the server writes its name.
    void foreignObjectKeepsItsName() {
        const QUrl cal = freshCalendar();
        QNetworkAccessManager network;
        // Stored by a plain PUT, without the sync's own code. A server may write the "@" in this
        // name as %40 in its listings, and both spellings mean the same object.
        QNetworkRequest request(cal.resolved(QUrl("planning@example.org.ics")));
        request.setRawHeader("Authorization",
                             "Basic " + (kUser + u':' + kPassword).toUtf8().toBase64());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/calendar");
        QNetworkReply* reply =
            network.put(request, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:planning@example.org\r\n"
                                 "DTSTAMP:20251201T000000Z\r\n"
                                 "DTSTART;TZID=Europe/Berlin:20251219T100000\r\n"
                                 "SUMMARY:Planning\r\nDESCRIPTION:Planning\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n");
        QSignalSpy put(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || put.wait(kWait));
        // 201 says the object is new on the server, so the syncs below start from exactly this
        // one.
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        reply->deleteLater();

        Machine a, b;
        auto r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        QCOMPARE(notes(a), QStringList{"Planning"});
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // The second sync must recognise the name it stored at the first. Otherwise the item would
        // be removed and fetched again.
        QCOMPARE(r.removedHere + r.received, 0);
        QCOMPARE(notes(a), QStringList{"Planning"});
        setNote(a, "Planning", "Planning, room 2");
        r = runSync(a, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // The edit has to go back to the same object: one sent and none removed, not a new object
        // in place of the old.
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.removedThere, 0);
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b), QStringList{"Planning, room 2"});

        // One imported here with such a UID goes up once and stays one.
        QVERIFY(importStandup(a));
        QCOMPARE(notes(a, kDay + 1), QStringList{"Standup"});
        // Planning is already settled at this point, so the one object the helper expects to be
        // sent is Standup.
        sendsOneThenRests(a, cal);
        QCOMPARE(notes(a, kDay + 1), QStringList{"Standup"});
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b, kDay + 1), QStringList{"Standup"});
    }

    void wrongPasswordIsToldAndChangesNothing() {
        const QUrl cal = freshCalendar();
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        const auto before = snapshot(a);
        // Address and user name are right, so the password alone causes the failure.
        const auto r = runSync(a, cal, QStringLiteral("not the password"));
        QVERIFY(!r.ok);
        QCOMPARE(r.failure.kind, dav::Failure::authentication);
        QVERIFY2(r.summary().contains("refused the user name or the password"),
                 qPrintable(r.summary()));
        // The unsent item and the sync's state are as before, so a later sync with the right
        // password can still send it.
        QCOMPARE(snapshot(a), before);
    }

    // Items from the server arrive as ordinary items with their alarm, so
    // the alarm monitor's table holds them armed.
    void itemsFromTheServerKeepTheirAlarm() {
        const QUrl cal = freshCalendar();
        Machine a, b;
        addItem(a, "09:30 AM", "Train", true);
        QVERIFY(runSync(a, cal).ok);
        const auto r = runSync(b, cal);
        QVERIFY2(r.ok, qPrintable(r.summary()));
        // The days reported as changed are what tells the rest of the program which day files to
        // read again.
        QVERIFY(r.daysChanged.contains(kDay));
        AlarmTable table;
        // The table is loaded from B's folder as the program would do it, so this checks the
        // stored file and not just the object received.
        loadAlarmTable(table, b.data(), kDay);
        QCOMPARE(table.count, 1);
        QCOMPARE(table.entries[0].alarmOn, std::int16_t(-1));
        QCOMPARE(dayOf(b).items[0].alarmAdjust, std::int16_t(15));
    }

    // A server that fails or talks garbage changes no file here, and a
    // change waiting here is still waiting afterwards.
    void brokenServerChangesNoFile_data() {
        // The mode is passed to the fake server, the kind is the expected failure as a plain int
        // so that it can be a column, and the last text must appear in the summary.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("500") << "500" << int(dav::Failure::server) << "answered with an error (500";
        QTest::newRow("garbage") << "garbage" << int(dav::Failure::garbage) << "could not be read";
        // Here the first answer can be read and a later one cannot, so the failure comes when the
        // sync is already under way.
        QTest::newRow("garbage after the collection")
            << "late-garbage" << int(dav::Failure::garbage) << "could not be read";
        QTest::newRow("hangs") << "hang" << int(dav::Failure::timeout) << "did not answer in time";
        // The password goes only to the server the user named.
        QTest::newRow("sends on to another host")
            << "redirect" << int(dav::Failure::server) << "sends Tallyday on to";
        // The sync has to stop reading at its size limit; without one this answer would go on
        // filling memory.
        QTest::newRow("answers without end")
            << "huge" << int(dav::Failure::garbage) << "larger than 64 MB";
    }
    void brokenServerChangesNoFile() {
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(QString, says);
        FakeServer server;
        QVERIFY(server.start(mode));
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        const auto before = snapshot(a);
        // Three seconds instead of 60, so the row with the hanging server ends soon by the sync's
        // own time-out.
        const auto r = runSync(a, server.collection(), kPassword, 3000);
        QVERIFY(!r.ok);
        QCOMPARE(int(r.failure.kind), kind);
        QVERIFY2(r.summary().contains(says), qPrintable(r.summary()));
        // The item is still unsent and the state untouched, so the change goes up at the next sync
        // that succeeds.
        QCOMPARE(snapshot(a), before);
    }

    // The Sync window lists the server's calendars, keeps the account beside
    // the data files and the password in the secret store only; the program's
    // sync then runs with it once no window holds the files.
    void syncWindowKeepsThePasswordInTheSecretStore() {
        const QUrl cal = freshCalendar();
        tdtest::ProgramFolder folder(true);
        auto owned = std::make_unique<MemorySecretStore>();
        // The service takes over the store. The plain pointer stays valid as long as the service
        // lives and lets the test look inside and switch the store off.
        MemorySecretStore* store = owned.get();
        SyncService service(folder.state, std::move(owned));
        service.setTimeout(60000);
        bool busy = true;
        // Stands for the question whether a window holds the files. The flag is captured by
        // reference, so the lines below open and close the calendar by changing it.
        service.setBusy([&] { return busy; });

        frm_sync* window = service.openWindow(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        tdtest::control<QLineEdit>(window, "txt_server")->setText(radicale_.base().toString());
        tdtest::control<QLineEdit>(window, "txt_user")->setText(kUser);
        tdtest::control<QLineEdit>(window, "txt_password")->setText(kPassword);
        // The spy is set up before the click, so a quick answer is not lost.
        QSignalSpy listed(window, &frm_sync::collectionsListed);
        tdtest::control<Button3D>(window, "cmd_list")->click();
        QVERIFY(listed.wait(kWait));
        QCOMPARE(listed.first().first().toBool(), true);
        auto* collections = tdtest::control<QComboBox>(window, "cbo_collection");
        // The address is kept as the entry's data and the display name as its text, so the entry
        // is found by the address.
        const int index = collections->findData(cal.toString());
        QVERIFY2(index >= 0, qPrintable(collections->itemData(0).toString()));
        QCOMPARE(collections->itemText(index), QStringLiteral("cal%1").arg(calendars_));
        collections->setCurrentIndex(index);
        auto* interval = tdtest::control<QComboBox>(window, "cbo_interval");
        // Chosen by its value in minutes, not by its position or wording.
        interval->setCurrentIndex(interval->findData(15));

        QSignalSpy saved(window, &frm_sync::accountSaved);
        tdtest::control<Button3D>(window, "cmd_save")->click();
        // Saving may finish during the click or some time later, so both cases are allowed for.
        QVERIFY(saved.count() > 0 || saved.wait(kWait));
        // The signal carries the error text; an empty one means that it was saved.
        QCOMPARE(saved.first().first().toString(), QString());
        // Read back from disk, so the check covers the settings file and not the window's fields.
        const SyncSettings settings = readSyncSettings(folder.state.folders.appPath);
        QCOMPARE(QString::fromStdString(settings.collection), cal.toString());
        QCOMPARE(settings.intervalMinutes, 15);
        // The key is made from the user and the server's address, not from the chosen calendar.
        QCOMPARE(store->secrets.value(secretKeyFor(kUser, radicale_.base().toString())), kPassword);
        // One timer, at the chosen interval.
        QVERIFY(service.timer().isActive());
        // The timer counts in milliseconds: 15 minutes are 900000.
        QCOMPARE(service.timer().interval(), 15 * 60 * 1000);
        // The password is in no file of the program.
        QDirIterator it(folder.dir.path(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!tdtest::readBytes(path).contains(kPassword.toUtf8()), qPrintable(path));
        }

        // A sync asked for while the calendar is open waits for it to close.
        Machine other;
        addItem(other, "09:00 AM", "From the other machine");
        // Puts an item on the server that this program has not seen, so the delayed sync has
        // something to write.
        QVERIFY(runSync(other, cal).ok);
        service.requestSync();
        // While the files are held the request is only remembered: the service waits, and no run
        // has started.
        QVERIFY(service.waiting());
        QVERIFY(!service.running());
        QSignalSpy finished(&service, &SyncService::finished);
        QSignalSpy changed(&service, &SyncService::filesChanged);
        busy = false;
        // Closing the editors starts the waiting sync. The flag goes back to true before the event
        // loop runs again, so the calendar is open by the time the server's answers arrive.
        service.editorsClosed();
        // The calendar opens while the sync is under way: it writes nothing
        // and waits again.
        busy = true;
        // The run ends and says so, but it has found the files in use. It therefore writes
        // nothing, reports no changed file and stays waiting.
        QVERIFY(finished.wait(kWait));
        QVERIFY(service.waiting());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(
            QString::fromStdString(dayFilePath(folder.state.folders.dataPath, kDay))));
        busy = false;
        service.editorsClosed();
        // Waits for the second run, which may write because the flag stays false.
        QVERIFY(finished.wait(kWait));
        QVERIFY2(service.status().startsWith("Sync done"), qPrintable(service.status()));
        // One signal over both runs, and it belongs to the run that wrote the file.
        QCOMPARE(changed.count(), 1);
        DaySchedule day;
        dataGet(day, folder.state.folders.dataPath, kDay);
        QCOMPARE(trimmed(day.items[0].noteText), QStringLiteral("From the other machine"));

        // Opened again, the window has the password from the store.
        window->close();
        // The service lets go of a closed window only later, in the event loop, so this is tried
        // repeatedly. Opening again too early could return the old window.
        QTRY_VERIFY(!service.window());
        window = service.openWindow(nullptr);
        // The password may arrive after the window is shown, so its field is checked until it is
        // filled.
        QTRY_COMPARE(tdtest::control<QLineEdit>(window, "txt_password")->text(), kPassword);

        // Without a secret service the user is told, and no file gets the password.
        store->setAvailable(false);
        recordShownMessages(true);
        clearShownMessages();
        // Queued before the click, so the message about the missing store is answered at once and
        // does not hold up the test.
        queueMessageAnswer(MsgAnswer::ok);
        QSignalSpy savedAgain(window, &frm_sync::accountSaved);
        tdtest::control<Button3D>(window, "cmd_save")->click();
        QVERIFY(savedAgain.count() > 0 || savedAgain.wait(kWait));
        // This time the signal must carry an error text, the opposite of the first save.
        QVERIFY(!savedAgain.first().first().toString().isEmpty());
        QVERIFY2(
            shownMessages().join("|").contains("password store (secret service) cannot be used"),
            qPrintable(shownMessages().join("|")));
        recordShownMessages(false);
        window->close();
    }

    // A certificate the system does not trust is refused, never ignored,
    // and the failure says what the certificate is.
    void untrustedCertificateIsRefusedAndShown() {
        FakeServer server;
        // The mode hardly matters, because the connection must end at the certificate, before any
        // answer is read. The kind checked below would otherwise be garbage.
        QVERIFY(server.start("late-garbage", true));
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        const auto before = snapshot(a);
        const auto r = runSync(a, server.collection());
        QVERIFY(!r.ok);
        QCOMPARE(r.failure.kind, dav::Failure::certificate);
        QVERIFY2(r.failure.message.contains("is not trusted by this system"),
                 qPrintable(r.failure.message));
        // This name comes from the test certificate itself, so the user can see whose certificate
        // was refused.
        QVERIFY2(r.failure.message.contains("Tallyday test server (not trusted)"),
                 qPrintable(r.failure.message));
        QVERIFY2(r.failure.message.contains("SHA-256 fingerprint"), qPrintable(r.failure.message));
        QCOMPARE(snapshot(a), before);
    }

    // tallyday --sync runs one sync without a display and says how it went.
    void commandLineSync() {
        const QUrl cal = freshCalendar();
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        SyncSettings settings;
        settings.server = radicale_.base().toString().toStdString();
        settings.user = kUser.toStdString();
        settings.collection = cal.toString().toStdString();
        // The settings are written without the window. They hold the server, the user and the
        // calendar but no password, which has to come from the file or the secret service.
        QVERIFY(saveSyncSettings(settings, a.app()));
        QTemporaryDir secrets;
        const QString passwordFile = secrets.filePath("password");
        auto writePassword = [&](const QString& password, QFile::Permissions permissions) {
            tdtest::writeBytes(passwordFile, (password + u'\n').toUtf8());
            // The permissions are set after writing and on each call, so an earlier call's do not
            // carry over.
            QVERIFY(QFile::setPermissions(passwordFile, permissions));
        };
        struct Outcome {
            // Stays -1 when the program does not start or does not end in time, which no check
            // below accepts.
            int status = -1;
            QString out, err;
        };
        auto tallyday = [&](bool withFile) {
            QProcess p;
            // A copy of the test's environment, changed for the child process only.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Without these three variables the program finds no display and no platform plug-in
            // chosen for it, so a sync that needed a window would fail here.
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("QT_QPA_PLATFORM");
            // Points the program at this machine's folder, where the settings above and the day
            // file are.
            env.insert("TALLYDAY_HOME", a.dir.path());
            if (withFile)
                env.insert("TALLYDAY_SYNC_PASSWORD_FILE", passwordFile);
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(TD_TALLYDAY), {"--sync"});
            Outcome o;
            if (!p.waitForFinished(kWait))
                return o;
            o.status = p.exitCode();
            o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
            o.err = QString::fromLocal8Bit(p.readAllStandardError());
            return o;
        };
        const QFile::Permissions mine = QFile::ReadOwner | QFile::WriteOwner;

        // The password is right, so only the permissions can stop this run: a file that others may
        // read is refused.
        writePassword(kPassword, mine | QFile::ReadOther);
        Outcome o = tallyday(true);
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("may be read by others"), qPrintable(o.err));

        writePassword("not the password", mine);
        o = tallyday(true);
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("refused the user name or the password"), qPrintable(o.err));

        writePassword(kPassword, mine);
        o = tallyday(true);
        QVERIFY2(o.status == 0, qPrintable(o.err));
        // The two refused runs before this one left the item unsent, so it is still the one to
        // send.
        QVERIFY2(o.out.contains("Sync done: 1 sent"), qPrintable(o.out));
        Machine b;
        // A second machine fetches the item, which confirms that it really is on the server and
        // not just reported as sent.
        QVERIFY(runSync(b, cal).ok);
        QCOMPARE(notes(b), QStringList{"Dentist"});

        // Without the file the desktop's secret service is asked; where
        // there is none, that is said.
        o = tallyday(false);
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains("password store (secret service) cannot be used"),
                 qPrintable(o.err));
    }

    // Another client reads what the program published.
    void anotherClientReadsTheCollection() {
        const QUrl cal = freshCalendar();
        Machine a;
        addItem(a, "09:00 AM", "Dentist");
        addItem(a, "03:00 PM", "Piano lesson");
        QVERIFY(runSync(a, cal).ok);
        QProcess python;
        python.setProcessChannelMode(QProcess::MergedChannels);
        // The address, user and password follow the script as arguments and reach it as
        // sys.argv[1] to sys.argv[3], so nothing has to be quoted into its text.
        python.start(QStringLiteral(TD_PYTHON3),
                     {"-c",
                      "import sys, caldav\n"
                      "c = caldav.DAVClient(url=sys.argv[1], username=sys.argv[2], "
                      "password=sys.argv[3])\n"
                      "cal = caldav.Calendar(client=c, url=sys.argv[1])\n"
                      "for e in cal.events():\n"
                      "    v = e.vobject_instance.vevent\n"
                      "    print(v.summary.value, v.dtstart.value.strftime('%H:%M'))\n",
                      cal.toString(), kUser, kPassword});
        QVERIFY(python.waitForFinished(kWait));
        const QString out = QString::fromUtf8(python.readAll());
        // The merged output holds Python's error text if the script fails, and it is shown with
        // the failure.
        QVERIFY2(python.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains("Dentist 09:00"), qPrintable(out));
        // "03:00 PM" must come out as 15:00, so this also checks the half of the day and the time
        // zone as another program reads them.
        QVERIFY2(out.contains("Piano lesson 15:00"), qPrintable(out));
    }
};

// Supplies main() with a QApplication, which the Sync window needs. The .moc file follows because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(CalDavSyncTest)
#include "caldav_sync_test.moc"
