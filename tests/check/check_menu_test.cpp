// The CHECK menu: its header, keywords, check layer and side, and the messages of bad lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/check/check_menu.h"
#include "engine/draw/grid.h"
#include "engine/elements/well/well_record.h"
#include "engine/families/family_table.h"
#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;

using CheckMenu = CheckTest;

// The blanks before the layer number are fixed, so this fits layers of one digit only, as in
// "Layer    3,Bot". The side is the three-letter form the header prints, Top or Bot, not the
// keyword that was typed.
std::string headerLine(int layer, const std::string& side) {
    return "\\\\\\  Module=CHECK; Layer    " + std::to_string(layer) + "," + side +
           " Level=1  Routine=INPUT             ///";
}

TEST_F(CheckMenu, EntryShowsTheHeaderAndItsSyntaxLines) {
    // An empty list still types "check", because the fixture puts that word in front, so the text
    // holds what entering the menu shows by itself.
    const auto r = check({});
    EXPECT_THAT(r.text,
                HasSubstr("check\n" + headerLine(1, "Top") +
                          "\n<SUMMARY><AQUIFER><ATARD><GIVEN><REFERENCE><WELL><VAREL><AREL><DROOT>"
                          "<STRING>\n"
                          "<SD/CUREL><POLYGON><WAREL><LINESINK><DOUBLET><LAYER>(N)<HEAD>(X,Y)"
                          "[MEAS.HEAD]\n"
                          "<VDENS><LOWERBOUNDARY>(X,Y)<CONTROL><OMEGA>(X,Y)<LEAKAGE>(X,Y)"
                          "[MEAS.LEAKAGE])\n"
                          "<FWHEAD>(X,Y,Z)[MEAS]<DISCHARGE(X,Y)[DELTA]<RETURN><PERM>(X,Y)"
                          "<THICKNESS>(X,Y)\n"
                          "<TOP><BOTTOM><BASE>(X,Y)<NDISCHARGE>(X1,Y1,X2,Y2)[EPS][NMAX]<TRACE>"
                          "<HELP>\n"
                          "<RRESISTANCE>(X,Y)[MEASURED]<LRESISTANCE>(X,Y)[MEASURED]<DENSITY>"
                          "(X,Y,Z)\n"
                          "<SDISCHARGE>(X,Y,Z)<TIME><TSTEP>\n"));
    // The title every run starts with names no project.
    EXPECT_THAT(r.text, Not(HasSubstr("Project:")));
    EXPECT_THAT(errors(r), IsEmpty());
}

TEST_F(CheckMenu, TheCheckLayerIsTheActiveLayerOnEveryEntry) {
    // Typed at the main menu, these two lines leave a model of three layers with layer 3 active,
    // which the last two expectations confirm.
    run({"layer 3", "yes"});
    EXPECT_THAT(check({}).text, HasSubstr(headerLine(3, "Top")));
    // Inside the CHECK menu the same word moves only the check layer: the header goes to 2 while
    // mngetlayer stays at 3, and leaving and entering again starts from the model's layer once
    // more.
    const auto r = check({"layer 2", "return", "check"});
    EXPECT_THAT(r.text, HasSubstr(headerLine(2, "Top")));
    EXPECT_THAT(r.text, HasSubstr("check\n" + headerLine(3, "Top")));
    EXPECT_EQ(mngetlayer(), 3) << "the check layer is not the model's";
    EXPECT_EQ(aqnlayers(), 3);
}

// Nothing resets the side between the three calls, since the fixture resets the CHECK record only
// around a whole test. The side chosen in the first run therefore has to appear in the header of
// the second, unlike the layer, which is taken afresh on entry.
TEST_F(CheckMenu, TheSideIsKeptForTheWholeRun) {
    EXPECT_THAT(check({"bottom"}).text, HasSubstr(headerLine(1, "Bot")));
    const auto r = check({});
    EXPECT_THAT(r.text, HasSubstr(headerLine(1, "Bot")));
    EXPECT_THAT(check({"to"}).text, HasSubstr(headerLine(1, "Top")));
}

// Words match the keywords in the order of the three lists.
struct Abbreviation {
    // One line as typed in the CHECK menu, with its parameters if it has any.
    const char* line;
    // Text that must appear somewhere in the output and that tells which keyword took the word.
    const char* shows;
};

// A suite of its own, because TEST_P needs the parameter interface; the set-up is that of
// CheckTest and runs anew for each word, so no word sees the layer or side left by another.
class CheckMenuWords : public CheckTest, public ::testing::WithParamInterface<Abbreviation> {};

