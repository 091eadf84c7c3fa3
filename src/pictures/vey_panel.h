// The watercolour panel on the calendar window: who painted the supplied
// pictures, how to reach her, and the way to the collage.
#pragma once

#include <array>

#include "platform/widgets/panel3d.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace td {

class CaptionShape;
struct SettingsBlock;

class VeyPanel : public Panel3D {
    Q_OBJECT
public:
    VeyPanel(QWidget* client, SettingsBlock& settings);

    // Show panel: its box ticked when it opens only from the menu.
    void showPanel();
    // "X", and the pointer over other parts of the calendar.
    void hidePanel();

    std::array<CaptionShape*, 3> fxs_vey{};
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command5 = nullptr;
    QCheckBox* ssc_showVey = nullptr;
    QPushButton* Command3 = nullptr;

signals:
    // "Vey's  pictures collage".
    void collageWanted();

private:
    SettingsBlock& settings_;
};

} // namespace td
