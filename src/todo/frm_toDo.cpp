// The To Do window.
#include "todo/frm_toDo.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "help/help_texts.h"
#include "model/dates.h"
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
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"
#include "storage/text_codec.h"
#include "todo/todo_date_strip.h"
#include "todo/todo_editing.h"
#include "todo/todo_files.h"
#include "todo/todo_input_box.h"
#include "todo/todo_panels.h"
#include "todo/todo_places.h"

namespace td {

namespace {

constexpr int kWindowWidth = 9000;
constexpr int kWindowHeight = 6345;
constexpr int kRestTicks = 14; // ticks above this: the pointer has rested 1.5 seconds
constexpr int kTickWrap = 200; // the count starts again from 0 past this
// Beyond any box's width: measuring more of a long text tells nothing new.
constexpr qsizetype kMeasuredCharacters = 1000;

const char* const kInputHint = "Click the [-->] button to input a To Do item.";
const char* const kEditHint = "Left click to Edit or Delete.";
// "right click to for" is the program's own wording.
const char* const kLongItemHint = "Left click to Edit or Delete, right click to for complete text.";

QPixmap downArrowPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const QPointF points[] = {{w * 0.35, 1},       {w * 0.65, 1},    {w * 0.65, h * 0.5},
                              {w * 0.95, h * 0.5}, {w * 0.5, h - 1}, {w * 0.05, h * 0.5},
                              {w * 0.35, h * 0.5}};
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawPolygon(points, 7);
    return pixmap;
}

int measuredWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.horizontalAdvance(text.left(kMeasuredCharacters));
}

// The box's text as the files keep it: CR LF line breaks, Windows-1252, and
// no straight double quote that would cut the item when it is read back.
std::string fileText(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return replaceStraightQuotes(utf8ToAnsi(text.toStdString()));
}

} // namespace

frm_toDo::frm_toDo(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state), toDo_(state.toDo) {
    setObjectName(QStringLiteral("frm_toDo"));
    setWindowTitle(QStringLiteral("To Do List"));
    setWindowIcon(appIcon());
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(kWindowWidth, kWindowHeight));
    buildControls();
    connectControls();
    connectKeys();

    // Load: centred; the drag arrows 60 twips to the right; today's date.
    centreOnScreen(this);
    for (int place = 1; place <= kToDoPlaces; ++place)
        places_->drag(place)->move(places_->drag(place)->pos() + QPoint(twips(60), 0));
    const CivilDate today = civilFromSerial(Clock::today());
    toDo_.toDoYear = today.year;
    toDo_.toDoMonth = today.month;
    toDo_.toDoDay = today.day;

    // Becoming active again after another window of the program (the small
    // calendar, the help window) had the focus; its own message boxes and
    // another application do not count.
    activation_ =
        new BecomingActive(this, ActivationRule::afterAnotherWindow, [this] { becomeActive(); });

    Timer1->start();
}

frm_toDo::~frm_toDo() {
    // Unload, whichever way the window goes.
    toDo_.toDoReady = false;
}

