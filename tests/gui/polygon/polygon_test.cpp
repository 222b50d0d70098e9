// Polygons in a running view: drawing them with "+P", reshaping them with "P", the node edits and
// their refusals (a refused edit leaves every field as it was), keys and their repair, the
// highlight, the choice of the polygon a new element attaches to, the push to the engine and the
// read-back, and the "polygon" block of model scripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/model/segment.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/polygon/polygon_tools.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Point = std::complex<double>;

// An area element with no family behind it: enough to attach to a polygon and be registered.
class PolygonTestElement : public Kind<PolyElement_c, kinds::kQvRes> {
  public:
    PolygonTestElement(Point position, int layer, int isTop) : m_isTop(isTop) {
        m_position = position;
        m_positionSet = 1;
        m_layer = layer;
    }
    void WriteInput(std::FILE* file) override {
        std::fprintf(file, "  element %g %g\n", m_position.real(), m_position.imag());
    }
    void DrawShape() override {}
    void Draw() override {}
    void DrawStatus() override {}
    void DrawWithStatusPen() override {}
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    void PutInZYFON() override { ++pushes; }
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 0; }
    const char* GetKeyword() const override { return "element"; }
    void PutPolygon(Polygon_c* polygon) override {
        m_polygon = polygon;
        polygon->AttachAreaElement(this);
    }
    int PutPolygonInZYFON(int, int polygonNumber, int, int) override {
        registeredWith = polygonNumber;
        return ++s_registrations;
    }
    int IsTop() const override { return m_isTop; }

    int pushes = 0;
    int registeredWith = -1;
    static int s_registrations;

  private:
    int m_isTop;
};
int PolygonTestElement::s_registrations = 0;

// Everything a refused edit must leave as it was.
struct PolygonState {
    std::vector<Point> nodes;
    int closed = 0;
    int modified = 0;
    std::string key;
    bool operator==(const PolygonState&) const = default;
};

PolygonState polygonStateOf(const PolygonBase_c& polygon) {
    PolygonState state;
    for (int i = 0; i < polygon.GetNumNodes(); ++i) state.nodes.push_back(polygon.GetNode(i));
    state.closed = polygon.IsClosed();
    state.modified = polygon.IsModified();
    state.key = polygon.GetKey();
    return state;
}

std::vector<Point> polygonNodes(const PolygonBase_c& polygon) {
    return polygonStateOf(polygon).nodes;
}

class PolygonTest : public ToolCanvasTest {
  protected:
    // The engine outlives the view: every test starts and ends without engine polygons.
    void SetUp() override {
        ENGNbnclear();
        ToolCanvasTest::SetUp();
    }
    void TearDown() override {
        ToolCanvasTest::TearDown();
        ENGNbnclear();
    }
    static Polygon_c* square(Point lowerLeft, double size, const char* key) {
        const Point nodes[] = {lowerLeft, lowerLeft + Point(size, 0.0),
                               lowerLeft + Point(size, size), lowerLeft + Point(0.0, size)};
        return gui().arrays->Polygons().NewPolygon(nodes, 4, key);
    }
    // A closed polygon of n nodes on a circle.
    static Polygon_c* circle(int n, double radius, const char* key) {
        std::vector<Point> nodes;
        for (int i = 0; i < n; ++i)
            nodes.push_back(std::polar(radius, 2.0 * std::numbers::pi * i / n));
        return gui().arrays->Polygons().NewPolygon(nodes.data(), n, key);
    }
    std::vector<std::string> messages() const { return gui().view->PendingMessageTexts(); }
    static std::vector<Point> enginePolygon(int k, std::string* key = nullptr) {
        Point nodes[kMaxPolygonNodes];
        int count = 0;
        int chars[kKeyLength + 1]{};
        int length = 0;
        ENGNbngetpolygon(nodes, &count, chars, &length, &k);
        if (key != nullptr) {
            key->clear();
            for (int i = 0; i < length; ++i) key->push_back(static_cast<char>(chars[i]));
        }
        return {nodes, nodes + count};
    }
    static void engineAdd(const std::vector<Point>& nodes, const std::string& key) {
        std::vector<Point> buffer = nodes;
        int count = static_cast<int>(buffer.size());
        std::vector<int> chars(key.begin(), key.end());
        int length = static_cast<int>(chars.size());
        ENGNbnputpolygon(buffer.data(), &count, chars.data(), &length);
    }
    // A click on the last row of a window (its full-width button), found from the UI's state.
    void clickLastRowOf(const char* window) {
        const ImGuiWindow* w = ImGui::FindWindowByName(window);
        ASSERT_NE(w, nullptr) << window;
        ViewTest::clickAt(
            ImVec2(w->ContentRegionRect.Min.x + 6.0f, w->ContentRegionRect.Max.y - 6.0f));
    }
    // The model file opened by a new view, as in a new run on the same engine, whose polygons are
    // cleared before the file is read.
    void reopenInANewRun(const std::string& file) {
        delete gui().view;
        gui().view = nullptr;
        ENGNbnclear();
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        start(settings);
        frames(2);
        gui().view->OpenModelFile(file);
        frames(3);
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// "+P": four clicks and a click within 10 pixels of the first node close the polygon; it gets
// the first default key and its nodes are the clicked points (drawn anticlockwise, the order the
// engine keeps).
TEST_F(PolygonTest, NewPolygonToolClosesOnTheFirstNode) {
    select("+P");
    const std::pair<int, int> clicks[] = {{200, 150}, {210, 400}, {420, 380}, {400, 160}};
    for (auto at : clicks) clickAt(at);
    auto* tool = dynamic_cast<NewPolygonTool_c*>(gui().view->InputToolkit()->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsDrawing());
    EXPECT_EQ(gui().arrays->Polygons().NumPolygons(), 0) << "the open polygon is not counted";
    clickAt({205, 154});
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    EXPECT_FALSE(tool->IsDrawing());
    const Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(0);
    EXPECT_EQ(polygon->IsClosed(), 1);
    EXPECT_STREQ(polygon->GetKey(), "POLYGON_#1");
    ASSERT_EQ(polygon->GetNumNodes(), 4);
    for (int i = 0; i < 4; ++i) {
        const Point expected = worldAt(clicks[i].first, clicks[i].second);
        EXPECT_NEAR(polygon->GetNode(i).real(), expected.real(), upp_) << i;
        EXPECT_NEAR(polygon->GetNode(i).imag(), expected.imag(), upp_) << i;
    }
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 0);
    EXPECT_THAT(messages(), IsEmpty());
}

// A read-back from the engine while "+P" draws keeps the polygon being drawn: the next click
// continues it.
TEST_F(PolygonTest, AReadBackKeepsThePolygonBeingDrawn) {
    select("+P");
    clickAt({200, 150});
    clickAt({400, 160});
    int changed = 1;
    ENGNbnsetsync(&changed);
    gui().arrays->FromZYFON();
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 0);
    const Polygon_c* drawn = gui().arrays->Polygons().GetPolygon(0);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetNumNodes(), 2);
    clickAt({420, 380});
    EXPECT_EQ(drawn->GetNumNodes(), 3);
}

