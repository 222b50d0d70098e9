// The wells in a started window: the "+WL" and "WL" tools and the edit tool driven by mouse events
// through SDL, wells typed in the console read back as objects, the limit, the "well" blocks of a
// saved model and their round trip through a fresh view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <imgui_internal.h>

#include "engine/bridge/callbacks.h"
#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/well/well_tools.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// One engine well of any kind as the send wrappers give it.
struct EngineWellData {
    int layer = 0;
    int layers = 0;
    std::complex<double> position;
    double radius = 0.0;
    double value = 0.0;
    double startTime = 0.0;
    double storage = 0.0;
    std::string label;

    auto tie() const {
        return std::tie(layer, layers, position, radius, value, startTime, storage, label);
    }
    bool operator==(const EngineWellData& other) const { return tie() == other.tie(); }
};

std::string wellLabelText(const int* codes) {
    std::string text;
    for (int i = 0; i < kLabelLength; ++i) text.push_back(static_cast<char>(codes[i]));
    return text;
}

// Every well of the engine: given, head, Theis, then multi-aquifer wells.
std::vector<EngineWellData> engineWells() {
    std::vector<EngineWellData> wells;
    int label[kLabelLength];
    int length = 0;
    for (int n = 1; n <= ENGNwlngiven(); ++n) {
        EngineWellData w;
        int k = n;
        ENGNwlsendgiven(&w.layer, &k, &w.position, &w.radius, &w.value, label, &length);
        w.label = wellLabelText(label);
        wells.push_back(w);
    }
    for (int n = 1; n <= ENGNwlnhead(); ++n) {
        EngineWellData w;
        int k = n;
        ENGNwlsendhead(&w.layer, &k, &w.position, &w.radius, &w.value, label, &length);
        w.label = wellLabelText(label);
        wells.push_back(w);
    }
    for (int n = 1; n <= ENGNwlntransient(); ++n) {
        EngineWellData w;
        int k = n;
        ENGNwlsendtransient(&w.layer, &k, &w.position, &w.radius, &w.value, &w.startTime,
                            &w.storage, label, &length);
        w.label = wellLabelText(label);
        wells.push_back(w);
    }
    for (int n = 1; n <= ENGNwlnmulti(); ++n) {
        EngineWellData w;
        int k = n;
        ENGNwlsendmulti(&w.layer, &w.layers, &k, &w.position, &w.radius, &w.value, label, &length);
        w.label = wellLabelText(label);
        wells.push_back(w);
    }
    return wells;
}

// The lines of the first "well" block whose kind line (the third) is the given one.
std::vector<std::string> wellBlock(const std::vector<std::string>& lines, const std::string& kind) {
    return firstBlock(lines, {"well", "", kind});
}

class WellTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The view's engine is the process's: a test starts without wells.
        ENGNwlclear();
        startView();
    }
    void startView() {
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        start(settings);
        frames(2);
        float x1 = -3500, y1 = -2000, x2 = 3500, y2 = 2000;
        ESETGUIWINDOW(&x1, &y1, &x2, &y2);
        frames(2);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
        // The clicks go to the canvas: no window lies under them.
        gui().view->CloseAllWindows();
        frames(2);
    }
    ImVec2 pixelOf(std::complex<double> z) const {
        return ImVec2(float((z.real() - wx1_) / upp_), float((wy2_ - z.imag()) / upp_));
    }
    std::complex<double> worldAt(ImVec2 at) const {
        return {wx1_ + at.x * upp_, wy2_ - at.y * upp_};
    }
    Tool_c* select(const char* label) {
        EXPECT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(label));
        Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
        // Options windows stay out of the canvas clicks.
        tool->ShowOptions() = false;
        frames(1);
        return tool;
    }
    // A click on the "OK" of the message popup, the first item of its last row, found from the
    // UI's state of the popup.
    static void dismissMessage() {
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
        const ImGuiWindow* popup = ImGui::FindWindowByName("Error");
        ASSERT_NE(popup, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        clickAt(ImVec2(
            popup->Pos.x + style.WindowPadding.x + 4.0f,
            popup->Pos.y + popup->Size.y - style.WindowPadding.y - 0.5f * ImGui::GetFrameHeight()));
        for (int i = 0; i < 2; ++i) gui().view->Renderer().drawFrame();
        ASSERT_TRUE(gui().view->PendingMessageTexts().empty());
    }
    // Command lines the engine reads from a file, as from an opened model.
    static void type(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    }

    float wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    double upp_ = 1.0;
};

