// Played sessions of curvilinear strings: generated recordings choose "+S", "+SD" and "SD" by
// clicks on their palette buttons, place strings and String Data by clicks on the canvas, answer
// the "+S" question on an unfinished element, and type "solve" in the console; the F8 captures,
// the engine's data and the saved model are checked afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/bridge/curvilinear_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/curvilinear/curvilinear_tools.h"
#include "gui/families/array_container.h"
#include "tests/gui/played_session.h"

namespace aem::test {
namespace {

using SessionZ = std::complex<double>;

// The world window of the curvilinear sessions: in a window of 1200 by 900 pixels it fits
// exactly, 5/3 units a pixel, with (0, 0) at the pixel (600, 450).
constexpr const char* kCurviWindowLine = "window -1000 -750 1000 750";

int engineSessionCurviCount() {
    int n = 0;
    ENGNCUSENDNUMSTR(&n);
    return n;
}

// The positions of the data points of the engine's curvilinear string c.
std::vector<SessionZ> engineSessionDataPoints(int c) {
    int geometry = 0, kind = 0, layer = 0, dataPoints = 0, controlPoints = 0;
    double value = 0.0;
    ENGNCUSENDSTR(&c, &geometry, &kind, &layer, &value, &dataPoints, &controlPoints);
    std::vector<SessionZ> found;
    for (int d = 1; d <= dataPoints; ++d) {
        SessionZ z;
        double v[8] = {};
        int label[kLabelLength] = {};
        int labelLength = 0;
        ENGNcusendbc(&c, &d, &z, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], label,
                     &labelLength);
        found.push_back(z);
    }
    return found;
}

class CurviSessionTest : public PlayedSessionTest {
  protected:
    // The world point under a window pixel.
    SessionZ worldOf(std::pair<int, int> at) const {
        return {wx1_ + at.first * upp_, wy2_ - at.second * upp_};
    }
    // Canvas points of the session, each clear of every window of the UI.
    std::pair<int, int> canvasPoint(SessionZ z) const {
        const std::pair<int, int> at = pixelOf(z);
        EXPECT_FALSE(onSomeWindow(at)) << z;
        return at;
    }
};

// "+S"'s question on an element that cannot be finished, answered both ways in one played
// session: an element whose node 2 falls onto its anchor asks "An error occured in an unfinished
// curvilinear element.\nDo you wish to delete it?"; "Yes" deletes it, so no string holds its node
// 1; a second such element answered "No" stays under construction, and the next press, well away
// from the anchor, finishes it into the only string.
TEST_F(CurviSessionTest, TheUnfinishedElementsQuestionDeletesOnYesAndKeepsOnNo) {
    startProbe(kCurviWindowLine);
    const auto plus = chooseTool("+S");
    const auto close = closeOptions("Add Curvilinear Element Options");
    const SessionZ firstStart(-500, 300), firstAnchor(-350, 400);
    const SessionZ secondStart(-200, 150), secondAnchor(-50, 250), secondEnd(100, 150);
    const auto n1 = canvasPoint(firstStart);
    const auto a1 = canvasPoint(firstAnchor);
    const auto bad1 = std::make_pair(a1.first + 1, a1.second);
    const auto n2 = canvasPoint(secondStart);
    const auto a2 = canvasPoint(secondAnchor);
    const auto bad2 = std::make_pair(a2.first, a2.second + 1);
    const auto e2 = canvasPoint(secondEnd);
    // The question as the probe's press raises it (unanswered there: no frame loop runs).
    for (auto at : {n1, a1, bad1}) ViewTest::clickAt(ImVec2(float(at.first), float(at.second)));
    ASSERT_THAT(gui().view->PendingQuestionNames(), ::testing::ElementsAre("Information"));
    EXPECT_THAT(gui().view->PendingQuestionTexts(),
                ::testing::ElementsAre("An error occured in an unfinished curvilinear "
                                       "element.\nDo you wish to delete it?"));
    frames(3);
    const auto yes = itemPoint("Information", "Yes");
    const auto no = itemPoint("Information", "No");
    ASSERT_TRUE(clickItem("Information", "No"));
    const auto console = consoleInput();
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kCurviWindowLine).wait(5);
    clickOn(typing, plus);
    clickOn(typing, close);
    for (auto at : {n1, a1, bad1}) clickOn(typing, at);
    clickOn(typing.wait(10), yes).wait(5);
    for (auto at : {n2, a2, bad2}) clickOn(typing, at);
    clickOn(typing.wait(10), no).wait(5);
    clickOn(typing, e2).wait(5);
    clickOn(typing, console).line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    EXPECT_EQ(gui().arrays->Curvilinear().GetNewCurviString(), nullptr);
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->NumElements(), 1);
    const CurviElement_c* e = s->GetElement(0);
    // Within a hundredth of a pixel: the canvas hands the tools single-precision points.
    EXPECT_NEAR(std::abs(e->GetNode1() - worldOf(n2)), 0.0, 0.01 * upp_);
    EXPECT_NEAR(std::abs(e->GetNode2() - worldOf(e2)), 0.0, 0.01 * upp_);
    EXPECT_GT(std::abs(e->GetNode1() - firstStart), 100.0);
}

