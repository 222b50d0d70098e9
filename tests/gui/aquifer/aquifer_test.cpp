// The aquifer objects in a started window: the "+AQ" tool and the "Global Aquifer Properties"
// dialog reach the engine, a layer system the engine refuses leaves object and engine as they
// were, the "aquifer" blocks of a saved script rebuild the same model, and the limits refuse
// with their messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <imgui_internal.h>

#include "engine/bridge/callbacks.h"
#include "engine/bridge/stubs.h"
#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/shell/graphics_window.h"
#include "gui/tools/tool.h"
#include "sre/ImGuiAddOn.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The engine's global values of a layer.
struct AquiferLayerValues {
    double base = 0.0;
    double permeability = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    int defined = 0;
    static AquiferLayerValues ofLayer(int layer) {
        AquiferLayerValues v;
        ENGNaqgetlayer(&layer, &v.base, &v.permeability, &v.thickness, &v.porosity, &v.defined);
        return v;
    }
};

class AquiferTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        startInInputMode();
    }
    void startInInputMode() { startOverWorld(-1000, -750, 1000, 750); }
    // A position placed by a click at the pixel, within half a pixel.
    void expectAtPixel(std::complex<double> position, int px, int py) const {
        EXPECT_NEAR(position.real(), worldAt(px, py).real(), 0.5 * upp_);
        EXPECT_NEAR(position.imag(), worldAt(px, py).imag(), 0.5 * upp_);
    }
    // Back to one layer with the engine's defaults: the engine outlives the view.
    void TearDown() override {
        if (gui().view != nullptr) open("reset.dat", "aquifer\nlayer 1\nreset\nyes\nreturn\n");
        ViewTest::TearDown();
    }
    // A new run: the engine starts without the first run's model.
    void restart() {
        open("reset.dat", "aquifer\nlayer 1\nreset\nyes\nreturn\n");
        ENGNbnclear();
        delete gui().view;
        gui().view = nullptr;
        startInInputMode();
    }
    static void open(const std::string& file, const std::string& text) {
        TempDir::write(file, text);
        gui().view->OpenModelFile(file);
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
    }
    static void saveAs(const std::string& name) {
        const ScriptResult result = gui().arrays->WriteModelFile(name.c_str());
        ASSERT_TRUE(result.ok) << result.error;
    }
    static void canvasClick(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        gui().view->MouseEvent(event);
        event.type = SDL_MOUSEBUTTONUP;
        gui().view->MouseEvent(event);
    }
    // A square polygon of the container; the next frame pushes it to the engine.
    static Polygon_c* addSquare(const char* key, double x0, double y0, double side) {
        const std::complex<double> nodes[] = {
            {x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, key);
        polygon->SetChanged();
        return polygon;
    }
    // "+AQ" at a window pixel on the canvas.
    static void addAquiferAt(int x, int y) {
        ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+AQ"));
        canvasClick(x, y);
    }
    // The inhomogeneity dialog of the last click: the property of the row given with the value,
    // then "OK".
    void giveProperty(PolyAquifer_c::Property row, float value) {
        frames(2);
        PolyAquifer_c::Fields().given[row] = true;
        PolyAquifer_c::Fields().value[row] = value;
        frames(1);
        clickLastRow("Aquifer Inhomogeneity", 0.5f);
    }
    struct EnginePoint {
        int code = 0;
        int layer = 0;
        int polygon = 0;
        double value = 0.0;
        std::complex<double> point;
    };
    static EnginePoint enginePoint(int n) {
        EnginePoint p;
        ENGNaqgetpoint(&p.code, &p.layer, &p.polygon, &n, &p.value, &p.point);
        return p;
    }
};

