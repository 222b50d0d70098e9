// The main menu as a user sees it: prompts, messages and the commands of the command language.
#include "engine/commands/mainmenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/modules.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/families/family_table.h"
#include "engine/families/module_table.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using test::ScratchDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kIllegal = "+++ILLEGAL COMMAND IN MAIN+++";
constexpr const char* kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++";

class MainMenuTest : public test::EngineTest {};

TEST_F(MainMenuTest, SetUpPrintsTheModelLimits) {
    EXPECT_EQ(start_.text, "MAX. NR. OF EQUATIONS =    2500 MAX GRID =    3129361\n");
    EXPECT_EQ(mnmaxequations(), 1251);
    EXPECT_EQ(mainContext().gridSide, 1769);
    EXPECT_EQ(mainContext().gridSize, 1769 * 1769);
    EXPECT_EQ(Match.AFILE.trimmed(), "UNNAMED");
    // The console holds the input and the three output streams.
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_EQ(LuSys.LUOUTPUT, 46);
}

// The set-up pass takes up the strings' straight-line tolerance, which a program starts with (and
// a model reset leaves) as its negative default: a string that reaches the engine without the
// STRING menu, as the window pushes its strings, has its straight segments counted straight.
class MainMenuSetUpTest : public test::EngineTest {
  protected:
    void prepare() override { streset(); }
};

TEST_F(MainMenuSetUpTest, SetUpTakesUpTheStringTolerance) {
    EXPECT_EQ(QvSt.stol, 0.0001);
    EXPECT_TRUE(isTrue(lfstwithintol({0.0, 0.0}, {50.0, 0.05}, {100.0, 0.0})));
    EXPECT_FALSE(isTrue(lfstwithintol({0.0, 0.0}, {50.0, 0.2}, {100.0, 0.0})));
}

TEST_F(MainMenuTest, WorkStorageViewsShareTheirMemory) {
    Workspace& w = mnworkspace();
    EXPECT_EQ(w.elimination.size(), 2500u * 2500u / 4u + 2500u + 3u);
    EXPECT_EQ(w.grid.size(), 1769u * 1769u);
    EXPECT_LE(w.grid.size_bytes(), w.elimination.size_bytes());
    EXPECT_EQ(static_cast<void*>(w.grid.data()), static_cast<void*>(w.elimination.data()));
    EXPECT_EQ(w.workSingle.size(), 2u * 17503u);
    EXPECT_EQ(static_cast<void*>(w.workSingle.data()), static_cast<void*>(w.work.data()));
    EXPECT_EQ(w.workBlock.size(), 5000u * 2501u);
    EXPECT_EQ(w.complexBlock2.size(), 10000u);
    EXPECT_EQ(w.integerBlock7.size(), 2501u);
}

TEST_F(MainMenuTest, EachCommandEndsWithThePrompt) {
    batch::RunResult r = lines({"", "* comment", "xyz"});
    EXPECT_THAT(shown(r), ElementsAre(" ", mainPrompt(), "* comment", mainPrompt(), "xyz", kIllegal,
                                      mainPrompt()));
}

TEST_F(MainMenuTest, BadLinesGetTheMainMenuMessages) {
    // Unknown words, words run together with a tab, a value that is not a number, a missing
    // required word: each gets its message before the next prompt and the engine goes on.
    batch::RunResult r = lines({"xyz", "ab\tcd", "laye abc", "lkup", "time x1", "tsav", "$"});
    EXPECT_THAT(errors(r),
                ElementsAre(kIllegal, kIllegal, kIllegal, kMissing, kIllegal, kMissing, kIllegal));
    EXPECT_EQ(r.engineErrors, 7);
    EXPECT_EQ(r.exitCode(), 3);
}

TEST_F(MainMenuTest, LinesAreReadInEightyColumns) {
    // Only 80 columns reach the engine: the word in columns 79-84 is cut to "ab".
    std::string line = "xyz" + std::string(75, ' ') + "abcdef";
    batch::RunResult r = lines({line});
    EXPECT_THAT(errors(r), ElementsAre(kIllegal));
    r = lines({std::string(77, ' ') + "rET"});  // RETU: nothing happens
    EXPECT_TRUE(errors(r).empty()) << r.text;
}

