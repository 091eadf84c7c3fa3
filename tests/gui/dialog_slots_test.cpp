// The calendar's dialogs in the hub's slots: the help topic each road sets,
// the help window brought forward rather than loaded again, and each dialog
// unloaded once it has closed.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/dialog_slots.h"
#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "help/help_texts.h"
#include "platform/native_text.h"
#include "state/app_state.h"
#include "support/gui_support.h"
#include "support/program_folder.h"

using namespace td;

namespace {

// The calendar's dialogs and the calendar itself plugged, and the calendar
// shown and active; null when it did not load or never became active.
frm_calendarMain* showCalendar(WindowHub& hub, AppState& state) {
    plugCalendarDialogs(hub, state);
    hub.calendar.plug([&state] { return std::make_unique<frm_calendarMain>(state); });
    frm_calendarMain* calendar = hub.calendar.load();
    if (!calendar)
        return nullptr;
    calendar->show();
    return QTest::qWaitForWindowActive(calendar) ? calendar : nullptr;
}

} // namespace

class DialogSlotsTest : public QObject {
    Q_OBJECT
private slots:
    void helpKeepsItsTopicUntilClosed();
    void eachDialogLeavesItsSlotWhenClosed();
    void dialogsGiveTheCalendarTheFocusBack();
    void f1AsksForTheKeysPage();
};

void DialogSlotsTest::helpKeepsItsTopicUntilClosed() {
    tdtest::ProgramFolder folder;
    AppState& state = folder.state;
    WindowHub hub(state);
    plugCalendarDialogs(hub, state);

    // The calendar's help, then the To Do window's while it is up.
    hub.openFromCalendar(CalendarWindow::help);
    QWidget* help = hub.help.get();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), QStringLiteral("Help for Scheduler"));
    hub.showHelp(kHelpForToDo, true);
    QCOMPARE(hub.help.get(), help);
    QCOMPARE(help->windowTitle(), QStringLiteral("Help for Scheduler"));

    // Closed, then asked for by the To Do window: its own topic.
    help->close();
    QTRY_VERIFY(!hub.help.loaded());
    hub.showHelp(kHelpForToDo, true);
    QVERIFY(hub.help.get());
    QCOMPARE(hub.help.get()->windowTitle(), QStringLiteral("Help for To Do List"));
    // The calendar's help button while it is up brings it forward only.
    hub.openFromCalendar(CalendarWindow::help);
    QCOMPARE(hub.help.get()->windowTitle(), QStringLiteral("Help for To Do List"));
    hub.help.get()->close();
    QTRY_VERIFY(!hub.help.loaded());
    hub.openFromCalendar(CalendarWindow::help);
    QCOMPARE(hub.help.get()->windowTitle(), QStringLiteral("Help for Scheduler"));
}

void DialogSlotsTest::eachDialogLeavesItsSlotWhenClosed() {
    tdtest::ProgramFolder folder;
    AppState& state = folder.state;
    WindowHub hub(state);
    plugCalendarDialogs(hub, state);
    const struct {
        CalendarWindow window;
        WindowSlot<QWidget>* slot;
        const char* name;
    } dialogs[] = {{CalendarWindow::about, &hub.about, "frm_about"},
                   {CalendarWindow::alarmSounds, &hub.alarmSounds, "frm_alarmSounds"},
                   {CalendarWindow::archives, &hub.archives, "frm_archives"},
                   {CalendarWindow::specialEvents, &hub.specialEvents, "frm_specialEvents"}};
    for (const auto& d : dialogs) {
        hub.openFromCalendar(d.window);
        QWidget* opened = d.slot->get();
        QVERIFY2(opened, d.name);
        QCOMPARE(opened->objectName(), QString::fromLatin1(d.name));
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->windowModality(), Qt::ApplicationModal);
        opened->close();
        QTRY_VERIFY2(!d.slot->loaded(), d.name);
    }
    // Closing the special events saved both lists.
    QVERIFY(QFile::exists(folder.file("holidays.dta")));
    QVERIFY(QFile::exists(folder.file("specialE.dta")));
}

void DialogSlotsTest::dialogsGiveTheCalendarTheFocusBack() {
    // Opened from a shown calendar, each dialog of its menus hands it the
    // focus back when it closes; about, the alarm sounds and the archives are
    // the calendar's own for the window manager.
    tdtest::ProgramFolder folder;
    AppState& state = folder.state;
    WindowHub hub(state);
    frm_calendarMain* calendar = showCalendar(hub, state);
    QVERIFY(calendar);
    const struct {
        CalendarWindow window;
        WindowSlot<QWidget>* slot;
        bool owned;
    } dialogs[] = {{CalendarWindow::about, &hub.about, true},
                   {CalendarWindow::alarmSounds, &hub.alarmSounds, true},
                   {CalendarWindow::archives, &hub.archives, true},
                   {CalendarWindow::specialEvents, &hub.specialEvents, false}};
    for (const auto& d : dialogs) {
        hub.openFromCalendar(d.window);
        QWidget* opened = d.slot->get();
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowActive(opened));
        QCOMPARE(opened->windowHandle()->transientParent() == calendar->windowHandle(), d.owned);
        const QString name = opened->objectName();
        opened->close();
        QTRY_VERIFY(!d.slot->loaded());
        // The special events hide the calendar while they are up and show it again.
        QTRY_VERIFY(calendar->isVisible());
        QTRY_VERIFY2(calendar->isActiveWindow(), qPrintable(name));
    }
}

void DialogSlotsTest::f1AsksForTheKeysPage() {
    tdtest::ProgramFolder folder;
    AppState& state = folder.state;
    WindowHub hub(state);
    frm_calendarMain* calendar = showCalendar(hub, state);
    QVERIFY(calendar);
    QSignalSpy asked(calendar, &frm_calendarMain::windowRequested);
    tdtest::pressKeys(calendar, {{Qt::Key_F1}});
    QCOMPARE(asked.count(), 1);
    const auto which = asked.at(0).at(0).value<CalendarWindow>();
    QVERIFY(which == CalendarWindow::keysHelp);
    hub.openFromCalendar(which);
    QVERIFY(hub.help.get());
    QCOMPARE(hub.help.get()->windowTitle(), QStringLiteral("Keys"));
    QCOMPARE(state.helpTopic, kHelpForKeys);
    // The help button still opens the scheduler's help.
    hub.help.get()->close();
    QTRY_VERIFY(!hub.help.loaded());
    hub.openFromCalendar(CalendarWindow::help);
    QCOMPARE(hub.help.get()->windowTitle(), QStringLiteral("Help for Scheduler"));
}

QTEST_MAIN(DialogSlotsTest)
#include "dialog_slots_test.moc"
