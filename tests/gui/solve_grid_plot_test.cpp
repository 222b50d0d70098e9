// The solve, grid and plot dialogs and the "Shortcuts" window: the command lines they store on
// the view, the grid store's files, the contour plots and their reports, and a click on "Solve"
// that ends in contours on the canvas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/evaluation.h"
#include "gui/EngineRoutines.h"
#include "gui/GridDialog.h"
#include "gui/PlotDialog.h"
#include "gui/SolveDialog.h"
#include "view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;

// Two confined layers; layer 2 has a reference point only when asked.
std::string twoLayerModel(bool referenceInLayer2) {
    std::string model =
        "aquifer\nglob\nlayer 1\nperm 10\nbase 0\nthic 20\nlayer 2\nperm 25\nbase -40\nthic 40\n"
        "return\ngiven\nunif 0.2 0\nreturn\nreference\nlayer 1\n1000 0 55\n";
    if (referenceInLayer2) model += "1000 0 54\n";
    return model + "return\nwindow -500 -500 500 500\n";
}

// One confined layer in a uniform flow only: the head is linear in x and y.
const char* kUniformFlowModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\ngiven\nunif 0.2 30\nreturn\n"
    "reference\n-3000 0 60\nreturn\nwindow -500 -400 500 400\n";

std::string fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SolveGridPlotTest : public ViewTest {
  protected:
    // The engine's current layer and boundary, with its notice to the view.
    static void placeOn(int layer, int boundary) {
        ENGNmnputlayer(&layer, false, true);
        int upper = boundary == layer ? 1 : 0;
        ENGNmnputleakboundary(&upper, true);
    }
    void startWith(const std::string& model, bool autoGrid, bool autoPlot) {
        Settings settings = testSettings();
        settings.autoGridAfterSolve = autoGrid;
        settings.autoPlotAfterGrid = autoPlot;
        start(settings);
        frames(2);
        // The engine lives as long as the test program: its model is cleared first, with the
        // reference points and the current place that a reset keeps.
        for (int layer : {1, 2}) {
            double zero = 0.0;
            std::complex<double> origin;
            int unset = 0;
            ENGNrfput(&layer, &zero, &origin, &unset);
        }
        placeOn(1, 1);
        g_view->Console()->RunCommand("reset yes");
        frames(2);
        TempDir::write("model.dat", model);
        g_view->OpenModelFile("model.dat");
        frames(2);
    }
    // A dialog action as its button runs it: inside the frame render, where a message is queued
    // without waiting for the user.
    template <typename Action>
    static auto asFromButton(Action action) {
        g_graphicsWindow->SetInRender(true);
        const auto result = action();
        g_graphicsWindow->SetInRender(false);
        return result;
    }
    static SolveDialog& solveDialog() { return *g_view->GetSolveDialog(); }
    static GridDialog& gridDialog() { return *g_view->GetGridDialog(); }
    static PlotDialog& plotDialog() { return *g_view->GetPlotDialog(); }
    // Solves, then computes the dialog's current grid at the given size.
    void solveAndGrid(int size) {
        ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }))
            << ::testing::PrintToString(g_view->PendingMessageTexts());
        frames(2);
        grid(size);
    }
    void grid(int size) {
        gridDialog().Current().m_gridSize = size;
        ASSERT_TRUE(asFromButton([] { return gridDialog().Apply(); }));
        frames(2);
    }
    void chooseGridType(GridType type) {
        gridDialog().Current().m_type = type;
        gridDialog().LoadDataFromStore("");
    }
};

// The stored solve line writes the accuracy in the stream's default float format.
TEST_F(SolveGridPlotTest, TheStoredSolveLineFollowsTheSettings) {
    startWith(twoLayerModel(true), false, false);
    struct Case {
        bool reset;
        float accuracy;
        int iterations;
        const char* line;
    };
    const Case cases[] = {
        {false, 0.05f, 3, "iterate 0.05 3"},
        {true, 0.001f, 10, "zsolve 0.001 10"},
        {false, 0.00001f, 3, "iterate 1e-05 3"},
    };
    for (const Case& c : cases) {
        solveDialog().ResetMatrix() = c.reset;
        solveDialog().Accuracy() = c.accuracy;
        solveDialog().MaxIterations() = c.iterations;
        ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
        EXPECT_EQ(g_view->StoredCommands(), std::vector<std::string>{c.line});
        frames(1);
        EXPECT_TRUE(g_view->StoredCommands().empty());
    }
    EXPECT_TRUE(consoleHas("ITERATION"));
}

