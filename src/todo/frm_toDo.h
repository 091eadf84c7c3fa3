// The To Do window: the To Do list of one day, where the user chooses the day,
// types, edits, deletes, re-orders and checks off items, reads long items in
// full, deletes the whole list and chooses the carry-over option. Every change
// is saved at once; lists of past days are read-only.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "state/app_state.h"

class QTimer;

namespace td {

class BecomingActive;
class Button3D;
class DragHelper;
class Panel3D;
class ToDoDateStrip;
class ToDoEditDeletePanel;
class ToDoFullTextPanel;
class ToDoInputBox;
class ToDoListOptionsPanel;
class ToDoPlaces;
class WavePlayer;

// The prompt the input box shows until the user types (eight blanks in front).
inline constexpr const char* kToDoPrompt = "        Input To Do Items Here.";

class frm_toDo : public QWidget {
    Q_OBJECT
public:
    // Loading the window: centred, on today's date. It becomes active when shown.
    explicit frm_toDo(AppState& state, QWidget* parent = nullptr);
    ~frm_toDo() override;

    WavePlayer& player() { return *FXSnd1; }
    // The pointer-rest timer (100 ms); a test may stop it and tick by hand.
    QTimer& restTimer() { return *Timer1; }
    void restTick();
    bool listLocked() const { return listLocked_; }
    bool editing() const { return editing_; }
    // For the roads that end the program with the window open: the text in
    // the input box (an item under edit, or one typed and not yet added) goes
    // into the list as the down-arrow button would put it there, and the list
    // is saved. Nothing on screen changes.
    void saveOpenEdit();

signals:
    void calendarRequested();      // "Calendar": the small calendar
    void helpRequested(int topic); // the help button: help topic 4
    void helpCloseRequested();     // minimised or unloaded: the help window closes
    void shownDateChanged();       // the day, month or year of the list shown changed
    void closed();                 // "Exit" or the close box: the window may be unloaded

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    // Tab to the items and the sliders, Enter on an item, Escape.
    void connectKeys();
    void becomeActive();

    // The list.
    void loadList();
    void saveList();
    void showList();
    void applyEditingRules();
    bool isTodaysList() const;
    bool itemFits(int place) const;
    QString itemText(int place) const;

    // Window states: lock and unlock make the list read only or not, freeze
    // and thaw start and end an edit or a panel; each shows the state's
    // controls enabled (showWindowState).
    void lock();
    void unlock();
    void freeze();
    void thaw();
    void showWindowState();

    // The date.
    void onDayMoved(int day);
    void onMonthMoved(int month);
    void onYearMoved(int year);
    void onToday();
    void dateMoved();
    void showDateCaption();

    // Items.
    void onInputButton();
    void onAddButton();
    void onInputPressed();
    void onInputChanged();
    void onFullTextChanged();
    void onItemPressed(int place, Qt::MouseButton button);
    void onPointerOverItem(int place);
    void onEdit();
    void onDeleteItem();
    void onCancel();
    void onCheckClicked(int place, bool checked);
    void onDropped(QWidget* target, QWidget* source);
    void onDeleteList();
    void onListOptions();
    void onOptionChosen(int option);
    void onListOptionsExit();

    // Panels and hints.
    void placeBesideItem(QWidget* panel, int place, int inset);
    void showFullTextAtTop();
    void setFullText(const QString& text);
    void setHint(const QString& hint);
    void pointerOverControl(QObject* control);
    void pointerLeftItems();
    void play(const QString& sound);

    AppState& state_;
    ToDoState& toDo_;

    // Window state.
    bool settingToday_ = false;
    bool listLocked_ = false;
    bool frozen_ = false; // an edit or a panel is under way
    bool editing_ = false;
    int selectedPlace_ = 1;
    bool fullTextFocused_ = false;
    int hoverPlace_ = 0;
    int hoverTicks_ = 0;
    int lastHover_ = 0;
    int dismissedPlace_ = 0;

    // Becoming active.
    BecomingActive* activation_ = nullptr;
    bool inTick_ = false;
    bool syncingText_ = false;

    ToDoDateStrip* ssp_toDoOptions = nullptr;
    Panel3D* ssp_toDoButtons = nullptr;
    Button3D* ssc_toDoOptons = nullptr; // the program's own spelling of the name
    Button3D* ssc_calendar = nullptr;
    Button3D* ssc_delete = nullptr;
    Button3D* cmd_exit = nullptr;
    std::array<Button3D*, 2> ssc_ToDo{}; // "-->" and the down arrow that adds
    ToDoInputBox* txt_inputToDo = nullptr;
    std::unique_ptr<ToDoPlaces> places_;
    ToDoEditDeletePanel* ssp_editDelete = nullptr;
    ToDoFullTextPanel* ssp_fullText = nullptr;
    ToDoListOptionsPanel* ssp_toDoListOptions = nullptr;
    Panel3D* ssp_todoInfo = nullptr;
    QTimer* Timer1 = nullptr;
    WavePlayer* FXSnd1 = nullptr;
    DragHelper* drag_ = nullptr;
};

} // namespace td