// Closing rules of a polygon being drawn, node by node (tolerance 1): a click on an earlier node
// drops the nodes before it; a new side that crosses an old one closes the polygon at the
// crossing; with two nodes a click on node 0 is a new node.
TEST_F(PolygonTest, AddNodeClosesOnAnEarlierNodeOrAtACrossing) {
    Polygon_c tail;
    for (Point z : {Point(-5, -5), Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)}) {
        ASSERT_EQ(tail.AddNode(z, 1.0), 1);
    }
    EXPECT_EQ(tail.AddNode({0.5, 0.2}, 1.0), 1);
    EXPECT_EQ(tail.IsClosed(), 1);
    EXPECT_THAT(polygonNodes(tail),
                ElementsAre(Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)));

    Polygon_c crossing;
    for (Point z : {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)})
        crossing.AddNode(z, 1.0);
    EXPECT_EQ(crossing.AddNode({6, -6}, 1.0), 1);
    EXPECT_EQ(crossing.IsClosed(), 1);
    const std::vector<Point> nodes = polygonNodes(crossing);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_NEAR(nodes[0].real(), 6.0 * 10.0 / 16.0, 1e-12) << "where (0,10)-(6,-6) crosses y = 0";
    EXPECT_NEAR(nodes[0].imag(), 0.0, 1e-12);
    EXPECT_EQ(nodes[1], Point(10, 0));
    EXPECT_EQ(nodes[3], Point(0, 10));

    // The crossing lies within the tolerance of node 1, which closing would drop: two nodes
    // would be left, so the click is ignored.
    Polygon_c tooFew;
    for (Point z : {Point(0, 0), Point(1000, 0), Point(1000, 1000)}) tooFew.AddNode(z, 33.0);
    EXPECT_EQ(tooFew.AddNode({990, -500}, 33.0), 1);
    EXPECT_EQ(tooFew.IsClosed(), 0);
    EXPECT_THAT(polygonNodes(tooFew), ElementsAre(Point(0, 0), Point(1000, 0), Point(1000, 1000)));

    Polygon_c two;
    two.AddNode({0, 0}, 1.0);
    two.AddNode({10, 0}, 1.0);
    two.AddNode({0.2, 0.2}, 1.0);
    EXPECT_EQ(two.GetNumNodes(), 3);
    EXPECT_EQ(two.IsClosed(), 0);
    two.AddNode({0.3, 0.3}, 1.0);
    EXPECT_EQ(two.GetNumNodes(), 3) << "a click on the last node adds nothing";
}

// The 101st node of a polygon being drawn shows the limit and empties the polygon; inserting
// into a polygon of 100 nodes shows the limit, then the insertion's own text, and changes
// nothing.
TEST_F(PolygonTest, OneHundredNodesAreTheLimit) {
    Polygon_c drawn;
    for (int i = 0; i < kMaxPolygonNodes; ++i) {
        ASSERT_EQ(drawn.AddNode(std::polar(1000.0, 0.06 * i), 1.0), 1) << i;
    }
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(drawn.AddNode({0.0, 0.0}, 1.0), 0);
    EXPECT_EQ(drawn.GetNumNodes(), 0);
    EXPECT_THAT(messages(), ElementsAre("The maximum number of sides for a polygon is 100."));

    frames(2);
    Polygon_c* full = circle(kMaxPolygonNodes, 1000.0, "FULL");
    const PolygonState before = polygonStateOf(*full);
    const Point onSide = (full->GetNode(0) + full->GetNode(1)) / 2.0;
    EXPECT_EQ(full->InsertNode(onSide, 0), 0);
    EXPECT_EQ(polygonStateOf(*full), before);
    EXPECT_THAT(messages(),
                ElementsAre("The maximum number of sides for a polygon is 100.",
                            "The maximum number of sides for a polygon is 100.",
                            "Node cannot be inserted; the maximum number of nodes has been "
                            "reached."));
    EXPECT_EQ(gui().arrays->IsInErrorSet(full), 0) << "highlighted only while the message is up";
}

// An insertion or a move that would make sides cross is refused without a message and leaves
// every field of the polygon as it was; the Try forms never change the polygon.
TEST_F(PolygonTest, ACrossingSideIsRefusedAndThePolygonUnchanged) {
    Polygon_c* polygon = square({0, 0}, 100.0, "SQ");
    polygon->SetModified(0);
    const PolygonState before = polygonStateOf(*polygon);
    EXPECT_EQ(polygon->InsertNode({50.0, 150.0}, 0), 0) << "side 0 pulled across side 2";
    EXPECT_EQ(polygonStateOf(*polygon), before);
    EXPECT_EQ(polygon->TryInsertNode({50.0, 150.0}, 0), 0);
    EXPECT_EQ(polygon->TryInsertNode({50.0, -20.0}, 0), 1);
    EXPECT_EQ(polygonStateOf(*polygon), before) << "the Try form restores an accepted insertion";
    EXPECT_EQ(polygon->TryJoinNode(1.0, 1, polygon->GetNode(2)), 1);
    EXPECT_EQ(polygonStateOf(*polygon), before);
    EXPECT_THAT(messages(), IsEmpty());

    EXPECT_EQ(polygon->InsertNode({50.0, -20.0}, 0), 1);
    EXPECT_EQ(polygon->GetNumNodes(), 5);
    EXPECT_EQ(polygon->GetNode(1), Point(50.0, -20.0));
    EXPECT_EQ(polygon->IsModified(), 1);

    const Point bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_EQ(Polygon_c(bowTie, 4, "BOW").SidesIntersect(), 1);
    EXPECT_EQ(polygon->SidesIntersect(), 0);
}

// Joining: a node dropped on its neighbour is removed; a triangle keeps its three nodes with the
// text; a join that would leave an area element outside is undone silently.
TEST_F(PolygonTest, JoiningANodeIntoItsNeighbour) {
    Polygon_c* polygon = square({0, 0}, 100.0, "J");
    const Point pentagon[] = {{0, 0}, {50, -10}, {100, 0}, {100, 100}, {0, 100}};
    Polygon_c five(pentagon, 5, "FIVE");
    int node = 1;
    Point z = five.GetNode(2) + Point(0.5, 0.0);
    EXPECT_EQ(five.JoinNode(1.0, &node, &z), 1);
    EXPECT_EQ(five.GetNumNodes(), 4);
    EXPECT_EQ(node, 1);
    EXPECT_EQ(z, Point(100, 0));

    const Point triangle[] = {{0, 0}, {100, 0}, {0, 100}};
    Polygon_c three(triangle, 3, "TRI");
    node = 0;
    z = {99.5, 0.0};
    EXPECT_EQ(three.JoinNode(1.0, &node, &z), 0);
    EXPECT_EQ(three.GetNumNodes(), 3);
    EXPECT_THAT(messages(), ElementsAre("Nodes cannot be removed from polygons with 3 sides."));

    // The element sits in the corner that the join of node 2 into node 1 would cut off.
    auto* element = new PolygonTestElement({90.0, 90.0}, 1, 1);
    element->PutPolygon(polygon);
    const PolygonState before = polygonStateOf(*polygon);
    node = 2;
    z = {100.0, 0.5};
    EXPECT_EQ(polygon->JoinNode(1.0, &node, &z), 0);
    EXPECT_EQ(polygonStateOf(*polygon), before);
    EXPECT_EQ(messages().size(), 1u);
}

