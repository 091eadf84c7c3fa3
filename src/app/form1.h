// Form1: the hidden tray window that owns the notification-area icon and shows
// the quick menu ("Scheduler", "Day at a Glance", "To Do List", "End Program").
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QWindow;

namespace td {

struct AppState;
class Button3D;
class CaptionShape;
class MenuKey;
class Option3D;
class Panel3D;
class TrayIcon;
class WavePlayer;

inline constexpr const char* kClickTip = "Tallyday, Click for menu";
inline constexpr int kEntryColour = 4;        // dark red: an entry at rest
inline constexpr int kChosenEntryColour = 12; // light red: the entry just chosen

// The quick menu's entries, top to bottom (fxs_choose(0..3)).
enum class MenuEntry { Scheduler, DayAtAGlance, ToDoList, EndProgram };

class Form1 : public QWidget {
    Q_OBJECT
public:
    // Loading the window: captions, place, the icon is added (with the tip in
    // click mode). The window stays hidden.
    explicit Form1(AppState& state, QWidget* parent = nullptr);
    ~Form1() override;

    TrayIcon& trayIcon() { return *trayIcon_; }
    WavePlayer& player() { return *FXSnd1; }

    // A mouse message over the icon (512 move, 513/516/519 button down).
    void iconMessage(int message);
    // Closing on focus loss, and what the alarm window does when it comes up.
    void hideMenu();
    // The user answered No to "End Program": the entry is at rest again.
    void endProgramDeclined();
    bool optionsOpen() const { return optionsOpen_; }
    // The menu's key: the menu shown with the keyboard on its first entry
    // (or the alarm window asked for, as a press on the icon does).
    void openFromKeyboard();

signals:
    // An entry was clicked: its sound and colour are done, toDoReady is false.
    void entryChosen(td::MenuEntry entry);
    // A button went down on the icon while it opens no menu (an alarm is up
    // or sounding, or the calendar window exists).
    void alarmWindowWanted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectKeys();
    void placeWindow();
    void setEntryColour(int index, int colourNumber);
    void chooseEntry(int index);
    void openOptions();
    void closeOptions();
    void toggleOptions();
    void hideClicked();
    void clickModeChosen();
    void movementModeChosen();
    void becameActive();
    void focusMoved(QWindow* focus);
    bool clickMode() const;
    void setTip(const QString& tip);

    AppState& state_;
    TrayIcon* trayIcon_ = nullptr;
    MenuKey* menuKey_ = nullptr;
    WavePlayer* FXSnd1 = nullptr;
    Panel3D* ssp_choose = nullptr;
    std::array<CaptionShape*, 4> fxs_choose{};
    Panel3D* ssp_options = nullptr;
    std::array<Option3D*, 2> opt_options{};
    Button3D* Command3 = nullptr;
    Panel3D* ssp_icon = nullptr;
    Button3D* cmd_hide = nullptr;
    QLabel* Image1 = nullptr;
    Button3D* Command2 = nullptr;
    bool optionsOpen_ = false;
    bool activeSinceShown_ = false;
};

} // namespace td
