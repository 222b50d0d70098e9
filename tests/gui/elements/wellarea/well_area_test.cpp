// The well-area sequences of given wells in a started window: the adding rules (next to the well's
// layer, no gap, the confined and semi-confined limits, the aquitard data a new first element
// needs), the sequence check with its messages and error set, deleting elements, the "warel"
// block, sequences typed in the console read back as objects, and the re-check after a well move.
//
// The aquitard data points the checks look for are stand-ins here: polygon elements that answer
// the aquitard kinds' display names, layers and sides, which is all the checks ask of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "tests/gui/played_session.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kWarelRefusedNextToLayer =
    "Warels must be added to the boundary either above or below the well layer before they can "
    "be added to the current boundary.";
constexpr const char* kWarelRefusedGap =
    "New warels must be added to either the boundary above the top warel or the boundary below "
    "the bottom warel.";
constexpr const char* kWarelRefusedLeaky =
    "The top well-area element attached to this well uses resistance AT for resistance "
    "elements.\nPlease add a resistance AT for leaky elements to the boundary below the current "
    "boundary.";

// An aquitard data point as the well-area checks see it: a display name, a layer and a side.
template <const KindInfo& Info>
class StandInAquitard : public Kind<PolyElement_c, Info> {
  public:
    StandInAquitard(Polygon_c* polygon, int layer, int isTop) : m_top(isTop) {
        this->m_layer = layer;
        this->m_polygon = polygon;
        polygon->AttachElement(this);
    }
    ~StandInAquitard() override {
        if (this->m_polygon != nullptr) this->m_polygon->DetachElement(this);
    }
    void WriteInput(std::FILE*) override {}
    void DrawShape() override {}
    void Draw() override {}
    void DrawStatus() override {}
    void DrawWithStatusPen() override {}
    int IsOnLayer(int layer, int) const override { return layer == this->m_layer ? 1 : 0; }
    void PutInZYFON() override {}
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 0; }
    const char* GetKeyword() const override { return "atard"; }
    void PutPolygon(Polygon_c*) override {}
    int PutPolygonInZYFON(int, int, int, int) override { return 0; }
    int IsTop() const override { return m_top; }

  private:
    int m_top;
};
using LeakyAT = StandInAquitard<kinds::kAtLeaky>;
using ResistanceAT = StandInAquitard<kinds::kAtRes>;
using HeadAT = StandInAquitard<kinds::kAtHead>;

std::vector<std::string> warelBlock(const std::vector<std::string>& lines) {
    return firstBlock(lines, {"warel"});
}

// The engine's well-area element i of system 1: its boundary, layer, well position, strength,
// radius and polygon number.
struct EngineWarel {
    int boundary = 0;
    int layer = 0;
    std::complex<double> position;
    double strength = 0.0;
    double radius = 0.0;
    int polygon = 0;
    bool operator==(const EngineWarel&) const = default;
};

EngineWarel engineWarel(int element) {
    EngineWarel e;
    int system = 1;
    EXPECT_TRUE(ENGNwasend(&system, &element, &e.boundary, &e.layer, &e.position, &e.strength,
                           &e.radius, &e.polygon));
    return e;
}

// The well areas' part, which keeps each given well's sequence.
WellAreaContainer_c& wellAreas() {
    return gui().arrays->WellAreas();
}

class WellAreaTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ENGNwlclear();
        ENGNwaclear();
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        start(settings);
        frames(2);
        float x1 = -3500, y1 = -2000, x2 = 3500, y2 = 2000;
        ESETGUIWINDOW(&x1, &y1, &x2, &y2);
        frames(2);
        gui().view->CloseAllWindows();
        frames(2);
        const std::complex<double> nodes[] = {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}};
        m_polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, "P1");
        m_polygon->SetChanged();
        type({"well", "given", "10 20 100 0.5 [W1]", "return"});
        frames(2);
        ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
        m_well = gui().arrays->Wells().GivenWells().all[0];
    }
    void TearDown() override {
        m_aquitards.clear();
        ViewTest::TearDown();
    }
    static void type(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    }
    // A detached element on the boundary of the pair, on P1.
    Warel_c* element(int layer, int isTop) {
        Warel_c* warel = gui().arrays->WellAreas().NewWarel();
        warel->SetLayer(layer);
        warel->SetTop(isTop);
        warel->PutPolygon(m_polygon);
        return warel;
    }
    template <typename T>
    void addAquitard(int layer, int isTop) {
        m_aquitards.push_back(std::make_unique<T>(m_polygon, layer, isTop));
    }
    // The boundaries of the well's sequence, first to last.
    std::vector<int> boundaries() const {
        std::vector<int> found;
        for (const Warel_c* e = wellAreas().GetWarelSequence(*m_well); e != nullptr;
             e = e->GetBelow()) {
            found.push_back(e->GetBoundary());
        }
        return found;
    }
    std::vector<std::string> pending() const { return gui().view->PendingMessageTexts(); }

    Polygon_c* m_polygon = nullptr;
    GivenWell_c* m_well = nullptr;
    std::vector<std::unique_ptr<PolyElement_c>> m_aquitards;
};

// Without aquitard data the engine finds no resistance under the well, so the sequence is
// confined: it takes a first element next to the well's layer, elements below without a gap up
// to three, and refuses the fourth, an element off the well's layer, a gap, and a boundary it
// holds already, each with its message (only when asked to show it).
TEST_F(WellAreaTest, AConfinedSequenceTakesThreeElementsWithoutGaps) {
    std::unique_ptr<Warel_c> far(element(3, 1));
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, far.get(), 0));
    EXPECT_TRUE(pending().empty());
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, far.get(), 1));
    EXPECT_THAT(pending(), ElementsAre(kWarelRefusedNextToLayer));
    EXPECT_FALSE(wellAreas().HasWarels(*m_well));

    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well), first);
    EXPECT_EQ(first->GetWell(), m_well);
    EXPECT_EQ(first->IsConfined(), 1);
    std::unique_ptr<Warel_c> gap(element(3, 1));
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, gap.get(), 1));
    EXPECT_THAT(pending(), Contains(kWarelRefusedGap));
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(2, 1), 1));
    std::unique_ptr<Warel_c> twice(element(2, 1));
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, twice.get(), 0));
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(3, 1), 1));
    EXPECT_EQ(boundaries(), std::vector<int>({1, 2, 3}));
    std::unique_ptr<Warel_c> fourth(element(4, 1));
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, fourth.get(), 1));
    EXPECT_THAT(pending(),
                Contains("Each confined system of well-area elements may have only 3 warels."));
    EXPECT_EQ(boundaries(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(fourth->GetAbove(), nullptr);
    EXPECT_EQ(first->GetBottom()->GetBelow(), nullptr);
    // The elements answer for the boundary of a top and of a bottom side alike.
    const Warel_c* second = first->GetBelow();
    EXPECT_EQ(second->IsOnLayer(2, 1), 1);
    EXPECT_EQ(second->IsOnLayer(1, 0), 1);
    EXPECT_EQ(second->IsOnLayer(2, 0), 0);
    EXPECT_EQ(wellAreas().GetWarelAt(*m_well, 1, 0), second);
    EXPECT_EQ(wellAreas().GetWarelPolygonAt(*m_well, 2, 1), m_polygon);
}

// A new first element above the sequence needs leaky aquitard data on the separating bed of the
// element that stops being first; with it the well's link moves to the new element.
TEST_F(WellAreaTest, AnElementAboveNeedsLeakyDataBelowIt) {
    Warel_c* lower = element(1, 0);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, lower, 1));
    std::unique_ptr<Warel_c> upper(element(1, 1));
    EXPECT_FALSE(wellAreas().AttachWarel(*m_well, upper.get(), 1));
    EXPECT_THAT(pending(), Contains(kWarelRefusedLeaky));
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well), lower);

    addAquitard<LeakyAT>(1, 0);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, upper.get(), 1));
    Warel_c* first = upper.release();
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well), first);
    EXPECT_EQ(first->GetWell(), m_well);
    EXPECT_EQ(lower->GetWell(), m_well);
    EXPECT_EQ(first->GetBelow(), lower);
    EXPECT_EQ(boundaries(), std::vector<int>({1, 2}));
}