// A click with "+WL" adds a head well at the clicked world point with the tool's defaults and
// opens its dialog; while the dialog is open the well stays out of the engine. After "OK" the
// next frame hands it to the engine at that point, and a saved script holds it in its "well"
// block.
TEST_F(WellTest, AWellPlacedWithTheToolReachesTheEngineAndTheScript) {
    Tool_c* tool = select("+WL");
    EXPECT_EQ(tool->Tooltip(), "Create a new well\n - Right-click when active for dialog");
    const ImVec2 at(250, 220);
    clickAt(at);
    ASSERT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];
    const std::complex<double> clicked = worldAt(at);
    EXPECT_NEAR(well->GetPosition().real(), clicked.real(), upp_);
    EXPECT_NEAR(well->GetPosition().imag(), clicked.imag(), upp_);
    EXPECT_EQ(well->GetHead(), 10.0);
    EXPECT_EQ(well->GetRadius(), 0.029999999329447746);
    EXPECT_STREQ(well->GetLabel(), "[#1]");
    EXPECT_EQ(well->GetLayer(), 1);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), well);
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
    frames(2);
    EXPECT_EQ(ENGNwlnhead(), 0);

    well->PressDialogOk();
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    const std::vector<EngineWellData> wells = engineWells();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_NEAR(wells[0].position.real(), clicked.real(), upp_);
    EXPECT_NEAR(wells[0].position.imag(), clicked.imag(), upp_);
    EXPECT_EQ(wells[0].value, 10.0);
    EXPECT_EQ(wells[0].radius, double(0.03f));

    ASSERT_TRUE(gui().arrays->WriteModelFile("placed.dat").ok);
    const std::vector<std::string> block = wellBlock(fileLines("placed.dat"), "  head");
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[1], "  layer 1");
    EXPECT_EQ(block[4], "  return");
    std::istringstream fields(block[3]);
    double x = 0, y = 0, head = 0, radius = 0;
    std::string label;
    fields >> x >> y >> head >> radius >> label;
    EXPECT_NEAR(x, clicked.real(), upp_);
    EXPECT_NEAR(y, clicked.imag(), upp_);
    EXPECT_EQ(std::make_tuple(float(x), float(y), head, float(radius), label),
              std::make_tuple(float(well->GetPosition().real()), float(well->GetPosition().imag()),
                              10.0, 0.03f, std::string("[#1]")));
    EXPECT_THAT(consoleLines(),
                ::testing::Contains("Wrote 1 Head Specified Wells to the file 'placed.dat'"));
}

// The options window's defaults: with given wells chosen a click adds a given well with the
// "Default Strength"; the well-area choice is refused with its message and the choice before it
// stays. A "Default Radius" that is not above 0 is refused: the radius taken before comes back
// and a click adds nothing while the field holds it.
TEST_F(WellTest, TheAddModeTakesGivenWellsAndRefusesWellAreas) {
    auto* tool = dynamic_cast<AddWellTool_c*>(select("+WL"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->AddMode(), AddWellTool_c::kAddHeadWells);
    tool->ChooseAddMode(AddWellTool_c::kAddGivenWells);
    tool->ChooseAddMode(AddWellTool_c::kAddWellAreas);
    EXPECT_EQ(tool->AddMode(), AddWellTool_c::kAddGivenWells);
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("Well-Area Elements are under construction and are not available "
                            "yet in the GUI"));
    dismissMessage();

    AddWellTool_c::s_defaultWellStrength = 2.5f;
    clickAt(ImVec2(250, 220));
    AddWellTool_c::s_defaultWellStrength = 1.0f;
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all[0]->GetStrength(), 2.5);
    gui().arrays->Wells().GivenWells().all[0]->PressDialogOk();
    frames(2);

    AddWellTool_c::s_defaultWellRadius = 0.0f;
    clickAt(ImVec2(300, 220));
    EXPECT_EQ(AddWellTool_c::s_defaultWellRadius, 0.03f);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("The radius of a well must be greater than 0."));
}

