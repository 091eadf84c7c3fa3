// The To Do window's date strip (ssp_toDoOptions): the date label, the Day,
// Month and Year sliders with their captions and arrows, "Today" and help.
#pragma once

#include <array>

#include "platform/widgets/panel3d.h"

class QScrollBar;

namespace td {

class Button3D;
class CaptionShape;

class ToDoDateStrip : public Panel3D {
    Q_OBJECT
public:
    explicit ToDoDateStrip(QWidget* parent);

    // Sets one slider without its change reaching the window.
    static void setQuietly(QScrollBar* slider, int value);
    // The day slider's maximum; a larger day is clamped without a change
    // reaching the window. Returns the day the slider then shows.
    int setDayMaximum(int days);

    CaptionShape* fxs_today = nullptr;
    QScrollBar* hsc_toDoDay = nullptr;
    QScrollBar* hsc_toDoMonth = nullptr;
    QScrollBar* hsc_toDoYear = nullptr;
    std::array<CaptionShape*, 3> fxs_title{};
    std::array<CaptionShape*, 6> fxs_arrow{};
    Button3D* ssc_button = nullptr;
    Button3D* ssc_help = nullptr;
};

// The sliders' hint for a caption or arrow: arrows 0 and 1 belong to the day,
// 2 and 3 to the month, 4 and 5 to the year.
const char* sliderHint(int title);

} // namespace td
