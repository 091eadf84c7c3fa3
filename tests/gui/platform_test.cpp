// Tests of the platform layer: conversions, the wave player and its fallback, sound lookup,
// the message box seam, the single-copy lock, drag and drop, caption shapes, the tray stand-in,
// the pictures and the topmost switch.
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/resident_memory.h"
#include "platform/resident_style.h"
#include "platform/save_failures.h"
#include "platform/single_instance.h"
#include "platform/sound_files.h"
#include "platform/stop_signals.h"
#include "platform/topmost.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "storage/file_io.h"
#include "support/case_table.h"
#include "support/gui_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <latch>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library's own heap serves the program's allocations: glibc's, unless
// a sanitizer stands in for it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TD_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces its address sanitizer with this macro, where Clang answers through __has_feature,
// so both have to be asked. Either way the sanitizer's allocator replaces glibc's, and glibc's own
// figures would no longer describe the program's heap.
#define TD_SANITIZED_HEAP 1
#endif
#if defined(__GLIBC__) && !defined(TD_SANITIZED_HEAP)
// Set only where malloc_info and mallinfo2 speak for the heap in use. The tests that measure the
// heap skip themselves without it, and mallocHeaps answers -1.
#define TD_GLIBC_HEAP 1
#endif

// The bevel has to be known to Qt's meta-type system because panelBevel_data uses it as the type
// of a table column and panelBevel fetches it back out of a QVariant.
Q_DECLARE_METATYPE(td::Panel3D::Bevel)

namespace {

// The bytes are laid out by qToLittleEndian and not copied from memory, so the result is the same
// on any host: 0x1234 becomes 34 12.
void appendLe16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void appendLe32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

// Builds the 24 bytes of a PCM format chunk: the tag, the length 16, then the fields. The byte
// rate and frame size are derived from the arguments: 22050 Hz, one channel and 16 bits give 44100
// bytes a second and 2 bytes a frame. A rate of 0 gives a byte rate of 0, which the duration test
// uses as a bad header.
QByteArray fmtChunk(quint32 rate, quint16 channels, quint16 bits) {
    QByteArray b("fmt ");
    appendLe32(b, 16);
    appendLe16(b, 1);
    appendLe16(b, channels);
    appendLe32(b, rate);
    appendLe32(b, rate * channels * bits / 8);
    appendLe16(b, channels * bits / 8);
    appendLe16(b, bits);
    return b;
}

// The length written in the header and the bytes that follow are given apart, so a test can make a
// header that promises more than the file holds. No padding byte is added after an odd length, so
// such a chunk fits only at the end of the file.
QByteArray dataChunk(quint32 claimedBytes, int actualBytes) {
    QByteArray b("data");
    appendLe32(b, claimedBytes);
    b.append(QByteArray(actualBytes, '\0'));
    return b;
}

QByteArray riff(const QByteArray& chunks) {
    QByteArray b("RIFF");
    // The RIFF length counts the WAVE tag and the chunks but not the 8 bytes of the tag and length
    // before them. A 24-byte format chunk and a data chunk of 8 + 44100 bytes give 4 + 24 + 44108
    // = 44136.
    appendLe32(b, quint32(4 + chunks.size()));
    b.append("WAVE");
    b.append(chunks);
    return b;
}

// Silence: 16-bit mono 22050 Hz.
QByteArray silentWav(int milliseconds) {
    return tdtest::silentWav(milliseconds, 22050);
}

// The path returned is good only as long as the temporary folder object lives, since its
// destructor removes the folder with all that is in it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    tdtest::writeBytes(path, bytes);
    return path;
}

// The picture format plugins mapped into this process.
int loadedPictureFormats() {
    // The kernel lists every mapping of the process here, with the path of the mapped file at the
    // end of the line. The answer is -1 when the list cannot be read, so a caller must tell that
    // apart from 0, no plugin loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    // One library is mapped in several pieces and so stands on several lines. Keeping the paths in
    // a set counts it once. The fields before the path hold no slash, so the first slash of a line
    // starts the path.
    QSet<QByteArray> libraries;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            libraries.insert(line.mid(line.indexOf('/')));
    return int(libraries.size());
}

// The style a control is drawn through under the program's own: it notes the
// palette of every piece asked of it (the toolkit names a kept piece by it).
class PaletteNotingStyle : public QProxyStyle {
public:
    // Each instance makes a Fusion style of its own as its base, and QProxyStyle takes ownership
    // of it. Two of these can therefore be used side by side without sharing a base.
    PaletteNotingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The cache key stands for the palette's shared contents: copies of one palette have the
        // same key, while a palette that was set up anew gets another, even with equal colours.
        // That is what lets the test count distinct palettes and not distinct looks.
        palettes.insert(option->palette.cacheKey());
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        palettes.insert(option->palette.cacheKey());
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Mutable because the drawing functions that fill it are const in QStyle. Keys are only ever
    // added, so a test compares the set with an earlier copy or an earlier size.
    mutable QSet<qint64> palettes;
};

// The heaps the C library allocates from, as it tells them.
int mallocHeaps() {
#if defined(TD_GLIBC_HEAP)
    // malloc_info can only write to a stream, so a stream in memory catches its XML, which has one
    // heap element for each arena. The answer is the number of those elements, or -1 when the
    // stream cannot be opened or the heap is not glibc's.
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    (void)malloc_info(0, out);
    // The text and its size are brought up to date only by a flush or a close, so the stream must
    // be closed before they are read. The buffer then belongs to the caller and goes back through
    // free.
    std::fclose(out);
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    return int(info.count("<heap nr="));
#else
    return -1;
#endif
}

// Any alpha above zero counts, so the half-transparent pixels of smoothed edges are included. The
// tests use it to tell a drawn picture from a blank one, not to measure full cover.
int opaquePixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the table of rows for the slot of the same name. The class has no fields, but its
// tests share the state of the process: recorded messages and queued answers, environment, umask,
// signal handling and loaded plugins. A test that changes one of these has to put it back, or the
// tests after it see the change.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // First: the picture formats a test loads stay in the process.
    void missingPictureLoadsNoPictureFormat();

    void twipsConvert_data();
    void twipsConvert();
    void twipsRectAndSize();
    void colours_data();
    void colours();

    void wavDuration_data();
    void wavDuration();
    void playerReportsEnd();
    void playerReplacesPlayback();
    void playerSilentWhenNotifyOff();
    void playerEmptyPathStops();
    void playerUnplayableStillEnds_data();
    void playerUnplayableStillEnds();

    void soundFileIgnoresCase_data();
    void soundFileIgnoresCase();

    void messageSeamAnswers();
    void messageDisplayText_data();
    void messageDisplayText();
    void messageBoxShown();

    void singleInstanceLocks();
    void singleInstanceAcrossUsers();
    void failedSavesAreToldOncePerFile();

    void dragDeliversDrop();
    void dragOverNothingIsCancelled();
    void dragEscapeCancels();

    void captionShapeClicks_data();
    void captionShapeClicks();
    void captionShapeDrawn();
    void captionChangeRepaintsOnlyTheCaption_data();
    void captionChangeRepaintsOnlyTheCaption();
    void panelBevel_data();
    void panelBevel();
    void residentStyleMakesStandardIconsOnce();
    void residentStyleNamesTheSamePiecesAtEachOpening();
    void threadsAllocateFromTheOneHeap();
    void goneWindowEndsTheIdlePaintingHelpers();
    void mnemonicsOfTheKitsButtons_data();
    void mnemonicsOfTheKitsButtons();
    void enterAndSpaceClickTheFocusedButton_data();
    void enterAndSpaceClickTheFocusedButton();
    void aClickableControlFromTheKeyboard();

    void trayFallbackIndicator_data();
    void trayFallbackIndicator();
    void trayFallbackTipAndRemove();

    void itemIcons();
    void keptIconsHoldOnlyTheirPixels();
    void otherPictures();
    void pictureViewerLoads();
    void topmostKeepsPlace();

    void stopSignalsAskToStop_data();
    void stopSignalsAskToStop();
};