TEST_P(CheckMenuWords, FirstKeywordInListOrderWins) {
    // A layer that values may be asked in: the words are judged, not the model.
    confinedLayer(0.0f);
    // One word is typed per run, so the text looked for can only come from the entry to the menu
    // or from this word.
    const auto r = check({GetParam().line});
    EXPECT_THAT(r.text, HasSubstr(GetParam().shows));
}

// The order that counts is not the one of the syntax lines: those name TOP before TRACE, yet "t"
// opens TRACE and it takes "to" to reach TOP. In the same way "he" is HEAD, which then misses its
// coordinates, and only "hel" is HELP; "re" is REFERENCE, so leaving the menu takes at least
// "ret". Two words may lead to one module, as "sdat" and "cure" do, and capitals make no
// difference. A keyword added to the lists can take over any of these short forms.
INSTANTIATE_TEST_SUITE_P(
    Keywords, CheckMenuWords,
    ::testing::Values(Abbreviation{"t", "Level=2    Routine=TRACE CHECK     ///"},
                      Abbreviation{"to", ",Top Level=1"}, Abbreviation{"b", ",Bot Level=1"},
                      Abbreviation{"ba 1 2", "X,Y,BASE ELEV. "},
                      Abbreviation{"he", "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"},
                      Abbreviation{"hel", "\nCHECK\n"},
                      Abbreviation{"re", "Routine=REFERENCE CHECK   ///"},
                      Abbreviation{"time", "CURRENT TIME IS   0.00000D+00"},
                      Abbreviation{"TSTEP", "TIME STEP IS           0"},
                      Abbreviation{"sdat", "Routine=SD/CUREL-CHECK   ///"},
                      Abbreviation{"cure", "Routine=SD/CUREL-CHECK   ///"},
                      Abbreviation{"qvar", "ROUTINE=VAREL CHECK       ///"},
                      Abbreviation{"vare", "ROUTINE=VAREL CHECK       ///"}));

TEST_F(CheckMenu, ReturnLeavesForTheMainMenu) {
    // OMEGA is a command of the CHECK menu, so its refusal by MAIN proves that control really left
    // and that the main menu header is not just printed text.
    const auto r = run({"check", "ret", "omega 1 1"});
    EXPECT_THAT(r.text, HasSubstr("ret\n\\\\\\ Main Menu"));
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN MAIN+++"));
}

