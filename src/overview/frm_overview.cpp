// The day overview window.
#include "overview/frm_overview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "model/names_and_colours.h"
#include "overview/frm_destination.h"
#include "overview/overview_item_row.h"
#include "overview/wallpaper_image.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/wallpaper_setter.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"
#include "storage/day_file.h"

namespace td {

namespace {

constexpr int kHeaderHeight = 705;
constexpr int kOverviewTop = 690;
constexpr int kSelectedColour = 2;
constexpr int kPlainColour = 7;
constexpr int kFilledNoteColour = 15;

QSize screenPixels() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {1024, 768};
}

} // namespace

frm_overview::frm_overview(AppState& state, frm_destination* destination,
                           std::optional<CivilDate> overviewStartDay, bool overviewFromCalendar,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), destination_(destination),
      startDay_(overviewStartDay), fromCalendar_(overviewFromCalendar) {
    WaitPointer wait;
    setObjectName(QStringLiteral("frm_overview"));
    setWindowIcon(appIcon());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qbColor(15));
    setPalette(palette);
    setFont(sansFont(8.25));

    buildControls();
    sizeToScreen();
    setWindowState(Qt::WindowMaximized);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    Timer1->setTimerType(Qt::PreciseTimer); // a tenth of a second, not a little more
    connect(Timer1, &QTimer::timeout, this, &frm_overview::onTimer);
    // Each time it becomes active: the day buttons a tenth of a second later,
    // and the banner's caption.
    activation_ = new BecomingActive(this, ActivationRule::everyActivation, [this] {
        Timer1->start();
        FXShape1->setCaption(QStringLiteral("Tallyday") +
                             QStringLiteral(" Day at a Glance (wallpaper)"));
    });
    setter_ = new WallpaperSetter(this);
    // A desktop that took no wallpaper is told once the making is over.
    connect(setter_, &WallpaperSetter::finished, this, [this](const QString&, bool done) {
        if (done)
            return;
        wallpaperRefused_ = true;
        if (!makingWallpaper_)
            tellWallpaperRefused();
    });

    // The day buttons wait for the timer.
    dayStrip_->hide();
    for (int d = 1; d <= 31; ++d) {
        ssp_day[d]->setCaption(QString::number(d));
        paintDay(d, kPlainColour);
    }

    // The date to show: the calendar's day, else today.
    const CivilDate today = civilFromSerial(Clock::today());
    const CivilDate shown = startDay_ && startDay_->year != 0 ? *startDay_ : today;
    // The small calendar follows the shown month from the start; the To Do
    // window may have left its own month there.
    state_.smallCalendar.genCalMonth = shown.month;
    state_.smallCalendar.genCalYear = shown.year;
    viewYear = initialYear = shown.year;
    viewMonth = initialMonth = shown.month;
    viewDay = initialDay = shown.day;

    ShowMonth();
    if (viewYear == today.year && viewMonth == today.month)
        paintDay(today.day, todayColor);
    if (startDay_ && startDay_->year != 0)
        ssp_day_Click(shown.day);
    else
        fillOverview();
}

frm_overview::~frm_overview() {
    if (!unloaded_)
        state_.smallCalendar.genCalMonth = 0;
}

