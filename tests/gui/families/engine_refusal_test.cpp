// Objects the engine refuses when the window hands them over: the engine's message shows in an
// "Error" message naming the object, the object goes into the error set (drawn in the error
// colour, left out of the model until an edit takes it out) and Save leaves it out, so that the
// map, the engine and the saved file agree. The model is typed in the console first; the engine's
// state is read back after every edit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "engine/elements/well/well_record.h"
#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/density/density_objects.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Z = std::complex<double>;
using ::testing::Contains;
using ::testing::HasSubstr;

class EngineRefusalTest : public ToolCanvasTest {
  protected:
    // Command lines the engine reads as from a file the console's "switch" names.
    void type(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        TempDir::write("typed.dat", text + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        frames(2);
    }
    // The number after the colon of the engine's CHECK summary line that holds the text; 0 when
    // the summary (its first line holds "MAXIMUM") has no such line, -1 without a summary.
    int engineSummaryCount(const char* module, const std::string& text) {
        int count = -1;
        for (const std::string& line :
             engineReplies({"check", module, "summary", "return", "return"})) {
            if (line.find("MAXIMUM") != std::string::npos && count < 0) count = 0;
            if (line.find(text) != std::string::npos) {
                count = std::stoi(line.substr(line.find(':') + 1));
            }
        }
        return count;
    }
    std::string pendingErrorText() const {
        std::string text;
        for (const std::string& message : gui().view->PendingMessageTexts()) text += message + "\n";
        return text;
    }
    static void dismissMessages() {
        while (!gui().view->PendingMessageTexts().empty()) {
            for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
            const ImGuiWindow* popup = ImGui::FindWindowByName("Error");
            ASSERT_NE(popup, nullptr);
            const ImGuiStyle& style = ImGui::GetStyle();
            ViewTest::clickAt(ImVec2(popup->Pos.x + style.WindowPadding.x + 4.0f,
                                     popup->Pos.y + popup->Size.y - style.WindowPadding.y -
                                         0.5f * ImGui::GetFrameHeight()));
            for (int i = 0; i < 2; ++i) gui().view->Renderer().drawFrame();
        }
    }
    static std::string saved(const char* file) {
        EXPECT_TRUE(gui().arrays->WriteModelFile(file).ok);
        return TempDir::read(file);
    }
    void oneLayer() {
        type({"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "-3000 0 40",
              "return"});
    }
};

// A given well whose strength is set beyond what the engine takes (1e16, past 1e15) through its
// dialog: the engine's message shows, the well is drawn in error and the engine has none (its
// CHECK says so), the saved file leaves it out; a strength the engine takes brings it back.
TEST_F(EngineRefusalTest, AWellTheEngineRefusesStaysOutOfTheModelAndTheFileUntilMended) {
    oneLayer();
    type({"well", "given", "100 200 50 0.3 [W1]", "return"});
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
    ASSERT_EQ(engineSummaryCount("well", "WITH GIVEN STRENGTH"), 1);
    GivenWell_c* well = gui().arrays->Wells().GivenWells().all[0];

    select("E");
    clickAt(pixelOf({100.0, 200.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    well->EditDialogFields({100.0, 200.0}, "W1", 0.3f, 1e16f);
    well->PressDialogOk();
    frames(3);
    EXPECT_THAT(gui().view->PendingMessageNames(), Contains("Error"));
    EXPECT_THAT(pendingErrorText(), HasSubstr("Given Well [W1] at (100, 200):"));
    EXPECT_THAT(pendingErrorText(), HasSubstr("+++OUT OF RANGE: "));
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
    EXPECT_EQ(engineSummaryCount("well", "WITH GIVEN STRENGTH"), 0);
    const std::string file = saved("refused.dat");
    EXPECT_THAT(file, ::testing::Not(HasSubstr("[W1]")));
    EXPECT_TRUE(
        consoleHas("1 objects the engine refused (drawn in the error colour) were not "
                   "written to the file 'refused.dat'"));
    dismissMessages();

    // A typed command reads the wells back: the refused one stays, in error, out of the engine.
    type({"well", "given", "-500 0 20 0.3 [W2]", "return"});
    ASSERT_EQ(gui().arrays->Wells().GivenWells().all.count, 2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
    EXPECT_EQ(engineSummaryCount("well", "WITH GIVEN STRENGTH"), 1);

    clickAt(pixelOf({100.0, 200.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    well->EditDialogFields({100.0, 200.0}, "W1", 0.3f, 75.0f);
    well->PressDialogOk();
    frames(3);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 0);
    EXPECT_EQ(engineSummaryCount("well", "WITH GIVEN STRENGTH"), 2);
    EXPECT_THAT(saved("mended.dat"), HasSubstr("[W1]"));
}

// The model's only head well, given a head the engine refuses (1e16, past its bound of 1e15) in
// its dialog: Save through the Project menu writes no "well" block at all (none with a layer and
// kind line and no well) and reports that it wrote no head well.
TEST_F(EngineRefusalTest, ARefusedOnlyHeadWellLeavesNoEmptyBlockInTheFile) {
    oneLayer();
    type({"well", "head", "100 200 40 0.3 [H1]", "return"});
    ASSERT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    HeadWell_c* well = gui().arrays->Wells().HeadWells().all[0];

    select("E");
    clickAt(pixelOf({100.0, 200.0}));
    eventFrames(3);
    ASSERT_TRUE(typeInto("Head-Specified Well", "Head", "1e16"));
    ASSERT_TRUE(clickItem("Head-Specified Well", "OK"));
    frames(3);
    EXPECT_THAT(pendingErrorText(), HasSubstr("+++OUT OF RANGE: "));
    ASSERT_EQ(gui().arrays->IsInErrorSet(well), 1);
    dismissMessages();

    ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
    ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", "refused.dat"));
    ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
    frames(2);
    const std::vector<std::string> lines = fileLines("refused.dat");
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines, ::testing::Not(Contains("well")));
    EXPECT_THAT(lines, ::testing::Not(Contains("  head")));
    EXPECT_TRUE(consoleHas("Wrote 0 Head Specified Wells to the file '"));
}

// Every family the window pushes: an object the engine refuses (moved past the coordinate bound
// of 1e9, or a value out of range) is named in the "Error" message with the engine's reason,
// goes into the error set, is not in the engine and is not written.
TEST_F(EngineRefusalTest, EveryFamilyKeepsWhatTheEngineRefusesOutOfTheModelAndTheFile) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::function<AEMObject_c*()> object;
        std::function<void(AEMObject_c*)> spoil;
        std::function<int()> engineCount;
        const char* reason;
        const char* written;  // a text of the object's script lines
    };
    const auto moveFar = [](AEMObject_c* o) {
        dynamic_cast<Point_c*>(o)->Move({2e9, 0.0});
        o->SetChanged();
    };
    const std::vector<std::string> square = {"polygon",   "input P1",   "-1000 -1000", "1000 -1000",
                                             "1000 1000", "-1000 1000", "return"};
    auto withSquare = [&](std::vector<std::string> lines) {
        lines.insert(lines.begin(), square.begin(), square.end());
        return lines;
    };
    const Case cases[] = {
        {"aquitard point",
         withSquare({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5",
                     "50 50 100 [R]", "return"}),
         [] { return gui().arrays->Aquitards().ResistanceATs().all[0]; }, moveFar,
         ENGNatnresistance, "COORDINATE", "[R]"},
        {"varel",
         withSquare({"varel", "  layer 1", "  top", "  polygon P1", "  resistance",
                     "  100 0 150 7.5 3 [V]", "  return"}),
         [] { return gui().arrays->Varels().ResistanceVAs().all[0]; }, moveFar, ENGNqvcountres,
         "COORDINATE", "[V]"},
        {"area element",
         {"arel", "  layer 1", "  top", "  resistance", "  1400 200", "  1900 200", "  1900 700",
          "  1400 700", "  100 2 3 [A]", "  return"},
         [] { return gui().arrays->Varels().ResistanceVAs().all[0]; },
         [](AEMObject_c* o) {
             dynamic_cast<QVRes_c*>(o)->SetResistance(1e31);
             o->SetChanged();
         },
         ENGNarnresistance,
         "RESISTANCE",
         "[A]"},
        {"inhomogeneity", square,
         [] {
             PolyAquifer_c* aquifer = gui().arrays->Aquifers().NewPolyAquifer();
             aquifer->PutPolygon(gui().arrays->Polygons().GetPolygon(0));
             aquifer->Move({10.0, 20.0});
             aquifer->SetPermeabilityGiven(1);
             aquifer->SetPermeability(5.0);
             aquifer->SetChanged();
             return aquifer;
         },
         [](AEMObject_c* o) {
             dynamic_cast<PolyAquifer_c*>(o)->SetPermeability(1e31);
             o->SetChanged();
         },
         ENGNaqnpoints, "CONDUCTIVITY", "    perm 10.000000 20.000000 "},
        {"reference point",
         {},
         [] { return gui().arrays->ReferencePoints().GetReferencePointOfLayer(1); },
         moveFar,
         [] {
             int layer = 1;
             return ENGNLfRfSet(&layer) ? 1 : 0;
         },
         "COORDINATE",
         "reference\n"},
        {"density point",
         {"vdens", "layer 1", "input", "100.125 -200.5 -10.25 1025.5", "return"},
         [] { return gui().arrays->DensityPoints().GetDensityPoint(0); },
         moveFar,
         ENGNvqnpoints,
         "COORDINATE",
         "1025.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type({"reset", "yes"});
        oneLayer();
        std::string text;
        for (const std::string& line : c.typed) text += line + "\n";
        TempDir::write("family.dat", text + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("family.dat");
        frames(2);
        AEMObject_c* object = c.object();
        frames(2);
        ASSERT_EQ(c.engineCount(), 1);
        ASSERT_THAT(saved("before.dat"), HasSubstr(c.written));

        c.spoil(object);
        frames(3);
        EXPECT_THAT(gui().view->PendingMessageNames(), Contains("Error"));
        EXPECT_THAT(pendingErrorText(), HasSubstr(std::string("+++OUT OF RANGE: A ") + c.reason));
        EXPECT_THAT(pendingErrorText(), HasSubstr(object->GetName()));
        EXPECT_EQ(gui().arrays->IsInErrorSet(object), 1);
        EXPECT_EQ(c.engineCount(), 0);
        EXPECT_THAT(saved("after.dat"), ::testing::Not(HasSubstr(c.written)));
        dismissMessages();
        // Nothing is refused again until the object is edited.
        gui().view->Values()->SetChanged(kind::kPolygon);
        frames(3);
        EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
        EXPECT_EQ(c.engineCount(), 0);
    }
}

// A transient well needs a storage coefficient above 0. One read from a solution file without it
// (a file written before it was needed: the engine's record is set so before the file is saved)
// is kept by the engine with its warning, and the window reads it back; handed to the engine
// again by the window's next push of the wells, it is refused with the engine's message, shown
// in an "Error" message that names it, goes into the error set and is left out of the file.
TEST_F(EngineRefusalTest, ATransientWellWithoutStorageIsRefusedWhenTheWindowHandsItBack) {
    oneLayer();
    type({"time 10", "well", "twel", "0 0 [T1]", "1000 0.3 0 0.002", "return"});
    ASSERT_EQ(ENGNwlntransient(), 1);
    zyfon::QvWl.sw[1] = 0.0;
    zyfon::QvWl.s4t[1] = 0.0;
    type({"save", "s", "old.sol", "reset", "yes", "read", "s", "old.sol"});
    EXPECT_TRUE(consoleHas("+++WARNING: A TRANSIENT WELL READ HAS NO STORAGE COEFFICIENT ABOVE 0"));
    ASSERT_EQ(ENGNwlntransient(), 1);
    ASSERT_EQ(gui().arrays->Wells().TheissWells().all.count, 1);
    TheissWell_c* well = gui().arrays->Wells().TheissWells().all[0];
    EXPECT_THAT(saved("before.dat"), HasSubstr("[T1]"));
    dismissMessages();

    gui().view->Values()->SetChanged(kind::kWell);
    frames(3);
    EXPECT_THAT(gui().view->PendingMessageNames(), Contains("Error"));
    EXPECT_THAT(pendingErrorText(), HasSubstr(well->GetName()));
    EXPECT_THAT(pendingErrorText(),
                HasSubstr("+++A TRANSIENT WELL NEEDS A STORAGE COEFFICIENT ABOVE 0; IT IS"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(well), 1);
    EXPECT_EQ(ENGNwlntransient(), 0);
    EXPECT_EQ(engineSummaryCount("well", "TIME DEPENDENT"), 0);
    EXPECT_THAT(saved("after.dat"), ::testing::Not(HasSubstr("[T1]")));
}

// A curvilinear string whose element has no length: the engine's string entry refuses the
// segment, the string goes into the error set and the engine holds no string at all (the
// elements of the string after it are not put on the wrong geometry); the other strings stay.
TEST_F(EngineRefusalTest, AStringWithASegmentWithoutLengthIsRefusedWhole) {
    oneLayer();
    const auto addString = [](double y, bool flat) {
        CurviString_c* s = gui().arrays->Curvilinear().NewCurviString();
        auto* e = new CurviElement_c(Z(0, y), &gui().arrays->Curvilinear().Host());
        e->SetPoints(Z(0, y), Z(50, y), Z(100, y), 1.0);
        s->AppendElement(e);
        auto* f = new CurviElement_c(Z(100, y), &gui().arrays->Curvilinear().Host());
        if (flat) {
            f->SetPoints(Z(100, y), Z(100, y), Z(100, y), 1.0);
        } else {
            f->SetPoints(Z(100, y), Z(150, y), Z(200, y), 1.0);
        }
        s->AppendElement(f);
        return s;
    };
    CurviString_c* flat = addString(0.0, true);
    CurviString_c* good = addString(500.0, false);
    gui().view->Values()->SetChanged(kind::kCurvilinear);
    frames(3);
    EXPECT_THAT(pendingErrorText(), HasSubstr("COINCIDES WITH ITS START"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(flat), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(good), 0);
    int geometries = 0;
    ENGNstsendnumstr(&geometries);
    EXPECT_EQ(geometries, 1);
    const std::vector<std::string> replies =
        engineReplies({"check", "string", "summary", "return", "return"});
    EXPECT_EQ(countAfter(replies, "NUMBER OF STRINGS ENTERED"), 1);
}

// An AREL polygon whose corners cross or lie on a line is refused with the reason, not with the
// text for a concave one.
TEST_F(EngineRefusalTest, AnArelPolygonIsRefusedWithItsOwnReason) {
    struct Case {
        const char* name;
        std::vector<Z> corners;
        const char* message;
    };
    const Case cases[] = {
        {"crossing",
         {{0, 0}, {100, 100}, {100, 0}, {0, 50}},
         "The sides of an AREL polygon may not cross or touch one another. Please adjust the "
         "polygon."},
        {"flat",
         {{0, 0}, {100, 0}, {200, 0}, {300, 0}},
         "The corners of an AREL polygon may not lie on one line: the polygon must enclose an "
         "area. Please adjust the polygon."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(c.corners.data(), 4, "AREL");
        Z centre;
        EXPECT_EQ(polygon->CheckArelConcavity(&centre, 1), 0);
        EXPECT_THAT(gui().view->PendingMessageTexts(), ::testing::ElementsAre(c.message));
        dismissMessages();
        gui().arrays->Polygons().DeletePolygon(polygon);
    }
}

}  // namespace
}  // namespace aem::test
