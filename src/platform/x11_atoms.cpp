// Qt's xcb connection and atoms.
#include "platform/x11_atoms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace td {
namespace {

// Runs window-property writers from Qt's event delivery and resolves the atoms they need.
// onEveryShow hangs a ShowFilter on the window, which hands that window to the stored writer at
// each Show event. A writer can take x11Connection's result, once checked for null, to internAtom,
// whose cache outlives the call and serves one connection at a time.
class ShowFilter : public QObject {
public:
    ShowFilter(std::function<void(QWidget*)> write, QObject* parent)
        : QObject(parent), write_(std::move(write)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            write_(static_cast<QWidget*>(watched));
        // False passes the event on, so the widget still handles its own showing.
        return false;
    }

private:
    std::function<void(QWidget*)> write_;
};

} // namespace

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // The atoms asked for so far, of the connection they were asked of.
    static xcb_connection_t* known = nullptr;
    static std::map<std::string, xcb_atom_t, std::less<>> atoms;
    // Atom numbers belong to one server, so another connection must not see the old ones.
    if (connection != known) {
        atoms.clear();
        known = connection;
    }
    if (const auto found = atoms.find(std::string_view(name)); found != atoms.end())
        return found->second;
    // The 0 (only_if_exists) makes the server create a name it does not know yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        atoms.emplace(name, atom);
    return atom;
}

void onEveryShow(QWidget* window, std::function<void(QWidget*)> write) {
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // As its parent, the window deletes the filter; a second call adds another writer beside the
    // first.
    window->installEventFilter(new ShowFilter(std::move(write), window));
}

} // namespace td