TEST_F(MainMenuTest, TimeCommands) {
    batch::RunResult r = lines({"time 25", "time", "tste", "tste 0.5", "nste 3", "nste", "time x"});
    std::vector<std::string> output = r.linesOf(batch::Channel::Output);
    EXPECT_THAT(output, ::testing::Contains("CURRENT TIME IS   0.25000D+02  UNITS"));
    EXPECT_THAT(output, ::testing::Contains("CURRENT TIMESTEP IS   0.00000D+00  UNITS"));
    EXPECT_THAT(output, ::testing::Contains("CURRENT TIMESTEP IS   0.50000D+00  UNITS"));
    EXPECT_THAT(output, ::testing::Contains("CURRENT NUMBER OF TIMESTEPS IS      3"));
    EXPECT_EQ(tmgettime(), 25.0);  // a bad number does not change the time
    EXPECT_EQ(tmgetdelta(), 0.5);
    EXPECT_EQ(tmgetnsteps(), 3);
    EXPECT_THAT(errors(r), ElementsAre(kIllegal));

    // A word that is not a number changes nothing and the value in force is shown.
    r = lines({"time x", "tste 1.5DAYS", "nste y"});
    EXPECT_THAT(r.linesOf(batch::Channel::Output),
                ::testing::IsSupersetOf({"CURRENT TIME IS   0.25000D+02  UNITS",
                                         "CURRENT TIMESTEP IS   0.50000D+00  UNITS",
                                         "CURRENT NUMBER OF TIMESTEPS IS      3"}));
    EXPECT_THAT(errors(r), ElementsAre(kIllegal, kIllegal, kIllegal));
    EXPECT_EQ(tmgetnsteps(), 3);

    lines({"tsav run1"});
    std::int32_t length = 0;
    std::string name(10, ' ');
    tmgetname(length, name);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(name.substr(0, 4), "run1");
}

TEST_F(MainMenuTest, LeakageBoundaryAndCommaSwitch) {
    batch::RunResult r = lines({"lkup off", "uppe OFF", "lkup on", "lkup", "lkup xx"});
    EXPECT_THAT(r.linesOf(batch::Channel::Output),
                ::testing::IsSupersetOf({"LOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION",
                                         "LOWER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE "
                                         "COMPUTATION",
                                         "UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"}));
    // A missing or wrong word changes nothing; the menu reports it.
    EXPECT_THAT(errors(r), ElementsAre(kMissing, kIllegal));
    EXPECT_TRUE(isTrue(lfmncommasep()));
    std::size_t notified = 0;
    for (const auto& e : session_->frontEnd().events()) notified += e.name == "NOTIFYGUILAYER";
    EXPECT_EQ(notified, 2u);

    lines({"usa off"});
    EXPECT_FALSE(isTrue(lfmncommasep()));
    lines({"usa xyz"});
    EXPECT_FALSE(isTrue(lfmncommasep()));
    lines({"usa on"});
    EXPECT_TRUE(isTrue(lfmncommasep()));
    r = lines({"usa"});
    EXPECT_FALSE(isTrue(lfmncommasep()));
    EXPECT_THAT(errors(r), ElementsAre(kMissing));
}

TEST_F(MainMenuTest, TitleIsReadRawAndCutAt16) {
    // The title store belongs to the plot module; what the main menu does with the line shows in
    // AFILE.
    batch::RunResult r = lines({"titl", "  A Title, Long Enough"});
    EXPECT_THAT(shown(r),
                ::testing::IsSupersetOf({"ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS",
                                         "PRESS ENTER FOR DISPLAY OF CURRENT TITLE"}));
    EXPECT_THAT(errors(r),
                ElementsAre("++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++"));
    EXPECT_EQ(Match.AFILE.view().substr(0, 17), "  A Title, Long  ");
    EXPECT_EQ(mainContext().titleLength, 16);
    lines({"titl", ""});
    EXPECT_EQ(mainContext().titleLength, 0);
}

