// What the engine refuses stays on the map in the error colour until it is mended, as the "Error"
// message says: a frame captured after the refusal shows the error colour at the object's place,
// for every family whose refused object keeps its place on the map. The reference point of the
// report is refused through its dialog, with the mouse and keys of a user, and stays drawn through
// the add tool's click, a read-back of the engine's points and until its dialog mends it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/reference/reference_objects.h"
#include "gui/shell/graphics_window.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Z = std::complex<double>;
using ::testing::HasSubstr;
using ::testing::Not;

// The reference point of the report.
constexpr Z kReferencePlace{-1600.0, 1400.0};

class RefusedDrawingTest : public ToolCanvasTest {
  protected:
    // The canvas over the fixture's world window again, which the engine's RESET replaced.
    void showWorld() {
        float x1 = -3500, y1 = -2000, x2 = 3500, y2 = 2000;
        ESETGUIWINDOW(&x1, &y1, &x2, &y2);
        frames(2);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    // Pixels of the error colour in the square of 21 pixels round the point's pixel.
    int errorPixelsAt(const Capture& frame, Z z) const {
        const auto [x, y] = pixelOf(z);
        return frame.pixelsOfColour(x - 10, y - 10, 21, 21,
                                    RGB_Color::FromEngine(pen::kError).ToRGBA());
    }
    static ReferencePoint* referencePoint(int layer) {
        return gui().arrays->ReferencePoints().GetReferencePointOfLayer(layer);
    }
    static bool engineHasReferencePoint(int layer) { return ENGNLfRfSet(&layer); }
};

const std::vector<std::string> kOneLayer = {"aquifer", "perm 10",   "thic 20",   "base 0",
                                            "return",  "reference", "3000 0 40", "return"};

CU_c* headPoint() {
    return gui().arrays->Curvilinear().GetCurviString(0)->GetElement(0)->GetStringData(0);
}

// An object of a family, refused by a value the engine does not take, as its dialog's "OK" sets
// it: its place stays where it was.
struct RefusedFamily {
    const char* name;
    std::vector<std::string> model;        // typed lines that build the object
    std::function<AEMObject_c*()> object;  // the object the engine refuses
    Z place;                               // where it is drawn
    std::function<void()> refuse;          // the edit the engine refuses
    std::function<int()> engineCount;      // how many of the object's kind the engine holds
};

TEST_F(RefusedDrawingTest, EveryFamilyDrawsWhatTheEngineRefusedInTheErrorColourWhereItIs) {
    const RefusedFamily families[] = {
        {"given well",
         {"well", "given", "-2000 1000 50 0.3 [W1]", "return"},
         [] { return gui().arrays->Wells().GivenWells().all[0]; },
         {-2000, 1000},
         [] {
             GivenWell_c* well = gui().arrays->Wells().GivenWells().all[0];
             well->SetStrength(1e16);
             well->SetChanged();
         },
         ENGNwlngiven},
        {"head well",
         {"well", "head", "-2000 1000 12 0.5 [H1]", "return"},
         [] { return gui().arrays->Wells().HeadWells().all[0]; },
         {-2000, 1000},
         [] {
             HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];
             well->SetHead(1e20);
             well->SetChanged();
         },
         ENGNwlnhead},
        {"reference point",
         {"reference", "-1600 1400 40", "return"},
         [] { return referencePoint(1); },
         kReferencePlace,
         [] {
             referencePoint(1)->SetReferenceHead(1e20);
             referencePoint(1)->SetChanged();
         },
         [] { return engineHasReferencePoint(1) ? 1 : 0; }},
        {"inhomogeneity",
         onSquareP1({"aquifer", "poly P1", "perm 100 -300 5", "return"}),
         [] { return gui().arrays->Aquifers().GetPolyAquifer(0); },
         {100, -300},
         [] {
             PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(0);
             aquifer->SetPermeability(1e31);
             aquifer->SetChanged();
         },
         ENGNaqnpoints},
        {"aquitard point",
         onSquareP1({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5",
                     "50 50 100 [R]", "return"}),
         [] { return gui().arrays->Aquitards().ResistanceATs().all[0]; },
         {50, 50},
         [] {
             ATRes_c* point = gui().arrays->Aquitards().ResistanceATs().all[0];
             point->SetResistance(1e31);
             point->SetChanged();
         },
         ENGNatnresistance},
        {"varel",
         onSquareP1({"varel", "  layer 1", "  top", "  polygon P1", "  resistance",
                     "  100 0 150 7.5 3 [V]", "  return"}),
         [] { return gui().arrays->Varels().ResistanceVAs().all[0]; },
         {100, 0},
         [] {
             auto* varel = dynamic_cast<QVRes_c*>(gui().arrays->Varels().ResistanceVAs().all[0]);
             varel->SetResistance(1e31);
             varel->SetChanged();
         },
         ENGNqvcountres},
        {"area element",
         {"arel", "  layer 1", "  top", "  resistance", "  1400 200", "  1900 200", "  1900 700",
          "  1400 700", "  100 2 3 [A]", "  return"},
         [] { return gui().arrays->Varels().ResistanceVAs().all[0]; },
         {1650, 450},
         [] {
             auto* element = dynamic_cast<QVRes_c*>(gui().arrays->Varels().ResistanceVAs().all[0]);
             element->SetResistance(1e31);
             element->SetChanged();
         },
         ENGNarnresistance},
        {"string",
         {"string", "open", "input ABC", "cu", "-400 -600", "0 -450", "400 -600", "return",
          "return", "curel", "layer 1", "string ABC", "head", "boundary condition", "0 -450 2 1",
          "return", "return"},
         [] { return gui().arrays->Curvilinear().GetCurviString(0); },
         {0, -450},
         [] {
             CU_c* point = headPoint();
             std::array<double, kMaxCuValues> fields{};
             for (int i = 0; i < kMaxCuValues; ++i) fields[std::size_t(i)] = point->Value(i);
             fields[0] = 1e20;
             point->EditDialogFields(point->GetPosition(), point->GetLabel(), point->GetWidth(),
                                     fields);
             ASSERT_TRUE(point->PressDialogOk());
         },
         [] {
             int count = 0;
             ENGNstsendnumstr(&count);
             return count;
         }},
    };
    for (const RefusedFamily& family : families) {
        SCOPED_TRACE(family.name);
        typeAsFile({"reset", "yes"});
        showWorld();
        typeAsFile(kOneLayer);
        typeAsFile(family.model);
        ASSERT_EQ(family.engineCount(), 1);
        const Capture taken = capturedFrame();
        ASSERT_EQ(taken.width, 800);
        EXPECT_EQ(errorPixelsAt(taken, family.place), 0);
        EXPECT_GT(taken.drawnPixels(pixelOf(family.place).first - 10,
                                    pixelOf(family.place).second - 10, 21, 21),
                  0);

        family.refuse();
        frames(3);
        ASSERT_THAT(gui().view->PendingMessageNames(), ::testing::Contains("Error"));
        dismissMessages();
        ASSERT_TRUE(gui().arrays->IsRefusedByEngine(family.object()));
        EXPECT_EQ(family.engineCount(), 0);
        EXPECT_GE(errorPixelsAt(capturedFrame(), family.place), 4);
    }
}

