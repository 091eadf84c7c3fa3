// The To Do window's panels that open on demand: edit/delete (ssp_editDelete),
// the full text of an item (ssp_fullText) and the List Options
// (ssp_toDoListOptions) with the five carry-over options.
#pragma once

#include <array>

#include "platform/widgets/panel3d.h"

namespace td {

class Button3D;
class Option3D;
class ToDoInputBox;

class ToDoEditDeletePanel : public Panel3D {
    Q_OBJECT
public:
    explicit ToDoEditDeletePanel(QWidget* window);

    Button3D* ssc_close = nullptr;
    std::array<Button3D*, 2> ssc_editDelete{}; // "Edit this Item", "Delete this Item"
};

class ToDoFullTextPanel : public Panel3D {
    Q_OBJECT
public:
    explicit ToDoFullTextPanel(QWidget* window);

    ToDoInputBox* txt_fullText = nullptr;
};

class ToDoListOptionsPanel : public Panel3D {
    Q_OBJECT
public:
    explicit ToDoListOptionsPanel(QWidget* window);

    // Gives the options their captions and selects the one numbered option
    // (none for a number outside 0..4).
    void showOption(int option);

    Button3D* ssc_toDoOptionsExit = nullptr;
    std::array<Option3D*, 5> opt_toDoListOptions{};
};

// The captions of the five carry-over options, by option number. "days" lacks
// its apostrophe in the program's own texts, and is kept so.
extern const std::array<const char*, 5> kToDoOptionCaptions;

} // namespace td
