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

#include "engine/draw/grid.h"
#include "engine/model/evaluation.h"
#include "gui/bridge/draw_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/dialogs/grid_dialog.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/dialogs/solve_dialog.h"
#include "tests/gui/view_fixture.h"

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
    void startWith(const std::string& model, bool autoGrid, bool autoPlot, int width = 800) {
        Settings settings = testSettings();
        settings.width = width;
        settings.autoGridAfterSolve = autoGrid;
        settings.autoPlotAfterGrid = autoPlot;
        start(settings);
        frames(2);
        // No reference point in either layer, and the current place the top of layer 1.
        for (int layer : {1, 2}) {
            double zero = 0.0;
            std::complex<double> origin;
            int unset = 0;
            ENGNrfput(&layer, &zero, &origin, &unset);
        }
        placeOn(1, 1);
        frames(2);
        TempDir::write("model.dat", model);
        gui().view->OpenModelFile("model.dat");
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
    static SolveDialog& solveDialog() { return *gui().view->Dialogs().m_solveDialog; }
    static GridDialog& gridDialog() { return *gui().view->Dialogs().m_gridDialog; }
    static PlotDialog& plotDialog() { return *gui().view->GetPlotDialog(); }
    // Solves, then computes the dialog's current grid at the given size.
    void solveAndGrid(int size) {
        ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }))
            << ::testing::PrintToString(gui().view->PendingMessageTexts());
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
    // A dialog opened by a click on its item of the Utilities menu.
    void openFromUtilities(const char* item, const char* window) {
        ASSERT_TRUE(chooseMenuItem("Utilities", {item})) << item;
        frames(3);
        ASSERT_NE(shownWindow(window), nullptr) << window;
    }
    // The scope of the items of the grid dialog's tab bar, and of the items inside a tab.
    static ImGuiID gridTabBar() { return itemId(shownWindow(kGridWindow)->ID, "Grid Types"); }
    static ImGuiID gridTab(const char* tab) { return itemId(gridTabBar(), tab); }
    // The name of a child region of the plot dialog, as the UI names it.
    static std::string plotChild(const char* child) {
        const std::string prefix = std::string(kPlotWindow) + "/" + child + "_";
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string(window->Name).rfind(prefix, 0) == 0) return window->Name;
        }
        return prefix;
    }
    // Closes the first pending message by a click on its "OK".
    void dismissMessage() {
        ASSERT_FALSE(gui().view->PendingMessageNames().empty());
        const std::string name = gui().view->PendingMessageNames().front();
        frames(3);
        ASSERT_TRUE(clickItem(name.c_str(), "OK")) << name;
        frames(2);
    }
    // The levels of the last plot: from the lowest, each the one before plus the increment in
    // single precision. Every end of a contour segment on the canvas lies on one of them (the
    // head is linear); the result is how many of them the segments meet.
    static int levelsMetOnTheCanvas(float increment) {
        const ContourResult& result = plotDialog().LastContourResult();
        std::vector<float> levels{static_cast<float>(result.lowest)};
        while (static_cast<int>(levels.size()) < result.numContours) {
            levels.push_back(levels.back() + increment);
        }
        std::vector<bool> met(levels.size(), false);
        for (const glm::vec3& end : g_graphicsWindow->CurrentContourSet()->vertices()) {
            const double head = zyfon::mnhead(1, {end.x, end.y});
            std::size_t nearest = 0;
            for (std::size_t k = 1; k < levels.size(); ++k) {
                if (std::abs(head - levels[k]) < std::abs(head - levels[nearest])) nearest = k;
            }
            EXPECT_LE(std::abs(head - levels[nearest]), 8.0 * FLT_EPSILON * std::abs(head))
                << end.x << " " << end.y;
            met[nearest] = true;
        }
        return static_cast<int>(std::count(met.begin(), met.end(), true));
    }

    static constexpr const char* kSolveWindow = "Solve Equations";
    static constexpr const char* kGridWindow = "Grid Size and Type";
    static constexpr const char* kPlotWindow = "Plot Contours";
    // A view wide enough for the plot dialog, which opens right of the solve and grid dialogs.
    static constexpr int kPlotViewWidth = 1200;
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
        EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{c.line});
        frames(1);
        EXPECT_TRUE(gui().view->StoredCommands().empty());
    }
    EXPECT_TRUE(consoleHas("ITERATION"));
}

