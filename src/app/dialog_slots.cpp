#include "app/dialog_slots.h"

#include <QWidget>
#include <memory>

#include "alarms/frm_alarmSounds.h"
#include "app/window_hub.h"
#include "archives/frm_archives.h"
#include "calendar/frm_calendarMain.h"
#include "events/frm_specialEvents.h"
#include "help/frm_about.h"
#include "help/frm_help.h"
#include "state/app_state.h"

namespace td {

namespace {

// Whether a window of the calendar's menus hands the focus back to the
// calendar when it closes (the help window, also the To Do window's, does not).
enum class FocusBack { toCalendar, none };

// Plugs a window that tells when it has closed; it is unloaded then, once its
// closing has run to its end, unless it was shown again meanwhile. A window
// that gives the focus back activates the calendar then, which so becomes
// active again, whatever the window manager does with the focus.
template <class W, class Make>
void plugClosable(WindowHub& hub, WindowSlot<QWidget>& slot, FocusBack focusBack, Make make) {
    slot.plug([&hub, &slot, focusBack, make]() -> std::unique_ptr<QWidget> {
        std::unique_ptr<W> window = make();
        unloadOnceClosed(slot, window.get(), &W::closed, &hub);
        if (focusBack == FocusBack::toCalendar)
            QObject::connect(
                window.get(), &W::closed, &hub,
                [&hub] {
                    QWidget* calendar = hub.calendar.get();
                    if (calendar && calendar->isVisible()) {
                        calendar->raise();
                        calendar->activateWindow();
                    }
                },
                Qt::QueuedConnection);
        return window;
    });
}

} // namespace

void plugCalendarDialogs(WindowHub& hub, AppState& state) {
    plugClosable<frm_about>(hub, hub.about, FocusBack::toCalendar,
                            [&hub] { return std::make_unique<frm_about>(hub.calendar.get()); });
    plugClosable<frm_alarmSounds>(hub, hub.alarmSounds, FocusBack::toCalendar, [&hub, &state] {
        return std::make_unique<frm_alarmSounds>(state, hub.calendar.get());
    });
    plugClosable<frm_archives>(hub, hub.archives, FocusBack::toCalendar,
                               [&state] { return std::make_unique<frm_archives>(state); });
    plugClosable<frm_specialEvents>(hub, hub.specialEvents, FocusBack::toCalendar, [&hub, &state] {
        return std::make_unique<frm_specialEvents>(state, hub.calendar.get());
    });
    plugClosable<frm_help>(hub, hub.help, FocusBack::none,
                           [&state] { return std::make_unique<frm_help>(state); });
}

} // namespace td
