// The doublets and the density points in a started window: both come from the engine only. Typed
// in the console they appear as objects after the next frame, a push hands them back in their
// order, a read-back reuses the objects in place, the saved "doublet" and "vdens" blocks rebuild
// the same engine data in a fresh view, the orphan check puts doublets that lie on no
// inhomogeneity into the error set, and the polygon tools snap onto doublet ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/density/density_objects.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/doublet/doublet_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "tests/gui/played_session.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::Contains;

struct EngineDensityPoint {
    int layer = 0;
    std::complex<double> position;
    double density = 0.0;
    double elevation = 0.0;
    int flag = 0;
    auto tie() const { return std::tie(layer, position, density, elevation, flag); }
    bool operator==(const EngineDensityPoint& other) const { return tie() == other.tie(); }
};

std::vector<EngineDensityPoint> engineDensityPoints() {
    std::vector<EngineDensityPoint> points;
    for (int n = 1; n <= ENGNvqnpoints(); ++n) {
        EngineDensityPoint p;
        int i = n;
        ENGNvqgetpoint(&i, &p.layer, &p.position, &p.density, &p.elevation, &p.flag);
        points.push_back(p);
    }
    return points;
}

struct EngineDoublet {
    int layer = 0;
    std::complex<double> start;
    std::complex<double> end;
    int order = 0;
    int overspecification = 0;
    auto tie() const { return std::tie(layer, start, end, order, overspecification); }
    bool operator==(const EngineDoublet& other) const { return tie() == other.tie(); }
};

std::vector<EngineDoublet> engineDoublets() {
    std::vector<EngineDoublet> doublets;
    for (int n = 1; n <= ENGNdbcount(); ++n) {
        EngineDoublet d;
        int i = n;
        ENGNdbsend(&i, &d.layer, &d.start, &d.end, &d.order, &d.overspecification);
        doublets.push_back(d);
    }
    return doublets;
}

// The lines from the first line equal to the block's keyword to its "  return".
std::vector<std::string> doubletBlock(const std::vector<std::string>& lines,
                                      const std::string& keyword, const std::string& second) {
    return firstBlock(lines, {keyword, second});
}

class DoubletDensityTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ENGNvqclear();
        ENGNdbclear();
        startView();
    }
    void TearDown() override {
        const bool automatic = true;
        SetAutoDoublets(gui().values, &automatic);
        ViewTest::TearDown();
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
        gui().view->CloseAllWindows();
        frames(2);
    }
    // A fresh view over an engine without the model's polygons, aquifers, doublets and points.
    void restart() {
        type({"aquifer", "layer 1", "reset", "yes", "return"});
        ENGNbnclear();
        ENGNdbclear();
        ENGNvqclear();
        delete gui().view;
        gui().view = nullptr;
        startView();
    }
    static void type(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    }
    static void saveAs(const std::string& name) {
        const ScriptResult result = gui().arrays->WriteModelFile(name.c_str());
        ASSERT_TRUE(result.ok) << result.error;
    }
    // The square P1 (-300, -300)-(300, 300) with an inhomogeneity of layer 1, and doublets typed
    // with the inhomogeneities' own generation off: two on sides of P1, one (last) on nothing.
    void typeDoubletModel() {
        const bool automatic = false;
        SetAutoDoublets(gui().values, &automatic);
        const std::complex<double> nodes[] = {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}};
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, "P1");
        polygon->SetChanged();
        frames(2);
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().NewPolyAquifer();
        aquifer->PutPolygon(polygon);
        aquifer->Move({10.0, 20.0});
        aquifer->SetPermeabilityGiven(1);
        aquifer->SetPermeability(5.0);
        aquifer->SetChanged();
        frames(2);
        type({"doublet", "layer 1", "order 6", "controlpoints 24", "element", "-300 -300",
              "300 -300", "element", "300 -300", "300 300", "element", "1000.5 1000.25",
              "1200 1000", "return"});
        frames(1);
    }
};

