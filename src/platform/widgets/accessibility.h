// What the window kit's controls tell assistive technology (a screen reader on
// AT-SPI) through the toolkit's accessibility: the kit's own kinds (3-D panel,
// caption shape) tell their role and the caption they paint, and a window
// tells what a control stands for where its picture or paint shows it only to
// the eye (a day cell, a schedule row, a picture that answers clicks).
#pragma once

#include <functional>

#include <QAccessible>
#include <QString>

class QWidget;

namespace td {

struct AccessibleTelling {
    // NoRole: the kit's own choice (a caption shape that answers clicks is a
    // button, one that does not a text; a panel a pane, or a text where it
    // holds only its caption; a picture viewer a picture).
    QAccessible::Role role = QAccessible::NoRole;
    // The name as things stand when it is asked; empty: the control's
    // accessibleName, else its caption.
    std::function<QString()> name;
    // Set: the control can be selected, and is when this says so.
    std::function<bool()> selected;
    // Set: the control has the keyboard's focus when this says so (a part
    // of a control that takes the focus for all its parts).
    std::function<bool()> focused;
};

// The telling of control from now on. Called before the control is first
// shown, as a window builds it.
void tellAccessibility(QWidget* control, AccessibleTelling telling);
inline void tellAccessibility(QWidget* control, QAccessible::Role role,
                              std::function<QString()> name = {},
                              std::function<bool()> selected = {},
                              std::function<bool()> focused = {}) {
    tellAccessibility(
        control, AccessibleTelling{role, std::move(name), std::move(selected), std::move(focused)});
}

// The toolkit hears of the kit's accessibility once per run; every kit
// control calls this as it is made.
void useKitAccessibility();

// Assistive technology hears that the name of control has changed (a day
// put in a cell, a row filled in), or that a part told as focused has the
// focus now; nothing is done while none listens.
void tellNameChanged(QWidget* control);
void tellFocusMoved(QWidget* control);

} // namespace td
