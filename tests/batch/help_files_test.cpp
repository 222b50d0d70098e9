// The help files of the check menus, taken at their word: the RANGE form a help file shows is
// typed in its menu, as a modeller reads it off the screen, and the menu takes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kHelpDirectory = std::filesystem::path(ZYFON_SOURCE_DIR) / "help";

// The lines that lead from the main menu into the menu that shows the help file.
const std::map<std::string, std::string> kMenuOf = {
    {"QvArChck.hlp", "check\narel"},   {"QvAtChck.hlp", "check\natar"},
    {"QvCuChck.hlp", "check\ncurel"},  {"QvDbChck.hlp", "check\ndoublet"},
    {"QvDrChck.hlp", "check\ndroot"},  {"QvLsChck.hlp", "check\nlinesink"},
    {"QvStChck.hlp", "check\nstring"}, {"QvVaChck.hlp", "check\nvarel"},
    {"QvVqChck.hlp", "check\nvdens"},  {"QvWlArChck.hlp", "check\nware\nexact"},
    {"QvWlChck.hlp", "check\nwell"},
};

std::string helpFileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HelpFilesTest : public BatchProcessTest {};

// Every help file that names RANGE shows its whole form: the kind, when the menu has kinds, and
// the numbers. The form with only its required words, and with all of them, is taken by the menu:
// with no elements in the model it answers with the range's own message, never an illegal line.
TEST_F(HelpFilesTest, EveryRangeFormShownIsTakenByItsMenu) {
    const std::regex form(R"(RANGE(?: \(([A-Z0-9|]+)\))? NR1 (\[NR2\]|NR2))");
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kHelpDirectory)) {
        const std::string name = entry.path().filename().string();
        const std::string text = helpFileText(entry.path());
        if (text.find("RANGE") == std::string::npos) continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, form)) << name << " shows no whole RANGE form";
        ASSERT_TRUE(kMenuOf.contains(name)) << "no menu known for " << name;
        std::string kind = match[1].str();
        kind = kind.substr(0, kind.find('|'));
        const std::string start = kind.empty() ? "range" : "range " + kind;
        const bool secondRequired = match[2] == "NR2";
        const std::string required = start + (secondRequired ? " 1 1" : " 1");
        const BatchRun r =
            runAtTerminal("", kMenuOf.at(name) + "\nhelp\n" + required + "\n" + start + " 1 1\n");
        EXPECT_EQ(r.exitCode, 3) << name;  // the range's own message is an error
        EXPECT_TRUE(r.contains(match[0].str())) << name << ": help not shown\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr("OUT OF RANGE")) << name << "\n" << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("+++ILLEGAL"))) << name << "\n" << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("+++ ILLEGAL"))) << name << "\n" << r.out;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(kMenuOf.size()));
}

}  // namespace
}  // namespace zyfon::batch
