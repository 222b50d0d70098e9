// SWITCH: redirection, echo, log, prefixes, overwrite, and nested command files.
#include "engine/command/switch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/command/lusys.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using test::ScratchDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

constexpr const char* kIllegal = "+++ILLEGAL COMMAND IN SWITCH+++";
constexpr const char* kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++";
constexpr const char* kMainIllegal = "+++ILLEGAL COMMAND IN MAIN+++";

class SwitchTest : public test::EngineTest {
  protected:
    // Lines typed in the SWITCH menu, which is entered first and left last.
    batch::RunResult inSwitch(std::vector<std::string> input) {
        input.insert(input.begin(), "switch");
        input.emplace_back("return");
        return lines(std::move(input));
    }
};

TEST_F(SwitchTest, MenuHeaderAndMessages) {
    batch::RunResult r = inSwitch({"", "xyz", "outp ECHO", "y", "yes"});
    std::string title = "\\\\\\  ROUTINE SWITCH" + std::string(50, ' ') + "///";
    EXPECT_EQ(title.size(), 72u);
    EXPECT_THAT(shown(r), Contains(title));
    EXPECT_THAT(shown(r), Contains("<PREFIX>[<INPUT>/<OUTPUT>/<READ>/<SAVE>/<HELP>][PREFIX]"));
    // A blank line just shows the header again; Y is accepted and does nothing. YES is not Y:
    // a one-letter keyword matches one letter only.
    EXPECT_THAT(errors(r), ElementsAre(kIllegal, kMissing, kIllegal));
    std::size_t headers = 0;
    for (const auto& line : shown(r)) headers += line == title;
    EXPECT_EQ(headers, 6u);
}

TEST_F(SwitchTest, OutputGoesToAFileAndBack) {
    batch::RunResult r = inSwitch({"outp results.txt", "return", "time 7", "switch", "outp CON"});
    EXPECT_EQ(LuSys.LUOUTPUT, 46);
    EXPECT_EQ(ScratchDir::read("results.txt"), "CURRENT TIME IS   0.70000D+01  UNITS\n");
    EXPECT_THAT(r.text, Not(HasSubstr("CURRENT TIME")));
    // A unit word chooses the unit; a reserved one is refused and changes nothing.
    r = inSwitch({"outp second.txt 7", "outp third.txt 9"});
    EXPECT_EQ(LuSys.LUOUTPUT, 7);
    EXPECT_EQ(unitio::nameOf(7), "second.txt");
    EXPECT_THAT(errors(r), ElementsAre("+++LOGICAL UNITS   8,  9, 10, 21, 22, 23, 24, 25",
                                       "ARE RESERVED, PLEASE ENTER ALTERNATIVE+++"));
}

TEST_F(SwitchTest, NulSwitchesAStreamOff) {
    inSwitch({"mess NUL"});
    EXPECT_FALSE(isTrue(LuSys.LMESSON));
    EXPECT_EQ(LuSys.LUMESS, 46);
    batch::RunResult r = lines({"xyz"});
    // The typed line is still shown, the prompt is not.
    EXPECT_THAT(shown(r), ElementsAre("xyz", kMainIllegal));
    inSwitch({"mess nul.txt"});
    EXPECT_FALSE(isTrue(LuSys.LMESSON));
    inSwitch({"mess CON"});
    EXPECT_TRUE(isTrue(LuSys.LMESSON));
    EXPECT_EQ(LuSys.LUMESS, 46);
    EXPECT_FALSE(ScratchDir::exists("nul.txt"));
}

