/*
 * Shows a small window in which a bar picks a number of years, and each change of the bar lists
 * the data folder again and shows how many day files are older. Counting and deleting share one
 * path, getArchiveNumber, and deleteRequest_ decides which of the two a pass does. The delete
 * button acts on the count last shown: it asks first, then runs one deleting pass and one counting
 * pass for the same years. Closing is reported by a signal, so the owner decides what becomes of
 * the window.
 */
#include "archives/frm_archives.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollBar>

#include "archives/archive_logic.h"
#include "platform/clock.h"
#include "platform/icons.h"
#include "platform/message_box.h"
#include "platform/native_text.h"
#include "platform/taskbar.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/app_state.h"
#include "storage/file_io.h"

namespace td {

namespace {

// The ends of the bar's range; the lower one is also the number of years counted on loading.
constexpr int kFewestYears = 1;
constexpr int kMostYears = 10;

} // namespace

frm_archives::frm_archives(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QStringLiteral("frm_archives"));
    setWindowTitle(QStringLiteral("Archives"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(4065, 1260));
    buildControls();
    centreOnScreen(this);

    VScroll1->setValue(kFewestYears);
    // Called directly because setRange has already lifted the bar to 1: setting it to 1 again is
    // no change and would emit no signal.
    onYearsChanged(kFewestYears);
    // Connected once the first count is shown, so loading counts once.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frm_archives::onYearsChanged);
}

void frm_archives::buildControls() {
    ssp_archiveOptions =
        makeControl<Panel3D>(this, "ssp_archiveOptions", {60, 60, 3945, 795}, Face{8});
    // Sized to its caption within the room left of the number, and ending there.
    Label1 = makeControl<QLabel>(ssp_archiveOptions, "Label1", {90, 150},
                                 "Delete Calendar files older than ", Room{2340});
    // Puts the right edge at 2430 twips, which is 90 + 2340, however wide the caption turns out in
    // the font at hand.
    Label1->move(twips(2430) - Label1->width(), Label1->y());
    Label2 =
        makeControl<QLabel>(ssp_archiveOptions, "Label2", {2475, 60, 465, 375}, Face{10, true});
    Label2->setFrameShape(QFrame::Box);
    Label2->setAlignment(Qt::AlignCenter);
    VScroll1 = makeControl<QScrollBar>(ssp_archiveOptions, "VScroll1", {2970, 45, 255, 405});
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(kFewestYears, kMostYears);
    // A click beside the slider moves one year, as an arrow does, so no count is skipped.
    VScroll1->setPageStep(1);
    Label3 = makeControl<QLabel>(ssp_archiveOptions, "Label3", {3255, 135, 660, 225});
    cmd_delete = makeControl<Button3D>(ssp_archiveOptions, "cmd_delete", {240, 480, 1620, 255},
                                       "Delete Files");
    cmd_exit =
        makeControl<Button3D>(ssp_archiveOptions, "cmd_exit", {2085, 480, 1620, 255}, "Exit");
    Label4 = makeControl<QLabel>(this, "Label4", {60, 930, 3945, 255});
    Label4->setAlignment(Qt::AlignCenter);

    connect(cmd_delete, &QAbstractButton::clicked, this, &frm_archives::onDeleteFiles);
    connect(cmd_exit, &QAbstractButton::clicked, this, &QWidget::close);
    // The years' arrows from the keyboard too; Escape is Exit.
    reachScrollBars(this);
    escapeClicks(this, {cmd_exit});
}

void frm_archives::getArchiveNumber(int years) {
    const std::string& dataPath = state_.folders.dataPath;
    // The td:: is needed: inside the class the plain name finds the member with one parameter,
    // which hides the free function.
    filesFound_ = td::getArchiveNumber(listFileNames(dataPath), dataPath, years, Clock::today(),
                                       deleteRequest_);
    // The request holds for one pass only. Left set, the next move of the bar would delete files
    // without asking.
    deleteRequest_ = false;
    Label4->setText(ansiText(archiveResultText(filesFound_, years)));
}

void frm_archives::onYearsChanged(int years) {
    Label2->setText(QString::number(years));
    Label3->setText(ansiText(archiveYearsText(years)));
    getArchiveNumber(years);
}

void frm_archives::onDeleteFiles() {
    // filesFound_ is from the last count shown; with none there is nothing to ask about.
    if (filesFound_ < 1)
        return;
    const MsgAnswer answer = showMessage(
        this,
        QStringLiteral("You are about to delete the files indicated from your calendar and To "
                       "Do list archives."),
        MsgButtons::okCancel, MsgIcon::critical);
    if (answer != MsgAnswer::ok)
        return;
    // Read once, so that both passes work on the same number of years.
    const int years = VScroll1->value();
    // The first pass deletes (its count is what it found); the second shows
    // what is left, which a file that could not be deleted is part of.
    deleteRequest_ = true;
    getArchiveNumber(years);
    // On false the window is not touched again, and the second count is left out.
    if (!letEventsRun(this))
        return;
    getArchiveNumber(years);
}

void frm_archives::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Comes last, because a slot connected to it may unload the window.
    emit closed();
}

} // namespace td
