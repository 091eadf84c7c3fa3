// What the window timing programs share: the program's clock held at one
// moment, the timing of a piece of work, and the process's own memory figures.
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <QTime>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tdbench {

// The program's clock at the given time of the day while this object lives.
class FixedClock final : public td::Clock {
public:
    FixedClock(QDate day, QTime time) : moment_(day, time) { install(this); }
    ~FixedClock() override { remove(this); }

protected:
    QDateTime read() const override { return moment_; }

private:
    QDateTime moment_;
};

inline double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time this process spent on the work, in seconds: what the
// program itself costs, without the waits for the display and the time a
// busy machine gives to others.
inline double cpuSeconds(const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Figures in kB of this process from /proc/self/status ("VmRSS", "VmHWM",
// "RssAnon", ...), one for each key in its order, read in one pass; -1 for a
// key the file does not hold.
inline std::vector<long> statusKb(std::initializer_list<const char*> keys) {
    std::vector<long> values(keys.size(), -1);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::size_t k = 0;
        for (const char* key : keys) {
            const std::string prefix = std::string(key) + ":";
            if (line.rfind(prefix, 0) == 0)
                values[k] = std::stol(line.substr(prefix.size()));
            ++k;
        }
    }
    return values;
}

// Counts the paints (and the resizes) of every control while it is in place,
// by name, with a timeline of the window's showing, exposure and paint
// passes: a control painted more than once at an opening is painted for
// nothing.
class PaintCounter : public QObject {
public:
    PaintCounter() : start_(std::chrono::steady_clock::now()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    // everyControl: every control painted, also those painted once.
    void print(bool everyControl = false) const {
        std::vector<std::pair<int, std::string>> rows;
        int all = 0;
        for (const auto& [name, count] : counts_) {
            rows.emplace_back(count, name);
            all += count;
        }
        std::sort(rows.rbegin(), rows.rend());
        std::printf("paints: %d in %zu controls\n", all, rows.size());
        for (const auto& [count, name] : rows)
            if (count > 1 || everyControl)
                std::printf("  %3d x %s\n", count, name.c_str());
        for (const auto& [name, count] : resizes_)
            if (count > 1)
                std::printf("  resized %3d x %s\n", count, name.c_str());
        std::printf("when (ms from the start):\n");
        for (const auto& [ms, what] : timeline_)
            std::printf("  %8.3f %s\n", ms, what.c_str());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            ++resizes_[nameOf(watched)];
        } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++counts_[nameOf(watched)];
            // Paints one after another are one pass of the toolkit.
            if (!timeline_.empty() && timeline_.back().second.rfind("paint", 0) == 0)
                timeline_.back().second = "paint of " + std::to_string(++passSize_) + " controls";
            else
                note("paint of " + std::to_string(passSize_ = 1) + " controls");
        } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
            note("exposed");
        } else if (event->type() == QEvent::Show && watched->isWidgetType() &&
                   (static_cast<QWidget*>(watched)->isWindow() ||
                    watched->objectName().startsWith(QStringLiteral("pnl_")))) {
            note("shown: " + watched->objectName().toStdString());
        } else if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow()) {
            note("active: " + watched->objectName().toStdString());
        }
        return false;
    }

private:
    static std::string nameOf(const QObject* watched) {
        std::string name = watched->objectName().toStdString();
        if (name.empty())
            name = std::string("(") + watched->metaObject()->className() + " in " +
                   (watched->parent() ? watched->parent()->objectName().toStdString() : "") + ")";
        return name;
    }

    void note(std::string what) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                .count();
        timeline_.emplace_back(ms, std::move(what));
    }

    std::chrono::steady_clock::time_point start_;
    std::map<std::string, int> counts_;
    std::map<std::string, int> resizes_;
    std::vector<std::pair<double, std::string>> timeline_;
    int passSize_ = 0;
};

} // namespace tdbench
