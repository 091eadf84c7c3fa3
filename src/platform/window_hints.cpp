// Frame hints for windows without minimise, maximise and close boxes.
#include "platform/window_hints.h"

#include "platform/x11_atoms.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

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

// The actions the window allows, as _NET_WM_ALLOWED_ACTIONS names them:
// never minimise, maximise or full screen.
std::vector<xcb_atom_t> allowedActions(xcb_connection_t* c, FrameResize resize, CloseBox close) {
    std::vector<const char*> names{"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CHANGE_DESKTOP",
                                   "_NET_WM_ACTION_ABOVE", "_NET_WM_ACTION_BELOW"};
    if (resize == FrameResize::byBorder)
        names.push_back("_NET_WM_ACTION_RESIZE");
    if (close == CloseBox::kept)
        names.push_back("_NET_WM_ACTION_CLOSE");
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        if (const xcb_atom_t atom = internAtom(c, name); atom != XCB_ATOM_NONE)
            atoms.push_back(atom);
    return atoms;
}

// Every way the window manager offers to be asked for a frame without
// minimise, maximise and (unless kept) close: the Motif hints' functions and
// decorations, the allowed actions, and, for a window with an owner, its
// owner (window managers give a window that belongs to another no minimise
// box of its own; it goes with its owner).
void writeFrameHints(QWidget* window, FrameResize resize, CloseBox close) {
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (const xcb_atom_t motif = internAtom(c, "_MOTIF_WM_HINTS"); motif != XCB_ATOM_NONE) {
        const auto hints = motifHints(resize, close);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32,
                            static_cast<std::uint32_t>(hints.size()), hints.data());
    }
    if (const xcb_atom_t allowed = internAtom(c, "_NET_WM_ALLOWED_ACTIONS");
        allowed != XCB_ATOM_NONE) {
        const auto actions = allowedActions(c, resize, close);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, allowed, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(actions.size()), actions.data());
    }
    if (const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        owner && owner->internalWinId()) {
        const auto ownerId = static_cast<xcb_window_t>(owner->internalWinId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
    }
    xcb_flush(c);
}

} // namespace

void dropTitleBarBoxes(QWidget* window, FrameResize resize, CloseBox close) {
    // Written again after any change of flags that made Qt write its own hints.
    onEveryShow(window, [resize, close](QWidget* shown) { writeFrameHints(shown, resize, close); });
}

} // namespace td
