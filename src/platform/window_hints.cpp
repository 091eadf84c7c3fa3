// _MOTIF_WM_HINTS for windows without minimise, maximise and close boxes.
#include "platform/window_hints.h"

#include "platform/x11_atoms.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace td {
namespace {

// The Motif window manager hints, as window managers read them.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFuncResize = 1u << 1;
constexpr std::uint32_t kFuncMove = 1u << 2;
constexpr std::uint32_t kFuncClose = 1u << 5;
constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorTitle = 1u << 3;

// flags, functions, decorations, input mode, status.
std::array<std::uint32_t, 5> motifHints(FrameResize resize, CloseBox close) {
    std::uint32_t functions = kFuncMove;
    if (close == CloseBox::kept)
        functions |= kFuncClose;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (resize == FrameResize::byBorder) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    return {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
}

void writeMotifHints(QWidget* window, FrameResize resize, CloseBox close) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    const xcb_atom_t atom = internAtom(c, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const auto hints = motifHints(resize, close);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom,
                        atom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(c);
}

} // namespace

void dropTitleBarBoxes(QWidget* window, FrameResize resize, CloseBox close) {
    // Written again after any change of flags that made Qt write its own hints.
    onEveryShow(window, [resize, close](QWidget* shown) { writeMotifHints(shown, resize, close); });
}

} // namespace td
