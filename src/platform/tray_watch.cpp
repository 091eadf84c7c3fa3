#include "platform/tray_watch.h"

#include "platform/x11_atoms.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace td {

namespace {

// The screen the program's display names ("host:display.screen"), as the toolkit's
// connection took it; 0 when it names none.
int displayScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_window_t first = roots.rem ? roots.data->root : 0;
    for (int index = 0; roots.rem; xcb_screen_next(&roots), ++index) {
        if (index == screen)
            return roots.data->root;
    }
    return first;
}

// Adds the window's structure events to those the program already takes from it (the
// toolkit's own selection stays as it was). False when the window no longer exists.
bool takeStructureEvents(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return false;
    const std::uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    if (mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)
        return true;
    const std::uint32_t wanted = mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &wanted));
    if (!error)
        return true;
    std::free(error);
    return false;
}

} // namespace

TrayWatch::TrayWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(displayScreen());
    selection_ = internAtom(connection, selectionName.c_str());
    manager_ = internAtom(connection, "MANAGER");
    const xcb_window_t root = rootOf(connection, displayScreen());
    if (selection_ == XCB_ATOM_NONE || manager_ == XCB_ATOM_NONE || !root)
        return;
    // The toolkit takes the root window's structure events already; a MANAGER message
    // reaches only the clients that do.
    if (!takeStructureEvents(connection, root))
        return;
    root_ = root;
    followOwner();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayWatch::~TrayWatch() {
    if (!root_)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void TrayWatch::followOwner() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection_), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    // Its destruction is the tray's end; a window that went already has no owner left.
    owner_ = owner != XCB_WINDOW_NONE && takeStructureEvents(connection, owner) ? owner : 0;
}

void TrayWatch::tell() {
    followOwner();
    emit changed();
}

bool TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        const auto* sent = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (sent->window != root_ || sent->type != manager_ || sent->format != 32 ||
            sent->data.data32[1] != selection_)
            return false;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (!owner_ || gone->window != owner_)
            return false;
        owner_ = 0;
        break;
    }
    default:
        return false;
    }
    // Queued: the toolkit reads the same event after this filter and docks its icon, or
    // lets it go, before the icon asks what there is.
    QMetaObject::invokeMethod(this, &TrayWatch::tell, Qt::QueuedConnection);
    return false;
}

} // namespace td
