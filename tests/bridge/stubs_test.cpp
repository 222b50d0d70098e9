// The crossing rules of the engine-side stubs, observed through the headless front end.
#include "engine/bridge/stubs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/command/match.h"
#include "front_end_fixture.h"

namespace zyfon::batch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Engine logicals are tested by their lowest bit: -1 and 1 are true, 0 and -2 false.
TEST_F(FrontEndTest, LogicalArgumentsReachTheFrontEndAsOneOrZero) {
    // The value 3 shows that the bit decides and not equality with kTrue or 1: it is binary 11,
    // its lowest bit is set, so the front end must see 1.0.
    for (auto [engine, frontEndValue] :
         {std::pair{kTrue, 1.0}, std::pair{1, 1.0}, std::pair{kFalse, 0.0}, std::pair{-2, 0.0},
          std::pair{3, 1.0}}) {
        // ElementsAre matches the whole log, so the calls of the previous pass have to go first;
        // without this the second pass would find four calls instead of two.
        frontEnd().drawLog().clear();
        SHOWGUICONTOURS(engine);
        SHOWGUITRACES(engine);
        EXPECT_THAT(frontEnd().drawLog().calls(),
                    ElementsAre(FrontEndCall{"SHOWGUICONTOURS", {frontEndValue}},
                                FrontEndCall{"SHOWGUITRACES", {frontEndValue}}))
            << engine;
        // These four are judged by the state they leave in the front end, not by the draw log, and
        // that state is a plain bool whatever integer the engine passed.
        SETGUITRACEINPUT(engine);
        SETGUISECTIONMODE(engine);
        SETGUISECTIONINPUT(engine);
        SETGUIAQAUTO(engine);
        const bool expected = frontEndValue != 0.0;
        EXPECT_EQ(frontEnd().inTrace, expected);
        EXPECT_EQ(frontEnd().inSectionMode, expected);
        EXPECT_EQ(frontEnd().inSectionInput, expected);
        EXPECT_EQ(frontEnd().aqAuto, expected);
    }
}

// The results are compared with kTrue itself and not through isTrue, so a getter that handed back
// 1 for a set flag would fail here.
TEST_F(FrontEndTest, ConvertedLogicalResultsAreMinusOneOrZero) {
    SETGUITRACEINPUT(kTrue);
    SETGUISECTIONMODE(kTrue);
    SETGUIAQAUTO(kTrue);
    EXPECT_EQ(GETGUITRACEINPUT(), kTrue);
    EXPECT_EQ(GETGUISECTIONMODE(), kTrue);
    EXPECT_EQ(GETGUIAQAUTO(), kTrue);
    EXPECT_EQ(GETGUITRACEEXIT(), kFalse);
    EXPECT_EQ(GETGUIFILELOADING(), kFalse);
    EXPECT_EQ(GETGUISTOPPING(), kFalse);
    // STOPGUI is the only call between the two readings of GETGUISTOPPING, so it alone accounts
    // for the change from kFalse to kTrue.
    STOPGUI();
    EXPECT_EQ(GETGUISTOPPING(), kTrue);
    SETGUITRACEINPUT(kFalse);
    EXPECT_EQ(GETGUITRACEINPUT(), kFalse);
}

// GUIREADY answers 1 and not kTrue, so engine code has to test it with isTrue; comparing it with
// kTrue would take a ready front end for one that is not. GUIACTIVE, next to it, does answer
// kTrue.
TEST_F(FrontEndTest, PassedThroughLogicalResultsKeepTheFrontEndsOne) {
    EXPECT_EQ(GUIREADY(), 1);
    EXPECT_TRUE(isTrue(GUIREADY()));
    EXPECT_EQ(GUIACTIVE(), kTrue);
    EXPECT_EQ(GETGUIABORT(), 0);
    EXPECT_EQ(GETGUIDIALOGCOMMAND(), 0);
    EXPECT_EQ(GETGUITOOLPOINT(), 0);
    EXPECT_EQ(GETGUIHASBOUNDARY(), 0);
    EXPECT_EQ(GUIFOLLOWSPATH(), 0);  // the console starts in User mode
}

