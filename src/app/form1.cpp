// The tray window and its quick menu.
#include "app/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWindow>

#include "app/app_state.h"
#include "platform/icons.h"
#include "platform/sound_files.h"
#include "platform/taskbar.h"
#include "platform/tray_icon.h"
#include "platform/wave_player.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "settings/settings.h"

namespace td {

namespace {

const char* const kEntryCaptions[4] = {"Scheduler", "Day at a Glance", "To Do List", "End Program"};

QString indexedName(const char* base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

// The option captions take two lines in their narrow buttons, as a plain
// radio button cannot: the indicator is drawn by the style, the caption
// wrapped beside it, and a click anywhere on the button counts.
class WrappedOption : public Option3D {
public:
    using Option3D::Option3D;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_RadioButton, option);
        QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
        textRect.setRight(width() - 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    }
};

} // namespace

Form1::Form1(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), state_(state) {
    setObjectName("Form1");
    keepOutOfTaskbar(this);
    setWindowTitle("Tallyday");
    setWindowIcon(appIcon());
    setFixedSize(twipsSize(2355, 1110));
    player_ = new WavePlayer(this);
    player_->setObjectName("FXSnd1");
    buildControls();
    placeWindow();

    trayIcon_ = new TrayIcon(appIcon(), this);
    connect(trayIcon_, &TrayIcon::mouseMessage, this, &Form1::iconMessage);
    trayIcon_->add();
    if (clickMode())
        setTip(kClickTip);

    // The menu closes as soon as another window comes to the front.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form1::focusMoved);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            focusMoved(nullptr);
    });
}

Form1::~Form1() {
    if (clickMode())
        setTip(kClickTip);
}

void Form1::buildControls() {
    sspChoose_ = new Panel3D(this);
    sspChoose_->setObjectName("ssp_choose");
    sspChoose_->setGeometry(twipsRect(30, 30, 1605, 1035));
    sspChoose_->hide();
    for (int i = 0; i < 4; ++i) {
        auto* entry = new CaptionShape(sspChoose_);
        entry->setObjectName(indexedName("fxs_choose", i));
        entry->setGeometry(twipsRect(30, 30 + 240 * i, 1515, 225));
        entry->setCaption(kEntryCaptions[i]);
        entry->setFont(sansFont(7.5, true));
        entry->setFillColor(qbColor(15));
        entry->setTextColor(qbColor(kEntryColour));
        entry->setCursor(Qt::PointingHandCursor);
        connect(entry, &CaptionShape::clicked, this, [this, i] { chooseEntry(i); });
        fxsChoose_[i] = entry;
    }

    sspOptions_ = new Panel3D(this);
    sspOptions_->setObjectName("ssp_options");
    sspOptions_->setGeometry(twipsRect(0, 30, 1605, 1035));
    sspOptions_->hide();
    const char* const optionCaptions[2] = {"Movement shows menu", "Click shows menu"};
    // Taller than their classic 345 twips: the desktop's font needs three
    // lines for each caption in this width.
    const QRect optionPlaces[2] = {twipsRect(90, 30, 1245, 480), twipsRect(60, 600, 1245, 420)};
    for (int i = 0; i < 2; ++i) {
        Option3D* option = new WrappedOption(optionCaptions[i], sspOptions_);
        option->setObjectName(indexedName("opt_options", i));
        option->setGeometry(optionPlaces[i]);
        option->setFont(sansFont(6.75));
        optOptions_[i] = option;
    }
    connect(optOptions_[0], &QAbstractButton::clicked, this, &Form1::movementModeChosen);
    connect(optOptions_[1], &QAbstractButton::clicked, this, &Form1::clickModeChosen);
    command3_ = new Button3D("x", sspOptions_);
    command3_->setObjectName("Command3");
    command3_->setGeometry(twipsRect(1290, 30, 255, 255));
    connect(command3_, &QAbstractButton::clicked, this, &Form1::closeOptions);

    sspIcon_ = new Panel3D(this);
    sspIcon_->setObjectName("ssp_icon");
    sspIcon_->setGeometry(twipsRect(1650, 30, 675, 1065));
    sspIcon_->hide();
    cmdHide_ = new Button3D("Hide", sspIcon_);
    cmdHide_->setObjectName("cmd_hide");
    cmdHide_->setGeometry(twipsRect(30, 30, 615, 255));
    connect(cmdHide_, &QAbstractButton::clicked, this, &Form1::hideClicked);
    image1_ = new QLabel(sspIcon_);
    image1_->setObjectName("Image1");
    image1_->setGeometry(twipsRect(90, 270, 480, 480));
    image1_->setAlignment(Qt::AlignCenter);
    image1_->setPixmap(menuPicture(false, image1_->size()));
    command2_ = new Button3D("Mouse", sspIcon_);
    command2_->setObjectName("Command2");
    command2_->setGeometry(twipsRect(30, 780, 624, 252));
    connect(command2_, &QAbstractButton::clicked, this, &Form1::toggleOptions);
}

