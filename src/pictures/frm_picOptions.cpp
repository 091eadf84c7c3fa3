/*
 * Lets the user fill a table of picture files, four weeks of seven weekdays, and choose between
 * these, the supplied pictures and a timed change. A file goes from the browser lists into a slot
 * by drag, double click or key, and drags and slot keys meet in one drop handler. Slots are a view
 * on seven entries of the shared table in the application state, so edits change that table at
 * once, while the files are written on leaving. The calendar is hidden while the window is active;
 * leaving checks week 1, saves, hands the calendar its picture and shows it again.
 */
#include "pictures/frm_picOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include "help/help_texts.h"
#include "model/dates.h"
#include "pictures/calendar_picture_area.h"
#include "pictures/picture_handover.h"
#include "pictures/picture_logic.h"
#include "pictures/picture_paths_file.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/taskbar.h"
#include "platform/widgets/becoming_active.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/drag_helper.h"
#include "platform/widgets/folder_lists.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_viewer.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace td {

namespace {

constexpr const char* kPattern =
    "*.dib;*.bmp;*.jif;*.jpg;*.pcx;*.png;*.rle;*.tga;*.tif;*.wmf;*.wpg";
// The index is the slot number, and with the week's offset the place in the table: slot 1 in Week
// #2 is entry 8, a Monday.
constexpr const char* kWeekdays[frm_picOptions::kSlots] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// More than a colour: deleteWeek compares a slot's fill with it to learn whether the week holds a
// picture.
const QColor kFilledSlot(192, 64, 0);
const QColor kEmptySlot(192, 192, 192);
constexpr int kPreviewTop = 30;
// These limits serve both the scroll bar's range and the clamp put on a stored delay in
// onActivate.
constexpr int kSmallestDelay = 10;
constexpr int kLargestDelay = 60;
constexpr int kMoveMessageTicks = 20; // Timer1 ticks, about 10 seconds
constexpr int kPreviewEffect = PictureViewer::kFade;

// The picture the preview starts with: hills under a morning sky.
QImage initialPreviewPicture(QSize size) {
    // Everything below is placed in fractions of the size, so the scene fits whatever size the
    // preview box has in pixels.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(150, 190, 230));
    sky.setColorAt(1, QColor(245, 225, 190));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 240, 200));
    painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), size.height() * 0.12,
                        size.height() * 0.12);
    const QColor hills[] = {QColor(120, 160, 120), QColor(80, 130, 90)};
    for (int k = 0; k < 2; ++k) {
        QPainterPath hill;
        // The second hill starts lower and is painted over the first: at a height of 100 the left
        // edges lie at 62 and 77.
        const double base = size.height() * (0.62 + 0.15 * k);
        hill.moveTo(0, size.height());
        hill.lineTo(0, base);
        hill.cubicTo(size.width() * 0.3, base - size.height() * 0.25, size.width() * 0.6,
                     base + size.height() * 0.1, size.width(), base - size.height() * 0.1 * k);
        hill.lineTo(size.width(), size.height());
        painter.setBrush(hills[k]);
        painter.drawPath(hill);
    }
    return image;
}

} // namespace

