// The alarm sounds window: browse for a wave file, drag it onto the blue alarm
// wave box to make it the alarm sound, drag the box to the trash can to go
// back to the default sound, set the number of repetitions and test them.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollBar;

namespace td {

struct AppState;
class Button3D;
class CaptionShape;
class DragHelper;
class DriveList;
class FileList;
class FolderList;
class WavePlayer;

class frm_alarmSounds : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centred across the screen with its top at the
    // calendar's top (centred when there is none), the slider at alarmLoops,
    // the chosen sound read and shown, its folder listed.
    explicit frm_alarmSounds(AppState& state, const QWidget* calendar = nullptr,
                             QWidget* parent = nullptr);

    // The alarm clock's test: the alarm sound alarmLoops times.
    void testSound();
    int soundTestCount() const { return soundTestCount_; }
    WavePlayer& player() { return *FXSnd1; }

signals:
    // The window closed (the settings saved); whoever owns it may unload it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Tab to the alarm clock, the trash and the slider; Enter in the files, Escape.
    void connectKeys();
    void showChosenSound();
    void fallBackToDefault();
    void onDriveChosen();
    void onFolderChanged(const QString& path);
    void startFileDrag(QPoint posInList);
    void onDropped(QWidget* target, QWidget* source);
    void chooseSelectedFile();
    void backToDefault();
    void playError();
    void onPlayFinished();
    void onRepetitionsChanged(int value);
    void toggleHelp();

    AppState& state_;
    int soundTestCount_ = 0;
    bool helpShown_ = false;
    int heightBeforeHelp_ = 0;

    CaptionShape* fxs_header[2]{};
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QLabel* img_alarm = nullptr;
    CaptionShape* fxs_alarmSounds = nullptr;
    QLabel* img_alarmSounds = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lbl_alarmRings[2]{};
    QScrollBar* hsc_alarmNumRings = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbl_alarmNumRings = nullptr;
    Button3D* cmd_Exit = nullptr;
    Button3D* cmd_question = nullptr;
    QLabel* lbl_help = nullptr;
    QLabel* Label1 = nullptr; // the strip dragged from the file list
    WavePlayer* FXSnd1 = nullptr;
    DragHelper* drag_ = nullptr;
};

} // namespace td
