#include "platform/resident_memory.h"

#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QOpenGLContext>
#include <QPixmapCache>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace td {

namespace {

// The style pieces, the fonts, the idle painting helpers and the heap's free
// pages, given back at once.
void releaseFreedMemory() {
    QPixmapCache::clear();
    // The toolkit's pool of painting helpers (up to a thread per core, started
    // by a window's large fills and picture conversions) would keep its idle
    // threads for half a minute: each with its stack and its own cache of
    // freed heap blocks, which pins the pages those blocks lie on until the
    // thread ends, past the trim below. They end now, unless one is busy
    // (then they all stay); the next large fill starts them again within
    // microseconds.
    (void)QThreadPool::globalInstance()->waitForDone(0);
    // The toolkit's font cache of this thread: the font engines the closed
    // window's texts loaded (each with its font file mapped) and the glyphs
    // they drew, which the cache would keep until it held some megabytes.
    // Fonts still in use keep their engines; the next window loads the rest
    // anew (its opening costs no measurable time more).
    QFont::cleanup();
#if defined(__GLIBC__)
    (void)malloc_trim(0); // whether any page could go back changes nothing
#endif
}

constexpr const char* kBufferIntegration = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
QLoggingCategory::CategoryFilter gOtherFilter = nullptr;

// Qt's Wayland client says it found no integration of the name asked for;
// that is what was asked.
void holdBackWaylandWarnings(QLoggingCategory* category) {
    if (gOtherFilter)
        gOtherFilter(category);
    if (qstrcmp(category->categoryName(), "qt.qpa.wayland") == 0)
        category->setEnabled(QtWarningMsg, false);
}

} // namespace

void drawWithoutOpenGL() {
    // "wayland-egl" and the like are a user's choice of OpenGL, as is the variable.
    if (QGuiApplication::platformName() != QLatin1String("wayland") ||
        qEnvironmentVariableIsSet(kBufferIntegration))
        return;
    // Qt's Wayland client chooses its buffer integration at the first
    // question about OpenGL (at the latest when a window is first shown): a
    // name of none there leaves every window drawn in shared memory, asked
    // now, and the name goes again so that no program started from here
    // inherits it.
    qputenv(kBufferIntegration, "none");
    gOtherFilter = QLoggingCategory::installFilter(holdBackWaylandWarnings);
    (void)QOpenGLContext::supportsThreadedOpenGL(); // only the question counts
    QLoggingCategory::installFilter(gOtherFilter);
    gOtherFilter = nullptr;
    qunsetenv(kBufferIntegration);
}

void keepLargeBuffersApart() {
#if defined(__GLIBC__)
    constexpr int kOwnMappingFrom = 128 * 1024; // the library's own first bound
    (void)mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    (void)mallopt(M_ARENA_MAX, 1);
#endif
}

void releaseMemoryAfter(QObject* window) {
    // "destroyed" comes while the window's own object is still being taken
    // apart; the release waits until that has finished.
    QObject::connect(window, &QObject::destroyed,
                     [] { QTimer::singleShot(0, releaseFreedMemory); });
}

} // namespace td
