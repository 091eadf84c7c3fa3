// The tray window and its quick menu.
#include "app/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "platform/icons.h"
#include "platform/menu_key.h"
#include "platform/sound_files.h"
#include "platform/taskbar.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace td {

namespace {

// The index of a caption is cast to MenuEntry in chooseEntry, so this order must follow that enum.
// It is also the order from top to bottom.
const char* const kEntryCaptions[4] = {"Scheduler", "Day at a Glance", "To Do List", "End Program"};

} // namespace

// The order matters: setTip works on trayIcon_, so the icon has to exist before the tip is set,
// and buildControls makes the entries that the keys later move between.
Form1::Form1(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), state_(state) {
    setObjectName("Form1");
    keepOutOfTaskbar(this);
    setWindowTitle("Tallyday");
    setWindowIcon(appIcon());
    setFixedSize(twipsSize(2355, 1110));
    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName("FXSnd1");
    buildControls();
    placeWindow();

    trayIcon_ = new TrayIcon(appIcon(), this);
    connect(trayIcon_, &TrayIcon::mouseMessage, this, &Form1::iconMessage);
    trayIcon_->add();
    if (clickMode())
        setTip(kClickTip);

    new BecomingActive(this, ActivationRule::everyActivation, [this] { becameActive(); });
    connectKeys();
    // The menu closes as soon as another window comes to the front.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form1::focusMoved);
    // When the whole program loses the front, null stands for "no window of ours"; focusMoved then
    // closes the menu if it has been in front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            focusMoved(nullptr);
    });
}

Form1::~Form1() {
    if (clickMode())
        setTip(kClickTip);
}

// The three panels start hidden: showEvent shows the entries and the icon panel, and openOptions
// the third. The window is never resized, so these places in twips have to fit its 2355 by 1110;
// the icon panel, for one, ends at 1650 + 675 = 2325.
void Form1::buildControls() {
    ssp_choose = makeControl<Panel3D>(this, "ssp_choose", {30, 30, 1605, 1035}, hidden);
    // Rows are 240 twips apart and 225 high, which leaves a gap of 15. The last one starts at 750
    // and ends at 975, inside the panel's 1035.
    for (int i = 0; i < 4; ++i) {
        auto* entry = makeControl<CaptionShape>(ssp_choose, indexedName("fxs_choose", i),
                                                {30, 30 + 240 * i, 1515, 225}, kEntryCaptions[i],
                                                Face{7.5, true});
        entry->setFillColor(qbColor(15));
        entry->setTextColor(qbColor(kEntryColour));
        entry->setCursor(Qt::PointingHandCursor);
        connect(entry, &CaptionShape::clicked, this, [this, i] { chooseEntry(i); });
        // The keyboard takes the same road as the mouse, through chooseEntry.
        clickableByKeys(entry, [this, i] { chooseEntry(i); });
        fxs_choose[i] = entry;
    }

    ssp_options = makeControl<Panel3D>(this, "ssp_options", {0, 30, 1605, 1035}, hidden);
    // Taller than their classic 345 twips: the desktop's font needs three
    // lines for each caption in this width.
    opt_options[0] = makeControl<WrappedOption>(ssp_options, "opt_options(0)", {90, 30, 1245, 480},
                                                "Movement shows menu", Face{6.75});
    opt_options[1] = makeControl<WrappedOption>(ssp_options, "opt_options(1)", {60, 600, 1245, 420},
                                                "Click shows menu", Face{6.75});
    // Connected to clicked, which setChecked does not emit, so ticking the current mode in
    // showEvent neither changes nor saves the settings.
    connect(opt_options[0], &QAbstractButton::clicked, this, &Form1::movementModeChosen);
    connect(opt_options[1], &QAbstractButton::clicked, this, &Form1::clickModeChosen);
    Command3 = makeControl<Button3D>(ssp_options, "Command3", {1290, 30, 255, 255}, "x");
    connect(Command3, &QAbstractButton::clicked, this, &Form1::closeOptions);

    ssp_icon = makeControl<Panel3D>(this, "ssp_icon", {1650, 30, 675, 1065}, hidden);
    cmd_hide = makeControl<Button3D>(ssp_icon, "cmd_hide", {30, 30, 615, 255}, "Hide");
    connect(cmd_hide, &QAbstractButton::clicked, this, &Form1::hideClicked);
    Image1 = makeControl<QLabel>(ssp_icon, "Image1", {90, 270, 480, 480});
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(menuPicture(false, Image1->size()));
    Command2 = makeControl<Button3D>(ssp_icon, "Command2", {30, 780, 624, 252}, "Mouse");
    connect(Command2, &QAbstractButton::clicked, this, &Form1::toggleOptions);
}

void Form1::connectKeys() {
    // Up and Down go through the entries, Escape is Hide.
    const auto step = [this](int by) {
        int at = -1;
        for (int i = 0; i < 4; ++i) {
            if (fxs_choose[i]->hasFocus())
                at = i;
        }
        // Adding 4 keeps the sum from going negative: Up on entry 0 gives (0 - 1 + 4) % 4 = 3, and
        // Down on entry 3 gives 0. With no entry focused, either key goes to the first.
        const int to = at < 0 ? 0 : (at + by + 4) % 4;
        if (fxs_choose[to]->isVisible())
            fxs_choose[to]->setFocus(Qt::TabFocusReason);
    };
    windowKey(this, QKeyCombination(Qt::Key_Down), [step] { step(1); });
    windowKey(this, QKeyCombination(Qt::Key_Up), [step] { step(-1); });
    onEscape(this, [this] { hideClicked(); });
    // The desktop-wide key opens the menu with the keyboard on its first entry.
    menuKey_ = new MenuKey(this);
    connect(menuKey_, &MenuKey::pressed, this, &Form1::openFromKeyboard);
}

