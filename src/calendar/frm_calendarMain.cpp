// The calendar window.
#include "calendar/frm_calendarMain.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include "alarms/alarm_files.h"
#include "calendar/day_grid.h"
#include "calendar/guidance_panel.h"
#include "calendar/help_tip.h"
#include "calendar/ical_menu.h"
#include "calendar/icon_bar.h"
#include "calendar/item_panels.h"
#include "calendar/navigation_panel.h"
#include "calendar/schedule_panel.h"
#include "calendar/spoken_texts.h"
#include "calendar/text_fit.h"
#include "events/event_files.h"
#include "events/events.h"
#include "model/names_and_colours.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/sound_files.h"
#include "platform/taskbar.h"
#include "platform/wave_player.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"
#include "storage/day_file.h"

namespace td {

namespace {

constexpr int kClientWidth = 7185, kClientHeight = 6495;
constexpr int kSampleYear = 1990, kSampleMonth = 1, kSampleDay = 31;

QString dayCaption(int day) {
    return QString::fromStdString(scheduleDayCaption(day));
}

} // namespace

// ---- Loading --------------------------------------------------------------

frm_calendarMain::frm_calendarMain(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      shown_(state.folders.dataPath, state.unsavedDays) {
    setObjectName(QStringLiteral("frm_calendarMain"));
    setWindowTitle(QStringLiteral("Tallyday"));
    setWindowIcon(appIcon());
    keepOutOfTaskbar(this);
    dropTitleBarBoxes(this, FrameResize::fixed);
    setFont(sansFont(8));

    buildMenus();
    buildControls();
    connectControls();
    attachTips();
    // Whichever road saves the shown day, the open note's text is in it, and
    // today's snoozes follow today's items into the order of its file.
    shown_.setOpenEdits([this] { itemPanels_->takeOpenEdits(); });
    shown_.setSnoozesOf([this](int date) {
        return date == Clock::today() ? &state_.alarms.alarmMarks.snoozeMinutes : nullptr;
    });
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, client_->width(), menuHeight);
    client_->move(0, menuHeight);
    setFixedSize(client_->width(), menuHeight + client_->height());

    // The schedule panel set up; the window in the middle of the screen.
    pnl_schedule->resetVariables();
    centreOnScreen(this);

    // This year's holidays and special events; the records read are for the
    // special events window's lists, not for the calendar.
    (void)loadHolidays(state_.events, state_.folders.appPath);
    (void)loadSpecialEvents(state_.events, state_.folders.appPath);

    // The title.
    state_.settings.showMonths = 0;
    fxs_titleBar->show();
    fxs_titleBar->raise();

    // Today's month: the year bar, then the month bar, whose change
    // handling runs even when it holds the month already.
    const CivilDate today = civilFromSerial(Clock::today());
    shownYear_ = today.year;
    shownMonth_ = today.month;
    highlightDay_ = today.day;
    setYearThenMonth(shownYear_, shownMonth_);

    // "Return To:" keeps today's date for as long as the window is loaded.
    pnl_controls->fxs_buttons->setCaption(QString::fromStdString(returnToCaption(today)));
    fitCaption(pnl_controls->fxs_buttons, 12, false, pnl_controls->fxs_buttons->font());
    pnl_schedule->setDayCaption(dayCaption(highlightDay_));

    // The tray icon ignores the mouse while this window exists.
    selectedCell_ = kNoSelectedCell;
    state_.alarms.alarmWindowUp = true;

    // Becoming active again after another window of the program, a dialog
    // opened from the menus among them, had the focus.
    activation_ =
        new BecomingActive(this, ActivationRule::afterAnotherWindow, [this] { becomeActive(); });
    loading_ = false;
}

frm_calendarMain::~frm_calendarMain() = default;

void frm_calendarMain::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("mnu_bar"));
    // The window's sizes count the menu bar in; a desktop's global menu would take it away.
    menuBar_->setNativeMenuBar(false);

    auto entry = [](QAction* action, const char* name) {
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto request = [this](CalendarWindow window) {
        return [this, window] { emit windowRequested(window); };
    };

    // The trailing blanks of "&About   " and "&Options  " are the program's own.
    connect(entry(menuBar_->addAction(QStringLiteral("&About   ")), "mnu_about"),
            &QAction::triggered, this, request(CalendarWindow::about));

    mnu_options = menuBar_->addMenu(QStringLiteral("&Options  "));
    mnu_options->setObjectName(QStringLiteral("mnu_options"));
    connect(mnu_options, &QMenu::aboutToShow, this, &frm_calendarMain::onOptionsOpening);
    connect(entry(mnu_options->addAction(QStringLiteral("&Pictures")), "mnu_pictures"),
            &QAction::triggered, this, request(CalendarWindow::picOptions));
    connect(entry(mnu_options->addAction(QStringLiteral("&Special Events")), "mnu_specialEvents"),
            &QAction::triggered, this, request(CalendarWindow::specialEvents));
    connect(entry(mnu_options->addAction(QStringLiteral("&Alarm Sounds")), "mnu_alarmSounds"),
            &QAction::triggered, this, request(CalendarWindow::alarmSounds));
    connect(
        entry(mnu_options->addAction(QStringLiteral("&Water Colors by Vey")), "mnu_waterColors"),
        &QAction::triggered, this, [this] {
            if (pictures_)
                pictures_->showVeyPanel();
        });
    connect(entry(mnu_options->addAction(QStringLiteral("&Now What ?")), "mnu_nowWhat"),
            &QAction::triggered, this, [this] {
                if (pictures_)
                    pictures_->hideVeyPanel();
                ssp_nowWhat->raise();
                ssp_nowWhat->show();
            });
    mnu_splash =
        entry(mnu_options->addAction(QStringLiteral("S&how Splash Screen")), "mnu_splashScreen");
    connect(mnu_splash, &QAction::triggered, this, &frm_calendarMain::onSplashToggled);
    connect(entry(mnu_options->addAction(QStringLiteral("S&ync...")), "mnu_sync"),
            &QAction::triggered, this, &frm_calendarMain::syncRequested);
    connect(entry(mnu_options->addAction(QStringLiteral("E&xport to iCalendar...")),
                  "mnu_exportICalendar"),
            &QAction::triggered, this, [this] { exportToICalendar(this, state_, shown_); });
    connect(entry(mnu_options->addAction(QStringLiteral("&Import iCalendar...")),
                  "mnu_importICalendar"),
            &QAction::triggered, this, [this] {
                if (importICalendar(this, state_, shown_))
                    fillCalendar();
            });
    connect(entry(mnu_options->addAction(QStringLiteral("&End Program")), "mnu_endProgram"),
            &QAction::triggered, this, &frm_calendarMain::endProgramChosen);

    connect(entry(menuBar_->addAction(QStringLiteral("&Information")), "mnu_information"),
            &QAction::triggered, this, &frm_calendarMain::onInformation);
    connect(entry(menuBar_->addAction(QStringLiteral("&Archives")), "mnu_archives"),
            &QAction::triggered, this, request(CalendarWindow::archives));
}