// The key rules, each with its own reason; case does not matter; "AREL" may repeat; a polygon
// may keep its own key.
TEST_F(PolygonTest, KeyRules) {
    Polygon_c* first = square({0, 0}, 10.0, "Lake");
    Polygon_c* second = square({20, 0}, 10.0, "AREL");
    square({40, 0}, 10.0, "AREL");
    struct KeyCase {
        const char* key;
        const char* reason;  // null: valid for the second polygon
    };
    const KeyCase cases[] = {
        {"", "No polygon key has been entered."},
        {"7up", "The first character in the polygon key cannot be numeric."},
        {"+a", "The first character in the polygon key cannot be numeric."},
        {"-a", "The first character in the polygon key cannot be numeric."},
        {".a", "The first character in the polygon key cannot be numeric."},
        {"a b", "No spaces may be included in polygon keys."},
        {"a=b",
         "Polygon keys may not contain any of the following characters: '=' or '*' or "
         "'(' or ')'."},
        {"a(",
         "Polygon keys may not contain any of the following characters: '=' or '*' or "
         "'(' or ')'."},
        {"lake", "The key entered has already been used."},
        {"arel", nullptr},
        {"river", nullptr},
    };
    for (const KeyCase& c : cases) {
        std::string reason = "untouched";
        const bool valid = gui().arrays->Polygons().ValidatePolygonKey(c.key, second, 0, &reason);
        EXPECT_EQ(valid, c.reason == nullptr) << c.key;
        EXPECT_EQ(reason, c.reason != nullptr ? c.reason : "untouched") << c.key;
    }
    EXPECT_TRUE(gui().arrays->Polygons().ValidatePolygonKey("LAKE", first, 0, nullptr));
    EXPECT_THAT(messages(), IsEmpty()) << "messages off";
    EXPECT_FALSE(gui().arrays->Polygons().ValidatePolygonKey("lake", second, 1, nullptr));
    EXPECT_THAT(messages(), ElementsAre("The key entered has already been used."));

    const Point fiveNodes[] = {{0, 0}, {5, -1}, {10, 0}, {10, 10}, {0, 10}};
    Polygon_c* pentagon = gui().arrays->Polygons().NewPolygon(fiveNodes, 5, "FIVE");
    std::string reason;
    EXPECT_FALSE(gui().arrays->Polygons().ValidatePolygonKey("arel", pentagon, 0, &reason));
    EXPECT_EQ(reason, "Polygon may not have the key 'AREL'. Polygon does not have 4 sides.");
}

// Keys read from the engine: a duplicate gets "_" appended, a 32-character duplicate its 31st
// character replaced, each with the message naming both keys; the engine numbers of the
// read-back polygons are their engine positions.
TEST_F(PolygonTest, DuplicateKeysFromTheEngineAreRepaired) {
    const std::vector<Point> nodes = {{0, 0}, {10, 0}, {10, 10}};
    const std::string longKey(32, 'K');
    ENGNbnclear();
    engineAdd(nodes, "TWIN");
    engineAdd(nodes, "TWIN");
    engineAdd(nodes, longKey);
    engineAdd(nodes, longKey);
    int changed = 1;
    ENGNbnsetsync(&changed);
    gui().arrays->Polygons().PolygonsFromZYFON();
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 4);
    EXPECT_STREQ(gui().arrays->Polygons().GetPolygon(0)->GetKey(), "TWIN");
    EXPECT_STREQ(gui().arrays->Polygons().GetPolygon(1)->GetKey(), "TWIN_");
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(2)->GetKey(), longKey);
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(3)->GetKey(), std::string(30, 'K') + "_K");
    EXPECT_THAT(
        messages(),
        ElementsAre("The polygon key 'TWIN' was a duplicate; it was changed to 'TWIN_'",
                    "The polygon key '" + longKey + "' was a duplicate; it was changed to '" +
                        std::string(30, 'K') + "_K'"));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(gui().arrays->Polygons().PolygonOfEngineNumber(k),
                  gui().arrays->Polygons().GetPolygon(k - 1))
            << k;
    }
}

// MakeUniquePolygonKey: "polygon_#" and the count, with "-1" appended while it is taken.
TEST_F(PolygonTest, DefaultKeysAreUnique) {
    square({0, 0}, 10.0, "polygon_#2");
    square({20, 0}, 10.0, "polygon_#2-1");
    EXPECT_EQ(gui().arrays->Polygons().MakeUniquePolygonKey(), "polygon_#2-1-1");
    EXPECT_TRUE(gui().arrays->Polygons().IsPolygonKeyUnique("Polygon_#3"));
    EXPECT_FALSE(gui().arrays->Polygons().IsPolygonKeyUnique("Polygon_#2"));
}

// "P": a press on a node shared by two unselected polygons drags both nodes; once one polygon is
// highlighted, only its node moves.
TEST_F(PolygonTest, TheJointToolDragsSharedNodes) {
    Polygon_c* left = square({-1000, -500}, 1000.0, "LEFT");
    Polygon_c* right = square({0, -500}, 1000.0, "RIGHT");
    frames(1);
    select("P");
    const Point shared{0.0, 500.0};
    const auto grab = pixelOf(shared);
    const std::pair<int, int> drop{grab.first, grab.second - 40};
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    mouse(SDL_MOUSEMOTION, {grab.first, grab.second - 20}, true);
    mouse(SDL_MOUSEMOTION, drop, true);
    mouse(SDL_MOUSEBUTTONUP, drop);
    const Point dropped = worldAt(drop.first, drop.second);
    EXPECT_NEAR(std::abs(left->GetNode(2) - dropped), 0.0, upp_);
    EXPECT_EQ(left->GetNode(2), right->GetNode(3)) << "the joint stays shared";
    // The frames after the release push both polygons with the moved joint.
    frames(2);
    EXPECT_EQ(gui().view->Values()->BnChanged(), 0);
    const std::vector<Point> engineLeft = enginePolygon(1);
    const std::vector<Point> engineRight = enginePolygon(2);
    ASSERT_EQ(engineLeft.size(), 4u);
    ASSERT_EQ(engineRight.size(), 4u);
    EXPECT_NEAR(std::abs(engineLeft[2] - left->GetNode(2)), 0.0, 1e-6);
    EXPECT_NEAR(std::abs(engineRight[3] - right->GetNode(3)), 0.0, 1e-6);

    clickAt(pixelOf({500.0, 0.0}), SDL_BUTTON_RIGHT);
    ASSERT_EQ(gui().arrays->Polygons().NumHighlightedPolygons(), 1);
    EXPECT_EQ(gui().arrays->Polygons().GetHighlightedPolygon(0), right);
    const Point before = left->GetNode(2);
    const auto grab2 = pixelOf(before);
    const std::pair<int, int> drop2{grab2.first + 30, grab2.second};
    mouse(SDL_MOUSEBUTTONDOWN, grab2);
    mouse(SDL_MOUSEMOTION, drop2, true);
    mouse(SDL_MOUSEBUTTONUP, drop2);
    EXPECT_EQ(left->GetNode(2), before);
    EXPECT_NEAR(std::abs(right->GetNode(3) - worldAt(drop2.first, drop2.second)), 0.0, upp_);
}

