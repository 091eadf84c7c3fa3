// The calendar's "Export to iCalendar..." and "Import iCalendar..." once the
// file is chosen: the day the calendar shows goes to its file first, so
// neither an edit of it nor what the import adds to it is lost, and an
// import waits while the To Do List holds a list it would write back.
#include <QtTest>

#include "calendar/ical_menu.h"
#include "calendar/shown_day.h"
#include "model/dates.h"
#include "platform/message_box.h"
#include "storage/day_file.h"
#include "support/gui_support.h"
#include "support/program_folder.h"

using namespace td;

namespace {

// Runs the import and the export with their file already chosen, and checks what they return, what
// reaches the day file and what the message box says. The message recorder is shared by all cases:
// init switches it on and queues one answer, the call under test uses that answer up, and cleanup
// switches it off and demands an empty queue. The calendar texts are dated on this one day, whose
// serial 45371 is also the name of its day file.
const int kDay = dateSerial(2024, 3, 20);

// The body is joined straight to the END line, so it must be made of whole components, the last
// one closed with its own CRLF.
QByteArray calendarWith(const char* body) {
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n") + body +
           "END:VCALENDAR\r\n";
}

ScheduleItem timedItem(const char* times, const char* note) {
    ScheduleItem item;
    item.itemTimesText = times;
    item.noteText = note;
    return item;
}

} // namespace

class IcalMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        recordShownMessages(true);
        clearShownMessages();
        // Each case shows one box; its answer is waiting.
        queueMessageAnswer(MsgAnswer::ok);
    }
    // An answer still queued means that no box came, so a case that never raised its box fails
    // here even when its own checks passed.
    void cleanup() {
        recordShownMessages(false);
        QCOMPARE(queuedMessageAnswers(), 0);
    }

    void importKeepsAnEditOfTheShownDayAndShowsWhatCame() {
        tdtest::ProgramFolder folder(true);
        ShownDay shown(folder.state.folders.dataPath, folder.state.unsavedDays);
        shown.load(kDay);
        // An item typed into the shown day, not saved yet.
        shown.schedule().items[0] = timedItem("09:00 AM", "Typed in");
        shown.schedule().lastRow = 1;
        QVERIFY(shown.edited());
        tdtest::writeBytes(folder.file("in.ics"),
                           calendarWith("BEGIN:VEVENT\r\nUID:m1\r\nDTSTART:20240320T073000\r\n"
                                        "SUMMARY:Imported\r\nEND:VEVENT\r\n"));

        QVERIFY(importICalendarFile(nullptr, folder.state, shown, folder.file("in.ics")));

        DaySchedule day;
        dataGet(day, folder.state.folders.dataPath, kDay);
        // Both items are in the file, the typed one that was only in memory and the imported one.
        // They stand in order of time: 07:30 AM in row 0, 09:00 AM in row 1, although the typed
        // item was there first.
        QCOMPARE(day.lastRow, 2);
        QCOMPARE(QString::fromStdString(day.items[0].itemTimesText), QString("07:30 AM"));
        QVERIFY(QString::fromStdString(day.items[1].noteText).startsWith("Typed in"));
        const QStringList shownTexts = shownMessages();
        // A failed QCOMPARE leaves the test function, so the index below is never used on an empty
        // list.
        QCOMPARE(shownTexts.size(), 1);
        QVERIFY2(shownTexts[0].startsWith("1 items were imported"), qPrintable(shownTexts[0]));
    }

    void importListsWhatItLeavesOut() {
        tdtest::ProgramFolder folder(true);
        ShownDay shown(folder.state.folders.dataPath, folder.state.unsavedDays);
        tdtest::writeBytes(folder.file("in.ics"),
                           calendarWith("BEGIN:VEVENT\r\nUID:w1\r\nDTSTART:20240320T073000\r\n"
                                        "RRULE:FREQ=WEEKLY\r\nSUMMARY:Gym\r\nEND:VEVENT\r\n"));
        // The file's one event repeats weekly. The call returns false, yet the box still comes and
        // gives the event's date, summary and the reason.
        QVERIFY(!importICalendarFile(nullptr, folder.state, shown, folder.file("in.ics")));
        const QStringList shownTexts = shownMessages();
        QCOMPARE(shownTexts.size(), 1);
        QVERIFY2(shownTexts[0].contains("Left out or changed:\n2024-03-20 \"Gym\": repeats"),
                 qPrintable(shownTexts[0]));
    }

    void importWaitsWhileTheToDoListIsOpen() {
        tdtest::ProgramFolder folder(true);
        ShownDay shown(folder.state.folders.dataPath, folder.state.unsavedDays);
        folder.state.toDo.toDoReady = true;
        tdtest::writeBytes(folder.file("in.ics"),
                           calendarWith("BEGIN:VTODO\r\nUID:t1\r\nDUE;VALUE=DATE:20240320\r\n"
                                        "SUMMARY:Milk\r\nEND:VTODO\r\n"));
        QVERIFY(!importICalendarFile(nullptr, folder.state, shown, folder.file("in.ics")));
        // The task is due on 20 March 2024, so its day would be 45371.dta. That no such file
        // exists shows that the import stopped before it wrote the day.
        QVERIFY(!QFile::exists(folder.file("data/45371.dta")));
        QCOMPARE(shownMessages(), QStringList{"Close the To Do List first, then import again."});
    }

    void exportHoldsTheShownDayAsShown() {
        tdtest::ProgramFolder folder(true);
        ShownDay shown(folder.state.folders.dataPath, folder.state.unsavedDays);
        shown.load(kDay);
        shown.schedule().items[0] = timedItem("10:15 AM", "Not yet saved");
        shown.schedule().lastRow = 1;
        exportToICalendarFile(nullptr, folder.state, shown, folder.file("out.ics"));
        const QByteArray text = tdtest::readBytes(folder.file("out.ics"));
        // The test itself saves nothing, so this text can only have come from the schedule in
        // memory.
        QVERIFY2(text.contains("SUMMARY:Not yet saved"), text.constData());
        // 10:15 AM on the shown day becomes 20240320T101500. The search starts at the colon, which
        // leaves the property name and its parameters open.
        QVERIFY(text.contains(":20240320T101500"));
        QCOMPARE(shownMessages().size(), 1);
        QVERIFY(shownMessages()[0].startsWith("1 items were exported"));
    }
};

QTEST_MAIN(IcalMenuTest)
#include "ical_menu_test.moc"