void frm_overview::buildControls() {
    ssp_header = makeControl<Panel3D>(this, "ssp_header", {0, 0, 9600, kHeaderHeight});
    // The header and the rows' panel paint every pixel of themselves, in a
    // colour of their own: the window's background is not painted under them.
    ssp_header->setAttribute(Qt::WA_OpaquePaintEvent);
    // The strip paints nothing of its own: the header shows through it.
    dayStrip_ = new QWidget(ssp_header);
    dayStrip_->setGeometry(0, 0, twips(30 + 300 * 31), twips(30 + 315));
    for (int d = 1; d <= 31; ++d) {
        Panel3D* day = makeControl<Panel3D>(dayStrip_, indexedName("ssp_day", d),
                                            {30 + 300 * (d - 1), 30, 285, 315}, Face{8.25, true});
        day->installEventFilter(this);
        tellAccessibility(
            day, QAccessible::Button, [d] { return QStringLiteral("Day %1").arg(d); },
            [this, d] { return viewDay == d; });
        ssp_day[d] = day;
    }
    const std::array<const char*, 5> headings{"Start Time", "End Time", "Icon", "Alarm", "Note"};
    const std::array<TwipsBox, 5> headingBoxes{{{30, 360, 1200, 315},
                                                {1290, 360, 1200, 315},
                                                {2550, 360, 750, 315},
                                                {3360, 360, 750, 315},
                                                {8880, 360, 700, 315}}};
    for (int k = 0; k < 5; ++k) {
        fxs_headerInfo[k] =
            makeControl<CaptionShape>(ssp_header, indexedName("fxs_headerInfo", k), headingBoxes[k],
                                      headings[k], Face{8.25, true});
        fxs_headerInfo[k]->setFillColor(qbColor(11));
    }
    Command1 = makeControl<Button3D>(ssp_header, "Command1", {4170, 360, 780, 315}, "Calendar");
    cmd_textSize =
        makeControl<Button3D>(ssp_header, "cmd_textSize", {4980, 360, 750, 315}, "Expand");
    cmd_month[1] = makeControl<Button3D>(ssp_header, indexedName("cmd_month", 1),
                                         {5760, 360, 720, 315}, "- Month");
    cmd_month[0] = makeControl<Button3D>(ssp_header, indexedName("cmd_month", 0),
                                         {6510, 360, 720, 315}, "Month +");
    cmd_wallpaper =
        makeControl<Button3D>(ssp_header, "cmd_wallpaper", {7260, 360, 870, 315}, "Wallpaper");
    cmd_exitOverview = makeControl<Button3D>(ssp_header, "cmd_exitOverview", {8160, 360, 690, 315},
                                             "Exit", Face{8.25, true});

    ssp_wpHeader = makeControl<Panel3D>(ssp_header, "ssp_wpHeader", {0, 0, 9600, 360}, hidden);
    FXShape1 =
        makeControl<CaptionShape>(ssp_wpHeader, "FXShape1", {0, 0, 9600, 360}, Face{12, true});
    FXShape1->setFillColor(qbColor(14));
    FXShape1->setCornerRadius(0);
    ssp_wpTitle = makeControl<Panel3D>(ssp_header, "ssp_wpTitle", {0, 0, 4695, 315},
                                       Face{8.25, true}, hidden);

    ssp_overview = makeControl<Panel3D>(this, "ssp_overview", {30, kOverviewTop, 9000, 2000});
    ssp_overview->setBackColor(qbColor(15));
    ssp_overview->setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < kScheduleSlots; ++i) {
        auto* row = new OverviewItemRow(ssp_overview, i);
        placeControl(
            row, controlRow(indexedName("ssp_overviewItem", i), {0, i * 345, 9000, 345}, hidden));
        ssp_overviewItem[i] = row;
    }
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setAccessibleName(QStringLiteral("Items"));
    ssp_header->raise();

    connect(Command1, &QAbstractButton::clicked, this, &frm_overview::Command1_Click);
    connect(cmd_textSize, &QAbstractButton::clicked, this, &frm_overview::cmd_textSize_Click);
    connect(cmd_month[0], &QAbstractButton::clicked, this, [this] { cmd_month_Click(0); });
    connect(cmd_month[1], &QAbstractButton::clicked, this, [this] { cmd_month_Click(1); });
    connect(cmd_wallpaper, &QAbstractButton::clicked, this, &frm_overview::makeWallpaper);
    connect(cmd_exitOverview, &QAbstractButton::clicked, this, &QWidget::close);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        ssp_overview->move(ssp_overview->x(), twips(kHeaderHeight - value));
    });
    connectKeys();
}

