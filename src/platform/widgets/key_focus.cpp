// The keyboard's focus, clicks and mnemonics in the window kit.
#include "platform/widgets/key_focus.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <map>

#include "platform/widgets/controls3d.h"
#include "platform/widgets/panel3d.h"

namespace td {

namespace {

// The keypad flag is ignored, so Enter on the number pad counts as plain, while Shift, Ctrl, Alt
// or Meta make the key not plain.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shows an outline over the control while it has the focus; with a click,
// answers Space and Enter as a click.
class KeyFocus : public QObject {
public:
    // Being a child of the control, the filter is deleted with it, so control_ stays valid for as
    // long as the filter lives.
    KeyFocus(QWidget* control, std::function<void()> click)
        : QObject(control), control_(control), click_(std::move(click)) {
        control->installEventFilter(this);
        // giveKeyboardFocus finds the filter by this name.
        setObjectName(QStringLiteral("keyFocus"));
    }
    // The focus given now (or on the window's becoming active) is the keyboard's.
    void keyboardWillUse() {
        // In a window that is not yet active placeOutline shows nothing, but the flag stays set,
        // and the FocusIn that comes with activation leaves it alone and then shows the outline.
        keyboardUsed_ = true;
        placeOutline();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The focus a window hands its first control on becoming active
            // shows once the keyboard is used, as a click leaves it unseen.
            // The focus the window gives back on becoming active again keeps
            // the outline it had.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab, Shift+Tab, a mnemonic and a plain setFocus count as the keyboard's; a mouse
            // click clears the flag.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason)
                keyboardUsed_ = true;
            else if (reason != Qt::ActiveWindowFocusReason)
                keyboardUsed_ = false;
            placeOutline();
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The flag outlasts the window's losing activation, so the FocusIn on its return can
            // bring the outline back; focus moving on to another control clears it.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                keyboardUsed_ = false;
            if (outline_)
                outline_->hide();
            break;
        }
        // The outline is a sibling of the control, not its child, so it does not move, resize or
        // reappear with it and has to be placed again.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            placeOutline();
            break;
        case QEvent::Hide:
            if (outline_)
                outline_->hide();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Covers focus that came without an outline: the first key pressed shows it, and the
            // same key still goes on to the click test below.
            if (!keyboardUsed_) {
                keyboardUsed_ = true;
                placeOutline();
            }
            if (click_ && plainKey(key) &&
                (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                 key->key() == Qt::Key_Enter)) {
                // Returning true ends the key here, so the control's own key handling cannot
                // answer it a second time.
                click_();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The one place that decides whether the outline shows: it takes the flag, the focus, a
    // visible control and a parent to hold the outline. If one of them is missing, an outline
    // already made is hidden.
    void placeOutline() {
        if (!keyboardUsed_ || !control_->hasFocus() || !control_->isVisible() ||
            !control_->parentWidget()) {
            if (outline_)
                outline_->hide();
            return;
        }
        // Made at first need in the control's parent, so the control's geometry can be used for it
        // unchanged.
        if (!outline_)
            outline_ = makeFocusOutline(control_->parentWidget(),
                                        control_->objectName() + QStringLiteral("_outline"), 0);
        outline_->setGeometry(control_->geometry());
        // Siblings may have been raised since the last time, so it is put on top again.
        outline_->raise();
        outline_->show();
    }

    QWidget* control_;
    std::function<void()> click_;
    // Owned by the control's parent, which may delete it before this filter goes; the pointer then
    // turns null.
    QPointer<QWidget> outline_;
    // True while the present focus is to be shown as the keyboard's; it is the only state kept
    // between events.
    bool keyboardUsed_ = false;
};

// A scroll bar's keys as they read: Left and Up towards its minimum, Right
// and Down towards its maximum (the toolkit's scroll bar turns them round
// along with its wheel, which stays as it is).
class ScrollBarKeys : public QObject {
public:
    explicit ScrollBarKeys(QScrollBar* bar) : QObject(bar), bar_(bar) {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !plainKey(static_cast<QKeyEvent*>(event)))
            return false;
        QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case Qt::Key_Home:
            action = QAbstractSlider::SliderToMinimum;
            break;
        case Qt::Key_End:
            action = QAbstractSlider::SliderToMaximum;
            break;
        default:
            return false;
        }
        // triggerAction moves by the bar's own single or page step, stays within its range and
        // reports the change as the bar's own actions do. Returning true then keeps the bar from
        // handling the same key again.
        bar_->triggerAction(action);
        return true;
    }

private:
    QScrollBar* bar_;
};

// Only the kit's own buttons and options take part in mnemonics; other kinds of QAbstractButton
// get no letter, even with text.
bool captioned(const QAbstractButton* button) {
    return (qobject_cast<const Button3D*>(button) || qobject_cast<const Option3D*>(button)) &&
           !button->text().isEmpty();
}

// The first letters of the caption's words, as keys.
QList<int> wordKeys(const QString& caption) {
    // In caption order, repeats included: "Save as 2nd copy" gives S, A, 2, C.
    QList<int> keys;
    bool wordStart = true;
    for (const QChar c : caption) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        // Qt's key codes for A to Z and 0 to 9 equal the ASCII codes, so the upper-case character
        // serves as the key. Another first character uses up its word: "(Open) File" gives only F.
        if (wordStart && c.unicode() < 128 && c.isLetterOrNumber())
            keys.append(c.toUpper().unicode());
        wordStart = false;
    }
    return keys;
}