// A click of "+AQ" where no polygon lies opens the current layer's global aquifer; "OK" of its
// dialog hands the typed values to the engine at once, with the layer defined.
TEST_F(AquiferTest, TheGlobalAquiferOfTheAddToolReachesTheEngine) {
    // The view starts with the global aquifer of layer 1, as the engine holds it.
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 1);
    EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(0)->GetThickness(),
              AquiferLayerValues::ofLayer(1).thickness);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+AQ"));
    canvasClick(400, 300);
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 1);
    InfAquifer_c* aquifer = gui().arrays->Aquifers().GetInfAquifer(0);
    EXPECT_EQ(aquifer->GetLayer(), 1);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), aquifer);
    frames(2);
    EXPECT_TRUE(popupActive("Global Aquifer Properties"));
    typeFields({"-5", "0.25", "20", "7.5"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    const AquiferLayerValues engine = AquiferLayerValues::ofLayer(1);
    EXPECT_EQ(engine.base, -5.0);
    EXPECT_EQ(engine.porosity, 0.25);
    EXPECT_EQ(engine.thickness, 20.0);
    EXPECT_EQ(engine.permeability, 7.5);
    EXPECT_NE(engine.defined, 0);
    EXPECT_EQ(aquifer->IsDefined(), 1);
    EXPECT_EQ(gui().view->Values()->AqChanged(), 0);
}

// A dialog's field reads what is typed as the engine reads a number word: a number too large for
// the field ("1e309" reads as infinity, which passes the dialog's "above 0"), one that would
// become 0, a typing slip that begins with a number and no number at all are refused by the field
// itself: it keeps the value it had, says so in an "Error" message once it is left, and "OK"
// hands the engine nothing of what was typed.
TEST_F(AquiferTest, ADialogFieldRefusesWhatACommandLineRefuses) {
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+AQ"));
    canvasClick(400, 300);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    typeFields({"-5", "0.25", "20", "7.5"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    ASSERT_EQ(AquiferLayerValues::ofLayer(1).permeability, 7.5);

    for (const char* typed : {"1e309", "1e-400", "8OO", "12abc", "7.5.3", "3-4", "inf", "*2"}) {
        SCOPED_TRACE(typed);
        canvasClick(400, 300);
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        frames(2);
        typeFields({"-5", "0.25", "20", typed});
        EXPECT_EQ(InfAquifer_c::Fields().permeability, 7.5f);
        pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        frames(2);
        EXPECT_THAT(gui().view->PendingMessageTexts(),
                    ElementsAre("The text typed in the field \"Hydraulic Cond.\" is no "
                                "number, or a number too large or too small for the "
                                "field; it was refused, and the field keeps its value."));
        clickLastRow("Error", 0.1f);
        frames(2);
        clickLastRow("Global Aquifer Properties", 0.1f);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        const AquiferLayerValues engine = AquiferLayerValues::ofLayer(1);
        EXPECT_EQ(engine.permeability, 7.5);
        EXPECT_EQ(engine.thickness, 20.0);
        EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(0)->GetPermeability(), 7.5);
    }

    // The number forms a command line takes, a D exponent among them, are taken.
    canvasClick(400, 300);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    typeFields({"-.5", "+.25", "2e1", "1.5D1"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    const AquiferLayerValues engine = AquiferLayerValues::ofLayer(1);
    EXPECT_EQ(engine.base, -0.5);
    EXPECT_EQ(engine.porosity, 0.25);
    EXPECT_EQ(engine.thickness, 20.0);
    EXPECT_EQ(engine.permeability, 15.0);
}

// A second click opens the same aquifer; "Cancel" applies nothing that was typed.
TEST_F(AquiferTest, CancelOfTheGlobalDialogAppliesNothing) {
    open("one.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n");
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 1);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+AQ"));
    canvasClick(400, 300);
    EXPECT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 1);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    EXPECT_EQ(InfAquifer_c::Fields().permeability, 10.0f);
    typeFields({"-1", "0.5", "3", "99"});
    EXPECT_EQ(InfAquifer_c::Fields().permeability, 99.0f);
    clickLastRow("Global Aquifer Properties", 0.9f);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(0)->GetPermeability(), 10.0);
    frames(2);
    EXPECT_EQ(AquiferLayerValues::ofLayer(1).permeability, 10.0);
}

// Layer 2 raised above the base of layer 1: the engine refuses the layer system. The object
// and the engine keep what they held, the fields keep what was typed, and the dialog stays open
// with the engine's report.
TEST_F(AquiferTest, ARefusedLayerSystemRestoresObjectAndEngine) {
    open("two.dat",
         "aquifer\nlayer 1\nbase 0\nthic 20\nperm 10\nlayer 2\nbase -50\nthic 20\nperm 5\n"
         "return\n");
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 2);
    InfAquifer_c* lower = gui().arrays->Aquifers().GetInfAquifer(1);
    ASSERT_EQ(lower->GetLayer(), 2);
    const int definedBefore = lower->IsDefined();
    const AquiferLayerValues before = AquiferLayerValues::ofLayer(2);
    lower->OpenDialog();
    frames(2);
    typeFields({"10"});
    clickLastRow("Global Aquifer Properties", 0.1f);
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_TRUE(popupActive("Global Aquifer Error"));
    EXPECT_THAT(InfAquifer_c::ErrorText(),
                StartsWith("Negative thickness of separating boundary found between"));
    EXPECT_EQ(lower->GetBase(), -50.0);
    EXPECT_EQ(lower->IsDefined(), definedBefore);
    EXPECT_EQ(InfAquifer_c::Fields().base, 10.0f);
    const AquiferLayerValues after = AquiferLayerValues::ofLayer(2);
    EXPECT_EQ(after.base, before.base);
    EXPECT_EQ(after.defined, before.defined);
    int initialise = 0;
    int mixedCase = 1;
    EXPECT_TRUE(ENGNlfaqlayersok(&initialise, &mixedCase));
}