// The order matters: the controls must exist before the folder is set, and the table must be
// loaded before a week is shown, because the slots read their entries from it.
frm_picOptions::frm_picOptions(AppState& state, CalendarPictureArea* calendar, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      calendar_(calendar) {
    setObjectName(QStringLiteral("frm_picOptions"));
    setWindowTitle(QStringLiteral("Picture Options"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(7485, 5730));
    drag_ = new DragHelper(this);
    buildControls();

    // Loading the window.
    centreOnScreen(this);
    File1->setPattern(QString::fromLatin1(kPattern));
    // Tried in turn until Dir1 accepts one, so a missing picture folder falls back to the home
    // folder and then to the root.
    const QString starts[] = {fromNativePath(state_.folders.picsPath), QDir::homePath(),
                              QStringLiteral("/")};
    for (const QString& start : starts)
        if (Dir1->setPath(start))
            break;
    Drive1->setDriveFor(Dir1->path());
    onFolderChanged(Dir1->path());
    // This fills the table that the calendar's picture timers read too, so an edited slot counts
    // for them before anything is saved.
    loadPicturePaths(state_.pictures.picturePaths, state_.folders.appPath);
    shownWeekOffset_ = 0;
    // setChecked sends no clicked signal, so onWeekChosen has to be called by hand to fill the
    // slots.
    sso_picWeek[0]->setChecked(true);
    onWeekChosen(0);
    previewOn = true;
    chk_preview->setChecked(true);
    // Each time it becomes active, unless it is on its way out.
    new BecomingActive(this, ActivationRule::everyActivation, [this] {
        // onActivate hides the calendar. An activation arriving during the closing would hide the
        // window that closeEvent is about to bring back.
        if (!exiting_)
            onActivate();
    });
}

frm_picOptions::~frm_picOptions() = default;

// Signals of the options are connected near the end, after the controls have their starting
// values, so that building the window does not write into the settings.
void frm_picOptions::buildControls() {
    // The preview, top left, with the picture it starts with.
    ssp_picPreview = makeControl<Panel3D>(this, "ssp_picPreview", {60, 60, 2115, 1395});
    ssp_picPreview->setBevel(Panel3D::Bevel::inset);
    fxi_picPreview = makeControl<PictureViewer>(
        ssp_picPreview, "fxi_picPreview", {30, kPreviewTop, kPreviewBoxWidth, kPreviewBoxHeight});
    fxi_picPreview->setImage(initialPreviewPicture(fxi_picPreview->size()));
    // The effect is set anew after every notification, so the fade is ready for the picture that
    // comes next.
    connect(fxi_picPreview, &PictureViewer::notify, this,
            [this] { fxi_picPreview->setTransitionEffect(kPreviewEffect); });
    // The hidden loader: a file is read here first and handed to the preview afterwards, so that a
    // file which is no picture leaves the preview as it was.
    FXImage1 = makeControl<PictureViewer>(this, "FXImage1", {0, 0, 15, 15}, hidden);

    // The picture browser, left column.
    Drive1 = makeControl<DriveList>(this, "Drive1", {60, 1530, 2115, 315});
    Dir1 = makeControl<FolderList>(this, "Dir1", {60, 1905, 2115, 1560});
    File1 = makeControl<FileList>(this, "File1", {60, 3525, 2115, 2130});
    // It covers part of the folder list, 2400 to 3240 within 1905 to 3465, and leaves the file
    // list below free for the drag it asks for.
    ssp_moveMessage = makeControl<Panel3D>(this, "ssp_moveMessage", {60, 2400, 2115, 840}, hidden);
    ssp_moveMessage->setBackColor(QColor(255, 255, 0));
    Label3 = makeControl<QLabel>(ssp_moveMessage, "Label3", {60, 60, 1995, 720},
                                 "Drag the selected picture to the day of week desired. -->",
                                 Face{8, true});
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0); color: black;"));

    // The source and the timed change, top middle.
    ssp_picOptions = makeControl<Panel3D>(this, "ssp_picOptions", {2250, 60, 3585, 1395});
    chk_picOptions = makeControl<QCheckBox>(ssp_picOptions, "chk_picOptions", {120, 120},
                                            "Change pictures each", Room{2040});
    lbl_autoChange = makeControl<QLabel>(ssp_picOptions, "lbl_autoChange", {2220, 150, 360, 225});
    lbl_autoChange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = makeControl<QLabel>(ssp_picOptions, "Label2", {2640, 150}, "seconds.", Room{870});
    hsc_autoChange =
        makeControl<QScrollBar>(ssp_picOptions, "hsc_autoChange", {120, 495, 3345, 255});
    hsc_autoChange->setOrientation(Qt::Horizontal);
    // This lifts the bar's value from 0 to 10 and so sends valueChanged. The connection to
    // onDelayChanged is made further down; made earlier, it would overwrite the stored delay with
    // 10.
    hsc_autoChange->setRange(kSmallestDelay, kLargestDelay);
    hsc_autoChange->setSingleStep(1);
    hsc_autoChange->setPageStep(10);
    const char* const sources[2] = {"Use pictures supplied with program.", "Use your pictures."};
    for (int k = 0; k < 2; ++k)
        opt_picOptions[k] = makeControl<Option3D>(ssp_picOptions, indexedName("opt_picOptions", k),
                                                  {120, 840 + 270 * k}, sources[k], Room{3345});

    cmd_exit =
        makeControl<Button3D>(this, "cmd_exit", {5910, 60, 1515, 1395}, "Exit", Face{12, true});

    // The four weeks, middle right.
    ssp_weeks = makeControl<Panel3D>(this, "ssp_weeks", {2250, 1530, 5175, 435});
    for (int k = 0; k < 4; ++k)
        sso_picWeek[k] =
            makeControl<Option3D>(ssp_weeks, indexedName("sso_picWeek", k), {150 + 1260 * k, 90},
                                  QStringLiteral("Week #%1").arg(k + 1), Room{1200});

    // The weekday slots, lower right.
    ssp_picPathWD = makeControl<Panel3D>(this, "ssp_picPathWD", {2250, 2040, 5175, 3615});
    FXShape1 = makeControl<CaptionShape>(ssp_picPathWD, "FXShape1", {120, 75, 4935, 330},
                                         "Your Picture Selections", Face{9, true});
    FXShape1->setFillColor(QColor(0, 0, 128));
    FXShape1->setTextColor(QColor(255, 255, 255));
    for (int i = 0; i < kSlots; ++i) {
        // Slot 0 starts at 495 and slot 6 at 2745; the last one ends at 3060, just above the trash
        // at 3105.
        const int top = 495 + 375 * i;
        lbl_picPathWd[i] = makeControl<QLabel>(ssp_picPathWD, indexedName("lbl_picPathWd", i),
                                               {120, top + 45}, kWeekdays[i], Room{990});
        fxs_picPathWD[i] = makeControl<CaptionShape>(ssp_picPathWD, indexedName("fxs_picPathWD", i),
                                                     {1140, top, 3915, 315});
        fxs_picPathWD[i]->setCornerRadius(3);
        fxs_picPathWD[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        fxs_picPathWD[i]->setFillColor(kEmptySlot);
        CaptionShape* slot = fxs_picPathWD[i];
        // The press itself starts the drag, so a plain click ends as a drop of the slot on itself,
        // which onDropped answers with a preview.
        connect(slot, &CaptionShape::mousePressed, this,
                [this, slot](Qt::MouseButton, QPoint) { drag_->startDrag(slot, slot->grab()); });
        drag_->addDropTarget(slot);
    }
    Image1 = makeControl<QLabel>(ssp_picPathWD, "Image1", {120, 3105, 450, 450});
    Image1->setPixmap(trashPicture(Image1->size()));
    drag_->addDropTarget(Image1);
    cmd_deleteWeek = makeControl<Button3D>(ssp_picPathWD, "cmd_deleteWeek", {1140, 3120, 1710, 405},
                                           " Delete   Week"); // the blanks are the program's own
    cmd_help = makeControl<Button3D>(ssp_picPathWD, "cmd_help", {4575, 3120, 480, 405});
    cmd_help->setIcon(helpPicture(QSize(twips(330), twips(330))));
    cmd_help->setIconSize(QSize(twips(330), twips(330)));
    cmd_help->setToolTip(QStringLiteral("Help"));

    // Below the visible area, as the window has it.
    chk_preview = makeControl<QCheckBox>(this, "chk_preview", {60, 5850},
                                         "Click to Preview Picture", Room{2115});

    // The strip that follows the pointer out of the file list; never shown
    // in place, it lends its picture to the drag.
    Label1 = makeControl<QLabel>(this, "Label1", {-4000, 0, 2115, 225}, hidden);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAutoFillBackground(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500); // runs only while the move message is up
    connect(Timer1, &QTimer::timeout, this, &frm_picOptions::timer1Tick);

    // QComboBox sends activated for a choice by the user, not for an index set in code, so putting
    // the old drive back does not start another change.
    connect(Drive1, &QComboBox::activated, this, &frm_picOptions::onDriveChosen);
    connect(Dir1, &FolderList::pathChanged, this, &frm_picOptions::onFolderChanged);
    // toggled also answers setChecked, unlike the clicked signals used for the options below.
    // Ticking the box in onActivate therefore runs onTimedChange as well.
    connect(chk_picOptions, &QCheckBox::toggled, this, &frm_picOptions::onTimedChange);
    connect(hsc_autoChange, &QScrollBar::valueChanged, this, &frm_picOptions::onDelayChanged);
    for (int k = 0; k < 2; ++k)
        connect(opt_picOptions[k], &QAbstractButton::clicked, this,
                [this, k] { onSourceChosen(k); });
    for (int k = 0; k < 4; ++k)
        connect(sso_picWeek[k], &QAbstractButton::clicked, this, [this, k] { onWeekChosen(k); });
    connect(cmd_exit, &QAbstractButton::clicked, this, [this] {
        (void)exitWindow(); // a refused exit leaves the window up, which is its answer
    });
    connect(cmd_deleteWeek, &QAbstractButton::clicked, this, &frm_picOptions::deleteWeek);
    connect(cmd_help, &QAbstractButton::clicked, this,
            [this] { emit helpRequested(kHelpForPictureOptions); });
    connect(chk_preview, &QCheckBox::toggled, this, [this](bool on) { previewOn = on; });
    connect(drag_, &DragHelper::dropped, this,
            [this](QWidget* target, QWidget* source, QPoint) { onDropped(target, source); });
    // A list view gets its mouse events through its viewport and its key events itself, so the two
    // are filtered separately.
    File1->viewport()->installEventFilter(this);
    connectKeys();
}

void frm_picOptions::connectKeys() {
    reachScrollBars(this);
    // In the file list Space is a click on the selected file (its preview),
    // Enter its double click (into the first empty slot).
    File1->installEventFilter(this);
    // Enter or Space on a slot: the file selected in the list dragged onto
    // it, else a click on it; Delete: the slot dragged to the trash.
    for (CaptionShape* slot : fxs_picPathWD) {
        // onDropped tells its sources apart by pointer alone, so the hidden strip can stand for a
        // dragged file without a drag being started.
        clickableByKeys(slot, [this, slot] {
            if (File1->currentItem() && !selectedFilePath().isEmpty())
                onDropped(slot, Label1);
            else
                onDropped(slot, slot);
        });
        slot->installEventFilter(this);
    }
    escapeClicks(this, {cmd_exit});
    windowKey(this, QKeyCombination(Qt::Key_F1), [this] { emit helpRequested(kHelpForKeys); });
}

// ---- Activation ---------------------------------------------------------------

void frm_picOptions::onActivate() {
    // All this runs again at every activation, so each step must bear repeating. With own pictures
    // it also returns the slots to Week #1.
    for (QWidget* shown : {static_cast<QWidget*>(ssp_picPreview), static_cast<QWidget*>(Drive1),
                           static_cast<QWidget*>(Dir1), static_cast<QWidget*>(File1),
                           static_cast<QWidget*>(ssp_picOptions), static_cast<QWidget*>(cmd_exit),
                           static_cast<QWidget*>(ssp_weeks), static_cast<QWidget*>(ssp_picPathWD)})
        shown->show();
    // A stored delay outside the range is pulled in, 5 to 10 and 90 to 60, and the call two lines
    // on writes the corrected value back. The cast gives qBound three arguments of one type.
    const int delay = qBound(kSmallestDelay, int(state_.settings.pictureDelay), kLargestDelay);
    hsc_autoChange->setValue(delay);
    // Called directly because setValue is silent when the value does not change: a stored 10
    // equals what the bar already holds, and the label would stay empty.
    onDelayChanged(hsc_autoChange->value());
    // Any value but 1 counts as the supplied pictures, and onSourceChosen then stores it as 0.
    const int source = state_.settings.typePictures == 1 ? 1 : 0;
    opt_picOptions[source]->setChecked(true);
    onSourceChosen(source);
    if (state_.settings.timedPictureChange != 0)
        chk_picOptions->setChecked(true);
    // onSourceChosen may have put another picture in the preview, so the file clicked before must
    // be loadable again.
    lastPreviewed_.clear();
    if (QWidget* calendar = calendarWindow())
        calendar->hide();
}

// Null when the window was opened without a calendar, so callers test the result before hiding or
// showing it.
QWidget* frm_picOptions::calendarWindow() const {
    return calendar_ ? calendar_->calendarWindow() : nullptr;
}

// ---- Browsing -----------------------------------------------------------------

void frm_picOptions::onDriveChosen() {
    // A root that cannot be read: back to the root of the folder shown.
    if (Dir1->setPath(Drive1->drive()))
        onFolderChanged(Dir1->path());
    else
        Drive1->setDriveFor(Dir1->path());
}

void frm_picOptions::onFolderChanged(const QString& path) {
    File1->setPath(path);
}

// Empty when no file is selected. Callers test for that, since a bare folder path must not reach a
// slot or the preview.
QString frm_picOptions::selectedFilePath() const {
    const QString name = File1->selectedFileName();
    if (name.isEmpty())
        return {};
    return File1->path() + QLatin1Char('/') + name;
}

// Three kinds of objects come through here: the file list for its keys, the slots for Delete and
// the list's viewport for the mouse. Returning true keeps the event from the widget, so whatever
// is not handled must reach the base class.
bool frm_picOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == File1 && File1->currentItem() &&
            (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            onFileDoubleClicked();
            return true;
        }
        if (watched == File1 && File1->currentItem() && key == Qt::Key_Space) {
            onFileClicked();
            return true;
        }
        // The file list is watched too, but slotOf gives -1 for it, so Delete pressed there passes
        // on to the list.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key == Qt::Key_Delete && widget && slotOf(widget) >= 0) {
            onDropped(Image1, widget);
            return true;
        }
    }
    if (watched == File1->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            QListWidgetItem* item = File1->itemAt(pos);
            // The press is consumed below, so the list does not select the row itself. The row has
            // to be current before the click, the double click and the drag, which all read the
            // selected name.
            if (item)
                File1->setCurrentItem(item);
            // The first press of the pair has already previewed the file, so the second just
            // stores it and starts no new drag.
            if (type == QEvent::MouseButtonDblClick) {
                if (item)
                    onFileDoubleClicked();
                return true;
            }
            if (item)
                onFileClicked();
            // The drag starts on the press, after the preview, and takes the strip's text from the
            // row selected above.
            startFileDrag(pos);
            return true;
        }
        // While the strip is dragged the list keeps the row pressed on.
        if (type == QEvent::MouseMove && drag_->dragging())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// With the preview switched off a click neither loads the file nor brings up the move message.
