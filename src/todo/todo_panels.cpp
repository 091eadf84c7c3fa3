// The To Do window's on-demand panels.
#include "todo/todo_panels.h"

#include "platform/widgets/controls3d.h"
#include "platform/widgets/window_kit.h"
#include "todo/todo_input_box.h"

namespace td {

const std::array<const char*, 5> kToDoOptionCaptions{
    "Move this ENTIRE To Do List to the day you next start your computer, and OVER WRITE any "
    "items in that days list that may already exist.",
    "Move this ENTIRE To Do List to the day you next start your computer, and KEEP any items in "
    "that days list that may already exist.",
    "Move only UNCHECKED items in this To Do List to the day you next start your computer, and "
    "OVER WRITE any items in that days list that may already exist.",
    "Move only UNCHECKED items in this To Do List to the day you next start your computer, and "
    "KEEP any items in that days list that may already exist.",
    "DON'T Move any items in this To Do List to the day you next start your computer."};

ToDoEditDeletePanel::ToDoEditDeletePanel(QWidget* window) : Panel3D(window) {
    placeControl(this, controlRow("ssp_editDelete", {0, 0, 3765, 1245}, hidden));
    ssc_editDelete[0] =
        makeControl<Button3D>(this, "ssc_editDelete(0)", {120, 105, 3525, 315}, "Edit this Item");
    ssc_editDelete[1] =
        makeControl<Button3D>(this, "ssc_editDelete(1)", {120, 480, 3525, 315}, "Delete this Item");
    ssc_close = makeControl<Button3D>(this, "ssc_close", {120, 855, 3525, 285}, "Cancel");
}

ToDoFullTextPanel::ToDoFullTextPanel(QWidget* window) : Panel3D(window) {
    placeControl(this, controlRow("ssp_fullText", {0, 0, 3675, 1185}, hidden));
    setBevel(Bevel::inset);
    txt_fullText = makeControl<ToDoInputBox>(this, "txt_fullText", {60, 60, 3555, 1065});
    txt_fullText->setFrameShape(QFrame::NoFrame);
    txt_fullText->setMouseTracking(true);
    txt_fullText->setAccessibleName(QStringLiteral("The whole item"));
}

ToDoListOptionsPanel::ToDoListOptionsPanel(QWidget* window) : Panel3D(window) {
    placeControl(this, controlRow("ssp_toDoListOptions", {1440, 0, 7515, 5925}, hidden));
    setMouseTracking(true);
    for (int k = 0; k < 5; ++k) {
        opt_toDoListOptions[k] = makeControl<WrappedOption>(
            this, indexedName("opt_toDoListOptions", k), {150, 150 + 960 * k, 7215, 840});
        opt_toDoListOptions[k]->setMouseTracking(true);
    }
    ssc_toDoOptionsExit =
        makeControl<Button3D>(this, "ssc_toDoOptionsExit", {3090, 5070, 1335, 525}, "Exit");
}

void ToDoListOptionsPanel::showOption(int option) {
    for (int k = 0; k < 5; ++k)
        opt_toDoListOptions[k]->setText(QString::fromLatin1(kToDoOptionCaptions[k]));
    // Radio buttons of one parent exclude each other; none is chosen for a
    // number outside the five.
    for (Option3D* o : opt_toDoListOptions)
        o->setAutoExclusive(false);
    for (int k = 0; k < 5; ++k)
        opt_toDoListOptions[k]->setChecked(k == option);
    for (Option3D* o : opt_toDoListOptions)
        o->setAutoExclusive(true);
}

} // namespace td
