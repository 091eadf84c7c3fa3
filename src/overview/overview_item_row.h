// One row of the day overview: start and end time, icon, alarm picture and
// note of one item, with the lines between the columns.
#pragma once

#include "overview/overview_rules.h"
#include "platform/widgets/panel3d.h"

class QLabel;
class QPlainTextEdit;

namespace td {

class PictureViewer;

class OverviewItemRow : public Panel3D {
    Q_OBJECT
public:
    // Row index of ssp_overviewItem(index).
    OverviewItemRow(QWidget* parent, int index);

    // Empties the row and puts the item into it; the note goes into its box
    // when the row is shown, so that it is laid out once, at the box's size.
    void showItem(const OverviewRow& row);
    // The row's height and pictures for one of the two layouts (twips).
    void applyLayout(const OverviewLayout& layout);
    // The row's width and its note box's, in twips.
    void setWidths(int rowTwips, int noteTwips);

    QLabel* fxs_startTime = nullptr;
    QLabel* fxs_endTime = nullptr;
    PictureViewer* img_action1 = nullptr; // the icon
    PictureViewer* Image1 = nullptr;      // the alarm picture
    QPlainTextEdit* txt_Oitem = nullptr;  // the note

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showNote();
    // What a screen reader hears for the row: its times and its note.
    QString spokenRow() const;

    void placePicture(PictureViewer* viewer, int left, bool stretch);

    int index_;
    bool stretch_ = true;
    QString note_; // the note its box shows once the row is shown
    int icon_ = 0; // the item's icon, 0 for none
    bool alarmOn_ = false;
    bool notePending_ = false; // note_ is not in the box yet
};

} // namespace td
