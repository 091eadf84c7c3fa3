// The icon bar.
#include "calendar/icon_bar.h"

#include <QLabel>

#include "calendar/help_tip.h"
#include "platform/icons.h"
#include "platform/widgets/window_kit.h"

namespace td {

namespace {

// Where the icon titles show, over the schedule panel.
constexpr int kTitleLeft = 280, kTitleTop = 300;

} // namespace

QString iconTitle(int index) {
    static const char* const titles[] = {
        "",         "Meeting",     "Breakfast, Lunch or Dinner engagement",
        "Birthday", "Anniversary", "Call",
        "Party",    "Appointment", "Send",
        "See"};
    return index >= 1 && index <= 9 ? QString::fromLatin1(titles[index]) : QString();
}

QPixmap IconBar::iconPicture(int index, QSize size) {
    return itemIcon(index, size);
}

IconBar::IconBar(QWidget* client, HelpTip& tip) : Panel3D(client) {
    placeControl(this, controlRow("pnl_tools", {3930, 5700, 3255, 375}, hidden));
    static constexpr int lefts[] = {30, 390, 750, 1110, 1470, 1830, 2190, 2550, 2880};
    for (int i = 0; i < kToolIcons; ++i) {
        // 1..9 in the visible row, 10..18 below the panel's edge, 0 hidden.
        const int left = i == 0 ? 30 : lefts[(i - 1) % 9];
        const int top = i >= 1 && i <= 9 ? 30 : 480;
        QLabel* icon = makeControl<QLabel>(this, indexedName("img_tool", i), {left, top, 315, 285});
        icon->setFrameShape(QFrame::Box);
        icon->setScaledContents(true);
        icon->setPixmap(iconPicture(i, icon->contentsRect().size()));
        icon->setVisible(i != 0);
        img_tool[i] = icon;
        tip.attach(icon, iconTitle(i), kTitleLeft, kTitleTop, Qt::AlignCenter);
    }
}

} // namespace td