// A picture file that is not there (the month's picture of a folder without
// pictures) is missing at once: the toolkit's reader would try its name with
// the suffix of every picture format, loading each of them for good.
void PlatformTest::missingPictureLoadsNoPictureFormat() {
    // Counts the plugins on disk so the test can tell whether it is able to fail. If all of them
    // were mapped already, a lookup that loads them would leave no trace.
    const QDir formats(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats");
    const int installed = int(formats.entryList({"*.so"}, QDir::Files).size());
    if (installed == 0)
        QSKIP("no picture format plugin is installed");
    const int before = loadedPictureFormats();
    // This rejects both -1, where the mappings could not be read, and a process that has every
    // format loaded. In either case the equal counts at the end would prove nothing.
    QVERIFY2(before >= 0 && before < installed, "the picture formats were loaded before the test");
    QTemporaryDir dir;
    td::PictureViewer viewer;
    // The folder is empty, so no name in it can be found. Both ways of keeping are tried, and a
    // name without a suffix follows, since that is the case where a reader is most tempted to try
    // suffixes.
    for (const auto keeping : {td::PictureViewer::Keeping::none, td::PictureViewer::Keeping::keep})
        QVERIFY(!viewer.loadFile(dir.filePath("img0012.jpg"), keeping));
    QVERIFY(!viewer.loadFile(dir.filePath("no picture")));
    QCOMPARE(loadedPictureFormats(), before);
    QVERIFY(viewer.image().isNull());
}

// Fifteen twips make a pixel, and the result is rounded to the nearest pixel: 22 / 15 = 1.47 gives
// 1, 23 / 15 = 1.53 gives 2, and -8 / 15 = -0.53 gives -1, away from zero. As 15 is odd, no whole
// number of twips falls exactly on a half.
void PlatformTest::twipsConvert_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("just under half") << 7 << 0;
    QTest::newRow("just over half") << 8 << 1;
    QTest::newRow("1.47") << 22 << 1;
    QTest::newRow("1.53") << 23 << 2;
    QTest::newRow("inch") << 1440 << 96;
    QTest::newRow("negative") << -8 << -1;
    QTest::newRow("menu width") << 2355 << 157;
}

void PlatformTest::twipsConvert() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(td::twips(twips), pixels);
}

// The rectangle takes left, top, width and height, not two corners: 1605 / 15 = 107 is the width,
// where a right edge would have given 105.
void PlatformTest::twipsRectAndSize() {
    QCOMPARE(td::twipsRect(30, 30, 1605, 1035), QRect(2, 2, 107, 69));
    QCOMPARE(td::twipsSize(4515, 2670), QSize(301, 178));
}

// The numbers 0 to 15 are the whole range. Adding 8 to the dark red 4 gives the light red 12, and
// 16 falls back to black and does not wrap round or fail.
void PlatformTest::colours_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("dark red") << 4 << QColor(128, 0, 0);
    QTest::newRow("grey") << 7 << QColor(192, 192, 192);
    QTest::newRow("light red") << 12 << QColor(255, 0, 0);
    QTest::newRow("yellow") << 14 << QColor(255, 255, 0);
    QTest::newRow("white") << 15 << QColor(255, 255, 255);
    QTest::newRow("out of range") << 16 << QColor(0, 0, 0);
}

void PlatformTest::colours() {
    QFETCH(int, number);
    QFETCH(QColor, colour);
    QCOMPARE(td::qbColor(number), colour);
}

// The expected length is the sound bytes present times 1000 over the byte rate, rounded down; -1
// means that no length can be told. The 150 ms row has 3307 frames of 2 bytes, and 6614 * 1000 /
// 44100 = 149.98 gives 149. An empty data chunk is a valid sound of 0 ms, not an error.
void PlatformTest::wavDuration_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ms");
    const QByteArray fmt = fmtChunk(22050, 1, 16);
    QByteArray oddList("LIST");
    // The chunk states its true length of 3 but takes up 4 bytes. A reader that steps on by the
    // stated length alone lands on the padding byte and misses the data chunk behind it.
    appendLe32(oddList, 3);
    oddList.append("abc\0", 4); // padded to an even length
    QTest::newRow("one second") << riff(fmt + dataChunk(44100, 44100)) << 1000;
    QTest::newRow("150 ms") << silentWav(150) << 149; // 3307 frames
    QTest::newRow("stereo 8 bit") << riff(fmtChunk(11025, 2, 8) + dataChunk(11025, 11025)) << 500;
    QTest::newRow("odd chunk before data") << riff(fmt + oddList + dataChunk(4410, 4410)) << 100;
    // The claimed length is close to the top of 32 bits, but only 22050 bytes follow. The length
    // must come from what is there: 22050 / 44100 is half a second.
    QTest::newRow("header claims more than the file")
        << riff(fmt + dataChunk(0xFFFFFFF0u, 22050)) << 500;
    QTest::newRow("empty data") << riff(fmt + dataChunk(0, 0)) << 0;
    // Without the byte rate from the format chunk the data has no length in time, so data that
    // comes first makes the file unreadable even though the format follows it.
    QTest::newRow("data before fmt") << riff(dataChunk(44100, 44100) + fmt) << -1;
    QTest::newRow("zero byte rate") << riff(fmtChunk(0, 1, 16) + dataChunk(10, 10)) << -1;
    QTest::newRow("no data chunk") << riff(fmt) << -1;
    // The explicit length is needed because the literal holds zero bytes, at the first of which
    // the text would otherwise end. The chunk states 4 bytes, too few for the rate fields, and
    // must be refused without reading on into the next chunk.
    QTest::newRow("short fmt") << riff(QByteArray("fmt \x04\0\0\0abcd", 12) + dataChunk(8, 8))
                               << -1;
    QTest::newRow("not RIFF") << QByteArray("RIFX\0\0\0\0WAVE", 12) << -1;
    QTest::newRow("truncated header") << QByteArray("RIFF\x10\0", 6) << -1;
    QTest::newRow("empty file") << QByteArray() << -1;
}

void PlatformTest::wavDuration() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, ms);
    QTemporaryDir dir;
    QCOMPARE(td::WavePlayer::wavDurationMs(writeFile(dir, "s.wav", bytes)), ms);
}

void PlatformTest::playerReportsEnd() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "short.wav", silentWav(200));
    td::WavePlayer player;
    // The end is reported only when this is switched on, and the spy has to be in place before
    // setFile, which starts the playing by itself.
    player.setFinishedNotify(true);
    QSignalSpy finished(&player, &td::WavePlayer::playFinished);
    player.setFile(path);
    QVERIFY(player.isPlaying());
    // QSignalSpy::wait sees only signals sent while it waits, so this also shows that the end
    // comes through the event loop. The ten seconds are only an upper limit for a sound of 200 ms.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());

    // The same file again plays again and ends again.
    player.setFile(path);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 2);
}

void PlatformTest::playerReplacesPlayback() {
    QTemporaryDir dir;
    const QString longer = writeFile(dir, "long.wav", silentWav(1500));
    const QString shorter = writeFile(dir, "short.wav", silentWav(100));
    td::WavePlayer player;
    player.setFinishedNotify(true);
    QSignalSpy finished(&player, &td::WavePlayer::playFinished);
    // The second call comes while the 1500 ms sound has barely begun. It has to drop the first
    // playback together with its pending end, so the one signal counted below belongs to the
    // shorter file.
    player.setFile(longer);
    player.setFile(shorter);
    QCOMPARE(player.file(), shorter);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    // The replaced playback never reports an end of its own.
    QVERIFY(!finished.wait(2500));
    QCOMPARE(finished.count(), 1);
}

void PlatformTest::playerSilentWhenNotifyOff() {
    QTemporaryDir dir;
    td::WavePlayer player;
    // Reporting is off until a caller asks for it. Playing still ends on its own, which is why the
    // test watches isPlaying and not the signal.
    QVERIFY(!player.finishedNotify());
    QSignalSpy finished(&player, &td::WavePlayer::playFinished);
    player.setFile(writeFile(dir, "short.wav", silentWav(100)));
    QVERIFY(player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    // An end that was already queued when isPlaying turned false would be delivered here, so the
    // count of 0 is not merely a signal still on its way.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 0);
}

void PlatformTest::playerEmptyPathStops() {
    QTemporaryDir dir;
    td::WavePlayer player;
    player.setFinishedNotify(true);
    QSignalSpy finished(&player, &td::WavePlayer::playFinished);
    player.setFile(writeFile(dir, "short.wav", silentWav(300)));
    // An empty path is the way to stop. A stop asked for by the caller is not an end, so no signal
    // may follow even with reporting on; the wait outlasts the 300 ms of the sound five times
    // over.
    player.setFile(QString());
    QVERIFY(!player.isPlaying());
    QVERIFY(!finished.wait(1500));
}

// A file that cannot be played still ends exactly once, so code that goes on when the sound has
// ended is not left waiting. The bytes of the missing row are not used, as that file is never
// written.
void PlatformTest::playerUnplayableStillEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a sound") << QByteArray("this is no sound at all") << true;
}