TEST_F(SwitchTest, ExistingFilesAreReplacedOnlyWhenAllowed) {
    ScratchDir::write("report.txt", "keep\n");
    batch::RunResult r = inSwitch({"outp report.txt", "no"});
    EXPECT_THAT(shown(r), Contains("FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO"));
    EXPECT_EQ(LuSys.LUOUTPUT, 46);
    EXPECT_EQ(ScratchDir::read("report.txt"), "keep\n");
    inSwitch({"over on", "outp report.txt", "return", "nste", "switch", "outp con"});
    EXPECT_TRUE(isTrue(LuSys.LOVERWRITE));
    EXPECT_EQ(ScratchDir::read("report.txt"), "CURRENT NUMBER OF TIMESTEPS IS      0\n");
    r = inSwitch({"over app", "over", "over off"});
    EXPECT_THAT(errors(r), ElementsAre(kIllegal, kMissing));
    EXPECT_FALSE(isTrue(LuSys.LOVERWRITE));
}

TEST_F(SwitchTest, UnitsInUseAndFilesOnTwoUnits) {
    inSwitch({"outp out.txt 7"});
    batch::RunResult r = inSwitch({"mess msg.txt 7"});
    EXPECT_THAT(errors(r), ElementsAre("+++CANNOT CLOSE UNIT   7 WHICH IS IN USE. PLEASE SPECIFY "
                                       "ALTERNATIVE+++"));
    EXPECT_EQ(LuSys.LUMESS, 46);
    r = inSwitch({"mess out.txt 15"});
    ASSERT_EQ(errors(r).size(), 2u) << r.text;
    EXPECT_THAT(errors(r)[0], HasSubstr("+++FILE out.txt"));
    EXPECT_EQ(errors(r)[1], "CANNOT BE ATTACHED TO MORE THAN ONE UNIT PLEASE ENTER UNIT AS   7+++");
    // The stream's own file again: nothing to do, nothing said.
    r = inSwitch({"outp out.txt 7"});
    EXPECT_TRUE(errors(r).empty()) << r.text;
}

TEST_F(SwitchTest, TheConsoleCannotBeLostToAFile) {
    // The console's unit carries all three streams: a file there would take them all.
    batch::RunResult r = inSwitch({"mess x.txt 46"});
    EXPECT_THAT(errors(r), ElementsAre("+++CANNOT CLOSE UNIT  46 WHICH IS IN USE. PLEASE SPECIFY "
                                       "ALTERNATIVE+++"));
    EXPECT_TRUE(isTrue(lfluconsole(46)));
    // Alone on it, a stream may take it; naming the console gives the console back.
    inSwitch({"erro e.txt", "outp o.txt", "mess m.txt 46", "mess con", "erro con", "outp con"});
    EXPECT_TRUE(isTrue(lfluconsole(46)));
    r = lines({"xyz"});
    EXPECT_THAT(shown(r), ElementsAre("xyz", kMainIllegal, mainPrompt()));
    EXPECT_THAT(ScratchDir::read("m.txt"), HasSubstr("ROUTINE SWITCH"));
}

TEST_F(SwitchTest, ACommandFileIsNeverReadOnAUnitThatCarriesOutput) {
    // Reading the file on an output stream's unit would write that stream into the file.
    const std::string commands = "return\ntime 5\n";
    ScratchDir::write("cmds.dat", commands);
    batch::RunResult r = inSwitch({"inpu cmds.dat 46"});
    EXPECT_THAT(errors(r), ElementsAre("+++CANNOT CLOSE UNIT  46 WHICH IS IN USE. PLEASE SPECIFY "
                                       "ALTERNATIVE+++"));
    r = inSwitch(
        {"outp out.txt 1", "inpu cmds.dat", "outp con", "log on trace.log 32", "call cmds.dat"});
    EXPECT_THAT(errors(r), ElementsAre("+++CANNOT CLOSE UNIT   1 WHICH IS IN USE. PLEASE SPECIFY "
                                       "ALTERNATIVE+++",
                                       "+++CANNOT CLOSE UNIT  32 WHICH IS IN USE. PLEASE SPECIFY "
                                       "ALTERNATIVE+++"));
    EXPECT_EQ(ScratchDir::read("cmds.dat"), commands);
    EXPECT_EQ(tmgettime(), 0.0);
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_EQ(LuSys.LEVEL, 1);
    // A unit free of streams still takes the file.
    inSwitch({"log off", "inpu cmds.dat 7"});
    EXPECT_EQ(tmgettime(), 5.0);
}