TEST_F(SolveGridPlotTest, WithAutomaticGridOneSolveStoresTheSolveLineThenTheGridLine) {
    startWith(twoLayerModel(true), true, false);
    ASSERT_TRUE(g_view->IsInputMode());
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_EQ(g_view->StoredCommands(), (std::vector<std::string>{"iterate 0.05 3", "grid 100"}));
    EXPECT_TRUE(g_view->IsResultsMode());
}

TEST_F(SolveGridPlotTest, ALayerWithoutReferencePointStoresNothingAndTheMessageNamesIt) {
    startWith(twoLayerModel(false), true, false);
    EXPECT_FALSE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_TRUE(g_view->StoredCommands().empty());
    EXPECT_TRUE(g_view->IsInputMode());
    EXPECT_THAT(g_view->PendingMessageNames(), ::testing::ElementsAre("Error"));
    EXPECT_THAT(g_view->PendingMessageTexts(),
                ::testing::ElementsAre(
                    "Global Aquifer properties and/or reference point for layer 2 are not set."
                    "\n\nUse the +AQ and/or +RP and/or Layer tools to set before solving."));
}

// Typed iteration and grid counts of 0 or less show and send 1.
TEST_F(SolveGridPlotTest, CountsOfZeroOrLessBecomeOneWhileDrawn) {
    startWith(twoLayerModel(true), false, false);
    g_view->SolveDialogOpen() = true;
    g_view->GridDialogOpen() = true;
    for (int typed : {0, -4}) {
        solveDialog().MaxIterations() = typed;
        gridDialog().Current().m_gridSize = typed;
        frames(1);
        EXPECT_EQ(solveDialog().MaxIterations(), 1);
        EXPECT_EQ(gridDialog().Current().m_gridSize, 1);
    }
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_EQ(g_view->StoredCommands(), std::vector<std::string>{"iterate 0.05 1"});
}

TEST_F(SolveGridPlotTest, ApplySetsTheEngineQuantityAndStoresTheGridLine) {
    startWith(twoLayerModel(true), false, false);
    gridDialog().Current().m_type = GridType::WaterDensity;
    ASSERT_TRUE(asFromButton([] { return gridDialog().Apply(); }));
    EXPECT_EQ(g_view->StoredCommands(), std::vector<std::string>{"grid 100"});
    // The engine reports its quantity back: code 13 is "Water Density", whose tab opens next.
    EXPECT_EQ(gridDialog().RequestedType(), GridType::WaterDensity);
    EXPECT_EQ(GridTypeOfCode(13), GridType::WaterDensity);
    for (int code = 1; code <= 19; ++code) EXPECT_EQ(GetICode(GridTypeOfCode(code)), code);
}

// Head grids are kept per layer: one file and one record per grid, overwritten when computed again.
TEST_F(SolveGridPlotTest, AHeadGridOfLayer2Boundary2IsStoredOnce) {
    startWith(twoLayerModel(true), false, false);
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    frames(2);
    placeOn(2, 2);
    frames(1);
    ASSERT_EQ(gridDialog().Current().m_layer, 2);
    ASSERT_EQ(gridDialog().Current().m_boundary, 2);
    grid(10);
    EXPECT_TRUE(fs::exists("C1L2B2.grd"));
    ASSERT_EQ(gridDialog().Store().size(), 1u);
    EXPECT_EQ(gridDialog().Store()[0].m_fileIdentifier, "C1L2B2.grd");
    EXPECT_EQ(gridDialog().Store()[0].m_gridSize, 10);
    fs::remove("C1L2B2.grd");
    grid(12);
    EXPECT_TRUE(fs::exists("C1L2B2.grd"));
    ASSERT_EQ(gridDialog().Store().size(), 1u);
    EXPECT_EQ(gridDialog().Store()[0].m_gridSize, 12);
}

