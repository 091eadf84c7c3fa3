// The guard that keeps an alarm from being shown again when its minute comes
// round a second time because the local clock went back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarms/alarm_monitor.h"
#include "alarms/repeat_guard.h"

namespace {

struct Step {
    int hour, minute, second;
    int slot; // the slot shown at this time; -1: none, the tick is only observed
    bool allowed;
};

struct GuardCase {
    const char* name;
    std::vector<Step> steps;
    friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }
};

class RepeatGuardSteps : public testing::TestWithParam<GuardCase> {};

TEST_P(RepeatGuardSteps, AllowsEachShowingOnlyInItsOwnMinute) {
    td::RepeatGuard guard;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        const td::LocalTime t{40000, s.hour, s.minute, s.second};
        guard.observe(t);
        if (s.slot >= 0) {
            EXPECT_EQ(guard.allow(s.slot, t), s.allowed) << "step " << n;
        }
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatGuardSteps,
    testing::Values(
        GuardCase{"RepeatWithinTheMinute",
                  {{14, 30, 0, 0, true}, {14, 30, 1, 0, true}, {14, 30, 59, 0, true}}},
        GuardCase{"MinuteComesRoundAfterTheClockWentBack",
                  {{14, 30, 0, 0, true}, {13, 30, 0, -1, false}, {14, 30, 0, 0, false}}},
        GuardCase{"BackWithinTheMinute", {{14, 30, 20, 0, true}, {14, 30, 10, 0, false}}},
        GuardCase{"OtherSlotNeverShownIsFree",
                  {{14, 30, 0, 0, true}, {13, 0, 0, -1, false}, {14, 30, 0, 1, true}}},
        GuardCase{"ALaterMinuteIsFree",
                  {{14, 30, 0, 0, true}, {13, 0, 0, -1, false}, {14, 40, 0, 0, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
