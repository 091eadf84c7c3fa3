#include "app/dialog_slots.h"

#include <QWidget>
#include <memory>

#include "alarms/frm_alarmSounds.h"
#include "app/app_state.h"
#include "app/window_hub.h"
#include "archives/frm_archives.h"
#include "calendar/frm_calendarMain.h"
#include "events/frm_specialEvents.h"
#include "help/frm_about.h"
#include "help/frm_help.h"

namespace td {

namespace {

// Plugs a window that tells when it has closed; it is unloaded then, once its
// closing has run to its end, unless it was shown again meanwhile.
template <class W, class Make>
void plugClosable(WindowHub& hub, WindowSlot<QWidget>& slot, Make make) {
    slot.plug([&hub, &slot, make]() -> std::unique_ptr<QWidget> {
        std::unique_ptr<W> window = make();
        unloadOnceClosed(slot, window.get(), &W::closed, &hub);
        return window;
    });
}

} // namespace

void plugCalendarDialogs(WindowHub& hub, AppState& state) {
    plugClosable<frm_about>(hub, hub.about,
                            [&hub] { return std::make_unique<frm_about>(hub.calendar.get()); });
    plugClosable<frm_alarmSounds>(hub, hub.alarmSounds, [&hub, &state] {
        return std::make_unique<frm_alarmSounds>(state, hub.calendar.get());
    });
    plugClosable<frm_archives>(hub, hub.archives,
                               [&state] { return std::make_unique<frm_archives>(state); });
    plugClosable<frm_specialEvents>(hub, hub.specialEvents, [&hub, &state] {
        return std::make_unique<frm_specialEvents>(state, hub.calendar.get());
    });
    plugClosable<frm_help>(hub, hub.help, [&state] { return std::make_unique<frm_help>(state); });
}

} // namespace td
