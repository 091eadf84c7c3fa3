// The end of the program.
#include "app/end_program.h"

#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "alarms/alarm_files.h"
#include "platform/message_box.h"
#include "platform/save_failures.h"
#include "platform/sound_files.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace td {

namespace {

StopFunction& stopFunction() {
    static StopFunction stop = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    return stop;
}

} // namespace

// "progam" is spelt as the program has always shown it; keep it.
QString trayEndQuestion() {
    return QStringLiteral("Ending the progam will also deactivate the alarm.") + "\r\r" +
           QStringLiteral("Do you want to End the Program?");
}

// "progam" as above: the program's own spelling, kept on purpose.
QString calendarEndQuestion() {
    return QStringLiteral(
               "1. Select Done to hide this form and run the alarm portion of the program.") +
           "\r\r" + QStringLiteral("2. Ending the progam will also deactivate the alarm.") +
           "\r\r" + QStringLiteral("3. Do you want to End the Program?");
}

void setStopFunction(StopFunction stop) {
    stopFunction() = std::move(stop);
}

void endProgram(AppState& state, TrayIcon* icon, int today) {
    if (icon)
        icon->remove();
    saveAtEnd(state, today);
    stopFunction()();
}

void saveAtEnd(AppState& state, int today) {
    setSaveFailureBoxes(false);
    // The program ends (or the session does) whatever the saves give; a
    // failure has been told on standard error.
    (void)saveSettings(state.settings, state.settingsFile());
    (void)storeToday(state.folders.dataPath, today);
    setSaveFailureBoxes(true);
}

bool confirmEndProgram(QWidget* parent, const QString& question, AppState& state,
                       WavePlayer& player, std::function<void()> ending) {
    if (showMessage(parent, question, MsgButtons::yesNo, MsgIcon::critical) != MsgAnswer::yes) {
        player.setFile(waveSound(state.folders.wavePath, "enter.wav"));
        return false;
    }
    const QString finale = waveSound(state.folders.wavePath, "finale.wav");
    if (!QFileInfo(finale).isFile()) {
        ending();
        return true;
    }
    // The ending runs once, on the end of the closing sound.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&player, &WavePlayer::playFinished, &player,
                                   [connection, ending = std::move(ending)] {
                                       const auto run = ending;
                                       QObject::disconnect(*connection);
                                       run();
                                   });
    player.setFinishedNotify(true);
    player.setFile(finale);
    return true;
}

} // namespace td
