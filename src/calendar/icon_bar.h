// The icon bar pnl_tools under the schedule panel: the pictures img_tool(1..9)
// the user gives an item as a visual reminder (icons 10..18 stand in a second
// row out of sight; icon 0 stands for no icon), each with its title on a
// right-button press.
#pragma once

#include <QPixmap>
#include <array>

#include "platform/widgets/panel3d.h"

class QLabel;

namespace td {

class HelpTip;

inline constexpr int kToolIcons = 19; // img_tool(0..18)

class IconBar : public Panel3D {
    Q_OBJECT
public:
    IconBar(QWidget* client, HelpTip& tip);

    QLabel* tool(int index) const { return img_tool[index]; }
    // The picture of icon index for a square of the given size; none for 0.
    static QPixmap iconPicture(int index, QSize size);

private:
    std::array<QLabel*, kToolIcons> img_tool{};
};

// "Meeting" .. "See" for icons 1..9; empty for the others.
QString iconTitle(int index);

} // namespace td