void PlatformTest::playerUnplayableStillEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    QTemporaryDir dir;
    const QString path = present ? writeFile(dir, "bad.wav", bytes) : dir.filePath("absent.wav");
    td::WavePlayer player;
    player.setFinishedNotify(true);
    QSignalSpy finished(&player, &td::WavePlayer::playFinished);
    player.setFile(path);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
}

// An exact match is preferred to one that differs in case, as the row with two files shows. When
// nothing matches, the asked name comes back joined to the folder and not an empty string, so a
// caller cannot take the result as proof that the file exists.
void PlatformTest::soundFileIgnoresCase_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("other case") << QStringList{"error.wav"} << "Error.wav"
                                << "error.wav";
    QTest::newRow("upper on disk") << QStringList{"ENTER.WAV"} << "enter.wav"
                                   << "ENTER.WAV";
    QTest::newRow("exact wins") << QStringList{"error.wav", "Error.wav"} << "Error.wav"
                                << "Error.wav";
    QTest::newRow("none") << QStringList{"ringOut.wav"} << "finale.wav"
                          << "finale.wav";
}

void PlatformTest::soundFileIgnoresCase() {
    QFETCH(QStringList, present);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    QTemporaryDir dir;
    // The lookup goes by name alone, so a single byte is enough as the contents of each file.
    for (const QString& name : present)
        writeFile(dir, name, "x");
    QCOMPARE(td::soundFile(dir.path(), asked), dir.path() + "/" + found);
}

void PlatformTest::messageSeamAnswers() {
    td::recordShownMessages(true);
    td::clearShownMessages();
    // Queued answers are taken first in, first out, one for each message, and no box is shown for
    // them. The first message therefore gets no and the second yes, and the queue is empty
    // afterwards.
    td::queueMessageAnswer(td::MsgAnswer::no);
    td::queueMessageAnswer(td::MsgAnswer::yes);
    QCOMPARE(td::queuedMessageAnswers(), 2);
    QCOMPARE(td::showMessage(nullptr, "First\rline", td::MsgButtons::yesNo, td::MsgIcon::critical),
             td::MsgAnswer::no);
    QCOMPARE(td::showMessage(nullptr, "Second", td::MsgButtons::yesNo, td::MsgIcon::question),
             td::MsgAnswer::yes);
    QCOMPARE(td::queuedMessageAnswers(), 0);
    // The record keeps the text as the caller gave it, with its carriage return. The change to
    // line feeds concerns only the text displayed.
    QCOMPARE(td::shownMessages(), (QStringList{"First\rline", "Second"}));
    td::clearShownMessages();
    QVERIFY(td::shownMessages().isEmpty());

    // Without a test asking for it, nothing is kept.
    td::recordShownMessages(false);
    // The queue works whether or not messages are recorded. Without an answer waiting here,
    // showMessage would open a real box and the test would stand still.
    td::queueMessageAnswer(td::MsgAnswer::ok);
    QCOMPARE(td::showMessage(nullptr, "Third", td::MsgButtons::ok, td::MsgIcon::information),
             td::MsgAnswer::ok);
    QVERIFY(td::shownMessages().isEmpty());
}

// A lone carriage return is a line break, and a carriage return with a line feed is one break, not
// two. Two carriage returns stay two breaks, so a blank line between paragraphs is kept.
void PlatformTest::messageDisplayText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("single CR") << "A\rB"
                               << "A\nB";
    QTest::newRow("two CRs") << "A\r\rB"
                             << "A\n\nB";
    QTest::newRow("CR LF") << "A\r\nB"
                           << "A\nB";
    QTest::newRow("plain") << "No break"
                           << "No break";
}

void PlatformTest::messageDisplayText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(td::messageDisplayText(text), shown);
}

// No answer is queued here, so showMessage opens a real box and does not return until it is
// answered. An answer left in the queue by an earlier test would keep the box from appearing and
// fail this one.
void PlatformTest::messageBoxShown() {
    td::recordShownMessages(true);
    td::clearShownMessages();
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QTimer answer;
    answer.setInterval(10);
    // The timer runs inside the box's own event loop, the only place from which the box can be
    // answered while showMessage is blocked. What the test wants to compare is copied out first,
    // as the box may not outlive the call.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks may come before the box is up, so the timer keeps going until the modal widget is
        // a message box and is stopped before the click.
        if (!box)
            return;
        answer.stop();
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        box->button(QMessageBox::Cancel)->click();
    });
    answer.start();
    const td::MsgAnswer result = td::showMessage(nullptr, "Line one\rLine two",
                                                 td::MsgButtons::okCancel, td::MsgIcon::warning);
    QCOMPARE(result, td::MsgAnswer::cancel);
    QCOMPARE(title, QString("Tallyday"));
    QCOMPARE(text, QString("Line one\nLine two"));
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(td::shownMessages(), QStringList{"Line one\rLine two"});
}

