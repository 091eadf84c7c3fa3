// The calendar window beside the toolkit's floor, printed as ratios of one
// run; it decides nothing:
//   - a month change (grid fill, day load, panel fill) beside a bare repaint
//     of the window (goal: no more than two repaints);
//   - opening the calendar from the quick menu's "Scheduler" to its first
//     complete paint beside showing a bare window of the same size, each
//     until the desktop has exposed it and it is painted whole
//     (goal: at most 1.5 times);
//   - the resident RSS after the calendar was opened and closed with "Done"
//     beside the RSS before it was opened (goal: within 2 MB), split into
//     private pages and pages of mapped files, and again after many openings.
// Usage: bench_calendar [--without-pictures] [--paints | --month-changes] (--paints: how many
// times each control is painted at one opening and at a month change, instead of the figures;
// --month-changes: only many month changes in the open window, for a profiler; run offscreen by
// run_calendar_bench.sh; with QT_QPA_PLATFORM=xcb under a desktop with its window manager, the
// opening includes the desktop's own work, as the user sees it).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alarms/frm_alarm.h"
#include "app/app_paths.h"
#include "app/window_hub.h"
#include "calendar/frm_calendarMain.h"
#include "calendar/schedule_panel.h"
#include "data_folder.h"
#include "model/dates.h"
#include "pictures/calendar_picture_area.h"
#include "platform/clock.h"
#include "platform/resident_memory.h"
#include "platform/resident_style.h"
#include "state/app_state.h"
#include "state/folders.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "window_bench_support.h"