void frm_toDo::buildControls() {
    ssp_toDoOptions = new ToDoDateStrip(this);

    ssp_toDoButtons = makeControl<Panel3D>(this, "ssp_toDoButtons", {0, 2460, 1425, 3465});
    const Face large{9.75, true};
    ssc_toDoOptons = makeControl<Button3D>(ssp_toDoButtons, "ssc_toDoOptons", {60, 90, 1305, 735},
                                           "List Options", large);
    ssc_calendar = makeControl<Button3D>(ssp_toDoButtons, "ssc_calendar", {60, 930, 1305, 735},
                                         "Calendar", large);
    ssc_delete = makeControl<Button3D>(ssp_toDoButtons, "ssc_delete", {60, 1770, 1305, 735},
                                       "Delete This List", large);
    cmd_exit =
        makeControl<Button3D>(ssp_toDoButtons, "cmd_exit", {60, 2610, 1305, 735}, "Exit", large);
    // The large captions in the desktop's face, which is wider than the
    // layout's: made smaller where they would not fit their buttons.
    for (Button3D* button : {ssc_toDoOptons, ssc_calendar, ssc_delete, cmd_exit})
        button->setFont(fittedFont(button->text(), button->width() - twips(150), button->font()));

    ssc_ToDo[0] =
        makeControl<Button3D>(this, "ssc_ToDo(0)", {1440, 0, 375, 285}, "-->", Face{8, true});
    txt_inputToDo = makeControl<ToDoInputBox>(this, "txt_inputToDo", {1830, 0, 2925, 285});
    txt_inputToDo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txt_inputToDo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txt_inputToDo->document()->setDocumentMargin(1);
    txt_inputToDo->setAccessibleName(QStringLiteral("Input To Do Items Here."));
    ssc_ToDo[1] = makeControl<Button3D>(this, "ssc_ToDo(1)", {4800, 0, 375, 285});
    ssc_ToDo[1]->setIcon(downArrowPicture(QSize(twips(240), twips(240))));
    ssc_ToDo[1]->setIconSize(QSize(twips(240), twips(240)));
    ssc_ToDo[1]->setAccessibleName(QStringLiteral("Add the item"));

    places_ = std::make_unique<ToDoPlaces>(this);

    ssp_todoInfo = makeControl<Panel3D>(this, "ssp_todoInfo", {30, 5940, 8895, 255}, kInputHint);
    ssp_todoInfo->setBevel(Panel3D::Bevel::inset);
    ssp_todoInfo->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // On demand, above everything else.
    ssp_fullText = new ToDoFullTextPanel(this);
    ssp_editDelete = new ToDoEditDeletePanel(this);
    ssp_toDoListOptions = new ToDoListOptionsPanel(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    FXSnd1 = new WavePlayer(this);
    FXSnd1->setObjectName(QStringLiteral("FXSnd1"));
    drag_ = new DragHelper(this);
    for (int place = 1; place <= kToDoPlaces; ++place) {
        drag_->addDropTarget(places_->text(place));
        drag_->addDropTarget(places_->drag(place));
    }
}

void frm_toDo::connectKeys() {
    reachScrollBars(this);
    // An item from the keyboard is a left click on it, and the keyboard goes
    // on in the panel it opens.
    for (int place = 1; place <= kToDoPlaces; ++place) {
        clickableByKeys(places_->text(place), [this, place] {
            onItemPressed(place, Qt::LeftButton);
            if (ssp_editDelete->isVisible())
                ssp_editDelete->ssc_editDelete[0]->setFocus(Qt::OtherFocusReason);
        });
        // Ctrl+Up and Ctrl+Down: the item dragged by its arrow onto the one
        // above or below, the keyboard going with it.
        places_->text(place)->installEventFilter(this);
    }
    // The List Options panel stands in the Tab order right after its button,
    // which it disables: the keyboard goes on in it.
    QWidget* previous = ssc_toDoOptons;
    for (QWidget* next : ssp_toDoListOptions->opt_toDoListOptions) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, ssp_toDoListOptions->ssc_toDoOptionsExit);
    setTabOrder(ssp_toDoListOptions->ssc_toDoOptionsExit, ssc_calendar);
    // The button disabled under it gives the focus to the option chosen, and
    // the panel gives it back on leaving.
    connect(ssc_toDoOptons, &QAbstractButton::clicked, this, [this] {
        const int option = state_.settings.toDoOption;
        if (ssp_toDoListOptions->isVisible() && option >= 0 && option < 5)
            ssp_toDoListOptions->opt_toDoListOptions[static_cast<std::size_t>(option)]->setFocus(
                Qt::OtherFocusReason);
    });
    connect(ssp_toDoListOptions->ssc_toDoOptionsExit, &QAbstractButton::clicked, this,
            [this] { ssc_toDoOptons->setFocus(Qt::OtherFocusReason); });
    windowKey(this, QKeyCombination(Qt::Key_F1), [this] { emit helpRequested(kHelpForKeys); });
    // An open panel closes first, as its own button closes it.
    escapeClicks(this,
                 {ssp_editDelete->ssc_close, ssp_toDoListOptions->ssc_toDoOptionsExit, cmd_exit});
}