// The test goes from a lock beside the data to the fallback lock folders and then to folders that
// must be refused. Each step relies on the state of appB left by the one before: first without a
// lock file, then with a folder in its place, then read-only.
void PlatformTest::singleInstanceLocks() {
    using Outcome = td::SingleInstance::Outcome;
    QTemporaryDir runtime;
    QTemporaryDir otherRuntime;
    QTemporaryDir lockFolders;
    QTemporaryDir appA;
    QTemporaryDir appB;
    // The runtime folder is pointed at temporary ones to act out two sessions of one user. The old
    // value is kept so that it can be put back at the end.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QVERIFY(QDir().mkdir(appA.filePath("sub")));
    const QStringList own{lockFolders.filePath("own")};

    // The lock lives with the data; one left behind by a copy that died blocks nothing.
    QCOMPARE(td::SingleInstance::lockFilePath(appA.path()),
             QFileInfo(appA.path()).canonicalFilePath() + "/.tallyday.lock");
    writeFile(appA, ".tallyday.lock", "");
    {
        // The scope matters: the locks go when their objects do, and the lock taken after it shows
        // that nothing is left held. The second path, with sub/.. in it, names the same folder in
        // another spelling and must meet the same lock, while another data folder has a lock of
        // its own.
        td::SingleInstance first(own);
        QCOMPARE(first.tryLock(appA.path()).outcome, Outcome::locked);
        td::SingleInstance second(own);
        QCOMPARE(second.tryLock(appA.path()).outcome, Outcome::anotherCopy);
        QCOMPARE(second.tryLock(appA.filePath("sub/..")).outcome, Outcome::anotherCopy);
        td::SingleInstance other(own);
        QCOMPARE(other.tryLock(appB.path()).outcome, Outcome::locked);
    }
    td::SingleInstance later(own);
    QCOMPARE(later.tryLock(appA.path()).outcome, Outcome::locked);
    later.release();

    // A lock file made under a strict umask can still be opened by every other user of a
    // shared folder, so that each of them finds the running copy.
    QFile::remove(appB.filePath(".tallyday.lock"));
    // With this mask a file asked for as 0644 would come out as 0600, which other users cannot
    // open. The mask belongs to the whole process, so it is put back right after the lock is made.
    const mode_t oldMask = ::umask(077);
    {
        td::SingleInstance strict(own);
        QCOMPARE(strict.tryLock(appB.path()).outcome, Outcome::locked);
    }
    ::umask(oldMask);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(appB.filePath(".tallyday.lock")).constData(), &st), 0);
    // The mask 0777 cuts off the file type bits and leaves the permissions. All may read the lock
    // file, but only its owner may write it.
    QCOMPARE(st.st_mode & 0777, mode_t(0644));

    // A data folder that can keep no lock file (read-only; a folder in the lock file's place
    // stops root as well): the lock goes to the user's own lock folders, which follow from the
    // user's id alone, so a second session with a runtime folder of its own meets the first.
    QFile::remove(appB.filePath(".tallyday.lock"));
    QVERIFY(QDir().mkdir(appB.filePath(".tallyday.lock")));
    const QStringList defaults = td::SingleInstance::defaultLockFolders();
    QVERIFY(defaults.contains("/tmp/tallyday-" + QString::number(::geteuid())));
    // A lock folder under the runtime folder would differ from session to session, and two copies
    // started by one user would then miss each other.
    for (const QString& folder : defaults)
        QVERIFY2(!folder.startsWith(runtime.path()), qPrintable(folder));
    {
        td::SingleInstance first;
        QCOMPARE(first.tryLock(appB.path()).outcome, Outcome::locked);
        // The lock is taken in every one of the default folders, not just in the first that will
        // do.
        for (const QString& folder : defaults)
            QVERIFY(
                QFileInfo::exists(td::SingleInstance::fallbackLockFilePath(folder, appB.path())));
        // Only the environment changes between the two locks. Since the lock folders do not follow
        // it, the second object finds the first one's lock.
        qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
        td::SingleInstance otherSession;
        QCOMPARE(otherSession.tryLock(appB.path()).outcome, Outcome::anotherCopy);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    // These files lie outside the temporary folders of the test, so nothing else would remove
    // them.
    for (const QString& folder : defaults)
        QFile::remove(td::SingleInstance::fallbackLockFilePath(folder, appB.path()));

    // Lock folders that others may write, or that are no folders of the user's own, are passed
    // over; with none left the lock is not taken, and the result says why (it is told, not
    // taken for another running copy).
    const QString open = lockFolders.filePath("open");
    QVERIFY(QDir().mkdir(open));
    // The permissions are set in a call of their own because the mode given when a folder is made
    // is cut down by the umask.
    QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
    const QString linked = lockFolders.filePath("linked");
    // The link leads to a folder that is accepted under its own name. It must be refused all the
    // same, so the check has to look at the link itself and not at what it points to.
    QVERIFY(QFile::link(lockFolders.filePath("own"), linked));
    // A refusal is a text that gives the reason, and an empty text means the folder will do.
    // tryLock passes these reasons on when no folder is left.
    QVERIFY(td::SingleInstance::lockFolderRefusal(open).contains("may be written by other users"));
    QVERIFY(td::SingleInstance::lockFolderRefusal(linked).contains("is not a folder"));
    QVERIFY(td::SingleInstance::lockFolderRefusal(lockFolders.filePath("own")).isEmpty());
    // Someone else's lock held in a folder open to all blocks nothing.
    const int squatter = ::open(
        QFile::encodeName(td::SingleInstance::fallbackLockFilePath(open, appB.path())).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    QVERIFY(squatter >= 0);
    // A flock belongs to the opened file and not to the process, so this one stands in the way of
    // any other opening of the same file, even from this very process. It thus plays the part of
    // another user's lock.
    QCOMPARE(::flock(squatter, LOCK_EX | LOCK_NB), 0);
    {
        td::SingleInstance none(QStringList{open, linked});
        const td::SingleInstance::Result result = none.tryLock(appB.path());
        QCOMPARE(result.outcome, Outcome::noLock);
        QVERIFY(result.reason.contains(open));
        QVERIFY(result.reason.contains(linked));
        // The first folder holds a lock that is taken, the second is the user's own. A lock that
        // looked into the open folder would answer anotherCopy here, so the outcome locked shows
        // that the folder was skipped.
        td::SingleInstance some(QStringList{open, lockFolders.filePath("own")});
        QCOMPARE(some.tryLock(appB.path()).outcome, Outcome::locked);
    }
    ::close(squatter);
    // Giving a folder to another user takes root. The mode 0700 rules out the refusal for being
    // writable by others, so the owner is the only thing left to object to.
    if (::geteuid() == 0) {
        const QString others = lockFolders.filePath("others");
        QVERIFY(QDir().mkdir(others));
        QVERIFY(::chmod(QFile::encodeName(others).constData(), 0700) == 0);
        QVERIFY(::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0);
        QVERIFY(td::SingleInstance::lockFolderRefusal(others).contains("belongs to another user"));
    }
    // With the folder out of the way, the missing write permission is the only thing that keeps
    // the lock file from being made in the next step.
    QVERIFY(QDir().rmdir(appB.filePath(".tallyday.lock")));

    // A read-only data folder, where an ordinary user cannot make the lock file.
    if (::geteuid() != 0) {
        // Without write permission no new file can be made in the folder, but it can still be
        // entered and read. Root is not held back by these bits, so this step is for ordinary
        // users only.
        QVERIFY(QFile::setPermissions(appB.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        td::SingleInstance first(own);
        QCOMPARE(first.tryLock(appB.path()).outcome, Outcome::locked);
        QVERIFY(QFileInfo::exists(td::SingleInstance::fallbackLockFilePath(own[0], appB.path())));
        td::SingleInstance second(own);
        QCOMPARE(second.tryLock(appB.path()).outcome, Outcome::anotherCopy);
        QVERIFY(QFile::setPermissions(
            appB.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // A null value means that the variable was not set at all, which is not the same as set to an
    // empty text, so it is removed again and not set to nothing.
    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Root and another user on one shared data folder: whoever starts second finds the first, even
// when the first made the lock file under a strict umask.
void PlatformTest::singleInstanceAcrossUsers() {
    if (::geteuid() != 0)
        QSKIP("only root can start a copy as another user");
    QTemporaryDir shared;
    // A temporary folder is made for its owner alone, and the other user could not even enter it
    // without this.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
    QTemporaryDir lockFolders;
    const mode_t oldMask = ::umask(077);
    td::SingleInstance first(QStringList{lockFolders.filePath("root")});
    const td::SingleInstance::Outcome outcome = first.tryLock(shared.path()).outcome;
    ::umask(oldMask);
    QCOMPARE(outcome, td::SingleInstance::Outcome::locked);

    // The child gets a copy of the stdio buffers. Emptying them before the fork leaves it no
    // pending output that could be written a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The group is changed before the user, because after setuid the process is no longer root and
    // may not change its group. The child leaves only through _exit, which skips the destructors
    // and exit handlers, so it cannot remove the parent's temporary folders. Its exit code carries
    // the outcome: 0 stands for the running copy found, 9 for ids that could not be changed.
    if (child == 0) {
        // The other user has lock folders of its own, out of root's reach.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(9);
        // The empty list leaves no fallback folder to lock in, so the running copy can be found
        // only through the lock file in the shared folder.
        td::SingleInstance other(QStringList{});
        switch (other.tryLock(shared.path()).outcome) {
        case td::SingleInstance::Outcome::anotherCopy:
            ::_exit(0);
        case td::SingleInstance::Outcome::locked:
            ::_exit(1);
        case td::SingleInstance::Outcome::noLock:
            ::_exit(2);
        }
        ::_exit(3);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only when the child ended by itself. A child killed by a signal
    // fails here and is not read as some outcome.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // 1: both would run; 2: no lock at all
}

// Of three files that cannot be saved, the first fails twice and is told once, the second is told,
// and the third fails only while boxes are off or not asked for. That makes two messages in all.
// The box comes later than the failure, through the event loop, so each count is taken after the
// events are processed.
void PlatformTest::failedSavesAreToldOncePerFile() {
    QTemporaryDir dir;
    const QString first = writeFile(dir, "45000.cdy", "day");
    const QString second = writeFile(dir, "NOTE.INI", "ini");
    const QString third = writeFile(dir, "45001.cdy", "day");
    for (const QString& f : {first, second, third})
        QVERIFY(QFile::setPermissions(f, QFileDevice::ReadOwner));
    td::recordShownMessages(true);
    td::clearShownMessages();
    for (int i = 0; i < 3; ++i)
        td::queueMessageAnswer(td::MsgAnswer::ok); // no box ever waits here
    td::reportSaveFailures();

    QVERIFY(!td::writeFileAtomic(first.toStdString(), "a"));
    QVERIFY(!td::writeFileAtomic(first.toStdString(), "b"));
    QVERIFY(td::shownMessages().isEmpty()); // told after the event at hand
    QCoreApplication::processEvents();
    QCOMPARE(td::shownMessages(), QStringList{td::saveFailureText(first, "it is read-only")});
    QVERIFY(td::shownMessages().first().contains(first));

    // This failure is still waiting for the event loop when the boxes are switched off and on
    // again below. The switch affects failures that happen while it is off, so the second file is
    // still told and the third is not.
    QVERIFY(!td::writeFileAtomic(second.toStdString(), "c"));
    td::setSaveFailureBoxes(false); // the end of the program: standard error only
    QVERIFY(!td::writeFileAtomic(third.toStdString(), "d"));
    td::setSaveFailureBoxes(true);
    // Saves asked to report on standard error only (the settings) raise no box.
    QVERIFY(!td::writeFileAtomic(third.toStdString(), "e", td::SaveReport::standardError));
    td::reportSaveFailure(third.toStdString(), "too large", td::SaveReport::standardError);
    QCoreApplication::processEvents();
    QCOMPARE(td::shownMessages().size(), 2);
    QVERIFY(td::shownMessages().last().contains(second));

    // Without a reporter, failing saves in later tests raise no message. Of the three queued
    // answers two were used, and the loop takes the last one out, as it would otherwise answer a
    // box that a later test wants to see.
    td::setSaveFailureReporter(nullptr);
    while (td::queuedMessageAnswers() > 0)
        (void)td::showMessage(nullptr, "", td::MsgButtons::ok, td::MsgIcon::information);
}

namespace {

// A window with a drag source, a registered target holding a child, and an empty corner.
struct DragScene {
    QWidget window;
    QWidget* source;
    QWidget* target;
    QWidget* targetChild;
    td::DragHelper helper{&window};

    DragScene() {
        window.resize(300, 200);
        source = new QWidget(&window);
        source->setGeometry(10, 10, 50, 50);
        target = new QWidget(&window);
        target->setGeometry(150, 50, 100, 100);
        targetChild = new QLabel("child", target);
        targetChild->setGeometry(10, 10, 40, 30);
        helper.addDropTarget(target);
        window.show();
    }
};

QPixmap dragPicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

void PlatformTest::dragDeliversDrop() {
    DragScene scene;
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    QSignalSpy dropped(&scene.helper, &td::DragHelper::dropped);
    // A drag starts with the button held down, so the press comes before startDrag. The move and
    // the release are sent to the source as well, which keeps getting the mouse events until the
    // button is let go.
    QTest::mousePress(scene.source, Qt::LeftButton, {}, QPoint(5, 5));
    scene.helper.startDrag(scene.source, dragPicture());
    QVERIFY(scene.helper.dragging());

    // The picture follows the pointer, and never hides the control under it.
    QTest::mouseMove(scene.source, QPoint(165 - 10, 65 - 10));
    QWidget* picture = scene.helper.dragPictureWidget();
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(165 - 8, 65 - 8, 16, 16)); // centred on the pointer
    QTest::mouseRelease(scene.source, Qt::LeftButton, {}, QPoint(165 - 10, 65 - 10));

    QVERIFY(!scene.helper.dragging());
    QCOMPARE(dropped.count(), 1);
    const QList<QVariant> args = dropped.takeFirst();
    QCOMPARE(args.at(0).value<QWidget*>(), scene.target); // the child walks up to its target
    QCOMPARE(args.at(1).value<QWidget*>(), scene.source);
    // The point is in the target's coordinates, not the window's or the child's: 165 - 150 = 15
    // and 65 - 50 = 15.
    QCOMPARE(args.at(2).toPoint(), QPoint(15, 15));
}

void PlatformTest::dragOverNothingIsCancelled() {
    DragScene scene;
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    QSignalSpy dropped(&scene.helper, &td::DragHelper::dropped);
    QSignalSpy cancelled(&scene.helper, &td::DragHelper::dragCancelled);
    QTest::mousePress(scene.source, Qt::LeftButton, {}, QPoint(5, 5));
    scene.helper.startDrag(scene.source, dragPicture());
    // Measured from the source this is the point (15, 160) of the window, where no widget lies.
    // The drag then ends with a cancel signal that names the source, and no drop.
    QTest::mouseRelease(scene.source, Qt::LeftButton, {}, QPoint(5, 150));
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(cancelled.first().at(0).value<QWidget*>(), scene.source);

    // The source itself is a target once registered.
    scene.helper.addDropTarget(scene.source);
    QTest::mousePress(scene.source, Qt::LeftButton, {}, QPoint(5, 5));
    scene.helper.startDrag(scene.source, dragPicture());
    QTest::mouseRelease(scene.source, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.first().at(0).value<QWidget*>(), scene.source);
}

void PlatformTest::dragEscapeCancels() {
    DragScene scene;
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    QSignalSpy dropped(&scene.helper, &td::DragHelper::dropped);
    QTest::mousePress(scene.source, Qt::LeftButton, {}, QPoint(5, 5));
    scene.helper.startDrag(scene.source, dragPicture());
    // Escape ends the drag at once and removes the picture while the button is still down. The
    // release that follows lands on a registered target's child and must not count as a drop.
    QTest::keyClick(scene.source, Qt::Key_Escape);
    QVERIFY(!scene.helper.dragging());
    QVERIFY(!scene.helper.dragPictureWidget());
    QTest::mouseRelease(scene.targetChild, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(dropped.count(), 0);
}

// The shape is 100 by 20, so (20, 10) lies inside and (200, 10) outside. A click needs the left
// button and a release inside the shape, while the press and release signals come in every row.
void PlatformTest::captionShapeClicks_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("left inside") << int(Qt::LeftButton) << QPoint(20, 10) << true;
    QTest::newRow("left released outside") << int(Qt::LeftButton) << QPoint(200, 10) << false;
    QTest::newRow("right inside") << int(Qt::RightButton) << QPoint(20, 10) << false;
}

namespace {

// A window of captioned buttons as the program's windows have them, in Tab
// order: the hidden and the disabled take no letter.
struct MnemonicWindow {
    QWidget window;
    std::vector<QAbstractButton*> buttons;
    MnemonicWindow() {
        // The order is part of the tests: the rows name buttons by their index here, and an
        // earlier button has the first claim on a letter. The option is picked out by its capital
        // C, so another caption starting with C would become an option too.
        const char* const captions[] = {"Set Time", "Save Day", "Exit", "Hide",
                                        "Help",     "Hours",    "x",    "Click shows menu"};
        int top = 0;
        for (const char* caption : captions) {
            QAbstractButton* button = caption[0] == 'C'
                                          ? static_cast<QAbstractButton*>(new td::Option3D(&window))
                                          : new td::Button3D(&window);
            button->setText(QString::fromLatin1(caption));
            button->setGeometry(0, top, 120, 20);
            top += 22;
            buttons.push_back(button);
        }
        buttons[3]->hide();
        buttons[4]->setEnabled(false);
        window.resize(140, top);
        window.show();
    }
};

} // namespace

void PlatformTest::mnemonicsOfTheKitsButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicked"); // the button clicked; -1 none
    const int alt = Qt::AltModifier;
    QTest::newRow("first word's letter") << int(Qt::Key_S) << alt << 0;
    QTest::newRow("taken: the next word's") << int(Qt::Key_D) << alt << 1;
    QTest::newRow("one word") << int(Qt::Key_E) << alt << 2;
    QTest::newRow("a hidden button takes none") << int(Qt::Key_H) << alt << 5;
    QTest::newRow("one letter") << int(Qt::Key_X) << alt << 6;
    QTest::newRow("an option") << int(Qt::Key_C) << alt << 7;
    QTest::newRow("a later word of a button that has one") << int(Qt::Key_T) << alt << -1;
    QTest::newRow("no caption has it") << int(Qt::Key_Q) << alt << -1;
    QTest::newRow("without Alt") << int(Qt::Key_S) << int(Qt::NoModifier) << -1;
    QTest::newRow("with Ctrl too") << int(Qt::Key_S) << (alt | int(Qt::ControlModifier)) << -1;
}

void PlatformTest::mnemonicsOfTheKitsButtons() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicked);
    MnemonicWindow w;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // Every button gets a spy, so a key that clicks the wrong button, or two of them, is noticed
    // as well. In the rows with -1 no index matches and all counts must be 0.
    for (QAbstractButton* button : w.buttons)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
    QTest::keyClick(&w.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    for (int i = 0; i < int(w.buttons.size()); ++i)
        QCOMPARE(spies[std::size_t(i)]->count(), i == clicked ? 1 : 0);
    if (clicked >= 0) {
        // The lookup on its own must name the button that the key clicked. The caption stays free
        // of the ampersand by which Qt marks a mnemonic, so the letter is worked out and not
        // written into the text.
        QCOMPARE(td::mnemonicButton(&w.window, key), w.buttons[std::size_t(clicked)]);
        QCOMPARE(w.buttons[std::size_t(clicked)]->text().contains('&'), false);
    }
    // The option is checked as a click checks it.
    QCOMPARE(w.buttons[7]->isChecked(), clicked == 7);
}

// Enter clicks a button but not an option, which leaves the key to its window. Space clicks both,
// and on an option it also changes the check.
void PlatformTest::enterAndSpaceClickTheFocusedButton_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("enter on a button") << 0 << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad enter on a button") << 0 << int(Qt::Key_Enter) << 1;
    QTest::newRow("space on a button") << 2 << int(Qt::Key_Space) << 1;
    QTest::newRow("space on an option") << 7 << int(Qt::Key_Space) << 1;
    QTest::newRow("enter on an option goes on to the window") << 7 << int(Qt::Key_Return) << 0;
    QTest::newRow("another key") << 0 << int(Qt::Key_A) << 0;
}

void PlatformTest::enterAndSpaceClickTheFocusedButton() {
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(int, clicks);
    MnemonicWindow w;
    QAbstractButton* target = w.buttons[std::size_t(button)];
    QSignalSpy spy(target, &QAbstractButton::clicked);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(spy.count(), clicks);
    if (button == 7)
        QCOMPARE(target->isChecked(), clicks == 1);
}

void PlatformTest::aClickableControlFromTheKeyboard() {
    QWidget window;
    auto* before = new td::Button3D(&window);
    before->setText("Before");
    before->setGeometry(0, 0, 60, 20);
    auto* picture = new QLabel(&window);
    picture->setObjectName("img_slot");
    picture->setGeometry(10, 30, 40, 40);
    int clicks = 0;
    td::clickableByKeys(picture, [&] { ++clicks; });
    window.resize(100, 100);
    window.show();
    // Qt names a focus widget only in the active window, so the test activates the window and
    // waits for that before it looks at the focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // A mouse click leaves the focus where it was, and draws no outline.
    before->setFocus();
    // This click does not run the action given to clickableByKeys, which serves the keys alone:
    // the count of 3 further down comes from Space, Return and Enter.
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(!window.findChild<QWidget*>("img_slot_outline"));

    // Tab reaches it, and the outline stands over it while it has the focus.
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), picture);
    // The outline is made only when the control first gets the focus. It takes its name from the
    // control's object name and is a child of the same window, which is why the two geometries can
    // be compared directly.
    auto* outline = window.findChild<QWidget*>("img_slot_outline");
    QVERIFY(outline);
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->geometry(), picture->geometry());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(picture, key);
    QTest::keyClick(picture, Qt::Key_A);
    QCOMPARE(clicks, 3);
    // Going back with Shift and Tab only hides the outline. The widget stays, so the pointer found
    // earlier may still be asked.
    QTest::keyClick(picture, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(!outline->isVisible());
}

void PlatformTest::captionShapeClicks() {
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, clicked);
    td::CaptionShape shape;
    shape.setCaption("Scheduler");
    shape.resize(100, 20);
    QSignalSpy clicks(&shape, &td::CaptionShape::clicked);
    QSignalSpy presses(&shape, &td::CaptionShape::mousePressed);
    QSignalSpy releases(&shape, &td::CaptionShape::mouseReleased);
    const auto mouseButton = Qt::MouseButton(button);
    QTest::mousePress(&shape, mouseButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&shape, mouseButton, {}, releaseAt);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
    QCOMPARE(presses.count(), 1);
    QCOMPARE(presses.first().at(0).value<Qt::MouseButton>(), mouseButton);
    QCOMPARE(presses.first().at(1).toPoint(), QPoint(10, 10));
    QCOMPARE(releases.count(), 1);
    // The release is reported with its true position, even when that lies outside the shape and no
    // click comes of it.
    QCOMPARE(releases.first().at(1).toPoint(), releaseAt);
}

void PlatformTest::captionShapeDrawn() {
    td::CaptionShape shape;
    shape.resize(60, 20);
    shape.setFillColor(td::qbColor(4));
    shape.setTextColor(td::qbColor(15));
    QCOMPARE(shape.fillColor(), QColor(128, 0, 0));
    // The signal is sent once for each painting, and grab paints the shape once without a window
    // being shown. No caption is set, so only the fill can be seen at the point checked below.
    QSignalSpy drawn(&shape, &td::CaptionShape::drawn);
    const QImage image = shape.grab().toImage();
    QCOMPARE(drawn.count(), 1);
    // The fill colour covers the middle of the shape.
    QCOMPARE(image.pixelColor(30, 3), QColor(128, 0, 0));
}

namespace {

// One row of the table for the caption tests: the captions before and after, and the settings that
// change where text may be drawn. The same settings go to both shapes that are compared.
struct CaptionChange {
    const char* name;
    QString from, to;
    int radius;
    bool shrink;
    Qt::Alignment alignment;
};

// The cases cover what a partial repaint could get wrong: an old caption that reached further than
// the new one, text that vanishes altogether, text shrunk to fit, and a shape with square corners
// and text at its left edge.
const std::vector<CaptionChange> kCaptionChanges = {
    {"longer to shorter", "December 2026", "May 2026", 8, false, Qt::AlignCenter},
    {"shorter to longer", "May 2026", "September 2026", 8, false, Qt::AlignCenter},
    {"to nothing", "09:00 AM - 10:00 AM", "", 8, true, Qt::AlignCenter},
    {"from nothing, shrunk", "", "09:00 AM - 10:00 AM", 8, true, Qt::AlignCenter},
    {"left, square", "Day 21", "Select Day", 0, false, Qt::AlignLeft | Qt::AlignVCenter},
};

// A caption shape on a coloured parent, as a window holds one.
struct ShapeOnParent {
    // The shape's initialiser uses the parent's address, so the parent has to be declared first.
    // It also owns the shape and deletes it.
    QWidget parent;
    td::CaptionShape* shape = new td::CaptionShape(&parent);
    explicit ShapeOnParent(const CaptionChange& c, const QString& caption) {
        parent.resize(220, 50);
        // The rounded corners leave parts of the shape's rectangle uncovered, and there the
        // parent's grey shows. Filling it with a fixed colour makes the two pictures comparable to
        // the last pixel.
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        parent.setPalette(p);
        shape->setGeometry(10, 3, 180, 44);
        shape->setFont(td::sansFont(12, true));
        shape->setFillColor(QColor(0, 0, 128));
        shape->setTextColor(QColor(255, 255, 0));
        shape->setCornerRadius(c.radius);
        shape->setShrinkToFit(c.shrink);
        shape->setAlignment(c.alignment);
        shape->setCaption(caption);
    }
    // What the window shows: its backing store, not a fresh paint.
    QImage shown() { return parent.screen()->grabWindow(parent.winId()).toImage(); }
};

class PaintedRegions : public QObject {
public:
    QRegion painted;

protected:
    // The region of each paint event is added to those before it. Returning false lets the event
    // go on to the shape, which must still paint for the pictures to be compared.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

void PlatformTest::captionChangeRepaintsOnlyTheCaption_data() {
    tdtest::addCaseRows(kCaptionChanges);
}

// A new caption repaints the captions' part of the shape, not its edge, and
// leaves the window showing what a whole paint of the new caption shows.
void PlatformTest::captionChangeRepaintsOnlyTheCaption() {
    const CaptionChange& c = tdtest::currentCase(kCaptionChanges);
    ShapeOnParent changed(c, c.from);
    changed.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&changed.parent));
    // The first whole painting has to be over before the filter goes in, or it would be counted as
    // part of the caption's repaint and touch the corners.
    QCoreApplication::processEvents();
    PaintedRegions regions;
    changed.shape->installEventFilter(&regions);
    changed.shape->setCaption(c.to);
    QVERIFY(QTest::qWaitFor([&] { return !regions.painted.isEmpty(); }));
    // The shape is 180 by 44, so (0, 0) and (179, 43) are its outermost pixels. A repaint of the
    // whole shape would contain both.
    for (const QPoint corner : {QPoint(0, 0), QPoint(179, 43)})
        QVERIFY2(!regions.painted.contains(corner), "the shape's edge was painted again");

    ShapeOnParent whole(c, c.to);
    whole.parent.move(changed.parent.pos());
    whole.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&whole.parent));
    QCoreApplication::processEvents();
    // One window reached the caption by a change, the other was painted with it from the start.
    // Pixels left over from the old caption, say of December 2026 under May 2026, would make the
    // two differ.
    QCOMPARE(changed.shown(), whole.shown());
}

