// Console and device names, the unit writer, prefixes, the unit pool, file creation and opening,
// and the progress line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/progress.h"
#include "engine/command/redirect.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using test::ScratchDir;

// A console name is CON or con in one case throughout, optionally followed by t, tmp, or tmp and a
// single character. A directory in front is skipped and trailing blanks do not count. The suffix
// is accepted in small letters only, so CONTMP1 fails, and CONtmp12 fails for its second digit.
TEST(ConsoleNames, WhichNamesMeanTheConsole) {
    struct Case {
        const char* name;
        bool console;
    };
    const Case cases[] = {
        {"CON", true},     {"con", true},       {"CONtmp", true},       {"CONtmpX", true},
        {"CONtmp7", true}, {"contmp3", true},   {"/a/b/CONtmp1", true}, {"CONt", true},
        {"Con", false},    {"CO", false},       {"CONSOLE", false},     {"CONtmp12", false},
        {"", false},       {"CON      ", true}, {"CONTMP1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTrue(lfluconname(c.name)), c.console) << "'" << c.name << "'";
    }
    // Only the first length characters count.
    EXPECT_FALSE(isTrue(lfluconname("CONtmp1", 2)));
}

TEST(DeviceNames, ExactUpperCaseNames) {
    // The last entry shows that trailing blanks are ignored.
    for (const char* device : {"AUX", "PRN", "COM1", "COM2", "LPT1", "LPT2", "LPT3", "PRN  "}) {
        EXPECT_TRUE(isDeviceName(device)) << device;
    }
    // A directory or an extension makes the name an ordinary file. NUL is not in this list,
    // although the unit table itself binds it as a device.
    for (const char* other : {"prn", "LPT4", "/dev/PRN", "NUL", "PRN.txt"}) {
        EXPECT_FALSE(isDeviceName(other)) << other;
    }
}

// The names agree when the shorter, without its trailing blanks, is the end of the longer. A blank
// name matches nothing, although an empty ending would fit any name.
TEST(SameName, ShorterNameEndsTheLonger) {
    EXPECT_TRUE(isTrue(lflusamename("/runs/a.txt", "a.txt")));
    EXPECT_TRUE(isTrue(lflusamename("a.txt   ", "a.txt")));
    EXPECT_FALSE(isTrue(lflusamename("a.txt", "b.txt")));
    EXPECT_FALSE(isTrue(lflusamename("   ", "a.txt")));
}

class SystemTest : public test::EngineTest {};

TEST_F(SystemTest, UnitWriterCutsAt78ColumnsAndMarksDevices) {
    ASSERT_EQ(unitio::open(7, "out.txt", unitio::Status::New, unitio::Form::Formatted), 0);
    ASSERT_EQ(unitio::open(8, "LPT1", unitio::Status::Unknown, unitio::Form::Formatted), 0);
    EXPECT_TRUE(isTrue(lfludevice(8)));
    EXPECT_FALSE(isTrue(lfludevice(7)));
    luwriteline(4, 7, std::string(80, 'x'), 78);
    // A blank line is not written as an empty one: it keeps a single blank, which gives the " \n"
    // in the expected file.
    luwriteline(4, 7, std::string(80, ' '), 78);
    luwriteline(4, 7, "text   ", 78);
    // The unit is closed before the file is read back, so that the comparison sees the finished
    // file.
    unitio::close(7);
    unitio::close(8);  // the device stays bound otherwise, for the rest of the process
    EXPECT_EQ(ScratchDir::read("out.txt"), std::string(78, 'x') + "\n \ntext\n");

    // Console units go to the front end; ERROR lines through its echo path.
    batch::RunResult r = call({}, [] {
        luwriteline(2, LuSys.LUMESS, "to the console  ", 78);
        luwriteline(3, LuSys.LUERROR, "an error", 78);
        luwriteline(4, LuSys.LUOUTPUT, "", 78);
    });
    // This has to stop the test on failure, because the checks below index the three lines
    // directly.
    ASSERT_EQ(r.lines.size(), 3u) << r.text;
    EXPECT_EQ(r.lines[0].text, "to the console");
    EXPECT_EQ(r.lines[1].channel, batch::Channel::Error);
    // Empty text reaches the console as one blank, just as the blank line did in the file.
    EXPECT_EQ(r.lines[2].text, " ");
}

TEST_F(SystemTest, PrefixesUseTheSlashHere) {
    // Text and length are stored apart and must be set together. A length of 0 means that there is
    // no prefix.
    auto prefix = [](std::string_view value) {
        LuSys.APREFIX[1].assign(value);
        LuSys.NPREFIX[1] = static_cast<std::int32_t>(value.size());
    };
    // luprefix works in place on the shared Match.AFILE, so the name is loaded there first and
    // read back from there without its padding.
    auto apply = [](std::string_view name) {
        Match.AFILE.assign(name);
        luprefix(kPrefixOutput);
        return std::string(Match.AFILE.trimmed());
    };
    // A slash is put between prefix and name unless the prefix already ends in a slash or a colon:
    // "out" and "out/" give the same path, and "C:" gets none.
    prefix("out");
    EXPECT_EQ(apply("grid.dat"), "out/grid.dat");
    prefix("out/");
    EXPECT_EQ(apply("grid.dat"), "out/grid.dat");
    prefix("C:");
    EXPECT_EQ(apply("grid.dat"), "C:grid.dat");
    // A name that carries its own drive is left as it is, so the prefix is not doubled.
    EXPECT_EQ(apply("C:/grid.dat"), "C:/grid.dat");
    // A name of one character has no second character that could be a drive's colon, and it still
    // takes the prefix.
    EXPECT_EQ(apply("x"), "C:x");
    prefix("");
    EXPECT_EQ(apply("grid.dat"), "grid.dat");
    // Ten digits, the added slash and 250 letters would make 261 characters. AFILE holds 256, so
    // the prefix stays whole and the last five letters of the name are lost.
    prefix("0123456789");
    std::string longName(250, 'n');
    std::string prefixed = apply(longName);
    EXPECT_EQ(prefixed.size(), 256u);
    EXPECT_EQ(prefixed.substr(0, 11), "0123456789/");
    // The ten-digit prefix is still set here, so an unchanged name shows that kPrefixNone bypasses
    // it.
    Match.AFILE.assign("grid.dat");
    luprefix(kPrefixNone);
    EXPECT_EQ(Match.AFILE.trimmed(), "grid.dat");

    std::vector<std::int32_t> values(261, 0);
    // The count starts at a value no result can have, so the checks prove that the call has set
    // it.
    std::int32_t count = -1;
    LuSys.APREFIX[4].assign("data");
    LuSys.NPREFIX[4] = 4;
    lugetdirectory(values, kPrefixHelp, count);
    EXPECT_EQ(count, 5);
    // The directory comes back as one integer per character, with the slash already added: "data"
    // has 4 characters and the count is 5.
    EXPECT_EQ(std::string(values.begin(), values.begin() + 5), "data/");
    // A prefix number outside the known ones gives an empty directory and no failure, as does a
    // known prefix that was not set.
    lugetdirectory(values, 6, count);
    EXPECT_EQ(count, 0);
    lugetdirectory(values, kPrefixRead, count);
    EXPECT_EQ(count, 0);
}

TEST_F(SystemTest, ConsoleBindingLeavesAnOpenUnitAlone) {
    // An odd starting value shows that the call returns without touching the error when the unit
    // is already open.
    std::int32_t error = 1234;
    luopenconsole(LuSys.LUMESS, error);
    EXPECT_EQ(error, 1234);
    luopenconsole(60, error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(isTrue(lfluconsole(60)));
    EXPECT_EQ(unitio::nameOf(60), "CONtmp3");  // 1 and 2 carry the console input and output
    // The 7 characters of the name are padded with blanks to the given length of 10, so no x may
    // remain.
    std::string name(10, 'x');
    getconsolename(name, 10);
    EXPECT_EQ(name, "CONtmpX   ");
}

TEST_F(SystemTest, UnitPoolHandsOutTheLowestFreeUnit) {
    std::int32_t error = 0;
    std::vector<std::int32_t> taken;
    // The pool holds five units, 21 to 25, and this loop empties it.
    for (int i = 0; i < 5; ++i) taken.push_back(lugetunit(1, error));
    EXPECT_EQ(taken, (std::vector<std::int32_t>{21, 22, 23, 24, 25}));
    // With the pool empty the unit returned is 0 and the error -10. The count in use stays at 5,
    // so a refused request takes nothing.
    batch::RunResult r = call({}, [&] { EXPECT_EQ(lugetunit(1, error), 0); });
    EXPECT_EQ(error, -10);
    EXPECT_TRUE(r.contains("+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++")) << r.text;
    EXPECT_EQ(LuSys.NTEMPUSED, 5);
    lufreeunit(23, 1, error);
    EXPECT_EQ(error, -2);  // never opened, but back in the pool
    // 23 is the only free unit, so it must be the one handed out again.
    EXPECT_EQ(lugetunit(1, error), 23);
    // Unit 7 does not belong to the pool. Giving it back is refused and must not lower the count.
    lufreeunit(7, 1, error);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(LuSys.NTEMPUSED, 5);

    ASSERT_EQ(unitio::open(24, "scratch.txt", unitio::Status::New, unitio::Form::Formatted), 0);
    // The 2 asks for the file to be deleted as the unit is closed and returned.
    lufreeunit(24, 2, error);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(ScratchDir::exists("scratch.txt"));
}

TEST_F(SystemTest, CreatingAFileAsksBeforeReplacingOne) {
    std::int32_t error = 99;
    // The abbreviation "ret" aborts: the error is -10 and the unit stays closed.
    batch::RunResult r = call({"ret"}, [&] { lucreatefile(21, 2, error, kPrefixSave); });
    EXPECT_EQ(error, -10);
    EXPECT_FALSE(unitio::isOpen(21));
    EXPECT_TRUE(r.contains("<FILENAME><R>{to abort}")) << r.text;

    r = call({"RETURN"}, [&] { lucreatefile(21, 2, error, kPrefixNone); });
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(ScratchDir::exists("RETURN"));  // a file name, not an abort
    unitio::close(21);

    // An empty reply asks again; a second word must be an integer.
    r = call({"", "new.txt x", "new.txt 5"}, [&] { lucreatefile(21, 2, error, kPrefixNone); });
    EXPECT_EQ(error, 0);
    // The empty reply and "new.txt x" are each refused with this message, and "new.txt 5" is then
    // accepted, which makes two messages.
    EXPECT_EQ(errors(r),
              (std::vector<std::string>(2, "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++")))
        << r.text;
    // The text lets the check further down see that the file was really replaced and not just
    // opened again.
    unitio::writeLine(21, "old");
    unitio::close(21);

    // Existing: an empty answer asks for another name, YES replaces.
    r = call({"new.txt", "", "new.txt", "yes"}, [&] { lucreatefile(21, 2, error, kPrefixNone); });
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(r.contains("FILE new.txt")) << r.text;
    EXPECT_TRUE(r.contains("ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO"))
        << r.text;
    unitio::close(21);
    EXPECT_EQ(ScratchDir::read("new.txt"), "");

    // With OVERWRITEFILES on nothing is asked.
    ScratchDir::write("new.txt", "old\n");
    // The setting outlasts the call, so it is switched off again below, before the cases that
    // follow.
    lusetoverwrite(1);
    r = call({"new.txt"}, [&] { lucreatefile(21, 2, error, kPrefixNone); });
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(r.contains("ALREADY EXISTS")) << r.text;
    unitio::close(21);
    EXPECT_EQ(ScratchDir::read("new.txt"), "");
    lusetoverwrite(0);
    EXPECT_FALSE(isTrue(lfluoverwrite()));

    // The SAVE prefix goes in front and stays in AFILE.
    std::filesystem::create_directory("data");
    LuSys.APREFIX[3].assign("data");
    LuSys.NPREFIX[3] = 4;
    r = call({"a.sol"}, [&] { lucreatefile(21, 1, error, kPrefixSave); });
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Match.AFILE.trimmed(), "data/a.sol");
    EXPECT_TRUE(ScratchDir::exists("data/a.sol"));
    unitio::close(21);

    // Only binary and text files are known; another type is refused as a failure.
    r = call({"typed.txt"}, [&] { lucreatefile(21, 5, error, kPrefixNone); });
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(r.contains("+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++")) << r.text;
    EXPECT_FALSE(unitio::isOpen(21));

    // A file that cannot be created.
    r = call({"nodir/x.txt"}, [&] { lucreatefile(21, 2, error, kPrefixNone); });
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(r.contains("+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++"));
}

TEST_F(SystemTest, LongExistingNamesAreReportedOnFiveLines) {
    // A 60-character SAVE prefix and a 39-character reply make a 100-character name.
    std::string directory(60, 'd');
    std::string name(39, 'n');
    std::filesystem::create_directory(directory);
    ScratchDir::write(directory + "/" + name, "x");
    LuSys.APREFIX[3].assign(directory);
    LuSys.NPREFIX[3] = 60;
    std::int32_t error = 0;
    // The empty answer declines to replace the file and the name is asked for again. By then the
    // replies are used up, and the end of the input aborts with -10.
    batch::RunResult r = call({name, ""}, [&] { lucreatefile(21, 2, error, kPrefixSave); });
    EXPECT_EQ(error, -10) << r.text;
    std::string full = directory + "/" + name;
    // The second line is the reply being echoed. The path is split after 70 characters: 60 d's,
    // the slash and 9 n's go behind FILE, and the other 30 n's fill the next line.
    std::vector<std::string> expected{"<FILENAME><R>{to abort}",
                                      name,
                                      "FILE " + full.substr(0, 70),
                                      full.substr(70),
                                      " ",
                                      std::string(26, ' ') + "ALREADY EXISTS;",
                                      "DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO",
                                      " "};
    std::vector<std::string> shown;
    for (const auto& l : r.lines) shown.push_back(l.text);
    // The lines of the second prompt follow these eight, so they are cut off before comparing.
    shown.resize(expected.size());
    EXPECT_EQ(shown, expected) << r.text;
}

// Every command that reads a file says of a folder that it is a folder, where it said that no file
// of that name exists: the reads of the file prompt (READ S, G, B and D, TRACE READ, MAP READ,
// VDEN READ) and SWITCH's INPU, CALL and direct form.
TEST_F(SystemTest, EveryCommandThatReadsAFileSaysAFolderIsOne) {
    std::filesystem::create_directory("fold");
    const std::string prompt = "IS A FOLDER, NOT A FILE; PLEASE ENTER NEW NAME";
    const std::string input =
        "IS A FOLDER, NOT A FILE; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME";
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> said;
    };
    // The "r" answers the request for a new name and aborts it; "return" then leaves the command's
    // own level. SWITCH does not wait for a name after its message, so its cases have no "r".
    const std::vector<Case> cases = {
        {{"read", "s", "fold", "r"}, {"FILE fold", prompt}},
        {{"read", "g", "fold", "r"}, {"FILE fold", prompt}},
        {{"read", "b", "fold", "r"}, {"FILE fold", prompt}},
        {{"read", "d", "fold", "r"}, {"FILE fold", prompt}},
        {{"trace", "read", "fold", "r", "return"}, {"FILE fold", prompt}},
        {{"map", "read", "fold", "r", "return"}, {"FILE fold", prompt}},
        {{"vden", "read", "fold", "r", "return"}, {"FILE fold", prompt}},
        {{"switch", "inpu fold", "return"}, {"FILE fold", input}},
        {{"switch", "call fold", "return"}, {"+++FILE IS A FOLDER, NOT A FILE+++"}},
        {{"switch fold"}, {"FILE fold", input}},
    };
    for (const Case& c : cases) {
        const batch::RunResult r = lines(c.lines);
        // Prompts and echoed input are shown too, so only the presence of the expected lines is
        // checked.
        EXPECT_THAT(shown(r), ::testing::IsSupersetOf(c.said)) << r.text;
        EXPECT_FALSE(r.contains("DOES NOT EXIST")) << r.text;
    }
}