// "P": dragging a side inserts a node that follows the mouse; dragging a node across the
// polygon stops at the last position where no sides crossed.
TEST_F(PolygonTest, TheJointToolInsertsOnASideAndStopsBeforeSidesCross) {
    Polygon_c* polygon = square({-1000, -1000}, 2000.0, "BOX");
    frames(1);
    select("P");
    const auto onSide = pixelOf({0.0, -1000.0});
    const std::pair<int, int> out{onSide.first, onSide.second + 60};
    mouse(SDL_MOUSEBUTTONDOWN, onSide);
    mouse(SDL_MOUSEMOTION, {onSide.first, onSide.second + 30}, true);
    mouse(SDL_MOUSEMOTION, out, true);
    mouse(SDL_MOUSEBUTTONUP, out);
    ASSERT_EQ(polygon->GetNumNodes(), 5);
    EXPECT_NEAR(std::abs(polygon->GetNode(1) - worldAt(out.first, out.second)), 0.0, upp_);

    const Point corner = polygon->GetNode(3);  // (1000, 1000)
    const auto grab = pixelOf(corner);
    const auto inside = pixelOf({500.0, 500.0});
    const auto across = pixelOf({-1500.0, -1500.0});
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    mouse(SDL_MOUSEMOTION, inside, true);
    mouse(SDL_MOUSEMOTION, across, true);
    mouse(SDL_MOUSEBUTTONUP, across);
    EXPECT_NEAR(std::abs(polygon->GetNode(3) - worldAt(inside.first, inside.second)), 0.0, upp_);
    EXPECT_EQ(polygon->SidesIntersect(), 0);
}

// "P": a node of a triangle dragged onto its neighbour is refused with its message and goes back
// where the drag took it; a node dragged until the sides would cross stops at the last valid
// point. Either way the engine holds the polygon the map shows.
TEST_F(PolygonTest, ARefusedDragLeavesTheEngineWithThePolygonOfTheMap) {
    const Point corners[] = {{0, 0}, {1000, 0}, {0, 1000}};
    Polygon_c* triangle = gui().arrays->Polygons().NewPolygon(corners, 3, "TRI");
    triangle->SetChanged();
    frames(2);
    ASSERT_EQ(enginePolygon(1), polygonNodes(*triangle));
    select("P");
    const auto grab = pixelOf({1000.0, 0.0});
    const auto onNeighbour = pixelOf({upp_, 0.0});
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    mouse(SDL_MOUSEMOTION, pixelOf({600.0, 0.0}), true);
    mouse(SDL_MOUSEMOTION, pixelOf({300.0, 0.0}), true);
    mouse(SDL_MOUSEMOTION, onNeighbour, true);
    mouse(SDL_MOUSEBUTTONUP, onNeighbour);
    EXPECT_THAT(messages(), ElementsAre("Nodes cannot be removed from polygons with 3 sides."));
    EXPECT_THAT(polygonNodes(*triangle), ElementsAre(Point(0, 0), Point(1000, 0), Point(0, 1000)));
    frames(2);
    EXPECT_EQ(gui().view->Values()->BnChanged(), 0);
    EXPECT_EQ(enginePolygon(1), polygonNodes(*triangle));
    // The message is closed as the user closes it.
    clickLastRow("Error", 0.1f);
    EXPECT_THAT(messages(), IsEmpty());

    Polygon_c* box = square({-3000, -1500}, 1000.0, "BOX");
    box->SetChanged();
    frames(2);
    const auto corner = pixelOf({-2000.0, -500.0});
    const auto inside = pixelOf({-2250.0, -750.0});
    const auto across = pixelOf({-2500.0, -1900.0});
    mouse(SDL_MOUSEBUTTONDOWN, corner);
    mouse(SDL_MOUSEMOTION, inside, true);
    mouse(SDL_MOUSEMOTION, across, true);
    mouse(SDL_MOUSEBUTTONUP, across);
    EXPECT_NEAR(std::abs(box->GetNode(2) - worldAt(inside.first, inside.second)), 0.0, upp_);
    frames(2);
    EXPECT_EQ(gui().view->Values()->BnChanged(), 0);
    EXPECT_EQ(enginePolygon(2), polygonNodes(*box));
    EXPECT_EQ(enginePolygon(1), polygonNodes(*triangle));
}

// Right clicks inside three nested polygons highlight the outer, the middle, the inner one and
// then none.
TEST_F(PolygonTest, RightClicksCycleTheHighlightThroughNestedPolygons) {
    Polygon_c* outer = square({-1500, -1500}, 3000.0, "A");
    Polygon_c* middle = square({-1000, -1000}, 2000.0, "B");
    Polygon_c* inner = square({-500, -500}, 1000.0, "C");
    frames(1);
    select("+P");
    const auto at = pixelOf({0.0, 0.0});
    std::vector<const Polygon_c*> seen;
    for (int i = 0; i < 4; ++i) {
        clickAt(at, SDL_BUTTON_RIGHT);
        seen.push_back(gui().arrays->Polygons().GetHighlightedPolygon(0));
        EXPECT_LE(gui().arrays->Polygons().NumHighlightedPolygons(), 1);
    }
    EXPECT_THAT(seen, ElementsAre(outer, middle, inner, nullptr));
    EXPECT_EQ(outer->IsSelected() + middle->IsSelected() + inner->IsSelected(), 0);
}