void frm_calendarMain::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->resize(twipsSize(kClientWidth, kClientHeight));
    client_->setAutoFillBackground(true);
    QPalette grey = client_->palette();
    grey.setColor(QPalette::Window, qbColor(plainDayColor));
    client_->setPalette(grey);
    client_->setMouseTracking(true);
    client_->installEventFilter(this);

    pnl_ActiveAd = makeControl<Panel3D>(client_, "pnl_ActiveAd", {30, 30, 7125, 975}, hidden);
    fxs_titleBar = makeControl<CaptionShape>(pnl_ActiveAd, "fxs_titleBar", {0, 0, 7125, 975},
                                             Face{24, true}, hidden);
    fxs_titleBar->setFillColor(QColor(0, 0, 128));
    fxs_titleBar->setTextColor(qbColor(todayColor));

    ssp_calPictures =
        makeControl<Panel3D>(client_, "ssp_calPictures", {60, 990, 3825, 2505}, hidden);
    ssp_calPictures->setBevel(Panel3D::Bevel::inset);

    pnl_dayTitle = new WeekdayHeader(client_);
    ssp_daysOfWeekHolder = new DayGrid(client_);
    ssp_daysOfWeekHolder->setSpokenTexts(
        [this] {
            return QString::fromStdString(monthNames[shownMonth_]) + QLatin1Char(' ') +
                   QString::number(shownYear_);
        },
        [this](int cell) { return spokenCell(cell); },
        [this](int cell) { return cellHoldsShownDay(cell); });
    pnl_controls = new NavigationPanel(client_);
    pnl_schedule = new SchedulePanel(client_, shown_);
    ssp_iconTitle = new HelpTip(client_);
    pnl_tools = new IconBar(client_, *ssp_iconTitle);
    itemPanels_ = new ItemPanels(client_, *pnl_schedule, *pnl_tools, shown_, state_);

    cmd_hide = makeControl<Button3D>(client_, "cmd_hide", {3930, 6090, 2385, 345}, "Done");
    cmd_help = makeControl<Button3D>(client_, "cmd_help", {6390, 6090, 765, 345});
    cmd_help->setIcon(helpPicture(twipsSize(300, 300)));
    cmd_help->setIconSize(twipsSize(300, 300));
    cmd_help->setAccessibleName(QStringLiteral("Help"));
    // Below the bottom edge: not seen, though it can take the keyboard focus.
    cmd_end = makeControl<Button3D>(client_, "cmd_end", {6060, 6570, 825, 345}, "End");
    // Beyond the right edge: the schedule panel offers its new row without it.
    cmd_addScedItem =
        makeControl<Button3D>(client_, "cmd_addScedItem", {7300, 2130, 1200, 345}, "Add Item");

    ssp_nowWhat = new GuidancePanel(client_, state_.settings);
    ssp_iconTitle->raise();

    // The pointer over the navigation panel or the schedule (its title bar,
    // rows and start help) takes the watercolour panel away, as the window's
    // background does.
    watchPointerOver(pnl_controls, this);
    connect(pnl_schedule, &SchedulePanel::pointerMoved, this, [this] {
        if (pictures_)
            pictures_->hideVeyPanel();
    });

    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName(QStringLiteral("FXSnd1"));
}