TEST_F(SolveGridPlotTest, WithAutomaticGridOneSolveStoresTheSolveLineThenTheGridLine) {
    startWith(twoLayerModel(true), true, false);
    ASSERT_TRUE(gui().view->IsInputMode());
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_EQ(gui().view->StoredCommands(),
              (std::vector<std::string>{"iterate 0.05 3", "grid 100"}));
    EXPECT_TRUE(gui().view->IsResultsMode());
}

TEST_F(SolveGridPlotTest, ALayerWithoutReferencePointStoresNothingAndTheMessageNamesIt) {
    startWith(twoLayerModel(false), true, false);
    EXPECT_FALSE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_TRUE(gui().view->StoredCommands().empty());
    EXPECT_TRUE(gui().view->IsInputMode());
    EXPECT_THAT(gui().view->PendingMessageNames(), ::testing::ElementsAre("Error"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre(
                    "Global Aquifer properties and/or reference point for layer 2 are not set."
                    "\n\nUse the +AQ and/or +RP and/or Layer tools to set before solving."));
}

// Typed iteration and grid counts of 0 or less show and send 1.
TEST_F(SolveGridPlotTest, CountsOfZeroOrLessBecomeOneWhileDrawn) {
    startWith(twoLayerModel(true), false, false);
    gui().view->Dialogs().m_showSolveDialog = true;
    gui().view->Dialogs().m_showGridDialog = true;
    for (int typed : {0, -4}) {
        solveDialog().MaxIterations() = typed;
        gridDialog().Current().m_gridSize = typed;
        frames(1);
        EXPECT_EQ(solveDialog().MaxIterations(), 1);
        EXPECT_EQ(gridDialog().Current().m_gridSize, 1);
    }
    ASSERT_TRUE(asFromButton([] { return solveDialog().StartSolve(); }));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"iterate 0.05 1"});
}

TEST_F(SolveGridPlotTest, ApplySetsTheEngineQuantityAndStoresTheGridLine) {
    startWith(twoLayerModel(true), false, false);
    gridDialog().Current().m_type = GridType::WaterDensity;
    ASSERT_TRUE(asFromButton([] { return gridDialog().Apply(); }));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"grid 100"});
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
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("Missing grid parameters for attempted plot."));
    EXPECT_TRUE(plotDialog().Store().empty());
    EXPECT_FALSE(consoleHas("Lowest level plotted was"));
}

TEST_F(SolveGridPlotTest, BadContourSettingsGiveTheirErrorAndStoreNothing) {
    startWith(twoLayerModel(true), false, false);
    solveAndGrid(10);
    plotDialog().Current().m_numContours = 0;
    EXPECT_FALSE(asFromButton([] { return plotDialog().PlotContours(); }));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("The number of contours may not be less than 1."));
    EXPECT_TRUE(plotDialog().Store().empty());

    // "End Value" ticked without "Increment" is unticked with its message.
    plotDialog().Current() = PlotData();
    plotDialog().Current().m_levelMode = 1;
    plotDialog().Current().m_useEndValue = true;
    gui().view->Dialogs().m_showPlotDialog = true;
    frames(1);
    EXPECT_FALSE(plotDialog().Current().m_useEndValue);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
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
        delete gui().view;
        gui().view = nullptr;
    }
}

// A solve by one click: the demo model loaded, "Solve" clicked where the UI placed it in the
// Shortcuts window, and with the automatic grid and plot the captured frame shows contours on
// the black background of Results mode.
TEST_F(SolveGridPlotTest, ASolveClickInTheShortcutsWindowEndsInContours) {
    fs::copy_file(fs::path(ZYFON_SOURCE_DIR) / "examples/demo.dat", "demo.dat");
    Settings settings = testSettings();
    settings.width = 1000;
    settings.height = 800;
    start(settings);
    frames(3);
    gui().view->Console()->RunCommand("window -3000 -2000 3000 2000");
    gui().view->OpenModelFile("demo.dat");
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
    // The automatic grid belongs to the solution: the window's pull of the solved elements after
    // the solve is no change of the model.
    EXPECT_FALSE(consoleHas("+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++"));
    EXPECT_FALSE(consoleHas("+++THE LAST SOLVE FAILED"));
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Results Mode) -- demo.dat");
    const Capture capture = capturedFrame();
    ASSERT_EQ(capture.width, 1000);
    // The canvas's upper left, clear of the menu bar, the palette and the console: black
    // background with contour lines on it.
    const int x0 = 150;
    const int y0 = 60;
    EXPECT_GT(capture.pixelsOfColour(x0, y0, 400, 350, sre::Color(0, 0, 0, 1)), 400 * 350 / 2);
    EXPECT_GT(capture.drawnPixels(x0, y0, 400, 350), 500);
}