// A radius that is not above 0 is refused on "OK" with a message that names the field; nothing
// typed is applied (the label, radius and strength stay as they were; the position, which the
// dialog edits in place, is the one typed) and the dialog stays open, with the well out of the
// engine until an accepted "OK".
TEST_F(WellTest, ARefusedRadiusAppliesNothingAndKeepsTheDialogOpen) {
    type({"well", "given", "10 20 5 0.5 [mine]", "return"});
    frames(1);
    select("E");
    GivenWell_c* well = gui().arrays->Wells().GivenWells().all[0];
    clickAt(pixelOf({10.0, 20.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    for (float radius : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(radius);
        well->EditDialogFields({300.0, 400.0}, "other", radius, 9.0f);
        well->PressDialogOk();
        EXPECT_EQ(well->GetPosition(), std::complex<double>(300.0, 400.0));
        EXPECT_STREQ(well->GetLabel(), "[mine]");
        EXPECT_EQ(well->GetRadius(), 0.5);
        EXPECT_EQ(well->GetStrength(), 5.0);
        EXPECT_TRUE(well->IsDialogOpen());
        EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
        ASSERT_FALSE(gui().view->PendingMessageTexts().empty());
        EXPECT_EQ(gui().view->PendingMessageTexts().back(),
                  "The radius of a well must be greater than 0.\n\nThe field \"Radius\" holds "
                  "the refused value; the dialog keeps what was typed.");
        const std::vector<EngineWellData> held = engineWells();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0].position, std::complex<double>(10.0, 20.0));
    }
    well->EditDialogFields({300.0, 400.0}, "other", 0.25f, 9.0f);
    well->PressDialogOk();
    frames(3);
    const std::vector<EngineWellData> wells = engineWells();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_EQ(wells[0].position, std::complex<double>(300.0, 400.0));
    EXPECT_EQ(wells[0].radius, 0.25);
    EXPECT_EQ(wells[0].value, 9.0);
}

// The limit: with 1500 wells (the engine's maximum) or 2001 (the container's) a click is refused
// with the message naming it; nothing is created and no dialog opens.
TEST_F(WellTest, AWellBeyondTheLimitIsRefused) {
    struct Case {
        int wells;
        const char* message;
    };
    for (const Case& c : {Case{1500, "The maximum number of Wells (1500) has been exceeded."},
                          Case{2001, "The maximum number of Wells (2001) has been exceeded."}}) {
        SCOPED_TRACE(c.wells);
        delete gui().view;
        gui().view = nullptr;
        startView();
        select("+WL");
        WellKind<HeadWell_c>& heads = gui().arrays->Wells().HeadWells();
        const int before = heads.all.count;
        gui().arrays->Wells().AllocateHeadWells(before, c.wells - 1);
        heads.all.count = c.wells;
        const int counter = gui().arrays->Wells().WellLabelCounter();
        clickAt(ImVec2(250, 220));
        EXPECT_EQ(heads.all.count, c.wells);
        EXPECT_EQ(gui().arrays->Wells().WellLabelCounter(), counter);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        ASSERT_FALSE(gui().view->PendingMessageTexts().empty());
        EXPECT_EQ(gui().view->PendingMessageTexts().back(), c.message);
    }
}

// Wells typed in the console are objects of the container after the next frame, with the
// engine's data and labels, and the numbering of new wells goes on from the engine's count.
TEST_F(WellTest, WellsTypedInTheConsoleAppearAfterTheNextFrame) {
    delete gui().view;
    gui().view = nullptr;
    Typing typing;
    typing.line("well").line("given").line("100 200 5 0.5 [W1]").line("300 400 6 0.25");
    typing.line("head").line("-100 -200 12.5 0.2").line("return").wait(3).line("stop").wait(20);
    ASSERT_EQ(play(typing), 0);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    ASSERT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    const GivenWell_c* first = gui().arrays->Wells().GivenWells().all[0];
    EXPECT_EQ(first->GetPosition(), std::complex<double>(100.0, 200.0));
    EXPECT_EQ(first->GetStrength(), 5.0);
    EXPECT_EQ(first->GetRadius(), 0.5);
    EXPECT_STREQ(first->GetLabel(), "[W1]");
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all[0]->GetHead(), 12.5);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().layer.count, 2);
    EXPECT_EQ(gui().arrays->Wells().WellLabelCounter(), 3);
    EXPECT_EQ(gui().view->Values()->WlChanged(), 0);
    EXPECT_FALSE(gui().arrays->LElementsChangedInZYFON());
}