// The aquitard-data test: an element below the first passes only with leaky data on its
// separating bed; the first element on the top of a layer also passes with resistance and head
// data of that layer and side. The check puts a failing sequence into the error set, says how
// many elements lack their data, and takes it out once the data are there.
TEST_F(WellAreaTest, TheCheckWantsTheAquitardDataOfEachElement) {
    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(2, 1), 1));
    Warel_c* second = first->GetBelow();
    EXPECT_EQ(first->HasAquitardData(), 0);
    EXPECT_EQ(second->HasAquitardData(), 0);
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(1), 2);
    EXPECT_THAT(pending(), ElementsAre("2 well-area element(s) do not have the proper AT elements "
                                       "present - please check your model"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 0);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarels(), 0);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarelSequences(), 0);

    addAquitard<ResistanceAT>(1, 1);
    EXPECT_EQ(first->HasAquitardData(), 0);
    addAquitard<HeadAT>(1, 1);
    EXPECT_EQ(first->HasAquitardData(), 1);
    addAquitard<LeakyAT>(2, 1);
    EXPECT_EQ(second->HasAquitardData(), 0);
    addAquitard<LeakyAT>(1, 0);
    EXPECT_EQ(second->HasAquitardData(), 1);
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(1), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 0);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarels(), 2);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarelSequences(), 1);
}

// A sequence on boundaries 1 and 3 has a gap: the check counts the well once, says so, and puts
// the whole sequence into the error set, where it is neither counted nor written; an element
// offered for the gap fills it without a limit check.
TEST_F(WellAreaTest, ASequenceWithAGapIsHeldBackUntilTheGapIsFilled) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    addAquitard<LeakyAT>(1, 0);
    addAquitard<LeakyAT>(2, 0);
    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    first->SetBelow(element(3, 1));
    EXPECT_EQ(first->CountSequenceGaps(), 1);
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(1), 1);
    EXPECT_THAT(pending(), Contains("1 well(s) are missing well-area elements in their sequence - "
                                    "please check your model"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(first->GetBelow()), 1);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarels(), 0);
    ASSERT_TRUE(gui().arrays->WriteModelFile("gap.dat").ok);
    EXPECT_TRUE(warelBlock(fileLines("gap.dat")).empty());

    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(2, 1), 0));
    EXPECT_EQ(boundaries(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(1), 0);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarels(), 3);
    ASSERT_TRUE(gui().arrays->WriteModelFile("filled.dat").ok);
    EXPECT_THAT(warelBlock(fileLines("filled.dat")),
                ElementsAre("warel", "  layer 1", "  polygon P1", "  well",
                            "  1.0000000000e+01 2.0000000000e+01 1.00000e+02 0.500000 [W1]",
                            "    polygon P1", "    boundary 1", "    polygon P1", "    boundary 2",
                            "    polygon P1", "    boundary 3", "    return", "  return"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 3 Warels to the file 'filled.dat'"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 warel sequences to the file 'filled.dat'"));
}

