// The small calendar clock.
#include "smallcal/frm_genCalendar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "events/event_files.h"
#include "model/dates.h"
#include "model/names_and_colours.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/native_text.h"
#include "platform/taskbar.h"
#include "platform/topmost.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_places.h"

namespace td {

namespace {

// Builds a fixed-size window out of controls measured in twips, fills its 42 day cells from the
// shared AppState and renews the time text each second. Each fill keeps the month in shown_ and
// its events in events_; the mouse handling then takes a day number from a cell's caption and
// looks it up in events_, so captions and events must come from the same fill. Event texts appear
// in a shape laid over the clock. Closing and destruction share one teardown, which writes the
// window's place back to the settings.
constexpr int kClientWidth = 2430;
constexpr int kClientHeight = 2610;
constexpr std::array<const char*, 7> kWeekdays{"Sun", "M", "T", "W", "T", "F", "Sat"};
// Row tops and heights of the cells; the sixth row covers the lower part of the fifth.
constexpr std::array<int, 6> kRowTop{30, 360, 690, 1050, 1410, 1590};
// Row five runs from 1410 to 1785 and row six starts at 1590, so the lowest 195 twips of row five
// are covered where a sixth-row cell is visible.
constexpr std::array<int, 6> kRowHeight{315, 315, 345, 345, 375, 240};

// Twips from pixels, to the nearest whole twip, within the settings' 16 bits.
std::int16_t settingTwips(int pixels) {
    const long t = std::lround(double(pixels) * kTwipsPerPixel);
    // Clamping comes before the cast because the cast alone would wrap: 40000 twips is stored as
    // 32767, not as -25536.
    return static_cast<std::int16_t>(std::clamp<long>(t, -32768, 32767));
}

} // namespace

QString systemTimeText(const QTime& time) {
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The clock has no room for the time zone.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return locale.toString(time, format.trimmed());
}

// The order matters: the controls must exist before the first tick and fill write to them, the
// fixed size must be set before placeWindow() reads width() and height(), and the event lists must
// be read before the fill asks for the month's events. state is kept by reference, so it must
// outlive the window.
frm_genCalendar::frm_genCalendar(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state) {
    setObjectName(QStringLiteral("frm_genCalendar"));
    setWindowIcon(appIcon());
    keepOutOfTaskbar(this);
    setFont(sansFont(13.5, true));
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    buildControls();

    placeWindow();
    loadSpecialEvents(state_.events, state_.folders.appPath);
    loadHolidays(state_.events, state_.folders.appPath);
    setTopmost(this, true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frm_genCalendar::clockTick);
    Timer1->start();
    clockTick();
    fillOverviewCalendar();
    // Each time it becomes active, the grid is filled afresh.
    new BecomingActive(this, ActivationRule::everyActivation, [this] { fillOverviewCalendar(); });
}

frm_genCalendar::~frm_genCalendar() {
    // Does nothing when closeEvent() has already run the steps; it covers a window destroyed
    // without being closed.
    unloadSteps();
}

void frm_genCalendar::buildControls() {
    pnl_dayTitle = makeControl<Panel3D>(this, "pnl_dayTitle", {0, 0, 2445, 240});
    // Without tracking, Qt sends mouse moves only while a button is held. The headings are watched
    // too, so that moving up from a cell hides its event text.
    pnl_dayTitle->setMouseTracking(true);
    pnl_dayTitle->installEventFilter(this);
    for (int k = 0; k < 7; ++k) {
        QLabel* label = makeControl<QLabel>(pnl_dayTitle, indexedName("lbl_title", k),
                                            {30 + 330 * k, 15, 315, 210}, kWeekdays[k], Face{8.25});
        label->setAlignment(Qt::AlignCenter);
        // The frame is set before the font is fitted, since contentsRect() leaves out the frame's
        // width.
        label->setFrameShape(QFrame::Box);
        // "Sun" and "Sat" in the desktop's face may be wider than the narrow cell.
        label->setFont(fittedFont(label->text(), label->contentsRect().width() - 2, label->font()));
        if (k == 0 || k == 6) {
            label->setAutoFillBackground(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, qbColor(8));
            palette.setColor(QPalette::WindowText, qbColor(15));
            label->setPalette(palette);
        }
        label->setMouseTracking(true);
        label->installEventFilter(this);
        lbl_title[k] = label;
    }

    ssp_daysOfWeekHolder =
        makeControl<Panel3D>(this, "ssp_daysOfWeekHolder", {30, 270, 2385, 1875});
    for (int c = 1; c <= kMonthCells; ++c) {
        // Cells count from 1, so 1 is taken off first: cell 9 gives row 1 and column 1, at left
        // 360 and top 360.
        const int row = (c - 1) / 7;
        const int column = (c - 1) % 7;
        Panel3D* cell = makeControl<Panel3D>(
            ssp_daysOfWeekHolder, indexedName("ssp_daysOfWeek", c),
            {30 + 330 * column, kRowTop[row], 315, kRowHeight[row]}, Face{8.25, true});
        cell->setMouseTracking(true);
        cell->installEventFilter(this);
        ssp_daysOfWeek[c] = cell;
    }

    lbl_currentTime = makeControl<QLabel>(this, "lbl_currentTime", {30, 2160, 2355, 375});
    lbl_currentTime->setAlignment(Qt::AlignCenter);
    lbl_currentTime->setFrameShape(QFrame::Box);
    // Same corner and width as the clock label but 60 twips taller, so it covers the clock while
    // it shows.
    fxs_holidayShow = makeControl<CaptionShape>(this, "fxs_holidayShow", {30, 2160, 2355, 435},
                                                Face{8.25, true}, hidden);
    fxs_holidayShow->setFillColor(qbColor(14));
    fxs_holidayShow->setMouseTracking(true);
    // The shape is watched as well: it is no day cell, so the pointer reaching it hides it and
    // uncovers the clock.
    fxs_holidayShow->installEventFilter(this);
}

void frm_genCalendar::placeWindow() {
    // Under Wayland the compositor places the window and tells no place back:
    // the stored place stays as it is for the next X session.
    if (!windowPlacesKnown())
        return;
    SettingsBlock& s = state_.settings;
    // A place left on a screen that is gone no longer counts as a place.
    bool onScreen = false;
    const QRect stored(twips(s.genCalLeft), twips(s.genCalTop), width(), height());
    for (const QScreen* each : QGuiApplication::screens())
        onScreen = onScreen || each->geometry().intersects(stored);
    if (s.genCalLeft == 0 || !onScreen) {
        // Centred on the screen; without one, on a screen of 1024 by 768.
        if (QGuiApplication::primaryScreen())
            centreOnScreen(this);
        else
            move((1024 - width()) / 2, (768 - height()) / 2);
        s.genCalLeft = settingTwips(x());
        s.genCalTop = settingTwips(y());
    }
    move(twips(s.genCalLeft), twips(s.genCalTop));
}

void frm_genCalendar::unloadSteps() {
    // closeEvent() and the destructor both come here; the flag keeps a later destruction from
    // overwriting settings changed since the close.
    if (unloaded_)
        return;
    unloaded_ = true;
    setTopmost(this, false);
    if (windowPlacesKnown()) {
        state_.settings.genCalLeft = settingTwips(x());
        state_.settings.genCalTop = settingTwips(y());
    }
    state_.settings.calendarVisible = 0;
    state_.toDo.toDoReady = false;
}

void frm_genCalendar::closeEvent(QCloseEvent* event) {
    unloadSteps();
    event->accept();
    // Sent last, so that slots find the place and calendarVisible already written.
    emit closed();
}

void frm_genCalendar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // the program's own show() refills here.
    if (!event->spontaneous())
        fillOverviewCalendar();
}