void frm_toDo::connectControls() {
    ToDoDateStrip* strip = ssp_toDoOptions;
    connect(strip->hsc_toDoDay, &QScrollBar::valueChanged, this, &frm_toDo::onDayMoved);
    connect(strip->hsc_toDoMonth, &QScrollBar::valueChanged, this, &frm_toDo::onMonthMoved);
    connect(strip->hsc_toDoYear, &QScrollBar::valueChanged, this, &frm_toDo::onYearMoved);
    connect(strip->ssc_button, &QAbstractButton::clicked, this, &frm_toDo::onToday);
    connect(strip->ssc_help, &QAbstractButton::clicked, this,
            [this] { emit helpRequested(kHelpForToDo); });
    for (int k = 0; k < 6; ++k) {
        const auto showHint = [this, k] { setHint(QString::fromLatin1(sliderHint(k / 2))); };
        connect(strip->fxs_arrow[k], &CaptionShape::clicked, this, showHint);
        clickableByKeys(strip->fxs_arrow[k], showHint);
    }

    connect(ssc_toDoOptons, &QAbstractButton::clicked, this, &frm_toDo::onListOptions);
    connect(ssc_calendar, &QAbstractButton::clicked, this, [this] {
        play(QStringLiteral("enter.wav"));
        emit calendarRequested();
    });
    connect(ssc_delete, &QAbstractButton::clicked, this, &frm_toDo::onDeleteList);
    connect(cmd_exit, &QAbstractButton::clicked, this, &QWidget::close);

    connect(ssc_ToDo[0], &QAbstractButton::clicked, this, &frm_toDo::onInputButton);
    connect(ssc_ToDo[1], &QAbstractButton::clicked, this, &frm_toDo::onAddButton);
    connect(txt_inputToDo, &ToDoInputBox::pressed, this, &frm_toDo::onInputPressed);
    connect(txt_inputToDo, &QPlainTextEdit::textChanged, this, &frm_toDo::onInputChanged);
    connect(txt_inputToDo, &ToDoInputBox::enterPressed, this, &frm_toDo::showFullTextAtTop);
    connect(txt_inputToDo, &ToDoInputBox::refused, this,
            [this] { play(QStringLiteral("Error.wav")); });
    ToDoInputBox* fullText = ssp_fullText->txt_fullText;
    connect(fullText, &QPlainTextEdit::textChanged, this, &frm_toDo::onFullTextChanged);
    connect(fullText, &ToDoInputBox::refused, this, [this] { play(QStringLiteral("Error.wav")); });

    for (int place = 1; place <= kToDoPlaces; ++place) {
        CaptionShape* text = places_->text(place);
        connect(text, &CaptionShape::mousePressed, this,
                [this, place](Qt::MouseButton button, QPoint) { onItemPressed(place, button); });
        connect(text, &CaptionShape::mouseMoved, this,
                [this, place](QPoint) { onPointerOverItem(place); });
        connect(places_->check(place), &QAbstractButton::clicked, this,
                [this, place](bool checked) { onCheckClicked(place, checked); });
    }
    connect(drag_, &DragHelper::dropped, this,
            [this](QWidget* target, QWidget* source, QPoint) { onDropped(target, source); });

    connect(ssp_editDelete->ssc_editDelete[0], &QAbstractButton::clicked, this, &frm_toDo::onEdit);
    connect(ssp_editDelete->ssc_editDelete[1], &QAbstractButton::clicked, this,
            &frm_toDo::onDeleteItem);
    connect(ssp_editDelete->ssc_close, &QAbstractButton::clicked, this, &frm_toDo::onCancel);
    for (int k = 0; k < 5; ++k)
        connect(ssp_toDoListOptions->opt_toDoListOptions[k], &QAbstractButton::clicked, this,
                [this, k] { onOptionChosen(k); });
    connect(ssp_toDoListOptions->ssc_toDoOptionsExit, &QAbstractButton::clicked, this,
            &frm_toDo::onListOptionsExit);
    connect(Timer1, &QTimer::timeout, this, &frm_toDo::restTick);

    // The controls whose pointer-over writes a hint or ends the pointer's rest.
    std::vector<QWidget*> watched{ssp_toDoOptions,
                                  ssp_toDoOptions->ssc_button,
                                  ssp_toDoOptions->ssc_help,
                                  ssc_toDoOptons,
                                  ssc_calendar,
                                  ssc_delete,
                                  cmd_exit,
                                  ssc_ToDo[0],
                                  ssc_ToDo[1],
                                  places_->column(0),
                                  places_->column(1),
                                  ssp_fullText,
                                  fullText,
                                  fullText->viewport(),
                                  ssp_toDoListOptions};
    for (CaptionShape* title : ssp_toDoOptions->fxs_title)
        watched.push_back(title);
    for (QWidget* option : ssp_toDoListOptions->opt_toDoListOptions)
        watched.push_back(option);
    for (int place = 1; place <= kToDoPlaces; ++place) {
        watched.push_back(places_->check(place));
        watched.push_back(places_->drag(place));
    }
    for (QWidget* w : watched) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// ---- Becoming active --------------------------------------------------------

void frm_toDo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing of the hidden window is its becoming active, whether or not
    // the window manager hands it the focus at once.
    if (!event->spontaneous()) {
        activation_->shownByProgram();
        activation_->runNow();
    }
}