// Typed points appear after the next frame with the engine's values; the saved "vdens" block
// lists them as x, y, elevation and density to the digits that read back exactly, and opened in a
// fresh view the script gives the same engine points and the same script again.
TEST_F(DoubletDensityTest, DensityPointsRoundTripThroughASavedModel) {
    type({"vdens", "layer 1", "input", "100.125 -200.5 -10.25 1025.5", "0.1 0.7 -3.3 1001.1",
          "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 2);
    const Density_c* first = gui().arrays->DensityPoints().GetDensityPoint(0);
    EXPECT_EQ(first->GetPosition(), std::complex<double>(100.125, -200.5));
    EXPECT_EQ(first->GetElevation(), -10.25);
    EXPECT_EQ(first->GetDensity(), 1025.5);
    EXPECT_EQ(first->GetLayer(), 1);
    EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(1)->GetPosition(),
              std::complex<double>(0.1, 0.7));
    const std::vector<EngineDensityPoint> saved = engineDensityPoints();
    ASSERT_EQ(saved.size(), 2u);

    saveAs("first.dat");
    const std::vector<std::string> lines = fileLines("first.dat");
    EXPECT_THAT(doubletBlock(lines, "vdens", "  layer 1"),
                ::testing::ElementsAre(
                    "vdens", "  layer 1", "  input",
                    "  1.0012500000e+02 -2.0050000000e+02 -10.250000 1025.500000",
                    "  1.0000000000e-01 7.0000000000e-01 -3.300000 1001.100000", "  return"))
        << TempDir::read("first.dat");
    EXPECT_THAT(consoleLines(), Contains("Wrote 2 density points the file 'first.dat'"));

    restart();
    EXPECT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 0);
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(engineDensityPoints(), saved);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 2);
    EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(1)->GetElevation(), -3.3);
    saveAs("second.dat");
    expectSameScript(fileLines("second.dat"), lines);
}

// A push hands the points of a layer to the engine in their order, so that reading them back
// keeps the array's order however often the two alternate. A read-back of fewer points reuses the
// first objects in place and deletes the rest; a model without points has no "vdens" lines at all.
TEST_F(DoubletDensityTest, DensityPushKeepsTheOrderAndReadBackReuses) {
    type({"vdens", "layer 1", "input", "1 1 0 1010", "2 2 0 1020", "3 3 0 1030", "4 4 0 1040",
          "5 5 0 1050", "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 5);
    Density_c* kept[3] = {gui().arrays->DensityPoints().GetDensityPoint(0),
                          gui().arrays->DensityPoints().GetDensityPoint(1),
                          gui().arrays->DensityPoints().GetDensityPoint(2)};
    kept[0]->SetChanged();
    frames(1);
    EXPECT_EQ(gui().view->Values()->VqChanged(), 0);
    std::vector<EngineDensityPoint> pushed = engineDensityPoints();
    ASSERT_EQ(pushed.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pushed[i].density, 1010.0 + 10.0 * i) << i;
    for (int cycle = 0; cycle < 2; ++cycle) {
        int raised = 1;
        ENGNvqsetsync(&raised);
        frames(1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(i)->GetDensity(),
                      1010.0 + 10.0 * i)
                << i;
        }
        gui().arrays->DensityPoints().GetDensityPoint(0)->SetChanged();
        frames(1);
        EXPECT_EQ(engineDensityPoints(), pushed) << cycle;
    }

    ENGNvqclear();
    type({"vdens", "layer 1", "input", "7 7 1 1001", "8 8 2 1002", "9 9 3 1003", "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(i), kept[i]);
        EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(i)->GetDensity(), 1001.0 + i);
    }

    ENGNvqclear();
    type({"vdens", "layer 1", "input", "return"});
    frames(1);
    EXPECT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 0);
    saveAs("none.dat");
    const std::vector<std::string> lines = fileLines("none.dat");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "vdens"), 0) << TempDir::read("none.dat");
}

