// The windows of the calendar's menus plugged into the hub's slots: about,
// alarm sounds, archives, special events and help.
#pragma once

namespace td {

struct AppState;
class WindowHub;

// Each window leaves its slot once it has closed, so the next opening loads
// it afresh (the help window, for one, then shows the topic asked for).
void plugCalendarDialogs(WindowHub& hub, AppState& state);

} // namespace td
