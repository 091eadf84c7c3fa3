// The quick menu's key on X11.
#include "platform/menu_key.h"

#include <QCoreApplication>
#include <cstdlib>

#include <xcb/xcb.h>

#include "platform/x11_atoms.h"

namespace td {

namespace {

constexpr xcb_keysym_t kKeysym = 0x74;                                // XK_t
constexpr std::uint16_t kModifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_1; // Super and Alt
// Caps Lock and Num Lock (Mod2 on every common keyboard map) change nothing.
constexpr std::uint16_t kIgnored[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// The first keycode whose keysyms hold keysym; 0 when none does.
xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    // The mapping is one flat array with perCode keysyms for each keycode, starting at
    // min_keycode. With a minimum of 8 and 7 keysyms per code, a match at index 140 is row 20, so
    // keycode 28.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)),
        nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    // X keycodes start at 8 or above, so 0 is free to mean "not found".
    for (int code = 0; code < count && !found; ++code) {
        for (int k = 0; k < perCode; ++k) {
            if (syms[code * perCode + k] == keysym) {
                found = xcb_keycode_t(first + code);
                break;
            }
        }
    }
    // syms points into the reply, so it is freed only after the search.
    std::free(reply);
    return found;
}

} // namespace

// Grabs the key on the first screen's root window. keycode_ is assigned only when all the grabs
// succeeded, and the destructor and the event filter both go by it.
MenuKey::MenuKey(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_keycode_t code = screen ? keycodeOf(connection, kKeysym) : 0;
    if (!code)
        return;
    root_ = screen->root;
    bool all = true;
    // A grab matches the modifier state exactly, so each lock combination needs its own: states
    // 0x48, 0x4A, 0x58 and 0x5A.
    for (const std::uint16_t ignored : kIgnored) {
        // The checked request waits for the server's verdict, so a refusal is known here; the
        // error belongs to the caller and must be freed.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root_, kModifiers | ignored, code,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            all = false;
            std::free(error);
        }
    }
    if (!all) {
        // Another program holds the key: none of it is taken.
        for (const std::uint16_t ignored : kIgnored)
            xcb_ungrab_key(connection, code, root_, kModifiers | ignored);
        // Ungrab requests are only buffered until flushed.
        xcb_flush(connection);
        return;
    }
    keycode_ = code;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

MenuKey::~MenuKey() {
    if (!keycode_)
        return;
    // The application object or the connection may already be gone at shutdown, so each is looked
    // up again before use.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    if (xcb_connection_t* connection = x11Connection()) {
        for (const std::uint16_t ignored : kIgnored)
            xcb_ungrab_key(connection, keycode_, root_, kModifiers | ignored);
        xcb_flush(connection);
    }
}

bool MenuKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is not part of the type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Shift and Control are in the mask, so they must be up, while the locks are left out. State
    // 0x5A masks to 0x48 and passes; adding Shift gives 0x49 and fails.
    if (key->detail != keycode_ || key->event != root_ ||
        (key->state & (kModifiers | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL)) != kModifiers)
        return false;
    // Queued: the menu is shown once the toolkit has taken the key's time
    // for the activation that follows.
    QMetaObject::invokeMethod(this, &MenuKey::pressed, Qt::QueuedConnection);
    // False even for the menu's own key, so the toolkit still processes the event and learns its
    // time.
    return false;
}

} // namespace td