void frm_calendarMain::connectControls() {
    connect(pnl_controls->hsc_monthChange, &QScrollBar::valueChanged, this,
            &frm_calendarMain::onMonthChange);
    connect(pnl_controls->hsc_yearChange, &QScrollBar::valueChanged, this,
            &frm_calendarMain::onYearChange);
    connect(pnl_controls->fxs_buttons, &CaptionShape::mousePressed, this,
            [this](Qt::MouseButton button) { onReturnPressed(button); });
    connect(pnl_controls->fxs_buttons, &CaptionShape::mouseReleased, this,
            [this](Qt::MouseButton button) { onReturnReleased(button); });
    // From the keyboard: the month and year bars, and "Return To:" as a click.
    reachScrollBars(pnl_controls);
    clickableByKeys(pnl_controls->fxs_buttons, [this] {
        onReturnPressed(Qt::LeftButton);
        onReturnReleased(Qt::LeftButton);
    });

    connect(ssp_daysOfWeekHolder, &DayGrid::cellPressed, this, &frm_calendarMain::onCellPressed);
    connect(ssp_daysOfWeekHolder, &DayGrid::cellReleased, this, &frm_calendarMain::onCellReleased);
    connect(ssp_daysOfWeekHolder, &DayGrid::cellDoubleClicked, this,
            &frm_calendarMain::openDayAtAGlance);
    connect(ssp_daysOfWeekHolder, &DayGrid::cellHovered, this, &frm_calendarMain::showHoverText);
    connect(ssp_daysOfWeekHolder, &DayGrid::moveWanted, this, &frm_calendarMain::moveKeyDay);
    connect(ssp_daysOfWeekHolder, &DayGrid::todayWanted, this, &frm_calendarMain::keyToday);
    connect(ssp_daysOfWeekHolder, &DayGrid::openWanted, this, &frm_calendarMain::openKeyDay);
    connect(pnl_schedule, &SchedulePanel::pointerOverRows, pnl_dayTitle,
            &WeekdayHeader::hideHoverText);
    connect(pnl_schedule, &SchedulePanel::timesLabelClicked, itemPanels_,
            &ItemPanels::openTimePanel);
    connect(pnl_schedule, &SchedulePanel::alarmPictureClicked, itemPanels_,
            &ItemPanels::openAlarmPanel);
    connect(pnl_schedule, &SchedulePanel::notePictureClicked, itemPanels_,
            &ItemPanels::openNotePanel);
    connect(pnl_schedule, &SchedulePanel::rowsReset, itemPanels_, &ItemPanels::closeAll);
    connect(pnl_schedule, &SchedulePanel::deleteKeyPressed, itemPanels_, &ItemPanels::deleteItem);
    connect(pnl_schedule, &SchedulePanel::escapeKeyPressed, itemPanels_,
            [this] { (void)itemPanels_->exitOpenPanel(); });
    connect(itemPanels_, &ItemPanels::lockWanted, this, &frm_calendarMain::controlsDisable);
    connect(itemPanels_, &ItemPanels::unlockWanted, this, &frm_calendarMain::controlsReinable);

    connect(cmd_hide, &QAbstractButton::clicked, this, &frm_calendarMain::onDone);
    connect(cmd_end, &QAbstractButton::clicked, this, &frm_calendarMain::onEnd);
    connect(cmd_help, &QAbstractButton::clicked, this,
            [this] { emit windowRequested(CalendarWindow::help); });
    windowKey(this, QKeyCombination(Qt::Key_F1),
              [this] { emit windowRequested(CalendarWindow::keysHelp); });
    connect(cmd_addScedItem, &QAbstractButton::clicked, pnl_schedule,
            &SchedulePanel::addScheduleRow);

    connect(ssp_nowWhat, &GuidancePanel::sampleWanted, this,
            &frm_calendarMain::installSampleSchedule);
    connect(ssp_nowWhat, &GuidancePanel::closeWanted, this, &frm_calendarMain::closeGuidance);
}

