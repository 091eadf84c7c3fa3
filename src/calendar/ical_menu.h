// The calendar's "Export to iCalendar..." and "Import iCalendar..." entries:
// a file dialog, the transfer on the data folder, and a box that tells what
// was done and, one line each, what was not.
#pragma once

class QString;
class QWidget;

namespace td {

struct AppState;
class ShownDay;

// Writes the whole calendar (every day, To Do list and event) to a file the
// user chooses. The shown day is saved first, so the file holds it as shown.
void exportToICalendar(QWidget* parent, AppState& state, ShownDay& shown);

// Adds what a file the user chooses holds; true when anything was added (the
// caller then shows the calendar again: the events tables are read anew here).
bool importICalendar(QWidget* parent, AppState& state, ShownDay& shown);

// The same on a file already chosen: what the entries do after their dialog.
void exportToICalendarFile(QWidget* parent, AppState& state, ShownDay& shown, const QString& path);
bool importICalendarFile(QWidget* parent, AppState& state, ShownDay& shown, const QString& path);

} // namespace td