// A push from the window keeps each layer's scale and delta, which the engine's clear of its
// points would reset: deleting one point leaves the saved settings as they were.
TEST_F(DoubletDensityTest, APushKeepsTheLayersDensitySettings) {
    type({"vdens", "layer 1", "hscale 50", "delta 2", "input", "1 1 0 1010", "2 2 0 1020",
          "3 3 0 1030", "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 3);
    auto settingsLines = [](const std::string& file) {
        std::vector<std::string> found;
        for (const std::string& line : fileLines(file)) {
            if (line.rfind("  hscale", 0) == 0 || line.rfind("  delta", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    };
    saveAs("before.dat");
    const std::vector<std::string> before = settingsLines("before.dat");
    ASSERT_EQ(before.size(), 2u) << TempDir::read("before.dat");
    EXPECT_NE(before[0].find("5.00000E+01"), std::string::npos) << before[0];
    gui().arrays->DensityPoints().GetDensityPoint(1)->ToggleSelected();
    gui().arrays->DensityPoints().DeleteSelectedDensityPoints();
    frames(2);
    EXPECT_EQ(ENGNvqnpoints(), 2);
    saveAs("after.dat");
    EXPECT_EQ(settingsLines("after.dat"), before);
}

// The engine asks for pushes line by line while it reads input; those pushes show no messages of
// the checks before them: an orphan doublet is reported by the frame's push only.
TEST_F(DoubletDensityTest, PushesTheEngineAsksForReportNothing) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    frames(2);
    auto orphanMessages = [] {
        const std::vector<std::string> texts = gui().view->PendingMessageTexts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
            return text.find("doublet elements are not on any aquifer") != std::string::npos ||
                   text.find("more messages") != std::string::npos;
        });
    };
    const auto before = orphanMessages();
    type({"vdens", "layer 1", "input", "1 1 0 1010", "2 2 0 1020", "3 3 0 1030", "4 4 0 1040",
          "return"});
    frames(2);
    EXPECT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 4);
    EXPECT_LE(orphanMessages() - before, 1)
        << ::testing::PrintToString(gui().view->PendingMessageTexts());
}

// Doublets typed in the console appear after the next frame; the one that lies on no
// inhomogeneity is an orphan: the check puts it (only it) into the error set, says so, and the
// push leaves it out of the engine while the front end keeps it.
TEST_F(DoubletDensityTest, TheOrphanCheckMarksAndReportsDoubletsOnNoInhomogeneity) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    const Doublet_c* orphan = gui().arrays->Doublets().GetDoublet(2);
    EXPECT_EQ(orphan->GetStart(), std::complex<double>(1000.5, 1000.25));
    EXPECT_EQ(orphan->GetEnd(), std::complex<double>(1200.0, 1000.0));
    EXPECT_EQ(orphan->GetOrder(), 6);
    EXPECT_EQ(orphan->GetOverspecification(), 4);

    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(1), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(orphan), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(gui().arrays->Doublets().GetDoublet(0)), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(gui().arrays->Doublets().GetDoublet(1)), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("1 doublet elements are not on any aquifer polygons.\n\nOrphaned "
                         "doublets are shown in red."));

    gui().arrays->Doublets().GetDoublet(0)->SetChanged();
    frames(1);
    EXPECT_EQ(gui().view->Values()->DbChanged(), 0);
    const std::vector<EngineDoublet> pushed = engineDoublets();
    ASSERT_EQ(pushed.size(), 2u);
    for (const EngineDoublet& d : pushed) EXPECT_NE(d.start, orphan->GetStart());
    EXPECT_EQ(gui().arrays->Doublets().NumDoublets(), 3);

    // A doublet whose ends lie on two different inhomogeneity polygons lies on none; an
    // inhomogeneity of another layer adopts none.
    const std::complex<double> nodes[] = {{900, 900}, {1100, 900}, {1100, 1100}, {900, 1100}};
    Polygon_c* near = gui().arrays->Polygons().NewPolygon(nodes, 4, "P2");
    PolyAquifer_c* other = gui().arrays->Aquifers().NewPolyAquifer();
    other->PutPolygon(near);
    other->SetLayer(2);
    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(0), 1);
    other->SetLayer(1);
    // The first end (1000.5, 1000.25) lies inside P2, not on it; move P2 so that its side
    // carries the first end only.
    const std::complex<double> moved[] = {
        {1000.5, 1000.25}, {1100, 1000.25}, {1100, 1100}, {1000.5, 1100}};
    Polygon_c* onFirstEnd = gui().arrays->Polygons().NewPolygon(moved, 4, "P3");
    other->PutPolygon(onFirstEnd);
    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(0), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(orphan), 1);
}