void frm_calendarMain::attachTips() {
    // "day.  The" and "feature.  Select": two blanks, as the program shows them;
    // "scedule" is its own spelling too.
    ssp_iconTitle->attach(pnl_controls->fxs_monthChange,
                          QStringLiteral("Select a month to schedule with the slider bar."), 280,
                          120);
    ssp_iconTitle->attach(pnl_controls->fxs_yearChange,
                          QStringLiteral("Select a year to schedule with the slider bar."), 280,
                          120);
    ssp_iconTitle->attach(cmd_hide,
                          QStringLiteral("Use this button or X on the title bar if you are done "
                                         "scheduling and want to keep the alarm feature active."),
                          270, 352);
    ssp_iconTitle->attach(cmd_end,
                          QStringLiteral("This will end the program and turn off the Alarm "
                                         "feature.  Select Done to keep the alarm feature active."),
                          270, 352);
    ssp_iconTitle->attach(pnl_schedule->cmd_ClearSchedule,
                          QStringLiteral("Clear all items from the scedule for this day."), 280,
                          164);
}

// ---- Becoming active ------------------------------------------------------

void frm_calendarMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Shown by the program: it becomes active now, whether or not the window
    // manager hands it the focus.
    activation_->shownByProgram();
    activation_->runSoon();
}

void frm_calendarMain::becomeActive() {
    if (unloading_)
        return;
    pnl_schedule->setDayCaption(dayCaption(highlightDay_));
    ssp_daysOfWeekHolder->show();
    fillCalendar();
    pnl_dayTitle->show();
    for (QWidget* panel : {static_cast<QWidget*>(pnl_controls), static_cast<QWidget*>(pnl_ActiveAd),
                           static_cast<QWidget*>(pnl_tools), static_cast<QWidget*>(pnl_schedule)}) {
        panel->show();
        if (!letEventsRun(this))
            return;
    }
    ssp_calPictures->show();
    if (pictures_)
        pictures_->windowActivated();
    pnl_schedule->noDaySelected = false;
    state_.alarms.soundReady = true;
    ssp_nowWhat->showForSetting();
    ssp_iconTitle->raise();
    // Once the window stands painted, what another month shows first is
    // prepared (prepareMonthTexts).
    if (monthTexts_ == MonthTexts::notYet)
        monthTexts_ = MonthTexts::afterNextPaint;
}

void frm_calendarMain::prepareMonthTexts() {
    // The first showing of a text in a face loads the face and draws each of
    // its letters, which would otherwise fall on the click that shows
    // another month: the start help and "Select Day" of its empty day, the
    // title and the month label. Drawn here once off screen at the device's
    // pixel ratio, the faces and letters are ready in the toolkit's font
    // cache, which is given back with the window's memory when it closes.
    QImage scratch(pnl_schedule->size() * devicePixelRatio(), QImage::Format_RGB32);
    scratch.setDevicePixelRatio(devicePixelRatio());
    pnl_schedule->prepareNoDayTexts(scratch);
    QPainter painter(&scratch);
    const QString digits = QStringLiteral(" 0123456789");
    for (int m = 1; m <= 12; ++m) {
        painter.setFont(fxs_titleBar->font());
        painter.drawText(scratch.rect(), 0, QString::fromStdString(monthNames[m]) + digits);
        painter.setFont(pnl_controls->fxs_showYearMonth[0]->font());
        painter.drawText(scratch.rect(), 0, QString::fromStdString(monthAbbrevs[m]) + digits);
    }
}

// ---- The grid -------------------------------------------------------------