void frm_picOptions::onFileClicked() {
    if (!previewOn)
        return;
    const QString path = selectedFilePath();
    if (path.isEmpty())
        return;
    if (path != lastPreviewed_) {
        (void)previewFile(path); // no picture: the preview keeps what it shows
        showMoveMessage();
    }
    // Remembered even when the file was no picture, so clicking it again does not read it a second
    // time.
    lastPreviewed_ = path;
}

// Fills the first empty slot of the week shown; when all seven are taken nothing happens. With
// slots 0 and 1 filled the file goes to slot 2, and getOpenPicture then moves the mark to the next
// empty one.
void frm_picOptions::onFileDoubleClicked() {
    const QString path = selectedFilePath();
    if (path.isEmpty() || !firstEmptySlot_)
        return;
    storeInSlot(*firstEmptySlot_, path);
    getOpenPicture();
}

void frm_picOptions::startFileDrag(QPoint posInList) {
    // The strip at the list's left edge, centred on the pointer's height by
    // the height of a letter, as wide as the list.
    const int letter = File1->fontMetrics().height();
    // The pointer's position is given in the viewport, while the strip is a child of the window,
    // so its height is converted first. For a letter height of 16 and a pointer at 200 the strip's
    // top is 192.
    const QPoint inWindow = File1->viewport()->mapTo(this, QPoint(0, posInList.y()));
    Label1->setGeometry(File1->mapTo(this, QPoint(0, 0)).x(), inWindow.y() - letter / 2,
                        File1->width(), letter);
    // The text must be set before the grab, because the picture grabbed here is what follows the
    // pointer.
    Label1->setText(File1->selectedFileName());
    drag_->startDrag(Label1, Label1->grab());
}