// With the inhomogeneities generating their doublets the engine owns them: a push with the flag
// raised calls no engine routine and lowers the flag, the orphan check finds nothing, and no
// "doublet" block is written.
TEST_F(DoubletDensityTest, AutomaticDoubletsAreNeitherPushedCheckedNorWritten) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    const bool automatic = true;
    SetAutoDoublets(gui().values, &automatic);
    frames(2);
    const std::vector<EngineDoublet> before = engineDoublets();
    if (gui().arrays->Doublets().NumDoublets() > 0)
        gui().arrays->Doublets().GetDoublet(0)->SetChanged();
    gui().view->Values()->SetChanged(kind::kDoublet);
    gui().arrays->Doublets().PutDoublets();
    EXPECT_EQ(gui().view->Values()->DbChanged(), 0);
    EXPECT_EQ(engineDoublets(), before);
    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(1), 0);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    saveAs("auto.dat");
    const std::vector<std::string> lines = fileLines("auto.dat");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "doublet"), 0) << TempDir::read("auto.dat");
}

// The "doublet" block gives the first doublet's order, overspecification (from an
// overspecification of 1, so that the engine's menu neither refuses nor corrects an order) and
// control points, which the menu carries to the next doublet, and both ends of each to the digits
// that read back exactly; opened in a fresh view it rebuilds the same engine doublets and the
// same script. A push of [A, B] hands A to the engine first, and reading back yields [A, B].
TEST_F(DoubletDensityTest, DoubletsRoundTripAndAPushKeepsTheirOrder) {
    typeDoubletModel();
    // The layer's own properties: a script that leaves them out leaves the layer undefined, and
    // the inhomogeneity's block would give it the engine's defaults when it is read.
    type({"aquifer", "layer 1", "perm 10", "thic 20", "base 0", "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    gui().arrays->Doublets().DeleteDoublet(gui().arrays->Doublets().GetDoublet(2));
    frames(1);
    ASSERT_EQ(ENGNdbcount(), 2);
    const std::vector<EngineDoublet> saved = engineDoublets();
    EXPECT_EQ(saved[0].start, std::complex<double>(-300, -300));
    EXPECT_EQ(saved[1].start, std::complex<double>(300, -300));
    int raised = 1;
    ENGNdbsetsync(&raised);
    frames(1);
    EXPECT_EQ(gui().arrays->Doublets().GetDoublet(0)->GetStart(), std::complex<double>(-300, -300));
    EXPECT_EQ(gui().arrays->Doublets().GetDoublet(1)->GetEnd(), std::complex<double>(300, 300));

    saveAs("first.dat");
    const std::vector<std::string> lines = fileLines("first.dat");
    EXPECT_THAT(
        doubletBlock(lines, "doublet", "  layer 1"),
        ::testing::ElementsAre("doublet", "  layer 1", "  overspec 1", "  order 6", "  overspec 4",
                               "  controlpoints 24", "  element",
                               "    -3.000000000000000e+02 -3.000000000000000e+02",
                               "    3.000000000000000e+02 -3.000000000000000e+02", "  element",
                               "    3.000000000000000e+02 -3.000000000000000e+02",
                               "    3.000000000000000e+02 3.000000000000000e+02", "  return"))
        << TempDir::read("first.dat");
    EXPECT_THAT(consoleLines(), Contains("Wrote 2 doublets the file 'first.dat'"));

    restart();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_FALSE(IsAutoDoublets());
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 2);
    EXPECT_EQ(engineDoublets(), saved);
    saveAs("second.dat");
    expectSameScript(fileLines("second.dat"), lines);
}

// Doublets of other orders and overspecifications than the doublet before them, in a session
// whose DOUBLET menu was given control points (it then corrects every change of the three with a
// message): the saved model gives each doublet its own order and overspecification back.
TEST_F(DoubletDensityTest, DoubletsOfOtherOrdersReadBackWithTheirOwn) {
    typeDoubletModel();
    type({"doublet", "layer 1", "order 3", "overspec 5", "controlpoints 15", "element", "-300 300",
          "-300 -300", "order 5", "overspec 2", "controlpoints 10", "element", "300 300",
          "-300 300", "return"});
    frames(1);
    const std::vector<EngineDoublet> saved = engineDoublets();
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(std::make_pair(saved[3].order, saved[3].overspecification), std::make_pair(3, 5));
    EXPECT_EQ(std::make_pair(saved[4].order, saved[4].overspecification), std::make_pair(5, 2));
    saveAs("orders.dat");

    restart();
    gui().view->OpenModelFile("orders.dat");
    frames(3);
    EXPECT_EQ(engineDoublets(), saved);
    // The menu's values live on in the process: the next test gets those of its doublets.
    type({"doublet", "order 6", "overspec 4", "controlpoints 24", "return"});
}

// A point placed near a doublet end lands on it exactly, through the container's snapping and
// through a click of the new-polygon tool; a selected doublet's end is taken before another's.
TEST_F(DoubletDensityTest, PolygonToolsSnapOntoDoubletEnds) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    Doublet_c* free = gui().arrays->Doublets().GetDoublet(2);
    std::complex<double> point{1003.0, 997.0};
    EXPECT_EQ(gui().arrays->Polygons().SnapToPolygonGeometry(&point, 10.0), 1);
    EXPECT_EQ(point, free->GetStart());
    point = {1199.0, 1004.0};
    EXPECT_EQ(gui().arrays->Doublets().SnapToDoubletEnds(&point, 10.0), 1);
    EXPECT_EQ(point, free->GetEnd());
    point = {500.0, 500.0};
    EXPECT_EQ(gui().arrays->Polygons().SnapToPolygonGeometry(&point, 10.0), 0);
    EXPECT_EQ(point, std::complex<double>(500.0, 500.0));

    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+P"));
    frames(1);
    const std::complex<double> target = free->GetStart();
    const ImVec2 at(float((target.real() - wx1_) / upp_) + 1.0f,
                    float((wy2_ - target.imag()) / upp_) - 1.0f);
    clickAt(at);
    const int slot = gui().arrays->Polygons().NumPolygons();
    ASSERT_NE(gui().arrays->Polygons().GetPolygon(slot), nullptr);
    ASSERT_EQ(gui().arrays->Polygons().GetPolygon(slot)->GetNumNodes(), 1);
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(slot)->GetNode(0), target);
}