void frm_toDo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        emit helpCloseRequested();
}

void frm_toDo::becomeActive() {
    // An edit or a panel under way ends here, since the list comes back as
    // saved: no control stays frozen and the chosen option is kept.
    if (!ssp_toDoListOptions->isHidden()) {
        ssp_toDoListOptions->hide();
        // The option holds for this run even when NOTE.INI cannot be written;
        // the failure is told by the save reporter.
        (void)saveSettings(state_.settings, state_.settingsFile());
    }
    ssp_fullText->hide();

    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoMonth, toDo_.toDoMonth);
    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoYear, toDo_.toDoYear);
    ssp_toDoOptions->setDayMaximum(daysInMonthFourYearLeap(toDo_.toDoYear, toDo_.toDoMonth));
    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoDay, toDo_.toDoDay);
    toDo_.toDoDay = ssp_toDoOptions->hsc_toDoDay->value();
    showDateCaption();
    txt_inputToDo->setText(QString::fromLatin1(kToDoPrompt));
    if (!letEventsRun(this))
        return;
    editing_ = false;
    fullTextFocused_ = false;
    ssp_editDelete->hide();
    thaw();
    loadList();
    toDo_.toDoReady = true;
    emit shownDateChanged();
}

void frm_toDo::closeEvent(QCloseEvent* event) {
    toDo_.toDoReady = false;
    emit helpCloseRequested();
    event->accept();
    emit closed();
}

// ---- The list -----------------------------------------------------------------

bool frm_toDo::isTodaysList() const {
    return toDo_.toDoDate() == Clock::today();
}

void frm_toDo::loadList() {
    applyEditingRules();
    const ToDoLoadResult result =
        loadToDoList(toDo_.list, state_.folders.dataPath, toDo_.toDoDate(), Clock::today(),
                     state_.settings.toDoOption);
    showList();
    // The merged list of a carry-over is already saved with the load.
    if (result.carried && !letEventsRun(this))
        return;
}

void frm_toDo::saveList() {
    // A failed save is told to the user by the save reporter; the list stays
    // as shown and the next change saves it again.
    (void)saveToDoList(toDo_.list, state_.folders.dataPath, toDo_.toDoDate(), Clock::today(),
                       state_.settings.toDoOption);
}

void frm_toDo::showList() {
    places_->show(toDo_.list);
}

void frm_toDo::applyEditingRules() {
    // A past day's list is read only; List Options only for today's.
    if (toDo_.toDoDate() >= Clock::today())
        unlock();
    else
        lock();
}