// ---- The slots ----------------------------------------------------------------

std::string& frm_picOptions::entry(int slot) {
    // Slot 2 with Week #3 shown is 2 + 14, entry 16. The result is a reference into the shared
    // table, so assigning to it or clearing it changes the table itself.
    return state_.pictures.picturePaths[static_cast<std::size_t>(slot + shownWeekOffset_)];
}

// Compares pointers and gives -1 for anything that is no slot, such as the trash, the strip or
// null.
int frm_picOptions::slotOf(const QWidget* widget) const {
    for (int i = 0; i < kSlots; ++i)
        if (fxs_picPathWD[i] == widget)
            return i;
    return -1;
}

// Stores and captions but does not colour. The caller must run getOpenPicture afterwards, which
// paints the slot as filled and finds the next empty one.
void frm_picOptions::storeInSlot(int slot, const QString& path) {
    entry(slot) = nativePath(path);
    fxs_picPathWD[slot]->setCaption(path);
}

// Leaves firstEmptySlot_ alone, so getOpenPicture has to follow here too, once all the emptying is
// done.
void frm_picOptions::emptySlot(int slot) {
    entry(slot).clear();
    fxs_picPathWD[slot]->setCaption(QString());
    fxs_picPathWD[slot]->setFillColor(kEmptySlot);
    fxs_picPathWD[slot]->setTextColor(QColor(0, 0, 0));
}