TEST_F(SwitchTest, NoStreamWritesIntoACommandFileBeingRead) {
    // Every stream that could be bound to the command file, by its unit or by its name: what it
    // wrote would replace the lines still to be read. Each is refused as a unit in use, and no
    // message asks for the unit that would do it.
    const std::string inUse =
        "+++CANNOT CLOSE UNIT   1 WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++";
    for (const std::string command :
         {"outp cmd.dat 1", "outp cmd.dat", "mess cmd.dat 1", "mess cmd.dat", "erro cmd.dat",
          "log on cmd.dat 1", "log on cmd.dat", "outp echo on cmd.dat 1", "outp echo app cmd.dat",
          "inpu echo on cmd.dat 1", "inpu echo on cmd.dat", "mess echo on cmd.dat 1"}) {
        const std::string commands = "switch\n" + command + "\nreturn\ntime 5\ntime 6\ntime 7\n";
        ScratchDir::write("cmd.dat", commands);
        batch::RunResult r = file("cmd.dat");
        EXPECT_EQ(ScratchDir::read("cmd.dat"), commands) << command;
        EXPECT_EQ(tmgettime(), 7.0) << command << r.text;
        EXPECT_THAT(errors(r), ElementsAre(inUse)) << command;
        EXPECT_THAT(r.text, Not(HasSubstr("PLEASE ENTER UNIT AS"))) << command;
        EXPECT_TRUE(isTrue(lfluconsole(LuSys.LUOUTPUT))) << command;
        EXPECT_FALSE(isTrue(LuSys.LLOGON)) << command;
        EXPECT_FALSE(isTrue(LuSys.LECHOOUT) || isTrue(LuSys.LECHOMESS)) << command;
    }
    // The outer file of a nesting is read on when the inner one ends: it is in use too, and so is
    // the log's unit when the outer file holds it.
    const std::string outer = "switch\ncall inner.dat\nreturn\ntime 8\n";
    ScratchDir::write("outer.dat", outer);
    ScratchDir::write("inner.dat",
                      "switch\noutp outer.dat\noutp other.txt 1\nlog on\nreturn\ntime 5\n");
    inSwitch({"log on trace.log 1", "log off"});
    batch::RunResult r = file("outer.dat");
    EXPECT_EQ(ScratchDir::read("outer.dat"), outer);
    EXPECT_EQ(tmgettime(), 8.0) << r.text;
    EXPECT_THAT(errors(r), ElementsAre(inUse, inUse, inUse)) << r.text;
    EXPECT_FALSE(ScratchDir::exists("other.txt"));
    EXPECT_FALSE(isTrue(LuSys.LLOGON));
}

TEST_F(SwitchTest, EchoForms) {
    ScratchDir::write("old.txt", "first\nsecond\n");
    ScratchDir::write("JXTEMP.DAT", "a user's file\n");
    inSwitch({"outp echo app old.txt", "return", "time 2", "switch", "outp echo off"});
    EXPECT_FALSE(isTrue(LuSys.LECHOOUT));
    EXPECT_EQ(ScratchDir::read("old.txt"), "first\nsecond\nCURRENT TIME IS   0.20000D+01  UNITS\n");
    EXPECT_EQ(ScratchDir::read("JXTEMP.DAT"), "a user's file\n");
    EXPECT_FALSE(unitio::isOpen(14));

    // The message echo copies prompts and headers; the input echo copies typed lines.
    inSwitch({"mess echo on mess.txt", "inpu echo on in.txt"});
    lines({"xyz"});
    inSwitch({"mess echo off", "inpu echo off"});
    EXPECT_THAT(ScratchDir::read("mess.txt"), HasSubstr("ROUTINE SWITCH"));
    EXPECT_THAT(ScratchDir::read("in.txt"), HasSubstr("xyz\n"));
    // A file name that starts like an echo word is taken as the echo form.
    batch::RunResult r = inSwitch({"outp HELP.TXT", "inpu input.dat", "call save.dat", "outp e"});
    EXPECT_THAT(errors(r), ElementsAre(kMissing, kMissing, kMissing, kMissing));
}

