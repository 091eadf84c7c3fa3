// The note panel pnl_note: the item's note in a multi-line text box with
// "Clear", which empties the box only, and "Exit", which hands the text to
// the item.
#pragma once

#include "platform/widgets/panel3d.h"

class QLabel;
class QPlainTextEdit;

namespace td {

class Button3D;

class NotePanel : public Panel3D {
    Q_OBJECT
public:
    explicit NotePanel(QWidget* client);

    QLabel* lbl_note = nullptr;
    QPlainTextEdit* txt_note = nullptr;
    Button3D* cmd_textClear = nullptr;
    Button3D* cmd_textExit = nullptr;

signals:
    void exitPressed();
};

} // namespace td
