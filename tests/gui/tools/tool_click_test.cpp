// What a click does with the tools: a drag tool's click without a drag moves nothing, Escape
// discards what a drawing tool has not finished, and one click of "+VA" says what it has to say
// once.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/curvilinear/curvilinear_tools.h"
#include "gui/elements/varel/varel_tools.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Point = std::complex<double>;

class ToolClickTest : public ToolCanvasTest {
  protected:
    void SetUp() override {
        // The view's engine is the process's: a test starts without the objects of others.
        ENGNbnclear();
        ENGNwlclear();
        ENGNatclear();
        ENGNqvclear();
        AddQVTool_c::s_useSurfaceLeakageAquitardData = true;
        ToolCanvasTest::SetUp();
        takeTheTopOfOneLayer();
    }
    // Lines read by the engine as from a command file; the frames after them.
    void read(const std::string& lines) {
        TempDir::write("typed.dat", lines + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        frames(2);
    }
    // A press and a release at one pixel, the pointer there before the press.
    void clickWithoutMoving(std::pair<int, int> at) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(2);
    }
};

// The model of the drag tools: an aquifer, a reference point, a square polygon with an aquitard
// head point, and a given well.
constexpr const char* kDragModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n"
    "reference\n2500 -1500 30\nreturn\n"
    "polygon\ninput P1\n-1000 -1000\n1000 -1000\n1000 1000\n-1000 1000\nreturn\n"
    "atard\nlayer 1\ntop\npolygon P1\nfhead\n100 200 20 [a]\nreturn\n"
    "well\ngiven\n-2000 500 5 0.5\nreturn\n";

// A click three pixels beside an object, within the tools' pick distance, picks it and lets it
// go where it was, with every drag tool; the engine holds the well where it was.
TEST_F(ToolClickTest, AClickWithoutADragMovesNothing) {
    read(kDragModel);
    const Point well(-2000.0, 500.0), reference(2500.0, -1500.0), atard(100.0, 200.0),
        node(1000.0, 1000.0);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    ASSERT_EQ(gui().arrays->ReferencePoints().NumReferencePoints(), 1);
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    struct Case {
        const char* tool;
        Point at;
    };
    for (const Case c :
         {Case{"WL", well}, Case{"RF", reference}, Case{"AT", atard}, Case{"P", node}}) {
        SCOPED_TRACE(c.tool);
        select(c.tool);
        const std::pair<int, int> pixel = pixelOf(c.at);
        clickWithoutMoving({pixel.first + 3, pixel.second - 2});
    }
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all[0]->GetPosition(), well);
    EXPECT_EQ(gui().arrays->ReferencePoints().GetReferencePoint(0)->GetPosition(), reference);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetPosition(), atard);
    const Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(0);
    ASSERT_EQ(polygon->GetNumNodes(), 4);
    EXPECT_EQ(polygon->GetNode(2), node);
    EXPECT_TRUE(gui().view->PendingMessageNames().empty());
    // The engine's listing of the given well.
    for (const char* line : {"check", "well", "range given 1", "input", "return", "return"}) {
        gui().view->Console()->EnterLine(line);
        frames(2);
    }
    EXPECT_TRUE(consoleHas("   1 -2.00000E+03  5.00000E+02  5.00000E-01"));
}

// Escape while "+P" draws a polygon or "+S" a curvilinear element discards it: the next click of
// the tool starts afresh.
TEST_F(ToolClickTest, EscapeDiscardsTheObjectADrawingToolHasNotFinished) {
    // The palette takes Escape: its window is shown (its own corner of the map is not clicked).
    gui().view->ToInputMode();
    frames(2);
    select("+P");
    for (const Point p : {Point(-500.0, -500.0), Point(500.0, -500.0)}) clickAt(pixelOf(p));
    const int counted = gui().arrays->Polygons().NumPolygons();
    ASSERT_NE(gui().arrays->Polygons().GetPolygon(counted), nullptr);
    ASSERT_EQ(gui().arrays->Polygons().GetPolygon(counted)->GetNumNodes(), 2);
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_FALSE(gui().view->InputToolkit()->HasCurrentTool());
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(counted), nullptr);
    select("+P");
    clickAt(pixelOf({0.0, 500.0}));
    ASSERT_NE(gui().arrays->Polygons().GetPolygon(counted), nullptr);
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(counted)->GetNumNodes(), 1);
    const Point placed = gui().arrays->Polygons().GetPolygon(counted)->GetNode(0);
    EXPECT_NEAR(placed.real(), 0.0, upp_);
    EXPECT_NEAR(placed.imag(), 500.0, upp_);

    select("+S");
    const auto* curvi =
        static_cast<const NewCurviTool_c*>(gui().view->InputToolkit()->GetCurrentTool());
    clickAt(pixelOf({-1500.0, 0.0}));
    ASSERT_NE(curvi->NewElement(), nullptr);
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_EQ(curvi->NewElement(), nullptr);
    EXPECT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 0);
}

// A click of "+VA" with the kind it offers first and its aquitard data option on, inside a
// polygon without aquitard data: the element is added, and the user is told once that the data
// are missing.
TEST_F(ToolClickTest, OneClickOfTheVarelToolSaysOnceThatTheAquitardDataAreMissing) {
    read("polygon\ninput P1\n-1000 -1000\n1000 -1000\n1000 1000\n-1000 1000\nreturn\n");
    select("+VA");
    clickAt(pixelOf({0.0, 0.0}));
    frames(3);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    gui().arrays->Varels().ResistanceVAs().all[0]->PressDialogOk();
    frames(3);
    gui().view->Console()->EnterLine("check");
    frames(3);
    std::string all;
    for (const std::string& text : gui().view->PendingMessageTexts()) all += "[" + text + "]";
    EXPECT_EQ(messagesWith("Aquitard (AT) data"), 1) << all;
}

}  // namespace
}  // namespace aem::test