// The solve dialog as a user drives it: opened from the Utilities menu, its fields typed, its
// checkbox and "Apply" clicked where the UI places them; each click stores the line of the
// settings shown, run on the next frame.
TEST_F(SolveGridPlotTest, ClicksInTheSolveDialogStoreTheLineOfItsSettings) {
    startWith(twoLayerModel(true), false, false);
    openFromUtilities("Solve Dialog", kSolveWindow);
    ASSERT_TRUE(pressStoring(kSolveWindow, "Apply"));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"iterate 0.05 3"});
    frames(2);
    EXPECT_TRUE(gui().view->StoredCommands().empty());
    EXPECT_TRUE(consoleHas("ITERATION"));

    struct Case {
        const char* accuracy;
        const char* iterations;
        bool clickReset;
        const char* line;
    };
    const Case cases[] = {
        {"0.001", "10", true, "zsolve 0.001 10"},
        {"0.00001", "3", true, "iterate 1e-05 3"},
        {"0.05", "0", false, "iterate 0.05 1"},
        {"0.05", "-4", false, "iterate 0.05 1"},
    };
    for (const Case& c : cases) {
        if (c.clickReset) {
            ASSERT_TRUE(clickItem(kSolveWindow, "Reset Matrix Before Solving"));
        }
        ASSERT_TRUE(typeInto(kSolveWindow, "Solution Accuracy", c.accuracy));
        ASSERT_TRUE(typeInto(kSolveWindow, "Maximum Number of Iterations", c.iterations));
        ASSERT_TRUE(pressStoring(kSolveWindow, "Apply"));
        EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{c.line});
        frames(2);
        EXPECT_GE(solveDialog().MaxIterations(), 1);
    }
    EXPECT_TRUE(gui().view->Dialogs().m_showSolveDialog);
}

// A slip typed in the solve dialog's fields is read as a command line reads it, and refused: the
// field keeps its value, an "Error" message names the field, and "Apply" stores the line of the
// settings the dialog had.
TEST_F(SolveGridPlotTest, ASlipTypedInTheSolveDialogIsRefused) {
    startWith(twoLayerModel(true), false, false);
    openFromUtilities("Solve Dialog", kSolveWindow);
    struct Case {
        const char* field;
        const char* typed;
    };
    const Case cases[] = {
        {"Maximum Number of Iterations", "10x"}, {"Maximum Number of Iterations", "1.5"},
        {"Maximum Number of Iterations", "3-4"}, {"Maximum Number of Iterations", "1e1"},
        {"Solution Accuracy", "0.0O1"},          {"Solution Accuracy", "1e-3.5"},
        {"Solution Accuracy", "1e-46"},          {"Solution Accuracy", "*2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(typeInto(kSolveWindow, c.field, c.typed));
        frames(2);
        EXPECT_THAT(gui().view->PendingMessageTexts(),
                    ::testing::ElementsAre("The text typed in the field \"" + std::string(c.field) +
                                           "\" is no number, or a number too large or too small "
                                           "for the field; it was refused, and the field keeps "
                                           "its value."));
        dismissMessage();
        ASSERT_TRUE(pressStoring(kSolveWindow, "Apply"));
        EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"iterate 0.05 3"});
        frames(2);
    }
    // What a command line takes is taken.
    ASSERT_TRUE(typeInto(kSolveWindow, "Maximum Number of Iterations", "+7"));
    ASSERT_TRUE(typeInto(kSolveWindow, "Solution Accuracy", "1d-3"));
    ASSERT_TRUE(pressStoring(kSolveWindow, "Apply"));
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"iterate 0.001 7"});
}

TEST_F(SolveGridPlotTest, WithAutomaticGridOneApplyClickStoresTheSolveLineThenTheGridLine) {
    startWith(twoLayerModel(true), true, false);
    openFromUtilities("Solve Dialog", kSolveWindow);
    ASSERT_TRUE(gui().view->IsInputMode());
    ASSERT_TRUE(pressStoring(kSolveWindow, "Apply"));
    EXPECT_EQ(gui().view->StoredCommands(),
              (std::vector<std::string>{"iterate 0.05 3", "grid 100"}));
    EXPECT_TRUE(gui().view->IsResultsMode());
}