// A value outside the engine's input bound (a conductivity of 1e31, a base of 2e15) is refused by
// "OK" with the engine's message, as the AQUIFER menu refuses it: the dialog stays, the object and
// the engine keep what they held. The push had cleared the layer and, refused there, left it with
// the clear's values (a conductivity of 1, a thickness of 10) while the object showed what was
// typed, without a word.
TEST_F(AquiferTest, TheGlobalDialogRefusesAValueOutsideItsInputBound) {
    struct Case {
        std::vector<std::string> fields;  // base, porosity, thickness, conductivity
        const char* message;
    };
    const Case cases[] = {
        {{"0", "0.3", "20", "1e31"},
         "+++OUT OF RANGE: A CONDUCTIVITY MUST BE 0 OR LIE BETWEEN 1E-30 AND 1E30"},
        {{"2e15", "0.3", "20", "10"}, "+++OUT OF RANGE: AN ELEVATION MUST LIE BETWEEN -1E15 AND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        open("one.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n");
        ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 1);
        InfAquifer_c* aquifer = gui().arrays->Aquifers().GetInfAquifer(0);
        aquifer->OpenDialog();
        frames(2);
        typeFields(c.fields);
        clickLastRow("Global Aquifer Properties", 0.1f);
        EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
        EXPECT_TRUE(popupActive("Global Aquifer Error"));
        EXPECT_THAT(InfAquifer_c::ErrorText(), StartsWith(c.message));
        EXPECT_EQ(aquifer->GetPermeability(), 10.0);
        EXPECT_EQ(aquifer->GetBase(), 0.0);
        const AquiferLayerValues engine = AquiferLayerValues::ofLayer(1);
        EXPECT_EQ(engine.permeability, 10.0);
        EXPECT_EQ(engine.thickness, 20.0);
        EXPECT_EQ(engine.base, 0.0);
        clickLastRow("Global Aquifer Error", 0.1f);
        frames(2);
        clickLastRow("Global Aquifer Properties", 0.9f);
        frames(2);
    }
}

// The global blocks read back exactly: saved, opened in a fresh view and saved again, the
// script is the same and the engine holds the values the first model had.
TEST_F(AquiferTest, TheGlobalAquiferBlocksRoundTrip) {
    open("model.dat",
         "aquifer\nlayer 1\nbase -12.3456789012345\nthic 20.0000001\nperm 1234.56787109375\n"
         "poro 0.333333333333\nlayer 2\nbase -60\nthic 15\nperm 2.5e-7\nreturn\n");
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 2);
    saveAs("first.dat");
    const std::vector<std::string> first = fileLines("first.dat");
    EXPECT_EQ(std::count(first.begin(), first.end(), "  global"), 2);
    restart();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    saveAs("second.dat");
    expectSameScript(fileLines("second.dat"), first);
    const AquiferLayerValues upper = AquiferLayerValues::ofLayer(1);
    EXPECT_EQ(upper.base, -12.3456789012345);
    EXPECT_EQ(upper.thickness, 20.0000001);
    EXPECT_EQ(upper.permeability, 1234.56787109375);
    EXPECT_EQ(upper.porosity, 0.333333333333);
    EXPECT_EQ(AquiferLayerValues::ofLayer(2).permeability, 2.5e-7);
}

// The engine's layer count decides the global aquifers after a read-back: three layers keep
// three objects, one per layer, and drop the rest.
TEST_F(AquiferTest, TheReadBackKeepsOneGlobalAquiferPerEngineLayer) {
    while (gui().arrays->Aquifers().NumInfAquifers() < 5) {
        gui().arrays->Aquifers().NewInfAquifer()->SetLayer(
            gui().arrays->Aquifers().NumInfAquifers());
    }
    open("three.dat", "aquifer\nlayer 1\nbase 0\nlayer 2\nbase -20\nlayer 3\nbase -40\nreturn\n");
    ASSERT_EQ(ENGNaqnlayers(), 3);
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(i)->GetLayer(), i + 1);
        EXPECT_EQ(gui().arrays->Aquifers().GetInfAquifer(i)->GetBase(), -20.0 * i);
    }
}

// The edit tool on empty ground opens the global aquifer of the current layer only.
TEST_F(AquiferTest, TheEditToolOnEmptyGroundOpensTheCurrentLayersGlobalAquifer) {
    open("two.dat", "aquifer\nlayer 1\nbase 0\nlayer 2\nbase -40\nlayer 1\nreturn\n");
    ASSERT_EQ(gui().arrays->Aquifers().NumInfAquifers(), 2);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("E"));
    canvasClick(400, 300);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), gui().arrays->Aquifers().GetInfAquifer(0));
}