void Form1::placeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    move(s.x() + s.width() - width(), s.y() + s.height() - height() - twips(400));
}

bool Form1::clickMode() const {
    return state_.settings.mouseActivation != 0;
}

void Form1::setTip(const QString& tip) {
    trayIcon_->setTip(tip);
}

void Form1::iconMessage(int message) {
    if (state_.alarms.repeatCount > 0 || state_.alarms.alarmWindowUp)
        return;
    if (clickMode() && message != kLeftButtonDown && message != kRightButtonDown &&
        message != kMiddleButtonDown)
        return;
    show();
    raise();
    activateWindow();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    activeSinceShown_ = isActiveWindow();
    for (int i = 0; i < 4; ++i)
        setEntryColour(i, kEntryColour);
    sspIcon_->show();
    sspChoose_->show();
    closeOptions();
    optOptions_[clickMode() ? 1 : 0]->setChecked(true);
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        becameActive();
    else
        focusMoved(QGuiApplication::focusWindow());
}

void Form1::becameActive() {
    activeSinceShown_ = true;
    setTip(QString()); // no tip covers the open menu
}

void Form1::focusMoved(QWindow* focus) {
    // Only a menu the user has had in front closes; its own message box (a
    // window that belongs to this one) does not count as another window.
    if (!isVisible() || !activeSinceShown_)
        return;
    const QWindow* own = windowHandle();
    if (focus && (focus == own || focus->transientParent() == own))
        return;
    hideMenu();
}

void Form1::hideMenu() {
    sspIcon_->hide();
    sspChoose_->hide();
    hide();
}

void Form1::setEntryColour(int index, int colourNumber) {
    if (index >= 0 && index < 4)
        fxsChoose_[index]->setTextColor(qbColor(colourNumber));
}

void Form1::chooseEntry(int index) {
    player_->setFile(waveSound(state_.folders.wavePath, "enter.wav"));
    setEntryColour(index, kChosenEntryColour);
    QCoreApplication::processEvents();
    state_.toDo.toDoReady = false;
    emit entryChosen(index);
}

void Form1::openOptions() {
    image1_->setPixmap(menuPicture(true, image1_->size()));
    sspOptions_->raise();
    sspOptions_->show();
    optionsOpen_ = true;
}

void Form1::closeOptions() {
    optionsOpen_ = false;
    image1_->setPixmap(menuPicture(false, image1_->size()));
    sspOptions_->hide();
}

void Form1::toggleOptions() {
    if (optionsOpen_)
        closeOptions();
    else
        openOptions();
}

void Form1::hideClicked() {
    sspIcon_->hide();
    sspChoose_->hide();
    closeOptions();
    if (clickMode())
        setTip(kClickTip);
    hide();
}

void Form1::clickModeChosen() {
    state_.settings.mouseActivation = -1;
    saveSettings(state_.settings, state_.settingsFile());
    if (!isVisible())
        setTip(kClickTip);
}

void Form1::movementModeChosen() {
    state_.settings.mouseActivation = 0;
    setTip(QString());
    saveSettings(state_.settings, state_.settingsFile());
}

} // namespace td