// The edit tool counts a density point or a doublet under the click as a hit: neither has a dialog,
// and the layer's global aquifer dialog, which opens only when nothing was hit, stays shut.
TEST_F(DoubletDensityTest, TheEditToolTakesDoubletsAndDensityPointsAsHits) {
    type({"vdens", "layer 1", "input", "1000 -1000 0 1010", "return"});
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 1);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("E"));
    frames(1);
    auto pixel = [&](std::complex<double> z) {
        return ImVec2(float((z.real() - wx1_) / upp_), float((wy2_ - z.imag()) / upp_));
    };
    for (const std::complex<double> at :
         {std::complex<double>(1000, -1000), std::complex<double>(1100, 1000)}) {
        clickAt(pixel(at));
        frames(2);
        EXPECT_TRUE(gui().view->ModalDialogs().empty()) << at;
    }
    clickAt(pixel({-2000, 1500}));
    frames(2);
    EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
}

// A node drag of the joint tool that takes a doublet's end off its inhomogeneity marks the
// doublet an orphan at the release, before the next frame's push.
TEST_F(DoubletDensityTest, AJointDragMarksTheDoubletsItOrphans) {
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 3);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("P"));
    Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
    frames(1);
    ASSERT_TRUE(tool->MouseDown(300.0f, -300.0f));
    tool->MouseMoved(600.0f, -600.0f, true);
    tool->MouseUp(600.0f, -600.0f);
    ASSERT_EQ(gui().arrays->Polygons().GetPolygon(0)->GetNode(1), std::complex<double>(600, -600));
    EXPECT_EQ(gui().arrays->IsInErrorSet(gui().arrays->Doublets().GetDoublet(0)), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(gui().arrays->Doublets().GetDoublet(1)), 1);
}