// The engine's "auto", "order" and "overspec" reach the settings; "OK" of the settings dialog
// with nothing changed reports no change.
TEST_F(AquiferTest, TheDoubletSettingsFollowTheEngineAndTheirDialog) {
    open("auto.dat", "aquifer\nauto off\norder 3\noverspec 2\nreturn\n");
    EXPECT_FALSE(IsAutoDoublets());
    EXPECT_EQ(GetDoubletOrder(), 3);
    EXPECT_EQ(GetDoubletOverspecification(), 2);
    frames(2);
    ASSERT_EQ(gui().view->Values()->AqChanged(), 0);
    OpenInhomogeneitySettingsDialog();
    frames(2);
    EXPECT_TRUE(popupActive("Aquifer Inhomogeneity Settings"));
    clickLastRow("Aquifer Inhomogeneity Settings", 0.5f);
    EXPECT_FALSE(popupActive("Aquifer Inhomogeneity Settings"));
    EXPECT_EQ(gui().view->Values()->AqChanged(), 0);
    open("on.dat", "aquifer\nauto on\norder 6\noverspec 4\nreturn\n");
    EXPECT_TRUE(IsAutoDoublets());
    EXPECT_EQ(GetDoubletOrder(), 6);
    EXPECT_EQ(GetDoubletOverspecification(), 4);
}

// "+AQ" inside a polygon adds an inhomogeneity there with the engine's values and nothing
// given; its dialog's "OK" sends the given property to the engine under the polygon's engine
// number, which counts the polygons the engine holds: an "AREL" polygon before it is not one.
TEST_F(AquiferTest, AnInhomogeneityReachesTheEngineUnderItsPolygonsNumber) {
    open("one.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n");
    addSquare("AREL", -900.0, -700.0, 100.0);
    Polygon_c* polygon = addSquare("P2", -300.0, -300.0, 600.0);
    frames(2);
    ASSERT_EQ(gui().arrays->Polygons().EnginePolygonNumber(polygon), 1);
    addAquiferAt(440, 300);
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
    EXPECT_EQ(aquifer->GetPolygon(), polygon);
    expectAtPixel(aquifer->GetPosition(), 440, 300);
    EXPECT_EQ(aquifer->NumGivenProperties(), 0);
    EXPECT_EQ(aquifer->GetPermeability(), 10.0);
    EXPECT_EQ(aquifer->GetThickness(), 20.0);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 1);
    giveProperty(PolyAquifer_c::kPermeabilityRow, 5.0f);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 0);
    frames(2);
    ASSERT_EQ(ENGNaqnpoints(), 1);
    const EnginePoint p = enginePoint(1);
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.layer, 1);
    EXPECT_EQ(p.polygon, 1);
    EXPECT_EQ(p.value, 5.0);
    EXPECT_EQ(p.point, aquifer->GetPosition());
    expectAtPixel(p.point, 440, 300);
    int layer = 1;
    std::complex<double> inside(0.0, 100.0);
    double k = 0.0, h = 0.0, b = 0.0, n = 0.0;
    ENGNaqproperties(&layer, &inside, &k, &h, &b, &n);
    EXPECT_EQ(k, 5.0);
}

// Read back, the engine's points land on the polygon that holds their engine number, whatever
// its place in the container; points of one polygon and layer make one inhomogeneity, and a
// reused object keeps nothing it gave before.
TEST_F(AquiferTest, TheReadBackBindsThePointsToTheirPolygons) {
    open("two.dat", "aquifer\nlayer 1\nbase 0\nlayer 2\nbase -40\nlayer 1\nreturn\n");
    addSquare("AREL", -900.0, -700.0, 100.0);
    Polygon_c* polygon = addSquare("P2", -300.0, -300.0, 600.0);
    PolyAquifer_c* upper = gui().arrays->Aquifers().NewPolyAquifer();
    PolyAquifer_c* lower = gui().arrays->Aquifers().NewPolyAquifer();
    lower->SetLayer(2);
    for (PolyAquifer_c* aquifer : {upper, lower}) {
        aquifer->PutPolygon(polygon);
        aquifer->Move({50.0, 60.0});
        aquifer->SetBaseGiven(1);
        aquifer->SetBase(-10.0 * aquifer->GetLayer());
        aquifer->SetPorosityGiven(1);
        aquifer->SetPorosity(0.1 * aquifer->GetLayer());
    }
    upper->SetChanged();
    frames(2);
    ASSERT_EQ(ENGNaqnpoints(), 4);
    // Stale in the front end only: the read-back must drop it.
    upper->SetThicknessGiven(1);
    int raised = 1;
    ENGNaqsetsync(&raised);
    gui().arrays->FromZYFON();
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 2);
    for (int i = 0; i < 2; ++i) {
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(i);
        EXPECT_EQ(aquifer->GetPolygon(), polygon);
        EXPECT_EQ(aquifer->NumGivenProperties(), 2);
        EXPECT_EQ(aquifer->IsThicknessGiven(), 0);
        EXPECT_EQ(aquifer->GetBase(), -10.0 * aquifer->GetLayer());
        EXPECT_EQ(aquifer->GetPosition(), std::complex<double>(50.0, 60.0));
    }
    EXPECT_NE(gui().arrays->Aquifers().GetPolyAquifer(0)->GetLayer(),
              gui().arrays->Aquifers().GetPolyAquifer(1)->GetLayer());
    EXPECT_EQ(polygon->CountElements("AQ Inhomogeneity", 1, 0), 1);
    EXPECT_EQ(polygon->CountElements("AQ Inhomogeneity", 2, 0), 1);

    // Selecting one of two inhomogeneities at one point selects that one.
    PolyAquifer_c* second = gui().arrays->Aquifers().GetPolyAquifer(1);
    PolyAquifer_c* first = gui().arrays->Aquifers().GetPolyAquifer(0);
    second->SetLayer(first->GetLayer());
    gui().arrays->SelectElement(second);
    EXPECT_EQ(second->IsSelected(), 1);
    EXPECT_EQ(first->IsSelected(), 0);

    // The engine's points of a polygon the container no longer holds belong to nothing: the
    // read-back keeps no inhomogeneity without a polygon.
    gui().arrays->Polygons().RemovePolygon(polygon);
    ENGNaqsetsync(&raised);
    gui().arrays->Aquifers().PolyAquifersFromZYFON();
    EXPECT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 0);
}