void frm_picOptions::showSlot(int slot) {
    lbl_picPathWd[slot]->setText(QString::fromLatin1(kWeekdays[slot]));
    // For an entry that is already empty this changes nothing in the table; it resets the caption
    // and colours left by the week shown before.
    if (entry(slot).empty()) {
        emptySlot(slot);
        return;
    }
    fxs_picPathWD[slot]->setCaption(fromNativePath(entry(slot)));
    fxs_picPathWD[slot]->setFillColor(kFilledSlot);
    fxs_picPathWD[slot]->setTextColor(QColor(255, 255, 255));
}

// Brings the colours of filled slots and firstEmptySlot_ in line with the table. The mark stays
// unset when the week is full, which is what stops a double click then. Empty slots get their
// colours from emptySlot.
void frm_picOptions::getOpenPicture() {
    firstEmptySlot_.reset();
    for (int i = 0; i < kSlots; ++i) {
        if (!entry(i).empty()) {
            fxs_picPathWD[i]->setFillColor(kFilledSlot);
            fxs_picPathWD[i]->setTextColor(QColor(255, 255, 255));
            lbl_picPathWd[i]->setText(QString::fromLatin1(kWeekdays[i]));
        } else if (!firstEmptySlot_) {
            firstEmptySlot_ = i;
        }
    }
}