TEST_F(SystemTest, OpeningAnExistingFileAsksUntilOneIsFound) {
    ScratchDir::write("there.txt", "line\n");
    std::int32_t error = 99;
    // Each refused reply leads to another question, and the third names a file that exists. The
    // error must end at 0, with nothing left over from the first two.
    batch::RunResult r =
        call({"", "missing.txt", "there.txt"}, [&] { luopenold(22, 2, error, kPrefixRead); });
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(unitio::isOpen(22));
    EXPECT_EQ(errors(r), (std::vector<std::string>{
                             "+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++", "FILE missing.txt",
                             "DOES NOT EXIST; PLEASE ENTER NEW NAME"}))
        << r.text;
    unitio::close(22);

    // The file exists, so only the type can be the reason for the refusal.
    r = call({"there.txt"}, [&] { luopenold(22, 7, error, kPrefixRead); });
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(r.contains("+++ FILE TYPE NOT SUPPORTED FOR OPENING FILE +++")) << r.text;
    EXPECT_FALSE(unitio::isOpen(22));

    r = call({"r"}, [&] { luopenold(22, 2, error, kPrefixRead); });
    EXPECT_EQ(error, -10);
    // The end of the input answers with the return path, which aborts.
    r = call({}, [&] { luopenold(22, 2, error, kPrefixRead); });
    EXPECT_EQ(error, -10);
    // Binary access to the console name binds the console.
    r = call({"CON"}, [&] { luopenold(22, 1, error, kPrefixRead); });
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(isTrue(lfluconsole(22)));
}