// Deleting the first element hands the well to the second, which then writes the sequence's
// head; deleting the only element leaves the well without a sequence; deleting the well deletes
// its sequence.
TEST_F(WellAreaTest, DeletingElementsKeepsTheWellsLinkOnTheFirst) {
    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(2, 1), 1));
    Warel_c* second = first->GetBelow();
    first->ToggleSelected();
    EXPECT_TRUE(wellAreas().HasSelectedWarel(*m_well));
    EXPECT_FALSE(wellAreas().AllWarelsSelected(*m_well));
    gui().arrays->WellAreas().DeleteSelectedWarels();
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well), second);
    EXPECT_EQ(second->GetAbove(), nullptr);
    EXPECT_EQ(second->GetWell(), m_well);
    EXPECT_EQ(m_polygon->CountElements(kinds::kWarel.name, 2, 1), 1);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    wellAreas().WriteWarels(*m_well, file);
    std::rewind(file);
    char line[100];
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "  layer 1\n");
    std::fclose(file);

    wellAreas().SelectWarels(*m_well);
    EXPECT_TRUE(wellAreas().AllWarelsSelected(*m_well));
    gui().arrays->WellAreas().DeleteSelectedWarels();
    EXPECT_FALSE(wellAreas().HasWarels(*m_well));
    EXPECT_EQ(m_polygon->CountElements(kinds::kWarel.name, 2, 1), 0);

    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(1, 1), 1));
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, element(2, 1), 1));
    gui().arrays->Wells().DeleteGivenWell(m_well);
    m_well = nullptr;
    EXPECT_EQ(m_polygon->CountElements(kinds::kWarel.name, 1, 1), 0);
    EXPECT_EQ(m_polygon->CountElements(kinds::kWarel.name, 2, 1), 0);
}

// A sequence typed in the console with the given well it belongs to is read back as elements
// on that well: the first on its boundary and polygon, linked to the well. (The engine reports
// its well areas changed through the wells typed with them.)
TEST_F(WellAreaTest, ASequenceTypedInTheConsoleIsReadBack) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    frames(2);
    ENGNwlclear();
    type({"well", "given", "10 20 100 0.5 [W1]", "return", "warel", "layer 1", "polygon P1", "well",
          "10 20 100 0.5 [W1]", "resistance 100", "polygon P1", "boundary 1", "return", "return"});
    frames(2);
    ASSERT_GE(ENGNwanelements(), 1);
    ASSERT_TRUE(wellAreas().HasWarels(*m_well)) << ::testing::PrintToString(consoleLines());
    Warel_c* first = wellAreas().GetWarelSequence(*m_well);
    EXPECT_EQ(first->GetBoundary(), 1);
    EXPECT_EQ(first->GetPolygon(), m_polygon);
    EXPECT_EQ(first->GetWell(), m_well);
    EXPECT_EQ(first->GetBelow(), nullptr);
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 0);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarelSequences(), 1);
}

// A sequence typed in a command of its own, after its well was read back, becomes an object after
// the next frame; the engine's reset of its well areas then takes it away again, and a well
// edit afterwards hands the engine no well area.
TEST_F(WellAreaTest, ATypedSequenceComesAndAResetTakesItAway) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    frames(2);
    type({"warel", "layer 1", "polygon P1", "well", "10 20 100 0.5 [W1]", "resistance 100",
          "polygon P1", "boundary 1", "return", "return"});
    frames(2);
    ASSERT_EQ(ENGNwanelements(), 1);
    ASSERT_TRUE(wellAreas().HasWarels(*m_well));
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well)->GetBoundary(), 1);
    EXPECT_EQ(gui().arrays->WellAreas().NumWarelSequences(), 1);

    type({"warel", "reset", "yes", "return"});
    frames(2);
    EXPECT_EQ(ENGNwanelements(), 0);
    EXPECT_FALSE(wellAreas().HasWarels(*m_well));
    m_well->SetStrength(120.0);
    frames(2);
    EXPECT_EQ(ENGNwanelements(), 0);
}