// Sorts the drop by target first and source second: a slot on the trash empties it, the strip on a
// slot stores the file, and a slot on a slot previews without moving an entry. Other pairs do
// nothing.
void frm_picOptions::onDropped(QWidget* target, QWidget* source) {
    const int sourceSlot = slotOf(source);
    if (target == Image1) {
        // A slot with a picture to the trash.
        if (sourceSlot < 0 || entry(sourceSlot).empty())
            return;
        emptySlot(sourceSlot);
        // The preview is emptied whatever it showed. Forgetting the last path lets the next click
        // on the same file load it again.
        fxi_picPreview->clear();
        lastPreviewed_.clear();
        getOpenPicture();
        return;
    }
    const int targetSlot = slotOf(target);
    if (targetSlot < 0)
        return;
    // The path comes from the list's selection, not from the strip, which is why eventFilter holds
    // the selected row still during a drag.
    if (source == Label1) {
        const QString path = selectedFilePath();
        if (path.isEmpty())
            return;
        hideMoveMessage();
        storeInSlot(targetSlot, path);
        getOpenPicture();
        return;
    }
    if (sourceSlot >= 0 && previewOn) {
        // A slot dropped on a slot (a click drops it on itself) previews the one it lands on.
        const QString path = fromNativePath(entry(targetSlot));
        if (!path.isEmpty() && path != lastPreviewed_)
            (void)previewFile(path); // no picture: the preview keeps what it shows
    }
}