// The density point and the doublet draw with their status pens: a selected one in the error set
// with the selection's colour, an unselected one in it with the error colour.
TEST_F(DoubletDensityTest, StatusPensFollowSelectionAndErrorSet) {
    type({"vdens", "layer 1", "input", "1 1 0 1010", "return"});
    typeDoubletModel();
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 1);
    Density_c* point = gui().arrays->DensityPoints().GetDensityPoint(0);
    Doublet_c* doublet = gui().arrays->Doublets().GetDoublet(0);
    for (Element_c* object : {static_cast<Element_c*>(point), static_cast<Element_c*>(doublet)}) {
        object->MarkError();
        object->DrawWithStatusPen();
        EXPECT_TRUE(g_graphicsWindow->GetPen().m_color == RGB_Color::FromEngine(pen::kError))
            << object->GetName();
        object->ToggleSelected();
        object->DrawWithStatusPen();
        EXPECT_TRUE(g_graphicsWindow->GetPen().m_color == RGB_Color::FromEngine(pen::kSelected))
            << object->GetName();
        object->ToggleSelected();
        object->ClearError();
    }
    EXPECT_EQ(point->IsOnLayer(1, 0), 1);
    EXPECT_EQ(point->IsOnLayer(1, 1), 1);
    EXPECT_EQ(point->IsOnLayer(2, 1), 0);
}

// Doublets and density points in played sessions: the window has no tool that makes them, so the
// session types them in the console as the engine's own commands.
class DoubletDensitySessionTest : public PlayedSessionTest {
  protected:
    void TearDown() override {
        if (gui().view != nullptr) resetAquifers();
        const bool automatic = true;
        SetAutoDoublets(gui().values, &automatic);
        PlayedSessionTest::TearDown();
    }
};