// Leakage grids belong to a separating bed: two boundaries give two records, and a change of the
// layer alone keeps the same grid.
TEST_F(SolveGridPlotTest, LeakageGridsOnTwoBoundariesGiveTwoRecords) {
    startWith(twoLayerModel(true), false, false);
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    frames(2);
    placeOn(2, 2);
    chooseGridType(GridType::Leakage);
    for (int boundary : {2, 3}) {
        placeOn(2, boundary);
        frames(1);
        grid(10);
    }
    ASSERT_EQ(gridDialog().Store().size(), 2u);
    EXPECT_EQ(gridDialog().Store()[0].m_fileIdentifier, "C6L2B2.grd");
    EXPECT_EQ(gridDialog().Store()[1].m_fileIdentifier, "C6L2B3.grd");
    EXPECT_TRUE(fs::exists("C6L2B2.grd"));
    EXPECT_TRUE(fs::exists("C6L2B3.grd"));
    EXPECT_EQ(GridPlaceText(gridDialog().Current()), "(separating bed 2)");
    GridData otherLayer = gridDialog().Current();
    otherLayer.m_layer = 1;
    EXPECT_TRUE(IsSameGrid(otherLayer, gridDialog().Current()));
}

// Returning to a stored grid has the engine read its file: the engine's grid is the one saved,
// value for value (the engine writes it out again byte for byte).
TEST_F(SolveGridPlotTest, ReturningToAStoredGridReReadsIt) {
    startWith(twoLayerModel(true), false, false);
    solveAndGrid(10);
    ASSERT_TRUE(fs::exists("C1L1B1.grd"));
    chooseGridType(GridType::Potential);
    EXPECT_EQ(gridDialog().Current().m_gridSize, 100) << "a type never gridded starts afresh";
    grid(10);
    ASSERT_TRUE(fs::exists("C2L1B1.grd"));
    ASSERT_NE(fileBytes("C1L1B1.grd"), fileBytes("C2L1B1.grd"));
    chooseGridType(GridType::Head);
    EXPECT_EQ(gridDialog().Current().m_gridSize, 10);
    EXPECT_EQ(gridDialog().Current().m_fileIdentifier, "C1L1B1.grd");
    ENGNmngridwritefile("again.grd");
    EXPECT_EQ(fileBytes("again.grd"), fileBytes("C1L1B1.grd"));
    EXPECT_EQ(gridDialog().Store().size(), 2u);
}

// A model change resets the store but keeps the quantity the engine grids, so that the next grid
// is recorded under the quantity the engine computed.
TEST_F(SolveGridPlotTest, AfterAModelChangeTheNextGridIsStoredUnderTheEnginesQuantity) {
    startWith(twoLayerModel(true), true, false);
    chooseGridType(GridType::Potential);
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    frames(3);
    ASSERT_EQ(gridDialog().Store().size(), 1u);
    EXPECT_EQ(gridDialog().Store()[0].m_type, GridType::Potential);
    EXPECT_EQ(gridDialog().Store()[0].m_fileIdentifier, "C2L1B1.grd");
    EXPECT_EQ(plotDialog().GridName(), ENGNgetgridstring());
    EXPECT_FALSE(fs::exists("C1L1B1.grd"));
}

TEST_F(SolveGridPlotTest, PlottingWithoutAGridStoresNothing) {
    startWith(twoLayerModel(true), false, false);
    EXPECT_FALSE(asFromButton([] { return plotDialog().Apply(); }));
    EXPECT_THAT(g_view->PendingMessageTexts(),
                ::testing::ElementsAre("Missing grid parameters for attempted plot."));
    EXPECT_TRUE(plotDialog().Store().empty());
    EXPECT_FALSE(consoleHas("Lowest level plotted was"));
}

TEST_F(SolveGridPlotTest, BadContourSettingsGiveTheirErrorAndStoreNothing) {
    startWith(twoLayerModel(true), false, false);
    solveAndGrid(10);
    plotDialog().Current().m_numContours = 0;
    EXPECT_FALSE(asFromButton([] { return plotDialog().PlotContours(); }));
    EXPECT_THAT(g_view->PendingMessageTexts(),
                ::testing::ElementsAre("The number of contours may not be less than 1."));
    EXPECT_TRUE(plotDialog().Store().empty());

    // "End Value" ticked without "Increment" is unticked with its message.
    plotDialog().Current() = PlotData();
    plotDialog().Current().m_levelMode = 1;
    plotDialog().Current().m_useEndValue = true;
    g_view->PlotDialogOpen() = true;
    frames(1);
    EXPECT_FALSE(plotDialog().Current().m_useEndValue);
    EXPECT_THAT(g_view->PendingMessageTexts(),
                ::testing::Contains("End value cannot be specified without an increment."));
}

