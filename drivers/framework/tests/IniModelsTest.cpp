// The model sections, values and flags a plug-in reads from its INI file at
// run time, as the SMS, Profibus HMI and INI inverter plug-ins read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "plcframework/IniModels.h"

using namespace plc;

namespace {

// Runs the INI readers against real files: a case passes its text to the fixture, which writes it
// to a temporary file and hands the path to the reader. Section lists are gathered through a
// callback into number and name pairs, so order and gaps can be compared at once. The file is
// removed after each case. Flag parsing needs no file and is checked from a table.
class IniModelsTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    const char* write(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader opens the file. Opening it truncates what an earlier call wrote.
        std::ofstream(path) << text;
        return path.c_str();
    }
    std::vector<std::pair<int, std::string>> sections(const std::string& text) {
        std::vector<std::pair<int, std::string>> read;
        ReadModelSections(write(text), "Model", "Name", 9, 50, [&](int n, const std::string& section, const std::string& name) {
            EXPECT_EQ(section, "Model" + std::to_string(n));
            read.emplace_back(n, name);
        });
        return read;
    }
    // The process number keeps test processes running side by side from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("inimodels-" + std::to_string(::getpid()) + ".ini")).string();
};

TEST_F(IniModelsTest, ANamelessFirstSectionKeepsItsNumberAndALaterOneEndsTheList) {
    using Read = std::vector<std::pair<int, std::string>>;
    // Model3 is absent, so the list ends after 2 and Model4 is not reached.
    EXPECT_EQ(sections("[Model1]\nName=A\n[Model2]\nName=B\n[Model4]\nName=D\n"), (Read{{1, "A"}, {2, "B"}}));
    EXPECT_EQ(sections("[Model1]\nDefModel=1\n[Model2]\nName=B\n"), (Read{{1, ""}, {2, "B"}}));
    // Even with no Model1 section at all, entry 1 is reported, with an empty name.
    EXPECT_EQ(sections("[Other]\nName=X\n"), (Read{{1, ""}}));
}

TEST_F(IniModelsTest, AValueLongerThanTheBufferComesCut) {
    const char* file = write("[PLC1]\nName=ABCDEFGHIJ\n");
    // The size counts the closing zero: 5 leaves room for four characters.
    EXPECT_EQ(ReadIniValue(file, "PLC1", "Name", 5), "ABCD");
    EXPECT_EQ(ReadIniValue(file, "PLC1", "Name", 50), "ABCDEFGHIJ");
    EXPECT_EQ(ReadIniValue(file, "PLC1", "Missing", 50), "");
}

TEST(IniFlagTest, TheFlagStandsAloneBetweenBlanksOfTheChosenKind) {
    // A tab counts as a blank for WhiteSpace but not for Spaces. "12" fails because a second
    // character follows the flag.
    const struct { const char* value; char flag; IniBlanks blanks; bool set; } cases[] = {
        {"1", '1', IniBlanks::Spaces, true},       {"  1  ", '1', IniBlanks::Spaces, true},
        {"\t1", '1', IniBlanks::Spaces, false},    {"\t1", '1', IniBlanks::WhiteSpace, true},
        {"1\t", '1', IniBlanks::Spaces, false},    {"1\t", '1', IniBlanks::WhiteSpace, true},
        {"12", '1', IniBlanks::WhiteSpace, false}, {"", '1', IniBlanks::Spaces, false},
        {"   ", '1', IniBlanks::WhiteSpace, false}, {"2", '2', IniBlanks::Spaces, true},
        {"1", '2', IniBlanks::Spaces, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFlag(c.value, c.flag, c.blanks), c.set) << '"' << c.value << "\" flag " << c.flag;
}

}  // namespace