// A session with doublets and density points: a polygon with an inhomogeneity (its
// automatic doublets off) and a reference point typed, a frame captured; doublets on the four
// sides of the polygon and two density points typed; "solve" typed and a frame captured. The
// objects came after the next frame: four doublets, none an orphan, and two density points, as
// the engine holds them; the second capture shows the density points' markers where the first
// shows nothing and more drawn along the sides, where the doublets lie over the polygon. The saved
// model opened in a fresh view gives the engine the same doublets and points and saves to the
// same script.
TEST_F(DoubletDensitySessionTest, ASessionTypesDoubletsAndDensityPointsSolvesAndReopens) {
    const std::string window = "window -1000 -750 1000 750";
    const std::complex<double> corners[] = {{-600, 0}, {-100, 0}, {-100, 500}, {-600, 500}};
    const std::complex<double> densityAt[] = {{-400, 200}, {-250, 350}};
    startProbe(window);
    for (const auto z : corners) EXPECT_FALSE(onSomeWindow(pixelOf(z))) << z;
    for (const auto z : densityAt) EXPECT_FALSE(onSomeWindow(pixelOf(z))) << z;
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(window).wait(5);
    for (const char* line : {"polygon", "input P1", "-600 0", "-100 0", "-100 500", "-600 500",
                             "return", "aquifer", "auto off", "layer 1", "polygon P1",
                             "perm -350 250 5", "return", "reference", "-800 -500 30", "return"}) {
        typing.line(line);
    }
    captureFrame(typing.wait(5));
    typing.line("doublet").line("layer 1").line("order 6").line("controlpoints 24");
    for (int i = 0; i < 4; ++i) {
        const auto a = corners[i];
        const auto b = corners[(i + 1) % 4];
        typing.line("element");
        typing.line(std::to_string(int(a.real())) + " " + std::to_string(int(a.imag())));
        typing.line(std::to_string(int(b.real())) + " " + std::to_string(int(b.imag())));
    }
    typing.line("return");
    for (const char* line :
         {"vdens", "layer 1", "input", "-400 200 -10 1025", "-250 350 -5 1010", "return"}) {
        typing.line(line);
    }
    typing.wait(5).line("solve").wait(10);
    captureFrame(typing.wait(5)).line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    EXPECT_TRUE(consoleHas("ITERATION"));
    EXPECT_FALSE(IsAutoDoublets());
    const std::vector<EngineDoublet> doublets = engineDoublets();
    ASSERT_EQ(doublets.size(), 4u);
    ASSERT_EQ(gui().arrays->Doublets().NumDoublets(), 4);
    EXPECT_EQ(gui().arrays->Doublets().CheckOrphanDoublets(0), 0);
    for (int i = 0; i < 4; ++i) {
        const auto a = corners[i];
        const auto b = corners[(i + 1) % 4];
        EXPECT_EQ(std::count_if(doublets.begin(), doublets.end(),
                                [&](const EngineDoublet& d) {
                                    return d.layer == 1 && d.start == a && d.end == b &&
                                           d.order == 6 && d.overspecification == 4;
                                }),
                  1)
            << a << " " << b;
        EXPECT_EQ(gui().arrays->Doublets().GetDoublet(i)->GetStart(), doublets[i].start);
        EXPECT_EQ(gui().arrays->Doublets().GetDoublet(i)->GetEnd(), doublets[i].end);
    }
    const std::vector<EngineDensityPoint> points = engineDensityPoints();
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(i)->GetPosition(),
                  points[i].position);
        EXPECT_EQ(gui().arrays->DensityPoints().GetDensityPoint(i)->GetDensity(),
                  points[i].density);
    }
    EXPECT_THAT(std::vector<std::complex<double>>({points[0].position, points[1].position}),
                ::testing::UnorderedElementsAre(densityAt[0], densityAt[1]));

    const Capture before = capture(1);
    const Capture after = capture(2);
    ASSERT_EQ(after.width, 1200);
    for (const auto z : densityAt) {
        const auto [x, y] = pixelOf(z);
        EXPECT_EQ(before.drawnPixels(x - 4, y - 4, 9, 9), 0) << z;
        EXPECT_GT(after.drawnPixels(x - 4, y - 4, 9, 9), 4) << z;
    }
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = pixelOf(0.5 * (corners[i] + corners[(i + 1) % 4]));
        EXPECT_GT(after.drawnPixels(x - 6, y - 6, 13, 13), before.drawnPixels(x - 6, y - 6, 13, 13))
            << corners[i];
    }

    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> first = fileLines("first.dat");
    reopen("first.dat");
    EXPECT_EQ(engineDoublets(), doublets);
    EXPECT_EQ(engineDensityPoints(), points);
    EXPECT_EQ(gui().arrays->Doublets().NumDoublets(), 4);
    EXPECT_EQ(gui().arrays->DensityPoints().NumDensityPoints(), 2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), first);
}

}  // namespace
}  // namespace aem::test