TEST_F(SwitchTest, AppendingKeepsEveryByteOfTheFile) {
    // Old lines stay exactly as they were, whatever their length, blanks and line ends; a last
    // line without its line end is ended, so the appended line starts a line of its own.
    const std::string appended = "CURRENT TIME IS   0.20000D+01  UNITS\n";
    struct Case {
        std::string old;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(126, 'w') + "\nshort\n", std::string(126, 'w') + "\nshort\n" + appended},
        {"trailing blanks   \n\n  \n", "trailing blanks   \n\n  \n" + appended},
        {"crlf\r\nlines\r\n", "crlf\r\nlines\r\n" + appended},
        {"no line end", "no line end\n" + appended},
        {"", appended},
    };
    for (const Case& c : cases) {
        ScratchDir::write("old.txt", c.old);
        inSwitch({"outp echo app old.txt", "return", "time 2", "switch", "outp echo off"});
        EXPECT_EQ(ScratchDir::read("old.txt"), c.expected) << c.old;
    }
}

TEST_F(SwitchTest, AStreamStaysWhereItWasWhenItsFileCannotBeOpened) {
    // A file that can be neither deleted nor written takes no stream: the open error is reported
    // and the stream goes on where it was, on the console or on its own file.
    const std::string name = test::unwritableFile();
    if (name.empty()) GTEST_SKIP() << "no file that nobody may write";
    // The name is quoted in a field of 45 characters.
    std::string quoted = name;
    quoted.resize(45, ' ');
    const std::string openError = "+++ERROR IN OPENING FILE " + quoted + "+++";
    batch::RunResult r =
        inSwitch({"over on", "outp " + name, "log on " + name, "outp echo on " + name, "over off",
                  "mess " + name, "yes", "erro " + name, "yes"});
    EXPECT_THAT(errors(r), ElementsAre(openError, openError, openError, openError, openError));
    // The delete question is asked where the messages go now.
    const std::vector<std::string> console = shown(r);
    EXPECT_EQ(std::count(console.begin(), console.end(),
                         "FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO"),
              2);
    for (std::int32_t unit : {LuSys.LUOUTPUT, LuSys.LUMESS, LuSys.LUERROR}) {
        EXPECT_EQ(unit, 46);
    }
    EXPECT_TRUE(isTrue(lfluconsole(46)));
    EXPECT_FALSE(isTrue(LuSys.LLOGON));
    EXPECT_FALSE(isTrue(LuSys.LECHOOUT));
    r = lines({"time 1"});
    EXPECT_THAT(shown(r), Contains("CURRENT TIME IS   0.10000D+01  UNITS"));

    // From their own files, the streams keep them and add to them; both open errors are written
    // to the ERROR stream's file, the second after the ERROR stream's own failed open.
    inSwitch({"outp results.txt", "erro errors.txt", "return", "time 2", "switch", "over on",
              "outp " + name, "erro " + name, "return", "time 3", "switch", "over off"});
    EXPECT_EQ(LuSys.LUOUTPUT, 4);
    EXPECT_EQ(LuSys.LUERROR, 3);
    EXPECT_EQ(ScratchDir::read("results.txt"),
              "CURRENT TIME IS   0.20000D+01  UNITS\nCURRENT TIME IS   0.30000D+01  UNITS\n");
    EXPECT_EQ(ScratchDir::read("errors.txt"), openError + "\n" + openError + "\n");
    inSwitch({"outp con", "erro con"});
}

