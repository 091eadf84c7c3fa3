// The keyboard in the program's own controls: a control that answers clicks
// only is made reachable with Tab, outlined while it has the focus and clicked
// by Space or Enter; the captioned buttons of a window are clicked with Alt
// and a letter of their caption, which stays as it is.
#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace td {

// control takes the focus from Tab and Shift+Tab (never from a click, which
// keeps the focus where it was), shows the keyboard's outline while it has it
// and runs click on Space, Enter and Return as a click on it does.
void clickableByKeys(QWidget* control, std::function<void()> click);
// Only the outline: control handles its own keys.
void outlineKeyboardFocus(QWidget* control);

// The letter Alt+letter stands for on each of the window's visible, enabled
// buttons and options with a caption, in the order Tab goes through them: the
// first letter of the caption's first word that no earlier one took, else of
// its next word, else none. The button that has key (Qt::Key_A..Qt::Key_Z,
// Qt::Key_0..Qt::Key_9) in window; nullptr when none has it.
QAbstractButton* mnemonicButton(QWidget* window, int key);
// Alt+letter in any window of the program clicks (an option: checks) the
// button that has the letter, unless the window's own shortcuts took the key
// first. Done once however often it is called.
void watchMnemonics();

} // namespace td
