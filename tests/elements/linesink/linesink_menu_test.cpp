// The LINE-SINK menu: the one-line and several-line element forms, FCHANGE, options, refusals,
// and the model-script block read back through the menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Types lines into the LINE-SINK menu with run and checks both the text it returns and what ends
// up in QvLs. A kind command such as "give" opens a mode that takes element lines until another
// command or "return", so one list of lines can enter several kinds. Slots in QvLs are numbered
// from 1 in order of entry across the kinds, while the lists per layer and kind hold slot numbers.
// The last tests turn the record into script lines, reset the menu's elements and run those lines
// to get the same model back.
constexpr const char* kLineSinkParameters = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";
constexpr const char* kLineSinkIllegal = "+++ILLEGAL COMMAND IN LINESINK+++";

using LineSinkMenu = ElementTest;

// Cuts the text at the first place the typed line appears, so a message found in the result comes
// after that line. If the line isn't there the result is empty, and a search for a message in it
// fails.
std::string afterLineSinkLine(const std::string& text, const std::string& line) {
    const std::size_t at = text.find(line);
    return at == std::string::npos ? std::string() : text.substr(at);
}

// The search moves on by one character after each hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(LineSinkMenu, Headers) {
    const auto r = run({"linesink", "give", "head", "resi", "mres", "return"});
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=LINE-SINK; Layer=   1        Level=1    "
                                  "Routine=INPUT        ///\n"
                                  "<GIVEN><HEAD><RESISTANCE><MRESISTANCE><FCHANGE>(EL.NR.)\n"
                                  "<LAYER>(NR)<HELP><RESET><RETURN><SBFAR>(R)\n"));
    // This part is common to the four mode headers; only the routine name and the parameter line
    // differ.
    const std::string start = "\\\\\\  Module=LINE-SINK; Layer=   1        Level=1  Routine=";
    EXPECT_THAT(r.text, HasSubstr(start + "LINE-SINK GIVEN///\n"
                                          "(X1,Y1, X2,Y2, EXTRACTION RATE)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr(start + "LINE-SINK HEAD ///\n"
                                          "(X1,Y1, X2,Y2, HEAD)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text,
                HasSubstr(start + "LS RESISTANCE ///\n"
                                  "(X1,Y1, X2,Y2, RESISTANCE,HEAD,WIDTH)[[LABEL]]<COMMAND>\n"));
    EXPECT_THAT(r.text, HasSubstr(start + "LS MULTI-RESIST. ///\n"
                                          "(X1,Y1, X2,Y2, RES1,RES2,SEP HEAD,HEAD,WIDTH)"
                                          "[[LABEL]]<COMMAND>\n"));
}

TEST_F(LineSinkMenu, OneLineAndSeveralLineFormsStoreTheSame) {
    // The first element is typed on one line, the second as first end, second end, then rate with
    // label. Both must give equal slots.
    run({"linesink", "give", "0 0 100 0 0.5 [riv]", "0 0", "100 0", "0.5 [riv]", "return"});
    ASSERT_EQ(QvLs.ngiven[1], 2);
    for (const int slot : {1, 2}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(QvLs.zls[slot][0], ComplexF(0.0f, 0.0f));
        EXPECT_EQ(QvLs.zls[slot][1], ComplexF(100.0f, 0.0f));
        EXPECT_EQ(QvLs.qls[slot], 0.5f);
        EXPECT_EQ(QvLs.lslabel[slot].view(), "[riv]           ");
    }
}

// The several-line form takes two values a line after the ends, with the last one alone:
// resistance and head, then width; or both resistances, separating head and head, then width. The
// distinct numbers show up any value that lands in the wrong table. Multi-resistance line sinks
// follow in slots 3 and 4 because the kinds share one numbering.
TEST_F(LineSinkMenu, EveryKindInBothForms) {
    run({"linesink", "resi", "0 0 10 0 5 15 20", "0 1", "10 1", "6 16", "21", "mres",
         "0 2 10 2 1 2 3 4 5", "0 3", "10 3", "7 8", "9 10", "11 [m]", "return"});
    ASSERT_EQ(QvLs.nres[1], 2);
    ASSERT_EQ(QvLs.nmres[1], 2);
    EXPECT_EQ(QvLs.cls1[1], 5.0f);
    EXPECT_EQ(QvLs.hls[1], 15.0f);
    EXPECT_EQ(QvLs.wls[1], 20.0f);
    EXPECT_EQ(QvLs.cls1[2], 6.0f);
    EXPECT_EQ(QvLs.hls[2], 16.0f);
    EXPECT_EQ(QvLs.wls[2], 21.0f);
    EXPECT_EQ(QvLs.cls2[3], 2.0f);
    EXPECT_EQ(QvLs.hsep[3], 3.0f);
    EXPECT_EQ(QvLs.hls[3], 4.0f);
    EXPECT_EQ(QvLs.wls[3], 5.0f);
    EXPECT_EQ(QvLs.cls1[4], 7.0f);
    EXPECT_EQ(QvLs.cls2[4], 8.0f);
    EXPECT_EQ(QvLs.hsep[4], 9.0f);
    EXPECT_EQ(QvLs.hls[4], 10.0f);
    EXPECT_EQ(QvLs.wls[4], 11.0f);
    EXPECT_EQ(QvLs.lslabel[4].view(), "[m]             ");
}