// "OK" with no property given is refused: the dialog stays with its message, and neither the
// object nor the fields change.
TEST_F(AquiferTest, AnInhomogeneityWithoutPropertiesIsRefused) {
    Polygon_c* polygon = addSquare("P1", -300.0, -300.0, 600.0);
    frames(2);
    addAquiferAt(440, 300);
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
    frames(2);
    const PolyAquifer_c::DialogFields before = PolyAquifer_c::Fields();
    clickLastRow("Aquifer Inhomogeneity", 0.5f);
    // The error popup opens inside the dialog within a few frames.
    for (int i = 0; i < 10 && !popupActive("Aquifer Inhomogeneity Error"); ++i) frames(1);
    EXPECT_TRUE(popupActive("Aquifer Inhomogeneity Error"));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(aquifer->NumGivenProperties(), 0);
    expectAtPixel(aquifer->GetPosition(), 440, 300);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 1);
    for (int row = 0; row < PolyAquifer_c::kNumRows; ++row) {
        EXPECT_EQ(PolyAquifer_c::Fields().given[row], before.given[row]);
        EXPECT_EQ(PolyAquifer_c::Fields().value[row], before.value[row]);
    }
    EXPECT_EQ(ENGNaqnpoints(), 0);
    EXPECT_EQ(aquifer->GetPolygon(), polygon);
}