// A sequence read back from the engine round-trips through a saved model: the "warel" block, with
// the polygons, the well and the aquitard points before it, rebuilds the same engine element and
// the same script in a fresh view.
TEST_F(WellAreaTest, ASequenceRoundTripsThroughASavedModel) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    frames(2);
    const char* aquitardLines =
        "atard\n  layer 1\n  top\n  polygon P1\n  rres\n  10 20 100\n"
        "  return\n";
    TempDir::write("atard.dat", std::string(aquitardLines) + "switch\n  end\n");
    gui().view->Console()->LoadFileIntoZYFON("atard.dat");
    frames(2);
    type({"warel", "layer 1", "polygon P1", "well", "10 20 100 0.5 [W1]", "polygon P1",
          "boundary 1", "return", "return"});
    frames(2);
    ASSERT_TRUE(wellAreas().HasWarels(*m_well)) << ::testing::PrintToString(consoleLines());
    EXPECT_EQ(wellAreas().GetWarelSequence(*m_well)->IsConfined(), 0);
    ASSERT_EQ(ENGNwanelements(), 1);
    const EngineWarel saved = engineWarel(1);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> first = fileLines("first.dat");
    ASSERT_FALSE(warelBlock(first).empty()) << TempDir::read("first.dat");

    m_aquitards.clear();
    type({"aquifer", "layer 1", "reset", "yes", "return"});
    ENGNwaclear();
    ENGNwlclear();
    ENGNatclear();
    ENGNbnclear();
    delete gui().view;
    gui().view = nullptr;
    Settings settings = testSettings();
    settings.autoToggleResultsMode = false;
    start(settings);
    frames(2);
    gui().view->OpenModelFile("first.dat");
    frames(3);
    ASSERT_EQ(ENGNwanelements(), 1);
    EXPECT_EQ(engineWarel(1), saved);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    m_polygon = gui().arrays->Polygons().GetPolygon(0);
    m_well = gui().arrays->Wells().GivenWells().all[0];
    ASSERT_TRUE(wellAreas().HasWarels(*m_well));
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    addAquitard<HeadAT>(1, 1);
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(0), 0);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), first);
}

// After a drag of the well, the sequences are tested again where the well now stands, before any
// push: moved out of the polygon that holds its aquitard data, the sequence enters the error
// set, silently.
TEST_F(WellAreaTest, MovingTheWellTestsItsSequenceAgain) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    // The engine's resistance on top of the layer, without which it refuses the system.
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5", "0 0 100 [R]",
          "return"});
    frames(2);
    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(0), 0);
    frames(2);
    ASSERT_TRUE(pending().empty()) << pending().front();
    ASSERT_EQ(ENGNwanelements(), 1);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("WL"));
    Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
    tool->ShowOptions() = false;
    frames(1);
    const std::complex<double> grab = m_well->GetPosition();
    ASSERT_TRUE(tool->MouseDown(float(grab.real()), float(grab.imag())));
    tool->MouseMoved(1500.0f, 1000.0f, true);
    tool->MouseUp(1500.0f, 1000.0f);
    ASSERT_EQ(m_well->GetPosition(), std::complex<double>(1500.0, 1000.0));
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 1);
    EXPECT_TRUE(pending().empty());
}

// A press of the edit tool that hits nothing but a given well of another layer with a well-area
// sequence shows the sequence's element of the current layer and boundary and its polygon in the
// error colour while the button is held, and opens no dialog, the global aquifer's included; the
// release takes them out of the error set again. An object that was in error before stays there:
// here the sequence itself, which the engine refuses (the engine holds no resistance on the
// boundary below the well's layer), with its message.
TEST_F(WellAreaTest, TheEditToolShowsTheWellAreaElementOfAWellWhileHeld) {
    addAquitard<ResistanceAT>(2, 1);
    addAquitard<HeadAT>(2, 1);
    Warel_c* second = element(2, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, second, 1));
    ASSERT_EQ(gui().arrays->WellAreas().CheckWarelSequences(0), 0);
    frames(2);
    EXPECT_EQ(ENGNwanelements(), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_THAT(pending().front(),
                ::testing::HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++"));
    gui().view->Values()->PutILayer(2);
    gui().view->Values()->PutLTop(true);
    frames(2);
    ASSERT_EQ(gui().view->Values()->Layer(), 2);
    ASSERT_TRUE(gui().view->Values()->LBoundaryTop());
    ASSERT_EQ(wellAreas().GetWarelAt(*m_well, 2, 1), second);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("E"));
    Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
    frames(1);
    const std::complex<double> at = m_well->GetPosition();
    ASSERT_TRUE(tool->MouseDown(float(at.real()), float(at.imag())));
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 1);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    tool->MouseUp(float(at.real()), float(at.imag()));
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 0);

    gui().arrays->AddToErrorSet(m_polygon);
    ASSERT_TRUE(tool->MouseDown(float(at.real()), float(at.imag())));
    tool->MouseUp(float(at.real()), float(at.imag()));
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    gui().arrays->RemoveFromErrorSet(m_polygon);

    // Away from the well a press marks nothing.
    ASSERT_TRUE(tool->MouseDown(2500.0f, 1500.0f));
    EXPECT_EQ(gui().arrays->IsInErrorSet(second), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 0);
    tool->MouseUp(2500.0f, 1500.0f);
}

