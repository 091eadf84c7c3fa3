// Opening the To Do window on the full data folder (every day of 201 years
// with its files) beside opening it on an empty folder, and one listing of the
// full folder. Prints the figures and their ratio beside the goal; it decides
// nothing. Usage: bench_todo_window [folder]; a folder given keeps its
// generated data for the next run (the data-layer benchmark's folder will do).
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "data_folder.h"
#include "model/dates.h"
#include "state/app_state.h"
#include "storage/file_io.h"
#include "todo/frm_toDo.h"
#include "window_bench_support.h"

namespace {

using tdbench::median;
using tdbench::seconds;
constexpr int kRuns = 9;

double openWindowSeconds(const std::string& appPath) {
    td::AppState state;
    state.folders = td::foldersFor(appPath);
    return seconds([&state] {
        td::frm_toDo window(state);
        window.show();
        QCoreApplication::processEvents();
        window.close();
    });
}

void printFigure(const char* what, double value, const char* unit, const char* goal) {
    std::printf("%-48s %12.3f %-4s  goal: %s\n", what, value, unit, goal);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir own, empty;
    const std::string full = argc > 1 ? argv[1] : own.path().toStdString();
    const std::string fullData = td::joinPath(full, "data");
    td::makeFolders(fullData);
    // The window's own saves (the first opening on the empty folder writes
    // its day's list) go without a flush to disk, so no opening waits for one.
    td::setWriteSync(false);
    tdbench::generateUnlessMarked(full, fullData);
    td::makeFolders(td::joinPath(empty.path().toStdString(), "data"));
    // The program's clock on 1 January 1897: no carry-over file of the folder
    // is older than that day, so opening takes none and the folder stays as it
    // is, while the search for the oldest one still lists the whole folder.
    tdbench::FixedClock clock(QDate(1897, 1, 1), QTime(12, 0));

    // In turn, so that a drift of the machine's speed weighs on all alike.
    std::vector<double> onEmpty, onFull, listings;
    std::size_t listed = 0;
    openWindowSeconds(empty.path().toStdString()); // the first window loads fonts and styles
    for (int i = 0; i < kRuns; ++i) {
        onEmpty.push_back(openWindowSeconds(empty.path().toStdString()));
        onFull.push_back(openWindowSeconds(full));
        listings.push_back(seconds([&] { listed = td::listFileNames(fullData).size(); }));
    }
    const double e = median(onEmpty), f = median(onFull), l = median(listings);
    std::printf("full folder: %zu files\n", listed);
    printFigure("open the To Do window, empty folder", e * 1e3, "ms", "(reference)");
    printFigure("open the To Do window, 200-year folder", f * 1e3, "ms", "(part of the next)");
    printFigure("one listing of the 200-year folder", l * 1e3, "ms", "(reference)");
    printFigure("(full - empty) / listing", (f - e) / l, "x", "<= 1.0 x");
    printFigure("full / (empty + listing)", f / (e + l), "x", "<= 1.0 x");
    return 0;
}