// ---- Source, weeks, timed change ------------------------------------------------

void frm_picOptions::onSourceChosen(int source) {
    // The setting changes at once, but the calendar gets its matching picture in readyToExit.
    if (source == 0) {
        state_.settings.typePictures = 0;
        const int month = civilFromSerial(Clock::today()).month;
        // No picture: the preview keeps what it shows.
        (void)previewFile(fromNativePath(monthPictureFile(state_.folders.picsPath, month)));
        return;
    }
    state_.settings.typePictures = 1;
    // As in the constructor, checking the button by code sends no clicked, so the week is shown by
    // the next call. The preview then takes entry 0, Sunday of Week #1.
    sso_picWeek[0]->setChecked(true);
    onWeekChosen(0);
    (void)previewFile(fromNativePath(state_.pictures.picturePaths[0])); // may be empty
}

void frm_picOptions::onWeekChosen(int week) {
    // Must be set before the loop, since entry() adds it to each slot. The four weeks start at 0,
    // 7, 14 and 21, so the last slot is entry 27.
    shownWeekOffset_ = 7 * week;
    for (int i = 0; i < kSlots; ++i)
        showSlot(i);
    getOpenPicture();
}

void frm_picOptions::onTimedChange(bool on) {
    // Readers test this for being nonzero, with -1 meaning on. The calendar's timer is switched at
    // once, not on leaving.
    state_.settings.timedPictureChange = on ? -1 : 0;
    if (calendar_)
        calendar_->setTimedChange(on);
}

void frm_picOptions::onDelayChanged(int value) {
    // The bar's range of 10 to 60 fits the narrower type. The rotation reads the setting at each
    // tick, so a new delay also holds for a rotation already running.
    state_.settings.pictureDelay = static_cast<std::int16_t>(value);
    lbl_autoChange->setText(QString::number(value));
}

// Judges by the fill colours, which works because every change to a slot is followed by
// getOpenPicture. A week without pictures asks no question.
void frm_picOptions::deleteWeek() {
    bool anyFilled = false;
    for (int i = 0; i < kSlots; ++i)
        anyFilled = anyFilled || fxs_picPathWD[i]->fillColor() == kFilledSlot;
    if (!anyFilled)
        return;
    if (showMessage(this, QStringLiteral("You are about to delete all pictures for this week."),
                    MsgButtons::okCancel, MsgIcon::critical) != MsgAnswer::ok)
        return;
    // Touches just the seven entries of the week shown, 7 to 13 for Week #2. The file on disk
    // keeps them until the table is saved on leaving.
    for (int i = 0; i < kSlots; ++i) {
        emptySlot(i);
        lbl_picPathWd[i]->setText(QString::fromLatin1(kWeekdays[i]));
    }
    getOpenPicture();
}

// ---- The preview ------------------------------------------------------------------

bool frm_picOptions::previewFile(const QString& path) {
    // An empty path is an ordinary case here, such as an unfilled first slot with own pictures,
    // and ends before the pointer changes.
    if (path.isEmpty())
        return false;
    WaitPointer wait;
    return showThroughLoader(*FXImage1, *fxi_picPreview, path, fitPreviewPicture);
}

// ---- The move message -------------------------------------------------------------

