// The calendar's navigation panel pnl_controls: the "Return To:" shape, and
// the month and year scroll bars with their captions and the labels that
// show the month's short name and the year.
#pragma once

#include <QString>
#include <array>

#include "platform/widgets/panel3d.h"

class QLabel;
class QScrollBar;

namespace td {

class CaptionShape;

inline constexpr int kReturnColour = 14; // the "Return To:" shape at rest

class NavigationPanel : public Panel3D {
    Q_OBJECT
public:
    explicit NavigationPanel(QWidget* client);

    CaptionShape* fxs_buttons = nullptr;
    CaptionShape* fxs_monthChange = nullptr;
    QScrollBar* hsc_monthChange = nullptr;
    CaptionShape* fxs_yearChange = nullptr;
    QScrollBar* hsc_yearChange = nullptr;
    std::array<QLabel*, 2> fxs_showYearMonth{}; // 0: "Dec", 1: "2026"

    // Colour number of the "Return To:" shape.
    void setReturnColour(int colourNumber);
};

} // namespace td
