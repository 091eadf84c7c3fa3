// Building a window from its layout table: one row per control names it, places
// it in twips and gives its caption, font and visibility; and the few things
// every window does (centring, letting events run safely).
#pragma once

#include <functional>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <optional>

namespace td {

// Where a control stands, in twips within its parent. A width of 0 sizes the
// control to its caption, within the room to its right (the rest of the
// parent's width, or a Room option), with the font made smaller where the
// caption would not fit.
struct TwipsBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The options a row may add after the box, in any order: a caption (a UTF-8
// literal or a QString), a Face, `hidden`, a Room.
struct Face {
    double pointSize = 0; // the desktop's sans serif at this size
    bool bold = false;
};
struct Hidden {};
inline constexpr Hidden hidden{};
struct Room {
    int twips = 0; // room for a control sized to its caption
};

// One row of a window's layout table.
struct ControlRow {
    QString name; // objectName; an array member as "opt_snooze(1)"
    TwipsBox box;
    std::optional<QString> caption;
    std::optional<Face> face;
    bool visible = true;
    int room = 0;
};

inline void addOption(ControlRow& row, const char* caption) {
    row.caption = QString::fromUtf8(caption);
}
inline void addOption(ControlRow& row, const QString& caption) {
    row.caption = caption;
}
inline void addOption(ControlRow& row, Face face) {
    row.face = face;
}
inline void addOption(ControlRow& row, Hidden) {
    row.visible = false;
}
inline void addOption(ControlRow& row, Room room) {
    row.room = room.twips;
}

template <typename... Options>
ControlRow controlRow(const QString& name, TwipsBox box, const Options&... options) {
    ControlRow row{name, box, {}, {}, true, 0};
    (addOption(row, options), ...);
    return row;
}

// "fxs_choose(2)": the name of one member of a control array.
QString indexedName(const QString& base, int index);

// Sets name, place, caption, font and visibility of an existing control.
void placeControl(QWidget* control, const ControlRow& row);

// Creates the control of type T in parent and places it from one row:
//   makeControl<Button3D>(this, "cmd_exit", {90, 2100, 2115, 525}, "OK", hidden);
template <typename T, typename... Options>
T* makeControl(QWidget* parent, const QString& name, TwipsBox box, const Options&... options) {
    auto* control = new T(parent);
    placeControl(control, controlRow(name, box, options...));
    return control;
}

// The caption of any kit control (button, option, label, panel, caption
// shape, text box): what it shows as its text.
void setControlCaption(QWidget* control, const QString& caption);
QString controlCaption(const QWidget* control);

// The font the text needs to fit in room pixels: font, made smaller in half
// points down to 6 points where the desktop's face is wider than the
// narrow face the layout was made for.
QFont fittedFont(const QString& text, int room, QFont font);
// The face fit made for the text in the room, remembered: the same text in
// the same room and face always fits the same way, and a window fits its
// fixed texts again each time it opens. room is any text that tells the room.
QFont rememberedFit(const QString& text, const QString& room, const QFont& font,
                    const std::function<QFont()>& fit);

// The hourglass pointer for as long as the object lives (while a window
// loads or works on a click).
class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Centres the window on the primary screen.
void centreOnScreen(QWidget* window);
// Shows the window, raised above the others and active.
void showWindow(QWidget* window);
// Makes the window a dialog of owner for the window manager (under X11 its
// WM_TRANSIENT_FOR names the owner's window), which keeps it above its
// owner. Ownership of the object is not given: the window lives as long as
// whoever made it keeps it. Call before the window is first shown.
void giveOwner(QWidget* window, QWidget* owner);

// Lets pending window events run. False when the window was deleted
// meanwhile (by a click, a timer or a close that ran inside): the caller must
// then return at once without touching anything of it.
[[nodiscard]] bool letEventsRun(const QObject* window);

// The watcher's event filter hears of the pointer moving over part and every
// control in it: only the control under the pointer hears of a move, and only
// when it tracks the pointer, so each of them does. Controls made later are
// watched by calling this for them.
void watchPointerOver(QWidget* part, QObject* watcher);

} // namespace td