// Which polygon a new element goes to, from the polygons under the click and the highlight.
TEST_F(PolygonTest, FindPolygonForNewElementFollowsTheHighlight) {
    Polygon_c* a = square({0, 0}, 100.0, "A");
    Polygon_c* b = square({50, 0}, 100.0, "B");
    square({500, 500}, 100.0, "FAR");
    Polygon_c* found = nullptr;
    EXPECT_FALSE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {75, 50}, 1, 1));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {25, 50}, 1, 1));
    EXPECT_EQ(found, a);
    EXPECT_FALSE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {300, 300}, 1, 1));
    gui().arrays->Polygons().HighlightPolygonAt({140, 50});
    ASSERT_EQ(gui().arrays->Polygons().GetHighlightedPolygon(0), b);
    EXPECT_TRUE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {75, 50}, 1, 1));
    EXPECT_EQ(found, b);
    EXPECT_TRUE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {300, 300}, 0, 1));
    EXPECT_EQ(found, b) << "outside every polygon, attached to the highlighted one";
    EXPECT_FALSE(gui().arrays->Polygons().FindPolygonForNewElement(&found, {300, 300}, 1, 1));
    EXPECT_THAT(
        messages(),
        ElementsAre("More than one polygon was found. Please select (highlight) a single polygon "
                    "(click with the right mouse button).",
                    "Element must be added inside a polygon.",
                    "Element must be added inside the selected (highlighted) polygon."));
}

// An edit of a polygon raises the six change flags of its kind; the next frame pushes once (one
// "# T" line), the engine then holds the polygon, and no flag stays set.
TEST_F(PolygonTest, AnEditIsPushedOnceAndNoFlagStays) {
    Polygon_c* polygon = square({0, 0}, 100.0, "POND");
    frames(2);
    const Values_c& values = *gui().view->Values();
    ASSERT_FALSE(values.Changed());
    polygon->MoveNode(2, {120.0, 130.0});
    polygon->NotifyIfChanged();
    EXPECT_EQ(values.BnChanged(), 1);
    EXPECT_EQ(values.QvChanged(), 1);
    EXPECT_EQ(values.AtChanged(), 1);
    EXPECT_EQ(values.AqChanged(), 1);
    EXPECT_EQ(values.DbChanged(), 1);
    EXPECT_EQ(values.WaChanged(), 1);
    const int pushes = gui().arrays->ToZYFONCount();
    ::testing::internal::CaptureStdout();
    frames(3);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(gui().arrays->ToZYFONCount(), pushes + 1);
    int traceLines = 0;
    for (std::size_t at = out.find("# T"); at != std::string::npos; at = out.find("# T", at + 1)) {
        ++traceLines;
    }
    EXPECT_EQ(traceLines, 1);
    EXPECT_FALSE(values.Changed());
    EXPECT_EQ(polygon->IsModified(), 0);
    std::string key;
    EXPECT_THAT(enginePolygon(1, &key),
                ElementsAre(Point(0, 0), Point(100, 0), Point(120, 130), Point(0, 100)));
    EXPECT_EQ(key.substr(0, 4), "POND");
}

// The engine numbers: AREL polygons are not pushed, so the record binds engine number 2 to the
// third polygon; a read-back rebuilds the same polygons and the same record.
TEST_F(PolygonTest, EngineNumbersSkipArelPolygonsAndReadBackEqual) {
    Polygon_c* first = circle(7, 300.0, "FIRST");
    square({1000, 1000}, 10.0, "AREL");
    Polygon_c* third = circle(9, 150.0, "THIRD");
    first->SetChanged();
    frames(2);
    EXPECT_EQ(ENGNbncountpolygons(), 2);
    EXPECT_EQ(gui().arrays->Polygons().EnginePolygonNumber(first), 1);
    EXPECT_EQ(gui().arrays->Polygons().EnginePolygonNumber(gui().arrays->Polygons().GetPolygon(1)),
              0);
    EXPECT_EQ(gui().arrays->Polygons().PolygonOfEngineNumber(2), third);
    EXPECT_EQ(enginePolygon(2), polygonNodes(*third));

    int changed = 1;
    ENGNbnsetsync(&changed);
    gui().arrays->FromZYFON();
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    EXPECT_EQ(polygonNodes(*gui().arrays->Polygons().PolygonOfEngineNumber(2)), enginePolygon(2));
    EXPECT_STREQ(gui().arrays->Polygons().PolygonOfEngineNumber(2)->GetKey(), "THIRD");
    EXPECT_EQ(gui().arrays->Polygons().GetPolygon(2), nullptr);
    EXPECT_FALSE(gui().view->Values()->BnChanged());
}