TEST_F(SwitchTest, LogFile) {
    ScratchDir::write("log.txt", "old log\n");
    inSwitch({"log on"});
    EXPECT_TRUE(isTrue(LuSys.LLOGON));
    lines({"xyz"});
    inSwitch({"log off"});
    std::string log = ScratchDir::read("log.txt");
    EXPECT_THAT(log, Not(HasSubstr("old log")));
    EXPECT_THAT(log, HasSubstr("xyz\n" + std::string(kMainIllegal) + "\n"));
    EXPECT_FALSE(unitio::isOpen(17));

    inSwitch({"log on trace.log 18"});
    EXPECT_EQ(LuSys.LULOG, 18);
    EXPECT_EQ(unitio::nameOf(18), "trace.log");
    batch::RunResult r = inSwitch({"log off", "log on trace.log 9", "log maybe"});
    EXPECT_FALSE(isTrue(LuSys.LLOGON));
    EXPECT_THAT(errors(r), IsSupersetOf({std::string("ARE RESERVED, PLEASE ENTER ALTERNATIVE+++"),
                                         std::string(kIllegal)}));
    // While the messages are off, the log still gets them.
    inSwitch({"log on", "mess nul"});
    lines({"time"});
    inSwitch({"mess con", "log off"});
    EXPECT_THAT(ScratchDir::read("log.txt"), HasSubstr("CURRENT TIME IS"));
}

TEST_F(SwitchTest, Prefixes) {
    batch::RunResult r = inSwitch({"pref outp out", "pref read in/", "pref"});
    EXPECT_THAT(shown(r), IsSupersetOf({"INPUT  PREFIX:", "OUTPUT PREFIX: out",
                                        "READ   PREFIX: in/", "HELP   PREFIX:"}));
    EXPECT_EQ(LuSys.NPREFIX[1], 3);
    r = inSwitch({"pref outp", "pref xyz", "pref xyz c:/data", "pref echo"});
    EXPECT_EQ(LuSys.NPREFIX[1], 0);
    EXPECT_EQ(LuSys.NPREFIX[2], 3);
    EXPECT_THAT(errors(r), ElementsAre(kIllegal, kIllegal, kMissing));
    // OUTP files get the OUTPUT prefix.
    std::filesystem::create_directory("out");
    inSwitch({"pref outp out", "outp o.txt", "outp con"});
    EXPECT_TRUE(ScratchDir::exists("out/o.txt"));
    // Long prefixes are listed in pieces.
    std::string longPrefix(60, 'p');
    r = inSwitch({"pref save " + longPrefix, "pref"});
    EXPECT_THAT(shown(r), IsSupersetOf(std::vector<std::string>{"SAVE   PREFIX:", longPrefix}));
}

TEST_F(SwitchTest, UnitListing) {
    inSwitch({"outp list.txt", "log on"});
    batch::RunResult r = inSwitch({"lu"});
    EXPECT_THAT(shown(r), IsSupersetOf({"INPUT             ON LU   45 FILE= CONtmp1",
                                        "MESSAGES          ON LU   46 FILE= CONtmp2",
                                        "OUTPUT            ON LU    4 FILE= list.txt",
                                        "INPUT ECHO DEFAULT   LU   11",
                                        "LOGGING           ON LU   17 FILE= log.txt"}));
    inSwitch({"outp con", "log off"});
}

TEST_F(SwitchTest, CommandFileReadInTheDirectForm) {
    ScratchDir::write("model.dat", "time 3\nxyz\n");
    batch::RunResult r = lines({"switch model.dat", "nste"});
    // The file's lines are echoed, its prompts silent; its end hands the input back.
    EXPECT_THAT(shown(r), IsSupersetOf({"time 3", "CURRENT TIME IS   0.30000D+01  UNITS", "xyz",
                                        kMainIllegal, "CURRENT NUMBER OF TIMESTEPS IS      0"}));
    EXPECT_THAT(r.text, Not(HasSubstr("ROUTINE SWITCH")));
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_FALSE(isTrue(LuSys.LECHOIN));
    EXPECT_TRUE(isTrue(LuSys.LMESSON));
    EXPECT_FALSE(unitio::isOpen(1));

    r = lines({"switch missing.dat", "return"});
    EXPECT_THAT(shown(r), IsSupersetOf({"FILE missing.dat",
                                        "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW "
                                        "FILENAME"}));
    EXPECT_EQ(LuSys.LUINPUT, 45);
}