// The buttons in the order Tab goes through the window.
QList<QAbstractButton*> buttonsInTabOrder(QWidget* window) {
    QList<QAbstractButton*> buttons;
    QWidget* start = window;
    QWidget* w = start->nextInFocusChain();
    // Ends the walk if the chain runs into a loop that does not lead back to the window.
    QSet<QWidget*> seen;
    while (w && w != start && !seen.contains(w)) {
        seen.insert(w);
        // isVisibleTo asks whether the button would show with the window, so the answer holds
        // while the window itself is still hidden.
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && button->window() == window && captioned(button) &&
            button->isVisibleTo(window) && button->isEnabled())
            buttons.append(button);
        w = w->nextInFocusChain();
    }
    return buttons;
}

// A window's own keys and their reactions, a child of the window.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("windowKeys"));
    }
    // Looks at direct children only, so the keys of a dialog nested deeper are not taken for this
    // window's; nullptr when no key was ever set.
    static WindowKeys* of(const QWidget* window) {
        return window->findChild<WindowKeys*>(QStringLiteral("windowKeys"),
                                              Qt::FindDirectChildrenOnly);
    }
    // Modifiers and key make one number, so Ctrl+Up and Up are separate entries; setting a key
    // again replaces its reaction.
    void set(QKeyCombination key, std::function<void()> react) { keys_[key.toCombined()] = react; }
    // False when the window has no reaction to the key.
    bool run(QKeyCombination key) const {
        const auto found = keys_.find(key.toCombined());
        if (found == keys_.end())
            return false;
        const auto react = found->second; // the reaction may set the keys anew
        react();
        return true;
    }

private:
    std::map<int, std::function<void()>> keys_;
};

// Installed on the application, it sees a key before the widget does. The window's own keys come
// first, then Alt with a letter; a key that neither takes goes on as usual.
class MnemonicWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The key also passes through the native window object, which is no widget; answering
        // there too would run a reaction twice.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // The key's first receiver only, not each parent it goes on to.
        if (widget != QApplication::focusWidget() && widget != widget->window())
            return false;
        if (const WindowKeys* keys = WindowKeys::of(widget->window());
            keys &&
            keys->run(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()))))
            return true;
        // A held Alt+letter clicks once, since repeats stop here; the window's own keys above do
        // repeat.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->isAutoRepeat())
            return false;
        QAbstractButton* button = mnemonicButton(widget->window(), key->key());
        if (!button)
            return false;
        // The focus moves before the click, so a reaction that sets the focus elsewhere has the
        // last word. The shortcut reason makes KeyFocus show its outline; a button that Tab does
        // not reach is clicked without taking the focus.
        if (button->focusPolicy() & Qt::TabFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

} // namespace

