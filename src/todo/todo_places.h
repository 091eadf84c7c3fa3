// The To Do window's 31 places in their two columns (ssp_toDo(0) with places
// 1..15, ssp_toDo(1) with 16..31): per place the check box chb_toDo(i), the
// item's text box fxs_toDo(i) and the drag arrow img_toDoDrag(i).
#pragma once

#include <QString>
#include <array>

#include "todo/todo_list.h"

class QCheckBox;
class QLabel;
class QObject;
class QWidget;

namespace td {

class CaptionShape;
class Panel3D;

class ToDoPlaces {
public:
    // Builds both columns in the window.
    explicit ToDoPlaces(QWidget* window);

    // Shows the item texts and check marks of the list; no control reports a
    // change for it.
    void show(const ToDoList& list);
    void showPlace(int place, const ToDoPlace& item);

    // The place of a control of a row (check box, text box, drag arrow), 0 for none.
    int placeOf(const QObject* control) const;

    Panel3D* column(int k) const { return ssp_toDo[k]; }
    QCheckBox* check(int place) const { return chb_toDo[place]; }
    CaptionShape* text(int place) const { return fxs_toDo[place]; }
    QLabel* drag(int place) const { return img_toDoDrag[place]; }

    void setChecksEnabled(bool on);
    void setDragsEnabled(bool on);

private:
    // What assistive technology hears of the place holding text.
    void tellPlace(int place, const QString& text);

    std::array<Panel3D*, 2> ssp_toDo{};
    // Index 0 unused: the places are 1..31.
    std::array<QCheckBox*, kToDoPlaces + 1> chb_toDo{};
    std::array<CaptionShape*, kToDoPlaces + 1> fxs_toDo{};
    std::array<QLabel*, kToDoPlaces + 1> img_toDoDrag{};
};

// What a one-line text box shows of an item: its start, line breaks as blanks.
QString oneLineCaption(const QString& text);

} // namespace td