void frm_calendarMain::fillCalendar() {
    const CivilDate today = civilFromSerial(Clock::today());
    MonthGridRequest request;
    request.shownYear = shownYear_;
    request.shownMonth = shownMonth_;
    request.highlightDay = highlightDay_;
    request.referenceYear = sampleMode_ ? kSampleYear : today.year;
    request.referenceMonth = sampleMode_ ? kSampleMonth : today.month;

    const std::vector<DayEvents> events = monthEvents(state_.events, shownYear_, shownMonth_);
    std::vector<EventMark> marks(events.size(), EventMark::none);
    hoverTexts_.assign(events.size(), std::string());
    for (std::size_t d = 0; d < events.size(); ++d) {
        if (!events[d].specialEvent.empty()) {
            marks[d] = EventMark::specialEvent;
            hoverTexts_[d] = eventText(events[d].specialEvent);
        } else if (!events[d].holiday.empty()) {
            marks[d] = EventMark::holiday;
            hoverTexts_[d] = eventText(events[d].holiday);
        }
    }

    grid_ = fillMonthGrid(request, marks);
    ssp_daysOfWeekHolder->showGrid(grid_);
    // The keyboard's day: the day the panel holds, within the month.
    ssp_daysOfWeekHolder->setFocusCell(std::clamp(highlightDay_, 1, grid_.dayCount) +
                                       grid_.firstCellOffset);
    selectedDateSerial_ = grid_.selectedDateSerial;
    if (grid_.highlightCell > 0) {
        selectedCell_ = grid_.highlightCell;
        pnl_schedule->noDaySelected = false;
        if (pictures_)
            pictures_->dayCellChosen(grid_.highlightCell);
    }
    // Loading another day saves the one shown first when it was edited.
    shown_.load(selectedDateSerial_);
    pnl_schedule->dataScheduleFill();
}

void frm_calendarMain::onCellPressed(int cell, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        ssp_iconTitle->showTip(QStringLiteral("Single click here to select a day to schedule or "
                                              "double click to see Day at a Glance."),
                               38, 240);
        return;
    }
    selectGridDay(cell);
}

void frm_calendarMain::onCellReleased(int, Qt::MouseButton button) {
    if (button == Qt::RightButton)
        ssp_iconTitle->hideTip();
}

void frm_calendarMain::selectGridDay(int cell) {
    const int day = ssp_daysOfWeekHolder->dayOf(cell);
    if (day == 0) {
        playSound("error.wav");
        return;
    }
    playSound("enter.wav");
    pnl_schedule->nextStartHour = 0;
    pnl_schedule->nextStartMinute = 0;
    pnl_schedule->setDayCaption(dayCaption(day));

    if (cell != selectedCell_) {
        if (clickedCell_ > 0)
            ssp_daysOfWeekHolder->setCellColour(clickedCell_, clickedColour_);
        clickedColour_ = ssp_daysOfWeekHolder->cellColour(cell);
        clickedCell_ = cell;
        ssp_daysOfWeekHolder->setCellColour(cell, selectedDayColor);
        if (selectedCell_ >= 0) {
            // Written to the day it was loaded for, and only when edited.
            (void)shown_.leave(SaveRule::edits); // a failed save has been told
            pnl_schedule->resetValuesDay();
            selectedCell_ = cell;
        }
        if (!letEventsRun(this))
            return;
        pnl_schedule->noDaySelected = false;
        pnl_schedule->scrollToTop();
        selectedDateSerial_ = dateSerial(shownYear_, shownMonth_, day);
        shown_.load(selectedDateSerial_);
        pnl_schedule->dataScheduleFill();
    }
    if (pictures_)
        pictures_->dayCellChosen(cell); // with own pictures, the day's picture
}

void frm_calendarMain::moveKeyDay(DayMove move) {
    const int from = ssp_daysOfWeekHolder->dayOf(ssp_daysOfWeekHolder->focusCell());
    if (from == 0)
        return;
    // None leads beyond the years the year bar offers.
    const std::optional<CivilDate> to = movedDay({shownYear_, shownMonth_, from}, move);
    if (!to)
        return;
    const QPointer<frm_calendarMain> self(this);
    if (to->year != shownYear_ || to->month != shownMonth_) {
        // Another month through the bars, as the mouse sets them; while an
        // item is edited they are locked, and so is the way out of the month.
        QScrollBar* monthBar = pnl_controls->hsc_monthChange;
        QScrollBar* yearBar = pnl_controls->hsc_yearChange;
        if (!monthBar->isEnabled() || !yearBar->isEnabled())
            return;
        if (to->year == shownYear_)
            monthBar->setValue(to->month);
        else if (to->month == shownMonth_)
            yearBar->setValue(to->year);
        else
            setYearThenMonth(to->year, to->month);
        if (!self || shownYear_ != to->year || shownMonth_ != to->month)
            return;
    }
    // The day as a click on its cell selects it.
    const int cell = to->day + grid_.firstCellOffset;
    selectGridDay(cell);
    if (self)
        ssp_daysOfWeekHolder->setFocusCell(cell);
}

void frm_calendarMain::keyToday() {
    const QPointer<frm_calendarMain> self(this);
    returnToDate();
    if (self)
        pnl_controls->setReturnColour(kReturnColour); // as when the button comes up
}