QString frm_toDo::itemText(int place) const {
    QString text = ansiText(toDo_.list.places[place].text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool frm_toDo::itemFits(int place) const {
    const std::string& text = toDo_.list.places[place].text;
    if (!lineBreaksFit(text))
        return false;
    // What the box can show: its width less the caption's margins.
    const CaptionShape* box = places_->text(place);
    const int room = box->width() - 10;
    return measuredWidth(QFontMetrics(box->font()), oneLineCaption(ansiText(text))) <= room;
}

// ---- Window states ---------------------------------------------------------------

namespace {

// What each state of the window enables; Exit is enabled in every state.
struct EnabledControls {
    bool list;        // drag arrows, check boxes, "Calendar", delete, first input button
    bool listOptions; // List Options, on today's list only
    bool input;       // the second input button and the input box
    bool dateAndHelp; // the date strip's button, its sliders and its help
};

// The states: a list of a past day is read only; while an edit or a panel is
// under way the window is frozen, with only that work's own controls left.
enum class WindowState { open, readOnly, frozen, frozenReadOnly };

// One row per state, in WindowState's order: list, listOptions, input, dateAndHelp.
constexpr EnabledControls kEnabledIn[] = {{true, true, true, true},      // open
                                          {false, false, false, true},   // read only
                                          {false, false, true, false},   // frozen
                                          {false, false, false, false}}; // frozen, read only

} // namespace

void frm_toDo::lock() {
    listLocked_ = true;
    showWindowState();
}

void frm_toDo::unlock() {
    listLocked_ = false;
    showWindowState();
}

void frm_toDo::freeze() {
    frozen_ = true;
    showWindowState();
}

void frm_toDo::thaw() {
    frozen_ = false;
    showWindowState();
}

void frm_toDo::showWindowState() {
    const WindowState state =
        frozen_ ? (listLocked_ ? WindowState::frozenReadOnly : WindowState::frozen)
                : (listLocked_ ? WindowState::readOnly : WindowState::open);
    const EnabledControls& on = kEnabledIn[static_cast<int>(state)];
    places_->setDragsEnabled(on.list);
    places_->setChecksEnabled(on.list);
    for (QWidget* w : std::initializer_list<QWidget*>{ssc_calendar, ssc_delete, ssc_ToDo[0]})
        w->setEnabled(on.list);
    ssc_toDoOptons->setEnabled(on.listOptions && isTodaysList());
    for (QWidget* w : std::initializer_list<QWidget*>{ssc_ToDo[1], txt_inputToDo})
        w->setEnabled(on.input);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ssp_toDoOptions->ssc_button, ssp_toDoOptions->hsc_toDoDay,
                                         ssp_toDoOptions->hsc_toDoMonth,
                                         ssp_toDoOptions->hsc_toDoYear, ssp_toDoOptions->ssc_help})
        w->setEnabled(on.dateAndHelp);
    cmd_exit->setEnabled(true);
}

// ---- The date -------------------------------------------------------------------

void frm_toDo::showDateCaption() {
    ssp_toDoOptions->fxs_today->setCaption(
        QString::fromStdString(toDoDateCaption(toDo_.toDoYear, toDo_.toDoMonth, toDo_.toDoDay)));
}

void frm_toDo::dateMoved() {
    showDateCaption();
    if (toDo_.toDoReady && !settingToday_)
        loadList();
    emit shownDateChanged();
}

void frm_toDo::onDayMoved(int day) {
    toDo_.toDoDay = day;
    dateMoved();
}

void frm_toDo::onMonthMoved(int month) {
    toDo_.toDoMonth = month;
    // A day the month lacks is clamped before any list is loaded.
    toDo_.toDoDay = ssp_toDoOptions->setDayMaximum(daysInMonthFourYearLeap(toDo_.toDoYear, month));
    dateMoved();
}

void frm_toDo::onYearMoved(int year) {
    toDo_.toDoYear = year;
    if (toDo_.toDoMonth == 2)
        toDo_.toDoDay = ssp_toDoOptions->setDayMaximum(daysInMonthFourYearLeap(year, 2));
    dateMoved();
}

void frm_toDo::onToday() {
    settingToday_ = true;
    play(QStringLiteral("enter.wav"));
    const CivilDate today = civilFromSerial(Clock::today());
    toDo_.toDoYear = today.year;
    toDo_.toDoMonth = today.month;
    toDo_.toDoDay = today.day;
    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoMonth, today.month);
    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoYear, today.year);
    ssp_toDoOptions->setDayMaximum(daysInMonthFourYearLeap(today.year, today.month));
    ToDoDateStrip::setQuietly(ssp_toDoOptions->hsc_toDoDay, today.day);
    showDateCaption();
    loadList();
    unlock();
    settingToday_ = false;
    emit shownDateChanged();
}

// ---- Adding and typing ---------------------------------------------------------------

void frm_toDo::onInputButton() {
    play(QStringLiteral("enter.wav"));
    txt_inputToDo->clear();
    txt_inputToDo->setFocus();
    ssp_fullText->hide();
}

void frm_toDo::onInputPressed() {
    if (txt_inputToDo->text() != QLatin1String(kToDoPrompt))
        return;
    txt_inputToDo->clear();
    txt_inputToDo->setFocus();
    ssp_fullText->hide();
}