void PlatformTest::panelBevel_data() {
    QTest::addColumn<td::Panel3D::Bevel>("bevel");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    QTest::newRow("raised") << td::Panel3D::Bevel::raised << QColor(Qt::white)
                            << QColor(128, 128, 128);
    QTest::newRow("inset") << td::Panel3D::Bevel::inset << QColor(128, 128, 128)
                           << QColor(Qt::white);
    QTest::newRow("none") << td::Panel3D::Bevel::none << QColor(0, 255, 255) << QColor(0, 255, 255);
}

void PlatformTest::panelBevel() {
    QFETCH(td::Panel3D::Bevel, bevel);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    td::Panel3D panel;
    panel.resize(40, 30);
    panel.setBackColor(td::qbColor(11));
    panel.setBevel(bevel);
    const QImage image = panel.grab().toImage();
    // In a panel of 40 by 30 the points (1, 1) and (38, 28) lie one pixel in from opposite
    // corners, where the two edges of the bevel show. Raised has white above and grey below, inset
    // the other way round, and without a bevel both points show the face colour.
    QCOMPARE(image.pixelColor(1, 1), topLeft);
    QCOMPARE(image.pixelColor(38, 28), bottomRight);
    QCOMPARE(image.pixelColor(20, 15), QColor(0, 255, 255));
}