TEST_F(SwitchTest, FrontEndFileLoadingUsesTheWholePath) {
    std::string directory(70, 'd');
    std::filesystem::create_directory(directory);
    ScratchDir::write(directory + "/script.dat", "time 4\n");
    // An INPUT prefix does not apply to the front end's complete path.
    inSwitch({"pref inpu elsewhere"});
    batch::RunResult r = file(directory + "/script.dat");
    EXPECT_EQ(tmgettime(), 4.0) << r.text;
}

TEST_F(SwitchTest, ASwitchInsideALoadedFileReadsItsOwnFile) {
    // While the front end loads a file, a "switch" line of that file names the next file; it does
    // not take the front end's path again (which would read the first file forever).
    ScratchDir::write("first.dat", "time 1\nswitch second.dat\n");
    ScratchDir::write("second.dat", "time 2\n");
    batch::RunResult r = file("first.dat");
    EXPECT_EQ(tmgettime(), 2.0) << r.text;
    EXPECT_EQ(LuSys.LUINPUT, 45);
}

TEST_F(SwitchTest, AFileCannotReplaceItself) {
    // A file that replaces itself would be read from its first line again for ever; the switch is
    // refused, and the rest of the file runs once, in the menu the switch was given in.
    ScratchDir::write("again.dat", "time 5\nswitch again.dat\nreturn\ntstep 2\n");
    batch::RunResult r = file("again.dat");
    EXPECT_THAT(errors(r), Contains(HasSubstr("+++A FILE CANNOT REPLACE ITSELF AS INPUT:")));
    EXPECT_EQ(tmgettime(), 5.0) << r.text;
    EXPECT_EQ(tmgetdelta(), 2.0) << r.text;
    EXPECT_EQ(LuSys.LUINPUT, 45) << r.text;
    // Nested, the same file is refused as a file already open, and the file goes on with its
    // next line, as after a CALL of a file that does not exist.
    ScratchDir::write("nested.dat", "time 6\nswitch\ncall nested.dat\nreturn\ntstep 3\n");
    r = file("nested.dat");
    EXPECT_THAT(errors(r), Contains(HasSubstr("+++ERROR IN OPENING FILE:nested.dat")));
    EXPECT_EQ(tmgettime(), 6.0) << r.text;
    EXPECT_EQ(tmgetdelta(), 3.0) << r.text;
    EXPECT_EQ(LuSys.LEVEL, 1);
    EXPECT_TRUE(isTrue(lfluconsole(LuSys.LUINPUT))) << r.text;
}

TEST_F(SwitchTest, NestedFilesUnwindOneLevelAtATime) {
    ScratchDir::write("outer.dat", "time 1\nswitch\ncall inner.dat\nreturn\ntime 3\n");
    ScratchDir::write("inner.dat", "time 2\nswitch\ncall deepest.dat\nreturn\nnste 5\n");
    ScratchDir::write("deepest.dat", "tste 0.25\n");
    batch::RunResult r = file("outer.dat");
    std::vector<std::string> output = r.linesOf(batch::Channel::Output);
    EXPECT_THAT(output, IsSupersetOf({"CURRENT TIME IS   0.10000D+01  UNITS",
                                      "CURRENT TIME IS   0.20000D+01  UNITS",
                                      "CURRENT TIMESTEP IS   0.25000D+00  UNITS",
                                      "CURRENT NUMBER OF TIMESTEPS IS      5",
                                      "CURRENT TIME IS   0.30000D+01  UNITS"}));
    EXPECT_EQ(tmgettime(), 3.0);
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_EQ(LuSys.LEVEL, 1);
    EXPECT_TRUE(errors(r).empty()) << r.text;
}

