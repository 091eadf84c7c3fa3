// The day overview with a full day: opening the window for a day of 40 items,
// and switching its layouts with "Expand" and "Contract", each beside a bare
// repaint of the maximised window, printed as ratios of one run. It decides
// nothing. The opening is also put beside a bare window shown maximised the
// same way (goal: at most twice its time). The tenth of a second the day
// buttons wait after the window is left out: their timer is run at once.
// Usage: bench_overview [--paints] (--paints: how many times each control is
// painted and resized at one opening, instead of the figures; run offscreen by
// run_overview_bench.sh, or on the display QT_QPA_PLATFORM names).
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_folder.h"
#include "overview/frm_overview.h"
#include "platform/clock.h"
#include "state/app_state.h"
#include "state/folders.h"
#include "storage/day_file.h"
#include "storage/file_io.h"
#include "window_bench_support.h"

namespace {

constexpr int kRuns = 15;
constexpr int kItems = 40;
constexpr int kNoteLength = 150; // long enough to wrap in the expanded rows

using tdbench::median;
using tdbench::seconds;

// Until the window is on the screen and painted whole: the desktop has
// exposed it and the updates asked for meanwhile are painted too.
void waitUntilPainted(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
}

// Opens the overview as "Day at a Glance" does: the table for today, the
// window shown and active, its day buttons up and everything painted.
std::unique_ptr<td::frm_overview> openOverview(td::AppState& state) {
    td::loadOverviewTable(state.overviewTable, state.folders.dataPath, td::Clock::today());
    auto window = std::make_unique<td::frm_overview>(state, nullptr, std::nullopt, false);
    window->show();
    window->activateWindow();
    // Becoming active runs from the event loop and starts the timer.
    QTimer& timer = window->timer();
    while (!timer.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    timer.start(0);
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    waitUntilPainted(*window);
    return window;
}

// One opening out of line, so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --toggle-collect='*openOnceCounted*').
[[gnu::noinline]] std::unique_ptr<td::frm_overview> openOnceCounted(td::AppState& state) {
    return openOverview(state);
}

// A bare window shown maximised as the overview is, until painted whole.
void openBareMaximised() {
    QWidget bare;
    bare.setWindowState(Qt::WindowMaximized);
    bare.show();
    waitUntilPainted(bare);
}

void printFigure(const char* what, double value, double bare) {
    std::printf("%-44s %9.3f ms  %7.1f x repaint\n", what, value * 1e3, value / bare);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    td::AppState state;
    state.folders = td::foldersFor(folder.path().toStdString());
    td::makeFolders(state.folders.dataPath);
    const QDate day(2030, 5, 14);
    tdbench::FixedClock clock(day, QTime(12, 0));
    std::string schedule;
    for (int slot = 0; slot < kItems; ++slot)
        schedule += td::encodeScheduleRecord(tdbench::makeItem(slot, kNoteLength));
    tdbench::writePlain(td::dayFilePath(state.folders.dataPath, td::Clock::today()), schedule);
    state.settings.calendarVisible = 0; // no small calendar beside it
    state.settings.noteSize = -1;       // compact: the button offers "Expand"

    if (argc > 1 && std::string(argv[1]) == "--paints") {
        // One opening after a first one, its paints and resizes counted by control.
        (void)openOverview(state);
        QCoreApplication::processEvents();
        tdbench::PaintCounter counter;
        auto counted = openOnceCounted(state);
        counter.print();
        return 0;
    }

    std::vector<double> open, bareOpen, bare, expand, contract;
    std::unique_ptr<td::frm_overview> window;
    for (int run = 0; run < kRuns; ++run) {
        if (window)
            window->close();
        window.reset();
        QCoreApplication::processEvents();
        bareOpen.push_back(seconds(openBareMaximised));
        QCoreApplication::processEvents();
        open.push_back(seconds([&] { window = openOverview(state); }));
    }
    const auto* firstDay = window->findChild<QWidget*>(QStringLiteral("ssp_day(1)"));
    if (!firstDay || !firstDay->isVisible()) {
        std::fprintf(stderr, "the overview's day buttons did not come up\n");
        return 1;
    }
    auto* textSize = window->findChild<QAbstractButton*>(QStringLiteral("cmd_textSize"));
    if (!textSize || textSize->text() != QStringLiteral("Expand")) {
        std::fprintf(stderr, "the overview does not offer \"Expand\"\n");
        return 1;
    }
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(seconds([&] { window->repaint(); }));
        expand.push_back(seconds([&] {
            textSize->click();
            window->repaint();
        }));
        bare.push_back(seconds([&] { window->repaint(); }));
        contract.push_back(seconds([&] {
            textSize->click();
            window->repaint();
        }));
    }
    const double floor = median(bare);
    std::printf("overview of a day with %d items, %dx%d window, median of %d runs\n",
                state.overviewTable.count, window->width(), window->height(), kRuns);
    std::printf("%-44s %9.3f ms\n", "bare repaint of the maximised window", floor * 1e3);
    printFigure("opening the overview (40 items)", median(open), floor);
    const double bareShown = median(bareOpen);
    std::printf("%-44s %9.3f ms\n", "bare maximised window shown and painted", bareShown * 1e3);
    std::vector<double> paired;
    for (std::size_t run = 0; run < open.size(); ++run)
        paired.push_back(open[run] / bareOpen[run]);
    std::printf("%-44s %9s     %6.2f x bare window, median of the pairs (goal 2.0)\n",
                "  opening beside it", "", median(paired));
    printFigure("\"Expand\" (compact to expanded, painted)", median(expand), floor);
    printFigure("\"Contract\" (expanded to compact, painted)", median(contract), floor);
    window->close();
    return 0;
}