void PlatformTest::trayFallbackIndicator_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("message");
    QTest::newRow("left") << int(Qt::LeftButton) << 513;
    QTest::newRow("right") << int(Qt::RightButton) << 516;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 519;
}

void PlatformTest::trayFallbackIndicator() {
    QFETCH(int, button);
    QFETCH(int, message);
    td::TrayIcon tray(td::appIcon());
    tray.add();
    QVERIFY(tray.isAdded());
    // Where the desktop offers a notification area there is no indicator widget to test, and what
    // follows would have nothing to press.
    if (!tray.usesFallback())
        QSKIP("a notification area is present");
    QWidget* indicator = tray.fallbackIndicator();
    QVERIFY(indicator && indicator->isVisible());
    QVERIFY(indicator->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(indicator->size(), QSize(24, 24));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(tray.iconGeometry()));
    // The indicator of 24 pixels sits in the lower right corner of the usable screen: wholly
    // inside it, with its right and bottom edges less than 40 pixels from the screen's.
    QVERIFY(tray.iconGeometry().right() > screen.right() - 40);
    QVERIFY(tray.iconGeometry().bottom() > screen.bottom() - 40);

    QSignalSpy messages(&tray, &td::TrayIcon::mouseMessage);
    QTest::mouseMove(indicator, QPoint(5, 5));
    QTest::mousePress(indicator, Qt::MouseButton(button), {}, QPoint(6, 6));
    QTest::mouseRelease(indicator, Qt::MouseButton(button), {}, QPoint(6, 6));
    QList<int> seen;
    for (const QList<QVariant>& args : messages)
        seen << args.at(0).toInt();
    // The move gives 512 and the press gives the button's own number. The release adds no message,
    // so exactly two are seen, in this order.
    QCOMPARE(seen, (QList<int>{512, message}));
}