void frm_genCalendar::fillOverviewCalendar() {
    const CivilDate now = civilFromSerial(Clock::today());
    const ToDoState& toDo = state_.toDo;
    shown_ = smallCalendarMonth(state_.smallCalendar, {now.year, now.month}, toDo.toDoReady,
                                {toDo.toDoYear, toDo.toDoMonth});
    setWindowTitle(QString::fromStdString(monthNames[shown_.month]) + QLatin1Char(' ') +
                   QString::number(shown_.year));
    // Entry 0 belongs to day 1; showDayEvent() relies on this when it reads events_[day - 1].
    events_ = monthEvents(state_.events, shown_.year, shown_.month);
    std::vector<DayMark> marks;
    for (const DayEvents& day : events_)
        marks.push_back({!day.holiday.empty(), !day.specialEvent.empty()});
    const auto cells = smallCalendarCells(shown_, Clock::today(), marks);
    for (int c = 1; c <= kMonthCells; ++c) {
        Panel3D* cell = ssp_daysOfWeek[c];
        cell->setBackColor(qbColor(cells[c].colour));
        cell->setCaption(cells[c].day ? QString::number(cells[c].day) : QString());
        cell->setCaptionAlignment(cells[c].alignTop ? Qt::AlignHCenter | Qt::AlignTop
                                                    : Qt::AlignCenter);
        cell->setOutline(cells[c].outline);
        cell->setVisible(cells[c].visible);
    }
}

void frm_genCalendar::clockTick() {
    lbl_currentTime->setText(
        QString::fromStdString(clockFace(systemTimeText(Clock::timeOfDay()).toStdString())));
}

void frm_genCalendar::showDayEvent(int cell) {
    // toInt() gives 0 for an empty caption, and the range check below then leaves the text empty,
    // which hides the shape.
    const int day = ssp_daysOfWeek[cell]->caption().toInt();
    std::string text;
    if (day >= 1 && day <= int(events_.size())) {
        // The special event's text when the day has one, else the holiday's.
        const DayEvents& e = events_[day - 1];
        text = eventText(!e.specialEvent.empty() ? e.specialEvent : e.holiday);
    }
    if (text.empty()) {
        hideDayEvent();
        return;
    }
    fxs_holidayShow->setCaption(ansiText(text));
    fxs_holidayShow->raise();
    fxs_holidayShow->show();
}

void frm_genCalendar::hideDayEvent() {
    fxs_holidayShow->hide();
    fxs_holidayShow->setCaption(QString());
}

// The grid's holder panel has no filter, so the narrow gaps between cells leave the text as it
// stands.
bool frm_genCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // Slot 0 is unused and null, so the search starts at 1; the offset from begin() is then
        // the cell number itself, 1 to 42.
        const auto cell = std::find(ssp_daysOfWeek.begin() + 1, ssp_daysOfWeek.end(), watched);
        if (cell != ssp_daysOfWeek.end())
            showDayEvent(int(cell - ssp_daysOfWeek.begin()));
        else
            hideDayEvent();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace td