// When a nested file ends, the outer file's SWITCH commands that follow (another CALL, RETURN)
// are read by the SWITCH menu; none of them reaches the menu that met the end of the file as its
// own command. That menu ends as at the end of any file (its menu left open closes), and the next
// line comes from where those commands left the input.
TEST_F(SwitchTest, CallsInARowRunEachFileWithoutErrors) {
    ScratchDir::write("first.dat", "time 1\n");
    ScratchDir::write("open.dat", "aquifer\nperm 10\n");
    ScratchDir::write("second.dat", "time 2\n");
    const struct {
        const char* first;   // the first file called
        const char* opened;  // a menu it leaves open, or empty
    } cases[] = {{"first.dat", ""}, {"open.dat", "AQUIFER"}};
    for (const auto& c : cases) {
        ScratchDir::write("calls.dat", "switch\ncall " + std::string(c.first) +
                                           "\ncall second.dat\nreturn\nnste 4\n");
        batch::RunResult r = file("calls.dat");
        EXPECT_TRUE(errors(r).empty()) << c.first << "\n" << r.text;
        EXPECT_EQ(tmgettime(), 2.0) << c.first;
        EXPECT_EQ(tmgetnsteps(), 4) << c.first;
        EXPECT_EQ(LuSys.LUINPUT, 45);
        EXPECT_EQ(LuSys.LEVEL, 1);
    }
    // At the console too: the file called last ends where the typing goes on.
    batch::RunResult r = lines({"switch", "call first.dat", "nste 5"});
    EXPECT_TRUE(errors(r).empty()) << r.text;
    EXPECT_EQ(tmgetnsteps(), 5);
}

TEST_F(SwitchTest, AFileEndingInsideTheSwitchMenuReturnsToTheConsole) {
    ScratchDir::write("short.dat", "switch\n");
    batch::RunResult r = file("short.dat");
    EXPECT_EQ(LuSys.LUINPUT, 45);
    r = lines({"xyz"});
    EXPECT_THAT(errors(r), ElementsAre(kMainIllegal));
}

TEST_F(SwitchTest, CallAtTheConsoleReturnsToIt) {
    ScratchDir::write("called.dat", "time 6\n");
    batch::RunResult r = lines({"switch", "call called.dat", "nste"});
    EXPECT_EQ(tmgettime(), 6.0);
    EXPECT_THAT(r.linesOf(batch::Channel::Output),
                Contains("CURRENT NUMBER OF TIMESTEPS IS      0"));
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_EQ(LuSys.LEVEL, 1);
}

TEST_F(SwitchTest, NestingStopsAtFiveLevels) {
    // Each file calls the next. The console is the first level, so level4.dat is read at the
    // fifth: its CALL of level5.dat is refused, and it goes on with its next line, as after a
    // CALL of a file that does not exist. Every file is read to its end, the innermost first.
    for (int i = 1; i <= 5; ++i) {
        ScratchDir::write("level" + std::to_string(i) + ".dat",
                          "switch\ncall level" + std::to_string(i + 1) + ".dat\nreturn\ntime " +
                              std::to_string(i) + "\n");
    }
    batch::RunResult r = lines({"switch", "call level1.dat", "xyz"});
    EXPECT_THAT(errors(r),
                Contains("+++YOU HAVE REACHED THE MAX.LEVEL OF NESTING; NO FURTHER FILES READ+++"));
    EXPECT_THAT(errors(r), Contains(kMainIllegal));
    std::vector<std::string> times;
    for (const std::string& line : r.linesOf(batch::Channel::Output)) {
        if (line.starts_with("CURRENT TIME IS")) times.push_back(line);
    }
    EXPECT_THAT(
        times,
        ElementsAre("CURRENT TIME IS   0.40000D+01  UNITS", "CURRENT TIME IS   0.30000D+01  UNITS",
                    "CURRENT TIME IS   0.20000D+01  UNITS", "CURRENT TIME IS   0.10000D+01  UNITS"))
        << r.text;
    EXPECT_EQ(LuSys.LEVEL, 1);
    EXPECT_TRUE(isTrue(lfluconsole(LuSys.LUINPUT)));
    for (std::int32_t unit : LuSys.LULEVEL) {
        EXPECT_TRUE(!unitio::isOpen(unit) || isTrue(lfluconsole(unit))) << unit;
    }
}