// The "polygon" block: every polygon that is not an AREL polygon, nodes to 17 digits; the engine
// reads it back to the very same nodes, and the script written again is the same file.
TEST_F(PolygonTest, ThePolygonBlockRoundTrips) {
    const Point nodes[] = {{0.1, -1234.56787109375}, {1.0 / 3.0, 2.0 / 3.0}, {-7e-7, 999.9}};
    gui().arrays->Polygons().NewPolygon(nodes, 3, "odd");
    square({5, 5}, 1.0, "AREL");
    gui().arrays->Polygons().GetPolygon(0)->SetChanged();
    frames(2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::string first = fileText("first.dat");
    EXPECT_NE(first.find("polygon\n  input ODD\n"), std::string::npos);
    EXPECT_EQ(first.find("AREL"), std::string::npos);
    EXPECT_TRUE(consoleHas("Wrote 1 polygons to the file"));

    reopenInANewRun("first.dat");
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    EXPECT_THAT(polygonNodes(*gui().arrays->Polygons().GetPolygon(0)),
                ElementsAre(nodes[0], nodes[1], nodes[2]));
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    EXPECT_EQ(fileText("second.dat"), first);
}

// A polygon drawn clockwise with "+P" runs counter-clockwise from its first node, as the engine
// keeps it: the file saved from the drawing, read back in a new run and saved again, is the same
// file byte for byte.
TEST_F(PolygonTest, APolygonDrawnClockwiseIsSavedAsItReadsBack) {
    select("+P");
    const std::pair<int, int> clicks[] = {{200, 150}, {400, 160}, {420, 380}, {210, 400}};
    for (auto at : clicks) clickAt(at);
    clickAt({205, 154});
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    const Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(0);
    ASSERT_EQ(polygon->GetNumNodes(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = clicks[(4 - i) % 4];
        const Point expected = worldAt(x, y);
        EXPECT_NEAR(polygon->GetNode(i).real(), expected.real(), upp_) << i;
        EXPECT_NEAR(polygon->GetNode(i).imag(), expected.imag(), upp_) << i;
    }
    frames(2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::string first = fileText("first.dat");

    reopenInANewRun("first.dat");
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    EXPECT_EQ(fileText("second.dat"), first);
}

// Attached elements: two on one level share the engine registration, one in the error set is
// neither registered nor pushed but still counted; AREL conversion refuses with its reasons.
TEST_F(PolygonTest, AttachedElementsRegisterOncePerLevel) {
    Polygon_c* polygon = square({0, 0}, 100.0, "HOST");
    auto* top1 = new PolygonTestElement({10, 10}, 1, 1);
    auto* top2 = new PolygonTestElement({20, 20}, 1, 1);
    auto* bottom = new PolygonTestElement({30, 30}, 1, 0);
    auto* faulty = new PolygonTestElement({40, 40}, 2, 1);
    for (PolygonTestElement* e : {top1, top2, bottom, faulty}) {
        e->SetHost(gui().arrays);
        e->PutPolygon(polygon);
    }
    gui().arrays->AddToErrorSet(faulty);
    PolygonTestElement::s_registrations = 0;
    polygon->RegisterElementsInZYFON("Resistance VA", 4);
    EXPECT_EQ(top1->registeredWith, 4);
    EXPECT_EQ(top2->registeredWith, -1);
    EXPECT_EQ(top2->GetZYFONPolygonIndex(), top1->GetZYFONPolygonIndex());
    EXPECT_NE(bottom->GetZYFONPolygonIndex(), top1->GetZYFONPolygonIndex());
    EXPECT_EQ(faulty->registeredWith, -1);
    EXPECT_EQ(polygon->PutElementsInZYFON("Resistance VA"), 1);
    EXPECT_EQ(top1->pushes + top2->pushes + bottom->pushes + faulty->pushes, 3);
    int levels = 0, levelSides = 0, allSides = 0;
    polygon->CountLevelsForKind("Resistance VA", &levels, &levelSides, &allSides);
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(levelSides, 12);
    EXPECT_EQ(allSides, 16);
    int polygons = 0, nodes = 0, sides = 0;
    gui().arrays->Varels().CountVarelPolygons(&polygons, &nodes, &sides);
    EXPECT_EQ(polygons, 3) << "one engine polygon per level";
    EXPECT_EQ(nodes, 12);
    EXPECT_EQ(sides, 16);
    EXPECT_EQ(gui().arrays->Aquitards().CountAtardPolygons(), 0);
    EXPECT_EQ(polygon->CountElements("Resistance VA", 1, 1), 2);
    EXPECT_EQ(polygon->CanAddAreaElement("Resistance VA", 1, 1), 0);
    EXPECT_EQ(polygon->CanAddAreaElement("Resistance VA", 3, 1), 1);
    EXPECT_EQ(gui().arrays->Polygons().HasElementOfKindAt("Resistance VA", {50, 50}, 1, 0), 1);
    EXPECT_EQ(gui().arrays->Polygons().HasElementOfKindAt("Resistance VA", {150, 50}, 1, 0), 0);
    std::string reason;
    EXPECT_FALSE(polygon->CanConvertToAREL(&reason));
    EXPECT_EQ(reason, "Polygon contains more than one element.");

    polygon->DetachAreaElement(top2);
    delete top2;
    EXPECT_EQ(polygon->GetNumElements(), 3);
    gui().arrays->Polygons().DeletePolygon(polygon);
    EXPECT_EQ(gui().arrays->IsInErrorSet(faulty), 0) << "deleted with its polygon";
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
}

// An element in the error set between two elements of one level registered nothing: the later
// element takes the index of the one that did, not the stale index of the faulty one.
TEST_F(PolygonTest, ALevelSharesTheIndexOfTheElementThatRegistered) {
    Polygon_c* polygon = square({0, 0}, 100.0, "HOST");
    auto* first = new PolygonTestElement({10, 10}, 1, 1);
    auto* faulty = new PolygonTestElement({20, 20}, 1, 1);
    auto* last = new PolygonTestElement({30, 30}, 1, 1);
    for (PolygonTestElement* e : {first, faulty, last}) {
        e->SetHost(gui().arrays);
        e->PutPolygon(polygon);
    }
    faulty->SetZYFONPolygonIndex(99);
    gui().arrays->AddToErrorSet(faulty);
    polygon->RegisterElementsInZYFON("Resistance VA", 0);
    EXPECT_EQ(last->GetZYFONPolygonIndex(), first->GetZYFONPolygonIndex());
    EXPECT_EQ(faulty->GetZYFONPolygonIndex(), 99);
}

// The lines WriteElementsByPolygon gives for the listed elements.
std::vector<std::string> polygonGroupLines(int layer, int side, std::vector<PolyElement_c*> listed,
                                           int selectedOnly) {
    std::FILE* file = std::tmpfile();
    gui().arrays->Polygons().WriteElementsByPolygon(file, layer, side, listed.data(),
                                                    static_cast<int>(listed.size()), selectedOnly);
    std::rewind(file);
    std::vector<std::string> lines;
    char buffer[200];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    std::fclose(file);
    return lines;
}

// An element whose family writes neither a side line nor a keyword line.
class PolygonPlainElement : public PolygonTestElement {
  public:
    using PolygonTestElement::PolygonTestElement;
    std::string GetSideName(int) const override { return ""; }
    const char* GetKeyword() const override { return ""; }
};

// A group of area elements: the level's elements under their polygons in list order (an "AREL"
// polygon never gets a polygon line), the plain ones before "  extra" and the overspecified
// ones; other levels stay out, and a level with nothing to write gets no lines at all.
TEST_F(PolygonTest, AnElementGroupListsTheLevelUnderItsPolygons) {
    Polygon_c* arel = square({0, 0}, 100.0, "AREL");
    Polygon_c* west = square({200, 0}, 100.0, "WEST");
    Polygon_c* east = square({400, 0}, 100.0, "EAST");
    auto* onArel = new PolygonTestElement({50, 50}, 1, 1);
    auto* eastTop = new PolygonTestElement({410, 10}, 1, 1);
    auto* westExtra = new PolygonTestElement({210, 10}, 1, 1);
    auto* westTop = new PolygonTestElement({220, 20}, 1, 1);
    auto* westBottom = new PolygonTestElement({230, 30}, 1, 0);
    auto* westLayer2 = new PolygonTestElement({240, 40}, 2, 1);
    onArel->PutPolygon(arel);
    eastTop->PutPolygon(east);
    for (PolygonTestElement* e : {westExtra, westTop, westBottom, westLayer2}) e->PutPolygon(west);
    westExtra->SetOverspecification(1);
    const std::vector<PolyElement_c*> all{onArel,  eastTop,    westExtra,
                                          westTop, westBottom, westLayer2};

    EXPECT_THAT(polygonGroupLines(1, 1, all, 0),
                ElementsAre("  layer 1", "  top", "  polygon WEST", "  element", "  element 220 20",
                            "  extra", "  element 210 10", "  polygon EAST", "  element",
                            "  element 410 10"));
    EXPECT_THAT(
        polygonGroupLines(1, 0, all, 0),
        ElementsAre("  layer 1", "  bottom", "  polygon WEST", "  element", "  element 230 30"));
    // A level that only an AREL polygon carries has nothing to write: no empty group.
    EXPECT_THAT(polygonGroupLines(1, 1, {onArel}, 0), IsEmpty())
        << "only an AREL polygon carries the level";
    EXPECT_THAT(polygonGroupLines(3, 1, all, 0), IsEmpty());
    EXPECT_THAT(polygonGroupLines(1, 1, {}, 0), IsEmpty());
}

// The selected form writes only the selected elements of the level: a selected element of another
// layer is written in its own layer's group alone, and a polygon without a selected element of
// the level gets no group.
TEST_F(PolygonTest, TheSelectedElementGroupKeepsToItsLevel) {
    Polygon_c* west = square({200, 0}, 100.0, "WEST");
    Polygon_c* east = square({400, 0}, 100.0, "EAST");
    auto* westTop = new PolygonTestElement({210, 10}, 1, 1);
    auto* westLayer2 = new PolygonTestElement({220, 20}, 2, 1);
    auto* eastTop = new PolygonTestElement({410, 10}, 1, 1);
    for (PolygonTestElement* e : {westTop, westLayer2}) e->PutPolygon(west);
    eastTop->PutPolygon(east);
    westTop->ToggleSelected();
    westLayer2->ToggleSelected();
    const std::vector<PolyElement_c*> selected{westTop, westLayer2};
    EXPECT_THAT(
        polygonGroupLines(1, 1, selected, 1),
        ElementsAre("  layer 1", "  top", "  polygon WEST", "  element", "  element 210 10"));
    EXPECT_THAT(
        polygonGroupLines(2, 1, selected, 1),
        ElementsAre("  layer 2", "  top", "  polygon WEST", "  element", "  element 220 20"));
}

// An element of another display name and keyword on the same level (as a given VAREL alone on
// its polygon is a constant one).
class PolygonConstantElement : public PolygonTestElement {
  public:
    using PolygonTestElement::PolygonTestElement;
    const char* GetName() const override { return "Given Const VA"; }
    const char* GetKeyword() const override { return "given const"; }
};

// Each polygon's group takes the name and keyword of its own elements, whichever polygon's
// element comes first in the list.
TEST_F(PolygonTest, EachPolygonsGroupTakesItsOwnElementsKind) {
    Polygon_c* alone = square({0, 0}, 100.0, "ALONE");
    Polygon_c* pair = square({200, 0}, 100.0, "PAIR");
    auto* constant = new PolygonConstantElement({10, 10}, 1, 1);
    auto* first = new PolygonTestElement({210, 10}, 1, 1);
    auto* second = new PolygonTestElement({220, 20}, 1, 1);
    constant->PutPolygon(alone);
    first->PutPolygon(pair);
    second->PutPolygon(pair);
    const auto expected =
        ElementsAre("  layer 1", "  top", "  polygon ALONE", "  given const", "  element 10 10",
                    "  polygon PAIR", "  element", "  element 210 10", "  element 220 20");
    EXPECT_THAT(polygonGroupLines(1, 1, {constant, first, second}, 0), expected);
    EXPECT_THAT(polygonGroupLines(1, 1, {first, second, constant}, 0), expected);
}

// Without a side name and a keyword the group has neither line.
TEST_F(PolygonTest, AnElementGroupLeavesOutEmptySideAndKeywordLines) {
    Polygon_c* polygon = square({0, 0}, 100.0, "ONLY");
    auto* plain = new PolygonPlainElement({10, 10}, 1, 0);
    plain->PutPolygon(polygon);
    EXPECT_THAT(polygonGroupLines(1, 0, {plain}, 0),
                ElementsAre("  layer 1", "  polygon ONLY", "  element 10 10"));
}

// The "Polygon Key" dialog takes a valid key only; a refused key leaves the reason for
// "Polygon Error" and the key as it was.
TEST_F(PolygonTest, TheKeyDialogTakesOnlyAValidKey) {
    Polygon_c* polygon = square({0, 0}, 100.0, "OLD");
    square({200, 0}, 100.0, "TAKEN");
    polygon->OpenDialog();
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 1) << "marked while the dialog is up";
    polygon->EditDialogKey("taken");
    EXPECT_FALSE(polygon->PressDialogOk());
    EXPECT_EQ(polygon->DialogError(), "The key entered has already been used.");
    EXPECT_STREQ(polygon->GetKey(), "OLD");
    EXPECT_TRUE(polygon->IsDialogOpen());
    polygon->EditDialogKey("new_key");
    EXPECT_TRUE(polygon->PressDialogOk());
    EXPECT_STREQ(polygon->GetKey(), "NEW_KEY");
    EXPECT_FALSE(polygon->IsDialogOpen());
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 0);
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
}

// "E" on a side opens the "Polygon Key" dialog of every polygon there; a highlighted polygon
// wins and opens alone.
TEST_F(PolygonTest, TheEditToolOpensTheKeyDialogOfPolygonsAtTheClick) {
    Polygon_c* left = square({-1000, -500}, 1000.0, "LEFT");
    Polygon_c* right = square({0, -500}, 1000.0, "RIGHT");
    frames(1);
    select("E");
    const auto onSharedSide = pixelOf({0.0, 0.0});
    clickAt({onSharedSide.first + 20, onSharedSide.second});
    // 20 pixels off every side is empty ground: the layer's global aquifer opens.
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), gui().arrays->Aquifers().GetInfAquifer(0));
    gui().arrays->Aquifers().GetInfAquifer(0)->SetDialogOpen(false);
    frames(2);
    clickAt(onSharedSide);
    EXPECT_THAT(gui().view->ModalDialogs(), ElementsAre(left, right));
    left->SetDialogOpen(false);
    right->SetDialogOpen(false);
    frames(2);
    ASSERT_TRUE(gui().view->ModalDialogs().empty());
    gui().arrays->Polygons().HighlightPolygonAt({500.0, 0.0});
    clickAt(onSharedSide);
    EXPECT_THAT(gui().view->ModalDialogs(), ElementsAre(right));
}