// The inhomogeneity dialog as the user fills it: a hydraulic conductivity of 0, a thickness of -5,
// one of 2e9 and a conductivity of 1e31 are refused on "OK" with their reasons, as the AQUIFER
// menu refuses them; the dialog stays, the object gives nothing and the engine's check summary
// counts no inhomogeneity. Values the menu takes close the dialog and reach the engine.
TEST_F(AquiferTest, TheInhomogeneityDialogRefusesWhatTheAquiferMenuRefuses) {
    open("one.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n");
    addSquare("P1", -300.0, -300.0, 600.0);
    gui().view->CloseAllWindows();
    frames(2);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+AQ"));
    clickAt(ImVec2(440, 300));
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
    frames(2);
    const char* dialog = "Aquifer Inhomogeneity";
    const char* error = "Aquifer Inhomogeneity Error";
    auto summaryCount = [this](const char* line) {
        return countAfter(engineReplies({"check", "aquifer", "summary", "return", "return"}), line);
    };
    auto pressOkAndExpectRefusal = [&](const std::string& reason, const char* field) {
        clickLastRow(dialog, 0.5f);
        for (int i = 0; i < 10 && !popupActive(error); ++i) frames(1);
        EXPECT_TRUE(popupActive(error));
        EXPECT_EQ(PolyAquifer_c::ErrorText(),
                  reason + "\n\nThe field \"" + field +
                      "\" holds the refused value; the dialog keeps what was typed.");
        EXPECT_EQ(aquifer->NumGivenProperties(), 0);
        EXPECT_EQ(aquifer->GetPermeability(), 10.0);
        EXPECT_EQ(aquifer->GetThickness(), 20.0);
        clickLastRow(error, 0.1f);
        EXPECT_FALSE(popupActive(error));
        EXPECT_TRUE(popupActive(dialog));
        EXPECT_EQ(summaryCount("TOTAL NUMBER OF POLYGONS:"), 0);
    };
    ASSERT_TRUE(clickItem(dialog, "Permeability"));
    ASSERT_TRUE(typeInto(dialog, "##Perm", "0"));
    pressOkAndExpectRefusal("The hydraulic conductivity must be greater than 0.", "Permeability");
    ASSERT_TRUE(typeInto(dialog, "##Perm", "5"));
    ASSERT_TRUE(clickItem(dialog, "Thickness"));
    ASSERT_TRUE(typeInto(dialog, "##Thick", "-5"));
    pressOkAndExpectRefusal("The thickness must be greater than 0.", "Thickness");
    // Beyond the engine's input bounds: the engine's own message (the push had opened the zone
    // and left out the refused value, so that it took its parent's).
    ASSERT_TRUE(typeInto(dialog, "##Thick", "2e9"));
    pressOkAndExpectRefusal(
        "+++OUT OF RANGE: A THICKNESS MUST LIE BETWEEN -1E9 AND 1E9;\n"
        "   IT IS  2.00000E+09; NOTHING IS STORED+++",
        "Thickness");
    ASSERT_TRUE(typeInto(dialog, "##Thick", "25"));
    ASSERT_TRUE(typeInto(dialog, "##Perm", "1e31"));
    pressOkAndExpectRefusal(
        "+++OUT OF RANGE: A CONDUCTIVITY MUST BE 0 OR LIE BETWEEN 1E-30 AND 1E30\n"
        "   IN MAGNITUDE; IT IS  1.00000E+31; NOTHING IS STORED+++",
        "Permeability");
    ASSERT_TRUE(typeInto(dialog, "##Perm", "5"));

    ASSERT_TRUE(typeInto(dialog, "##Thick", "25"));
    clickLastRow(dialog, 0.5f);
    frames(2);
    EXPECT_FALSE(popupActive(dialog));
    EXPECT_EQ(aquifer->NumGivenProperties(), 2);
    EXPECT_EQ(summaryCount("TOTAL NUMBER OF POLYGONS:"), 1);
    EXPECT_EQ(summaryCount("NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED:"), 1);
    EXPECT_EQ(summaryCount("NR OF DOMAINS WITH THICKNESS DEFINED:"), 1);
    int layer = 1;
    std::complex<double> inside(0.0, 100.0);
    double k = 0.0, h = 0.0, b = 0.0, n = 0.0;
    ENGNaqproperties(&layer, &inside, &k, &h, &b, &n);
    EXPECT_EQ(k, 5.0);
    EXPECT_EQ(h, 25.0);
}

// The settings dialog opened from the Settings menu refuses an order above 6, and an order
// times overspecification above 24, with the reason, as the AQUIFER menu's ORDER and OVERSPEC
// do: the engine still reads the settings it had and no push is due. Settings the doublets can
// hold are taken.
TEST_F(AquiferTest, TheSettingsDialogRefusesDoubletsTheEngineCannotHold) {
    struct KeepSettings {
        int order = GetDoubletOrder();
        int overspecification = GetDoubletOverspecification();
        ~KeepSettings() {
            SetDoubletOrder(gui().values, &order);
            SetDoubletOverspecification(gui().values, &overspecification);
        }
    } keep;
    gui().view->CloseAllWindows();
    frames(2);
    ASSERT_EQ(zyfon::GETGUIAQORDER(), 6);
    ASSERT_EQ(zyfon::GETGUIAQOVERSPEC(), 4);
    ASSERT_TRUE(chooseMenuItem("Settings", {"Aquifer Inhomogeneity"}));
    frames(3);
    const char* dialog = "Aquifer Inhomogeneity Settings";
    const char* error = "Aquifer Inhomogeneity Settings Error";
    ASSERT_TRUE(popupActive(dialog));
    const char* reason =
        "The polynomial order must lie between 1 and 6, and the order times the "
        "overspecification may not exceed 24.";
    struct Case {
        const char* order;
        const char* overspecification;
    };
    for (const Case& c : {Case{"7", "3"}, Case{"5", "5"}}) {
        SCOPED_TRACE(std::string(c.order) + " x " + c.overspecification);
        ASSERT_TRUE(typeInto(dialog, "Polynomial Order", c.order));
        ASSERT_TRUE(typeInto(dialog, "Overspecification", c.overspecification));
        clickLastRow(dialog, 0.5f);
        for (int i = 0; i < 10 && !popupActive(error); ++i) frames(1);
        EXPECT_TRUE(popupActive(error));
        EXPECT_EQ(InhomogeneitySettingsErrorText(), reason);
        EXPECT_EQ(zyfon::GETGUIAQORDER(), 6);
        EXPECT_EQ(zyfon::GETGUIAQOVERSPEC(), 4);
        EXPECT_EQ(gui().view->Values()->AqChanged(), 0);
        clickLastRow(error, 0.1f);
        EXPECT_FALSE(popupActive(error));
        EXPECT_TRUE(popupActive(dialog));
    }
    ASSERT_TRUE(typeInto(dialog, "Polynomial Order", "3"));
    ASSERT_TRUE(typeInto(dialog, "Overspecification", "8"));
    clickLastRow(dialog, 0.5f);
    EXPECT_FALSE(popupActive(dialog));
    EXPECT_EQ(zyfon::GETGUIAQORDER(), 3);
    EXPECT_EQ(zyfon::GETGUIAQOVERSPEC(), 8);
}

