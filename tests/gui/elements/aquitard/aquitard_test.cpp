// The aquitard points in a started window: the "+AT" and "AT" tools and the edit tool driven by
// mouse events through SDL, the dialogs, points typed in the console read back as objects, the
// limits, the "atard" blocks of a saved model and their round trip through a fresh view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/aquitard/aquitard_tools.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Point = std::complex<double>;

// One engine data point of a kind as ENGNatsend gives it.
struct EngineAtard {
    int layer = 0;
    int level = 0;
    Point position;
    double delta = 0.0;
    double value = 0.0;
    std::vector<double> values;
    std::vector<double> separatingHeads;
    int polygon = 0;
    std::string label;

    auto tie() const {
        return std::tie(layer, level, position, delta, value, values, separatingHeads, polygon,
                        label);
    }
    bool operator==(const EngineAtard& other) const { return tie() == other.tie(); }
    friend void PrintTo(const EngineAtard& p, std::ostream* out) {
        *out << "{layer " << p.layer << ", level " << p.level << ", at " << p.position << ", delta "
             << p.delta << ", value " << p.value << ", pairs " << p.values.size() << ", polygon "
             << p.polygon << ", label '" << p.label << "'}";
    }
};

int atardEngineCount(int kind) {
    switch (kind) {
        case atkind::kResistance:
            return ENGNatnresistance();
        case atkind::kLeaky:
            return ENGNatnleaky();
        case atkind::kMultiResistance:
            return ENGNatnmres();
        case atkind::kHead:
            return ENGNatnhead();
        default:
            return ENGNatnmhead();
    }
}

// Every engine point of a kind, in the engine's order.
std::vector<EngineAtard> engineAtards(int kind) {
    std::vector<EngineAtard> points;
    for (int n = 1; n <= atardEngineCount(kind); ++n) {
        EngineAtard p;
        int k = n;
        int pairs = 0;
        if (kind == atkind::kMultiResistance) pairs = ENGNatmrespairs(&k);
        if (kind == atkind::kMultiHead) pairs = ENGNatmheadpairs(&k);
        p.values.resize(static_cast<std::size_t>(pairs));
        p.separatingHeads.resize(p.values.size());
        int rows = 0;
        int label[kLabelLength]{};
        int length = 0;
        int engineKind = kind;
        ENGNatsend(&engineKind, &p.layer, &p.level, &k, &p.position, &p.delta, &p.value,
                   p.values.data(), p.separatingHeads.data(), &rows, &p.polygon, label, &length);
        for (int i = 0; i < kLabelLength; ++i) p.label.push_back(static_cast<char>(label[i]));
        points.push_back(p);
    }
    return points;
}

std::vector<EngineAtard> allEngineAtards() {
    std::vector<EngineAtard> all;
    for (int kind = 1; kind <= 5; ++kind) {
        const std::vector<EngineAtard> points = engineAtards(kind);
        all.insert(all.end(), points.begin(), points.end());
    }
    return all;
}

// Every "atard" block of a script, each from "atard" to its last "  return".
std::vector<std::vector<std::string>> atardBlocks(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "atard") continue;
        std::vector<std::string> block;
        std::size_t j = i;
        // A multi point's table ends with a "  return" of its own, followed by its next line.
        for (; j < lines.size(); ++j) {
            block.push_back(lines[j]);
            if (lines[j] == "  return" &&
                (j + 1 == lines.size() || lines[j + 1].rfind("  ", 0) != 0)) {
                break;
            }
        }
        blocks.push_back(block);
        i = j;
    }
    return blocks;
}

// A single point's data line: x and y that read back to the point itself, then the value and the
// label as given.
::testing::Matcher<std::string> atardLine(Point at, const std::string& value,
                                          const std::string& label) {
    return ::testing::Truly([=](const std::string& line) {
        std::istringstream words(line);
        double x = 0.0;
        double y = 0.0;
        std::string v;
        std::string l;
        words >> x >> y >> v >> l;
        return line.rfind("  ", 0) == 0 && Point(x, y) == at && v == value && l == label;
    });
}

class AquitardTest : public ToolCanvasTest {
  protected:
    // The engine outlives the view: every test starts and ends without aquitard data, polygons
    // and extra layers.
    void SetUp() override {
        resetAtardEngine();
        ToolCanvasTest::SetUp();
        takeTheTopOfOneLayer();
    }
    void TearDown() override {
        if (gui().view != nullptr) {
            // A test that went to another layer or boundary leaves the top of layer 1 current.
            gui().view->Values()->PutILayer(1);
            gui().view->Values()->PutBoundary(1);
            TempDir::write("reset.dat", "aquifer\nlayer 1\nreset\nyes\nreturn\n");
            gui().view->OpenModelFile("reset.dat");
            frames(3);
        }
        ToolCanvasTest::TearDown();
        resetAtardEngine();
    }
    static void resetAtardEngine() {
        ENGNatclear();
        ENGNbnclear();
        int off = 0;
        ENGNatsetsync(&off);
    }
    // A new run of the program: a fresh view over the engine as the last one left it.
    void restartView() {
        delete gui().view;
        gui().view = nullptr;
        resetAtardEngine();
        startOverWorld(-3500, -2000, 3500, 2000);
        gui().view->CloseAllWindows();
        frames(2);
    }
    // A square polygon of the container; the next frame pushes it to the engine.
    static Polygon_c* square(const char* key, Point lowerLeft, double side) {
        const Point nodes[] = {lowerLeft, lowerLeft + Point(side, 0.0),
                               lowerLeft + Point(side, side), lowerLeft + Point(0.0, side)};
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, key);
        polygon->SetChanged();
        return polygon;
    }
    // The tool chosen, its options window closed so that it takes no canvas click.
    AddATTool_c* addTool(int kind) {
        select("+AT");
        auto* tool = dynamic_cast<AddATTool_c*>(gui().view->InputToolkit()->GetCurrentTool());
        EXPECT_NE(tool, nullptr);
        tool->ShowOptions() = false;
        tool->SetKindToAdd(kind);
        frames(1);
        return tool;
    }
    void chooseTool(const char* label) {
        select(label);
        gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
        frames(1);
    }
    // Command lines the engine reads from a file, as from an opened model.
    void type(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        frames(2);
    }
    void closeDialog(AEMObject_c* object) {
        auto* point = dynamic_cast<ATSingle_c*>(object);
        ASSERT_NE(point, nullptr);
        point->PressDialogOk();
        frames(2);
    }
    std::vector<std::string> messages() const { return gui().view->PendingMessageTexts(); }
};