TEST_F(LineSinkMenu, BadElementLines) {
    const auto r = run(
        {"linesink", "give", "1 2 3", "* a comment", "", "5 5 5 5 1", "0 0 10 10 abc", "return"});
    // Three numbers: the one-line form, short of words; no further line is taken.
    EXPECT_THAT(afterLineSinkLine(r.text, "1 2 3"), HasSubstr(kLineSinkParameters));
    // A line sink of zero length is refused.
    EXPECT_THAT(afterLineSinkLine(r.text, "5 5 5 5 1"), HasSubstr(kLineSinkParameters));
    // These searches accept a message anywhere after the line, so the exact count at the end is
    // what ties each refusal to one line.
    EXPECT_THAT(afterLineSinkLine(r.text, "abc"), HasSubstr(kLineSinkParameters));
    EXPECT_EQ(QvLs.nls, 0);
    // Four refusals: the short line, the blank line, the zero length and the bad rate; the
    // comment line passes quietly.
    EXPECT_EQ(occurrences(r.text, kLineSinkParameters), 4);
}

TEST_F(LineSinkMenu, ResistancesAndWidthsMustBePositive) {
    // Each line a resistance or multi-resistance line sink with one of its resistances or its
    // width 0 or negative, in the one-line and the several-line form.
    const std::vector<std::vector<std::string>> refused{
        {"resi", "0 0 10 0 0 15 20"},
        {"resi", "0 0 10 0 -5 15 20"},
        {"resi", "0 0 10 0 5 15 0"},
        {"resi", "0 0 10 0 5 15 -20"},
        {"resi", "0 0", "10 0", "-5 15", "20"},
        {"resi", "0 0", "10 0", "5 15", "-20"},
        {"mres", "0 0 10 0 1 0 3 4 5"},
        {"mres", "0 0 10 0 -1 2 3 4 5"},
        {"mres", "0 0 10 0 1 -2 3 4 5"},
        {"mres", "0 0 10 0 1 2 3 4 -5"},
        {"mres", "0 0", "10 0", "1 -2", "3 4", "5"},
        {"mres", "0 0", "10 0", "1 2", "3 4", "-5"}};
    // Each case starts from an empty record because none of the earlier ones stores anything,
    // which is why nls must be 0 every time.
    for (const auto& lines : refused) {
        std::vector<std::string> typed{"linesink"};
        typed.insert(typed.end(), lines.begin(), lines.end());
        typed.push_back("return");
        const auto r = run(typed);
        // Exactly one message also shows that in the several-line form the rest of the element
        // isn't refused a second time as a line of its own.
        EXPECT_EQ(occurrences(r.text, kLineSinkParameters), 1) << lines[1];
        EXPECT_EQ(QvLs.nls, 0) << lines[1];
    }
    // A negative separating head is a level like any other: accepted.
    const auto r = run({"linesink", "mres", "0 0 10 0 1 2 -3 4 5", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr(kLineSinkParameters)));
    EXPECT_EQ(QvLs.nls, 1);
}

TEST_F(LineSinkMenu, ALetterLineSwitchesTheMode) {
    // "head" is typed while the given mode is still open; no "return" is needed in between.
    run({"linesink", "give", "0 0 1 0 1", "head", "0 1 1 1 10", "return"});
    EXPECT_EQ(QvLs.ngiven[1], 1);
    EXPECT_EQ(QvLs.nhead[1], 1);
}