// One inhomogeneity per polygon and layer, none on an "AREL" polygon: "+AQ" refuses with its
// "Information" messages and adds nothing.
TEST_F(AquiferTest, TheAddToolRefusesASecondInhomogeneityAndAnArelPolygon) {
    addSquare("AREL", -900.0, -700.0, 200.0);
    addSquare("P1", -300.0, -300.0, 600.0);
    frames(2);
    addAquiferAt(440, 300);
    giveProperty(PolyAquifer_c::kBaseRow, -3.0f);
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    addAquiferAt(420, 320);
    // (-800, -600) lies inside the "AREL" polygon.
    addAquiferAt(80, 540);
    EXPECT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("Only one AQ element may be added per polygon per layer",
                            "AREL polygons may not contain Polygon-Aquifer points."));
    EXPECT_THAT(gui().view->PendingMessageNames(),
                ElementsAre("Information", StartsWith("Information")));
}

// The inhomogeneity block round trip: saved, opened in a fresh view and saved again, the
// script is the same and the inhomogeneity is back on its polygon with its value.
TEST_F(AquiferTest, TheInhomogeneityBlockRoundTrips) {
    open("one.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n");
    addSquare("P1", -300.0, -300.0, 600.0);
    frames(2);
    addAquiferAt(440, 300);
    frames(2);
    PolyAquifer_c::Fields().given[PolyAquifer_c::kPermeabilityRow] = true;
    PolyAquifer_c::Fields().value[PolyAquifer_c::kPermeabilityRow] = 5.0f;
    PolyAquifer_c::Fields().given[PolyAquifer_c::kPorosityRow] = true;
    PolyAquifer_c::Fields().value[PolyAquifer_c::kPorosityRow] = 0.1f;
    frames(1);
    clickLastRow("Aquifer Inhomogeneity", 0.5f);
    frames(2);
    saveAs("first.dat");
    const std::vector<std::string> first = fileLines("first.dat");
    auto block = std::find(first.begin(), first.end(), "  order 6");
    ASSERT_NE(block, first.end());
    ASSERT_GE(std::distance(block, first.end()), 7);
    EXPECT_EQ(*(block - 1), "aquifer");
    EXPECT_EQ(*(block + 1), "  overspec 4");
    EXPECT_EQ(*(block + 2), "  layer 1");
    EXPECT_EQ(*(block + 3), "  polygon P1");
    // The point reads back to itself; the values as the lines give them: the conductivity in
    // "%.5le", the porosity of the dialog's single-precision field in as many digits as read back
    // to it.
    const std::complex<double> at = gui().arrays->Aquifers().GetPolyAquifer(0)->GetPosition();
    const auto property = [&](const std::string& line, const char* name, const char* value) {
        std::istringstream words(line);
        std::string word;
        double x = 0.0;
        double y = 0.0;
        std::string v;
        words >> word >> x >> y >> v;
        EXPECT_EQ(word, name) << line;
        EXPECT_EQ(std::complex<double>(x, y), at) << line;
        EXPECT_EQ(v, value) << line;
    };
    property(*(block + 4), "perm", "5.00000e+00");
    property(*(block + 5), "por", "0.10000000149011612");
    EXPECT_EQ(*(block + 6), "  return");
    restart();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    ASSERT_EQ(gui().arrays->Aquifers().NumPolyAquifers(), 1);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
    ASSERT_NE(aquifer->GetPolygon(), nullptr);
    EXPECT_STREQ(aquifer->GetPolygon()->GetKey(), "P1");
    EXPECT_EQ(aquifer->GetPermeability(), 5.0);
    EXPECT_EQ(aquifer->GetPorosity(), static_cast<double>(0.1f));
    EXPECT_EQ(aquifer->GetPosition(), at);
    saveAs("second.dat");
    expectSameScript(fileLines("second.dat"), first);
}

// With automatic doublets off the block says so.
TEST_F(AquiferTest, TheInhomogeneityBlockSaysWhenDoubletsAreNotAutomatic) {
    Polygon_c* polygon = addSquare("P1", -300.0, -300.0, 600.0);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().NewPolyAquifer();
    aquifer->PutPolygon(polygon);
    aquifer->SetThicknessGiven(1);
    const bool off = false;
    SetAutoDoublets(gui().values, &off);
    saveAs("manual.dat");
    const bool on = true;
    SetAutoDoublets(gui().values, &on);
    const std::vector<std::string> lines = fileLines("manual.dat");
    auto block = std::find(lines.begin(), lines.end(), "  auto off");
    ASSERT_NE(block, lines.end());
    EXPECT_EQ(*(block - 1), "aquifer");
    EXPECT_EQ(*(block + 1), "  layer 1");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  order 6"), 0);
}