// A test that went to the bottom of layer 2 of three and ended without its fixture's reset (as
// one whose view is gone does): the next test's start still has one layer with its top current.
TEST_F(AquitardTest, ATestStartsOnTheTopOfLayerOneWhateverTheTestBeforeLeft) {
    expectOneLayerAfterATestThatLeftLayerTwo();
}

// A click with "+AT" inside a polygon adds a head point (the tool's first kind) with the defaults
// and opens its dialog; while the dialog is open the point stays out of the engine. After "OK"
// the next frame hands it to the engine on the polygon's aquitard entry, and a saved script holds
// it in an "atard" block of the top of layer 1.
TEST_F(AquitardTest, APointPlacedWithTheToolReachesTheEngineAndTheScript) {
    Polygon_c* polygon = square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    AddATTool_c* tool = addTool(kinds::kAtHead.kind);
    EXPECT_EQ(tool->Tooltip(),
              "Add an aquitard (ATARD/AT) data point to a polygon\n - The data point may be "
              "outside the polygon\n - Right-click when active for dialog");
    const Point clicked(100.0, 200.0);
    clickAt(pixelOf(clicked));
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ATHead_c* point = gui().arrays->Aquitards().HeadATs().all[0];
    EXPECT_NEAR(point->GetPosition().real(), clicked.real(), upp_);
    EXPECT_NEAR(point->GetPosition().imag(), clicked.imag(), upp_);
    EXPECT_EQ(point->GetHead(), 20.0);
    EXPECT_EQ(point->GetDelta(), 0.0);
    EXPECT_STREQ(point->GetLabel(), "[#1]");
    EXPECT_EQ(point->GetPolygon(), polygon);
    EXPECT_EQ(point->IsTop(), 1);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), point);
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 1);
    EXPECT_EQ(ENGNatnhead(), 0);

    closeDialog(point);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 0);
    const std::vector<EngineAtard> head = engineAtards(atkind::kHead);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].position, point->GetPosition());
    EXPECT_EQ(head[0].value, 20.0);
    EXPECT_EQ(head[0].level, 1);
    EXPECT_EQ(head[0].polygon, gui().arrays->Polygons().EnginePolygonNumber(polygon));
    EXPECT_EQ(head[0].label, "[#1]            ");

    ASSERT_TRUE(gui().arrays->WriteModelFile("placed.dat").ok);
    const auto blocks = atardBlocks(fileLines("placed.dat"));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_THAT(
        blocks[0],
        ElementsAre("atard", "  layer 1", "  top", "  polygon P1", "  fhead", "  delta 0.000000",
                    atardLine(point->GetPosition(), "20.000000", "[#1]"), "  return"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 Head atards to the file 'placed.dat'"));
}

// The dialog's "OK": a value typed with more digits than single precision keeps the stored double
// when it is the same to five digits; a new value is stored, marks the aquitards, the varels and
// the well areas for the next push, and reaches the engine; the edited position moves the point.
TEST_F(AquitardTest, TheDialogStoresChangedValuesOnly) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.5",
          "10 20 1234.56789 [R]", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ATRes_c* point = gui().arrays->Aquitards().ResistanceATs().all[0];
    EXPECT_EQ(point->GetResistance(), 1234.56789);
    chooseTool("E");
    clickAt(pixelOf({10.0, 20.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    frames(2);
    point->EditDialogFields({10.0, 20.0}, "R", 0.5f, static_cast<float>(1234.56789));
    point->PressDialogOk();
    EXPECT_EQ(point->GetResistance(), 1234.56789);
    EXPECT_EQ(point->IsModified(), 0);
    frames(2);

    clickAt(pixelOf({10.0, 20.0}));
    frames(2);
    point->EditDialogFields({30.0, 40.0}, "renamed", 2.0f, 2.5f);
    point->PressDialogOk();
    const Values_c* values = gui().view->Values();
    EXPECT_EQ(values->AtChanged(), 1);
    EXPECT_EQ(values->QvChanged(), 1);
    EXPECT_EQ(values->WaChanged(), 1);
    EXPECT_EQ(point->GetResistance(), 2.5);
    frames(2);
    const std::vector<EngineAtard> engine = engineAtards(atkind::kResistance);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].value, 2.5);
    EXPECT_EQ(engine[0].delta, 2.0);
    EXPECT_EQ(engine[0].position, Point(30.0, 40.0));
    EXPECT_EQ(engine[0].label, "[renamed]       ");
}

// What "+AT" refuses, each with its message and nothing created: a click in no polygon, in an
// AREL polygon, and a leaky point on the top of layer 1, which has no separating bed.
TEST_F(AquitardTest, TheAddToolRefusesWhereNoPointCanGo) {
    square("AREL", {-1000.0, -1000.0}, 500.0);
    square("P1", {0.0, 0.0}, 1000.0);
    frames(2);
    addTool(kinds::kAtRes.kind);
    clickAt(pixelOf({-750.0, -750.0}));
    EXPECT_THAT(messages(), Contains("AREL polygons may not contain aquitard (AT) points."));
    // The message's popup takes the next click: the tool gets this one directly.
    addTool(kinds::kAtLeaky.kind)->MouseDown(500.0f, 500.0f);
    EXPECT_THAT(messages(), Contains("Resistivity points for leaky elements cannot be added to "
                                     "the current aquifer boundary."));
    EXPECT_EQ(gui().arrays->Aquitards().NumAtards(), 0);
    EXPECT_EQ(gui().arrays->Aquitards().AtardLabelCounter(), 0);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
}

// The limits: one point beyond the engine's 1000 points or the container's 4001 is refused with
// the message naming the limit, and so is a polygon of more than 100 nodes and a 301st aquitard
// polygon entry; nothing is created, no label number is used.
TEST_F(AquitardTest, APointBeyondALimitIsRefused) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(0);
    AtardKind<ATRes_c>& points = gui().arrays->Aquitards().ResistanceATs();
    struct Case {
        int points;
        const char* message;
    };
    // With 4000 listed one more stays within the container's 4001 and meets the engine's 1000.
    for (const Case& c : {Case{1000, "The maximum number of Aquitard elements is 1000."},
                          Case{4000, "The maximum number of Aquitard elements is 1000."},
                          Case{4001, "The maximum number of Aquitard elements is 4001."}}) {
        SCOPED_TRACE(c.points);
        ASSERT_TRUE(
            gui().arrays->Aquitards().AllocateResistanceATs(points.all.count, c.points - 1));
        points.all.count = c.points;
        EXPECT_FALSE(gui().arrays->Aquitards().CanAddAtard("Resistance AT", polygon, 1));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), c.message);
    }
    EXPECT_FALSE(gui().arrays->Aquitards().AllocateHeadATs(0, 0))
        << "the five kinds share 4000 slots";
    addTool(kinds::kAtRes.kind);
    clickAt(pixelOf({10.0, 10.0}));
    EXPECT_EQ(points.all.count, 4001);
    EXPECT_EQ(gui().arrays->Aquitards().AtardLabelCounter(), 0);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_EQ(points.all[0]->GetPolygon(), nullptr) << "allocated points are not bound";
}