namespace {

constexpr int kRuns = 25;
constexpr int kItems = 10; // each day of the months shown: ten items
constexpr int kNoteLength = 120;

using tdbench::median;
using tdbench::seconds;

// The resident memory of this process in kB: all of it, the private part
// (heap and other anonymous pages) and the pages of mapped files (program and
// library code, fonts), which are shared and which the system drops first.
struct Resident {
    long all = -1;
    long anon = -1;
    long file = -1;
};

Resident resident() {
    const std::vector<long> kb = tdbench::statusKb({"VmRSS", "RssAnon", "RssFile"});
    return {kb[0], kb[1], kb[2]};
}

void printResident(const char* what, const Resident& after, const Resident& before,
                   const char* goal) {
    std::printf("%-52s %+9ld kB%s\n", what, after.all - before.all, goal);
    std::printf("%-52s %+9ld kB\n", "  of it private (RssAnon)", after.anon - before.anon);
    std::printf("%-52s %+9ld kB\n", "  of it mapped files (RssFile)", after.file - before.file);
}

// Lets the events run until nothing is left, as the idle program does.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the window is on the screen and painted whole: the desktop has
// exposed it (the toolkit paints every control on that exposure) and the
// updates asked for meanwhile are painted too.
void waitUntilPainted(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
}

// "Scheduler" to the first complete paint: the window loaded, shown, become
// active with its panels up, and painted whole.
td::frm_calendarMain* openCalendar(td::WindowHub& hub) {
    hub.chooseScheduler();
    td::frm_calendarMain* window = hub.calendar.get();
    while (!window->schedulePanel().isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    waitUntilPainted(*window);
    return window;
}

// One opening out of line, so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --toggle-collect='*openOnceCounted*').
[[gnu::noinline]] void openOnceCounted(td::WindowHub& hub) {
    (void)openCalendar(hub);
}

// Month changes in the open window, each painted as the event loop paints it,
// out of line for a profiler (--toggle-collect='*monthChangesCounted*').
[[gnu::noinline]] void monthChangesCounted(QScrollBar& bar, int count) {
    for (int i = 0; i < count; ++i) {
        bar.setValue(bar.value() == 6 ? 5 : 6);
        QCoreApplication::processEvents();
    }
}

// What painting each control of the window costs, its own paint alone (no
// background, no children), the dearest first.
void printPaintCosts(QWidget& window) {
    std::vector<std::pair<double, std::string>> rows;
    double all = 0;
    QImage image(window.size() * window.devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(window.devicePixelRatio());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        constexpr int kPaints = 40;
        const double cost =
            seconds([&] {
                for (int i = 0; i < kPaints; ++i) {
                    QPainter painter(&image);
                    w->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
                }
            }) /
            kPaints;
        all += cost;
        rows.emplace_back(cost, w->objectName().isEmpty()
                                    ? std::string("(") + w->metaObject()->className() + ")"
                                    : w->objectName().toStdString());
    }
    std::sort(rows.rbegin(), rows.rend());
    std::printf("own paint of each shown control, %zu controls, %.3f ms in all:\n", rows.size(),
                all * 1e3);
    for (std::size_t i = 0; i < rows.size() && i < 30; ++i)
        std::printf("  %8.3f ms  %s\n", rows[i].first * 1e3, rows[i].second.c_str());
}

void printRatio(const char* what, double value, double bare, const char* unit, double goal) {
    std::printf("%-52s %9.3f ms  %6.2f x %s (goal %.1f)\n", what, value * 1e3, value / bare, unit,
                goal);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    td::keepLargeBuffersApart(); // as the program does
    QApplication app(argc, argv);
    td::useResidentStyle(); // as the program does
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    td::AppState state;
    // The data folder with the shipped files, as the program lays it out.
    td::prepareAppFolder(folder.path(), {QStringLiteral(TD_RUNTIME_DIR)});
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
    // The calendar as the program makes it, with its picture area, unless
    // asked for without it.
    const auto option = [argc, argv](const char* name) {
        return std::find(argv + 1, argv + argc, std::string(name)) != argv + argc;
    };
    const bool withPictures = !option("--without-pictures");
    hub.calendar.plug([&state, withPictures] {
        auto window = std::make_unique<td::frm_calendarMain>(state);
        if (withPictures)
            window->setPictures(
                new td::CalendarPictureArea(state, window->pictureHolder(), window->clientArea()));
        return window;
    });
    hub.loadForm1();
    hub.loadAlarmWindow();
    settle();
    const Resident before = resident();

    if (option("--paints")) {
        // One opening after a first one and a month change in it, their
        // paints counted by control.
        hub.closeCalendar();
        (void)openCalendar(hub);
        hub.closeCalendar();
        settle();
        {
            tdbench::PaintCounter counter;
            openOnceCounted(hub);
            counter.print();
        }
        // Then a month change in the open window, as a click on the bar's arrow.
        auto* bar = hub.calendar.get()->findChild<QScrollBar*>(QStringLiteral("hsc_monthChange"));
        {
            tdbench::PaintCounter counter;
            bar->setValue(bar->value() % 12 + 1);
            settle();
            std::printf("the month change:\n");
            counter.print(true);
        }
        hub.closeCalendar();
        settle();
        return 0;
    }

    if (option("--month-changes")) {
        // Only month changes, many, for a profiler.
        td::frm_calendarMain* window = openCalendar(hub);
        auto* bar = window->findChild<QScrollBar*>(QStringLiteral("hsc_monthChange"));
        const double all = seconds([&] { monthChangesCounted(*bar, 400); });
        std::printf("400 month changes, each painted: %.3f ms each\n", all / 400 * 1e3);
        printPaintCosts(*window);
        hub.closeCalendar();
        settle();
        return 0;
    }

    // Opening beside a bare window of the same size.
    std::vector<double> open, bareOpen, openCpu, bareCpu;
    QSize size;
    Resident afterFirst;
    for (int run = 0; run < kRuns; ++run) {
        td::frm_calendarMain* window = nullptr;
        double cpu = 0;
        open.push_back(
            seconds([&] { cpu = tdbench::cpuSeconds([&] { window = openCalendar(hub); }); }));
        openCpu.push_back(cpu);
        size = window->size();
        hub.closeCalendar();
        settle();
        if (run == 0)
            afterFirst = resident();
        bareOpen.push_back(seconds([&] {
            cpu = tdbench::cpuSeconds([&] {
                QWidget bare;
                bare.resize(size);
                bare.show();
                waitUntilPainted(bare);
            });
        }));
        bareCpu.push_back(cpu);
        settle();
    }
    const Resident afterAll = resident();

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

    std::printf("calendar window%s, median of %d runs (%s)\n",
                withPictures ? "" : " without its picture area", kRuns,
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
    // Each opening beside the bare window shown right after it: a busy
    // machine slows both of a pair alike.
    std::vector<double> paired;
    for (std::size_t run = 0; run < open.size(); ++run)
        paired.push_back(open[run] / bareOpen[run]);
    std::printf("%-52s %9s     %6.2f x bare window (goal 1.5)\n", "  the median of the pairs", "",
                median(paired));
    std::printf("%-52s %9.3f ms  beside %.3f ms of the bare window\n",
                "  of it the program's own processor time", median(openCpu) * 1e3,
                median(bareCpu) * 1e3);
    std::printf("%-52s %9ld kB\n", "resident RSS before the calendar", before.all);
    printResident("after it was opened and closed with Done", afterFirst, before,
                  " (goal within 2048)");
    const std::string many = "after " + std::to_string(kRuns) + " openings and Done";
    printResident(many.c_str(), afterAll, before, "");
    return 0;
}