void frm_calendarMain::openKeyDay(bool glance) {
    const int cell = ssp_daysOfWeekHolder->focusCell();
    if (ssp_daysOfWeekHolder->dayOf(cell) == 0)
        return;
    // As the mouse does it: the press selects the day, the double click opens the overview.
    const QPointer<frm_calendarMain> self(this);
    selectGridDay(cell);
    if (!self)
        return;
    if (glance) {
        openDayAtAGlance(cell);
        return;
    }
    pnl_schedule->buildRowsUpTo(1);
    if (Panel3D* row = pnl_schedule->pnl_scheduleItems[0])
        row->setFocus(Qt::OtherFocusReason);
}

void frm_calendarMain::openDayAtAGlance(int cell) {
    const int day = ssp_daysOfWeekHolder->dayOf(cell);
    if (day == 0)
        return;
    // The sort before the save would drop an item whose times are being changed.
    itemPanels_->giveUpTimeChange();
    DaySchedule& schedule = shown_.schedule();
    if (!rowHasTimes(schedule, 0)) {
        (void)showMessage(this, QStringLiteral("No scheduled items for the selected day."),
                          MsgButtons::ok, MsgIcon::critical);
        return;
    }
    selectedDateSerial_ = dateSerial(shownYear_, shownMonth_, day);
    {
        WaitPointer wait;
        if (schedule.lastRow >= 0 && rowHasTimes(schedule, schedule.lastRow))
            arrangeTimePanels(schedule, schedule.lastRow, state_.alarms.alarmMarks.snoozeMinutes);
        (void)shown_.save(SaveRule::editsOrNoFile); // a failed save has been told
        shown_.load(selectedDateSerial_);
        pnl_schedule->dataScheduleFill();
        loadOverviewTable(state_.overviewTable, state_.folders.dataPath, selectedDateSerial_);
    }
    if (state_.overviewTable.count >= 1) {
        if (pictures_)
            pictures_->overviewOpening();
        emit overviewRequested(civilFromSerial(selectedDateSerial_));
        return;
    }
    (void)showMessage(this, QStringLiteral("No scheduled items for today."), MsgButtons::ok,
                      MsgIcon::critical);
}

bool frm_calendarMain::cellHoldsShownDay(int cell) const {
    const int day = ssp_daysOfWeekHolder->dayOf(cell);
    return day > 0 && !pnl_schedule->noDaySelected &&
           dateSerial(shownYear_, shownMonth_, day) == shown_.date();
}

QString frm_calendarMain::spokenCell(int cell) const {
    DayCellFacts facts;
    const int day = ssp_daysOfWeekHolder->dayOf(cell);
    if (day > 0) {
        facts.date = dateSerial(shownYear_, shownMonth_, day);
        const std::vector<DayEvents> events = monthEvents(state_.events, shownYear_, shownMonth_);
        if (day <= static_cast<int>(events.size())) {
            const DayEvents& e = events[day - 1];
            if (!e.holiday.empty())
                facts.holiday = ansiText(eventText(e.holiday)).toStdString();
            if (!e.specialEvent.empty())
                facts.specialEvent = ansiText(eventText(e.specialEvent)).toStdString();
        }
        // The day shown in the schedule as it stands, another as its file or
        // its failed save holds it: read only when asked for.
        if (facts.date == shown_.date()) {
            facts.items = itemsWithTimes(shown_.schedule());
        } else if (const DaySchedule* unsaved = shown_.unsaved(facts.date)) {
            facts.items = itemsWithTimes(*unsaved);
        } else {
            DaySchedule other;
            dataGet(other, state_.folders.dataPath, facts.date);
            facts.items = itemsWithTimes(other);
        }
        facts.today = grid_.cells[cell].outline;
        facts.selected = cellHoldsShownDay(cell);
    }
    return QString::fromStdString(dayCellSpokenText(facts));
}

void frm_calendarMain::showHoverText(int cell) {
    if (pictures_)
        pictures_->hideVeyPanel();
    const int day = ssp_daysOfWeekHolder->dayOf(cell);
    if (day >= 1 && day <= static_cast<int>(hoverTexts_.size()) && !hoverTexts_[day - 1].empty())
        pnl_dayTitle->showHoverText(ansiText(hoverTexts_[day - 1]));
    else
        pnl_dayTitle->hideHoverText();
}