void frm_toDo::onAddButton() {
    ssp_fullText->hide();
    const QString text = txt_inputToDo->text();
    if (text == QLatin1String(kToDoPrompt)) {
        txt_inputToDo->clear();
        txt_inputToDo->setFocus();
        return;
    }
    if (text.isEmpty()) {
        play(QStringLiteral("error.wav"));
        txt_inputToDo->setFocus();
        if (editing_) {
            // The item under edit was emptied: its place closes up with the
            // items after it, as the next save of the list stores it.
            deleteToDoItem(toDo_.list, selectedPlace_);
            showList();
        }
    } else {
        play(QStringLiteral("enter.wav"));
        const int place = addToDoItem(toDo_.list, fileText(text), editing_ ? selectedPlace_ : 0);
        places_->showPlace(place, toDo_.list.places[place]);
        txt_inputToDo->clear();
        txt_inputToDo->setFocus();
        saveList();
    }
    editing_ = false;
    fullTextFocused_ = false;
    thaw();
}

void frm_toDo::saveOpenEdit() {
    const QString text = txt_inputToDo->text();
    if (listLocked_ || text.isEmpty() || text == QLatin1String(kToDoPrompt))
        return;
    // Nothing on screen changes, so the place the item took is not needed.
    (void)addToDoItem(toDo_.list, fileText(text), editing_ ? selectedPlace_ : 0);
    editing_ = false;
    // Saved once: the box is emptied without the changes its typing makes.
    const QSignalBlocker quiet(txt_inputToDo);
    txt_inputToDo->clear();
    saveList();
}

void frm_toDo::onInputChanged() {
    if (syncingText_)
        return;
    const QString text = txt_inputToDo->text();
    setFullText(text);
    const int room = txt_inputToDo->width() - twips(100);
    const bool wide = measuredWidth(txt_inputToDo->fontMetrics(), text) > room;
    const bool lineBreak = text.contains(QLatin1Char('\n')) && text != QLatin1String("\n");
    if (wide || lineBreak)
        showFullTextAtTop();
    else
        ssp_fullText->hide();
}

void frm_toDo::showFullTextAtTop() {
    const QPoint column = places_->column(0)->pos();
    ssp_fullText->move(column + QPoint(twips(60), 0));
    ssp_fullText->raise();
    ssp_fullText->show();
}

void frm_toDo::setFullText(const QString& text) {
    syncingText_ = true;
    ssp_fullText->txt_fullText->setText(text);
    syncingText_ = false;
}

void frm_toDo::onFullTextChanged() {
    if (syncingText_ || !(editing_ || fullTextFocused_))
        return;
    syncingText_ = true;
    txt_inputToDo->setText(ssp_fullText->txt_fullText->text());
    syncingText_ = false;
}

// ---- Items ----------------------------------------------------------------------------

void frm_toDo::placeBesideItem(QWidget* panel, int place, int inset) {
    const QWidget* column = places_->column(toDoColumn(place));
    const QRect item = places_->text(place)->geometry().translated(column->pos());
    const int top = panelOpensBelow(place) ? item.bottom() + 1 : item.top() - panel->height();
    panel->move(column->x() + inset, top);
}

void frm_toDo::onItemPressed(int place, Qt::MouseButton button) {
    if (ssp_editDelete->isVisible() || editing_ || listLocked_) {
        play(QStringLiteral("Error.wav"));
        return;
    }
    if (toDo_.list.places[place].text.empty())
        return;
    if (button == Qt::LeftButton) {
        setHint(QStringLiteral("Choose Edit or Delete."));
        // The pointer's rest ends: no full text opens over the panel.
        hoverPlace_ = 0;
        ssp_fullText->hide();
        placeBesideItem(ssp_editDelete, place, 0);
        ssp_editDelete->raise();
        ssp_editDelete->show();
        selectedPlace_ = place;
        freeze();
    } else {
        setHint(QString());
        setFullText(itemText(place));
        placeBesideItem(ssp_fullText, place, twips(60));
        ssp_fullText->raise();
        ssp_fullText->show();
    }
}

void frm_toDo::onPointerOverItem(int place) {
    if (editing_ || ssp_editDelete->isVisible())
        return;
    if (place != dismissedPlace_)
        dismissedPlace_ = 0;
    const QString input = txt_inputToDo->text();
    const bool holdsText = !toDo_.list.places[place].text.empty();
    if (!input.isEmpty()) {
        if (input != QLatin1String(kToDoPrompt) || !holdsText) {
            setHint(QString::fromLatin1(kInputHint));
            return;
        }
        txt_inputToDo->clear();
    }
    setFullText(itemText(place));
    if (!holdsText)
        setHint(QString::fromLatin1(kInputHint));
    else if (itemFits(place))
        setHint(QString::fromLatin1(kEditHint));
    else if (!ssp_fullText->isVisible())
        setHint(QString::fromLatin1(kLongItemHint));
    hoverPlace_ = place;
}