TEST_F(CheckMenu, LayerIsClampedWithoutChangingTheModel) {
    // 9 is above the highest layer the menu takes, so it becomes 6 with a message, and the header
    // shows 6 even though the model has one layer. The check layer may thus lie beyond the layers
    // of the model.
    auto r = check({"layer 9"});
    EXPECT_THAT(errors(r), ElementsAre("+++layer number must be less than   6; it is set to   6 "
                                       "now+++"));
    EXPECT_THAT(r.text, HasSubstr(headerLine(6, "Top")));
    EXPECT_EQ(aqnlayers(), 1);

    // A missing number leaves the check layer alone: the error is followed by a header that still
    // shows 4.
    r = check({"layer 4", "layer"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++"));
    EXPECT_THAT(r.text, HasSubstr("layer\n+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++\n" +
                                  headerLine(4, "Top")));

    // A word that is no number behaves differently from a missing one. The clamp acts first and
    // reports layer 1, then the line is refused, so the header that follows shows 1 and the
    // earlier 4 is lost.
    r = check({"layer 4", "layer x"});
    EXPECT_THAT(errors(r),
                ElementsAre("+++layer number must be greater than 1; it is set to 1now+++",
                            "+++ILLEGAL COMMAND IN CHECK+++"));
    EXPECT_THAT(r.text, HasSubstr("+++ILLEGAL COMMAND IN CHECK+++\n" + headerLine(1, "Top")));
}

TEST_F(CheckMenu, EachBadLineGivesOneMessage) {
    confinedLayer(0.0f);
    // Six lines give three messages. "nonsense" is no command, "omega 1" lacks a coordinate and
    // "omega x 1" has one that cannot be read, which counts as an illegal command; the empty line,
    // the comment and "time" give none.
    const auto r = check({"nonsense", "", "* a comment", "omega 1", "omega x 1", "time"});
    EXPECT_THAT(errors(r), ElementsAre("+++ILLEGAL COMMAND IN CHECK+++",
                                       "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++",
                                       "+++ILLEGAL COMMAND IN CHECK+++"));
    // Neither of the two bad OMEGA lines may go on to print a potential after its message.
    EXPECT_THAT(r.text, Not(HasSubstr("POT")));
}

TEST_F(CheckMenu, FamiliesNotBuiltPassTheirInputOverToTheirReturn) {
    // The density and curvilinear families taken out of the table stand for any family not
    // built.
    FamilyTable table = builtFamilyTable();
    // A null slot is how the table marks a family as not built. Only this local copy is changed,
    // and it takes effect through the scoped object below, which has to be a named variable: a
    // temporary would be gone before the lines are run.
    table[familyIndex(FamilyId::kDensity)] = nullptr;
    table[familyIndex(FamilyId::kCurvilinear)] = nullptr;
    const ScopedFamilyTable scoped(table);
    // "range 1 4" belongs to the density input and must be swallowed; had the CHECK menu read it,
    // a third error would appear. The first "return" ends only the skipping, because "cure" after
    // it is still understood as a CHECK command.
    const auto r = check({"tstep", "vden", "range 1 4", "return", "cure", "return"});
    EXPECT_THAT(
        errors(r),
        ElementsAre("+++MODULE VARDENS-CHECK IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++",
                    "+++MODULE SD/CUREL-CHECK IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++"));
    EXPECT_THAT(r.text, HasSubstr("TIME STEP IS           0"));
}

TEST_F(CheckMenu, HelpListsTheModuleHelpFile) {
    const auto r = check({"help"});
    EXPECT_THAT(r.text, HasSubstr("help\nCHECK\n"));
    EXPECT_THAT(errors(r), IsEmpty());
}

// CONTROL and SUMMARY run the families' reports in the registry's orders, every layer each.
std::vector<std::string> calls;

// The family number is a template parameter and the list of calls is at namespace scope, so the
// hooks need no captures and the whole entry can be a constant.
template <FamilyId Id>
constexpr FamilyEntry reportingFamily() {
    FamilyEntry e = emptyFamily(Id);
    e.check.control = [](int mode) {
        calls.push_back("control " + std::to_string(familyIndex(Id)) + " mode " +
                        std::to_string(mode));
    };
    e.check.summary = [] { calls.push_back("summary " + std::to_string(familyIndex(Id))); };
    return e;
}

// A function parameter is no constant expression, so the family comes in as a type:
// decltype(id)::value turns it back into a template argument, and every family gets a hook that
// reports its own number.
constexpr auto kReporting =
    everyFamily([](auto id) { return reportingFamily<decltype(id)::value>(); });

// The length N is deduced from the array, so orders of different lengths can be passed. For a
// family of index 4, the words "control " and " mode 0" give "control 4 mode 0", the same text the
// hook writes.
template <std::size_t N>
std::vector<std::string> expected(const std::array<FamilyId, N>& order, const std::string& what,
                                  const std::string& tail) {
    std::vector<std::string> lines;
    for (FamilyId id : order) lines.push_back(what + std::to_string(familyIndex(id)) + tail);
    return lines;
}

TEST_F(CheckMenu, ControlAndSummaryWalkTheRegistryOrders) {
    const FamilyTable table = allOf(kReporting);
    ScopedFamilyTable scope(table);
    // The list outlives a single test and a single run, so it is emptied before each part;
    // otherwise earlier calls would stand in front of the expected ones.
    calls.clear();
    // Setting the check layer to 2 must leave no mark on the calls: they equal the registry order
    // exactly, with mode 0.
    check({"layer 2", "control"});
    EXPECT_EQ(calls, expected(orders::kCheckControl, "control ", " mode 0"));
    calls.clear();
    // Both the short and the full word run the report, so the order is expected twice, one after
    // the other.
    check({"summ", "summary"});
    std::vector<std::string> twice = expected(orders::kCheckSummary, "summary ", "");
    // The size is taken before the loop because push_back makes the vector grow; with twice.size()
    // as the bound the loop would never end.
    const std::size_t once = twice.size();
    for (std::size_t i = 0; i < once; ++i) twice.push_back(twice[i]);
    EXPECT_EQ(calls, twice);
}

TEST_F(CheckMenu, ControlOfAModelWithoutElementsIsTheReferenceReport) {
    // The expected text stops after the layer number, so the coordinates and heads of the
    // reference point are left open and only the note, the heading and the row for layer 1 are
    // fixed.
    const auto r = check({"control"});
    // Never solved: the report is preceded by the note that says so.
    EXPECT_THAT(r.text, HasSubstr("control\n+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++\n"
                                  "REFERENCE CONTROL:\n"
                                  "LAYER       X           Y         CALC.HEAD    MEAS.HEAD\n"
                                  "   1  "));
    EXPECT_THAT(errors(r), IsEmpty());
}

TEST_F(CheckMenu, SummaryOfTheBuiltFamiliesInTheirOrder) {
    const auto r = check({"summ"});
    EXPECT_THAT(r.text, HasSubstr("summ\nMAXIMUM NUMBER OF AQUITARD POINTS          :     1000\n"));
    // This is one unbroken piece from the polygon count to the AREL heading, so a report added,
    // dropped or moved in between breaks it, as does a changed default such as the 1500 wells.
    EXPECT_THAT(r.text, HasSubstr("TOTAL NUMBER OF POLYGONS                                     :"
                                  "   0\nGIVEN SUMMARY\n"
                                  "UNIFORM FLOW ADDED IN AQUIFER     1      :  NO\n"
                                  "RAINFALL ADDED                           :  NO\n"
                                  "TOTAL NUMBER OF CIRCULAR PONDS           :   0\n"
                                  "MAXIMUM NUMBER OF CIRCULAR PONDS         :  20\n"
                                  "MAXIMUM NUMBER OF WELLS              :  1500\n"
                                  "FACTOR FOR GIVEN DISCHARGE =   0.100000E+01\n"
                                  "MAXIMUM NUMBER OF LINE-SINKS         :  1500\n"
                                  "AREL SUMMARY\n"));
}

TEST_F(CheckMenu, ControlOfTheBuiltFamiliesCoversEveryLayer) {
    aqputlayer(2, -20.0, 10.0, 10.0, 0.3, kTrue);
    // The well is stored directly and not typed. Being of the head kind, with a value of 12, it
    // gives the report a specified head to set against the computed one.
    WellInput well;
    well.kind = WellKind::kHead;
    well.layer = 2;
    well.value = 12.0f;
    wlstore(well);
    const auto r = check({"layer 2", "control"});
    EXPECT_THAT(r.text, HasSubstr("control\n+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++\n"
                                  "REFERENCE CONTROL:\n"));
    // Layer 1 has no well but still gets its heading, directly followed by that of layer 2 with
    // the well under it. The check layer is 2 at this point, so the report is shown not to be
    // limited to it.
    EXPECT_THAT(r.text, HasSubstr("\nCONTROL: WELL - LAYER NUMBER    1\n"
                                  "CONTROL: WELL - LAYER NUMBER    2\n"
                                  "WELL NR, CONTROL POINT,LABEL       1  3.00000E-01  0.00000E+00\n"
                                  "COMPUTED HEAD,SPECIFIED HEAD,|ER|"));
}

TEST_F(CheckMenu, TheProjectIsNamedOnEveryEntry) {
    auto r = run({"titl", "Polder East", "check", "return", "check"});
    // Empty lines come out as one blank, as the line gate writes them.
    const std::string named = "\n \n \nProject: Polder East\n \n \n" + headerLine(1, "Top");
    EXPECT_THAT(r.text, HasSubstr("check" + named));
    // The text begins at the return to the main menu, which ties the second naming to the second
    // entry; the expectation before it would be met by the first entry alone.
    EXPECT_THAT(r.text,
                HasSubstr("return\n\\\\\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for "
                          "Command Summary///\ncheck" +
                          named));
    // Only the first seven characters are compared with UNNAMED.
    r = run({"titl", "UNNAMED2", "check"});
    EXPECT_THAT(r.text, Not(HasSubstr("Project:")));
    grsettitle("");
    EXPECT_THAT(check({}).text, HasSubstr("check\n \n \nProject:\n \n \n\\\\\\"));
}

// The console re-enters the menu the engine was last in before it hands over the next line.
TEST_F(CheckMenu, MenusHandTheFrontEndTheirReentryPaths) {
    // This leaves the engine inside the well check, one level below the CHECK menu, and that is
    // the place the next line must find again.
    check({"well"});
    // The session is used directly because the fixture's run and check clear the entry path and
    // would start again from the main menu. The answer tells where the line arrived: the well
    // summary comes first here, whereas the CHECK menu's own summary opens with the aquitard
    // points.
    auto r = session().runLines({"summ"});
    EXPECT_THAT(r.text, HasSubstr("summ\nMAXIMUM NUMBER OF WELLS"));
    // Menus passed through on the path show no header.
    EXPECT_THAT(r.text, Not(HasSubstr("Level=1  Routine=INPUT")));

    // Going through check again walks back to the main menu first, so this step does not depend on
    // the well menu used above.
    check({"line"});
    r = session().runLines({"summ"});
    EXPECT_THAT(r.text, HasSubstr("summ\nMAXIMUM NUMBER OF LINE-SINKS"));

    // The superblock check hands over no path: the next line goes to the CHECK menu.
    check({"supe"});
    r = session().runLines({"tim"});
    EXPECT_THAT(r.text, HasSubstr("tim\nCURRENT TIME IS"));
}

}  // namespace
}  // namespace zyfon::test
