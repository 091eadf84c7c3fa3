// The calendar window's picture: the viewer in the picture panel with its
// hidden loader, the month picture, the own picture of the chosen day, the
// timed rotation and the watercolour panel. It lives exactly as long as the
// calendar window, so no picture is loaded and no timer runs without it; only
// today's month picture stays decoded for the next opening.
#pragma once

#include <QObject>
#include <QString>

#include "pictures/calendar_pictures.h"
#include "platform/widgets/picture_viewer.h"

class QTimer;

namespace td {

struct AppState;
class VeyPanel;

class CalendarPictureArea : public QObject, public CalendarPictures {
    Q_OBJECT
public:
    // holder: the calendar's picture panel; client: the calendar's client
    // area, which holds the hidden loader and the watercolour panel. Runs the
    // steps of a loaded calendar: the table read, the first picture shown,
    // the rotation started when timed change is on, and the month (and, with
    // own pictures, the day) of today.
    CalendarPictureArea(AppState& state, QWidget* holder, QWidget* client);
    ~CalendarPictureArea() override;

    // CalendarPictures
    void monthShown(int month) override;
    void dayCellChosen(int cell) override;
    void windowActivated() override;
    void windowUnloading() override;
    void hideForWindow(bool forgetName) override;
    void overviewOpening() override;
    void showVeyPanel() override;
    void hideVeyPanel() override;

    // What the picture options window does to the calendar: the timed change
    // switched at once, and the picture set on leaving.
    void setTimedChange(bool on);
    void showMonthPictureNow(int month);
    void showOwnPictureNow(const std::string& path);
    // The calendar window itself, which the picture options hide and show.
    QWidget* calendarWindow() const;

    // The timers' ticks, also for tests.
    void changePicsTick();
    void yourPicTick();
    void autoChangeTick();

    PictureViewer* fxi_calendarPicture = nullptr;
    PictureViewer* FXImage1 = nullptr;
    QTimer* tmr_changePics = nullptr;
    QTimer* tmr_yourPic = nullptr;
    QTimer* tmr_autoChange = nullptr;
    VeyPanel* ssp_vey = nullptr; // null until first shown
    VeyPanel& veyPanel();

    int ownPicturePosition() const { return ownPicturePosition_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loader, fit, hand-over and show; false when the file is not a picture.
    bool showThroughLoader(const QString& path);
    // keeping: whether the month picture decoded is the one kept while the
    // window is up (today's, loaded as the window is made), or only takes it
    // when it is that one.
    bool loadByName(const QString& path,
                    PictureViewer::Keeping keeping = PictureViewer::Keeping::useKept);
    bool rotationShows(int entry);
    void onNotify();
    void openCollage();

    AppState& state_;
    QWidget* holder_;
    QWidget* client_;
    int shownMonth_ = 0;
    int ownPicturePosition_ = 1;
    QString lastOwnPicture_;
    int lastMonth_ = 0;
    QString lastMonthPicture_;
    int rotationIndex_ = 0;
    int rotationSeconds_ = 0;
    // The timer whose own load the viewer's next notification answers; a
    // notification of a picture brought up before that timer loaded one
    // leaves it running, so its picture still comes.
    bool changePicsLoaded_ = false;
    bool yourPicLoaded_ = false;
};

} // namespace td