TEST_F(AquitardTest, PolygonLimitsRefuseAPoint) {
    std::vector<Point> nodes;
    for (int i = 0; i < 101; ++i)
        nodes.push_back(std::polar(900.0, 2.0 * 3.141592653589793 * i / 101));
    Polygon_c* large = gui().arrays->Polygons().NewPolygon(nodes.data(), 101, "LARGE");
    EXPECT_FALSE(gui().arrays->Aquitards().CanAddAtard("Resistance AT", large, 1));
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(),
              "The maximum number of nodes for polygons associated with Aquitard elements is 100.");

    // 300 entries: one polygon carrying points on 150 levels of two kinds would be more than the
    // engine's layers allow, so 300 small polygons carry one point each.
    for (int i = 0; i < 300; ++i) {
        const std::string key = "Q" + std::to_string(i);
        Polygon_c* polygon =
            square(key.c_str(), {double(i % 20) * 10.0, double(i / 20) * 10.0}, 5.0);
        ATRes_c* point = new ATRes_c();
        point->PutPolygon(polygon);
        gui().arrays->Aquitards().ResistanceATs().all.Append(point);
    }
    Polygon_c* next = square("NEXT", {-3000.0, -1500.0}, 100.0);
    EXPECT_FALSE(gui().arrays->Aquitards().CanAddAtard("Resistance AT", next, 1));
    EXPECT_EQ(messages().back(),
              "The maximum number of polygons that can be associated with Aquitard elements is "
              "300.");
    EXPECT_TRUE(gui().arrays->Aquitards().CanAddAtard("Resistance AT", next, 0));
}

// Points typed in the console are objects of the container after the next frame, bound to their
// polygons, with the engine's values, levels and labels; the numbering of new points goes on from
// the engine's count across kinds. A later read-back with fewer points deletes the surplus.
TEST_F(AquitardTest, PointsTypedInTheConsoleAppearAfterTheNextFrame) {
    Polygon_c* west = square("WEST", {-2000.0, -1000.0}, 1000.0);
    Polygon_c* east = square("EAST", {1000.0, -1000.0}, 1000.0);
    frames(2);
    type({"atard", "layer 1", "bottom", "polygon EAST", "rresistivity", "delta 4",
          "1500 -500 250 [E]", "top", "polygon WEST", "fhead", "-1500 -500 7.5", "mfhead",
          "-1400 -400 [MH]", "1 2", "3 4", "return", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().MHeadATs().all.count, 1);
    const ATRes_c* resistance = gui().arrays->Aquitards().ResistanceATs().all[0];
    EXPECT_EQ(resistance->GetPolygon(), east);
    EXPECT_EQ(resistance->GetPosition(), Point(1500.0, -500.0));
    EXPECT_EQ(resistance->GetResistance(), 250.0);
    EXPECT_EQ(resistance->GetDelta(), 4.0);
    EXPECT_EQ(resistance->IsTop(), 0);
    EXPECT_STREQ(resistance->GetLabel(), "[E]");
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetPolygon(), west);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetHead(), 7.5);
    ATMHead_c* multi = gui().arrays->Aquitards().MHeadATs().all[0];
    EXPECT_EQ(multi->GetPolygon(), west);
    ASSERT_EQ(multi->GetNumPairs(), 2);
    EXPECT_EQ(multi->GetPairValue(1), 3.0);
    EXPECT_EQ(multi->GetPairSeparatingHead(1), 4.0);
    EXPECT_EQ(gui().arrays->Aquitards().AtardLabelCounter(), 3);
    EXPECT_EQ(gui().view->Values()->AtChanged(), 0);
    EXPECT_FALSE(gui().arrays->LElementsChangedInZYFON());
    // The bottom of layer 1 is not shown: only the top's points are on the current-layer lists.
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().layer.count, 0);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().layer.count, 1);

    ENGNatclear();
    type({"atard", "layer 1", "top", "polygon WEST", "fhead", "-1600 -600 1", "return"});
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 0);
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all.slots[0], nullptr);
    EXPECT_EQ(gui().arrays->Aquitards().MHeadATs().all.count, 0);
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetPosition(), Point(-1600.0, -600.0));
    EXPECT_EQ(gui().arrays->Aquitards().AtardLabelCounter(), 1);
    EXPECT_EQ(west->GetNumElements(), 1) << "the reused point is filed with its polygon once";
}