// A polygon the engine refuses gets no engine number: the polygons after it keep the numbers
// the engine gave them, and the user is told.
TEST_F(PolygonTest, APolygonTheEngineRefusesGetsNoNumber) {
    const Point twoNodes[] = {{-500, -500}, {-400, -400}};
    gui().arrays->Polygons().NewPolygon(twoNodes, 2, "BAD");
    Polygon_c* good = square({0, 0}, 100.0, "GOOD");
    good->SetChanged();
    frames(2);
    ASSERT_EQ(ENGNbncountpolygons(), 1);
    EXPECT_EQ(gui().arrays->Polygons().EnginePolygonNumber(good), 1);
    EXPECT_EQ(gui().arrays->Polygons().PolygonOfEngineNumber(1), good);
    EXPECT_EQ(gui().arrays->Polygons().EnginePolygonNumber(gui().arrays->Polygons().GetPolygon(0)),
              0);
    EXPECT_EQ(enginePolygon(1), polygonNodes(*good));
    EXPECT_THAT(messages(), ElementsAre("The polygon 'BAD' was not accepted by the engine."));
}

// A key from the engine that breaks a rule other than uniqueness is kept as it is: no "_" is
// written into it and the polygon stays.
TEST_F(PolygonTest, AKeyThatIsNoDuplicateIsNotRepaired) {
    ENGNbnclear();
    engineAdd({{0, 0}, {10, 0}, {10, 10}}, "1ABC");
    int changed = 1;
    ENGNbnsetsync(&changed);
    gui().arrays->Polygons().PolygonsFromZYFON();
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    EXPECT_STREQ(gui().arrays->Polygons().GetPolygon(0)->GetKey(), "1ABC");
    EXPECT_THAT(messages(), IsEmpty());
}

