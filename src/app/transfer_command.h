// tallyday --export FILE.ics / --import FILE.ics: run on the data folder
// without a display, before the application is made, and end.
#pragma once

#include "sync/ical_transfer.h"

namespace td {

// Finds the data folder as a start does, and runs the request there. An
// import is refused while a copy of the program runs on the folder (its
// calendar would write its shown day over the import): the calendar's menu
// imports then. Returns the process's exit status.
int runTransferFromCommandLine(const sync::TransferRequest& request, int argc, char** argv);

} // namespace td