void frm_overview::connectKeys() {
    // The day buttons are clicked with Space or Enter, Left and Right go to
    // the day before and after.
    for (int d = 1; d <= 31; ++d)
        clickableByKeys(ssp_day[d], [this, d] { ssp_day_Click(d); });
    // The rows scroll with the keys wherever the focus is, as the scroll bar moves them.
    const std::pair<Qt::Key, QAbstractSlider::SliderAction> scrolls[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum}};
    for (const auto& [key, action] : scrolls)
        windowKey(this, QKeyCombination(key), [this, action] {
            if (VScroll1->isEnabled())
                VScroll1->triggerAction(action);
        });
    escapeClicks(this, {cmd_exitOverview});
}

void frm_overview::sizeToScreen() {
    const QSize screen = screenPixels();
    screenWidth_ = screen.width() * kTwipsPerPixel;
    screenHeight_ = screen.height() * kTwipsPerPixel;
    const int W = screenWidth_;
    const int H = screenHeight_;
    resize(screen);
    ssp_header->resize(screen.width(), twips(kHeaderHeight));
    fxs_headerInfo[4]->resize(std::max(twips(W - 8880 - 200), 1), fxs_headerInfo[4]->height());

    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) * kTwipsPerPixel;
    const int overviewWidth = W - (scrollWidth + 50);
    ssp_overview->resize(twips(overviewWidth), twips(2 * H));
    const int scrollTop = kHeaderHeight;
    VScroll1->setGeometry(twips(W - (scrollWidth + 20)), twips(scrollTop), twips(scrollWidth),
                          std::max(twips(H - (scrollTop + 700)), 1));
    const int rowLeft = 0;
    for (OverviewItemRow* row : ssp_overviewItem) {
        row->move(twips(rowLeft), row->y());
        row->setWidths(overviewWidth - (rowLeft + 20), overviewWidth - 4200 - 150);
        row->applyLayout(overviewLayout(true, 0, H));
    }
}

void frm_overview::paintDay(int day, int colour) {
    if (day < 1 || day > 31)
        return;
    dayColour_[day] = colour;
    ssp_day[day]->setBackColor(qbColor(colour));
}

void frm_overview::ShowMonth() {
    // Every month has 28 days at least: only the buttons 29 to 31 come and go
    // (until the timer, on the hidden strip).
    const int length = daysInMonth(viewYear, viewMonth);
    for (int d = 29; d <= 31; ++d)
        ssp_day[d]->setVisible(d <= length);
    const QString caption = QString::fromStdString(overviewCaption(viewYear, viewMonth, viewDay));
    setWindowTitle(caption);
    ssp_wpTitle->setCaption(caption);
}

void frm_overview::ssp_day_Click(int d) {
    if (d < 1 || d > 31)
        return;
    WaitPointer wait;
    int year = viewYear;
    int month = viewMonth;
    const int genCalMonth = state_.smallCalendar.genCalMonth;
    if (genCalMonth > 0) {
        month = genCalMonth;
        year = state_.smallCalendar.genCalYear;
        if (genCalMonth != initialMonth && highlightMonth != genCalMonth) {
            highlightMonth = genCalMonth;
            highlightedDay = 1;
            highlightSavedColor = kPlainColour;
        }
    }
    loadOverviewTable(state_.overviewTable, state_.folders.dataPath, dateSerial(year, month, d));
    if (highlightedDay > 0)
        paintDay(highlightedDay, highlightSavedColor);
    fillOverview();
    if (!letEventsRun(this))
        return;
    viewDay = d;
    ShowMonth();
    highlightSavedColor = dayColour_[d];
    highlightedDay = d;
    paintDay(d, kSelectedColour);
}