// "OK" with layer 2 lacking its reference point stores nothing, names layer 2 and leaves the
// dialog open.
TEST_F(SolveGridPlotTest, AnOkClickWithoutTheReferencePointOfLayer2StoresNothing) {
    startWith(twoLayerModel(false), true, false);
    openFromUtilities("Solve Dialog", kSolveWindow);
    ASSERT_TRUE(pressStoring(kSolveWindow, "OK"));
    EXPECT_TRUE(gui().view->StoredCommands().empty());
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre(
                    "Global Aquifer properties and/or reference point for layer 2 are not set."
                    "\n\nUse the +AQ and/or +RP and/or Layer tools to set before solving."));
    dismissMessage();
    EXPECT_TRUE(gui().view->Dialogs().m_showSolveDialog);
    EXPECT_NE(shownWindow(kSolveWindow), nullptr);
    EXPECT_TRUE(gui().view->IsInputMode());
}

// The grid dialog as a user drives it: a type chosen in its tab, the size typed, "Apply"
// clicked; the grid the engine computes is stored under that type. A size typed as 0 sends 1.
TEST_F(SolveGridPlotTest, ClicksInTheGridDialogStoreTheGridLineOfTheTypedSizeAndChosenType) {
    startWith(twoLayerModel(true), false, false);
    ASSERT_TRUE(pressStoring("Shortcuts", "Solve"));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"iterate 0.05 3"});
    frames(2);
    openFromUtilities("Grid Dialog", kGridWindow);
    ASSERT_TRUE(clickItem(kGridWindow, "VD", gridTabBar()));
    ASSERT_TRUE(clickItem(kGridWindow, "General", gridTabBar()));
    ASSERT_TRUE(clickItem(kGridWindow, "Potential (Phi)", gridTab("General")));
    EXPECT_EQ(gridDialog().Current().m_type, GridType::Potential);
    ASSERT_TRUE(typeInto(kGridWindow, "Grid Size", "12"));
    ASSERT_TRUE(pressStoring(kGridWindow, "Apply"));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"grid 12"});
    frames(3);
    ASSERT_EQ(gridDialog().Store().size(), 1u);
    EXPECT_EQ(gridDialog().Store()[0].m_fileIdentifier, "C2L1B1.grd");
    EXPECT_EQ(gridDialog().Store()[0].m_gridSize, 12);
    EXPECT_TRUE(fs::exists("C2L1B1.grd"));

    ASSERT_TRUE(typeInto(kGridWindow, "Grid Size", "0"));
    ASSERT_TRUE(pressStoring(kGridWindow, "OK"));
    EXPECT_EQ(gui().view->StoredCommands(), std::vector<std::string>{"grid 1"});
    frames(2);
    EXPECT_FALSE(gui().view->Dialogs().m_showGridDialog);
}

// The dialog opens on the tab of the grid type the engine reported, and turns to the tab of a
// type reported while it is open.
TEST_F(SolveGridPlotTest, TheGridDialogOpensOnTheTabOfTheCurrentGridType) {
    startWith(twoLayerModel(true), false, false);
    gui().view->SetGridType(13);
    openFromUtilities("Grid Dialog", kGridWindow);
    const ImGuiTabBar* bar = ImGui::GetCurrentContext()->TabBars.GetByKey(gridTabBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SelectedTabId, gridTab("VD"));
    EXPECT_EQ(gridDialog().Current().m_type, GridType::WaterDensity);
    gui().view->SetGridType(6);
    frames(2);
    EXPECT_EQ(bar->SelectedTabId, gridTab("Leakage"));
    gui().view->SetGridType(1);
    frames(2);
    EXPECT_EQ(bar->SelectedTabId, gridTab("General"));
}