TEST_F(MainMenuTest, FrontEndCommands) {
    batch::RunResult r = lines({"paus", "font", "logs 5", "logs x", "dele", "matr", "retu"});
    std::vector<std::string> messages = r.linesOf(batch::Channel::Message);
    // Engine text reaches the front end with one blank of its padding.
    EXPECT_THAT(messages, ::testing::Contains("The pause command has been disabled "));
    EXPECT_THAT(messages, ::testing::Contains("The command <FONT> is no longer supported"));
    EXPECT_THAT(messages,
                ::testing::Contains("It is no longer necessary to set the text log size."));
    EXPECT_EQ(mainContext().workInteger, 0);  // "x" stored 0 by the defaulting rule
    EXPECT_THAT(errors(r), ElementsAre(kIllegal));
    EXPECT_TRUE(isTrue(mainContext().matrixSwitch));
}

TEST_F(MainMenuTest, StopAsksTheFrontEndToStop) {
    batch::RunResult r = lines({"sto"});
    EXPECT_TRUE(r.stopRequested);
    EXPECT_EQ(r.exitCode(), 0);
}

TEST_F(MainMenuTest, DumpIsTheFatalStop) {
    batch::RunResult r = lines({"du"});
    EXPECT_TRUE(r.fatalStop);
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_EQ(r.fatalText, "DUMP REQUESTED: ENGINE STOPPED. ");
}

TEST_F(MainMenuTest, FileShowsATextFile) {
    ScratchDir::write("notes.txt", "first line\n\n" + std::string(100, 'z') + "\nlast\n");
    batch::RunResult r = lines({"file notes.txt"});
    EXPECT_THAT(shown(r), ElementsAre("file notes.txt", "first line", " ", std::string(78, 'z'),
                                      "last", mainPrompt()));
    // A NUL typed into a name makes it no file's name.
    r = lines({std::string("file notes.txt\0x", 16)});
    EXPECT_THAT(shown(r), ::testing::Contains(::testing::EndsWith(" NOT ON LINE")));
    r = lines({"file missing.txt"});
    EXPECT_THAT(shown(r),
                ::testing::Contains("FILE missing.txt" + std::string(49, ' ') + " NOT ON LINE"));
    r = lines({"file"});
    EXPECT_THAT(shown(r), ::testing::Contains("FILE" + std::string(61, ' ') + " NOT ON LINE"));
    EXPECT_THAT(errors(r), ElementsAre(kMissing));
    EXPECT_EQ(LuSys.NTEMPUSED, 0);
}

TEST_F(MainMenuTest, HelpAndCommandSummaryUseTheHelpPrefix) {
    std::filesystem::create_directory("h");
    ScratchDir::write("h/QvMnIn.hlp", "main help\n");
    ScratchDir::write("h/QvCmd.hlp", "summary\n");
    batch::RunResult r = lines({"help"});
    EXPECT_THAT(shown(r),
                ::testing::Contains("FILE QvMnIn.hlp" + std::string(50, ' ') + " NOT ON LINE"));
    for (const char* prefix : {"h", "h/"}) {
        r = lines({"switch", std::string("pref help ") + prefix, "return", "help", "comm"});
        EXPECT_THAT(shown(r), ::testing::IsSupersetOf({"main help", "summary"})) << prefix;
    }
    // FILE takes the name as typed, whatever the HELP prefix.
    ScratchDir::write("QvMnIn.hlp", "not the help\n");
    r = lines({"file QvMnIn.hlp"});
    EXPECT_THAT(shown(r), ::testing::Contains("not the help"));
}

TEST_F(MainMenuTest, HelpTakesAPoolUnitForTheListing) {
    ScratchDir::write("QvMnIn.hlp", "help\n");
    // With the pool full, the listing reports it instead of clobbering a unit in use.
    LuSys.NTEMPUSED = 5;
    LuSys.LTEMPUSED.fill(kTrue);
    batch::RunResult r = lines({"help"});
    EXPECT_THAT(errors(r), ElementsAre("+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++"));
    LuSys.NTEMPUSED = 0;
    LuSys.LTEMPUSED.fill(kFalse);
    r = lines({"help"});
    EXPECT_THAT(shown(r), ::testing::Contains("help"));
    EXPECT_EQ(LuSys.NTEMPUSED, 0);
}