TEST_F(FrontEndTest, CalculatingIsShownBetweenBeginAndEnd) {
    EXPECT_EQ(GETGUICALCULATING(), kFalse);
    BEGINGUICALCULATION();
    EXPECT_EQ(GETGUICALCULATING(), kTrue);
    // The yield is counted because the front end is ready; the same call before readiness leaves
    // the count at 0, as the next test shows.
    YIELDTONOTIFIER();
    ENDGUICALCULATION();
    EXPECT_EQ(GETGUICALCULATING(), kFalse);
    EXPECT_EQ(frontEnd().yieldCount(), 1);
}

TEST_F(FrontEndTest, NothingIsShownOrCountedBeforeTheFrontEndIsReady) {
    // Readiness is withdrawn before any stub is called, and each of the three calls below is then
    // checked by the trace it would have left: the calculating flag, the yield count and the
    // message list.
    frontEnd().ready = false;
    BEGINGUICALCULATION();
    YIELDTONOTIFIER();
    SHOWGUIERROR("NOT YET");
    EXPECT_EQ(GETGUICALCULATING(), kFalse);
    EXPECT_EQ(frontEnd().yieldCount(), 0);
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(FrontEndTest, AnInputLineIsBlankPaddedWithItsRealLength) {
    frontEnd().setCommand("aqui3");
    Line line("previous text of the line");
    // The length works both ways: it goes in as the size of the line, 80, and comes back as the
    // number of characters typed, 5. The line starts with longer text, so any of it left behind
    // after the fifth character would break the 75 expected blanks.
    std::int32_t length = 80;
    READGUIALINE(line.span(), length);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(line.view(), "aqui3" + std::string(75, ' '));
}

TEST_F(FrontEndTest, AnOverlongConsoleLineIsCutAtEightyWithAMessage) {
    // The line has 90 characters, so the ten digits at the end are the part that is cut. The
    // message has to carry both the full 90 characters and the 80 that were kept.
    const std::string typed = std::string(80, 'a') + "0123456789";
    frontEnd().setCommand(typed);
    Line line;
    std::int32_t length = 80;
    READGUIALINE(line.span(), length);
    EXPECT_EQ(length, 80);
    EXPECT_EQ(line.view(), std::string(80, 'a'));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0], HasSubstr(typed));
    EXPECT_THAT(messages()[0], HasSubstr("and was truncated to:\n\n" + std::string(80, 'a')));
}

TEST_F(FrontEndTest, AnInputLengthOtherThanEightyIsTheFatalStop) {
    Line line;
    std::int32_t length = 79;
    try {
        READGUIALINE(line.span(), length);
        // The fatal stop arrives here as an exception, so reaching this line means the stub
        // accepted a length of 79; without it such a return would go on as if the stop had
        // happened.
        FAIL() << "READGUIALINE returned";
    } catch (const FatalStop& stop) {
        EXPECT_THAT(stop.what(),
                    StartsWith("ALINE length not consistent with ILINE in READGUIALINE:"));
        EXPECT_THAT(stop.what(), HasSubstr("79"));
        EXPECT_THAT(stop.what(), HasSubstr("80"));
    }
    // This has to be an ASSERT, since calling back() on an empty transcript is undefined. The
    // entry shows that the stop is also written to the transcript, on the fatal channel, and not
    // only thrown.
    ASSERT_FALSE(frontEnd().transcript().empty());
    EXPECT_EQ(frontEnd().transcript().back().channel, Channel::Fatal);
}

TEST_F(FrontEndTest, EntryPathsReachTheConsoleWithTheGivenLength) {
    frontEnd().setEntry(Entry::EntryPath);
    SETGUIENTRYPATH("", 0);
    // Empty path: straight to the user, who has nothing to say: the walk back out begins.
    EXPECT_EQ(frontEnd().pullAndPrepareCommand(), "ret");
    EXPECT_EQ(frontEnd().entry(), Entry::ReturnPath);

    // The first pull left the console on the return path, so the entry mode has to be set again
    // before a new path is given.
    frontEnd().setEntry(Entry::EntryPath);
    // The length counts the separators too: 5 + 1 + 4 + 1 = 11. Each pull hands over one word
    // without its #, and the console still reports that it follows the path after the first word,
    // while "well" is waiting.
    SETGUIENTRYPATH("check#well#", 11);
    EXPECT_EQ(frontEnd().pullAndPrepareCommand(), "check");
    EXPECT_EQ(GUIFOLLOWSPATH(), 1);
    EXPECT_EQ(frontEnd().pullAndPrepareCommand(), "well");
}

