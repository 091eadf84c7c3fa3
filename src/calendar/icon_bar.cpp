// The icon bar.
#include "calendar/icon_bar.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>

#include "calendar/help_tip.h"
#include "model/names_and_colours.h"
#include "platform/icons.h"
#include "platform/widgets/key_focus.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Where the icon titles show, over the schedule panel.
constexpr int kTitleLeft = 280, kTitleTop = 300;
// The icons of the visible row.
constexpr int kFirstShown = 1, kLastShown = 9;

} // namespace

QString iconTitle(int index) {
    return QString::fromLatin1(itemIconTitle(index));
}

QPixmap IconBar::iconPicture(int index, QSize size) {
    return itemIcon(index, size);
}

IconBar::IconBar(QWidget* client, HelpTip& tip) : Panel3D(client) {
    placeControl(this, controlRow("pnl_tools", {3930, 5700, 3255, 375}, hidden));
    // Nine columns serve both rows: icon i takes entry (i - 1) % 9, so icons 3 and 12 both stand
    // at 750.
    static constexpr int lefts[] = {30, 390, 750, 1110, 1470, 1830, 2190, 2550, 2880};
    for (int i = 0; i < kToolIcons; ++i) {
        // 1..9 in the visible row, 10..18 below the panel's edge, 0 hidden.
        const int left = i == 0 ? 30 : lefts[(i - 1) % 9];
        // The panel is 375 high, so a top of 480 lies outside it, and a child widget is clipped to
        // its parent. Icons 10 to 18 therefore stay out of sight although they are set visible
        // below.
        const int top = i >= 1 && i <= 9 ? 30 : 480;
        QLabel* icon = makeControl<QLabel>(this, indexedName("img_tool", i), {left, top, 315, 285});
        icon->setFrameShape(QFrame::Box);
        icon->setScaledContents(true);
        // The picture is made for the room inside the frame, so the frame shape has to be set
        // before contentsRect() is asked.
        icon->setPixmap(iconPicture(i, icon->contentsRect().size()));
        icon->setVisible(i != 0);
        // An icon without a title still gets a name for screen readers, "Icon 12" for example.
        icon->setAccessibleName(iconTitle(i).isEmpty() ? QStringLiteral("Icon %1").arg(i)
                                                       : iconTitle(i));
        img_tool[i] = icon;
        tip.attach(icon, iconTitle(i), kTitleLeft, kTitleTop, Qt::AlignCenter);
        if (i >= kFirstShown && i <= kLastShown) {
            // Reached from a schedule row only; a click keeps the focus where it was.
            icon->setFocusPolicy(Qt::NoFocus);
            outlineKeyboardFocus(icon);
            // This filter takes key presses only, while the tip's filter on the same icon takes
            // the right mouse button, so the two do not get in each other's way.
            icon->installEventFilter(this);
        }
    }
}

// Puts the keyboard on the icon of the row, or on icon 1 when current is outside 1 to 9. False
// means the bar is not visible and the focus has not moved.
bool IconBar::beginChoosing(int current) {
    if (!isVisible())
        return false;
    if (current < kFirstShown || current > kLastShown)
        current = kFirstShown;
    // setFocus() works in spite of the NoFocus policy, which keeps only Tab and clicks away.
    img_tool[current]->setFocus(Qt::OtherFocusReason);
    return true;
}

// The focus itself is the record of the place in the row; no member holds it. 0 means that no icon
// of the row has it.
int IconBar::keyboardIcon() const {
    for (int i = kFirstShown; i <= kLastShown; ++i) {
        if (img_tool[i]->hasFocus())
            return i;
    }
    return 0;
}

bool IconBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return Panel3D::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored so that the keypad's Enter and arrows count too. With Shift, Ctrl
    // or Alt held the key is left to the window.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int icon = 0;
    for (int i = kFirstShown; i <= kLastShown; ++i) {
        if (watched == img_tool[i])
            icon = i;
    }
    if (icon == 0)
        return false;
    int to = icon;
    switch (key->key()) {
    case Qt::Key_Left:
        // The row does not wrap: Left on icon 1 stays on 1, and Right on icon 9 stays on 9.
        to = std::max(kFirstShown, icon - 1);
        break;
    case Qt::Key_Right:
        to = std::min(kLastShown, icon + 1);
        break;
    case Qt::Key_Home:
        to = kFirstShown;
        break;
    case Qt::Key_End:
        to = kLastShown;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Choosing and leaving only send a signal. The focus stays on the icon unless a receiver
        // moves it.
        emit iconChosen(icon);
        return true;
    case Qt::Key_Escape:
        emit choosingLeft();
        return true;
    default:
        // Tab and the others go on as the window takes them.
        return false;
    }
    img_tool[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace td