// The plot dialog as a user drives it: a start value alone plots one level, with an increment
// the levels from it up to the grid's highest value, with an end value the levels from start up
// to the end; the segments on the canvas lie on exactly those levels.
TEST_F(SolveGridPlotTest, ThePlotDialogPlotsTheLevelsOfOneTwoOrThreeGivenValues) {
    startWith(kUniformFlowModel, false, false, kPlotViewWidth);
    solveAndGrid(20);
    openFromUtilities("Plot Dialog", kPlotWindow);
    const std::string values = plotChild("Values");
    ASSERT_TRUE(clickItem(values.c_str(), "Specify Contour Values"));
    EXPECT_EQ(plotDialog().Current().m_levelMode, 1);
    const float low = plotDialog().GridMinimum();
    const float high = plotDialog().GridMaximum();
    ASSERT_LT(low, high);
    // Values of two decimals well inside the grid's range.
    const double start = std::round((low + 0.3 * (high - low)) * 100.0) / 100.0;
    const double increment = std::round((high - low) * 10.0) / 100.0;
    ASSERT_GT(increment, 0.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", start);
    ASSERT_TRUE(typeInto(values.c_str(), "Start Value", text));
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    const ContourResult& used = plotDialog().LastContourResult();
    EXPECT_EQ(used.numContours, 1);
    EXPECT_EQ(static_cast<float>(used.lowest), static_cast<float>(start));
    EXPECT_EQ(levelsMetOnTheCanvas(0.0f), 1);
    EXPECT_TRUE(consoleHas("Number of contours plotted was 1"));

    ASSERT_TRUE(clickItem(values.c_str(), "Increment"));
    std::snprintf(text, sizeof text, "%.2f", increment);
    ASSERT_TRUE(typeInto(values.c_str(), "##Increment", text));
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    const float step = static_cast<float>(increment);
    int upToHigh = 1;
    for (float level = static_cast<float>(start) + step; level <= high; level += step) ++upToHigh;
    EXPECT_EQ(used.numContours, upToHigh);
    EXPECT_EQ(static_cast<float>(used.lowest), static_cast<float>(start));
    EXPECT_EQ(levelsMetOnTheCanvas(step), upToHigh);

    // The engine's notice of the levels it used ticks "End Value" with the last level.
    ASSERT_TRUE(plotDialog().Current().m_useEndValue);
    frames(2);
    // An end value halfway between the fourth and fifth level: four levels.
    std::snprintf(text, sizeof text, "%.2f", start + 3.5 * increment);
    ASSERT_TRUE(typeInto(values.c_str(), "##End", text));
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    EXPECT_EQ(used.numContours, 4);
    EXPECT_EQ(levelsMetOnTheCanvas(step), 4);
    EXPECT_TRUE(consoleHas("Number of contours plotted was 4"));
}

// More than 2000 levels are plotted only after "Yes" to "Plot N contour levels?", N the count
// the plot then draws; "No" plots and stores nothing. 2000 levels plot without a question.
TEST_F(SolveGridPlotTest, ThePlotDialogAsksBeforePlottingMoreThan2000Levels) {
    startWith(kUniformFlowModel, false, false, kPlotViewWidth);
    solveAndGrid(20);
    openFromUtilities("Plot Dialog", kPlotWindow);
    const std::string values = plotChild("Values");
    ASSERT_TRUE(clickItem(values.c_str(), "Specify Contour Values"));
    ASSERT_TRUE(clickItem(values.c_str(), "Increment"));
    // Levels a power of two apart, from a start on the series: each step of the levels is exact
    // in single precision, so that the levels traced are the levels counted.
    const double step = 1.0 / 4096.0;
    ASSERT_TRUE(typeInto(values.c_str(), "##Increment", "0.000244140625"));
    ASSERT_EQ(plotDialog().Current().m_increment, static_cast<float>(step));
    ASSERT_TRUE(clickItem(values.c_str(), "End Value"));
    const float low = plotDialog().GridMinimum();
    const float high = plotDialog().GridMaximum();
    // A start inside the grid, with room above it for 2001 levels.
    const double start = std::ceil((low + 0.01) / step) * step;
    ASSERT_LT(start + 2001 * step, high);
    char text[32];
    std::snprintf(text, sizeof text, "%.13f", start);
    ASSERT_TRUE(typeInto(values.c_str(), "Start Value", text));
    ASSERT_EQ(plotDialog().Current().m_startValue, static_cast<float>(start));
    // An end value half a step beyond the last of the levels wanted; the count in closed form
    // from the values the fields hold.
    auto typeEndFor = [&](int levels) {
        std::snprintf(text, sizeof text, "%.13f", start + (levels - 0.5) * step);
        ASSERT_TRUE(typeInto(values.c_str(), "##End", text));
        const PlotData& current = plotDialog().Current();
        const double steps = (double(current.m_endValue) - double(current.m_startValue)) /
                             double(current.m_increment);
        ASSERT_EQ(static_cast<int>(std::floor(steps)) + 1, levels);
    };
    const std::size_t sets = g_graphicsWindow->ContourSetCount();

    typeEndFor(2001);
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    ASSERT_THAT(gui().view->PendingQuestionTexts(),
                ::testing::ElementsAre("Plot 2001 contour levels?"));
    answer(gui().view->PendingQuestionNames().front().c_str(), false);
    frames(3);
    EXPECT_TRUE(gui().view->PendingQuestionNames().empty());
    EXPECT_FALSE(plotDialog().LevelsQuestionAsked());
    EXPECT_EQ(g_graphicsWindow->ContourSetCount(), sets);
    EXPECT_TRUE(g_graphicsWindow->CurrentContourSet()->vertices().empty());
    EXPECT_TRUE(plotDialog().Store().empty());
    EXPECT_FALSE(consoleHas("Number of contours plotted was"));

    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    ASSERT_THAT(gui().view->PendingQuestionTexts(),
                ::testing::ElementsAre("Plot 2001 contour levels?"));
    answer(gui().view->PendingQuestionNames().front().c_str(), true);
    frames(3);
    EXPECT_TRUE(gui().view->PendingQuestionNames().empty());
    EXPECT_EQ(plotDialog().LastContourResult().numContours, 2001);
    EXPECT_EQ(levelsMetOnTheCanvas(static_cast<float>(step)), 2001);
    EXPECT_EQ(plotDialog().Store().size(), 1u);
    EXPECT_TRUE(consoleHas("Number of contours plotted was 2001"));

    typeEndFor(2000);
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    EXPECT_TRUE(gui().view->PendingQuestionNames().empty());
    EXPECT_EQ(plotDialog().LastContourResult().numContours, 2000);
    EXPECT_EQ(levelsMetOnTheCanvas(static_cast<float>(step)), 2000);
    EXPECT_TRUE(consoleHas("Number of contours plotted was 2000"));
}

// The plot dialog's refusals as a user meets them: "Apply" with no grid, and "End Value"
// ticked without "Increment", each with its "Error" text; nothing is plotted or stored.
TEST_F(SolveGridPlotTest, ThePlotDialogsErrorsComeFromItsClicks) {
    startWith(twoLayerModel(true), false, false, kPlotViewWidth);
    openFromUtilities("Plot Dialog", kPlotWindow);
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("Missing grid parameters for attempted plot."));
    EXPECT_TRUE(plotDialog().Store().empty());
    dismissMessage();

    const std::string values = plotChild("Values");
    ASSERT_TRUE(clickItem(values.c_str(), "Specify Contour Values"));
    ASSERT_TRUE(clickItem(values.c_str(), "End Value"));
    EXPECT_FALSE(plotDialog().Current().m_useEndValue);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("End value cannot be specified without an increment."));
    dismissMessage();
    EXPECT_TRUE(gui().view->Dialogs().m_showPlotDialog);
    EXPECT_FALSE(consoleHas("Lowest level plotted was"));
}

