/*
 * Turns the program's arguments into a CommandLine and makes the texts for help and version.
 * readCommandLine walks the arguments, finds the option's row in kOptions, settles its value and
 * lets the row's apply store the request or return an error. The first error ends the walk, so the
 * caller has to look at error before acting on the other fields. Values are kept as text; apart
 * from the window name, nothing here checks what they say.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "state/version.h"

namespace td {

namespace {

struct WindowName {
    OpenWindow window;
    std::string_view name;
};
// Searched in both directions, by windowName and windowNamed. OpenWindow::none has no row, so its
// name is empty and an unknown name comes back as none.
constexpr std::array kWindowNames{
    WindowName{OpenWindow::scheduler, "scheduler"},
    WindowName{OpenWindow::overview, "overview"},
    WindowName{OpenWindow::toDo, "todo"},
};

// One row per option. value names the option's argument (empty: it takes
// none); apply sets what the option asks and returns what was wrong, if
// anything, with the value given.
struct Option {
    std::string_view name;  // without the leading "--"
    char shortName;         // 0: none
    std::string_view value; // the argument's name in the help
    std::string_view help;  // its lines in the help, "\n" between them
    // A plain function pointer: the rows' lambdas capture nothing and so convert to it, which lets
    // the whole table be constexpr.
    std::string (*apply)(CommandLine& line, std::string_view value);
};

// The help lists the options in the order of these rows.
constexpr std::array kOptions{
    Option{"help", 'h', "", "show this help and end",
           [](CommandLine& line, std::string_view) {
               line.help = true;
               return std::string();
           }},
    Option{"version", 0, "", "show the version and end",
           [](CommandLine& line, std::string_view) {
               line.version = true;
               return std::string();
           }},
    Option{"open", 0, "WINDOW",
           "open WINDOW in the running copy, or start a copy\n"
           "that opens it. WINDOW: scheduler (the calendar),\n"
           "overview (Day at a Glance) or todo (To Do List)",
           [](CommandLine& line, std::string_view value) {
               // The match is exact, so "Scheduler" with a capital gives none and ends in the
               // error below.
               line.open = windowNamed(value);
               if (line.open != OpenWindow::none)
                   return std::string();
               return "--open takes scheduler, overview or todo, not '" + std::string(value) + "'";
           }},
    Option{"export", 0, "FILE",
           "write the calendar to the iCalendar file FILE\n"
           "and end; no display is needed",
           [](CommandLine& line, std::string_view value) {
               line.transfer.exportPath = value;
               return std::string();
           }},
    Option{"from", 0, "DATE",
           "with --export: only the days from DATE\n"
           "(YYYY-MM-DD) on; events are always written",
           [](CommandLine& line, std::string_view value) {
               line.transfer.from = value;
               return std::string();
           }},
    Option{"to", 0, "DATE", "with --export: only the days up to DATE",
           [](CommandLine& line, std::string_view value) {
               line.transfer.to = value;
               return std::string();
           }},
    Option{"import", 0, "FILE",
           "add what the iCalendar file FILE holds to the\n"
           "calendar and end; what does not fit is listed",
           [](CommandLine& line, std::string_view value) {
               line.transfer.importPath = value;
               return std::string();
           }},
    Option{"sync", 0, "",
           "sync the calendar once with the CalDAV server set\n"
           "in its Sync window and end; no display is needed",
           [](CommandLine& line, std::string_view) {
               line.sync = true;
               return std::string();
           }},
};

// The name must match in full; "--exp" does not stand for "--export". The pointer leads into the
// constant table and stays valid for the whole run.
const Option* optionNamed(std::string_view name) {
    for (const Option& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Rows without a letter hold 0, so 0 is ruled out first and can never match one of them.
const Option* optionWithShortName(char name) {
    for (const Option& option : kOptions)
        if (option.shortName != 0 && option.shortName == name)
            return &option;
    return nullptr;
}

} // namespace

std::string_view windowName(OpenWindow window) {
    for (const WindowName& entry : kWindowNames)
        if (entry.window == window)
            return entry.name;
    return {};
}

OpenWindow windowNamed(std::string_view name) {
    for (const WindowName& entry : kWindowNames)
        if (entry.name == name)
            return entry.window;
    return OpenWindow::none;
}

// An option given twice is applied twice, so with "--to A --to B" the later value stands.
CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string_view argument = arguments[i];
        // A bare "--" ends the reading; whatever follows it is left alone, even if it looks like
        // an option.
        if (argument == "--")
            break;
        const Option* option = nullptr;
        std::string_view value;
        bool valueGiven = false;
        if (argument.starts_with("--")) {
            std::string_view name = argument.substr(2);
            // Only the first "=" splits: "--export=a=b.ics" gives the name "export" and the value
            // "a=b.ics". "--export=" counts as a value given, though an empty one, so the next
            // argument is not taken for it.
            if (const size_t equals = name.find('='); equals != std::string_view::npos) {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
                valueGiven = true;
            }
            option = optionNamed(name);
            if (!option) {
                line.error = "unknown option --" + std::string(name);
                break;
            }
        } else if (argument.size() == 2 && argument[0] == '-' && optionWithShortName(argument[1])) {
            // Reached only for a known letter. Another argument with a single dash, or a bare word
            // such as the ID after -session, is passed over below without an error.
            option = optionWithShortName(argument[1]);
        } else {
            continue; // the toolkit's
        }
        if (option->value.empty()) {
            if (valueGiven)
                line.error = "--" + std::string(option->name) + " takes no value";
        } else if (!valueGiven) {
            // The next argument is taken as the value whatever it looks like: "--open --help"
            // hands "--help" to --open, which refuses it. Stepping i past it keeps it from being
            // read again as an option of its own.
            if (i + 1 >= arguments.size()) {
                line.error =
                    "--" + std::string(option->name) + " needs a " + std::string(option->value);
                break;
            }
            value = arguments[++i];
        }
        // A value given to an option that takes none has set error by now, and the option is then
        // not applied.
        if (line.error.empty())
            line.error = option->apply(line, value);
    }
    return line;
}

// Starts at 1 to leave out the program's own name. The views point into argv, so nothing is copied
// before the reading.
CommandLine readCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return readCommandLine(arguments);
}

std::string helpText() {
    std::string text = "Usage: tallyday [OPTION]...\n"
                       "Tallyday, a desk calendar and day scheduler with alarms that stays in the\n"
                       "notification area. Started while a copy runs on the same data folder, it\n"
                       "ends at once (after handing on --open).\n\n";
    // Column where the help of each option starts; further lines are indented by as many spaces.
    constexpr size_t kHelpColumn = 24;
    for (const Option& option : kOptions) {
        std::string head =
            option.shortName ? std::string("  -") + option.shortName + ", " : std::string("      ");
        head += "--" + std::string(option.name);
        if (!option.value.empty())
            head += " " + std::string(option.value);
        // "      --export FILE" is 19 characters long and is padded to 24. A head of more than 22
        // characters would still get two spaces, and its first help line would start further
        // right.
        head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
        std::string_view help = option.help;
        bool first = true;
        while (!help.empty()) {
            const size_t end = help.find('\n');
            text += (first ? head : std::string(kHelpColumn, ' ')) +
                    std::string(help.substr(0, end)) + "\n";
            first = false;
            // Without a further line break, end is npos: the substr above took all that was left,
            // and the empty view ends the loop.
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        }
    }
    text += "\nThe data folder is TALLYDAY_HOME when set, else the program's folder when it\n"
            "holds a NOTE.INI, else $XDG_DATA_HOME/tallyday (~/.local/share/tallyday).\n";
    return text;
}

std::string versionText() {
    return std::string("tallyday ") + kVersionNumber + "\n";
}

} // namespace td