// While a given well is dragged it is in error, and so are its sequence's element on its layer
// and the current side and that element's polygon; the release takes all three out again when the
// sequence still holds where the well now stands.
TEST_F(WellAreaTest, ADraggedWellShowsItsWellAreaElementAndPolygonInError) {
    addAquitard<ResistanceAT>(1, 1);
    addAquitard<HeadAT>(1, 1);
    Warel_c* first = element(1, 1);
    ASSERT_TRUE(wellAreas().AttachWarel(*m_well, first, 1));
    ASSERT_EQ(gui().arrays->WellAreas().CheckWarelSequences(0), 0);
    frames(2);
    ASSERT_TRUE(gui().view->Values()->LBoundaryTop());
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("WL"));
    Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
    tool->ShowOptions() = false;
    frames(1);
    const std::complex<double> grab = m_well->GetPosition();
    ASSERT_TRUE(tool->MouseDown(float(grab.real()), float(grab.imag())));
    tool->MouseMoved(50.0f, 60.0f, true);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_well), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 1);
    tool->MouseUp(50.0f, 60.0f);
    ASSERT_EQ(m_well->GetPosition(), std::complex<double>(50.0, 60.0));
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_well), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(m_polygon), 0);
}

// Well areas in played sessions: no editing tool makes them, so the session types them in the
// console and the read-back brings them.
class WellAreaSessionTest : public PlayedSessionTest {};