bool frm_calendarMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == client_ &&
        monthTexts_ == MonthTexts::afterNextPaint) {
        // At the event loop's next turn, once this paint is done.
        monthTexts_ = MonthTexts::prepared;
        QTimer::singleShot(0, this, &frm_calendarMain::prepareMonthTexts);
    }
    // The pointer over the window's background takes the hover text away;
    // over it and the parts that watch the pointer, the watercolour panel.
    if (event->type() == QEvent::MouseMove) {
        if (watched == client_)
            pnl_dayTitle->hideHoverText();
        if (pictures_)
            pictures_->hideVeyPanel();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Month and year -------------------------------------------------------

void frm_calendarMain::setMonth(int month) {
    QScrollBar* bar = pnl_controls->hsc_monthChange;
    if (bar->value() == month)
        onMonthChange(month);
    else
        bar->setValue(month);
}

void frm_calendarMain::enterNoDayState() {
    pnl_schedule->showNoDay();
    // No cell of the month now shown is selected: the first click on any day
    // of it loads that day, also on the cell number selected in the month before.
    selectedCell_ = 0;
}

void frm_calendarMain::checkGuidanceMessage() {
    if (ssp_nowWhat->isVisible() && ssp_nowWhat->message1().startsWith(QLatin1Char('D')))
        ssp_nowWhat->redrawMessage2();
}

void frm_calendarMain::onMonthChange(int month) {
    clickedCell_ = 0;
    if (monthChangeSuppressed_) {
        if (!loading_)
            (void)letEventsRun(this); // nothing of the window is touched after it
        return;
    }
    auto& show = pnl_controls->fxs_showYearMonth;
    show[0]->setText(QString::fromStdString(monthAbbrevs[month]));
    fxs_titleBar->setCaption(QString::fromStdString(monthNames[month]) + QLatin1Char(' ') +
                             show[1]->text());
    shownMonth_ = month;
    if (pictures_)
        pictures_->monthShown(month);
    enterNoDayState();
    pnl_schedule->resetValues();
    fillCalendar();
    checkGuidanceMessage();
    pnl_schedule->repaintWhole();
    if (!loading_)
        (void)letEventsRun(this); // the last step
}

void frm_calendarMain::onYearChange(int year) {
    auto& show = pnl_controls->fxs_showYearMonth;
    show[1]->setText(QString::number(year));
    fxs_titleBar->setCaption(show[0]->text() + QLatin1Char(' ') + QString::number(year));
    shownYear_ = year;
    enterNoDayState();
    // When the month's change handling follows at once, it fills the grid
    // and lets events run for both.
    if (monthChangeFollows_)
        return;
    fillCalendar();
    checkGuidanceMessage();
    pnl_schedule->repaintWhole();
    (void)letEventsRun(this); // the last step
}

void frm_calendarMain::setYearThenMonth(int year, int month) {
    monthChangeFollows_ = true;
    pnl_controls->hsc_yearChange->setValue(year);
    monthChangeFollows_ = false;
    setMonth(month);
}

// ---- Return To ------------------------------------------------------------

void frm_calendarMain::onReturnPressed(Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        // "day.  The": two blanks, as the program shows them.
        ssp_iconTitle->showTip(QStringLiteral("Click here to bring the calendar back to the "
                                              "current day.  The current day is highlighted in "
                                              "yellow."),
                               280, 96);
        return;
    }
    returnToDate();
}

void frm_calendarMain::onReturnReleased(Qt::MouseButton) {
    ssp_iconTitle->hideTip();
    pnl_controls->setReturnColour(kReturnColour);
}

void frm_calendarMain::returnToDate() {
    // The day is left: the next one (today's, even when it is this one) is
    // read afresh once the grid is filled.
    (void)shown_.leave(SaveRule::editsOrNoFile); // a failed save has been told
    if (sampleMode_) {
        shownYear_ = kSampleYear;
        shownMonth_ = kSampleMonth;
        highlightDay_ = kSampleDay;
    } else {
        pnl_controls->setReturnColour(returnPressedColor);
        if (!letEventsRun(this))
            return;
        const CivilDate today = civilFromSerial(Clock::today());
        shownYear_ = today.year;
        shownMonth_ = today.month;
        highlightDay_ = today.day;
    }
    // The month bar first moves away without effect, so that setting it back
    // counts as a change even when the month stays (December goes to 11).
    monthChangeSuppressed_ = true;
    pnl_controls->hsc_monthChange->setValue(shownMonth_ == 12 ? 11 : shownMonth_ + 1);
    if (!letEventsRun(this))
        return;
    monthChangeSuppressed_ = false;
    setYearThenMonth(shownYear_, shownMonth_);
    if (!letEventsRun(this))
        return;
    pnl_schedule->noDaySelected = false;
    pnl_schedule->setDayCaption(dayCaption(highlightDay_));
}

// ---- Guidance -------------------------------------------------------------

void frm_calendarMain::installSampleSchedule() {
    sampleMode_ = true;
    // The shown day first, so that its edits do not land on the sample when
    // it is the sample's own day.
    (void)shown_.save(SaveRule::edits); // a failed save has been told
    if (!copySampleSchedule(state_.folders.dataPath)) {
        systemBeep();
        ssp_nowWhat->showSampleMissing();
        sampleMode_ = false;
        return;
    }
    const QPointer<frm_calendarMain> self(this);
    returnToDate();
    if (!self)
        return;
    sampleMode_ = false;
    ssp_nowWhat->showSampleMessage();
}

