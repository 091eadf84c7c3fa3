// tallyday --sync: one sync of the data folder with the CalDAV server of
// the Sync window, run without a display before the application is made.
#pragma once

namespace td {

// The password comes from the desktop's secret service; where a machine
// has none (a server, a test), TALLYDAY_SYNC_PASSWORD_FILE may name a file
// of the user's own, readable by nobody else, whose first line is the
// password. Refused while a copy of the program runs on the folder (it
// syncs by itself). Prints the sync's summary and returns the exit status:
// 0 when the sync ran to its end, 1 otherwise.
int runSyncFromCommandLine(int argc, char** argv);

} // namespace td