// A session with well areas: a layer, a polygon, a given well, the aquitard data of the
// top of layer 1 on the polygon (a resistance and a head point) and a reference point typed, a
// frame captured; a well-area sequence on the well typed and a frame captured; the well dragged
// with "WL" (chosen on the palette) to another place in the polygon, "solve" typed and a frame
// captured. The sequence came after the next frame and holds where the well now stands: the
// engine's element has the well's new position; the captures show the element's circle around
// the well once it is typed, and around it at its new place after the drag, with nothing left at
// the old place. The saved model opened in a fresh view gives the same engine element and saves
// to the same script.
TEST_F(WellAreaSessionTest, ASessionTypesASequenceMovesItsWellSolvesAndReopens) {
    const std::string window = "window -1000 -750 1000 750";
    const std::complex<double> wellAt(-400, 200), movedTo(-250, 350);
    startProbe(window);
    const auto moveWell = chooseTool("WL");
    const auto grab = pixelOf(wellAt);
    const auto drop = pixelOf(movedTo);
    EXPECT_FALSE(onSomeWindow(grab));
    EXPECT_FALSE(onSomeWindow(drop));
    for (const std::complex<double> z : {std::complex<double>(-600, 0), {-100, 500}}) {
        EXPECT_FALSE(onSomeWindow(pixelOf(z))) << z;
    }
    const auto console = consoleInput();
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(window).wait(5);
    for (const char* line :
         {"aquifer",     "layer 1", "base -5",    "perm 7.5", "thick 20",   "por 0.25",
          "return",      "polygon", "input P1",   "-600 0",   "-100 0",     "-100 500",
          "-600 500",    "return",  "well",       "layer 1",  "given",      "-400 200 100 0.5 [W1]",
          "return",      "atard",   "layer 1",    "top",      "polygon P1", "rresistivity",
          "-550 50 100", "fhead",   "-550 50 25", "return",   "reference",  "-800 -500 30",
          "return"}) {
        typing.line(line);
    }
    captureFrame(typing.wait(5));
    for (const char* line : {"warel", "layer 1", "polygon P1", "well", "-400 200 100 0.5 [W1]",
                             "polygon P1", "boundary 1", "return", "return"}) {
        typing.line(line);
    }
    captureFrame(typing.wait(5));
    clickOn(typing, moveWell);
    dragOn(typing, grab, drop).wait(5);
    clickOn(typing, console).line("solve").wait(10);
    captureFrame(typing.wait(5)).line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    EXPECT_TRUE(consoleHas("ITERATION"));
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    GivenWell_c* well = gui().arrays->Wells().GivenWells().all[0];
    const std::complex<double> moved = well->GetPosition();
    EXPECT_NEAR(std::abs(moved - movedTo), 0.0, upp_);
    ASSERT_TRUE(wellAreas().HasWarels(*well));
    const Warel_c* first = wellAreas().GetWarelSequence(*well);
    EXPECT_EQ(first->GetBoundary(), 1);
    EXPECT_EQ(first->GetBelow(), nullptr);
    ASSERT_NE(first->GetPolygon(), nullptr);
    EXPECT_STREQ(first->GetPolygon()->GetKey(), "P1");
    EXPECT_EQ(gui().arrays->IsInErrorSet(first), 0);
    EXPECT_EQ(gui().arrays->WellAreas().CheckWarelSequences(0), 0);
    ASSERT_EQ(ENGNwanelements(), 1);
    const EngineWarel element = engineWarel(1);
    EXPECT_EQ(element.boundary, 1);
    EXPECT_EQ(element.layer, 1);
    // The system's well is where the engine's own given well is.
    int layer = 0, n = 1, labelLength = 0;
    std::complex<double> enginePosition;
    double radius = 0.0, strength = 0.0;
    int label[kLabelLength];
    ENGNwlsendgiven(&layer, &n, &enginePosition, &radius, &strength, label, &labelLength);
    EXPECT_NEAR(std::abs(enginePosition - moved), 0.0, 1e-3);
    EXPECT_EQ(element.position, enginePosition);
    EXPECT_EQ(element.strength, 100.0);

    const Capture before = capture(1);
    const Capture typed = capture(2);
    const Capture after = capture(3);
    ASSERT_EQ(after.width, 1200);
    // The well's square is 4 pixels wide; the element's circle of 6 pixels reaches beyond it.
    const auto ring = [](const Capture& c, std::pair<int, int> at) {
        return c.drawnPixels(at.first - 4, at.second - 4, 9, 9);
    };
    EXPECT_GT(ring(typed, grab), ring(before, grab));
    EXPECT_EQ(ring(after, grab), 0);
    EXPECT_GT(ring(after, pixelOf(moved)), ring(before, grab));

    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> script = fileLines("first.dat");
    ASSERT_FALSE(warelBlock(script).empty()) << TempDir::read("first.dat");
    reopen("first.dat");
    ASSERT_EQ(ENGNwanelements(), 1);
    // The well's line in the script carries nine digits: the reopened system's well lies within
    // the last of them.
    const EngineWarel reopened = engineWarel(1);
    EXPECT_NEAR(std::abs(reopened.position - element.position), 0.0, 5e-7);
    EngineWarel same = reopened;
    same.position = element.position;
    EXPECT_EQ(same, element);
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    EXPECT_TRUE(wellAreas().HasWarels(*gui().arrays->Wells().GivenWells().all[0]));
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), script);
}

}  // namespace
}  // namespace aem::test