void PlatformTest::trayFallbackTipAndRemove() {
    td::TrayIcon tray(td::appIcon());
    tray.setTip("Tallyday, Click for menu");
    tray.add();
    if (!tray.usesFallback())
        QSKIP("a notification area is present");
    QCOMPARE(tray.fallbackIndicator()->toolTip(), QString("Tallyday, Click for menu"));
    // The tip given before add is taken over by the indicator, and a change reaches it while it is
    // on show. An empty tip clears the old one.
    tray.setTip(QString());
    QCOMPARE(tray.fallbackIndicator()->toolTip(), QString());
    tray.remove();
    QVERIFY(!tray.isAdded());
    // Removing hides the indicator but does not delete it, so it can still be asked whether it is
    // visible.
    QVERIFY(!tray.fallbackIndicator()->isVisible());
}

void PlatformTest::itemIcons() {
    // The icons are numbered from 1. Numbers outside the range give a null picture and not some
    // default, so 19 has to lie beyond the last icon that the loop below asks for.
    QVERIFY(td::itemIcon(0, QSize(21, 19)).isNull());
    QVERIFY(td::itemIcon(19, QSize(21, 19)).isNull());
    QList<QImage> seen;
    for (int i = 1; i <= td::kItemIconCount; ++i) {
        const QPixmap icon = td::itemIcon(i, QSize(21, 19));
        QCOMPARE(icon.size(), QSize(21, 19));
        // The icon has 21 * 19 = 399 pixels, of which more than 40 must be drawn. The comparison
        // below then checks each icon against all those before it, so a picture used under two
        // numbers is found.
        QVERIFY2(opaquePixels(icon) > 40, qPrintable(QString("icon %1 is blank").arg(i)));
        const QImage image = icon.toImage();
        QVERIFY2(!seen.contains(image), qPrintable(QString("icon %1 repeats another").arg(i)));
        seen << image;
    }
}

// The icons are kept for the run; each holds its pixels, not the painter's
// engine (and its rasteriser's buffers) that drew them.
void PlatformTest::keptIconsHoldOnlyTheirPixels() {
#if !defined(TD_GLIBC_HEAP)
    QSKIP("the heap in use is glibc's figure");
#else
    // Adds the bytes in use from the heap proper to those of blocks mapped on their own, so a
    // large pixel buffer is counted whichever way it was allocated.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    (void)td::itemIcon(1, QSize(30, 28)); // the renderer's own first costs
    // The size differs from the measured one, so the first costs are paid without making any of
    // the icons that are measured.
    const QSize size(64, 64);
    const qint64 pixels = qint64(size.width()) * size.height() * 4;
    // The list keeps every icon alive until the second reading. Otherwise an icon that was freed
    // at once would make the average look smaller.
    QList<QPixmap> icons;
    const qint64 before = inUse();
    for (int i = 1; i <= td::kItemIconCount; ++i)
        icons << td::itemIcon(i, size);
    // An icon of 64 by 64 pixels takes 64 * 64 * 4 = 16384 bytes, and the limit of 14 / 10 allows
    // 22937. An icon that still held its engine would come to some 28 kB and go over it.
    const qint64 each = (inUse() - before) / td::kItemIconCount;
    // An engine costs some 12 kB more; the painting helpers' threads, whose
    // allocations the figure includes, a few kB.
    QVERIFY2(each < pixels * 14 / 10,
             qPrintable(QString("%1 bytes for an icon of %2 bytes").arg(each).arg(pixels)));
#endif
}

void PlatformTest::otherPictures() {
    QVERIFY(!td::appIcon().isNull());
    // The bounds are far below the full 32 * 32 = 1024 pixels. They only catch a picture that came
    // out blank, while the comparisons below catch a pair that should differ and does not.
    QVERIFY(opaquePixels(td::appIcon().pixmap(32, 32)) > 200);
    QCOMPARE(td::startUpPicture().size(), QSize(32, 32));
    QVERIFY(opaquePixels(td::startUpPicture()) > 500);
    const QPixmap on = td::alarmOnPicture();
    const QPixmap off = td::alarmOffPicture();
    QVERIFY(opaquePixels(on) > 100 && opaquePixels(off) > 100);
    QVERIFY(on.toImage() != off.toImage());
    const QPixmap calendar = td::menuPicture(false);
    const QPixmap mouse = td::menuPicture(true);
    QVERIFY(opaquePixels(calendar) > 100 && opaquePixels(mouse) > 100);
    QVERIFY(calendar.toImage() != mouse.toImage());
}

void PlatformTest::pictureViewerLoads() {
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath("pic.png");
    QVERIFY(picture.save(path));
    const QString broken = writeFile(dir, "broken.jpg", "not a picture");

    td::PictureViewer viewer;
    QSignalSpy notified(&viewer, &td::PictureViewer::notify);
    QVERIFY(viewer.loadFile(path));
    QCOMPARE(viewer.imageSize(), QSize(40, 30));
    QCOMPARE(viewer.fileName(), path);
    // The signal comes only after loadFile has returned, through the event loop, as the wait sees
    // nothing that was sent before it.
    QVERIFY(notified.wait(2000));

    // A file that cannot be read is reported by the return value alone, and the picture loaded
    // before stays as it was.
    QVERIFY(!viewer.loadFile(broken));
    QCOMPARE(viewer.imageSize(), QSize(40, 30)); // the shown picture stays

    td::PictureViewer other;
    // The effect is set before the picture, and notify has to come for this one as well. The
    // effect is neither reset by the new picture nor does it change the pixels held.
    other.setTransitionEffect(22);
    QSignalSpy otherNotified(&other, &td::PictureViewer::notify);
    other.setImage(viewer.image());
    QCOMPARE(other.image(), viewer.image());
    QCOMPARE(other.transitionEffect(), 22);
    QVERIFY(otherNotified.wait(2000));
}