void frm_overview::cmd_month_Click(int index) {
    WaitPointer wait;
    int dayToShow = 1;
    SmallCalendarState& genCal = state_.smallCalendar;
    OverviewMonth from{genCal.genCalYear, genCal.genCalMonth};
    if (genCal.genCalMonth == 0)
        from = {initialYear, initialMonth};
    const OverviewMonth to = stepOverviewMonth(from, index == 0 ? 1 : -1);
    genCal.genCalMonth = to.month;
    genCal.genCalYear = to.year;
    if (to.month == initialMonth && to.year == initialYear)
        dayToShow = initialDay;
    loadOverviewTable(state_.overviewTable, state_.folders.dataPath,
                      dateSerial(to.year, to.month, dayToShow));

    const CivilDate today = civilFromSerial(Clock::today());
    for (int d : {viewDay, initialDay, today.day})
        paintDay(d, kPlainColour);
    if (to.year == today.year && to.month == today.month)
        paintDay(today.day, todayColor);
    fillOverview();
    if (!letEventsRun(this))
        return;
    viewDay = dayToShow;
    viewMonth = to.month;
    viewYear = to.year;
    ShowMonth();
    // The green day is the one the next day click gives its colour back.
    highlightedDay = 0;
    if (dayColour_[dayToShow] != todayColor) {
        highlightSavedColor = dayColour_[dayToShow];
        highlightedDay = dayToShow;
        highlightMonth = to.month;
        paintDay(dayToShow, kSelectedColour);
    }
    emit shownMonthChanged();
    if (state_.settings.calendarVisible != 0)
        emit smallCalendarWanted(true);
}

void frm_overview::fillOverview() {
    // In the shown window the rows come out again with their panel, in one
    // showing, where each row's own would ask the display where the mouse
    // pointer is.
    const bool refill = ssp_overview->isVisible();
    if (refill)
        ssp_overview->hide();
    for (OverviewItemRow* row : ssp_overviewItem)
        row->hide();
    const OverviewTable& table = state_.overviewTable;
    lastRow_ = -1;
    if (table.count > 0) {
        const auto rows = overviewRows(table);
        for (int i = 0; i < kScheduleSlots && i < table.count; ++i) {
            if (!rows[i].shown)
                continue;
            ssp_overviewItem[i]->showItem(rows[i]);
            ssp_overviewItem[i]->show();
        }
        lastRow_ = td::overviewLastRow(table);
        showNoteSize();
    }
    if (refill)
        ssp_overview->show();
}

void frm_overview::showNoteSize() {
    // One line per note ("Expand" offered), or the whole note ("Contract").
    const bool oneLine = state_.settings.noteSize == -1;
    cmd_textSize->setText(oneLine ? QStringLiteral("Expand") : QStringLiteral("Contract"));
    applyLayout(oneLine);
}

void frm_overview::applyLayout(bool compact) {
    if (lastRow_ < 0)
        return;
    VScroll1->setValue(0);
    const OverviewLayout layout = overviewLayout(compact, lastRow_, screenHeight_);
    for (OverviewItemRow* row : ssp_overviewItem)
        row->applyLayout(layout);
    ssp_overview->resize(ssp_overview->width(), twips(layout.panelHeight));
    VScroll1->setEnabled(layout.scrollEnabled);
    VScroll1->setRange(0, layout.scrollMax);
    VScroll1->setPageStep(layout.largeChange);
    VScroll1->setSingleStep(layout.smallChange);
}

void frm_overview::cmd_textSize_Click() {
    std::int16_t& noteSize = state_.settings.noteSize;
    noteSize = noteSize == -1 ? 0 : -1;
    showNoteSize();
}

void frm_overview::Command1_Click() {
    std::int16_t& visible = state_.settings.calendarVisible;
    visible = visible != 0 ? 0 : -1;
    emit smallCalendarWanted(visible != 0);
}

void frm_overview::onTimer() {
    // The month's buttons chosen first, then shown at once with their strip:
    // one showing, where each button's own would ask the display where the
    // mouse pointer is.
    ShowMonth();
    dayStrip_->show();
}

void frm_overview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Shown by the program: it becomes active now, whether or not the window
    // manager hands it the focus (and however long the desktop takes to).
    activation_->shownByProgram();
    activation_->runNow();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (state_.settings.calendarVisible != 0)
        emit smallCalendarWanted(true);
}

