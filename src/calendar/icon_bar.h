// The icon bar pnl_tools under the schedule panel: the pictures img_tool(1..9)
// the user gives an item as a visual reminder (icons 10..18 stand in a second
// row out of sight; icon 0 stands for no icon), each with its title on a
// right-button press. From the keyboard, the icons of the visible row are
// chosen with the arrows and Enter.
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

    // The keyboard goes to icon current (the first one when current is none
    // of the visible row): Left and Right move it, Home and End to the ends,
    // Enter or Space choose it, Escape leaves. False when the bar is not up.
    bool beginChoosing(int current);
    // The icon that has the keyboard; 0 while none has.
    int keyboardIcon() const;

signals:
    void iconChosen(int icon);
    void choosingLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, kToolIcons> img_tool{};
};

// "Meeting" .. "See" for icons 1..9; empty for the others.
QString iconTitle(int index);

} // namespace td
