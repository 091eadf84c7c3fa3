/*
 * Lays out a raised panel of captions, a read-only biography, two buttons and a check box, and
 * keeps the box in step with one setting. The constructor builds it hidden and wires the controls;
 * showPanel and hidePanel then only change its visibility, so the same widgets serve each opening.
 * The collage button does nothing here but emit collageWanted, leaving the opening to whoever is
 * connected. The settings block is held by reference and written from the box's handler, so it
 * must outlive the panel.
 */
#include "pictures/vey_panel.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "pictures/vey_pictures.h"
#include "platform/native_text.h"
#include "platform/widgets/caption_shape.h"
#include "platform/widgets/controls3d.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/window_kit.h"
#include "settings/settings.h"

namespace td {

VeyPanel::VeyPanel(QWidget* client, SettingsBlock& settings)
    : Panel3D(client), settings_(settings) {
    // Over the lower left of the calendar: the weekday header and the grid.
    placeControl(this, controlRow("ssp_vey", {30, 3495, 3855, 2985}, hidden));
    setBevel(Bevel::raised);

    fxs_vey[0] = makeControl<CaptionShape>(this, indexedName("fxs_vey", 0), {120, 90, 3195, 300},
                                           "Pictures courtesy of ", Face{9});
    fxs_vey[1] = makeControl<CaptionShape>(this, indexedName("fxs_vey", 1), {120, 420, 3615, 420},
                                           "Water Colors by Vey", Face{14, true});
    fxs_vey[2] = makeControl<CaptionShape>(this, indexedName("fxs_vey", 2), {120, 870, 3615, 300},
                                           QString::fromLatin1(kVeyTelephone), Face{9, true});
    fxs_vey[0]->setFillColor(qbColor(7));
    fxs_vey[1]->setFillColor(QColor(0, 0, 128));
    fxs_vey[1]->setTextColor(qbColor(14));
    fxs_vey[2]->setFillColor(qbColor(7));

    Text1 = makeControl<QPlainTextEdit>(this, "Text1", {120, 1230, 3615, 960}, Face{8.25});
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Read-only stops typing, but setPlainText below still fills the box.
    Text1->setReadOnly(true);
    // Scrolled with the mouse, never edited: it takes no focus.
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setPlainText(ansiText(veyBiographyText()));

    // Two blanks before "pictures": the program's own caption.
    Command5 = makeControl<Button3D>(this, "Command5", {120, 2265, 2400, 345},
                                     "Vey's  pictures collage", Face{8.25});
    ssc_showVey =
        makeControl<QCheckBox>(this, "ssc_showVey", {120, 2670, 0, 255},
                               "Show this panel only from the Options menu", Face{8}, Room{3615});
    Command3 = makeControl<Button3D>(this, "Command3", {3420, 90, 315, 285}, "X", Face{8.25, true});

    connect(Command3, &QPushButton::clicked, this, &VeyPanel::hidePanel);
    connect(Command5, &QPushButton::clicked, this, &VeyPanel::collageWanted);
    // The setting holds -1 for ticked and 0 for unticked; showPanel compares with exactly -1, so
    // the two must change together.
    connect(ssc_showVey, &QCheckBox::toggled, this,
            [this](bool ticked) { settings_.veyPanel = ticked ? -1 : 0; });
}

void VeyPanel::showPanel() {
    raise();
    show();
    {
        // Without the blocker, setChecked could emit toggled and write the setting back. With the
        // box ticked and a stored value of 1, unticking it here would turn that 1 into 0.
        const QSignalBlocker quiet(ssc_showVey);
        ssc_showVey->setChecked(settings_.veyPanel == -1);
    }
}

void VeyPanel::hidePanel() {
    hide();
}

} // namespace td
