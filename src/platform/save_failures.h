// Telling the user of saves that failed: a line on standard error each time,
// and one message box per file and run, naming the file and the reason (none
// for the saves the file layer is told to report on standard error only).
#pragma once

#include <QString>

namespace td {

// Puts the reporter in place for the whole run.
void reportSaveFailures();
// While off, failures go to standard error only (the saves at the end of the
// program, when no box could be answered any more).
void setSaveFailureBoxes(bool on);

// The text of the box for a failed save of path.
QString saveFailureText(const QString& path, const QString& reason);

} // namespace td