void PlatformTest::topmostKeepsPlace() {
    QWidget window;
    window.setGeometry(100, 120, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint place = window.pos();
    // Qt hides a window whose flags change, and a new native window may be placed anew. setTopmost
    // therefore has to show it again in its old place and size, which is checked for switching on
    // and for switching off.
    for (bool on : {true, false}) {
        td::setTopmost(&window, on);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), place);
        QCOMPARE(window.size(), QSize(200, 150));
    }
    // A window that was hidden takes the flag but must not be brought onto the screen by it.
    QWidget hidden;
    td::setTopmost(&hidden, true);
    QVERIFY(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!hidden.isVisible());
}

void PlatformTest::stopSignalsAskToStop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void PlatformTest::stopSignalsAskToStop() {
    QFETCH(int, signalNumber);
    // The handling in force before the test is kept so it can be compared with the one found after
    // the object is gone.
    struct sigaction before {};
    QCOMPARE(::sigaction(signalNumber, nullptr, &before), 0);
    {
        td::StopSignals stops;
        QVERIFY(stops.catching());
        QSignalSpy requests(&stops, &td::StopSignals::stopRequested);
        // The process lives on; the request comes through the event loop.
        QCOMPARE(::raise(signalNumber), 0);
        // raise returns only after the handler has run, so an empty spy here shows that the
        // handler itself sends no signal. A Qt signal sent from there could run code that must not
        // run inside a signal handler.
        QVERIFY(requests.isEmpty());
        QVERIFY(requests.wait(5000));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toInt(), signalNumber);
        // Two before the event loop looks are one request.
        QCOMPARE(::raise(signalNumber), 0);
        // The first number is the one that is told. In the SIGHUP row this SIGTERM comes second,
        // and the request still carries SIGHUP.
        QCOMPARE(::raise(SIGTERM), 0);
        QVERIFY(requests.wait(5000));
        // The short wait gives a third request the time to turn up, so the count of 2 is not just
        // taken too early.
        QTest::qWait(50);
        QCOMPARE(requests.count(), 2);
        QCOMPARE(requests.at(1).at(0).toInt(), signalNumber);
    }
    // Gone, it gives the signal its earlier handling back.
    struct sigaction after {};
    QCOMPARE(::sigaction(signalNumber, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
    // One at a time: a second one while another catches does not catch.
    td::StopSignals first;
    // Signal handling belongs to the process, so one object holds it at a time. The second does
    // not take it over and tells so through catching, which a caller has to ask.
    td::StopSignals second;
    QVERIFY(first.catching());
    QVERIFY(!second.catching());
}

void PlatformTest::residentStyleMakesStandardIconsOnce() {
    td::ResidentStyle style;
    const QIcon warning = style.standardIcon(QStyle::SP_MessageBoxWarning);
    QVERIFY(!warning.isNull());
    // Equal cache keys mean that the second call gave back the very icon of the first and not a
    // new one that looks the same.
    QCOMPARE(style.standardIcon(QStyle::SP_MessageBoxWarning).cacheKey(), warning.cacheKey());
    // The chevrons a menu bar asks for when it is made are drawn here.
    const QImage chevron =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    int inked = 0;
    for (int y = 0; y < chevron.height(); ++y)
        for (int x = 0; x < chevron.width(); ++x)
            inked += qAlpha(chevron.pixel(x, y)) > 0;
    // More than 10 inked pixels show that something was drawn. Fewer than half of the 16 * 16 =
    // 256 show that it is a thin sign and not a filled block.
    QVERIFY(inked > 10);
    QVERIFY(inked < 16 * 16 / 2);
    // The style it stands for draws as before.
    QCOMPARE(style.baseStyle()->name(), QApplication::style()->name());
}

// A window made again has new palettes on its controls; the pieces the style
// keeps of them are painted with the palettes of the first opening, and look
// as the controls' own palettes paint them.
void PlatformTest::residentStyleNamesTheSamePiecesAtEachOpening() {
    auto* noting = new PaletteNotingStyle;
    td::ResidentStyle resident(noting);
    PaletteNotingStyle plain;
    // Each call makes the window anew, paints it once and destroys it, as closing and opening
    // would. The palette is changed afresh each time, which gives it new cache keys for the same
    // colours. The style is set on every control, since a style given to a window does not pass to
    // its children.
    const auto open = [](QStyle* style) {
        QWidget window;
        window.resize(200, 120);
        QPalette grey = window.palette();
        grey.setColor(QPalette::Button, QColor(192, 192, 192));
        grey.setColor(QPalette::Window, QColor(192, 192, 192));
        window.setPalette(grey);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setGeometry(10, 10, 80, 30);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
        cancel->setGeometry(100, 10, 80, 30);
        cancel->setEnabled(false);
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setGeometry(10, 60, 180, 20);
        for (QWidget* control :
             {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(bar)})
            control->setStyle(style);
        return window.grab().toImage();
    };
    const QImage first = open(&resident);
    // A copy of the keys seen at the first opening. Later openings may add none to it, although
    // their controls have palettes of their own.
    const QSet<qint64> seen = noting->palettes;
    QVERIFY(!seen.isEmpty());
    for (int opening = 2; opening <= 4; ++opening) {
        QCOMPARE(open(&resident), first);
        QCOMPARE(noting->palettes, seen);
    }
    // Through the base style alone each opening brings palettes of its own.
    QCOMPARE(open(&plain), first);
    const qsizetype once = plain.palettes.size();
    (void)open(&plain);
    QVERIFY(plain.palettes.size() > once);
}

// Threads started by the toolkit (its painting helpers) allocate from the
// program's one heap rather than each leaving a heap of its own behind.
void PlatformTest::threadsAllocateFromTheOneHeap() {
#if !defined(TD_GLIBC_HEAP)
    QSKIP("the C library's heaps are glibc's");
#else
    // This has to come before any thread is started here, because glibc gives a thread its heap at
    // the first allocation and the setting cannot take that back.
    td::keepLargeBuffersApart();
    const int before = mallocHeaps();
    QVERIFY(before >= 1);
    // More threads at once than there are heaps, so none can only take over
    // a heap a thread that ended left.
    const int count = before + 2;
    // The first latch tells the test that every thread has allocated, the second holds the threads
    // until the heaps are counted. A thread that ended early could leave its heap to the next one
    // and hide it from the count.
    std::latch allocated(count);
    std::latch done(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&] {
            void* volatile block = std::malloc(1000); // kept, written and freed: no
            std::memset(block, 1, 1000);              // compiler may leave it out
            allocated.count_down();
            done.wait();
            std::free(block);
        });
    allocated.wait();
    const int during = mallocHeaps();
    done.count_down();
    for (std::thread& thread : threads)
        thread.join();
    // The comparison waits until all threads are joined. A failing QCOMPARE returns at once, and
    // destroying a thread that is still joinable ends the whole program.
    QCOMPARE(during, before);
#endif
}

namespace {

// Whether the thread of the given id still runs in this process.
bool threadRuns(pid_t id) {
    // The kernel keeps one entry here for each live thread of the process, named by its id, and
    // removes it when the thread has ended.
    return QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(id));
}

} // namespace

// The toolkit's painting helpers (the threads of its pool), idle once a window
// has closed, end as soon as the window is gone rather than half a minute
// later, each with its stack and its own freed heap blocks.
void PlatformTest::goneWindowEndsTheIdlePaintingHelpers() {
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Helpers that all run at once, so that each is a thread of its own.
    const int count = std::clamp(pool.maxThreadCount(), 1, 3);
    std::latch running(count);
    std::mutex guard;
    std::vector<pid_t> helpers;
    for (int i = 0; i < count; ++i)
        pool.start([&] {
            {
                const std::lock_guard<std::mutex> lock(guard);
                // The ids are added under the mutex because the tasks run at the same time. The
                // test reads them only after the pool has gone idle.
                helpers.push_back(gettid());
            }
            running.arrive_and_wait();
        });
    running.wait();
    QTRY_COMPARE(pool.activeThreadCount(), 0); // all idle now
    QCOMPARE(int(helpers.size()), count);
    // The helpers must still be there while idle. If they ended at once by themselves, their end
    // further down would not show that the window's going caused it.
    for (const pid_t id : helpers)
        QVERIFY(threadRuns(id));

    auto* window = new QObject;
    // A plain QObject can play the window, as only its destruction matters. The call has to come
    // before the delete.
    td::releaseMemoryAfter(window);
    delete window;
    // The check is repeated for up to five seconds, far less than the half minute after which the
    // pool would let idle threads go by itself, so a pass cannot come from that.
    QTRY_VERIFY(std::none_of(helpers.begin(), helpers.end(), threadRuns));
}

// Makes a main function with a QApplication, which the widgets need. The moc output is included
// below because the test class with its Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