TEST_F(SwitchTest, MissingFilesAndBackAtTheBase) {
    batch::RunResult r = inSwitch({"inpu missing.dat", "call missing.dat", "back"});
    EXPECT_THAT(shown(r), IsSupersetOf({"FILE missing.dat",
                                        "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW "
                                        "FILENAME"}));
    EXPECT_THAT(errors(r),
                ElementsAre("+++FILE DOES NOT EXIST+++",
                            "+++YOU ARE DOWN TO THE LOWEST LEVEL OF NESTING; NO ACTION TAKEN+++"));
    // The file INPU cannot find is an error too, though its message is no ERROR line.
    EXPECT_EQ(r.engineErrors, 3);
    EXPECT_EQ(LuSys.LUINPUT, 45);
}

TEST_F(SwitchTest, InputFileInTheSwitchMenuAndBackToTheConsole) {
    ScratchDir::write("cmds.dat", "pref outp x\ninpu CON\n");
    batch::RunResult r = inSwitch({"inpu cmds.dat"});
    EXPECT_EQ(LuSys.NPREFIX[1], 1);
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_FALSE(unitio::isOpen(1));
}

TEST_F(SwitchTest, EndGoesBackFromAFile) {
    ScratchDir::write("ends.dat", "switch\nend\ntime 9\n");
    batch::RunResult r = file("ends.dat");
    EXPECT_EQ(tmgettime(), 0.0);  // the line after END is never read
    EXPECT_EQ(LuSys.LUINPUT, 45);
}

TEST_F(SwitchTest, CrLfScriptsReadLikeAnyOther) {
    ScratchDir::write("dos.dat", "time 8\r\nnste 2\r\n");
    batch::RunResult r = file("dos.dat");
    EXPECT_EQ(tmgettime(), 8.0);
    EXPECT_EQ(tmgetnsteps(), 2);
    EXPECT_TRUE(errors(r).empty()) << r.text;
}

class StartUpFileTest : public test::EngineTest {
  protected:
    void prepare() override {
        ScratchDir::write("Initaem.dat", "pref help h\nreturn\ntime 11\nxyz\n");
    }
};

TEST_F(StartUpFileTest, InitaemIsReadAtInitialise) {
    EXPECT_EQ(LuSys.NPREFIX[4], 1);
    EXPECT_EQ(tmgettime(), 11.0);
    EXPECT_THAT(errors(start_), ElementsAre(kMainIllegal));
    EXPECT_THAT(start_.text, Not(HasSubstr("ROUTINE SWITCH")));
    // At its end the input returns to the console, its echo stops and prompts show again.
    EXPECT_EQ(LuSys.LUINPUT, 45);
    EXPECT_FALSE(isTrue(LuSys.LECHOIN));
    batch::RunResult r = lines({"nste"});
    std::vector<std::string> shown;
    for (const auto& line : r.lines) shown.push_back(line.text);
    EXPECT_THAT(shown, ElementsAre("nste", "CURRENT NUMBER OF TIMESTEPS IS      0", mainPrompt()));
}

TEST_F(SwitchTest, WithoutInitaemInitialiseIsSilent) {
    EXPECT_EQ(start_.text, "MAX. NR. OF EQUATIONS =    2500 MAX GRID =    3129361\n");
}

}  // namespace
}  // namespace zyfon