// The read-back after the engine changed its wells: a read-back that finds fewer wells deletes the
// surplus objects from the end.
TEST_F(WellTest, AReadBackResizesTheKindArraysToTheEngine) {
    type({"well", "given", "100 200 5 0.5", "300 400 6 0.25", "head", "-100 -200 12.5 0.2",
          "return"});
    frames(1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    ENGNwlclear();
    type({"well", "given", "1 2 3 0.1", "return"});
    frames(1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.slots[1], nullptr);
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all.count, 0);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all[0]->GetPosition(),
              std::complex<double>(1.0, 2.0));
    EXPECT_EQ(gui().arrays->Wells().WellLabelCounter(), 1);
}

// A right click of a well tool where no well lies highlights the polygon there; a right click on a
// well inside it selects the well and leaves the highlight alone.
TEST_F(WellTest, ARightClickWithoutAWellHighlightsThePolygonThere) {
    const std::complex<double> nodes[] = {
        {-400.0, -400.0}, {400.0, -400.0}, {400.0, 400.0}, {-400.0, 400.0}};
    Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, "SQUARE");
    type({"well", "given", "200 0 5 0.5", "return"});
    frames(2);
    select("WL");
    clickAt(pixelOf({0.0, 0.0}), SDL_BUTTON_RIGHT);
    ASSERT_EQ(gui().arrays->Polygons().NumHighlightedPolygons(), 1);
    EXPECT_EQ(gui().arrays->Polygons().GetHighlightedPolygon(0), polygon);
    clickAt(pixelOf({200.0, 0.0}), SDL_BUTTON_RIGHT);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().selected.count, 1);
    EXPECT_EQ(gui().arrays->Polygons().NumHighlightedPolygons(), 1);
}

