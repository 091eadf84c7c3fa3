// The program's command line. Every option is one row of the table in
// command_line.cpp (its name, its value, its line of help and what it sets),
// which both the reading and the help text go through. It needs no display
// and no toolkit: main() reads it before the application is made, so --help
// and --version work from a plain terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sync/ical_transfer.h"

namespace td {

// The windows a start can ask for, by the quick menu's entries.
enum class OpenWindow { none, scheduler, overview, toDo };

struct CommandLine {
    bool help = false;
    bool version = false;
    // --open WINDOW: the running copy opens it (a copy is started when none runs).
    OpenWindow open = OpenWindow::none;
    // --export FILE [--from DATE --to DATE] / --import FILE: run without a
    // display on the data folder, then end.
    sync::TransferRequest transfer;
    // --sync: one sync with the CalDAV server of the Sync window, without a
    // display, then end.
    bool sync = false;
    // Not empty when the line could not be read: what was wrong, in one line.
    std::string error;
};

// Reads the program's own options (those that begin with "--", and -h);
// the toolkit's own options (-platform, -session ID, ...) are left to it.
CommandLine readCommandLine(const std::vector<std::string_view>& arguments);
CommandLine readCommandLine(int argc, const char* const* argv);

// What --help and --version print.
std::string helpText();
std::string versionText();

// The name of a window in --open and in the request handed to the running
// copy ("scheduler", "overview", "todo"), and back (none for a name unknown).
std::string_view windowName(OpenWindow window);
OpenWindow windowNamed(std::string_view name);

} // namespace td