// In section mode the grid and plot dialogs refuse with their texts, store nothing and leave the
// engine's grid quantity as it was.
TEST_F(SolveGridPlotTest, InSectionModeTheGridAndPlotDialogsRefuse) {
    startWith(kUniformFlowModel, false, false, kPlotViewWidth);
    solveAndGrid(10);
    ASSERT_EQ(gridDialog().Store().size(), 1u);
    openFromUtilities("Grid Dialog", kGridWindow);
    ASSERT_TRUE(clickItem(kGridWindow, "Potential (Phi)", gridTab("General")));
    int section = 1;
    ESETGUISECTIONMODE(&section);
    ASSERT_TRUE(pressStoring(kGridWindow, "Apply"));
    EXPECT_TRUE(gui().view->StoredCommands().empty());
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("Cannot create a grid while in section mode."));
    dismissMessage();
    ASSERT_TRUE(pressStoring("Shortcuts", "Grid"));
    EXPECT_TRUE(gui().view->StoredCommands().empty());
    dismissMessage();

    openFromUtilities("Plot Dialog", kPlotWindow);
    ASSERT_TRUE(clickItem(kPlotWindow, "Apply"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::ElementsAre("Contour plots cannot be generated while in section mode."));
    EXPECT_TRUE(plotDialog().Store().empty());
    dismissMessage();
    section = 0;
    ESETGUISECTIONMODE(&section);
    // The engine still grids the head.
    EXPECT_TRUE(zyfon::isTrue(zyfon::grkindflag(1)));
    EXPECT_FALSE(zyfon::isTrue(zyfon::grkindflag(2)));
}

}  // namespace
}  // namespace aem::test
