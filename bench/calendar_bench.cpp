// The calendar window beside the toolkit's floor, printed as ratios of one
// run; it decides nothing:
//   - a month change (grid fill, day load, panel fill) beside a bare repaint
//     of the window (goal: no more than two repaints);
//   - opening the calendar from the quick menu's "Scheduler" to its first
//     complete paint beside showing a bare window of the same size
//     (goal: at most 1.5 times);
//   - the resident RSS after the calendar was opened and closed with "Done"
//     beside the RSS before it was opened (goal: within 2 MB).
// Usage: bench_calendar (run offscreen by run_calendar_bench.sh).
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alarms/frm_alarm.h"
#include "app/app_state.h"
#include "app/folders.h"
#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "data_folder.h"
#include "model/dates.h"
#include "platform/clock.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "window_bench_support.h"

namespace {

constexpr int kRuns = 15;
constexpr int kItems = 10; // each day of the months shown: ten items
constexpr int kNoteLength = 120;

using tdbench::median;
using tdbench::seconds;

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the events run until nothing is left, as the idle program does.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Scheduler" to the first complete paint: the window loaded, shown, become
// active with its panels up, and painted whole.
td::frm_calendarMain* openCalendar(td::WindowHub& hub) {
    hub.chooseScheduler();
    td::frm_calendarMain* window = hub.calendar.get();
    while (!window->schedulePanel().isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
    (void)window->grab();
    return window;
}

void printRatio(const char* what, double value, double bare, const char* unit, double goal) {
    std::printf("%-52s %9.3f ms  %6.2f x %s (goal %.1f)\n", what, value * 1e3, value / bare, unit,
                goal);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    td::AppState state;
    state.folders = td::foldersFor(folder.path().toStdString());
    td::makeFolders(state.folders.dataPath);
    state.settings.nowWhat = -1; // the guidance panel stays away
    const QDate day(2030, 5, 14);
    tdbench::FixedClock clock(day, QTime(10, 0));
    // Every day of the months the bench moves through has its schedule.
    std::string schedule;
    for (int slot = 0; slot < kItems; ++slot)
        schedule += td::encodeScheduleRecord(tdbench::makeItem(slot, kNoteLength));
    for (int date = td::dateSerial(2030, 1, 1); date < td::dateSerial(2031, 1, 1); ++date)
        tdbench::writePlain(td::dayFilePath(state.folders.dataPath, date), schedule);

    // The resident program: the tray window and the alarm window loaded.
    td::WindowHub hub(state);
    hub.calendar.plug([&state] { return std::make_unique<td::frm_calendarMain>(state); });
    hub.loadForm1();
    hub.loadAlarmWindow();
    settle();
    const long rssBefore = rssKb();

    // Opening beside a bare window of the same size.
    std::vector<double> open, bareOpen;
    QSize size;
    long rssAfterFirst = -1;
    for (int run = 0; run < kRuns; ++run) {
        td::frm_calendarMain* window = nullptr;
        open.push_back(seconds([&] { window = openCalendar(hub); }));
        size = window->size();
        hub.closeCalendar();
        settle();
        if (run == 0)
            rssAfterFirst = rssKb();
        bareOpen.push_back(seconds([&] {
            QWidget bare;
            bare.resize(size);
            bare.show();
            QCoreApplication::processEvents();
            (void)bare.grab();
        }));
        settle();
    }
    const long rssAfterAll = rssKb();

    // A month change beside a bare repaint, in the open window.
    td::frm_calendarMain* window = openCalendar(hub);
    auto* monthBar = window->findChild<QScrollBar*>(QStringLiteral("hsc_monthChange"));
    if (!monthBar) {
        std::fprintf(stderr, "the calendar has no month bar\n");
        return 1;
    }
    std::vector<double> change, changePainted, repaint;
    for (int run = 0; run < kRuns; ++run) {
        const int month = run % 2 == 0 ? 6 : 5;
        repaint.push_back(seconds([&] { (void)window->grab(); }));
        change.push_back(seconds([&] { monthBar->setValue(month); }));
        changePainted.push_back(seconds([&] {
            monthBar->setValue(month == 6 ? 7 : 4);
            (void)window->grab();
        }));
    }
    if (window->shownDay().schedule().lastRow != kItems) {
        std::fprintf(stderr, "the month change did not load the day\n");
        return 1;
    }
    hub.closeCalendar();
    settle();

    std::printf("calendar window, median of %d runs (%s)\n", kRuns,
                qPrintable(QGuiApplication::platformName()));
    const double bare = median(repaint);
    std::printf("%-52s %9.3f ms\n", "bare repaint of the window (grab)", bare * 1e3);
    printRatio("month change (grid fill + day load + panel fill)", median(change), bare, "repaint",
               2.0);
    printRatio("month change and its repaint", median(changePainted), bare, "repaint", 3.0);
    const double bareShow = median(bareOpen);
    std::printf("%-52s %9.3f ms\n", "bare window of the same size shown and painted",
                bareShow * 1e3);
    printRatio("Scheduler to the calendar's first complete paint", median(open), bareShow,
               "bare window", 1.5);
    std::printf("%-52s %9ld kB\n", "resident RSS before the calendar", rssBefore);
    std::printf("%-52s %+9ld kB (goal within 2048)\n", "after it was opened and closed with Done",
                rssAfterFirst - rssBefore);
    std::printf("%-52s %+9ld kB\n", "after 15 openings and Done", rssAfterAll - rssBefore);
    return 0;
}