TEST_F(MainMenuTest, AbsentModulesPassOverTheirInput) {
    // The density family taken out of the table stands for any module not built: VARDENS's lines
    // up to its RETURN are skipped; the lines after it run in the main menu.
    FamilyTable table = builtFamilyTable();
    table[familyIndex(FamilyId::kDensity)] = nullptr;
    const ScopedFamilyTable scoped(table);
    batch::RunResult r = lines({"vden", "wind 0 0 10 10", "help", "return", "xyz"});
    EXPECT_THAT(
        errors(r),
        ElementsAre("+++MODULE VARDENS IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++", kIllegal));
    EXPECT_THAT(r.text, Not(HasSubstr("NOT ON LINE")));  // HELP was VARDENS's
    // A command file that ends inside a module menu unwinds to the main menu.
    ScratchDir::write("partial.dat", "vden\nwind 0 0 1 1\n");
    r = file("partial.dat");
    EXPECT_THAT(errors(r),
                ElementsAre("+++MODULE VARDENS IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++"));
    r = lines({"xyz"});
    EXPECT_THAT(errors(r), ElementsAre(kIllegal));
}

TEST_F(MainMenuTest, ReferenceHandsUnknownWordsBack) {
    // Point lines and LAYE belong to REFERENCE; a main-menu word leaves it and runs at once.
    batch::RunResult r = lines({"refe", "1000 0 15", "laye 2", "time 5", "xyz"});
    EXPECT_THAT(errors(r), ElementsAre(kIllegal));
    EXPECT_EQ(tmgettime(), 5.0);
}

TEST_F(MainMenuTest, TheHelpFilesOfTheMenusAreShipped) {
    const char* names[] = {
        "QvMnIn.hlp",   "QvCmd.hlp",    "QvAqIn.hlp",   "QvGvIn.hlp",     "QvWlIn.hlp",
        "QvArIn.hlp",   "QvLsIn.hlp",   "QvDrIn.hlp",   "QvDbIn.hlp",     "QvCuIn.hlp",
        "QvStIn.hlp",   "QvBnIn.hlp",   "QvVaIn.hlp",   "QvAtIn.hlp",     "QvWaIn.hlp",
        "QvWaInBn.hlp", "QvWlArIn.hlp", "QvVqIn.hlp",   "QvSbIn.hlp",     "QvTrIn.hlp",
        "QvTrInTr.hlp", "QvTrSet.hlp",  "SecIn.hlp",    "SecTr.hlp",      "GridCn.hlp",
        "Map.hlp",      "DrawIBM.hlp",  "FiPlot.hlp",   "Switch.hlp",     "QvMnChck.hlp",
        "QvWlChck.hlp", "QvLsChck.hlp", "QvArChck.hlp", "QvDrChck.hlp",   "QvDbChck.hlp",
        "QvCuChck.hlp", "QvVaChck.hlp", "QvAtChck.hlp", "QvWlArChck.hlp", "QvWaChck.hlp",
        "QvBnChck.hlp", "QvVqChck.hlp", "QvStChck.hlp"};
    std::string help = std::string(ZYFON_SOURCE_DIR) + "/help";
    lines({"switch", "pref help " + help, "return"});
    for (const char* name : names) {
        std::string text = ScratchDir::read(help + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        std::size_t longest = 0;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            longest = std::max(longest, end - start);
            start = end + 1;
        }
        EXPECT_LE(longest, 78u) << name;  // every column of a help line is shown
    }
    batch::RunResult r = lines({"help", "comm", "switch", "help", "return"});
    EXPECT_THAT(shown(r), ::testing::IsSupersetOf({"MAIN MENU", "COMMAND SUMMARY OF THE MAIN MENU",
                                                   "SWITCH: WHERE COMMANDS COME FROM AND WHERE "
                                                   "TEXT GOES"}));
}

TEST_F(MainMenuTest, EveryModuleIsNamedInTheTable) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(ModuleId::Count); ++i) {
        EXPECT_FALSE(moduleOf(static_cast<ModuleId>(i)).name.empty()) << i;
    }
}

}  // namespace
}  // namespace zyfon