TEST_F(FrontEndTest, AFileNameOfAtMost256CharactersFillsAfile) {
    // The fifth code lies beyond the length of 4 passed below, so an x in the result would mean
    // that the stub read past the given length.
    const std::array<std::int32_t, 5> codes{'g', 'r', 'i', 'd', 'x'};
    // Filling the name with # first makes every position that is not overwritten visible: four
    // letters and 252 blanks must replace all 256 of them, and a length of 0 must blank the whole
    // name.
    Match.AFILE.assign(std::string(256, '#'));
    SetaFileInMatchCmn(codes.data(), 4);
    EXPECT_EQ(Match.AFILE.view(), "grid" + std::string(252, ' '));
    SetaFileInMatchCmn(codes.data(), 0);
    EXPECT_EQ(Match.AFILE.view(), std::string(256, ' '));
}

TEST_F(FrontEndTest, AFileNameOfMoreThan256CharactersIsTheFatalStop) {
    // One more than the limit is the smallest length that is refused, and the array really holds
    // 257 codes, so the pointer is valid for the length claimed.
    const std::array<std::int32_t, 257> codes{};
    try {
        SetaFileInMatchCmn(codes.data(), 257);
        FAIL() << "SetaFileInMatchCmn returned";
    } catch (const FatalStop& stop) {
        EXPECT_STREQ(stop.what(),
                     "AFILE length is less than IFILE length in SetaFileInMatchCmn: AFILE length "
                     "= 256, and IFILE length = 257 ");
    }
}

// Trimming keeps one trailing blank when there are any, so "well" and 76 blanks come out as "well"
// and one blank. A model line is also cut at 256 characters: of the 300 letters w, 256 remain and
// no blank is added.
TEST_F(FrontEndTest, EngineTextIsTrimmedOnItsWayOut) {
    SHOWGUIERROR("The pause command has been disabled" + std::string(164, ' '));
    WRITEGUIMODELLINE("well" + std::string(76, ' '));
    WRITEGUIMODELLINE(std::string(300, 'w'));
    EXPECT_THAT(messages(), ElementsAre("The pause command has been disabled "));
    EXPECT_THAT(frontEnd().modelLines(), ElementsAre("well ", std::string(256, 'w')));
}

TEST_F(FrontEndTest, TheFatalStopHandsOverItsTrimmedText) {
    try {
        // The text is 17 characters and 183 blanks, 200 in all, and leaves with a single blank,
        // the same trimming as for error messages.
        DUMPMODELANDSTOP("THICKNESS IS ZERO" + std::string(183, ' '));
    } catch (const FatalStop& stop) {
        EXPECT_STREQ(stop.what(), "THICKNESS IS ZERO ");
    }
}

TEST_F(FrontEndTest, TheFatalStopEndsTheProgramWithExitCodeOne) {
    // The other tests catch the stop as an exception; here it has to end the process, so
    // EXPECT_EXIT runs the statement in a child process and the test program itself goes on.
    frontEnd().setFatalStopThrows(false);
    EXPECT_EXIT(DUMPMODELANDSTOP("CALLED DUMP"), ::testing::ExitedWithCode(1), "");
}