void frm_toDo::restTick() {
    if (inTick_)
        return;
    inTick_ = true;
    if (hoverPlace_ != lastHover_)
        hoverTicks_ = 0;
    lastHover_ = hoverPlace_;
    ++hoverTicks_;
    if (!letEventsRun(this))
        return;
    if (hoverPlace_ > 0 && hoverTicks_ > kRestTicks && hoverPlace_ != dismissedPlace_) {
        if (!itemFits(hoverPlace_)) {
            setHint(QString::fromLatin1(kEditHint));
            placeBesideItem(ssp_fullText, hoverPlace_, twips(60));
            ssp_fullText->raise();
            ssp_fullText->show();
        } else {
            ssp_fullText->hide();
            dismissedPlace_ = hoverPlace_;
            hoverPlace_ = 0;
        }
    }
    if (hoverTicks_ > kTickWrap)
        hoverTicks_ = 0;
    inTick_ = false;
}

void frm_toDo::onEdit() {
    editing_ = true;
    freeze();
    txt_inputToDo->setText(itemText(selectedPlace_));
    txt_inputToDo->setFocus();
    // The place is empty while its item is in the input box; its mark stays.
    toDo_.list.places[selectedPlace_].text.clear();
    places_->showPlace(selectedPlace_, toDo_.list.places[selectedPlace_]);
    ssp_editDelete->hide();
}

void frm_toDo::onDeleteItem() {
    deleteToDoItem(toDo_.list, selectedPlace_);
    showList();
    ssp_editDelete->hide();
    txt_inputToDo->setFocus();
    thaw();
    saveList();
}

void frm_toDo::onCancel() {
    ssp_fullText->hide();
    ssp_editDelete->hide();
    thaw();
    editing_ = false;
    fullTextFocused_ = false;
}

void frm_toDo::onCheckClicked(int place, bool checked) {
    if (checked && toDo_.list.places[place].text.empty()) {
        play(QStringLiteral("Error.wav"));
        places_->showPlace(place, toDo_.list.places[place]);
        return;
    }
    toDo_.list.places[place].checked = checked;
    if (toDo_.toDoReady)
        saveList();
}

void frm_toDo::onDropped(QWidget* target, QWidget* source) {
    const int a = places_->placeOf(source);
    const int b = places_->placeOf(target);
    if (a == 0 || b == 0)
        return;
    if (!swapToDoItems(toDo_.list, a, b)) {
        play(QStringLiteral("Error.wav"));
        return;
    }
    places_->showPlace(a, toDo_.list.places[a]);
    places_->showPlace(b, toDo_.list.places[b]);
    saveList();
}

// ---- The whole list and its options ---------------------------------------------------

void frm_toDo::onDeleteList() {
    play(QStringLiteral("enter.wav"));
    // The box is the window's own: its closing is no becoming active.
    const QPointer<frm_toDo> self(this);
    if (toDo_.list.places[1].text.empty()) {
        showMessage(this, QStringLiteral("No To Do items in the list."), MsgButtons::ok,
                    MsgIcon::information);
    } else if (showMessage(this, QStringLiteral("The entire To Do list showing will be deleted."),
                           MsgButtons::okCancel, MsgIcon::critical) == MsgAnswer::ok) {
        if (!self)
            return;
        toDo_.list = ToDoList{};
        showList();
        saveList();
    }
}

void frm_toDo::onListOptions() {
    freeze();
    ssp_toDoListOptions->showOption(state_.settings.toDoOption);
    play(QStringLiteral("enter.wav"));
    ssp_toDoListOptions->raise();
    ssp_toDoListOptions->show();
}

void frm_toDo::onOptionChosen(int option) {
    state_.settings.toDoOption = static_cast<std::int16_t>(option);
}

void frm_toDo::onListOptionsExit() {
    thaw();
    ssp_toDoListOptions->hide();
    if (!letEventsRun(this))
        return;
    // The option holds for this run even when NOTE.INI cannot be written; the
    // failure is told by the save reporter.
    (void)saveSettings(state_.settings, state_.settingsFile());
}