// An engine polygon keyed "AREL" that cannot be an AREL polygon (five nodes) is repaired like a
// duplicate and stays a polygon of the engine and of the script.
TEST_F(PolygonTest, AnArelKeyThePolygonCannotCarryIsRepaired) {
    ENGNbnclear();
    engineAdd({{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}}, "AREL");
    int changed = 1;
    ENGNbnsetsync(&changed);
    gui().arrays->Polygons().PolygonsFromZYFON();
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    EXPECT_STREQ(gui().arrays->Polygons().GetPolygon(0)->GetKey(), "AREL_");
    gui().arrays->Polygons().GetPolygon(0)->SetChanged();
    frames(2);
    EXPECT_EQ(ENGNbncountpolygons(), 1);
}

// Default keys are judged as stored, cut to 32 characters.
TEST_F(PolygonTest, ADefaultKeyIsUniqueAsStored) {
    std::string taken = "polygon_#11";
    for (int i = 0; i < 11; ++i, taken += "-1") square({20.0 * i, 0}, 10.0, taken.c_str());
    const std::string key = gui().arrays->Polygons().MakeUniquePolygonKey();
    EXPECT_EQ(key.size(), std::size_t(kKeyLength));
    EXPECT_TRUE(gui().arrays->Polygons().IsPolygonKeyUnique(key.c_str()));
}

// Keys typed to take every "-1" form of the default, up to the 32 stored characters: the next
// free number gives the key, and the program goes on.
TEST_F(PolygonTest, ADefaultKeyIsFoundWhenEverySuffixIsTaken) {
    std::string taken = "polygon_#12";
    for (int i = 0; i < 12; ++i, taken += "-1") square({20.0 * i, 0}, 10.0, taken.c_str());
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 12);
    const std::string key = gui().arrays->Polygons().MakeUniquePolygonKey();
    EXPECT_EQ(key, "polygon_#13");
    EXPECT_TRUE(gui().arrays->Polygons().IsPolygonKeyUnique(key.c_str()));
}

// "+P" refused at the 101st node stops drawing the rubber band.
TEST_F(PolygonTest, TheRubberBandEndsWithARefusedNode) {
    select("+P");
    Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
    for (int i = 0; i < kMaxPolygonNodes; ++i) {
        const Point z = std::polar(1500.0, 0.06 * i);
        ASSERT_TRUE(tool->MouseDown(float(z.real()), float(z.imag()))) << i;
    }
    EXPECT_TRUE(dynamic_cast<NewPolygonTool_c*>(tool)->IsDrawing());
    EXPECT_FALSE(tool->MouseDown(0.0f, 0.0f));
    EXPECT_FALSE(dynamic_cast<NewPolygonTool_c*>(tool)->IsDrawing());
}

// The dialog's "OK" with a taken key (the field shows a key that another polygon took meanwhile)
// opens "Polygon Error" with the reason and keeps the dialog; once the key is free, "OK" closes
// the dialog.
TEST_F(PolygonTest, TheKeyDialogsOkButton) {
    Polygon_c* other = square({200, 0}, 100.0, "TWIN");
    Polygon_c* polygon = square({0, 0}, 100.0, "TWIN");
    polygon->OpenDialog();
    frames(3);
    clickLastRowOf("Polygon Key");
    const ImGuiWindow* error = ImGui::FindWindowByName("Polygon Error");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Active);
    EXPECT_EQ(polygon->DialogError(), "The key entered has already been used.");
    EXPECT_TRUE(polygon->IsDialogOpen());
    clickLastRowOf("Polygon Error");
    EXPECT_FALSE(error->Active);
    EXPECT_TRUE(polygon->IsDialogOpen());
    other->SetKey("OTHER");
    clickLastRowOf("Polygon Key");
    EXPECT_FALSE(polygon->IsDialogOpen());
    EXPECT_STREQ(polygon->GetKey(), "TWIN");
    EXPECT_EQ(gui().arrays->IsInErrorSet(polygon), 0);
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
}

// Side and segment tests at their edges.
TEST_F(PolygonTest, SideAndSegmentTests) {
    Polygon_c* polygon = square({0, 0}, 100.0, "S");
    Point z{50.0, 0.5};
    EXPECT_TRUE(polygon->SnapToSide(&z, 1.0));
    EXPECT_NEAR(std::abs(z - Point(50.0, 0.0)), 0.0, 1e-12);
    Point beyond{100.5, -0.5};
    int side = -1;
    Point onSide;
    EXPECT_FALSE(polygon->FindSideNear({105.0, 0.0}, &onSide, 1.0, &side))
        << "the foot falls beyond the side";
    EXPECT_TRUE(polygon->SnapToNode(&beyond, 1.0));
    EXPECT_EQ(beyond, Point(100, 0));
    const Point line[] = {{0, 0}, {10, 0}};
    EXPECT_FALSE(Polygon_c(line, 2, "TWO").FindSideNear({5, 0}, &onSide, 1.0, &side));

    EXPECT_TRUE(polygon->IsSegmentOnBoundary(Segment_c({0, 0}, {100, 0}), 0.01));
    EXPECT_FALSE(polygon->IsSegmentOnBoundary(Segment_c({0, 0}, {100, 100}), 0.01));
    EXPECT_TRUE(polygon->IsSegmentOnBoundary(Segment_c({30, 0}, {30, 0}), 0.01));
    // Ends on the boundary, middle outside: not inside, but partly inside.
    const Point u[] = {{0, 0},   {100, 0}, {100, 100}, {60, 100},
                       {60, 20}, {40, 20}, {40, 100},  {0, 100}};
    Polygon_c notched(u, 8, "U");
    const PolygonLookup& polygons = gui().arrays->Polygons();
    EXPECT_FALSE(Segment_c({20, 50}, {80, 50}).IsInsidePolygon(polygons, &notched));
    EXPECT_TRUE(Segment_c({20, 50}, {80, 50}).IsPartlyInsidePolygon(polygons, &notched));
    EXPECT_TRUE(Segment_c({20, 10}, {80, 10}).IsInsidePolygon(polygons, &notched));
    EXPECT_FALSE(Segment_c({200, 50}, {200, 50}).IsPartlyInsidePolygon(polygons, &notched));
    const Point crossingNodes[] = {{-10, 40}, {110, 40}, {110, 60}, {-10, 60}};
    Polygon_c band(crossingNodes, 4, "BAND");
    EXPECT_EQ(band.IsPartlyInside(polygon), 1) << "sides pass through although no node is inside";
    EXPECT_EQ(band.IsInside(polygon), 0);
    EXPECT_EQ(notched.IsInside(polygon), 1);
}

}  // namespace
}  // namespace aem::test
