// An object the engine refused, under each tool that drags: a click on it (the button released
// where it went down) moves nothing and changes nothing, so it stays refused, drawn in the error
// colour, out of the engine and out of the saved file, which the headless driver reads without a
// refusal; a real drag asks the engine again, which refuses it again; an edit the engine takes
// brings it back into the model and the file. The mouse's events go through SDL's queue as a
// hand gives them; the engine's state is read back after each step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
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
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"
#include "gui/tools/tool.h"
#include "tests/gui/families/model_file_fixture.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Z = std::complex<double>;
using ::testing::HasSubstr;
using ::testing::Not;

// A string of one element with a head point on it.
const std::vector<std::string> kHeadString = {
    "string",     "open",   "input ABC", "cu",      "-400 -600",  "0 -450", "400 -600",
    "return",     "return", "curel",     "layer 1", "string ABC", "head",   "boundary condition",
    "0 -450 2 1", "return", "return"};

CurviString_c* headString() {
    return gui().arrays->Curvilinear().GetCurviString(0);
}

CU_c* headPoint() {
    return headString()->GetElement(0)->GetStringData(0);
}

// The head point's dialog given the head, with "OK".
void setPointHead(double head) {
    CU_c* point = headPoint();
    std::array<double, kMaxCuValues> fields{};
    for (int i = 0; i < kMaxCuValues; ++i) fields[std::size_t(i)] = point->Value(i);
    fields[0] = head;
    point->EditDialogFields(point->GetPosition(), point->GetLabel(), point->GetWidth(), fields);
    ASSERT_TRUE(point->PressDialogOk());
}

int engineStrings() {
    int count = 0;
    ENGNstsendnumstr(&count);
    return count;
}

PolyAquifer_c* inhomogeneity() {
    return gui().arrays->Aquifers().GetPolyAquifer(0);
}

void setPermeability(double value) {
    inhomogeneity()->SetPermeability(value);
    inhomogeneity()->SetChanged();
}

struct RefusedCase {
    const char* tool;
    std::vector<std::string> model;        // typed lines that build the object
    std::function<AEMObject_c*()> object;  // what the engine refuses
    std::function<Z()> place;              // where the tool picks it
    std::function<void(bool)> edit;        // a value the engine refuses (true), or one it takes
    std::function<int()> engineCount;      // how many of the object's kind the engine holds
    const char* written;                   // a text of the object's lines in a saved file
    Z dragTo;                              // a real drag from the place ends here
};

const RefusedCase kRefusedCases[] = {
    {"WL",
     {"well", "head", "-1000 0 12 0.5 [H1]", "return"},
     [] { return gui().arrays->Wells().HeadWells().all[0]; },
     [] { return gui().arrays->Wells().HeadWells().all[0]->GetPosition(); },
     [](bool refused) {
         HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];
         well->SetHead(refused ? 1e20 : 12.0);
         well->SetChanged();
     },
     ENGNwlnhead,
     "[H1]",
     Z(-700, 300)},
    {"RF",
     {"reference", "-1500 1200 40", "return"},
     [] { return gui().arrays->ReferencePoints().GetReferencePointOfLayer(1); },
     [] { return gui().arrays->ReferencePoints().GetReferencePointOfLayer(1)->GetPosition(); },
     [](bool refused) {
         ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
         point->SetReferenceHead(refused ? 1e20 : 40.0);
         point->SetChanged();
     },
     [] {
         int layer = 1;
         return ENGNLfRfSet(&layer) ? 1 : 0;
     },
     "reference\n",
     Z(-1200, 900)},
    {"AQ", onSquareP1({"aquifer", "poly P1", "perm 100 -300 5", "return"}),
     [] { return inhomogeneity(); }, [] { return inhomogeneity()->GetPosition(); },
     [](bool refused) { setPermeability(refused ? 1e31 : 5.0); }, ENGNaqnpoints,
     "polygon P1\n    perm ", Z(300, 200)},
    {"AT",
     onSquareP1({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5",
                 "50 50 100 [R]", "return"}),
     [] { return gui().arrays->Aquitards().ResistanceATs().all[0]; },
     [] { return gui().arrays->Aquitards().ResistanceATs().all[0]->GetPosition(); },
     [](bool refused) {
         ATRes_c* point = gui().arrays->Aquitards().ResistanceATs().all[0];
         point->SetResistance(refused ? 1e31 : 100.0);
         point->SetChanged();
     },
     ENGNatnresistance, "[R]", Z(400, -300)},
    {"VA",
     onSquareP1({"varel", "  layer 1", "  top", "  polygon P1", "  resistance",
                 "  100 0 150 7.5 3 [V]", "  return"}),
     [] { return gui().arrays->Varels().ResistanceVAs().all[0]; },
     [] { return gui().arrays->Varels().ResistanceVAs().all[0]->GetPosition(); },
     [](bool refused) {
         auto* varel = dynamic_cast<QVRes_c*>(gui().arrays->Varels().ResistanceVAs().all[0]);
         varel->SetResistance(refused ? 1e31 : 7.5);
         varel->SetChanged();
     },
     ENGNqvcountres, "[V]", Z(-300, 400)},
    {"S", kHeadString, [] { return headString(); },
     [] { return headString()->GetElement(0)->GetNode1(); },
     [](bool refused) { setPointHead(refused ? 1e20 : 2.0); }, engineStrings, "ABC", Z(-600, -800)},
    {"SD", kHeadString, [] { return headString(); }, [] { return headPoint()->GetPosition(); },
     [](bool refused) { setPointHead(refused ? 1e20 : 2.0); }, engineStrings, "ABC", Z(200, -600)},
    // The polygon's node under the "P" tool: the inhomogeneity on the polygon is the object the
    // engine refused.
    {"P", onSquareP1({"aquifer", "poly P1", "perm 100 -300 5", "return"}),
     [] { return inhomogeneity(); }, [] { return Z(-1000, -1000); },
     [](bool refused) { setPermeability(refused ? 1e31 : 5.0); }, ENGNaqnpoints,
     "polygon P1\n    perm ", Z(-1200, -1300)},
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.tool;
}