// The lines of each kind: a single point's delta and data line (a point without a label ends its
// line with a blank), a multi point's coordinate line, its pairs and the table's "return".
TEST_F(AquitardTest, EachKindWritesItsLines) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "delta 0.25", "0.1 -0.2 1e-7",
          "mresistivity", "5 6 [M]", "return", "return"});
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().MResATs().all.count, 1);
    gui().arrays->Aquitards().ResistanceATs().all[0]->WriteInput(file);
    gui().arrays->Aquitards().MResATs().all[0]->WriteInput(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(char(c));
    std::fclose(file);
    // A value of 1e-7 in six decimals would read back as 0: it is given in its fewest digits.
    EXPECT_EQ(text,
              "  delta 0.250000\n"
              "  1.0000000000e-01 -2.0000000000e-01 1e-07 \n"
              "  delta 0.250000\n"
              "  5.000000000000000e+00 6.000000000000000e+00 [M]\n"
              "  return\n");
}

// A leaky point: placed with "+AT" on the bottom of layer 2 it lies on separating bed 2, which
// belongs to layer 2's bottom and layer 3's top; its block follows the resistance blocks of layer
// 2 with the bed as its layer and "lkup off" as its side line.
TEST_F(AquitardTest, ALeakyPointLiesOnTheSeparatingBed) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    toTheBottomOfLayerTwoOfThree();
    ASSERT_EQ(gui().view->Values()->CurrentSBed(), 2);
    addTool(kinds::kAtLeaky.kind);
    clickAt(pixelOf({100.0, 100.0}));
    ASSERT_EQ(gui().arrays->Aquitards().LeakyATs().all.count, 1);
    ATLeaky_c* leaky = gui().arrays->Aquitards().LeakyATs().all[0];
    EXPECT_EQ(leaky->GetLayer(), 2);
    EXPECT_EQ(leaky->GetTopOrBoundary(), 2);
    EXPECT_EQ(leaky->IsTop(), 0);
    EXPECT_EQ(leaky->IsOnLayer(2, 0), 1);
    EXPECT_EQ(leaky->IsOnLayer(3, 1), 1);
    EXPECT_EQ(leaky->IsOnLayer(2, 1), 0);
    closeDialog(leaky);
    addTool(kinds::kAtRes.kind);
    clickAt(pixelOf({200.0, 100.0}));
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all[0]->IsTop(), 0);
    closeDialog(gui().arrays->Aquitards().ResistanceATs().all[0]);
    addTool(kinds::kAtHead.kind);
    clickAt(pixelOf({300.0, 100.0}));
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->IsTop(), 0)
        << "on the side the window names";
    closeDialog(gui().arrays->Aquitards().HeadATs().all[0]);

    const std::vector<EngineAtard> engine = engineAtards(atkind::kLeaky);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].layer, 2);
    EXPECT_EQ(engine[0].value, 1000.0);
    ASSERT_TRUE(gui().arrays->WriteModelFile("leaky.dat").ok);
    const auto blocks = atardBlocks(fileLines("leaky.dat"));
    ASSERT_EQ(blocks.size(), 3u);
    auto head = [](const std::vector<std::string>& block) {
        return std::vector<std::string>(block.begin(),
                                        block.begin() + std::min<std::size_t>(5, block.size()));
    };
    EXPECT_THAT(head(blocks[0]),
                ElementsAre("atard", "  layer 2", "  bottom", "  polygon P1", "  rresistivity"));
    EXPECT_THAT(head(blocks[1]),
                ElementsAre("atard", "  layer 2", "  lkup off", "  polygon P1", "  lresistivity"));
    EXPECT_THAT(head(blocks[2]),
                ElementsAre("atard", "  layer 2", "  bottom", "  polygon P1", "  fhead"));
}

