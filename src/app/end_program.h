// The end of the program: the two "End Program" confirmations and the common
// ending that saves and stops the process at once.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace td {

struct AppState;
class TrayIcon;
class WavePlayer;

// The question of the quick menu's "End Program".
QString trayEndQuestion();
// The question of the calendar window's "End" and "&End Program".
QString calendarEndQuestion();

// What "stop the program" does; by default the process ends at once with
// status 0, so that no window's closing handler runs. Tests put their own in.
using StopFunction = std::function<void()>;
void setStopFunction(StopFunction stop);

// Removes the tray icon, saves the settings, stores today for the alarm
// monitor and stops the program. icon may be null (no tray icon loaded).
void endProgram(AppState& state, TrayIcon* icon, int today);
// The saves of endProgram: the settings and today's date for the alarm
// monitor. Failures are told on standard error only, where no box waits for
// an answer.
void saveAtEnd(AppState& state, int today);

// One "End Program" road: asks question (Yes/No, stop icon). No: player plays
// "enter.wav" and false is returned. Yes: when "finale.wav" exists, player
// plays it with finishedNotify on and ending runs on its playFinished;
// without it ending runs at once; true is returned.
bool confirmEndProgram(QWidget* parent, const QString& question, AppState& state,
                       WavePlayer& player, std::function<void()> ending);

} // namespace td