void frm_calendarMain::closeGuidance() {
    const QPointer<frm_calendarMain> self(this);
    returnToDate();
    if (!self)
        return;
    ssp_nowWhat->hide();
    ssp_iconTitle->hideTip();
    pnl_controls->setReturnColour(kReturnColour);
    (void)letEventsRun(this); // the last step
}

// ---- Locking while an item is edited --------------------------------------

void frm_calendarMain::controlsDisable() {
    for (QWidget* w : {static_cast<QWidget*>(pnl_controls->hsc_monthChange),
                       static_cast<QWidget*>(pnl_controls->hsc_yearChange),
                       static_cast<QWidget*>(cmd_addScedItem),
                       static_cast<QWidget*>(pnl_schedule->cmd_ClearSchedule)})
        w->setEnabled(false);
    pnl_schedule->lockScroll();
}

void frm_calendarMain::controlsReinable() {
    for (QWidget* w : {static_cast<QWidget*>(pnl_controls->hsc_monthChange),
                       static_cast<QWidget*>(pnl_controls->hsc_yearChange),
                       static_cast<QWidget*>(cmd_addScedItem),
                       static_cast<QWidget*>(pnl_schedule->cmd_ClearSchedule)})
        w->setEnabled(true);
    pnl_schedule->unlockScroll();
}

// ---- Buttons and menus ----------------------------------------------------

void frm_calendarMain::playSound(const char* name) {
    FXSnd1->setFile(waveSound(state_.folders.wavePath, QString::fromLatin1(name)));
}

void frm_calendarMain::onDone() {
    playSound("enter.wav");
    if (!letEventsRun(this))
        return;
    emit doneRequested();
}

void frm_calendarMain::closeEvent(QCloseEvent* event) {
    // The window manager's close box is "Done" without its sound; the hub
    // deletes the window when it has closed.
    event->ignore();
    if (!unloading_)
        emit doneRequested();
}

void frm_calendarMain::onEnd() {
    (void)storeToday(state_.folders.dataPath, Clock::today()); // told by the save reporter
    emit endProgramChosen();
}

void frm_calendarMain::onOptionsOpening() {
    mnu_splash->setText(state_.settings.splashScreen != 0 ? QStringLiteral("Splash Screen &Hidden")
                                                          : QStringLiteral("S&how Splash Screen"));
}

void frm_calendarMain::onSplashToggled() {
    state_.settings.splashScreen = state_.settings.splashScreen == 0 ? -1 : 0;
    mnu_splash->setText(state_.settings.splashScreen == -1 ? QStringLiteral("Splash Screen &Hidden")
                                                           : QStringLiteral("S&how Splash Screen"));
}

void frm_calendarMain::onInformation() {
    const QString readme = fromNativePath(state_.folders.appPath) + QStringLiteral("/readme.txt");
    QDesktopServices::openUrl(QUrl::fromLocalFile(readme));
}

void frm_calendarMain::prepareToOpen(CalendarWindow window) {
    switch (window) {
    case CalendarWindow::archives:
        (void)shown_.save(SaveRule::editsOrNoFile); // a failed save has been told
        break;
    case CalendarWindow::help:
    case CalendarWindow::keysHelp:
        if (selectedDateSerial_ > 0)
            (void)shown_.save(SaveRule::editsOrNoFile); // a failed save has been told
        break;
    case CalendarWindow::picOptions:
    case CalendarWindow::specialEvents:
        ssp_calPictures->hide();
        if (pictures_)
            pictures_->hideForWindow(window == CalendarWindow::picOptions);
        break;
    case CalendarWindow::about:
    case CalendarWindow::alarmSounds:
        break;
    }
}

// ---- Closing --------------------------------------------------------------

bool frm_calendarMain::unloadWindow() {
    if (unloading_)
        return false;
    unloading_ = true;
    state_.alarms.alarmWindowUp = false;
    if (!letEventsRun(this))
        return false;
    leaveShownDay();
    if (pictures_)
        pictures_->windowUnloading();
    loadAlarmTable(state_.alarms.alarmTable, state_.folders.dataPath, Clock::today());
    hide();
    return true;
}

QWidget* frm_calendarMain::pictureHolder() const {
    return ssp_calPictures;
}

void frm_calendarMain::leaveShownDay() {
    (void)shown_.leave(SaveRule::editsOrNoFile); // a failed save has been told
}

} // namespace td