// A model of every kind, made with the tools and typed, with an AREL polygon before the others:
// saved, opened in a fresh view and saved again, the two scripts are identical and the engine
// holds the same points, bound to the polygons of the same keys.
TEST_F(AquitardTest, AquitardsRoundTripThroughASavedModel) {
    square("AREL", {-3000.0, -1500.0}, 500.0);
    square("P1", {-1000.0, -1000.0}, 1000.0);
    square("P2", {500.0, -1000.0}, 1000.0);
    frames(2);
    addTool(kinds::kAtHead.kind);
    clickAt(pixelOf({-500.0, -500.0}));
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ATHead_c* head = gui().arrays->Aquitards().HeadATs().all[0];
    head->EditDialogFields(head->GetPosition(), "H", 1.5f, 12.25f);
    closeDialog(head);
    addTool(kinds::kAtRes.kind);
    clickAt(pixelOf({1000.0, -500.0}));
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ATRes_c* resistance = gui().arrays->Aquitards().ResistanceATs().all[0];
    resistance->EditDialogFields({1000.125, -500.5}, "R", 0.0f, 1234.56789f);
    closeDialog(resistance);
    type({"atard", "layer 1", "top", "polygon P1", "mresistivity", "delta 2", "-600 -600 [MR]",
          "100 1", "200 2.5", "return", "polygon P2", "mfhead", "600 -600", "3 -1", "return",
          "return"});
    ASSERT_EQ(gui().arrays->Aquitards().NumAtards(), 4);
    const std::vector<EngineAtard> saved = allEngineAtards();
    ASSERT_EQ(saved.size(), 4u);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);

    restartView();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(allEngineAtards(), saved);
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().MResATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().MHeadATs().all.count, 1);
    EXPECT_STREQ(gui().arrays->Aquitards().HeadATs().all[0]->GetPolygon()->GetKey(), "P1");
    EXPECT_STREQ(gui().arrays->Aquitards().ResistanceATs().all[0]->GetPolygon()->GetKey(), "P2");
    EXPECT_STREQ(gui().arrays->Aquitards().MResATs().all[0]->GetPolygon()->GetKey(), "P1");
    EXPECT_STREQ(gui().arrays->Aquitards().MHeadATs().all[0]->GetPolygon()->GetKey(), "P2");
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all[0]->GetResistance(),
              static_cast<double>(1234.56789f));
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetDelta(), 1.5);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), fileLines("first.dat"));
}

// A read-back binds a point to the polygon of the engine's number, also when an AREL polygon
// (which the engine does not number) comes first in the container.
TEST_F(AquitardTest, TheReadBackBindsPointsPastAnArelPolygon) {
    square("AREL", {-3000.0, -1500.0}, 500.0);
    Polygon_c* p1 = square("P1", {-1000.0, -1000.0}, 1000.0);
    Polygon_c* p2 = square("P2", {500.0, -1000.0}, 1000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P2", "fhead", "600 -600 1", "polygon P1", "fhead",
          "-600 -600 2", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 2);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[0]->GetPolygon(), p2);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all[1]->GetPolygon(), p1);
    // And the push numbers them the same way.
    gui().arrays->Aquitards().HeadATs().all[0]->SetChanged();
    frames(2);
    const std::vector<EngineAtard> engine = engineAtards(atkind::kHead);
    ASSERT_EQ(engine.size(), 2u);
    EXPECT_EQ(engine[0].polygon, gui().arrays->Polygons().EnginePolygonNumber(p1));
    EXPECT_EQ(engine[1].polygon, gui().arrays->Polygons().EnginePolygonNumber(p2));
}

// A right click toggles the selection of the point under it (a second click deselects); the edit
// tool then opens the selected point's dialog only; the selected objects' script holds the
// selected points; deleting the selection removes them from the model and the engine and keeps
// the numbering.
TEST_F(AquitardTest, SelectingEditingAndDeletingPoints) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "0 0 100 [R]", "fhead",
          "0 0 5 [H]", "mfhead", "300 0", "1 2", "return", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    ATRes_c* resistance = gui().arrays->Aquitards().ResistanceATs().all[0];
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ATHead_c* head = gui().arrays->Aquitards().HeadATs().all[0];
    chooseTool("AT");
    clickAt(pixelOf({0.0, 0.0}), SDL_BUTTON_RIGHT);
    EXPECT_EQ(resistance->IsSelected(), 1) << "the resistance point comes before the head point";
    EXPECT_EQ(head->IsSelected(), 0);
    clickAt(pixelOf({0.0, 0.0}), SDL_BUTTON_RIGHT);
    EXPECT_EQ(resistance->IsSelected(), 0);
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().selected.count, 0);
    clickAt(pixelOf({0.0, 0.0}), SDL_BUTTON_RIGHT);
    clickAt(pixelOf({300.0, 0.0}), SDL_BUTTON_RIGHT);
    EXPECT_EQ(gui().arrays->Aquitards().MHeadATs().all[0]->IsSelected(), 1);

    chooseTool("E");
    clickAt(pixelOf({0.0, 0.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), resistance);
    closeDialog(resistance);
    // A multi point is a hit that opens nothing: not even the layer's global aquifer.
    clickAt(pixelOf({300.0, 0.0}));
    EXPECT_TRUE(gui().view->ModalDialogs().empty());

    ASSERT_TRUE(gui().arrays->WriteSelectedModelFile("selected.dat").ok);
    const auto blocks = atardBlocks(fileLines("selected.dat"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0][4], "  rresistivity");
    EXPECT_EQ(blocks[1][4], "  mfhead");
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 Multi-Head atards to the file 'selected.dat'"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 0 Head atards to the file 'selected.dat'"));

    const int counter = gui().arrays->Aquitards().AtardLabelCounter();
    gui().arrays->DeleteSelected();
    frames(2);
    EXPECT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 0);
    EXPECT_EQ(gui().arrays->Aquitards().MHeadATs().all.count, 0);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    EXPECT_EQ(gui().arrays->Aquitards().AtardLabelCounter(), counter);
    EXPECT_EQ(ENGNatnresistance(), 0);
    EXPECT_EQ(ENGNatnmhead(), 0);
    EXPECT_EQ(engineAtards(atkind::kHead).size(), 1u);
}