TEST_F(FrontEndTest, PointsAndMarkersCrossAsTheirValues) {
    MOVEGUIPEN(Complex(1.5, -2.0));
    DRAWGUILINE(Complex(3.0, 4.0));
    // The marker passed is 256 + 43 = 299; its lowest byte is 43, the code of +, which the log
    // holds as a number. The coordinates are exact in binary, so the calls can be compared for
    // equality even where they cross in single precision.
    DRAWGUIMARKER(Complex(0.5, 0.25), 7, 256 + '+');  // the marker is the lowest byte
    DRAWGUICIRCLE(ComplexF(1.0f, 2.0f), 0.5f);
    SETGUIWINDOW(0.0f, 1.0f, 10.0f, 11.0f);
    EXPECT_THAT(frontEnd().drawLog().calls(),
                ElementsAre(FrontEndCall{"MOVEGUIPEN", {1.5, -2.0}},
                            FrontEndCall{"DRAWGUILINE", {3.0, 4.0}},
                            FrontEndCall{"DRAWGUIMARKER", {0.5, 0.25, 7.0, '+'}},
                            FrontEndCall{"DRAWGUICIRCLE", {1.0, 2.0, 0.5}},
                            FrontEndCall{"SETGUIWINDOW", {0.0, 1.0, 10.0, 11.0}}));
}

TEST_F(FrontEndTest, QuestionsWithoutAToolOrCanvasGetTheWindowsEmptyAnswers) {
    EXPECT_EQ(GETGUICURSOR(), ComplexF(0.0f, 0.0f));
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("This command requires a coordinate.")));
    // The starting values differ from the answers, so that a write shows. The order matters: the 1
    // that GETGUIDISPLAYSIZE must leave in x was put there by GETGUIPIXELSIZE just before.
    std::int32_t x = 5;
    std::int32_t y = 6;
    GETGUIPIXELSIZE(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    GETGUIDISPLAYSIZE(x, y);
    EXPECT_EQ(x, 1);  // left unchanged
    EXPECT_EQ(GETGUIPICKRADIUS(), 0.0f);
    std::array<Complex, 2> nodes{};
    std::array<std::int32_t, 32> key{};
    // The counts start at 9 so that the zeros below can only come from the stub, which has to
    // write them even when there is no polygon.
    std::int32_t count = 9;
    std::int32_t keyLength = 9;
    std::int32_t flag = 9;
    GETGUIBOUNDINGPOLYGON(nodes.data(), count, key.data(), keyLength, flag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(keyLength, 0);
}

TEST_F(FrontEndTest, AquiferSettingsStartAsTheWindowsAndAreKept) {
    // These three are read before any setter is called, so they are the starting values. The
    // numbers set afterwards, 3 and 2, differ from 6 and 4, so the last two checks fail if a
    // setting is dropped.
    EXPECT_EQ(GETGUIAQAUTO(), kTrue);
    EXPECT_EQ(GETGUIAQORDER(), 6);
    EXPECT_EQ(GETGUIAQOVERSPEC(), 4);
    SETGUIAQORDER(3);
    SETGUIAQOVERSPEC(2);
    EXPECT_EQ(GETGUIAQORDER(), 3);
    EXPECT_EQ(GETGUIAQOVERSPEC(), 2);
}

TEST_F(FrontEndTest, ErrorLinesAreCountedAndShownInEveryEntryMode) {
    const std::array<std::int32_t, 3> error{'+', '+', '+'};
    const std::array<std::int32_t, 2> output{'o', 'k'};
    EXPECT_EQ(COUNTGUIERROR(), 1);
    EXPECT_EQ(COUNTGUIERROR(), 2);
    // On the return path the echoed error line still appears while the output "ok" does not. Back
    // in User mode the same output is shown, and the period from PUTGUICHAR joins it on one line
    // because WRITEGUIOUTPUT has not ended that line.
    frontEnd().setEntry(Entry::ReturnPath);
    ECHOGUICOMMAND(error.data(), 3);
    WRITEGUIOUTPUT(output.data(), 2);  // hidden: a menu only passed through
    frontEnd().setEntry(Entry::User);
    WRITEGUIOUTPUT(output.data(), 2);
    PUTGUICHAR('.');
    PUTGUICHAR(13);
    EXPECT_EQ(frontEnd().transcriptText(), "+++\nok.\n\n");
}

TEST_F(FrontEndTest, UnsupportedCommandsAnswerWithTheWindowsMessages) {
    GUIFONT();
    GUILOGSIZE();
    EXPECT_THAT(messages(), ElementsAre("The command <FONT> is no longer supported",
                                        "It is no longer necessary to set the text log size."));
}

}  // namespace
}  // namespace zyfon::batch
