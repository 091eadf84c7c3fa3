// The help texts, line by line as the help window shows them.
#include "help/help_texts.h"

namespace td {

namespace {

// One line of a topic, and whether an empty line follows it.
struct HelpLine {
    // Views a string literal, which lives for the whole run, so rows can be copied freely and own
    // nothing.
    std::string_view text;
    bool emptyLineAfter = false;
};

// A row with only a text takes the default false and gets no empty line after it. Adjacent
// literals in one row are joined by the compiler into a single line, so the blank at the end of
// the first piece is the one between the words: "to the time " and "you want." read as one
// sentence.
constexpr HelpLine kSchedulerLines[] = {
    {"Choosing a day to schedule.", true},
    {"1. Select a day to schedule by clicking on a day in the calendar at the bottom left."},
    {"2. Initially, the day selected for scheduling is the current date."},
    {"3. Click Return To: to return the calendar to the the present day."}, // "the the" kept
    {"4. Adjust the Month and Year by sliding the applicable slider bar.", true},
    {"How to schedule an item for a particular day.", true},
    {"1. Click the emty blue panel beneath the Day # panel."}, // "emty" kept
    {"2. Select the Start time for this scheduled item by sliding the slider bars to the time "
     "you want."},
    {"3. Click the Set Time button or the button showing the time."},
    {"4. Select the End Time for this scheduled item by sliding the slider bars to the time you "
     "want (this step is optional)."},
    {"5. Choose one of the icons (located at the bottom) to represent a visual reminder of this "
     "item (this step is optional)."},
    {"6. Click the clock icon to schedule an alarm time for this item if desired."},
    {"7. Click the Note book icon to add a reminder or description for this item."},
};

// The blanks at the start of a row are part of the text and make the indent, since the lines are
// joined as they stand. The true belongs to the last row before a new numbered step as well as to
// the step's own heading; a row added at the end of a step has to take it over from the row
// before.
constexpr HelpLine kPictureOptionsLines[] = {
    {"1. Start by selecting one of the options.", true},
    {"   ( ) Use pictures supplied with program."},
    {"   ( ) Use your pictures.", true},
    {"2. Use pictures supplied with program.", true},
    {"   a. Pictures provided with the program change according to which month is selected."},
    {"   b. If the [x] Change pictures each [ ] seconds is selected, these pictures cycle each xx "
     "seconds.",
     true},
    {"3. Use your pictures.", true},
    {"   a. Select the drive and directory you want to take pictures from."},
    {"   b. Drag a picture from the list of Pictures to the applicable day of the week for the "
     "picture."},
    {"   c. Drag pictures from the day of week position to the trash can to delete it."},
    {"   d. Select Week #1 through Week #4 to assign pictures to each day of the week for that "
     "week."},
    {"   e. You must choose pictures for at least the entire 1st week for this option."},
    {"   f. Pictures change with each day of the week."},
    {"   g. If the [x] Change pictures each [ ] seconds is selected, these pictures cycle each xx "
     "seconds."},
};

// Every line of this topic is followed by an empty line.
constexpr std::string_view kToDoLines[] = {
    "ADDING ITEMS TO THE TO DO LIST.",
    "1. Click the --> button to input a To Do item.",
    "2. Click the Down Arrow button (right of the To Do item) to add the item to the To Do list.",
    "ADDING TO DO ITEMS IN ADVANCE.",
    "1. Select the Day, Month, Year for advanced entry.",
    "2. Enter your advanced To Do items.",
    "SELECTING TO DO OPTIOINS.", // "OPTIOINS" kept
    "1. Click List Options.",
    "2  Select one of the options presented.", // two blanks and no point, kept
    "MOVING TO DO ITEMS.",
    "1. Drag the diagonal arrow to the right of the To Do item you want to move, to the To Do "
    "item with which you want to exchange.",
    "2. Release the mouse button to drop the item.",
    "CHECKING COMPLETED TO DO ITEMS.",
    "1. Click the check box next to a To Do item when it is completed.",
    "2. Checked (completed) items will not be automatically added to the To Do list for the next "
    "working day, depending on which To Do option you have selected.",
};

// These rows are text only and bind no key: when a window's keys change, the matching row has to
// be changed by hand. Each heading and the last row of its section carry true, which sets the
// sections apart.
constexpr HelpLine kKeysLines[] = {
    {"KEYS IN EVERY WINDOW.", true},
    {"Tab, Shift+Tab: from control to control. Space or Enter: a click on the control in focus."},
    {"Alt and the first letter of a button's caption: a click on that button (where an earlier "
     "button has that letter, the first letter of its next word)."},
    {"Arrows, Page Up, Page Down, Home, End: the slider in focus moves."},
    {"Escape: the open panel closes as its Exit does, else the window."},
    {"F1 in the calendar, the To Do list and the picture options: this page.", true},
    {"THE QUICK MENU.", true},
    {"Super+Alt+T: the menu opens, on Scheduler. Up, Down: another entry. Enter: the entry. "
     "Escape: Hide.",
     true},
    {"THE CALENDAR.", true},
    {"Arrows: the selected day moves by a day or a week."},
    {"Page Up, Page Down: by a month. Ctrl+Page Up, Ctrl+Page Down: by a year."},
    {"Home, End: the first and the last day of the month. T or Ctrl+Home: today."},
    {"Enter: the day's schedule, on its first row. Ctrl+Enter: Day at a Glance.", true},
    {"THE SCHEDULE.", true},
    {"Up, Down: the row before or after."},
    {"Enter: the row's times. A: its alarm. N: its note. I: its icon."},
    {"Delete: the row's item is cleared, after a question."},
    {"Tab: into the open time, alarm or note panel. Escape: it closes as its Exit does."},
    {"In the icon bar: Left, Right, Home, End: another icon. Enter or Space: the item takes it. "
     "Escape: it keeps its own.",
     true},
    {"THE ALARM WINDOW.", true},
    {"Enter: OK. 1, 2, 3: remind me again in 5, 10 or 15 minutes.", true},
    {"THE OTHER WINDOWS.", true},
    {"To Do List: Enter on an item: Edit or Delete. Ctrl+Up, Ctrl+Down: the item moves up or "
     "down. Space on its check box: checked or not."},
    {"Special Events: Enter on a day or a weekday: the typed event goes there. Delete in the list "
     "or Enter on the trash can: the selected event goes."},
    {"Alarm Sounds: Enter in the list of files: that sound. Enter on the trash can: the default "
     "sound. Enter on the alarm clock: a test."},
    {"Picture Options: Enter in the list of files: the first empty day takes the file. Enter on "
     "a day: it takes the selected file. Delete on a day: it is emptied."},
    {"Day at a Glance: Left, Right: another day button. Up, Down, Page Up, Page Down, Home, End: "
     "the items scroll."},
};

// The help window turns each of these pairs into a single line feed before it shows the text.
constexpr std::string_view kLineEnd = "\r\n";

// A template because each table is an array of its own length: taken by reference, the array keeps
// its bounds and the loop knows where to stop. The rows must be HelpLine; the plain texts of
// kToDoLines do not convert to it, which is why helpText joins that table itself.
template <typename Lines> std::string joined(const Lines& lines) {
    std::string text;
    for (const HelpLine& line : lines) {
        text += line.text;
        text += kLineEnd;
        // The second line end makes the empty line: rows {"A", true} and {"B"} give A, CR LF, CR
        // LF, B, CR LF. The last row is ended like the others, so the text closes with a line end.
        if (line.emptyLineAfter)
            text += kLineEnd;
    }
    return text;
}

} // namespace

// The help window takes an empty title as the sign of an unknown topic and then leaves its caption
// and text box alone. A new topic therefore needs a case here as well as in helpText, or its text
// is not shown. The result views a literal and stays valid after the call.
std::string_view helpTitle(int topic) {
    switch (topic) {
    case kHelpForScheduler:
        return "Help for Scheduler";
    case kHelpForPictureOptions:
        return "Help for Picture Options";
    case kHelpForToDo:
        return "Help for To Do List";
    case kHelpForKeys:
        return "Keys";
    default:
        // Numbers between the known topics, such as 2 and 5, end here too.
        return {};
    }
}

// Builds the text anew at each call and hands the caller its own string, so it can be edited in
// place, as the help window does with the line ends after converting it.
std::string helpText(int topic) {
    switch (topic) {
    case kHelpForScheduler:
        return joined(kSchedulerLines);
    case kHelpForPictureOptions:
        return joined(kPictureOptionsLines);
    case kHelpForKeys:
        return joined(kKeysLines);
    // The braces give the string declared in this case its own scope; without them the jump to
    // default would cross its initialisation and not compile.
    case kHelpForToDo: {
        std::string text;
        for (std::string_view line : kToDoLines) {
            text += line;
            text += kLineEnd;
            // Added without a test, since the rows of this table have no flag; the last line gets
            // its empty line as well.
            text += kLineEnd;
        }
        return text;
    }
    default:
        return {};
    }
}

} // namespace td