void frm_picOptions::showMoveMessage() {
    // Shown again while up, it keeps the time it has already been shown.
    if (!Timer1->isActive()) {
        timer1Ticks_ = 0;
        Timer1->start();
    }
    ssp_moveMessage->show();
    // The message shares its place with the folder list and must lie above it to be seen.
    ssp_moveMessage->raise();
}

void frm_picOptions::hideMoveMessage() {
    ssp_moveMessage->hide();
    Timer1->stop();
    timer1Ticks_ = 0;
}

void frm_picOptions::timer1Tick() {
    // At 500 ms a tick, the twentieth hides the message after about 10 seconds. A message no
    // longer visible, for instance because the window is hidden, stops the timer at the next tick.
    if (!ssp_moveMessage->isVisible() || ++timer1Ticks_ >= kMoveMessageTicks)
        hideMoveMessage();
}

// ---- Leaving ----------------------------------------------------------------------

bool frm_picOptions::exitWindow() {
    // Success sets exiting_, so the closeEvent that close() brings on does not ask and save a
    // second time.
    if (!readyToExit())
        return false;
    close();
    return true;
}

// Gives false just when the user cancels the question, and does so before anything is saved or the
// calendar touched. Otherwise the table is saved, the calendar gets today's picture and exiting_
// is set.
bool frm_picOptions::readyToExit() {
    const PicturePaths& paths = state_.pictures.picturePaths;
    if (state_.settings.typePictures == 1) {
        bool weekOneComplete = true;
        // Reads the table directly, because entry() would add the offset of whichever week is
        // shown, and the check concerns entries 0 to 6.
        for (int i = 0; i < kSlots; ++i)
            weekOneComplete = weekOneComplete && !paths[static_cast<std::size_t>(i)].empty();
        if (!weekOneComplete) {
            const QString question =
                QStringLiteral("You have selected \"Use your pictures\", but Week #1 pictures "
                               "are not complete.\r\r"
                               "Select Cancel to select all 7 pictures for Week #1.\r\r"
                               "Select OK to \"Use pictures supplied with program\".\r\r");
            if (showMessage(this, question, MsgButtons::okCancel, MsgIcon::critical) !=
                MsgAnswer::ok)
                return false;
            // The supplied pictures from here on; the window closes, so nothing is previewed.
            opt_picOptions[0]->setChecked(true);
            // Set by hand, since checking the option by code does not run onSourceChosen.
            state_.settings.typePictures = 0;
        }
    }
    // A failed save has been told by the save reporter; the table holds for this run.
    (void)savePicturePaths(paths, state_.folders.appPath);
    if (calendar_) {
        const int today = Clock::today();
        // Read again because the question above may have set it to 0. The position found for own
        // pictures counts from 1, so position 3 is entry 2.
        if (state_.settings.typePictures == 1) {
            if (const std::optional<int> position = yourPicsDetermine(paths, todayCell(today)))
                calendar_->showOwnPictureNow(paths[static_cast<std::size_t>(*position - 1)]);
        } else {
            calendar_->showMonthPictureNow(civilFromSerial(today).month);
        }
    }
    // Set last, so that after Cancel the window goes on reacting to activation and a later close
    // asks again.
    exiting_ = true;
    return true;
}

void frm_picOptions::closeEvent(QCloseEvent* event) {
    // The close box leaves as Exit does, its question asked within the
    // closing (Cancel keeps the window open): week 1 is complete whenever own
    // pictures are in use.
    if (!exiting_ && !readyToExit()) {
        event->ignore();
        return;
    }
    // From here on the closing is certain, so a drag under way and the message timer are ended
    // before the window goes.
    drag_->cancelDrag();
    Timer1->stop();
    emit helpCloseRequested();
    // A failed save has been told by the save reporter.
    (void)saveSettings(state_.settings, state_.settingsFile());
    QWidget::closeEvent(event);
    // Undoes the hiding done in onActivate, after this window's own closing has been handled.
    if (QWidget* calendar = calendarWindow()) {
        showWindow(calendar);
    }
    // Sent last, so whoever listens finds the saving attempted and the calendar shown again.
    emit closed();
}

} // namespace td
