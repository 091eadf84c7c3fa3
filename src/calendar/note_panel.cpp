// The note panel.
#include "calendar/note_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/widgets/controls3d.h"
#include "platform/widgets/window_kit.h"

namespace td {

// The panel starts hidden at 0, 0; ItemPanels moves it above the item's row before showing it.
NotePanel::NotePanel(QWidget* client) : Panel3D(client) {
    placeControl(this, controlRow("pnl_note", {0, 0, 2955, 1665}, hidden));
    lbl_note = makeControl<QLabel>(this, "lbl_note", {60, 30, 2835, 210},
                                   "Information about this item", Face{8.25, true});
    lbl_note->setAlignment(Qt::AlignCenter);
    txt_note = makeControl<QPlainTextEdit>(this, "txt_note", {60, 240, 2805, 1095});
    txt_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_note->setAccessibleName(lbl_note->text());
    txt_note->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the note"));
    cmd_textClear = makeControl<Button3D>(this, "cmd_textClear", {90, 1380, 1305, 255}, "Clear");
    cmd_textExit = makeControl<Button3D>(this, "cmd_textExit", {1560, 1380, 1305, 255}, "Exit");
    // Empties only the box: the item keeps its old note until ItemPanels::takeOpenEdits copies the
    // text over, on Exit or before a save.
    connect(cmd_textClear, &QAbstractButton::clicked, txt_note, &QPlainTextEdit::clear);
    // The panel doesn't hide itself; ItemPanels::noteExit answers the signal, storing the text
    // before it hides the panel.
    connect(cmd_textExit, &QAbstractButton::clicked, this, &NotePanel::exitPressed);
}

} // namespace td