// A right click with "WL" selects the well under it and a second one deselects it; the edit
// tool then opens the dialog of the selected given well only, although a head well lies at the
// same spot, and never one of a Theis well. The selected objects' script holds the selected
// wells. Deleting the selection removes the wells from the
// model and the engine and keeps the numbering.
TEST_F(WellTest, SelectingEditingAndDeletingWells) {
    type({"well", "given", "0 0 5 0.5", "head", "0 0 12 0.5", "twell", "500 0", "1 0.3 0 0.2",
          "return"});
    frames(1);
    ASSERT_EQ(engineWells().size(), 3u);
    select("WL");
    const ImVec2 at = pixelOf({0.0, 0.0});
    GivenWell_c* given = gui().arrays->Wells().GivenWells().all[0];
    clickAt(at, SDL_BUTTON_RIGHT);
    EXPECT_EQ(given->IsSelected(), 1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().selected.count, 1);
    clickAt(at, SDL_BUTTON_RIGHT);
    EXPECT_EQ(given->IsSelected(), 0);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().selected.count, 0);
    clickAt(at, SDL_BUTTON_RIGHT);
    // The Theis well is selected by a right click too.
    TheissWell_c* theis = gui().arrays->Wells().TheissWells().all[0];
    clickAt(pixelOf({500.0, 0.0}), SDL_BUTTON_RIGHT);
    EXPECT_EQ(theis->IsSelected(), 1);

    select("E");
    clickAt(at);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), given);
    given->PressDialogOk();
    frames(2);
    // Empty ground: only the layer's global aquifer opens. (A click on the Theis well is a hit,
    // though it opens no dialog.)
    clickAt(pixelOf({500.0, 0.0}));
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    clickAt(pixelOf({-1500.0, 800.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), gui().arrays->Aquifers().GetInfAquifer(0));
    gui().arrays->Aquifers().GetInfAquifer(0)->SetDialogOpen(false);
    frames(2);

    // The selected objects' script holds the selected wells only, the Theis well in a "twell"
    // block.
    ASSERT_TRUE(gui().arrays->WriteSelectedModelFile("selected.dat").ok);
    const std::vector<std::string> selected = fileLines("selected.dat");
    EXPECT_EQ(wellBlock(selected, "  twell").size(), 6u);
    EXPECT_EQ(wellBlock(selected, "  given").size(), 5u);
    EXPECT_TRUE(wellBlock(selected, "  head").empty());
    EXPECT_THAT(consoleLines(),
                ::testing::Contains("Wrote 1 Theiss Wells to the file 'selected.dat'"));

    const int counter = gui().arrays->Wells().WellLabelCounter();
    gui().arrays->DeleteSelected();
    frames(2);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 0);
    EXPECT_EQ(gui().arrays->Wells().TheissWells().all.count, 0);
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().selected.count, 0);
    EXPECT_EQ(gui().arrays->Wells().TheissWells().selected.count, 0);
    EXPECT_EQ(gui().arrays->Wells().WellLabelCounter(), counter);
    const std::vector<EngineWellData> left = engineWells();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].value, 12.0);
}

// Dragging a head well with "WL" moves it with the pointer; it is in the error set while it
// moves and reaches the engine at the release point. A press beside every well moves nothing.
TEST_F(WellTest, DraggingAWellMovesItInTheEngine) {
    type({"well", "head", "-1000 0 12 0.5", "return"});
    frames(1);
    select("WL");
    const ImVec2 grab = pixelOf({-1000.0, 0.0});
    const ImVec2 drop(grab.x + 40, grab.y - 30);
    HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];
    mouseFrames(SDL_MOUSEMOTION, grab, 2);
    mouseFrames(SDL_MOUSEBUTTONDOWN, grab, 2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
    mouseFrames(SDL_MOUSEMOTION, ImVec2(grab.x + 20, grab.y - 10), 2, SDL_BUTTON_LEFT, true);
    mouseFrames(SDL_MOUSEMOTION, drop, 2, SDL_BUTTON_LEFT, true);
    mouseFrames(SDL_MOUSEBUTTONUP, drop, 2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 0);
    frames(2);
    const std::complex<double> expected = worldAt(drop);
    std::vector<EngineWellData> wells = engineWells();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_NEAR(wells[0].position.real(), expected.real(), upp_);
    EXPECT_NEAR(wells[0].position.imag(), expected.imag(), upp_);
    EXPECT_EQ(wells[0].value, 12.0);

    const ImVec2 beside(drop.x + 15, drop.y);
    dragThrough(beside, {ImVec2(beside.x + 50, beside.y)});
    frames(2);
    wells = engineWells();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_NEAR(wells[0].position.real(), expected.real(), upp_);
}

// A release that the tool does not get (with Ctrl held the view pans) leaves the drag open: a
// motion without the button moves nothing, and the next press ends the drag, so that the well
// leaves the error set and is pushed again.
TEST_F(WellTest, ALostReleaseNeitherMovesTheWellNorKeepsItOutOfTheEngine) {
    type({"well", "head", "-1000 0 12 0.5", "return"});
    frames(1);
    select("WL");
    HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];
    const ImVec2 grab = pixelOf({-1000.0, 0.0});
    mouseFrames(SDL_MOUSEMOTION, grab, 2);
    mouseFrames(SDL_MOUSEBUTTONDOWN, grab, 2);
    ASSERT_EQ(gui().arrays->IsInErrorSet(well), 1);
    SDL_Event ctrl{};
    ctrl.type = SDL_KEYDOWN;
    ctrl.key.state = SDL_PRESSED;
    ctrl.key.keysym.sym = SDLK_LCTRL;
    ctrl.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    SDL_PushEvent(&ctrl);
    mouseFrames(SDL_MOUSEBUTTONUP, grab, 2);
    ctrl.type = SDL_KEYUP;
    ctrl.key.state = SDL_RELEASED;
    SDL_PushEvent(&ctrl);
    mouseFrames(SDL_MOUSEMOTION, ImVec2(grab.x + 60, grab.y + 40), 2);
    EXPECT_EQ(well->GetPosition(), std::complex<double>(-1000.0, 0.0));
    clickAt(ImVec2(grab.x + 100, grab.y));
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 0);
    frames(2);
    const std::vector<EngineWellData> wells = engineWells();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_EQ(wells[0].position, std::complex<double>(-1000.0, 0.0));
}