class RefusedDragTest : public ToolCanvasTest, public ::testing::WithParamInterface<RefusedCase> {
  protected:
    ImVec2 at(Z z) const {
        const auto [x, y] = pixelOf(z);
        return ImVec2(float(x), float(y));
    }
    // The object is in error because the engine refused it, the engine holds none of its kind
    // and the saved file leaves it out.
    void expectRefused(const char* step) {
        SCOPED_TRACE(step);
        const RefusedCase& c = GetParam();
        AEMObject_c* object = c.object();
        EXPECT_EQ(gui().arrays->IsInErrorSet(object), 1);
        EXPECT_TRUE(gui().arrays->IsRefusedByEngine(object));
        EXPECT_EQ(c.engineCount(), 0);
        EXPECT_THAT(savedAndRead("refused.dat"), Not(HasSubstr(c.written)));
    }
};

TEST_P(RefusedDragTest, ARefusedObjectStaysRefusedUntilTheEngineTakesIt) {
    const RefusedCase& c = GetParam();
    typeAsFile(
        {"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "-3000 0 40", "return"});
    typeAsFile(c.model);
    ASSERT_EQ(c.engineCount(), 1);
    ASSERT_THAT(savedAndRead("taken.dat"), HasSubstr(c.written));

    c.edit(true);
    frames(3);
    ASSERT_THAT(gui().view->PendingMessageNames(), ::testing::Contains("Error"));
    dismissMessages();
    expectRefused("refused by the engine");

    select(c.tool);
    gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
    gui().view->CloseAllWindows();
    frames(2);
    const Z place = c.place();
    clickAt(pixelOf(place));
    frames(3);
    EXPECT_EQ(c.place(), place) << "a click moves nothing";
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    expectRefused("clicked");

    waitOutDoubleClick();
    dragThrough(at(place), {at((place + c.dragTo) * 0.5), at(c.dragTo)});
    frames(3);
    if (!gui().view->PendingMessageNames().empty()) dismissMessages();
    expectRefused("dragged");

    // An edit the engine takes, made as a dialog's "OK" makes it: the object leaves the error
    // set and the push hands it to the engine, which takes it.
    c.object()->ClearError();
    c.edit(false);
    frames(3);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(gui().arrays->IsInErrorSet(c.object()), 0);
    EXPECT_FALSE(gui().arrays->IsRefusedByEngine(c.object()));
    EXPECT_EQ(c.engineCount(), 1);
    EXPECT_THAT(savedAndRead("mended.dat"), HasSubstr(c.written));
}

INSTANTIATE_TEST_SUITE_P(EveryDragTool, RefusedDragTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace aem::test