// ---- Hints and the pointer ---------------------------------------------------------------

void frm_toDo::setHint(const QString& hint) {
    ssp_todoInfo->setCaption(hint);
}

void frm_toDo::play(const QString& sound) {
    FXSnd1->setFile(waveSound(state_.folders.wavePath, sound));
}

void frm_toDo::pointerLeftItems() {
    hoverPlace_ = 0;
    if (txt_inputToDo->text().isEmpty())
        ssp_fullText->hide();
}

void frm_toDo::pointerOverControl(QObject* control) {
    ToDoInputBox* fullText = ssp_fullText->txt_fullText;
    if (control == fullText || control == fullText->viewport()) {
        if (editing_)
            setHint(QStringLiteral("Click the Down Arrow button when edit is complete."));
        hoverPlace_ = 0;
        if (!editing_ && txt_inputToDo->text().isEmpty())
            ssp_fullText->hide();
        return;
    }
    const ToDoDateStrip* strip = ssp_toDoOptions;
    for (int k = 0; k < 3; ++k)
        if (control == strip->fxs_title[k])
            setHint(QString::fromLatin1(sliderHint(k)));
    const auto& options = ssp_toDoListOptions->opt_toDoListOptions;
    if (control == ssp_toDoListOptions ||
        std::find(options.begin(), options.end(), control) != options.end()) {
        setHint(QStringLiteral("Select Exit when done."));
        return;
    }
    struct Hint {
        const QObject* control;
        const char* text;
    };
    const Hint hints[] = {
        {ssc_toDoOptons, "Show List Options."},
        {ssc_calendar, "Show calendar."},
        {ssc_delete, "Delete the entire list."},
        {cmd_exit, "Leave the To Do section of Tallyday"},
        {strip->ssc_help, "Show To Do help."},
        {strip->ssc_button, "Set the To Do date to the current calendar Day, Month and Year."},
    };
    for (const Hint& hint : hints)
        if (control == hint.control)
            setHint(QString::fromLatin1(hint.text));
    if (control == ssc_ToDo[0])
        setHint(QStringLiteral("Click here to input a To Do item."));
    else if (control == ssc_ToDo[1])
        setHint(editing_
                    ? QStringLiteral("Click here to place the edited To Do item back in the list.")
                    : QStringLiteral("Click here to add the To Do item to the list."));
    else if (control == places_->column(0) || control == places_->column(1))
        setHint(QString());
    if (const int place = places_->placeOf(control)) {
        if (!toDo_.list.places[place].text.empty())
            // "compete" is the program's own spelling.
            setHint(QString::fromLatin1(control == places_->drag(place)
                                            ? "Move this To Do item."
                                            : "Check this To Do item when compete."));
    }
    pointerLeftItems();
}

bool frm_toDo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int place = places_->placeOf(watched);
        const bool up = key->key() == Qt::Key_Up, down = key->key() == Qt::Key_Down;
        if (place > 0 && watched == places_->text(place) && (up || down) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            const int to = place + (up ? -1 : 1);
            if (to >= 1 && to <= kToDoPlaces && places_->drag(place)->isEnabled() &&
                !drag_->dragging()) {
                const std::string before = toDo_.list.places[place].text;
                onDropped(places_->text(to), places_->drag(place));
                if (toDo_.list.places[place].text != before)
                    places_->text(to)->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        // A move that a row's check box or drag arrow does not take goes on
        // to its column, whose background would empty the row's hint.
        if ((watched == places_->column(0) || watched == places_->column(1)) &&
            static_cast<QWidget*>(watched)->childAt(
                static_cast<QMouseEvent*>(event)->position().toPoint()))
            break;
        if (!drag_->dragging())
            pointerOverControl(watched);
        break;
    case QEvent::Enter:
        if (!drag_->dragging())
            pointerOverControl(watched);
        break;
    case QEvent::MouseButtonPress: {
        const int place = places_->placeOf(watched);
        auto* arrow = place ? places_->drag(place) : nullptr;
        if (arrow == watched && arrow->isEnabled() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            drag_->startDrag(arrow, arrow->pixmap());
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == ssp_fullText->txt_fullText)
            fullTextFocused_ = true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace td
