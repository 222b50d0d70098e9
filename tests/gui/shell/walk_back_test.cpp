// A click anywhere but on the console's input line while the engine waits for the next line of a
// menu ends the wait: the engine walks back to its main menu, and that walk writes no error and
// counts none, whatever menu it leaves. A played session types its way into every menu prompt
// that takes element or data lines (one case for each such prompt of the engine's inventory of
// reads) and into menus built on the menu runner, types a line there, and clicks on the empty
// map; the report's case clicks on the "+WL" button of the palette. The engine's state is read
// back through typed CHECK lines at the end: the wells typed before the clicks are kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/reader_sites.h"
#include "tests/gui/played_session.h"

namespace aem::test {
namespace {

using zyfon::PromptSite;
using zyfon::ReaderRole;
using zyfon::ReaderSite;

// A menu the engine waits in: the prompt it reads at, the typed lines that take the engine there
// (the last of them a line of the menu's own, where it takes one), and the RETURNs that bring the
// engine back from that menu to its main menu once a typed line has taken it in again.
struct HeldPrompt {
    const char* name;
    const PromptSite& site;
    std::vector<std::string> lines;
    int returns;
};

const std::vector<HeldPrompt>& heldPrompts() {
    using namespace zyfon;
    static const std::vector<HeldPrompt> prompts = {
        {"well given", kSiteWellLines, {"well", "given", "100 100 50 0.2 [G1]"}, 1},
        {"well head", kSiteWellLines, {"well", "head", "-100 100 12 0.3 [H1]"}, 1},
        {"well multi-aquifer", kSiteWellLines, {"well", "multi 1", "200 -100 30 0.3 [M1]"}, 1},
        {"well transient", kSiteWellLines, {"well", "twell", "300 300 [T1]", "40 0.3 0 0.2"}, 1},
        {"pond", kSitePondLines, {"given", "pond", "500 500 100 0.001"}, 1},
        {"line sink given", kSiteLineSinkLines, {"line", "given", "-500 300 -300 300 5"}, 1},
        {"line sink head", kSiteLineSinkLines, {"line", "head", "-500 200 -300 200 12"}, 1},
        {"line sink resistance",
         kSiteLineSinkLines,
         {"line", "resistance", "-500 100 -300 100 12 10 2"},
         1},
        {"doublet", kSiteDoubletLines, {"doublet", "element", "-600 -200", "-600 200"}, 1},
        {"double root", kSiteDoubleRootLines, {"droot", "drain", "-700 -200 -700 200"}, 1},
        {"area sink",
         kSiteAreaSinkLines,
         {"arel", "layer 1", "top", "resistance", "600 200", "900 200", "900 500", "600 500",
          "100 2 3 [A1]"},
         1},
        {"aquitard",
         kSiteAquitardLines,
         {"atard", "layer 1", "top", "polygon P1", "rresistivity", "50 50 100 [R1]"},
         1},
        {"varel",
         kSiteVarelLines,
         {"varel", "layer 1", "top", "polygon P1", "resistance", "100 0 150 7.5 3 [V1]"},
         1},
        {"string",
         kSiteStringRecords,
         {"string", "open", "input XYZ", "cu", "-400 600", "0 450", "400 600"},
         1},
        {"curvilinear string",
         kSiteCurvilinearLines,
         {"curel", "layer 1", "string ABC", "head", "boundary condition", "0 -450 2 1"},
         1},
        {"well area wells", kSiteSystemWellLines, {"warel", "polygon P1", "well"}, 1},
        {"bessel well boundary",
         kSiteManualLines,
         {"warel", "manual", "lambda 100", "boundary", "-300 -300", "300 -300", "0 300"},
         2},
        {"map", kSiteMapLines, {"map", "point", "-600 500"}, 1},
        {"polygon",
         kSitePolygonNodes,
         {"polygon", "input P2", "600 -600", "900 -600", "900 -300"},
         1},
        {"density", kSiteDensityPoints, {"vdens", "layer 1", "input", "100 -200 -10 1025"}, 1},
        {"measured heads", kSiteMeasuredHeads, {"aquifer", "poly P1", "mhead", "0 0 30"}, 1},
        {"menu", kSiteMenuCommand, {"aquifer"}, 1},
        {"check menu", kSiteMenuCommand, {"check", "well"}, 2},
    };
    return prompts;
}

// The prompts no case needs: a missing module's menu (every module is in the build) and TRACE's
// cursor menu, which takes no line handed at a change of the console's path mode.
bool needsNoCase(const ReaderSite* site) {
    return site == &zyfon::kSiteMissingModuleLine || site == &zyfon::kSiteCursorLine;
}

TEST(HeldPromptTable, HasACaseForEveryPromptOfTheEngine) {
    std::set<const ReaderSite*> covered;
    for (const HeldPrompt& prompt : heldPrompts()) covered.insert(&prompt.site);
    for (const ReaderSite* site : zyfon::kReaderSites) {
        if (site->role != ReaderRole::kPrompt || needsNoCase(site)) continue;
        EXPECT_TRUE(covered.contains(site)) << site->file << ": " << site->reads;
    }
}

// The base model: a layer, the square P1 and the string ABC.
constexpr const char* kBaseModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\nreference\n-900 -600 30\nreturn\n"
    "polygon\ninput P1\n-200 -200\n200 -200\n200 200\n-200 200\nreturn\n"
    "string\nopen\ninput ABC\ncu\n-400 -600\n0 -450\n400 -600\nreturn\nreturn\n";
constexpr const char* kWindowLine = "window -1000 -750 1000 750";

class WalkBackSessionTest : public PlayedSessionTest {};

// Each case's lines are typed after a marker line, then the empty map is clicked and the console's
// input line clicked again for the RETURNs that leave the menu the next line re-enters. The last
// case is the report's: a well typed in WELL GIVEN, then a click on "+WL". The console holds no
// error line anywhere, the engine counted none, and its CHECK lists both given wells.
TEST_F(WalkBackSessionTest, AClickWalksTheEngineBackFromEveryMenuWithoutAnError) {
    TempDir::write("start.dat", kBaseModel);
    startProbe(kWindowLine);
    std::pair<int, int> empty{-1, -1};
    for (const std::complex<double> z : {std::complex<double>(-900, 650), {-600, 650}, {0, 700}}) {
        if (!onSomeWindow(pixelOf(z))) {
            empty = pixelOf(z);
            break;
        }
    }
    ASSERT_NE(empty.first, -1) << "no empty map point clear of the windows";
    const std::pair<int, int> console = consoleInput();
    const std::pair<int, int> addWell = itemPoint(paletteName(), "+WL");
    endProbe();

    Typing typing;
    typing.line(kWindowLine).line("switch start.dat").wait(5);
    for (const HeldPrompt& prompt : heldPrompts()) {
        typing.line(std::string("* case ") + prompt.name);
        for (const std::string& line : prompt.lines) typing.line(line);
        typing.wait(3);
        clickOn(typing, empty).wait(10);
        clickOn(typing, console);
        for (int i = 0; i < prompt.returns; ++i) typing.line("return");
    }
    typing.line("* case the report's");
    for (const char* line : {"well", "given", "100 -300 50 0.2 [X]"}) typing.line(line);
    typing.wait(3);
    clickOn(typing, addWell).wait(10);
    clickOn(typing, console);
    typing.line("return").line("* the wells");
    for (const char* line : {"check", "well", "summary", "return", "return", "stop"}) {
        typing.line(line);
    }
    typing.wait(15);
    const PlayLimit limit(240000, "The walk-back session has not ended within its time limit.\n");
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    const std::vector<std::string> lines = consoleLines();
    // The console's lines from each case's marker to the next marker.
    std::string current = "(before the cases)";
    int markers = 0;
    for (const std::string& line : lines) {
        if (line.rfind("* ", 0) == 0) {
            current = line;
            ++markers;
        }
        EXPECT_EQ(line.find("+++"), std::string::npos) << current << ": " << line;
    }
    EXPECT_EQ(markers, static_cast<int>(heldPrompts().size()) + 2);
    EXPECT_EQ(gui().view->Console()->errorCount(), 0);
    EXPECT_EQ(countAfter(lines, " WITH GIVEN STRENGTH"), 2) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace aem::test