// "AQ" drags an inhomogeneity inside its polygon only: outside it the marker stays where it
// last was, and the release ends the drag either way.
TEST_F(AquiferTest, TheMoveToolKeepsTheInhomogeneityInsideItsPolygon) {
    Polygon_c* polygon = addSquare("P1", -300.0, -300.0, 600.0);
    PolyAquifer_c* aquifer = gui().arrays->Aquifers().NewPolyAquifer();
    aquifer->PutPolygon(polygon);
    aquifer->Move({100.0, 0.0});
    aquifer->SetBaseGiven(1);
    aquifer->SetChanged();
    frames(2);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("AQ"));
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        gui().view->MouseEvent(event);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 442, 300);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 1);
    mouse(SDL_MOUSEMOTION, 480, 260);
    const std::complex<double> inside = aquifer->GetPosition();
    expectAtPixel(inside, 480, 260);
    // 600 pixels across is 500 world units from the centre, beyond the polygon's side at 300.
    mouse(SDL_MOUSEMOTION, 600, 260);
    EXPECT_EQ(aquifer->GetPosition(), inside);
    mouse(SDL_MOUSEBUTTONUP, 600, 260);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 0);
    EXPECT_EQ(aquifer->GetPosition(), inside);
    frames(2);
    EXPECT_EQ(enginePoint(1).point, inside);
    // A press whose release never reached the tool: the next press ends that drag.
    const ImVec2 marker =
        ImVec2(float((inside.real() - wx1_) / upp_), float((wy2_ - inside.imag()) / upp_));
    mouse(SDL_MOUSEBUTTONDOWN, int(marker.x), int(marker.y));
    ASSERT_EQ(gui().arrays->IsInErrorSet(aquifer), 1);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    EXPECT_EQ(gui().arrays->IsInErrorSet(aquifer), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 0);
}

// A value equal to the stored one to five significant digits leaves the object unmodified;
// the settings report a change only when they change.
TEST_F(AquiferTest, SettersMarkOnlyRealChanges) {
    InfAquifer_c* aquifer = gui().arrays->Aquifers().NewInfAquifer();
    aquifer->SetBase(100.0);
    aquifer->SetModified(0);
    aquifer->SetBase(100.0004);
    EXPECT_EQ(aquifer->IsModified(), 0);
    EXPECT_EQ(aquifer->GetBase(), 100.0);
    aquifer->SetBase(100.01);
    EXPECT_EQ(aquifer->IsModified(), 1);
    frames(2);
    ASSERT_EQ(gui().view->Values()->AqChanged(), 0);
    const int order = GetDoubletOrder();
    SetDoubletOrder(gui().values, &order);
    EXPECT_EQ(gui().view->Values()->AqChanged(), 0);
    const int higher = order + 1;
    SetDoubletOrder(gui().values, &higher);
    EXPECT_NE(gui().view->Values()->AqChanged(), 0);
    EXPECT_NE(gui().view->Values()->DbChanged(), 0);
    SetDoubletOrder(gui().values, &order);
}

// 300 inhomogeneities, or 4000 given properties, are the engine's limits: reached, the test
// says so, with its "Error" message when asked to report.
TEST_F(AquiferTest, TheLimitsRefuseWithTheirMessages) {
    for (int i = 0; i < 299; ++i) gui().arrays->Aquifers().NewPolyAquifer();
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPolygonLimitReached(1), 0);
    gui().arrays->Aquifers().NewPolyAquifer();
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPolygonLimitReached(0), 1);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPolygonLimitReached(1), 1);
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ElementsAre("The maximum number of aquifer polygons has been reached."));
    for (int i = 0; i < 300; ++i) {
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(i);
        aquifer->SetBaseGiven(1);
        aquifer->SetPermeabilityGiven(1);
        aquifer->SetThicknessGiven(1);
        aquifer->SetPorosityGiven(1);
    }
    // 300 x 4 + 2799 = 3999 properties, then 4000.
    for (int i = 0; i < 2799; ++i) gui().arrays->Aquifers().NewPolyAquifer()->SetThicknessGiven(1);
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPropertyLimitReached(1), 0);
    gui().arrays->Aquifers().NewPolyAquifer()->SetPorosityGiven(1);
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPropertyLimitReached(0), 1);
    EXPECT_EQ(gui().arrays->Aquifers().IsAquiferPropertyLimitReached(1), 1);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("The maximum number of aquifer properties has been reached."));
}

}  // namespace
}  // namespace aem::test