// The report's steps: a model with a reference point at (-1600, 1400); the edit tool on the point,
// "1e20" typed as its head, "OK", and "OK" on the engine's "Error". The point is drawn in the error
// colour and stays so: a click of the add tool on its layer says the layer has its point (and ends
// nothing), and a point typed for layer 2 reads the engine's points back without taking it away;
// the head 40 typed in its dialog, found at its old place, mends it: the engine holds it, the
// saved file has it, and it is drawn in the reference points' own colour again.
TEST_F(RefusedDrawingTest, ARefusedReferencePointStaysDrawnUntilItsDialogMendsIt) {
    typeAsFile({"aquifer", "perm 10", "thic 20", "base 0", "layer 2", "perm 10", "thic 10",
                "base -30", "return", "reference", "layer 1", "-1600 1400 40", "return"});
    ASSERT_TRUE(engineHasReferencePoint(1));
    ASSERT_FALSE(engineHasReferencePoint(2));
    const auto editHead = [this](const char* head) {
        select("E");
        clickAt(pixelOf(kReferencePlace));
        eventFrames(3);
        ASSERT_TRUE(typeInto("Reference Point", "Reference Head", head));
        ASSERT_TRUE(clickItem("Reference Point", "OK"));
        frames(3);
    };

    editHead("1e20");
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                ::testing::Contains(HasSubstr("stays on the map in the error colour")));
    dismissMessages();
    ReferencePoint* point = referencePoint(1);
    ASSERT_TRUE(gui().arrays->IsRefusedByEngine(point));
    EXPECT_FALSE(engineHasReferencePoint(1));
    EXPECT_GE(errorPixelsAt(capturedFrame(), kReferencePlace), 4);
    EXPECT_THAT(savedAndRead("refused.dat"), Not(HasSubstr("-1600")));

    select("+RF");
    clickAt(pixelOf({1500, -1000}));
    frames(3);
    EXPECT_THAT(
        gui().view->PendingMessageTexts(),
        ::testing::ElementsAre(HasSubstr("Only one reference point can be added per layer")));
    dismissMessages();
    EXPECT_EQ(referencePoint(1), point);
    EXPECT_EQ(point->GetPosition(), kReferencePlace);

    typeAsFile({"reference", "layer 2", "500 500 30", "return", "layer 1"});
    ASSERT_TRUE(engineHasReferencePoint(2));
    ASSERT_EQ(gui().view->Values()->Layer(), 1);
    EXPECT_EQ(referencePoint(1), point);
    EXPECT_EQ(point->GetPosition(), kReferencePlace);
    EXPECT_TRUE(gui().arrays->IsRefusedByEngine(point));
    EXPECT_GE(errorPixelsAt(capturedFrame(), kReferencePlace), 4);

    waitOutDoubleClick();
    editHead("40");
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_FALSE(gui().arrays->IsRefusedByEngine(point));
    EXPECT_TRUE(engineHasReferencePoint(1));
    EXPECT_THAT(savedAndRead("mended.dat"), HasSubstr("-1600"));
    EXPECT_EQ(errorPixelsAt(capturedFrame(), kReferencePlace), 0);
}

// A point typed for the refused point's layer replaces it: the engine's point is the layer's.
TEST_F(RefusedDrawingTest, AReferencePointTypedForTheLayerReplacesTheRefusedOne) {
    typeAsFile(kOneLayer);
    typeAsFile({"reference", "-1600 1400 40", "return"});
    referencePoint(1)->SetReferenceHead(1e20);
    referencePoint(1)->SetChanged();
    frames(3);
    dismissMessages();
    ASSERT_TRUE(gui().arrays->IsRefusedByEngine(referencePoint(1)));

    typeAsFile({"reference", "-500 700 35", "return"});
    ASSERT_TRUE(engineHasReferencePoint(1));
    EXPECT_FALSE(gui().arrays->IsRefusedByEngine(referencePoint(1)));
    EXPECT_EQ(gui().arrays->IsInErrorSet(referencePoint(1)), 0);
    EXPECT_EQ(referencePoint(1)->GetPosition(), Z(-500, 700));
    EXPECT_DOUBLE_EQ(referencePoint(1)->GetReferenceHead(), 35.0);
    EXPECT_EQ(errorPixelsAt(capturedFrame(), kReferencePlace), 0);
}

}  // namespace
}  // namespace aem::test
