// Every message box of the program: title "Tallyday", a single "\r" in a text is a line break.
// Tests queue answers so no box is shown, and may read back the texts that were asked.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace td {

enum class MsgButtons { ok, okCancel, yesNo };
enum class MsgIcon { critical, information, question, warning };
enum class MsgAnswer { ok, cancel, yes, no };

inline constexpr const char* kMessageTitle = "Tallyday";

// A modal box over parent; when it closes, parent's window is active again.
MsgAnswer showMessage(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon);

// The text as the box shows it: "\r\n" and a lone "\r" become "\n".
QString messageDisplayText(const QString& text);

// Test seam: queued answers are returned in order, at once, without showing a box.
void queueMessageAnswer(MsgAnswer answer);
int queuedMessageAnswers();
// Test seam: once a test has switched recording on, the texts (as passed in)
// of every message asked, answered by the seam or not. The program itself
// never records.
void recordShownMessages(bool on);
QStringList shownMessages();
void clearShownMessages();

} // namespace td