// A session with curvilinear strings: a layer and a reference point typed; "+S" chosen on
// the palette and a string of two elements placed by six clicks; "+SD" chosen and a head point put
// on each element's handle, each dialog's "OK" clicked; "SD" chosen and the first point dragged
// along its element; "solve" typed. The frame captured after the solve shows the string and its
// points where the one captured before shows nothing, and more around each point than the frame
// captured with the string alone; the engine holds the string with the points
// where the objects are, the dragged one still on its element; the saved model opened in a fresh
// view gives the same engine data and saves to the same script.
TEST_F(CurviSessionTest, ASessionPlacesAStringAndItsDataSolvesAndReopens) {
    const std::vector<std::string> model = {"aquifer",      "layer 1",  "base -5", "perm 7.5",
                                            "thick 20",     "por 0.25", "return",  "reference",
                                            "-800 -500 30", "return"};
    startProbe(kCurviWindowLine);
    const auto plus = chooseTool("+S");
    const auto closePlus = closeOptions("Add Curvilinear Element Options");
    const std::vector<std::pair<int, int>> presses = {
        canvasPoint({-450, 200}), canvasPoint({-300, 320}), canvasPoint({-150, 200}),
        canvasPoint({-150, 200}), canvasPoint({0, 80}),     canvasPoint({150, 200})};
    for (auto at : presses) ViewTest::clickAt(ImVec2(float(at.first), float(at.second)));
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    ASSERT_EQ(gui().arrays->Curvilinear().GetCurviString(0)->NumElements(), 2);
    const CurviString_c* probed = gui().arrays->Curvilinear().GetCurviString(0);
    const auto handle1 = canvasPoint(probed->GetElement(0)->HandlePoint());
    const auto handle2 = canvasPoint(probed->GetElement(1)->HandlePoint());
    const auto along = canvasPoint(probed->GetElement(0)->ArcPoint(0.6) + SessionZ(0, 40));
    const auto plusData = chooseTool("+SD");
    const auto closeData = closeOptions("Add String Data Points (SDs)");
    std::vector<std::pair<int, int>> oks;
    for (auto at : {handle1, handle2}) {
        ViewTest::clickAt(ImVec2(float(at.first), float(at.second)));
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
        oks.push_back(itemPoint("Head-Specified String Data", "OK"));
        ASSERT_TRUE(clickItem("Head-Specified String Data", "OK"));
    }
    ASSERT_EQ(gui().arrays->Curvilinear().GetCurviString(0)->NumStringData(6, 1), 2);
    const auto moveData = chooseTool("SD");
    const auto console = consoleInput();
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kCurviWindowLine).wait(5);
    for (const std::string& line : model) typing.line(line);
    captureFrame(typing.wait(5));
    clickOn(typing, plus);
    clickOn(typing, closePlus);
    for (auto at : presses) clickOn(typing, at);
    captureFrame(typing.wait(5));
    clickOn(typing, plusData);
    clickOn(typing, closeData);
    for (std::size_t i = 0; i < oks.size(); ++i) {
        clickOn(typing, i == 0 ? handle1 : handle2).wait(5);
        clickOn(typing, oks[i]).wait(5);
    }
    clickOn(typing, moveData);
    dragOn(typing, handle1, along).wait(5);
    clickOn(typing, console).line("solve").wait(10);
    captureFrame(typing.wait(5)).line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    EXPECT_TRUE(consoleHas("ITERATION"));
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->NumElements(), 2);
    EXPECT_EQ(s->GetElement(0)->GetNode2(), s->GetElement(1)->GetNode1());
    ASSERT_EQ(s->NumStringData(6, 1), 2);
    CurviElement_c* first = s->GetElement(0);
    ASSERT_EQ(first->GetStringDataCount(), 1);
    CU_c* dragged = first->GetStringData(0);
    EXPECT_NEAR(first->LocalLambda(dragged->GetPosition()).imag(), 0.0, 1e-9);
    // It lies where the element comes nearest to the release: no point of the arc, sampled
    // finely, is nearer (within a fraction of a pixel).
    const SessionZ release = worldOf(along);
    double nearest = std::abs(release - first->GetNode1());
    for (int i = -1000; i <= 1000; ++i) {
        nearest = std::min(nearest, std::abs(release - first->ArcPoint(i / 1000.0)));
    }
    EXPECT_LT(std::abs(release - dragged->GetPosition()), nearest + 0.2 * upp_);
    EXPECT_GT(std::abs(dragged->GetPosition() - worldOf(handle1)), 50.0);
    ASSERT_EQ(s->GetElement(1)->GetStringDataCount(), 1);
    const SessionZ points[] = {dragged->GetPosition(),
                               s->GetElement(1)->GetStringData(0)->GetPosition()};

    ASSERT_EQ(engineSessionCurviCount(), 1);
    const std::vector<SessionZ> engine = engineSessionDataPoints(1);
    ASSERT_EQ(engine.size(), 2u);
    EXPECT_NEAR(std::abs(engine[0] - points[0]), 0.0, 1e-6);
    EXPECT_NEAR(std::abs(engine[1] - points[1]), 0.0, 1e-6);

    const Capture before = capture(1);
    const Capture stringOnly = capture(2);
    const Capture after = capture(3);
    ASSERT_EQ(before.width, 1200);
    ASSERT_EQ(after.width, 1200);
    // Along the string (its nodes, its arcs) and at its points.
    for (const SessionZ z :
         {first->GetNode1(), first->ArcPoint(-0.5), first->GetNode2(),
          s->GetElement(1)->ArcPoint(0.5), s->GetElement(1)->GetNode2(), points[0], points[1]}) {
        const auto [x, y] = pixelOf(z);
        EXPECT_EQ(before.drawnPixels(x - 5, y - 5, 11, 11), 0) << z;
        EXPECT_GT(after.drawnPixels(x - 5, y - 5, 11, 11), 5) << z;
    }
    // The points' triangles reach off the string's line: around each point more is drawn than
    // in the frame of the string alone.
    for (const SessionZ z : points) {
        const auto [x, y] = pixelOf(z);
        EXPECT_GT(after.drawnPixels(x - 5, y - 5, 11, 11),
                  stringOnly.drawnPixels(x - 5, y - 5, 11, 11) + 3)
            << z;
    }

    ASSERT_TRUE(gui().arrays->WriteModelFile("session.dat").ok);
    const std::vector<std::string> script = fileLines("session.dat");
    reopen("session.dat");
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    EXPECT_EQ(gui().arrays->Curvilinear().GetCurviString(0)->NumElements(), 2);
    ASSERT_EQ(engineSessionCurviCount(), 1);
    EXPECT_EQ(engineSessionDataPoints(1), engine);
    ASSERT_TRUE(gui().arrays->WriteModelFile("again.dat").ok);
    expectSameScript(fileLines("again.dat"), script);
}

}  // namespace
}  // namespace aem::test
