/*
 * Builds a small fixed-size window of labels and one button, places it over a panel of the
 * calendar or in the centre of the screen, and reports its end through a signal. The constructor
 * does the building and the placing, so the window has its position before it is first shown. The
 * show event then reveals the one label that was built hidden and hands the keyboard to the
 * button. The button and Escape both lead to close(), whose event handler emits closed().
 */
#include "help/frm_about.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

#include "platform/icons.h"
#include "platform/taskbar.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/window_kit.h"
#include "platform/window_hints.h"
#include "state/version.h"

namespace td {

namespace {

// The grid's panel in the calendar window, which the window is laid over.
constexpr const char* kGridPanel = "ssp_daysOfWeekHolder";

QLabel* centredLabel(QWidget* parent, const char* name, TwipsBox box, const char* caption,
                     Face face) {
    auto* label = makeControl<QLabel>(parent, name, box, caption, face);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frm_about::frm_about(const QWidget* calendar, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm_about"));
    setWindowTitle(QStringLiteral("About Tallyday"));
    setWindowIcon(appIcon());
    dropTitleBarBoxes(this, FrameResize::fixed);
    keepOutOfTaskbar(this);
    setFont(sansFont(8));
    setFixedSize(twipsSize(3600, 2490));

    // Boxes are left, top, width and height: 120 + 3360 leaves 120 of the window's 3600 at the
    // right too, so the captions stand centred.
    fxs_aboutTitle = makeControl<CaptionShape>(this, "fxs_aboutTitle", {120, 90, 3360, 420},
                                               "Tallyday", Face{14, true});
    fxs_aboutTitle->setFillColor(QColor(0, 0, 128));
    fxs_aboutTitle->setTextColor(QColor(255, 255, 255));
    img_about = makeControl<QLabel>(this, "img_about", {1560, 600, 480, 480});
    // The label already has its box here, so its size tells which picture to ask for; the icon may
    // give a smaller one, which the alignment centres.
    img_about->setPixmap(appIcon().pixmap(img_about->size()));
    img_about->setAlignment(Qt::AlignCenter);
    // Shown when the window becomes active.
    lbl_version =
        centredLabel(this, "lbl_version", {120, 1140, 3360, 240}, kVersionText, Face{8, true});
    lbl_version->hide();
    lbl_notice = centredLabel(this, "lbl_notice", {120, 1410, 3360, 210},
                              "Copyright (C) The Tallyday developers", Face{8});
    lbl_company =
        centredLabel(this, "lbl_company", {120, 1620, 3360, 210}, "The Tallyday Project", Face{8});
    lbl_webAddress = centredLabel(this, "lbl_webAddress", {120, 1830, 3360, 210},
                                  "org.tallyday.Tallyday", Face{8});
    cmd_OK = makeControl<Button3D>(this, "cmd_OK", {1260, 2070, 1080, 345}, "OK");
    cmd_OK->setAutoDefault(true); // Enter presses it
    connect(cmd_OK, &QAbstractButton::clicked, this, &QWidget::close);
    escapeClicks(this, {cmd_OK});

    if (calendar)
        placeOver(calendar);
    else
        centreOnScreen(this);
}

void frm_about::placeOver(const QWidget* calendar) {
    // The search goes by object name through all descendants, so renaming that panel silently
    // gives the centred placement instead.
    const auto* grid = calendar->findChild<const QWidget*>(QString::fromLatin1(kGridPanel));
    if (!grid) {
        centreOnScreen(this);
        return;
    }
    // The calendar's outer corner, plus the panel's place inside it, plus a
    // small step into the grid.
    const QPoint offset = grid->mapTo(calendar, QPoint(0, 0));
    // At 96 dpi the step is 4 pixels right and 40 down.
    move(calendar->frameGeometry().topLeft() + offset + QPoint(twips(60), twips(600)));
}

void frm_about::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lbl_version->show();
    cmd_OK->setFocus();
}

void frm_about::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Emitted last, so nothing here uses the window after a slot has run.
    emit closed();
}

} // namespace td
