// The picture options window: which pictures the calendar shows, the timed
// change and its delay, and the user's own pictures for the seven weekdays of
// four weeks, picked from a drive, folder and file browser, previewed, and
// dragged (or double-clicked) onto the weekday slots.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QScrollBar;
class QTimer;

namespace td {

struct AppState;
class Button3D;
class CalendarPictureArea;
class CaptionShape;
class DragHelper;
class DriveList;
class FileList;
class FolderList;
class Option3D;
class Panel3D;
class PictureViewer;

class frm_picOptions : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centred, the table of own pictures read afresh,
    // week 1 shown. calendar: the calendar's picture area, whose timer the
    // timed change acts on and whose picture is set on leaving; the window
    // also works without one.
    explicit frm_picOptions(AppState& state, CalendarPictureArea* calendar,
                            QWidget* parent = nullptr);
    ~frm_picOptions() override;

    // The week shown: 0, 7, 14 or 21.
    int shownWeekOffset() const { return shownWeekOffset_; }
    // The lowest slot of the shown week without a picture; none when all
    // seven have one.
    std::optional<int> firstEmptySlot() const { return firstEmptySlot_; }
    // Clicking a file or a slot shows it in the preview.
    bool previewOn = true;

    // Exit: the week 1 question with own pictures, the table saved, the
    // calendar picture set, the window closed. False when the user kept the
    // window open.
    bool exitWindow();
    // One tick of Timer1 (every 500 ms while the move message is up: it goes
    // after 20), also for tests.
    void timer1Tick();

    static constexpr int kSlots = 7;

signals:
    // Help topic 3 wanted; the help window to close with this one.
    void helpRequested(int topic);
    void helpCloseRequested();
    // The window closed (the settings saved); whoever owns it may unload it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Tab to the slots and the delay bar; the file list's and slots' keys; Escape.
    void connectKeys();
    // What Exit does before the window closes; false when the user kept it.
    bool readyToExit();
    void onActivate();
    void onDriveChosen();
    void onFolderChanged(const QString& path);
    QString selectedFilePath() const;
    void onFileClicked();
    void onFileDoubleClicked();
    void startFileDrag(QPoint posInList);
    void onDropped(QWidget* target, QWidget* source);
    int slotOf(const QWidget* widget) const;
    void storeInSlot(int slot, const QString& path);
    void emptySlot(int slot);
    void showSlot(int slot);
    void getOpenPicture();
    void onSourceChosen(int source);
    void onWeekChosen(int week);
    void onTimedChange(bool on);
    void onDelayChanged(int value);
    void deleteWeek();
    // Loader, fit into the preview's box, hand-over; false (and the preview
    // as it was) when the file is no picture.
    bool previewFile(const QString& path);
    // The message that tells to drag the picture: Timer1 runs while it is up.
    void showMoveMessage();
    void hideMoveMessage();
    std::string& entry(int slot);
    QWidget* calendarWindow() const;

    AppState& state_;
    QPointer<CalendarPictureArea> calendar_;
    int shownWeekOffset_ = 0;
    std::optional<int> firstEmptySlot_;
    QString lastPreviewed_;
    int timer1Ticks_ = 0;
    bool exiting_ = false;

public:
    // The controls, named as the window names them.
    Panel3D* ssp_picPreview = nullptr;
    PictureViewer* fxi_picPreview = nullptr;
    PictureViewer* FXImage1 = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    Panel3D* ssp_moveMessage = nullptr;
    QLabel* Label3 = nullptr;
    Panel3D* ssp_picOptions = nullptr;
    QCheckBox* chk_picOptions = nullptr;
    QLabel* lbl_autoChange = nullptr;
    QLabel* Label2 = nullptr;
    QScrollBar* hsc_autoChange = nullptr;
    Option3D* opt_picOptions[2]{};
    Button3D* cmd_exit = nullptr;
    Panel3D* ssp_weeks = nullptr;
    Option3D* sso_picWeek[4]{};
    Panel3D* ssp_picPathWD = nullptr;
    QLabel* lbl_picPathWd[kSlots]{};
    CaptionShape* fxs_picPathWD[kSlots]{};
    QLabel* Image1 = nullptr;
    Button3D* cmd_deleteWeek = nullptr;
    Button3D* cmd_help = nullptr;
    CaptionShape* FXShape1 = nullptr;
    QCheckBox* chk_preview = nullptr; // "Click to Preview Picture", below the visible area
    QLabel* Label1 = nullptr;         // the strip dragged from the file list
    QTimer* Timer1 = nullptr;

private:
    DragHelper* drag_ = nullptr;
};

} // namespace td
