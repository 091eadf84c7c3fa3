// The resident program's memory between windows. The program waits in the
// notification area for days, opening and closing its large windows many
// times; what a closed window used should go back to the system.
#pragma once

class QObject;

namespace td {

// At start-up: buffers of 128 kB and more (window backing stores, decoded
// pictures) each get a mapping of their own. The C library would otherwise
// raise that bound after the first such buffer was freed and serve the next
// ones from the heap, whose holes it never hands back. And every thread
// allocates from the one heap: the toolkit's painting helpers (a pool of a
// thread per core, started by a window's first large fill and ended after
// half a minute idle) would otherwise each leave a heap of their own behind,
// some tens of kB of it resident for good.
void keepLargeBuffersApart();

// Right after the application is made, under Wayland: no window of the
// program draws with OpenGL, yet Qt's Wayland client would load EGL and the
// GL driver at the first window shown (some 50 MB more resident, most of it
// a software renderer's LLVM where there is no GPU). The program's windows are
// drawn in shared memory instead, as under X11. A user's own
// QT_WAYLAND_CLIENT_BUFFER_INTEGRATION is left as it is.
void drawWithoutOpenGL();

// Once window is gone (with everything it owned): the toolkit's cache of
// painted style pieces is emptied, whose entries are keyed by the palettes of
// the closed window's controls and so would never be used again, so is its
// cache of font engines and their glyphs, the idle threads of its painting
// helpers end, and the heap's free pages go back to the system.
void releaseMemoryAfter(QObject* window);

} // namespace td
