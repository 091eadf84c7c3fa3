// What the window timing programs share: the program's clock held at one
// moment, the timing of a piece of work, and the process's own memory figures.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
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

} // namespace tdbench
