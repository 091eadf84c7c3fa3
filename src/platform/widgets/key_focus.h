// The keyboard in the program's own controls: a control that answers clicks
// only is made reachable with Tab, outlined while it has the focus and clicked
// by Space or Enter; the captioned buttons of a window are clicked with Alt
// and a letter of their caption, which stays as it is.
#pragma once

#include <QKeyCombination>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace td {

// control takes the focus from Tab and Shift+Tab (never from a click, which
// keeps the focus where it was), shows the keyboard's outline while it has it
// (the focus a window gives it on becoming active only once a key is pressed)
// and runs click on Space, Enter and Return as a click on it does.
void clickableByKeys(QWidget* control, std::function<void()> click);
// Only the outline: control handles its own keys.
void outlineKeyboardFocus(QWidget* control);
// The keyboard's focus to control, outlined, in a window that may become
// active only later (its activation's focus shows no outline otherwise).
void giveKeyboardFocus(QWidget* control);

// The letter Alt+letter stands for on each of the window's visible, enabled
// buttons and options with a caption, in the order Tab goes through them: the
// first letter of the caption's first word that no earlier one took, else of
// its next word, else none. The button that has key (Qt::Key_A..Qt::Key_Z,
// Qt::Key_0..Qt::Key_9) in window; nullptr when none has it.
QAbstractButton* mnemonicButton(QWidget* window, int key);
// The window's scroll bars of their own (not those of a list or text box,
// which scroll with it) are reached with Tab as well, outlined while they have
// the focus; the arrows, Page Up, Page Down, Home and End move them.
void reachScrollBars(QWidget* root);

// key (with its modifiers, Qt::Key_Up | Qt::ControlModifier) anywhere in
// window runs react, before any control of the window sees the key.
void windowKey(QWidget* window, QKeyCombination key, std::function<void()> react);

// Escape anywhere in window clicks the first of buttons that is visible and
// enabled, as a click on it does (an open panel's close button listed before
// the window's own); none up, nothing happens. A control of the window that
// uses Escape itself is passed over: the window's reaction comes first.
void escapeClicks(QWidget* window, std::vector<QAbstractButton*> buttons);
// Escape anywhere in window runs react.
void onEscape(QWidget* window, std::function<void()> react);

// Alt+letter in any window of the program clicks (an option: checks) the
// button that has the letter, unless the window's own shortcuts took the key
// first; the window's keys of windowKey and onEscape run their reactions. Done once however often
// it is called.
void watchMnemonics();

} // namespace td