// The report lines carry the levels the engine used, as its notice gave them to the dialog.
TEST_F(SolveGridPlotTest, ApplyReportsTheLevelsTheEngineUsed) {
    startWith(kUniformFlowModel, false, false);
    solveAndGrid(10);
    ASSERT_TRUE(asFromButton([] { return plotDialog().Apply(); }));
    const ContourResult& used = plotDialog().LastContourResult();
    const PlotData& notice = plotDialog().Current();
    EXPECT_EQ(static_cast<float>(used.lowest), notice.m_startValue);
    ASSERT_GT(used.numContours, 1);
    // The levels step from the lowest by the increment; the last one is the highest.
    EXPECT_NEAR(used.highest - used.lowest, (used.numContours - 1) * double{notice.m_increment},
                1e-4 * (used.highest - used.lowest));
    EXPECT_LE(used.highest, notice.m_endValue);
    EXPECT_GE(used.lowest, plotDialog().GridMinimum());
    EXPECT_LE(used.highest, plotDialog().GridMaximum());
    char lowest[200];
    char highest[200];
    std::snprintf(lowest, sizeof lowest, "Lowest level plotted was %.5le", used.lowest);
    std::snprintf(highest, sizeof highest, "Highest level plotted was %.5le", used.highest);
    const std::vector<std::string> lines = consoleLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(
        std::vector<std::string>(lines.end() - 3, lines.end()),
        ::testing::ElementsAre(
            lowest, highest, "Number of contours plotted was " + std::to_string(used.numContours)));
    ASSERT_EQ(plotDialog().Store().size(), 1u);
    EXPECT_EQ(plotDialog().Store()[0].m_contourSet, g_graphicsWindow->CurrentContourSet());
}

// In a uniform flow the head is linear, so the engine's interpolation along the grid cells is
// exact: both ends of every contour segment lie on a plotted level, to single precision.
TEST_F(SolveGridPlotTest, EveryContourSegmentEndLiesOnAPlottedLevel) {
    startWith(kUniformFlowModel, false, false);
    solveAndGrid(20);
    ASSERT_TRUE(asFromButton([] { return plotDialog().Apply(); }));
    const PlotData& used = plotDialog().Current();
    ASSERT_GT(used.m_increment, 0.0f);
    // The engine's levels: from the lowest, each the one before plus the increment in single
    // precision.
    std::vector<float> levels{used.m_startValue};
    while (static_cast<int>(levels.size()) < plotDialog().LastContourResult().numContours) {
        levels.push_back(levels.back() + used.m_increment);
    }
    EXPECT_EQ(levels.back(), static_cast<float>(plotDialog().LastContourResult().highest));
    const std::vector<glm::vec3> ends = g_graphicsWindow->CurrentContourSet()->vertices();
    ASSERT_GT(ends.size(), 2 * levels.size());
    for (const glm::vec3& end : ends) {
        const double head = zyfon::mnhead(1, {end.x, end.y});
        double nearest = DBL_MAX;
        for (float level : levels) nearest = std::min(nearest, std::abs(head - level));
        EXPECT_LE(nearest, 8.0 * FLT_EPSILON * std::abs(head)) << end.x << " " << end.y;
    }
}