void Form1::openFromKeyboard() {
    if (state_.alarms.repeatCount > 0 || state_.alarms.alarmWindowUp) {
        // As a press on the icon: no menu while an alarm is up or sounding.
        emit alarmWindowWanted();
        return;
    }
    // Shown before the focus is given, since the entry sits in a panel that stays hidden until
    // showEvent shows it.
    showWindow(this);
    giveKeyboardFocus(fxs_choose[0]);
}

// Puts the window at the right edge of the primary screen, 400 twips above the bottom. geometry()
// is the full screen, including any space a desktop panel takes. With no screen the window stays
// where it is.
void Form1::placeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    move(s.x() + s.width() - width(), s.y() + s.height() - height() - twips(400));
}

// Zero means that movement opens the menu, any other value that a click does; clickModeChosen
// stores -1.
bool Form1::clickMode() const {
    return state_.settings.mouseActivation != 0;
}

void Form1::setTip(const QString& tip) {
    trayIcon_->setTip(tip);
}

void Form1::iconMessage(int message) {
    const bool press =
        message == kLeftButtonDown || message == kRightButtonDown || message == kMiddleButtonDown;
    if (state_.alarms.repeatCount > 0 || state_.alarms.alarmWindowUp) {
        // No menu while an alarm is up or sounding; a press asks for the
        // alarm window, which a window manager may have minimised.
        if (press)
            emit alarmWindowWanted();
        return;
    }
    // In movement mode any message from the icon opens the menu, a press included; in click mode
    // only a press of one of the three buttons does.
    if (clickMode() && !press)
        return;
    showWindow(this);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a window is restored, and not from
    // a fresh opening; the menu's state is then left as it is.
    if (event->spontaneous())
        return;
    // Starts afresh at each opening. If the window is not active yet, focusMoved sets this once
    // the focus arrives.
    activeSinceShown_ = isActiveWindow();
    // Takes back the colour that chooseEntry gave the entry chosen last time.
    for (int i = 0; i < 4; ++i)
        setEntryColour(i, kEntryColour);
    ssp_icon->show();
    ssp_choose->show();
    closeOptions();
    opt_options[clickMode() ? 1 : 0]->setChecked(true);
}

void Form1::becameActive() {
    setTip(QString()); // no tip covers the open menu
}

// Null means that no window of the program has the focus. A menu that merely popped up under the
// pointer and never had the focus stays open while the focus moves between other windows; once it
// has had it, null or a foreign window closes it.
void Form1::focusMoved(QWindow* focus) {
    // Only a menu the user has had in front closes; its own message box (a
    // window that belongs to this one) does not count as another window.
    const QWindow* own = windowHandle();
    if (focus && focus == own)
        activeSinceShown_ = true;
    if (!isVisible() || !activeSinceShown_)
        return;
    if (focus && (focus == own || focus->transientParent() == own))
        return;
    hideMenu();
}

// The options panel is not touched here; showEvent closes it at the next opening.
void Form1::hideMenu() {
    ssp_icon->hide();
    ssp_choose->hide();
    hide();
}

void Form1::setEntryColour(int index, int colourNumber) {
    if (index >= 0 && index < 4)
        fxs_choose[index]->setTextColor(qbColor(colourNumber));
}

void Form1::chooseEntry(int index) {
    FXSnd1->setFile(waveSound(state_.folders.wavePath, "enter.wav"));
    setEntryColour(index, kChosenEntryColour);
    QCoreApplication::processEvents();
    state_.toDo.toDoReady = false;
    emit entryChosen(static_cast<MenuEntry>(index));
}

// The menu may still be open after a refusal, and without this the entry would keep its chosen
// colour until the next opening.
void Form1::endProgramDeclined() {
    setEntryColour(static_cast<int>(MenuEntry::EndProgram), kEntryColour);
}

// The panel has the size of the entries' panel and lies only 30 twips to its left, so it is raised
// to cover the entries while it is open.
void Form1::openOptions() {
    Image1->setPixmap(menuPicture(true, Image1->size()));
    ssp_options->raise();
    ssp_options->show();
    optionsOpen_ = true;
}

void Form1::closeOptions() {
    optionsOpen_ = false;
    Image1->setPixmap(menuPicture(false, Image1->size()));
    ssp_options->hide();
}

void Form1::toggleOptions() {
    if (optionsOpen_)
        closeOptions();
    else
        openOptions();
}

// Unlike hideMenu, this also closes the options and, in click mode, brings back the tip that
// becameActive cleared.
void Form1::hideClicked() {
    ssp_icon->hide();
    ssp_choose->hide();
    closeOptions();
    if (clickMode())
        setTip(kClickTip);
    hide();
}

void Form1::clickModeChosen() {
    state_.settings.mouseActivation = -1;
    // The choice holds for this run even when NOTE.INI cannot be written.
    (void)saveSettings(state_.settings, state_.settingsFile());
    // While the menu is open the tip would cover it; hideClicked sets it later.
    if (!isVisible())
        setTip(kClickTip);
}

void Form1::movementModeChosen() {
    state_.settings.mouseActivation = 0;
    // The tip belongs to click mode alone, so it goes at once, whether or not the menu is open.
    setTip(QString());
    // The choice holds for this run even when NOTE.INI cannot be written.
    (void)saveSettings(state_.settings, state_.settingsFile());
}

} // namespace td
