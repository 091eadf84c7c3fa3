// alarmsnd.dta: the chosen alarm sound's path written and read back.
#include <gtest/gtest.h>

#include <string>

#include "alarms/sound_choice.h"
#include "support/temp_folder.h"

namespace {

// Saves a chosen sound path and loads it again, and also loads files the save would not have
// written. Save cases compare the bytes on disk before the loaded text, so a failure shows which
// half changed. Load cases put raw bytes in the file and start from a marker string, which tells
// an empty result from an untouched one. Each test works in its own TempFolder.
struct SaveCase {
    const char* name;
    std::string path;
    std::string bytes;    // the file as written
    std::string readBack; // what loading it gives
    // GoogleTest finds this through argument-dependent lookup and prints the case name in
    // messages, not a dump of the struct's bytes.
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

class ChosenSoundSave : public testing::TestWithParam<SaveCase> {};

TEST_P(ChosenSoundSave, WritesOneLineThatReadsBack) {
    tdtest::TempFolder dir;
    ASSERT_TRUE(td::saveChosenSound(GetParam().path, dir.path()));
    EXPECT_EQ(dir.read("alarmsnd.dta"), GetParam().bytes);
    // Differs from the expected paths, so a load that leaves the string alone fails the check
    // below.
    std::string loaded = "before";
    td::loadChosenSound(loaded, dir.path());
    EXPECT_EQ(loaded, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenSoundSave,
    testing::Values(SaveCase{"Plain", "/home/ann/wave/bell.wav", "/home/ann/wave/bell.wav\r\n",
                             "/home/ann/wave/bell.wav"},
                    SaveCase{"Ansi", "/m\xfasica/gong.wav", "/m\xfasica/gong.wav\r\n",
                             "/m\xfasica/gong.wav"},
                    SaveCase{"CommaIsQuoted", "/snd/one, two.wav", "\"/snd/one, two.wav\"\r\n",
                             "/snd/one, two.wav"},
                    // Cannot be quoted; read back up to the comma, as before.
                    SaveCase{"CommaAndQuote", "/a,\"b\".wav", "/a,\"b\".wav\r\n", "/a"},
                    SaveCase{"QuoteOnly", "/a\"b.wav", "/a\"b.wav\r\n", "/a\"b.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    std::string bytes;
    std::string chosen;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class ChosenSoundLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(ChosenSoundLoad, TakesTheFirstField) {
    tdtest::TempFolder dir;
    dir.write("alarmsnd.dta", GetParam().bytes);
    // An empty file leaves this marker, while a file with just a line end replaces it with an
    // empty string.
    std::string chosen = "unchanged";
    td::loadChosenSound(chosen, dir.path());
    EXPECT_EQ(chosen, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenSoundLoad,
    testing::Values(LoadCase{"LeadingBlanks", "   /snd/bell.wav\r\n", "/snd/bell.wav"},
                    LoadCase{"BareLineFeed", "/snd/bell.wav\n/other.wav\n", "/snd/bell.wav"},
                    LoadCase{"NoLineEnd", "/snd/bell.wav", "/snd/bell.wav"},
                    LoadCase{"PlainCommaCutsThePath", "/snd/one, two.wav\r\n", "/snd/one"},
                    LoadCase{"QuotedWithTrailer", "\"/snd/a,b.wav\",junk\r\n", "/snd/a,b.wav"},
                    LoadCase{"EmptyLine", "\r\n", ""},
                    LoadCase{"EmptyFileLeavesIt", "", "unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChosenSound, MissingOrUnreadableFileLeavesTheValue) {
    tdtest::TempFolder dir;
    std::string chosen = "/snd/kept.wav";
    td::loadChosenSound(chosen, dir.path());
    EXPECT_EQ(chosen, "/snd/kept.wav");

    // TempFolder::write makes parent folders first, so alarmsnd.dta itself is a folder after this
    // call.
    dir.write("alarmsnd.dta/inside", "x"); // a folder where the file should be
    td::loadChosenSound(chosen, dir.path());
    EXPECT_EQ(chosen, "/snd/kept.wav");
}

} // namespace