// A plot is kept with its grid: returning to a plotted grid gives its settings and contours back,
// a grid never plotted gets the defaults and an empty set.
TEST_F(SolveGridPlotTest, ReturningToAPlottedGridGivesItsPlotBack) {
    startWith(kUniformFlowModel, false, false);
    solveAndGrid(10);
    plotDialog().Current().m_numContours = 7;
    ASSERT_TRUE(asFromButton([] { return plotDialog().PlotContours(); }));
    const auto headSet = g_graphicsWindow->CurrentContourSet();
    ASSERT_FALSE(headSet->vertices().empty());
    chooseGridType(GridType::Potential);
    EXPECT_EQ(plotDialog().Current().m_numContours, 50);
    EXPECT_EQ(plotDialog().Current().m_contourSet, nullptr);
    EXPECT_TRUE(g_graphicsWindow->CurrentContourSet()->vertices().empty());
    chooseGridType(GridType::Head);
    EXPECT_EQ(plotDialog().Current().m_numContours, 7);
    EXPECT_EQ(g_graphicsWindow->CurrentContourSet(), headSet);
}

TEST_F(SolveGridPlotTest, AnEngineNoticeWithoutDefaultsAndIncrementSpecifiesOneValue) {
    startWith(kUniformFlowModel, false, false);
    plotDialog().SetContours(0, 9, 41.5f, 0.0f, 41.5f);
    const PlotData& current = plotDialog().Current();
    EXPECT_EQ(current.m_levelMode, 1);
    EXPECT_FALSE(current.m_useIncrement);
    EXPECT_FALSE(current.m_useEndValue);
    EXPECT_EQ(current.m_startValue, 41.5f);
    ASSERT_EQ(plotDialog().Store().size(), 1u);
}

// The Shortcuts window offers "Plot" only while the automatic plot is off.
TEST_F(SolveGridPlotTest, TheShortcutsWindowOffersPlotOnlyWithoutAutomaticPlot) {
    for (bool autoPlot : {true, false}) {
        startWith(twoLayerModel(true), true, autoPlot);
        frames(3);
        const ImGuiWindow* shortcuts = ImGui::FindWindowByName("Shortcuts");
        ASSERT_NE(shortcuts, nullptr);
        const float buttons = ImGui::CalcTextSize("SolveGrid").x;
        const float plot = ImGui::CalcTextSize("Plot").x;
        const float content = shortcuts->ContentSize.x;
        EXPECT_EQ(content > buttons + plot, !autoPlot) << content;
        delete g_view;
        g_view = nullptr;
    }
}

// The session: the demo model loaded, "Solve" clicked where the UI placed it in the
// Shortcuts window, and with the automatic grid and plot the captured frame shows contours on
// the black background of Results mode.
TEST_F(SolveGridPlotTest, ASolveClickInTheShortcutsWindowEndsInContours) {
    fs::copy_file(fs::path(ZYFON_SOURCE_DIR) / "examples/demo.dat", "demo.dat");
    Settings settings = testSettings();
    settings.width = 1000;
    settings.height = 800;
    start(settings);
    frames(3);
    g_view->Console()->RunCommand("window -3000 -2000 3000 2000");
    g_view->OpenModelFile("demo.dat");
    frames(3);
    const ImGuiWindow* shortcuts = ImGui::FindWindowByName("Shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    const ImVec2 solve(shortcuts->ContentRegionRect.Min.x + 6.0f,
                       shortcuts->ContentRegionRect.Min.y + 6.0f);
    pushMouse(SDL_MOUSEMOTION, solve);
    eventFrames(2);
    pushMouse(SDL_MOUSEBUTTONDOWN, solve);
    eventFrames(1);
    pushMouse(SDL_MOUSEBUTTONUP, solve);
    eventFrames(6);
    ASSERT_TRUE(consoleHas("ITERATION"));
    EXPECT_EQ(g_view->WindowTitle(), "ZYFON (Results Mode) -- demo.dat");
    g_view->RequestFrameCapture();
    frames(2);
    ASSERT_EQ(g_view->Renderer().numCapturedImages(), 1);
    g_view->Renderer().writeCapturedImages("capture");
    const Capture capture = Capture::load("capture1.png");
    ASSERT_EQ(capture.width, 1000);
    // The canvas's upper left, clear of the menu bar, the palette and the console: black
    // background with contour lines on it.
    const int x0 = 150;
    const int y0 = 60;
    EXPECT_GT(capture.pixelsOfColour(x0, y0, 400, 350, sre::Color(0, 0, 0, 1)), 400 * 350 / 2);
    EXPECT_GT(capture.drawnPixels(x0, y0, 400, 350), 500);
}

}  // namespace
}  // namespace aem::test
