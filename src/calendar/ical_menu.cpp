// Export and import of iCalendar files from the calendar's menu.
#include "calendar/ical_menu.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "calendar/shown_day.h"
#include "events/event_files.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "state/app_state.h"
#include "sync/ical_transfer.h"

namespace td {
namespace {

constexpr int kProblemsShown = 15;

// Joins the problems into one line each and cuts the list so that the message box stays readable.
// With 18 problems the box gets 15 lines and then "... and 3 more."; with exactly 15 the closing
// line is left out.
QString problemLines(const std::vector<std::string>& problems) {
    QStringList lines;
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i)
        lines << QString::fromStdString(problems[i]);
    if (problems.size() > kProblemsShown)
        lines << QStringLiteral("... and %1 more.").arg(problems.size() - kProblemsShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void exportToICalendar(QWidget* parent, AppState& state, ShownDay& shown) {
    const QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Export to iCalendar"),
                                     QDir::home().filePath(QStringLiteral("tallyday.ics")),
                                     QStringLiteral("iCalendar files (*.ics);;All files (*)"));
    // A cancelled dialog gives an empty path: nothing is saved or written and no box comes up.
    if (!path.isEmpty())
        exportToICalendarFile(parent, state, shown, path);
}

void exportToICalendarFile(QWidget* parent, AppState& state, ShownDay& shown, const QString& path) {
    // A failed save is told by the save reporter; the file then has the day as its file holds it.
    (void)shown.save(SaveRule::edits);
    // The transfer is given the data folder and not the shown day, so the save above has to come
    // first for the export to hold the latest edits.
    const auto result = sync::exportCalendar(sync::dataFolderOf(state.folders.appPath),
                                             path.toStdString(), {}, sync::systemZone());
    // The path is filled in last, so a "%1" in a file name is not taken for a place to fill. The
    // count is told only when the export went through.
    QString text = result.ok ? QStringLiteral("%1 items were exported to %2.")
                                   .arg(result.objects)
                                   .arg(QDir::toNativeSeparators(path))
                             : QStringLiteral("The calendar could not be exported.");
    // Problems are listed after a success as well as after a failure. The plain information icon
    // needs both, an export that went through and an empty list.
    if (!result.problems.empty())
        text += QStringLiteral("\n\nLeft out:\n") + problemLines(result.problems);
    (void)showMessage(parent, text, MsgButtons::ok,
                      result.ok && result.problems.empty() ? MsgIcon::information
                                                           : MsgIcon::warning);
}

bool importICalendar(QWidget* parent, AppState& state, ShownDay& shown) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Import iCalendar"), QDir::homePath(),
        QStringLiteral("iCalendar files (*.ics *.ical *.ifb);;All files (*)"));
    // A cancelled dialog stops at the first test and answers false, the same as an import that
    // added nothing.
    return !path.isEmpty() && importICalendarFile(parent, state, shown, path);
}

bool importICalendarFile(QWidget* parent, AppState& state, ShownDay& shown, const QString& path) {
    // The To Do window writes the list it holds at its next change: a list the
    // import added to would lose what came.
    if (state.toDo.toDoReady) {
        (void)showMessage(parent, QStringLiteral("Close the To Do List first, then import again."),
                          MsgButtons::ok, MsgIcon::information);
        // Nothing has been touched yet, neither the shown day nor the files, so the caller has
        // nothing to show again.
        return false;
    }
    // The import writes the day files: the shown day goes to its file first
    // and is read back afterwards.
    if (!shown.save(SaveRule::edits) && shown.edited()) {
        (void)showMessage(parent,
                          QStringLiteral("The shown day could not be saved, so nothing was "
                                         "imported."),
                          MsgButtons::ok, MsgIcon::warning);
        // Reached only when the save answered false and the day still has edits. A save that
        // answers false with no edits pending does not stop the import, as there is nothing to
        // lose.
        return false;
    }
    const auto result =
        sync::importCalendar(sync::dataFolderOf(state.folders.appPath), path.toStdString(),
                             sync::systemZone(), Clock::today(), state.settings.toDoOption);
    // The events tables in memory were read before the import. They are emptied and loaded again
    // so that they match the files now; when nothing was added they are left as they are.
    if (result.objects > 0) {
        state.events = EventTables{};
        (void)loadHolidays(state.events, state.folders.appPath);
        (void)loadSpecialEvents(state.events, state.folders.appPath);
    }
    QString text = QStringLiteral("%1 items were imported from %2.")
                       .arg(result.objects)
                       .arg(QDir::toNativeSeparators(path));
    // Items found to be there already are counted apart from the imported ones and do not by
    // themselves turn the icon into a warning.
    if (result.alreadyThere > 0)
        text += QStringLiteral("\n%1 were in the calendar already.").arg(result.alreadyThere);
    if (!result.problems.empty())
        text += QStringLiteral("\n\nLeft out or changed:\n") + problemLines(result.problems);
    (void)showMessage(parent, text, MsgButtons::ok,
                      result.ok && result.problems.empty() ? MsgIcon::information
                                                           : MsgIcon::warning);
    // The count decides, not result.ok: an import that added 3 items and then met a problem still
    // answers true, since the files have changed and the caller must show the calendar again.
    return result.objects > 0;
}

} // namespace td