// A model with given, head, Theis and multi-aquifer wells, one of them edited in its dialog to a
// strength that single precision cannot hold to its last digit: saved, opened in a fresh view
// and saved again, the two files are identical and the engine holds the same wells.
TEST_F(WellTest, WellsRoundTripThroughASavedModel) {
    type({"well", "given", "100.125 -200.5 5 0.5 [G1]", "head", "-100 -200 12.5 0.2 [H1]", "twell",
          "500 250 [T1]", "2 0.3 1.5 0.2", "mult 1", "700 -50 3.25 0.4 [M1]", "return"});
    frames(1);
    select("+WL");
    auto* tool = dynamic_cast<AddWellTool_c*>(gui().view->InputToolkit()->GetCurrentTool());
    tool->ChooseAddMode(AddWellTool_c::kAddGivenWells);
    clickAt(ImVec2(250, 220));
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    GivenWell_c* edited = gui().arrays->Wells().GivenWells().all[1];
    edited->EditDialogFields({1234.5, -765.25}, "edited", 0.0001f, 1234.56789f);
    edited->PressDialogOk();
    EXPECT_EQ(edited->GetStrength(), 1234.56787109375);
    frames(2);
    const std::vector<EngineWellData> saved = engineWells();
    ASSERT_EQ(saved.size(), 5u);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> lines = fileLines("first.dat");
    EXPECT_EQ(wellBlock(lines, "  twell").size(), 6u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  multi 1"), lines.end());

    delete gui().view;
    gui().view = nullptr;
    ENGNwlclear();
    startView();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(engineWells(), saved);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    EXPECT_EQ(gui().arrays->Wells().MultiWells().all.count, 1);
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all[1]->GetStrength(), 1234.56787109375);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    EXPECT_EQ(TempDir::read("second.dat"), TempDir::read("first.dat"));
}

// The lines of each kind: keywords and field order of the engine's WELL menu, every number in
// its line's format where that reads back the value the engine keeps.
TEST_F(WellTest, EachKindWritesItsLines) {
    type({"well", "given", "100 200 1 0.03 [#3]", "head", "1 2 3 4", "twell", "5 6 [T]",
          "1 0.03 0 0.3", "mult 1", "7 8 9 10 [M]", "return"});
    frames(1);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    gui().arrays->Wells().GivenWells().all[0]->WriteInput(file);
    gui().arrays->Wells().HeadWells().all[0]->WriteInput(file);
    gui().arrays->Wells().TheissWells().all[0]->WriteInput(file);
    gui().arrays->Wells().MultiWells().all[0]->WriteInput(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(char(c));
    std::fclose(file);
    EXPECT_EQ(text,
              "  1.0000000000e+02 2.0000000000e+02 1.00000e+00 0.030000 [#3]\n"
              "  1.0000000000e+00 2.0000000000e+00 3.000000 4.000000 \n"
              "  5.0000000000e+00 6.0000000000e+00  [T]\n"
              " 1.000000e+00 3.000000e-02 0.000000e+00 3.000000e-01\n"
              "  multi 1\n"
              // Four numbers of 21 characters pass the engine's 80 columns: the line gives each
              // number in its fewest digits.
              "  7 8 9 10 [M]\n");
}

}  // namespace
}  // namespace aem::test