TEST_F(SystemTest, OpenUnknownAndDelete) {
    std::int32_t error = 99;
    // luopenunknown asks nothing. It takes the name from the shared Match.AFILE, which must be set
    // before each call.
    Match.AFILE.assign("QVDFLT.PTH");
    luopenunknown(21, 1, error, kPrefixNone);
    EXPECT_EQ(error, 0);
    unitio::close(21);
    Match.AFILE.assign("con");
    luopenunknown(21, 2, error, kPrefixNone);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(isTrue(lfluconsole(21)));
    unitio::close(21);

    // The file is deleted through unit 21, which is why the unit was closed just above.
    ludeletefile(2, 21, "QVDFLT.PTH", error);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(ScratchDir::exists("QVDFLT.PTH"));
    ludeletefile(2, 21, "absent.txt", error);  // created and deleted
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(ScratchDir::exists("absent.txt"));
    // An unknown type gives 3, while a path that cannot be opened gives 2 and a message.
    ludeletefile(5, 21, "x", error);
    EXPECT_EQ(error, 3);
    batch::RunResult r = call({}, [&] { ludeletefile(2, 21, "nodir/x.txt", error); });
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(r.contains("+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"));
}

TEST_F(SystemTest, ProgressRowsCountTheStepsBeforeThem) {
    batch::RunResult r = call({}, [] {
        // The argument is the number of dots in a row. The number in front counts the steps before
        // the row, so 25 steps give rows at 0, 10 and 20, the last with five dots.
        for (int i = 0; i < 25; ++i) luprogressstep(10);
        // Starting from true shows that luprogressinit clears the flag.
        Logical abort = kTrue;
        // This ends the open row, adds a blank line and sets the count back, so the next row
        // starts at 0 again.
        luprogressinit(abort);
        EXPECT_FALSE(isTrue(abort));
        // With one dot to a row each step gets its own line, numbered 0 and 1.
        luprogressstep(1);
        luprogressstep(1);
        luprogressinit(abort);
    });
    // The display starts on a line of its own: the first line end closes the typed line.
    EXPECT_EQ(r.text, "* start\n   0 ..........\n  10 ..........\n  20 .....\n\n   0 .\n   1 .\n\n")
        << r.text;
    // Each step yields once to the front end: 25 and 2 make 27, so the two calls of luprogressinit
    // add none.
    EXPECT_EQ(session_->frontEnd().yieldCount(), 27);
}

}  // namespace
}  // namespace zyfon
