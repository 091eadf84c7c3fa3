#include "platform/resident_memory.h"

#include <QObject>
#include <QPixmapCache>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace td {

namespace {

// The style pieces and the heap's free pages, given back at once.
void releaseFreedMemory() {
    QPixmapCache::clear();
#if defined(__GLIBC__)
    (void)malloc_trim(0); // whether any page could go back changes nothing
#endif
}

} // namespace

void keepLargeBuffersApart() {
#if defined(__GLIBC__)
    constexpr int kOwnMappingFrom = 128 * 1024; // the library's own first bound
    (void)mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

void releaseMemoryAfter(QObject* window) {
    // "destroyed" comes while the window's own object is still being taken
    // apart; the release waits until that has finished.
    QObject::connect(window, &QObject::destroyed,
                     [] { QTimer::singleShot(0, releaseFreedMemory); });
}

} // namespace td