// Dragging a point with "AT" moves it with the pointer, also out of its polygon; the point and
// its polygon are in the error set while it moves, and the point reaches the engine at the
// release point. A press beside every point moves nothing.
TEST_F(AquitardTest, DraggingAPointMovesItInTheEngine) {
    Polygon_c* polygon = square("P1", {-1000.0, -1000.0}, 1000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "fhead", "-500 -500 3", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ATHead_c* point = gui().arrays->Aquitards().HeadATs().all[0];
    chooseTool("AT");
    const auto grab = pixelOf({-500.0, -500.0});
    const std::pair<int, int> drop{grab.first + 200, grab.second - 150};
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 1);
    mouse(SDL_MOUSEMOTION, {grab.first + 100, grab.second - 50}, true);
    mouse(SDL_MOUSEMOTION, drop, true);
    mouse(SDL_MOUSEBUTTONUP, drop);
    EXPECT_EQ(gui().arrays->IsInErrorSet(point), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 0);
    frames(2);
    const Point expected = worldAt(drop.first, drop.second);
    EXPECT_FALSE(polygon->IsPointInside(point->GetPosition())) << "dragged out of its polygon";
    std::vector<EngineAtard> engine = engineAtards(atkind::kHead);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_NEAR(engine[0].position.real(), expected.real(), upp_);
    EXPECT_NEAR(engine[0].position.imag(), expected.imag(), upp_);

    const std::pair<int, int> beside{drop.first + 20, drop.second};
    mouse(SDL_MOUSEBUTTONDOWN, beside);
    mouse(SDL_MOUSEMOTION, {beside.first + 50, beside.second}, true);
    mouse(SDL_MOUSEBUTTONUP, {beside.first + 50, beside.second});
    frames(2);
    engine = engineAtards(atkind::kHead);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_NEAR(engine[0].position.real(), expected.real(), upp_);
}

// The engine's request for pending edits hands nothing over while only multi points exist; the
// frame's push still does.
TEST_F(AquitardTest, ARequestPushesOnlyWithSinglePoints) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "mresistivity", "0 0", "1 2", "return",
          "return"});
    ASSERT_EQ(gui().arrays->Aquitards().MResATs().all.count, 1);
    ATMRes_c* multi = gui().arrays->Aquitards().MResATs().all[0];
    const double pairValue = 7.0;
    const double pairHead = 8.0;
    multi->SetPairs(&pairValue, &pairHead, 1);
    multi->SetChanged();
    gui().arrays->Aquitards().PutAtardsOnRequest();
    EXPECT_EQ(engineAtards(atkind::kMultiResistance)[0].values, std::vector<double>{1.0});
    frames(2);
    EXPECT_EQ(engineAtards(atkind::kMultiResistance)[0].values, std::vector<double>{7.0});

    type({"atard", "layer 1", "top", "polygon P1", "rresistivity", "5 5 10", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().MResATs().all.count, 1);
    multi = gui().arrays->Aquitards().MResATs().all[0];
    const double newValue = 9.0;
    multi->SetPairs(&newValue, &pairHead, 1);
    multi->SetChanged();
    gui().arrays->Aquitards().PutAtardsOnRequest();
    EXPECT_EQ(engineAtards(atkind::kMultiResistance)[0].values, std::vector<double>{9.0});
    EXPECT_EQ(gui().view->Values()->AtChanged(), 0);
}

// A session: a model with a polygon whose aquitard points are placed with "+AT" is solved, the
// captured frame shows the points' markers on the canvas, and the saved script opened in a new
// run gives the engine the same points; a second save writes the same script.
TEST_F(AquitardTest, ASessionPlacesPointsSolvesSavesAndOpensTheModelAgain) {
    type({"aquifer", "perm 10", "thic 20", "base 0", "poro 0.3", "return", "reference",
          "-3000 0 30", "return"});
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    const Point headAt(-500.0, 500.0);
    const Point resistanceAt(500.0, -500.0);
    addTool(kinds::kAtHead.kind);
    clickAt(pixelOf(headAt));
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    closeDialog(gui().arrays->Aquitards().HeadATs().all[0]);
    addTool(kinds::kAtRes.kind);
    clickAt(pixelOf(resistanceAt));
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    closeDialog(gui().arrays->Aquitards().ResistanceATs().all[0]);
    ASSERT_TRUE(gui().view->Dialogs().m_solveDialog->StartSolve());
    frames(6);
    EXPECT_TRUE(consoleHas("ITERATION"));

    const Capture capture = capturedFrame();
    ASSERT_GT(capture.width, 0);
    // A marker at each point; the ground between them, inside the polygon, is empty.
    for (const Point at : {headAt, resistanceAt}) {
        const auto [px, py] = pixelOf(at);
        EXPECT_GT(capture.drawnPixels(px - 8, py - 8, 17, 17), 8) << at;
    }
    const auto [ex, ey] = pixelOf({0.0, 0.0});
    EXPECT_EQ(capture.drawnPixels(ex - 8, ey - 8, 17, 17), 0);

    const std::vector<EngineAtard> saved = allEngineAtards();
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    restartView();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(allEngineAtards(), saved);
    EXPECT_EQ(gui().arrays->Aquitards().NumAtards(), 2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), fileLines("first.dat"));
}

