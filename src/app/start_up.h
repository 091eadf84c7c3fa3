// The start-up sequence of the resident program and the objects it keeps for
// the whole run.
#pragma once

#include <QString>
#include <memory>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "platform/single_instance.h"

namespace td {

struct AppState;
class StopSignals;
class WindowHub;
class frm_destination;
class frm_startUp;
class InstanceChannel;

// No Windows folder exists here: the wallpaper helper works in the program's
// own folder, so that is what winDir names (with a trailing "/"). It is not
// put in capitals, which would name another folder on a case-sensitive system.
std::string getWindowsFolder(const std::string& appPath);

// defaultAlarmSound, chosenAlarmSound (alarmsnd.dta) and alarmSound.
void setUpAlarmSounds(AppState& state);

class Program {
public:
    explicit Program(AppState& state);
    ~Program();

    // The whole start-up; then the window asked for opens, as the quick
    // menu's entry opens it. False when another copy already runs for the
    // same folder: nothing has been read or written then, the window asked
    // for was handed to that copy, and the process should end with
    // endStatus() (not 0 when the hand-over failed).
    bool start(OpenWindow open = OpenWindow::none);
    int endStatus() const { return endStatus_; }

    WindowHub& hub() { return *hub_; }

private:
    // From the settings on: the system's requests to stop (log-out, shutdown,
    // Ctrl+C, a kill) end the program with the saves of "End Program", and
    // the session manager's request to save runs those saves.
    void watchForEnding();
    void endNow();
    // The running copy's channel: the requests of later starts ("open
    // WINDOW"), kept until the start-up is over.
    void listenForRequests(const QString& appPath);
    void handOver(const QString& appPath, OpenWindow open);
    void openAsked(OpenWindow window);

    AppState& state_;
    SingleInstance lock_;
    std::unique_ptr<WindowHub> hub_;
    std::unique_ptr<frm_startUp> startUp_;
    std::unique_ptr<frm_destination> destination_;
    std::unique_ptr<StopSignals> stopSignals_;
    bool ending_ = false;
    std::unique_ptr<InstanceChannel> channel_;
    std::vector<OpenWindow> asked_;
    bool started_ = false;
    int endStatus_ = 0;
    // Removes what interrupted saves left in the data folder, after the icon.
    std::thread sweep_;
};

} // namespace td