void frm_overview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const bool minimised = isMinimized();
        if (minimised == minimised_)
            return;
        minimised_ = minimised;
        if (state_.settings.calendarVisible == 0)
            return;
        if (minimised) {
            // The small calendar clears the flag as it goes; it comes back
            // with this window.
            emit smallCalendarUnloadWanted();
            state_.settings.calendarVisible = -1;
        } else {
            emit smallCalendarWanted(true);
        }
    }
}

void frm_overview::unloadSteps() {
    if (unloaded_)
        return;
    unloaded_ = true;
    const bool calendarWasVisible = state_.settings.calendarVisible != 0;
    emit smallCalendarUnloadWanted();
    if (!letEventsRun(this))
        return;
    if (calendarWasVisible)
        state_.settings.calendarVisible = -1;
    state_.smallCalendar.genCalMonth = 0;
    state_.smallCalendar.genCalYear = 0;
    // A failed save has been told by the save reporter.
    (void)saveSettings(state_.settings, state_.settingsFile());
    if (!letEventsRun(this))
        return;
    emit closed(fromCalendar_);
}

void frm_overview::closeEvent(QCloseEvent* event) {
    event->accept();
    unloadSteps();
}

bool frm_overview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto day = std::find(ssp_day.begin() + 1, ssp_day.end(), watched);
        if (day != ssp_day.end() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            const int to = int(day - ssp_day.begin()) + (key == Qt::Key_Left ? -1 : 1);
            if (to >= 1 && to <= 31 && ssp_day[to]->isVisible())
                ssp_day[to]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto day = std::find(ssp_day.begin() + 1, ssp_day.end(), watched);
        if (day != ssp_day.end() && mouse->button() == Qt::LeftButton &&
            (*day)->rect().contains(mouse->position().toPoint())) {
            ssp_day_Click(int(day - ssp_day.begin()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

QString wallpaperRefusedText(const QString& path) {
    return QStringLiteral("The desktop did not take the picture as its wallpaper. The picture "
                          "is saved here:") +
           "\r\r" + path;
}

} // namespace

void frm_overview::tellWallpaperRefused() {
    wallpaperRefused_ = false;
    showMessage(this, wallpaperRefusedText(wallpaperPath_), MsgButtons::ok, MsgIcon::information);
}

void frm_overview::makeWallpaper() {
    makingWallpaper_ = true;
    wallpaperRefused_ = false;
    const QPointer<frm_overview> self(this);
    makeWallpaperSteps();
    if (!self)
        return;
    makingWallpaper_ = false;
    if (wallpaperRefused_)
        tellWallpaperRefused();
}

void frm_overview::makeWallpaperSteps() {
    // The banner over the day buttons, the title over the commands.
    const int screenWidth = twips(screenWidth_);
    ssp_wpHeader->resize(screenWidth, ssp_wpHeader->height());
    FXShape1->resize(screenWidth, FXShape1->height());
    ssp_wpTitle->move(Command1->pos());
    ssp_wpHeader->show();
    ssp_wpTitle->show();
    ssp_wpHeader->raise();
    ssp_wpTitle->raise();
    repaint();
    if (!letEventsRun(this))
        return;
    // The screen below this window's title bar, on the white surface.
    QImage& surface = destination_ ? destination_->surface() : fallbackSurface_;
    captureForm(surface, *this);
    if (destination_)
        destination_->update();
    // Saved and laid on the desktop. A file that cannot be written is told
    // by the save reporter; a desktop that takes no wallpaper, once the
    // making is over, with the place of the picture.
    const std::string path = state_.folders.appPath + "/WP.bmp";
    wallpaperPath_ = QString::fromStdString(path);
    if (saveWallpaperFile(surface, path))
        setter_->set(wallpaperPath_);
    if (!letEventsRun(this))
        return;
    // The banner and the title go again, off the picture taken.
    ssp_wpTitle->hide();
    ssp_wpHeader->hide();
}

} // namespace td