// Each single kind's dialog as the user meets it: the popup under its title, the label, delta
// and value typed into its fields and its "OK" clicked; the point takes the values, leaves the
// error set and reaches the engine with them.
TEST_F(AquitardTest, EachDialogTakesTypedValuesOnItsOk) {
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    toTheBottomOfLayerTwoOfThree();
    struct Case {
        int kind;
        const char* title;
        int engineKind;
        Point at;
    };
    const Case cases[] = {
        {kinds::kAtRes.kind, "Surface Resistance Aquitard", atkind::kResistance, {-500.0, 0.0}},
        {kinds::kAtHead.kind, "Surface Head Aquitard", atkind::kHead, {0.0, 0.0}},
        {kinds::kAtLeaky.kind, "Layer Leakage Aquitard", atkind::kLeaky, {500.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        addTool(c.kind);
        clickAt(pixelOf(c.at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        auto* point = dynamic_cast<AT_c*>(gui().view->ModalDialogs().front());
        ASSERT_NE(point, nullptr);
        frames(3);
        ASSERT_TRUE(popupActive(c.title));
        EXPECT_EQ(gui().arrays->IsInErrorSet(point), 1);
        typeFields({"typed", "0.5", "42.25"});
        clickLastRow(c.title, 0.5f);
        frames(2);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_EQ(gui().arrays->IsInErrorSet(point), 0);
        EXPECT_STREQ(point->GetLabel(), "[typed]");
        EXPECT_EQ(point->GetDelta(), 0.5);
        const std::vector<EngineAtard> engine = engineAtards(c.engineKind);
        ASSERT_EQ(engine.size(), 1u);
        EXPECT_EQ(engine[0].value, 42.25);
        EXPECT_EQ(engine[0].delta, 0.5);
        EXPECT_EQ(engine[0].label, "[typed]         ");
    }
}

// A negative delta is refused as the AQUITARD menu refuses it. Typed into a point's dialog: the
// message shows on "OK", the point keeps its values and the engine's check menu lists the delta
// it had, until a delta the engine takes, typed alone, closes the dialog with the head typed
// before. Typed as the "+AT" window's "Default
// Delta": the message shows and the delta before comes back; a click on the canvas while the
// field holds a negative delta adds no point.
TEST_F(AquitardTest, ANegativeDeltaIsRefusedByTheDialogAndByTheTool) {
    struct KeepDefaultDelta {
        float kept = AT_c::s_defaultDelta;
        ~KeepDefaultDelta() { AT_c::s_defaultDelta = kept; }
    } keep;
    // The deltas of the engine's head points on the top of layer 1, as "strengths" of its check
    // menu lists them.
    auto listedDeltas = [this] {
        const std::vector<std::string> replies = engineReplies(
            {"check", "atard", "layer 1", "top", "range fhead 1", "strengths", "return", "return"});
        const auto header = std::find_if(replies.rbegin(), replies.rend(), [](const auto& line) {
            return line.find("STRENGTH     DELTA") != std::string::npos;
        });
        std::vector<double> deltas;
        for (auto line = header.base(); line != replies.end(); ++line) {
            std::istringstream fields(*line);
            int number = 0;
            std::string x, y, strength, delta;
            if (!(fields >> number >> x >> y >> strength >> delta)) break;
            deltas.push_back(std::stod(delta));
        }
        return deltas;
    };
    square("P1", {-1000.0, -1000.0}, 2000.0);
    frames(2);
    type({"atard", "layer 1", "top", "polygon P1", "fhead", "delta 0.5", "10 20 20 [H]", "return"});
    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ATHead_c* point = gui().arrays->Aquitards().HeadATs().all[0];
    ASSERT_THAT(listedDeltas(), ElementsAre(0.5));

    chooseTool("E");
    clickAt(pixelOf({10.0, 20.0}));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    const char* dialog = "Surface Head Aquitard";
    frames(3);
    typeFields({"H", "-1", "30"});
    clickLastRow(dialog, 0.5f);
    EXPECT_THAT(messages(), ElementsAre(std::string(kAtardDeltaRefused) +
                                        "\n\nThe field \"Delta\" holds the refused value; the "
                                        "dialog keeps what was typed."));
    EXPECT_EQ(point->GetDelta(), 0.5);
    EXPECT_EQ(point->GetHead(), 20.0);
    clickLastRow("Error", 0.1f);
    frames(2);
    EXPECT_TRUE(popupActive(dialog));
    EXPECT_THAT(listedDeltas(), ElementsAre(0.5));
    ASSERT_TRUE(typeInto(dialog, "Delta", "2"));
    clickLastRow(dialog, 0.5f);
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    EXPECT_THAT(listedDeltas(), ElementsAre(2.0));
    EXPECT_EQ(point->GetHead(), 30.0);

    AddATTool_c* tool = addTool(kinds::kAtHead.kind);
    tool->ShowOptions() = true;
    frames(3);
    const float before = AT_c::s_defaultDelta;
    ASSERT_GE(before, 0.0f);
    ASSERT_TRUE(typeInto("Add Aquitard Elements", "Default Delta", "-2"));
    EXPECT_THAT(messages(), ElementsAre(kAtardDeltaRefused));
    EXPECT_EQ(AT_c::s_defaultDelta, before);
    clickLastRow("Error", 0.1f);
    tool->ShowOptions() = false;
    frames(2);
    // The field holds a negative delta the user has not left yet.
    AT_c::s_defaultDelta = -2.0f;
    clickAt(pixelOf({-500.0, -500.0}));
    EXPECT_THAT(messages(), ElementsAre(kAtardDeltaRefused));
    EXPECT_EQ(AT_c::s_defaultDelta, before);
    EXPECT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    clickLastRow("Error", 0.1f);
    EXPECT_THAT(listedDeltas(), ElementsAre(2.0));
}

// Sessions played from a recording; the engine starts and ends without aquitard data and
// polygons.
class AquitardSessionTest : public ProbedSessionTest {
  protected:
    void SetUp() override {
        ProbedSessionTest::SetUp();
        clearAtardEngine();
    }
    void TearDown() override {
        ProbedSessionTest::TearDown();
        clearAtardEngine();
    }
    static void clearAtardEngine() {
        ENGNatclear();
        ENGNbnclear();
        int off = 0;
        ENGNatsetsync(&off);
    }
};

// The user's session, played from a recording: "+AT" chosen by a click on its palette button, a
// head point and then a resistance point chosen in "Add Aquitard Elements" and placed by clicks
// on the canvas, each dialog filled by typing and closed by a click on its "OK"; "solve" typed,
// the frame captured, the model saved through "Save As". The capture shows a marker at each
// point where the one before showed none; the engine holds the points with the typed values at
// the clicked places; the saved file opened in a fresh view gives the same engine data and saves
// to the same script.
TEST_F(AquitardSessionTest, APlayedSessionPlacesPointsSolvesCapturesAndSaves) {
    writeStartModel({{"P1", {-2000.0, 200.0}}}, 1200.0);
    clearAtardEngine();
    startProbe(-3500, -2000, 3500, 2000);
    probeConsoleLine("switch start.dat", true);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    typing_.capture();

    const std::string palette = gui().view->InputToolkit()->Name();
    const char* options = "Add Aquitard Elements";
    struct Step {
        const char* radio;
        const char* title;
        const char* valueField;
        Point at;
        const char* label;
        const char* delta;
        const char* value;
    };
    const Step steps[] = {
        {"Add Head Data Point for Surface Leakage",
         "Surface Head Aquitard",
         "Head",
         {-1700.0, 500.0},
         "h1",
         "0.5",
         "42.25"},
        {"Add Resistance Data Point for Surface Leakage",
         "Surface Resistance Aquitard",
         "Resistance",
         {-1100.0, 1000.0},
         "r1",
         "0.25",
         "750"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        ASSERT_TRUE(probeClick(palette.c_str(), "AT"));
        ASSERT_TRUE(probeClick(palette.c_str(), "+AT"));
        ASSERT_TRUE(probeClick(options, step.radio));
        ASSERT_TRUE(probeClick(options, "Close"));
        probeClickCanvas(step.at);
        ASSERT_TRUE(probeType(step.title, "Label", step.label));
        ASSERT_TRUE(probeType(step.title, "Delta", step.delta));
        ASSERT_TRUE(probeType(step.title, step.valueField, step.value));
        ASSERT_TRUE(probeClick(step.title, "OK"));
    }
    ASSERT_EQ(gui().arrays->Aquitards().NumAtards(), 2);
    std::vector<std::pair<int, int>> pixels;
    for (const Step& step : steps) pixels.push_back(canvasPixel(step.at));
    const std::pair<int, int> emptyPixel = canvasPixel({-1400.0, 800.0});

    ASSERT_TRUE(probeSolveCaptureSaveAndStop("session.dat"));

    clearAtardEngine();
    ASSERT_EQ(playProbedSession(), 0);
    EXPECT_TRUE(consoleHas("ITERATION"));
    EXPECT_TRUE(consoleHas("CAPTURED IMAGE #2"));

    ASSERT_EQ(gui().arrays->Aquitards().HeadATs().all.count, 1);
    ASSERT_EQ(gui().arrays->Aquitards().ResistanceATs().all.count, 1);
    const AT_c* points[] = {gui().arrays->Aquitards().HeadATs().all[0],
                            gui().arrays->Aquitards().ResistanceATs().all[0]};
    const int engineKinds[] = {atkind::kHead, atkind::kResistance};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(steps[i].title);
        EXPECT_NEAR(points[i]->GetPosition().real(), steps[i].at.real(), upp_);
        EXPECT_NEAR(points[i]->GetPosition().imag(), steps[i].at.imag(), upp_);
        EXPECT_EQ(std::string(points[i]->GetLabel()), "[" + std::string(steps[i].label) + "]");
        EXPECT_EQ(points[i]->GetDelta(), std::stod(steps[i].delta));
        const std::vector<EngineAtard> engine = engineAtards(engineKinds[i]);
        ASSERT_EQ(engine.size(), 1u);
        EXPECT_EQ(engine[0].position, points[i]->GetPosition());
        EXPECT_EQ(engine[0].value, std::stod(steps[i].value));
        EXPECT_EQ(engine[0].delta, std::stod(steps[i].delta));
        EXPECT_EQ(engine[0].level, 1);
    }

    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(before.width, 1200);
    ASSERT_EQ(after.width, 1200);
    for (const auto& [px, py] : pixels) {
        EXPECT_EQ(before.drawnPixels(px - 8, py - 8, 17, 17), 0) << px << "," << py;
        EXPECT_GT(after.drawnPixels(px - 8, py - 8, 17, 17), 8) << px << "," << py;
    }
    EXPECT_EQ(after.drawnPixels(emptyPixel.first - 8, emptyPixel.second - 8, 17, 17), 0);

    const std::vector<EngineAtard> saved = allEngineAtards();
    const std::vector<std::string> script = fileLines("session.dat");
    ASSERT_FALSE(script.empty());
    delete gui().view;
    gui().view = nullptr;
    clearAtardEngine();
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->OpenModelFile("session.dat");
    frames(3);
    EXPECT_EQ(allEngineAtards(), saved);
    EXPECT_EQ(gui().arrays->Aquitards().NumAtards(), 2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("again.dat").ok);
    expectSameScript(fileLines("again.dat"), script);
}

}  // namespace
}  // namespace aem::test