// Call once for a control, as each call adds another filter with its own outline.
void clickableByKeys(QWidget* control, std::function<void()> click) {
    control->setFocusPolicy(Qt::TabFocus);
    new KeyFocus(control, std::move(click));
}

void outlineKeyboardFocus(QWidget* control) {
    // With an empty click the filter lets Space and Enter through to the control.
    new KeyFocus(control, {});
}

void giveKeyboardFocus(QWidget* control) {
    if (auto* keys =
            control->findChild<KeyFocus*>(QStringLiteral("keyFocus"), Qt::FindDirectChildrenOnly))
        keys->keyboardWillUse();
    control->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* mnemonicButton(QWidget* window, int key) {
    const bool letter =
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    if (!window || !letter)
        return nullptr;
    // Letters are dealt out afresh at each call, so they follow captions, visibility and tab
    // order. With "Save", "Save as" and "Stop" in that order, S is Save, A is Save as, and Stop
    // has none.
    QSet<int> taken;
    for (QAbstractButton* button : buttonsInTabOrder(window)) {
        for (const int k : wordKeys(button->text())) {
            if (taken.contains(k))
                continue;
            if (k == key)
                return button;
            taken.insert(k);
            // A button takes one letter only; its later words stay free for the buttons after it.
            break;
        }
    }
    return nullptr;
}

// window has to be a top-level window, because the watch looks for the keys on the focused
// widget's window().
void windowKey(QWidget* window, QKeyCombination key, std::function<void()> react) {
    watchMnemonics();
    WindowKeys* keys = WindowKeys::of(window);
    if (!keys)
        keys = new WindowKeys(window);
    keys->set(key, std::move(react));
}

void onEscape(QWidget* window, std::function<void()> react) {
    windowKey(window, QKeyCombination(Qt::Key_Escape), std::move(react));
}

void reachScrollBars(QWidget* root) {
    for (QScrollBar* bar : root->findChildren<QScrollBar*>()) {
        // Stays true only if no scroll area lies between the bar and root; root itself is not
        // tested.
        bool own = true;
        for (QWidget* up = bar->parentWidget(); up && up != root; up = up->parentWidget())
            own = own && !qobject_cast<QAbstractScrollArea*>(up);
        // A ScrollBarKeys child marks a bar already set up, so a repeated call only adds the bars
        // that are new.
        if (!own || bar->findChild<ScrollBarKeys*>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        // Tab only: a click or the wheel leaves the focus where it was.
        bar->setFocusPolicy(Qt::TabFocus);
        outlineKeyboardFocus(bar);
        new ScrollBarKeys(bar);
    }
}

void escapeClicks(QWidget* window, std::vector<QAbstractButton*> buttons) {
    // The reaction stays with the window and may outlive some buttons; a deleted one reads as null
    // and is skipped.
    std::vector<QPointer<QAbstractButton>> held(buttons.begin(), buttons.end());
    onEscape(window, [window, held] {
        for (const QPointer<QAbstractButton>& button : held) {
            if (button && button->isVisibleTo(window) && button->isEnabled()) {
                button->click();
                return;
            }
        }
    });
}

void watchMnemonics() {
    // The watch belongs to the application and the pointer turns null with it, so a later
    // application object gets a new one. Before there is an application the call does nothing and
    // has to be made again.
    static QPointer<MnemonicWatch> watch;
    if (watch || !qApp)
        return;
    watch = new MnemonicWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

} // namespace td
