// The editing panels' rules: start times read back from an item's times,
// the next proposal, the end-before-start refusal and the alarm time.
#include <gtest/gtest.h>

#include "calendar/item_times.h"

using namespace td;

namespace {

struct TimesCase {
    const char* times;
    ClockTime start;
    ClockTime proposal; // what the next new item is offered when this item is the last
};

class ItemTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(ItemTimes, StartAndNextProposal) {
    const TimesCase& c = GetParam();
    EXPECT_EQ(startOfTimes(c.times), c.start) << c.times;
    const ClockTime next = nextProposal(c.times);
    EXPECT_EQ(proposedStart(next.hour, next.minute), c.proposal) << c.times;
}

INSTANTIATE_TEST_SUITE_P(
    Times, ItemTimes,
    ::testing::Values(
        // The noon hour stays 12, an afternoon hour gets 12 more.
        TimesCase{"12:30 PM - 1:00 PM", {12, 30}, {13, 0}},
        TimesCase{"1:30 PM", {13, 30}, {13, 30}}, TimesCase{"11:59 PM", {23, 59}, {23, 59}},
        TimesCase{"09:00 AM - 2:15 PM", {9, 0}, {14, 15}},
        TimesCase{"10:00 AM - 12:15 PM", {10, 0}, {12, 15}},
        // An end in the midnight hour is hour 0, which counts as no proposal.
        TimesCase{"00:10 AM - 00:45 AM", {0, 10}, {7, 30}},
        TimesCase{"07:30 AM - 1:00 PM", {7, 30}, {13, 0}},
        // A row without times proposes nothing: the first item of a day gets 07:30 AM.
        TimesCase{"", {0, 0}, {7, 30}}));

TEST(ItemTimes, EndMayEqualButNotPrecedeStart) {
    EXPECT_FALSE(endBeforeStart({9, 0}, {9, 0}));
    EXPECT_TRUE(endBeforeStart({7, 30}, {7, 29}));
    EXPECT_TRUE(endBeforeStart({13, 0}, {12, 59}));
    EXPECT_FALSE(endBeforeStart({12, 59}, {13, 0}));
    // The hour decides before the minute.
    EXPECT_TRUE(endBeforeStart({10, 5}, {9, 55}));
    EXPECT_FALSE(endBeforeStart({9, 55}, {10, 5}));
}

struct AlarmCase {
    const char* times;
    int adjust;
    const char* alarm; // the stored text, 8 characters; nullptr when refused
};

class AlarmTimes : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmTimes, MinutesBeforeTheStart) {
    const AlarmCase& c = GetParam();
    const std::optional<ClockTime> alarm = alarmTimeFor(c.times, c.adjust);
    if (!c.alarm) {
        EXPECT_FALSE(alarm.has_value()) << c.times << " less " << c.adjust;
        return;
    }
    ASSERT_TRUE(alarm.has_value()) << c.times << " less " << c.adjust;
    EXPECT_EQ(alarmTimeText(*alarm), c.alarm);
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, AlarmTimes,
    ::testing::Values(AlarmCase{"07:30 AM", 0, "07:30 AM"}, AlarmCase{"07:30 AM", 30, "07:00 AM"},
                      AlarmCase{"07:30 AM", 31, "06:59 AM"}, AlarmCase{"07:30 AM", 40, "06:50 AM"},
                      AlarmCase{"07:30 AM", 59, "06:31 AM"},
                      AlarmCase{"1:30 PM - 2:00 PM", 0, "1:30 PM "},
                      AlarmCase{"07:30 AM - 1:00 PM", 0, "07:30 AM"},
                      AlarmCase{"12:10 PM", 15, "11:55 AM"}, AlarmCase{"1:05 PM", 10, "12:55 PM"},
                      // Ten minutes past midnight: up to ten minutes back, no further.
                      AlarmCase{"00:10 AM", 10, "00:00 AM"}, AlarmCase{"00:10 AM", 11, nullptr},
                      AlarmCase{"00:10 AM - 00:30 AM", 59, nullptr}));

TEST(ItemTimes, PromptHelpAndRefusalTexts) {
    EXPECT_EQ(promptHelp(TimePrompt::done), "\r\r\r\r");
    const std::string start = promptHelp(TimePrompt::start);
    EXPECT_EQ(start.substr(0, 22), "1. Set the Beginnig ti");
    EXPECT_NE(start.find("assigned.\r\r"), std::string::npos);
    EXPECT_EQ(start.substr(start.size() - 2), "\r\r");
    EXPECT_NE(promptHelp(TimePrompt::end).find("button.\r\r2. THIS STEP IS OPTIONAL."),
              std::string::npos);

    EXPECT_EQ(rowWithoutTimesMessage(true, RowPicture::alarm),
              "1. Set a start time for this scheduled item.\r\r"
              "2. Can't set an alarm time without a start time.");
    EXPECT_EQ(rowWithoutTimesMessage(false, RowPicture::note),
              "1. Click the empty blue banner to set a start time for this scheduled item.\r\r"
              "2. Can't attach a note without a start time.");
}

} // namespace
