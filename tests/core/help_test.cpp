// The help topics: titles, the line structure of each text, and the texts
// whose odd spellings are the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "help/help_texts.h"

namespace {

// The text split at CR LF; the last element is what follows the final CR LF.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The step of 2 passes over the CR LF just found. "a\r\nb\r\n" gives "a", "b" and an empty
    // last element.
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// One help topic with its expected shape. Line numbers in it count text lines only, so an empty
// line does not move the numbers after it.
struct TopicCase {
    int topic;
    const char* title;
    int textLines;                 // lines of text, empty lines not counted
    std::vector<int> emptyAfter;   // 1-based text lines followed by an empty line
    std::vector<const char*> kept; // lines that must stand exactly so
};

class HelpTopic : public testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopic, TitleAndLinesWithTheirEmptyLines) {
    const TopicCase& c = GetParam();
    EXPECT_EQ(td::helpTitle(c.topic), c.title);
    const std::string text = td::helpText(c.topic);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // No line break other than CR LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            // A line feed is compared from the character before it and a carriage return from its
            // own place, so each half of a pair must have its partner.
            ASSERT_TRUE(text.compare(i - (text[i] == '\n'), 2, "\r\n") == 0) << "at " << i;
        }
    }

    std::vector<std::string> lines = linesOf(text);
    // The text ends in CR LF, so the last element is empty. It is dropped, as it is not an empty
    // line of the text.
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    int textLine = 0;
    // Holds, for each empty line, the number of text lines before it: A, empty, B, C, empty gives
    // {1, 3}.
    std::vector<int> emptyAfter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            // An empty line at the start would be recorded as 0 and two in a row as the same
            // number twice, so both are refused here.
            ASSERT_GT(i, 0u) << "an empty line first";
            ASSERT_FALSE(lines[i - 1].empty()) << "two empty lines after line " << textLine;
            emptyAfter.push_back(textLine);
        } else {
            ++textLine;
        }
    }
    EXPECT_EQ(textLine, c.textLines);
    EXPECT_EQ(emptyAfter, c.emptyAfter);
    // Each line is compared whole, with its leading blanks, and not searched for as a part of a
    // line.
    for (const char* line : c.kept)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// For a topic with an empty line after each text line, the last one included: n = 3 gives {1, 2,
// 3}.
std::vector<int> everyLineUpTo(int n) {
    std::vector<int> all;
    for (int i = 1; i <= n; ++i)
        all.push_back(i);
    return all;
}

// Spellings such as "the the", "emty" and "OPTIOINS" must match the help text letter for letter;
// correcting them here makes the search fail.
INSTANTIATE_TEST_SUITE_P(
    Topics, HelpTopic,
    testing::Values(
        TopicCase{1,
                  "Help for Scheduler",
                  13,
                  {1, 5, 6},
                  {"3. Click Return To: to return the calendar to the the present day.",
                   "1. Click the emty blue panel beneath the Day # panel."}},
        TopicCase{3,
                  "Help for Picture Options",
                  14,
                  {1, 3, 4, 6, 7},
                  {"   ( ) Use pictures supplied with program.",
                   "   g. If the [x] Change pictures each [ ] seconds is selected, these pictures "
                   "cycle each xx seconds."}},
        TopicCase{4,
                  "Help for To Do List",
                  15,
                  everyLineUpTo(15),
                  {"SELECTING TO DO OPTIOINS.", "2  Select one of the options presented."}},
        TopicCase{6,
                  "Keys",
                  27,
                  {1, 6, 7, 8, 9, 13, 14, 19, 20, 21, 22},
                  {"Enter: OK. 1, 2, 3: remind me again in 5, 10 or 15 minutes.",
                   "Super+Alt+T: the menu opens, on Scheduler. Up, Down: another entry. Enter: "
                   "the entry. Escape: Hide."}}));

TEST(HelpTopicNumbers, OnlyOneThreeFourAndSixAreTopics) {
    // 2 and 5 are gaps between topics, the others lie outside the range. An unknown number must
    // give empty strings.
    for (int topic : {-1, 0, 2, 5, 7, 40}) {
        EXPECT_TRUE(td::helpTitle(topic).empty()) << topic;
        EXPECT_TRUE(td::helpText(topic).empty()) << topic;
    }
}

} // namespace