TEST_F(LineSinkMenu, ChangeOfAHeadLineSink) {
    run({"linesink", "head", "0 0 10 0 5 [h]", "0 5 10 5 6", "return"});
    // With two head line sinks stored, 0 and 3 lie just outside the valid numbers 1 and 2.
    auto r = run({"linesink", "fcha 0", "fcha 3", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"));
    r = run({"linesink", "fcha 2", "20 20 40 20 7", "return"});
    EXPECT_EQ(QvLs.zls[2][0], ComplexF(20.0f, 20.0f));
    // The derived geometry must follow the new ends: the centre of 20 and 40 is 30, and the length
    // is 20.
    EXPECT_EQ(QvLs.zcls[2], ComplexF(30.0f, 20.0f));
    EXPECT_EQ(QvLs.lslength[2], 20.0f);
    EXPECT_EQ(QvLs.hls[2], 7.0f);
    EXPECT_EQ(QvLs.lslabel[1].view(), "[h]             ");
    // A new geometry of zero length is refused.
    r = run({"linesink", "fcha 1", "3 3 3 3 1", "return"});
    EXPECT_THAT(afterLineSinkLine(r.text, "3 3 3 3 1"), HasSubstr(kLineSinkParameters));
    // The refused change leaves the old second end in place.
    EXPECT_EQ(QvLs.zls[1][1], ComplexF(10.0f, 0.0f));
}

TEST_F(LineSinkMenu, Options) {
    // The entered 4 is kept as 2, so the value in the record isn't the one typed. The command
    // without a number is refused and keeps that 2.
    auto r = run({"linesink", "sbfa 4", "return"});
    EXPECT_EQ(QvLs.lssbfactor, 2.0f);
    r = run({"linesink", "sbfa", "return"});
    EXPECT_THAT(r.text, HasSubstr(kLineSinkParameters));
    EXPECT_EQ(QvLs.lssbfactor, 2.0f);
    r = run({"linesink", "laye 9", "give", "0 0 1 1 1", "xyz", "return"});
    // Layer 9 was asked for, but the element lands in layer 6.
    EXPECT_EQ(QvLs.ngiven[6], 1);
    EXPECT_THAT(afterLineSinkLine(r.text, "xyz"), HasSubstr(kLineSinkIllegal));
    // Reset asks for confirmation: "no" keeps the line sink, "yes" removes it.
    run({"linesink", "rese", "no", "return"});
    EXPECT_EQ(QvLs.nls, 1);
    run({"linesink", "rese", "yes", "return"});
    EXPECT_EQ(QvLs.nls, 0);
}

TEST_F(LineSinkMenu, ScriptBlockReadsBackThroughTheMenu) {
    run({"aquifer", "layer 3", "return"});
    // Coordinates this large don't fit a float exactly: near 1234567 the spacing is 0.125, so
    // 1234567.1 is kept as 1234567.125. The script has to print enough digits to give back that
    // same float.
    run({"linesink", "laye 3", "give", "1234567.1 -7654321.3 1234600.7 -7654300.9 0.00012345 [g]",
         "head", "0.1 0.2 0.3 0.4 12.345678", "laye 1", "resi", "5 5 6 6 2.5 10.75 20.125", "mres",
         "7 7 8 8 1 2 3 4 5 [m]", "return"});
    const QvLsRecord before = QvLs;
    std::vector<std::string> script = lsscriptlines();
    ASSERT_FALSE(script.empty());
    run({"linesink", "rese", "yes", "return"});
    ASSERT_EQ(QvLs.nls, 0);
    run(script);
    ASSERT_EQ(QvLs.nls, before.nls);
    // Writing the script again must give the same lines, so order, layers and labels survive the
    // round trip as well.
    EXPECT_EQ(lsscriptlines(), script);
    // Same kinds and layers; values exactly as stored.
    for (int layer = 1; layer <= 3; ++layer) {
        EXPECT_EQ(QvLs.ngiven[layer], before.ngiven[layer]);
        EXPECT_EQ(QvLs.nhead[layer], before.nhead[layer]);
        EXPECT_EQ(QvLs.nres[layer], before.nres[layer]);
        EXPECT_EQ(QvLs.nmres[layer], before.nmres[layer]);
    }
    // Slots are looked up through the layer's list on both sides, because the script may enter the
    // elements in another order than they were typed.
    const int given = QvLs.lstgiven[3][1];
    EXPECT_EQ(QvLs.zls[given][0], before.zls[before.lstgiven[3][1]][0]);
    EXPECT_EQ(QvLs.qls[given], before.qls[before.lstgiven[3][1]]);
    EXPECT_EQ(QvLs.lslabel[given].view(), "[g]             ");
}

// A blank inside a label is entered as "_"; the script block writes it the same way, so the label
// reads back unchanged instead of losing its blank.
TEST_F(LineSinkMenu, ALabelWithABlankReadsBackFromTheScriptBlock) {
    run({"linesink", "give", "0 0 10 0 1.5 [river_1]", "head", "0 5 10 5 3 [a_b_c_]", "return"});
    ASSERT_EQ(QvLs.nls, 2);
    ASSERT_EQ(QvLs.lslabel[1].view(), "[river 1]       ");
    const std::vector<std::string> script = lsscriptlines();
    run({"linesink", "rese", "yes", "return"});
    ASSERT_EQ(QvLs.nls, 0);
    run(script);
    ASSERT_EQ(QvLs.nls, 2);
    EXPECT_EQ(QvLs.lslabel[QvLs.lstgiven[1][1]].view(), "[river 1]       ");
    // The underscore before the closing bracket also becomes a blank, and it is kept as part of
    // the label.
    EXPECT_EQ(QvLs.lslabel[QvLs.lsthead[1][1]].view(), "[a b c ]        ");
    EXPECT_EQ(lsscriptlines(), script);
}

}  // namespace
}  // namespace zyfon::test
