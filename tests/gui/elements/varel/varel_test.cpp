// The variable-strength area elements in a started window: the "+VA" and "VA" tools driven by
// mouse events through SDL, the push to the engine's varels and area sinks and the read-back,
// the limits, the aquitard-defaults check, the "arel" blocks and their round trip through a
// fresh view, and the phreatic storage's per-side data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "gui/app/zyfon_values.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/varel/varel_tools.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

using VarelPoint = std::complex<double>;

// The lines of every block that opens with the keyword line, from it to its "  return".
std::vector<std::string> varelBlocks(const std::vector<std::string>& lines,
                                     const std::string& keyword) {
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != keyword) continue;
        for (std::size_t j = i; j < lines.size(); ++j) {
            blocks.push_back(lines[j]);
            if (lines[j] == "  return") break;
        }
    }
    return blocks;
}

// One engine resistance varel point as the send wrapper gives it.
struct EngineResVarel {
    int layer = 0;
    int top = 0;
    VarelPoint position;
    int useAquitard = 0;
    int overspecification = 0;
    double resistance = 0.0;
    double head = 0.0;
    double thickness = 0.0;
    int polygon = 0;
};

EngineResVarel engineResVarel(int n) {
    EngineResVarel v;
    int label[kLabelLength];
    int length = 0;
    ENGNqvsendres(&v.layer, &v.top, &n, &v.position, &v.useAquitard, &v.overspecification,
                  &v.resistance, &v.head, &v.thickness, &v.polygon, label, &length);
    return v;
}

// One engine given varel point as the send wrapper gives it.
struct EngineGivenVarel {
    VarelPoint position;
    double strength = 0.0;
    int polygon = 0;
};

EngineGivenVarel engineGivenVarel(int n) {
    EngineGivenVarel v;
    int layer = 0;
    int top = 0;
    int overspecification = 0;
    int label[kLabelLength];
    int length = 0;
    ENGNqvsendgiven(&layer, &top, &n, &v.position, &overspecification, &v.strength, &v.polygon,
                    label, &length);
    return v;
}

class VarelTest : public ToolCanvasTest {
  protected:
    void SetUp() override {
        // The view's engine is the process's: a test starts without polygons, varels and area
        // sinks.
        ENGNbnclear();
        ENGNqvclear();
        ENGNarclear();
        AddQVTool_c::s_useSurfaceLeakageAquitardData = true;
        AddQVTool_c::s_useLayerLeakageAquitardData = true;
        ToolCanvasTest::SetUp();
        takeTheTopOfOneLayer();
    }
    // A square polygon of the container, pushed with the next frame.
    static Polygon_c* varelSquare(VarelPoint lowerLeft, double size, const char* key) {
        const VarelPoint nodes[] = {lowerLeft, lowerLeft + VarelPoint(size, 0.0),
                                    lowerLeft + VarelPoint(size, size),
                                    lowerLeft + VarelPoint(0.0, size)};
        Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes, 4, key);
        polygon->SetChanged();
        return polygon;
    }
    // The add tool with the kind chosen and its window closed.
    AddQVTool_c* addTool(int kind) {
        select("+VA");
        auto* tool = dynamic_cast<AddQVTool_c*>(gui().view->InputToolkit()->GetCurrentTool());
        EXPECT_NE(tool, nullptr);
        tool->SetKindToAdd(kind);
        tool->ShowOptions() = false;
        frames(1);
        return tool;
    }
    // A click on the "OK" of the message popup, the first item of its last row, found from the
    // UI's state of the popup.
    static void dismissVarelMessage(const char* title) {
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
        const ImGuiWindow* popup = ImGui::FindWindowByName(title);
        ASSERT_NE(popup, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        ViewTest::clickAt(ImVec2(
            popup->Pos.x + style.WindowPadding.x + 4.0f,
            popup->Pos.y + popup->Size.y - style.WindowPadding.y - 0.5f * ImGui::GetFrameHeight()));
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
    }
    // Command lines the engine reads from a file, as from an opened model.
    static void typeVarelLines(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        text += "switch\n  end\n";
        TempDir::write("typed.dat", text);
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    }
};

// A test that went to the bottom of layer 2 of three and ended without a reset (as one that
// fails half-way does): the next test's start still has one layer with its top current.
TEST_F(VarelTest, ATestStartsOnTheTopOfLayerOneWhateverTheTestBeforeLeft) {
    expectOneLayerAfterATestThatLeftLayerTwo();
}

// The first update of a phreatic storage takes the engine's six coefficients (k times the
// element's position, and twice its real part as the value) and shows no message; an unplaced
// element's storage is left alone. A clone equals its source.
TEST_F(VarelTest, ThePhreaticStoragesFirstUpdateTakesTheEngineCoefficients) {
    QVPhreaticStorage_c element;
    QVPhreaticStorageStorage_c storage(&element);
    storage.Update({0.0, 0.0}, {10.0, 0.0});
    EXPECT_EQ(storage.NeedsUpdate(), 1);
    EXPECT_EQ(storage.GetCoefficients().GetCount(), 0);

    const VarelPoint at(3.0, 4.0);
    element.Move(at);
    storage.Update({0.0, 0.0}, {10.0, 0.0});
    EXPECT_EQ(storage.NeedsUpdate(), 0);
    EXPECT_EQ(storage.GetValue(), 6.0);
    ASSERT_EQ(storage.GetCoefficients().GetCount(), 6);
    auto coefficients = storage.GetCoefficients();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(coefficients[k - 1], double(k) * at) << k;
    frames(2);
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());

    std::unique_ptr<PolyElementStorage_c> clone(storage.Clone());
    auto* copy = dynamic_cast<QVPhreaticStorageStorage_c*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElement(), &element);
    EXPECT_EQ(copy->GetValue(), 6.0);
    EXPECT_EQ(copy->NeedsUpdate(), 0);
    auto copied = copy->GetCoefficients();
    ASSERT_EQ(copied.GetCount(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(copied[k], coefficients[k]) << k;
}

// A click with "+VA" inside a polygon adds a resistance VAREL at the clicked point with the
// defaults, labelled from the counter, and opens its dialog; while it is open the element stays
// out of the engine. After "OK" the next frame hands it to the engine's varels, bound to the
// polygon's engine number.
TEST_F(VarelTest, AResistanceVarelPlacedWithTheToolReachesTheEngine) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    frames(2);
    AddQVTool_c* tool = addTool(13);
    EXPECT_EQ(tool->Tooltip(),
              "Add an variable strength area element (VAREL)\nto a polygon\n - "
              "Right-click when active for dialog");
    const VarelPoint target(100.0, 200.0);
    clickAt(pixelOf(target));
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* element = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_NEAR(element->GetPosition().real(), target.real(), 2.0 * upp_);
    EXPECT_NEAR(element->GetPosition().imag(), target.imag(), 2.0 * upp_);
    EXPECT_EQ(element->GetResistance(), 1000.0);
    EXPECT_EQ(element->GetHead(), 20.0);
    EXPECT_EQ(element->GetThickness(), 5.0);
    EXPECT_EQ(element->GetUseAquitardData(), 0);
    EXPECT_EQ(element->IsTop(), 1);
    EXPECT_STREQ(element->GetLabel(), "[#1]");
    EXPECT_STREQ(element->GetName(), "Resistance VA");
    EXPECT_FALSE(element->IsAREL());
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().arrays->IsInErrorSet(element), 1);
    frames(2);
    EXPECT_EQ(ENGNqvcountres(), 0);

    element->PressDialogOk();
    frames(2);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    ASSERT_EQ(ENGNqvcountres(), 1);
    const EngineResVarel v = engineResVarel(1);
    EXPECT_EQ(v.position, element->GetPosition());
    EXPECT_EQ(v.layer, 1);
    EXPECT_EQ(v.top, 1);
    EXPECT_EQ(v.resistance, 1000.0);
    EXPECT_EQ(v.head, 20.0);
    EXPECT_EQ(v.thickness, 5.0);
    EXPECT_EQ(v.polygon, 1);
}

// A given VAREL alone on its polygon side is a constant-strength element; a second given VAREL
// on the polygon makes both ordinary given points, and the engine holds them as such.
TEST_F(VarelTest, AGivenVarelAloneOnItsPolygonIsAConstantElement) {
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    frames(2);
    addTool(15);
    clickAt(pixelOf({-200.0, 0.0}));
    ASSERT_EQ(gui().arrays->Varels().GivenVAs().all.count, 1);
    QVGiven_c* first = gui().arrays->Varels().GivenVAs().all[0];
    EXPECT_EQ(first->GetStrength(), 0.001);
    EXPECT_TRUE(first->IsConstant());
    EXPECT_STREQ(first->GetName(), "Given Const VA");
    EXPECT_EQ(first->GetKind(), 16);
    EXPECT_STREQ(first->GetKeyword(), "given const");
    first->PressDialogOk();
    frames(2);
    EXPECT_EQ(ENGNqvcountconst(), 1);
    EXPECT_EQ(ENGNqvcountgiven(), 0);

    clickAt(pixelOf({300.0, 100.0}));
    ASSERT_EQ(gui().arrays->Varels().GivenVAs().all.count, 2);
    QVGiven_c* second = gui().arrays->Varels().GivenVAs().all[1];
    second->PressDialogOk();
    frames(2);
    for (QVGiven_c* e : {first, second}) {
        EXPECT_FALSE(e->IsConstant());
        EXPECT_STREQ(e->GetName(), "Given VA");
        EXPECT_EQ(e->GetZYFONType(), 1);
    }
    EXPECT_STREQ(second->GetLabel(), "[#2]");
    EXPECT_EQ(ENGNqvcountconst(), 0);
    EXPECT_EQ(ENGNqvcountgiven(), 2);
}

// A leaky VAREL on the top of layer 1 has no separating bed: refused with the message, nothing
// created.
TEST_F(VarelTest, ALeakyVarelOnTheTopOfLayerOneIsRefused) {
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    frames(2);
    addTool(14);
    clickAt(pixelOf({0.0, 0.0}));
    EXPECT_EQ(gui().arrays->Varels().LeakyVAs().all.count, 0);
    EXPECT_EQ(gui().arrays->Varels().VarelLabelCounter(), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("Leaky elements cannot be added to the current aquifer boundary."));
}

// The limits: one add past each is refused with its message, and nothing is created.
TEST_F(VarelTest, AVarelBeyondALimitIsRefused) {
    struct Case {
        int existing;  // resistance objects already in the container, on no polygon
        int nodes;     // of the polygon clicked
        const char* message;
    };
    for (const Case& c : {Case{4001, 4, "The maximum number of varels is 4001."},
                          Case{2000, 4, "The maximum number of varels is 2000."},
                          Case{0, 101,
                               "The maximum number of nodes for polygons associated with varels "
                               "is 100."}}) {
        SCOPED_TRACE(c.message);
        delete gui().view;
        gui().view = nullptr;
        ENGNqvclear();
        startOverWorld(-3500, -2000, 3500, 2000);
        gui().view->CloseAllWindows();
        frames(2);
        std::vector<VarelPoint> nodes;
        for (int i = 0; i < c.nodes; ++i) {
            const double angle = 2.0 * 3.141592653589793 * i / c.nodes;
            nodes.push_back(1000.0 * VarelPoint(std::cos(angle), std::sin(angle)));
        }
        gui().arrays->Polygons().NewPolygon(nodes.data(), c.nodes, "P1");
        auto& res = gui().arrays->Varels().ResistanceVAs();
        if (c.existing > 0) gui().arrays->Varels().AllocateResistanceVAs(0, c.existing - 1);
        res.all.count = c.existing;
        addTool(13);
        clickAt(pixelOf({0.0, 0.0}));
        EXPECT_EQ(res.all.count, c.existing);
        EXPECT_EQ(gui().arrays->Varels().VarelLabelCounter(), 0);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_THAT(gui().view->PendingMessageTexts(), Contains(c.message));
    }
}

// The engine's polygon, side and area-sink limits, with the models built through the container:
// one add past each is refused with its message and creates nothing, in the window or the
// engine.
TEST_F(VarelTest, AVarelBeyondAnEnginePolygonOrSideLimitIsRefused) {
    // Each limit from both sides: a model one below it takes the added element (its dialog opens
    // and the engine holds it after its OK), one at it refuses the element with the message.
    struct Case {
        int polygons;      // polygons that carry the elements already there
        int nodes;         // nodes of each of them
        int lastNodes;     // nodes of the last of them
        int perPolygon;    // resistance elements on each
        const char* key;   // key of those polygons
        bool onTheFirst;   // the click goes into the first of them, else into a new square
        const char* into;  // key of the new square
        bool taken;
        const char* message;
    };
    const char* polygons =
        "The maximum number of polygons that can be associated with varels is 300.";
    const char* sides = "The maximum total number of varel polygon sides is 4500.";
    const char* contourSides = "The maximum number of varel sides is 45000.";
    const char* arels = "The maximum number of ARELs is 3000";
    for (const Case& c :
         {// 299 polygons and the new square make 300; 300 and the square 301.
          Case{299, 4, 4, 1, "P", false, "T", true, polygons},
          Case{300, 4, 4, 1, "P", false, "T", false, polygons},
          // 4496 sides and the square's 4 make 4500; 4497 and 4 make 4501.
          Case{45, 100, 96, 1, "P", false, "T", true, sides},
          Case{45, 100, 97, 1, "P", false, "T", false, sides},
          // 449 elements on a 100-sided polygon and one more count 45000 sides; 450, 45100.
          Case{1, 100, 100, 449, "P", true, "", true, contourSides},
          Case{1, 100, 100, 450, "P", true, "", false, contourSides},
          // 2999 ARELs and one more make 3000; with 3000 the next AREL is refused, but a
          // VAREL is still added.
          Case{2999, 4, 4, 1, "AREL", false, "AREL", true, arels},
          Case{3000, 4, 4, 1, "AREL", false, "AREL", false, arels},
          Case{3000, 4, 4, 1, "AREL", false, "T", true, arels}}) {
        SCOPED_TRACE(std::string(c.message) + (c.taken ? ", one below" : ", at the limit") +
                     ", into " + c.into);
        delete gui().view;
        gui().view = nullptr;
        ENGNbnclear();
        ENGNqvclear();
        ENGNarclear();
        AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
        startOverWorld(-3500, -2000, 3500, 2000);
        gui().view->CloseAllWindows();
        frames(2);
        // Polygons on a grid in the lower left of the canvas, or the one clicked at the centre.
        const double radius = c.onTheFirst ? 500.0 : 4.0;
        auto& res = gui().arrays->Varels().ResistanceVAs();
        ASSERT_TRUE(gui().arrays->Varels().AllocateResistanceVAs(0, c.polygons * c.perPolygon - 1));
        for (int p = 0; p < c.polygons; ++p) {
            const VarelPoint centre =
                c.onTheFirst ? VarelPoint(0.0, 0.0)
                             : VarelPoint(-3400.0 + 10.0 * (p % 60), -1900.0 + 10.0 * (p / 60));
            const int n = p + 1 == c.polygons ? c.lastNodes : c.nodes;
            std::vector<VarelPoint> nodes;
            for (int i = 0; i < n; ++i) {
                const double angle = 2.0 * 3.141592653589793 * (i + 0.5) / n;
                nodes.push_back(centre + radius * VarelPoint(std::cos(angle), std::sin(angle)));
            }
            const std::string key =
                std::string(c.key) +
                (std::string(c.key) == "AREL" ? std::string() : std::to_string(p + 1));
            Polygon_c* polygon = gui().arrays->Polygons().NewPolygon(nodes.data(), n, key.c_str());
            polygon->SetChanged();
            for (int k = 0; k < c.perPolygon; ++k) {
                QVRes_c* element = res.all[p * c.perPolygon + k];
                element->PutPolygon(polygon);
                element->SetLayer(1);
                element->SetTop(1);
                element->SetUseAquitardData(0);
                element->Move(centre + VarelPoint(0.0, 0.5 * k));
            }
        }
        const int before = c.polygons * c.perPolygon;
        res.all.count = before;
        // On the first polygon, away from its elements (which stand on x = 0 from its centre):
        // the engine refuses a point on another point of its polygon.
        const VarelPoint target = c.onTheFirst ? VarelPoint(-20.0, -20.0) : VarelPoint(0.0, 0.0);
        if (!c.onTheFirst) varelSquare({-200.0, -200.0}, 400.0, c.into);
        frames(2);
        // The engine took the model below or at its limit.
        const int engineBefore = ENGNqvcountres() + ENGNarnresistance();
        ASSERT_EQ(engineBefore, before);
        const int arelsBefore = ENGNarnresistance();
        const int labels = gui().arrays->Varels().VarelLabelCounter();
        addTool(13);
        clickAt(pixelOf(target));
        const auto messages = gui().view->PendingMessageTexts();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), std::string(c.message)),
                  c.taken ? 0 : 1);
        if (!c.taken) {
            EXPECT_EQ(res.all.count, before);
            EXPECT_EQ(gui().arrays->Varels().VarelLabelCounter(), labels);
            EXPECT_TRUE(gui().view->ModalDialogs().empty());
            frames(2);
            EXPECT_EQ(ENGNqvcountres() + ENGNarnresistance(), engineBefore);
            continue;
        }
        ASSERT_EQ(res.all.count, before + 1);
        QVRes_c* added = res.all[before];
        EXPECT_EQ(added->IsAREL(), std::string(c.into) == "AREL");
        EXPECT_EQ(gui().view->ModalDialogs().size(), 1u);
        added->PressDialogOk();
        frames(2);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_EQ(ENGNqvcountres() + ENGNarnresistance(), engineBefore + 1);
        EXPECT_EQ(ENGNarnresistance(), arelsBefore + (added->IsAREL() ? 1 : 0));
    }
}

// Each dialog as the user meets it: the popup under its title, the label and values typed into
// its fields and its "OK" clicked where the UI reports it; the element takes the values, leaves
// the error set and the engine takes it. (The dialogs have no "Cancel": "OK" is the only way out.)
TEST_F(VarelTest, EachDialogTakesTypedValuesOnAClickOnItsOk) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    AddQVTool_c::s_useLayerLeakageAquitardData = false;
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    varelSquare({1500.0, -500.0}, 1000.0, "AREL");
    frames(2);
    struct Field {
        const char* label;
        const char* text;
    };
    struct Case {
        int kind;
        const char* title;
        VarelPoint at;
        std::vector<Field> fields;
        std::vector<double> expected;  // the values in the order of the fields after "Label"
    };
    const Case cases[] = {
        {13,
         "Resistance VAREL",
         {-500.0, 0.0},
         {{"Label", "res"}, {"Thickness", "7.5"}, {"Head", "12.25"}, {"Resistance", "250"}},
         {7.5, 12.25, 250.0}},
        {15,
         "Given-Strength VAREL",
         {0.0, 500.0},
         {{"Label", "giv"}, {"Strength", "0.375"}},
         {0.375}},
        {13,
         "Resistance AREL",
         {2000.0, 0.0},
         {{"Label", "are"}, {"Thickness", "2.5"}, {"Head", "-3.5"}, {"Resistance", "125"}},
         {2.5, -3.5, 125.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        addTool(c.kind);
        clickAt(pixelOf(c.at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        auto* element = dynamic_cast<QV_c*>(gui().view->ModalDialogs().front());
        ASSERT_NE(element, nullptr);
        frames(3);
        ASSERT_TRUE(popupActive(c.title));
        EXPECT_EQ(gui().arrays->IsInErrorSet(element), 1);
        for (const Field& field : c.fields) {
            ASSERT_TRUE(typeInto(c.title, field.label, field.text)) << field.label;
        }
        ASSERT_TRUE(clickItem(c.title, "OK"));
        frames(2);
        EXPECT_TRUE(gui().view->ModalDialogs().empty());
        EXPECT_FALSE(popupActive(c.title));
        EXPECT_EQ(gui().arrays->IsInErrorSet(element), 0);
        EXPECT_EQ(std::string(element->GetLabel()), "[" + std::string(c.fields[0].text) + "]");
        std::vector<double> values;
        if (auto* res = dynamic_cast<QVRes_c*>(element)) {
            values = {res->GetThickness(), res->GetHead(), res->GetResistance()};
        } else if (auto* given = dynamic_cast<QVGiven_c*>(element)) {
            values = {given->GetStrength()};
        }
        EXPECT_EQ(values, c.expected);
    }
    ASSERT_EQ(ENGNqvcountres(), 1);
    const EngineResVarel v = engineResVarel(1);
    EXPECT_EQ(v.thickness, 7.5);
    EXPECT_EQ(v.head, 12.25);
    EXPECT_EQ(v.resistance, 250.0);
    // The given element, alone on its polygon, is the engine's constant element: it comes after
    // the (no) given points.
    ASSERT_EQ(ENGNqvcountgiven(), 0);
    ASSERT_EQ(ENGNqvcountconst(), 1);
    EXPECT_EQ(engineGivenVarel(1).strength, 0.375);
    ASSERT_EQ(ENGNarnresistance(), 1);
    int kind = 2;  // the engine's resistance area elements
    int layer = 0, top = 0, boundary = 0, ordinal = 1, labelLength = 0;
    VarelPoint centre, z1, z2, z3, z4;
    double porosity = 0, thickness = 0, resistance = 0, resistance2 = 0, sepHead = 0, head = 0,
           head2 = 0, strength = 0;
    int label[kLabelLength];
    ASSERT_TRUE(ENGNarsend(&kind, &layer, &top, &boundary, &ordinal, &centre, &z1, &z2, &z3, &z4,
                           &porosity, &thickness, &resistance, &resistance2, &sepHead, &head,
                           &head2, &strength, label, &labelLength));
    EXPECT_EQ(thickness, 2.5);
    EXPECT_EQ(head, -3.5);
    EXPECT_EQ(resistance, 125.0);
}

// The dialog of an area element refuses a resistance that is not above 0, as the AREL menu does:
// the message shows on "OK", the element keeps its values and its dialog, and the engine's check
// summary counts no new area element; a positive resistance closes the dialog and the engine
// holds the element with it. Resistance and leaky elements alike.
TEST_F(VarelTest, AnArelDialogRefusesAResistanceTheArelMenuRefuses) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    AddQVTool_c::s_useLayerLeakageAquitardData = false;
    varelSquare({-1500.0, -500.0}, 1000.0, "AREL");
    varelSquare({1500.0, -500.0}, 1000.0, "AREL");
    frames(2);
    auto arelsInSummary = [this] {
        return countAfter(engineReplies({"check", "summary", "return"}),
                          "TOTAL NUMBER OF AREA ELEMENTS");
    };
    ASSERT_EQ(arelsInSummary(), 0);
    struct Case {
        int kind;
        const char* title;
        VarelPoint at;
        bool leaky;
    };
    const Case cases[] = {{13, "Resistance AREL", {-1000.0, 0.0}, false},
                          {14, "Leakage AREL", {2000.0, 0.0}, true}};
    int placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.leaky) toTheBottomOfLayerTwoOfThree();
        addTool(c.kind);
        clickAt(pixelOf(c.at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        auto* element = dynamic_cast<QV_c*>(gui().view->ModalDialogs().front());
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->IsAREL());
        auto resistance = [element] {
            if (auto* res = dynamic_cast<QVRes_c*>(element)) return res->GetResistance();
            return dynamic_cast<QVLeaky_c*>(element)->GetResistance();
        };
        const double before = resistance();
        frames(3);
        for (const char* typed : {"0", "-40"}) {
            ASSERT_TRUE(typeInto(c.title, "Resistance", typed));
            ASSERT_TRUE(clickItem(c.title, "OK"));
            EXPECT_THAT(gui().view->PendingMessageTexts(),
                        ElementsAre("The resistance of an area element must be greater than 0."
                                    "\n\nThe field \"Resistance\" holds the refused value; the "
                                    "dialog keeps what was typed."));
            EXPECT_EQ(resistance(), before);
            EXPECT_EQ(gui().arrays->IsInErrorSet(element), 1);
            dismissVarelMessage("Error");
            EXPECT_TRUE(popupActive(c.title));
            EXPECT_EQ(arelsInSummary(), placed);
        }
        ASSERT_TRUE(typeInto(c.title, "Resistance", "40"));
        ASSERT_TRUE(clickItem(c.title, "OK"));
        frames(2);
        EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
        EXPECT_FALSE(popupActive(c.title));
        EXPECT_EQ(resistance(), 40.0);
        EXPECT_EQ(arelsInSummary(), ++placed);
    }
}

// With the surface-leakage flag set and no aquitard points at the click, the element is made
// without aquitard data after the message saying what is missing. An element that keeps the flag
// without data goes into the error set and stays out of the push; the check with report 0 shows
// nothing, with 1 it counts the wrong elements.
TEST_F(VarelTest, MissingAquitardDataKeepAVarelOutOfThePush) {
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    frames(2);
    addTool(13);
    clickAt(pixelOf({0.0, 0.0}));
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* element = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_EQ(element->GetUseAquitardData(), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("No Aquitard (AT) data points for surface leakage have been added to "
                         "this polygon.\n\nThe 'Use Aquitard Data' option has been disabled."));
    element->PressDialogOk();
    element->SetUseAquitardData(1);
    element->SetChanged();
    const std::size_t before = gui().view->PendingMessageTexts().size();
    EXPECT_EQ(gui().arrays->Varels().CheckVarelAquitardDefaults(0), 1);
    EXPECT_EQ(gui().view->PendingMessageTexts().size(), before);
    EXPECT_EQ(gui().arrays->IsInErrorSet(element), 1);
    frames(2);
    EXPECT_EQ(ENGNqvcountres(), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("The aquitard defaults for 1 VAREL(s) are wrong.\n\nIncorrect varels are "
                         "shown in red on their respective aquifer boundaries. Use the layer and "
                         "edit tools to review."));

    std::string reason;
    EXPECT_FALSE(element->GetPolygon()->CanConvertToAREL(&reason));
    EXPECT_EQ(reason, "VAREL point in polygon uses ATARD data.");
}

// An area element: "+VA" on an "AREL" polygon with the surface-leakage flag set tells the user
// that AREL polygons take no aquitard data; the element goes to the engine's area sinks, also
// while it is in the error set. Its "arel" block gives the corners and values exactly; a fresh
// view that reads the script has the same area element and writes the same script.
TEST_F(VarelTest, AnArelRoundTripsThroughTheScript) {
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    varelSquare({4000.0 / 3.0, 100.0}, 700.1, "AREL");
    frames(2);
    addTool(13);
    const VarelPoint inside(1700.0, 400.0);
    clickAt(pixelOf(inside));
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* element = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_TRUE(element->IsAREL());
    EXPECT_EQ(element->GetUseAquitardData(), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("AREL polygons may not use Aquitard (AT) values.\n\nThe 'Use Aquitard "
                         "Data' option has been disabled for this element."));
    dismissVarelMessage("Information");
    EXPECT_FALSE(element->IsPopupToOpen());
    element->PressDialogOk();
    element->SetResistance(1234.5678901);
    element->SetHead(-2.25);
    element->SetChanged();
    frames(2);
    EXPECT_EQ(ENGNarnresistance(), 1);
    EXPECT_EQ(ENGNqvcountres(), 0);
    gui().arrays->AddToErrorSet(element);
    element->SetChanged();
    frames(2);
    EXPECT_EQ(ENGNarnresistance(), 1);

    ASSERT_TRUE(gui().arrays->WriteModelFile("arel.dat").ok);
    const std::vector<std::string> first = fileLines("arel.dat");
    const std::vector<std::string> block = varelBlocks(first, "arel");
    ASSERT_EQ(block.size(), 10u);
    EXPECT_EQ(block[1], "  layer 1");
    EXPECT_EQ(block[2], "  top");
    EXPECT_EQ(block[3], "  resistance");
    // The engine keeps an area sink in single precision: the numbers are written to the digits
    // that read back to its values.
    std::istringstream corner(block[4]);
    double x = 0.0;
    double y = 0.0;
    corner >> x >> y;
    EXPECT_EQ(float(x), float(4000.0 / 3.0));
    EXPECT_EQ(y, 100.0);
    std::istringstream values(block[8]);
    double resistance = 0.0;
    double head = 0.0;
    double thickness = 0.0;
    std::string label;
    values >> resistance >> head >> thickness >> label;
    EXPECT_EQ(float(resistance), 1234.5678901f);
    EXPECT_EQ(head, -2.25);
    EXPECT_EQ(thickness, 5.0);
    EXPECT_EQ(label, "[#1]");
    EXPECT_EQ(block[9], "  return");
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 Resistance arels to the file 'arel.dat'"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 0 Resistance varels to the file 'arel.dat'"));

    delete gui().view;
    gui().view = nullptr;
    ENGNqvclear();
    ENGNarclear();
    ENGNbnclear();
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->OpenModelFile("arel.dat");
    frames(3);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* read = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_TRUE(read->IsAREL());
    EXPECT_EQ(read->GetResistance(), double(1234.5678901f));
    EXPECT_EQ(read->GetHead(), -2.25);
    EXPECT_EQ(read->GetThickness(), 5.0);
    EXPECT_STREQ(read->GetLabel(), "[#1]");
    EXPECT_EQ(read->GetPolygon()->GetNode(0), VarelPoint(double(float(4000.0 / 3.0)), 100.0));
    EXPECT_EQ(gui().arrays->Polygons().NumArelPolygons(), 1);
    ASSERT_TRUE(gui().arrays->WriteModelFile("again.dat").ok);
    EXPECT_EQ(TempDir::read("again.dat"), TempDir::read("arel.dat"));
}

// Varels typed in the console are objects after the next frame, bound to the container's polygon
// of the engine's number, with the engine's values and label; the numbering of new elements goes
// on from the engine's count.
TEST_F(VarelTest, VarelsTypedInTheConsoleAppearAfterTheNextFrame) {
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    Polygon_c* second = varelSquare({1500.0, -500.0}, 1000.0, "P2");
    frames(2);
    typeVarelLines({"varel", "  layer 1", "  top", "  polygon P2", "  resistance",
                    "  2000 0 150 7.5 3 [typed]", "  return"});
    frames(2);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* element = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_EQ(element->GetPosition(), VarelPoint(2000.0, 0.0));
    EXPECT_EQ(element->GetResistance(), 150.0);
    EXPECT_EQ(element->GetHead(), 7.5);
    EXPECT_EQ(element->GetThickness(), 3.0);
    EXPECT_STREQ(element->GetLabel(), "[typed]");
    EXPECT_EQ(element->GetPolygon(), second);
    EXPECT_EQ(element->IsModified(), 0);
    EXPECT_EQ(gui().arrays->Varels().VarelLabelCounter(), 1);
}

// VARELs and an area element placed with the tools, the AREL polygon before the others: a given
// VAREL alone on its polygon is written as a constant element and two on another polygon as
// given points, each under its polygon's keyword. Saved, opened in a fresh view and saved again,
// the two files are identical and the engine holds the same elements.
TEST_F(VarelTest, VarelsPlacedWithTheToolsRoundTripThroughASavedModel) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    varelSquare({-3000.0, -1500.0}, 500.0, "AREL");
    varelSquare({-1000.0, -1000.0}, 800.0, "P1");
    varelSquare({0.0, -1000.0}, 800.0, "P2");
    varelSquare({1000.0, -1000.0}, 800.0, "P3");
    frames(2);
    const auto place = [this](VarelPoint at) {
        clickAt(pixelOf(at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        auto* element = dynamic_cast<QV_c*>(gui().view->ModalDialogs().front());
        ASSERT_NE(element, nullptr);
        if (auto* res = dynamic_cast<QVRes_c*>(element)) res->PressDialogOk();
        if (auto* given = dynamic_cast<QVGiven_c*>(element)) given->PressDialogOk();
        frames(2);
    };
    addTool(13);
    place({-600.0, -600.0});
    addTool(15);
    place({400.0, -600.0});
    place({1400.0, -600.0});
    place({1500.0, -300.0});
    place({-2750.0, -1250.0});
    EXPECT_EQ(ENGNqvcountres(), 1);
    EXPECT_EQ(ENGNqvcountconst(), 1);
    EXPECT_EQ(ENGNqvcountgiven(), 2);
    EXPECT_EQ(ENGNarngiven(), 1);
    const EngineResVarel placed = engineResVarel(1);

    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> lines = fileLines("first.dat");
    const std::vector<std::string> varels = varelBlocks(lines, "varel");
    EXPECT_THAT(varels, Contains("  polygon P2"));
    EXPECT_THAT(varels, Contains("  given const"));
    EXPECT_THAT(varels, Contains("  polygon P3"));
    EXPECT_THAT(varels, Contains("  given"));
    EXPECT_EQ(varelBlocks(lines, "arel").size(), 10u);
    EXPECT_THAT(consoleLines(), Contains("Wrote 3 Given varels to the file 'first.dat'"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 Given arels to the file 'first.dat'"));

    delete gui().view;
    gui().view = nullptr;
    ENGNbnclear();
    ENGNqvclear();
    ENGNarclear();
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(ENGNqvcountres(), 1);
    EXPECT_EQ(ENGNqvcountconst(), 1);
    EXPECT_EQ(ENGNqvcountgiven(), 2);
    EXPECT_EQ(ENGNarngiven(), 1);
    const EngineResVarel read = engineResVarel(1);
    EXPECT_EQ(read.position, placed.position);
    EXPECT_EQ(read.resistance, placed.resistance);
    EXPECT_EQ(read.head, placed.head);
    EXPECT_EQ(read.thickness, placed.thickness);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    EXPECT_STREQ(gui().arrays->Varels().ResistanceVAs().all[0]->GetPolygon()->GetKey(), "P1");
    EXPECT_EQ(gui().arrays->Varels().GivenVAs().all.count, 4);
    EXPECT_EQ(gui().arrays->Varels().VarelLabelCounter(), 4);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    EXPECT_EQ(TempDir::read("second.dat"), TempDir::read("first.dat"));
}

// A session: an aquifer and reference point typed, two given VARELs on one polygon and a resistance
// VAREL on another placed with "+VA", the model solved; the captured frame shows a marker at each
// element and nothing on the open ground between the polygons; the saved model, opened in a fresh
// view, gives the engine the same varels and saves to the same script.
TEST_F(VarelTest, ASessionPlacesVarelsSolvesSavesAndOpensTheModelAgain) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    typeVarelLines({"aquifer", "perm 10", "thic 20", "base 0", "poro 0.3", "return", "reference",
                    "-3000 0 30", "return"});
    varelSquare({-1000.0, -1000.0}, 800.0, "P1");
    varelSquare({500.0, -1000.0}, 800.0, "P2");
    frames(2);
    const auto place = [this](VarelPoint at) {
        clickAt(pixelOf(at));
        ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
        auto* element = dynamic_cast<QV_c*>(gui().view->ModalDialogs().front());
        ASSERT_NE(element, nullptr);
        if (auto* res = dynamic_cast<QVRes_c*>(element)) res->PressDialogOk();
        if (auto* given = dynamic_cast<QVGiven_c*>(element)) given->PressDialogOk();
        frames(2);
    };
    const VarelPoint places[] = {{-800.0, -800.0}, {-400.0, -500.0}, {900.0, -600.0}};
    addTool(15);
    place(places[0]);
    place(places[1]);
    addTool(13);
    place(places[2]);
    ASSERT_EQ(ENGNqvcountgiven(), 2);
    ASSERT_EQ(ENGNqvcountres(), 1);
    ASSERT_TRUE(gui().view->Dialogs().m_solveDialog->StartSolve());
    frames(6);
    EXPECT_TRUE(consoleHas("ITERATION"));

    const Capture capture = capturedFrame();
    ASSERT_GT(capture.width, 0);
    for (const VarelPoint at : places) {
        const auto [px, py] = pixelOf(at);
        EXPECT_GT(capture.drawnPixels(px - 8, py - 8, 17, 17), 8) << at;
    }
    const auto [ex, ey] = pixelOf({0.0, 500.0});
    EXPECT_EQ(capture.drawnPixels(ex - 8, ey - 8, 17, 17), 0);

    const EngineResVarel placed = engineResVarel(1);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    delete gui().view;
    gui().view = nullptr;
    ENGNbnclear();
    ENGNqvclear();
    ENGNarclear();
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->OpenModelFile("first.dat");
    frames(3);
    EXPECT_EQ(ENGNqvcountgiven(), 2);
    EXPECT_EQ(ENGNqvcountres(), 1);
    const EngineResVarel read = engineResVarel(1);
    EXPECT_EQ(read.position, placed.position);
    EXPECT_EQ(read.resistance, placed.resistance);
    EXPECT_EQ(gui().arrays->Varels().GivenVAs().all.count, 2);
    EXPECT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    EXPECT_EQ(TempDir::read("second.dat"), TempDir::read("first.dat"));
}

// A polygon the engine refuses gets no engine number: the VARELs of the polygons after it are
// registered on their own polygons all the same.
TEST_F(VarelTest, APolygonTheEngineRefusesLeavesTheVarelsOfTheOthersInPlace) {
    const VarelPoint twice[] = {
        {-3000.0, -1500.0}, {-3000.0, -1500.0}, {-2500.0, -1500.0}, {-2500.0, -1000.0}};
    gui().arrays->Polygons().NewPolygon(twice, 4, "P0")->SetChanged();
    Polygon_c* p1 = varelSquare({-1000.0, -1000.0}, 800.0, "P1");
    frames(2);
    ASSERT_EQ(gui().arrays->Polygons().EnginePolygonNumber(p1), 1);
    // The engine's refusal of P0 is on the screen.
    while (!gui().view->PendingMessageTexts().empty()) dismissVarelMessage("Error");
    addTool(15);
    for (int i = 0; i < 2; ++i) {
        clickAt(pixelOf({-600.0 + 100.0 * i, -600.0 + 200.0 * i}));
        ASSERT_EQ(gui().arrays->Varels().GivenVAs().all.count, i + 1);
        gui().arrays->Varels().GivenVAs().all[i]->PressDialogOk();
        frames(2);
    }
    ASSERT_EQ(ENGNqvcountgiven(), 2);
    int layer = 0;
    int top = 0;
    int n = 1;
    VarelPoint position;
    int overspecification = 0;
    double strength = 0.0;
    int polygon = 0;
    int label[kLabelLength];
    int length = 0;
    ENGNqvsendgiven(&layer, &top, &n, &position, &overspecification, &strength, &polygon, label,
                    &length);
    EXPECT_EQ(polygon, 1);
    frames(2);
    EXPECT_EQ(gui().arrays->Varels().GivenVAs().all[0]->GetPolygon(), p1);
}

// Phreatic-storage elements have no input in the engine: a saved model leaves them out, and one
// console line after the report says how many.
TEST_F(VarelTest, PhreaticStorageElementsAreCountedAsNotWritten) {
    Polygon_c* polygon = varelSquare({-1000.0, -1000.0}, 800.0, "P1");
    frames(2);
    auto& phreatic = gui().arrays->Varels().PhreaticVAs();
    ASSERT_TRUE(gui().arrays->Varels().AllocatePhreaticVAs(0, 1));
    phreatic.all.count = 2;
    for (int i = 0; i < 2; ++i) {
        phreatic.all[i]->PutPolygon(polygon);
        phreatic.all[i]->Move({-500.0 + 100.0 * i, -500.0});
    }
    frames(2);
    ASSERT_TRUE(gui().arrays->WriteModelFile("phreatic.dat").ok);
    EXPECT_TRUE(varelBlocks(fileLines("phreatic.dat"), "varel").empty());
    const std::vector<std::string> console = consoleLines();
    EXPECT_THAT(console, Contains("2 Phreatic Storage varels were not written to the file "
                                  "'phreatic.dat' (the engine has no input for them)"));
}

// "VA" drags a VAREL inside its polygon: a motion outside leaves it at the last point inside,
// and the release pushes it there. An area element's control point does not move: the first
// motion shows the message and ends the drag.
TEST_F(VarelTest, TheMoveToolKeepsAVarelInsideItsPolygon) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    varelSquare({1500.0, -500.0}, 1000.0, "AREL");
    frames(2);
    addTool(13);
    for (VarelPoint at : {VarelPoint(0.0, 0.0), VarelPoint(2000.0, 0.0)}) {
        clickAt(pixelOf(at));
        const int n = gui().arrays->Varels().ResistanceVAs().all.count;
        ASSERT_GT(n, 0);
        gui().arrays->Varels().ResistanceVAs().all[n - 1]->PressDialogOk();
        frames(2);
    }
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 2);
    QVRes_c* varel = gui().arrays->Varels().ResistanceVAs().all[0];
    QVRes_c* arel = gui().arrays->Varels().ResistanceVAs().all[1];
    ASSERT_TRUE(arel->IsAREL());
    const VarelPoint arelAt = arel->GetPosition();

    select("VA");
    const auto [fx, fy] = pixelOf(varel->GetPosition());
    const auto [ix, iy] = pixelOf({500.0, 300.0});
    const auto [ox, oy] = pixelOf({-1500.0, 300.0});
    dragThrough(ImVec2(float(fx), float(fy)),
                {ImVec2(float(ix), float(iy)), ImVec2(float(ox), float(oy))});
    const VarelPoint moved = varel->GetPosition();
    EXPECT_NEAR(moved.real(), 500.0, 2.0 * upp_);
    EXPECT_NEAR(moved.imag(), 300.0, 2.0 * upp_);
    EXPECT_EQ(gui().arrays->IsInErrorSet(varel), 0);
    frames(2);
    EXPECT_EQ(engineResVarel(1).position, moved);

    const auto [ax, ay] = pixelOf(arelAt);
    const auto [bx, by] = pixelOf(arelAt + VarelPoint(100.0, 100.0));
    dragThrough(ImVec2(float(ax), float(ay)), {ImVec2(float(bx), float(by))});
    EXPECT_EQ(arel->GetPosition(), arelAt);
    EXPECT_EQ(gui().arrays->IsInErrorSet(arel), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("The control points of ARELs cannot be moved."));
}

// The edit tool opens the dialog of a resistance VAREL it hits; a phreatic-storage element has
// no dialog and is not queued.
TEST_F(VarelTest, TheEditToolQueuesOnlyVarelsWithADialog) {
    AddQVTool_c::s_useSurfaceLeakageAquitardData = false;
    Polygon_c* polygon = varelSquare({-1000.0, -1000.0}, 2000.0, "P1");
    frames(2);
    addTool(13);
    clickAt(pixelOf({500.0, 500.0}));
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    QVRes_c* resistance = gui().arrays->Varels().ResistanceVAs().all[0];
    resistance->PressDialogOk();
    frames(2);
    auto& phreatic = gui().arrays->Varels().PhreaticVAs();
    ASSERT_TRUE(gui().arrays->Varels().AllocatePhreaticVAs(0, 0));
    phreatic.all.count = 1;
    phreatic.all[0]->PutPolygon(polygon);
    phreatic.all[0]->Move({-500.0, -500.0});
    gui().arrays->CollectCurrentLayerElements();
    ASSERT_EQ(phreatic.layer.count, 1);

    select("E");
    clickAt(pixelOf(phreatic.all[0]->GetPosition()));
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    clickAt(pixelOf(resistance->GetPosition()));
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    EXPECT_EQ(gui().view->ModalDialogs().front(), resistance);
}

// Sessions played from a recording: the engine starts without polygons, varels and area sinks,
// and the add tool with both aquitard-data flags set.
class VarelSessionTest : public ProbedSessionTest {
  protected:
    void SetUp() override {
        ProbedSessionTest::SetUp();
        clearVarelEngine();
    }
    static void clearVarelEngine() {
        ENGNbnclear();
        ENGNqvclear();
        ENGNarclear();
        AddQVTool_c::s_useSurfaceLeakageAquitardData = true;
        AddQVTool_c::s_useLayerLeakageAquitardData = true;
    }
};

// The user's session, played from a recording: "+VA" chosen by a click on its palette button,
// the aquitard-data flag cleared and the kind chosen in "Add VARELs", two given VARELs placed on
// one polygon and a resistance VAREL on another by clicks on the canvas, each dialog filled by
// typing and closed by a click on its "OK"; "solve" typed, the frame captured, the model saved
// through "Save As". The capture shows a marker at each element where the one before showed
// none; the engine holds the elements with the typed values at the clicked points; the saved
// file opened in a fresh view gives the same engine data and saves to the same script.
TEST_F(VarelSessionTest, APlayedSessionPlacesVarelsSolvesCapturesAndSaves) {
    writeStartModel({{"P1", {-2000.0, 200.0}}, {"P2", {-800.0, 200.0}}}, 800.0);
    clearVarelEngine();
    startProbe(-3500, -2000, 3500, 2000);
    probeConsoleLine("switch start.dat", true);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    typing_.capture();

    const std::string palette = gui().view->InputToolkit()->Name();
    const VarelPoint places[] = {{-1800.0, 400.0}, {-1500.0, 750.0}, {-400.0, 600.0}};
    const char* given = "Given-Strength VAREL";
    ASSERT_TRUE(probeClick(palette.c_str(), "+VA"));
    ASSERT_TRUE(probeClick("Add VARELs", "Use Surface-Leakage Aquitard Data"));
    ASSERT_TRUE(probeClick("Add VARELs", "Add Given-Strength VARELs"));
    ASSERT_TRUE(probeClick("Add VARELs", "Close"));
    const char* givenLabels[] = {"g1", "g2"};
    const char* strengths[] = {"0.25", "-0.125"};
    for (int i = 0; i < 2; ++i) {
        probeClickCanvas(places[i]);
        ASSERT_TRUE(probeType(given, "Label", givenLabels[i]));
        ASSERT_TRUE(probeType(given, "Strength", strengths[i]));
        ASSERT_TRUE(probeClick(given, "OK"));
    }
    ASSERT_EQ(gui().arrays->Varels().GivenVAs().all.count, 2);
    ASSERT_TRUE(probeClick(palette.c_str(), "VA"));
    ASSERT_TRUE(probeClick(palette.c_str(), "+VA"));
    ASSERT_TRUE(probeClick("Add VARELs", "Add Surface-Leakage (Resistance) VARELs"));
    ASSERT_TRUE(probeClick("Add VARELs", "Close"));
    const char* resistance = "Resistance VAREL";
    probeClickCanvas(places[2]);
    ASSERT_TRUE(probeType(resistance, "Label", "r1"));
    ASSERT_TRUE(probeType(resistance, "Thickness", "7.5"));
    ASSERT_TRUE(probeType(resistance, "Head", "12.5"));
    ASSERT_TRUE(probeType(resistance, "Resistance", "250"));
    ASSERT_TRUE(probeClick(resistance, "OK"));
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    // The pixels of the placed elements on the probe's canvas, which the played one shares.
    std::vector<std::pair<int, int>> pixels;
    for (const VarelPoint at : places) pixels.push_back(canvasPixel(at));
    const VarelPoint empty(-1000.0, 600.0);  // open ground between the polygons
    const std::pair<int, int> emptyPixel = canvasPixel(empty);

    ASSERT_TRUE(probeSolveCaptureSaveAndStop("session.dat"));

    clearVarelEngine();
    const int exitCode = playProbedSession();
    std::string shown;
    for (const std::string& line : consoleLines()) shown += line + "\n";
    for (const std::string& text : gui().view->PendingMessageTexts()) {
        shown += "message: " + text + "\n";
    }
    ASSERT_EQ(exitCode, 0) << shown;
    EXPECT_TRUE(consoleHas("ITERATION"));
    EXPECT_TRUE(consoleHas("CAPTURED IMAGE #2"));

    // The objects where the clicks put them, with the typed values, and the engine holding them.
    ASSERT_EQ(gui().arrays->Varels().GivenVAs().all.count, 2);
    ASSERT_EQ(gui().arrays->Varels().ResistanceVAs().all.count, 1);
    for (int i = 0; i < 2; ++i) {
        const QVGiven_c* element = gui().arrays->Varels().GivenVAs().all[i];
        EXPECT_NEAR(element->GetPosition().real(), places[i].real(), upp_) << i;
        EXPECT_NEAR(element->GetPosition().imag(), places[i].imag(), upp_) << i;
        EXPECT_EQ(element->GetStrength(), std::stod(strengths[i])) << i;
        EXPECT_EQ(std::string(element->GetLabel()), "[" + std::string(givenLabels[i]) + "]");
        EXPECT_STREQ(element->GetPolygon()->GetKey(), "P1");
    }
    const QVRes_c* placed = gui().arrays->Varels().ResistanceVAs().all[0];
    EXPECT_NEAR(placed->GetPosition().real(), places[2].real(), upp_);
    EXPECT_NEAR(placed->GetPosition().imag(), places[2].imag(), upp_);
    EXPECT_STREQ(placed->GetLabel(), "[r1]");
    EXPECT_EQ(placed->GetUseAquitardData(), 0);
    EXPECT_STREQ(placed->GetPolygon()->GetKey(), "P2");
    ASSERT_EQ(ENGNqvcountgiven(), 2);
    ASSERT_EQ(ENGNqvcountres(), 1);
    for (int i = 0; i < 2; ++i) {
        const EngineGivenVarel v = engineGivenVarel(i + 1);
        EXPECT_EQ(v.position, gui().arrays->Varels().GivenVAs().all[i]->GetPosition()) << i;
        EXPECT_EQ(v.strength, std::stod(strengths[i])) << i;
    }
    const EngineResVarel engine = engineResVarel(1);
    EXPECT_EQ(engine.position, placed->GetPosition());
    EXPECT_EQ(engine.thickness, 7.5);
    EXPECT_EQ(engine.head, 12.5);
    EXPECT_EQ(engine.resistance, 250.0);
    EXPECT_EQ(engine.useAquitard, 0);

    // The second capture shows a marker at each element, where the first showed the bare inside
    // of the polygon; the open ground stays empty in both.
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(before.width, 1200);
    ASSERT_EQ(after.width, 1200);
    for (const auto& [px, py] : pixels) {
        EXPECT_EQ(before.drawnPixels(px - 8, py - 8, 17, 17), 0) << px << "," << py;
        EXPECT_GT(after.drawnPixels(px - 8, py - 8, 17, 17), 8) << px << "," << py;
    }
    EXPECT_EQ(after.drawnPixels(emptyPixel.first - 8, emptyPixel.second - 8, 17, 17), 0);

    // The saved model opened in a fresh view.
    const std::vector<std::string> saved = fileLines("session.dat");
    ASSERT_FALSE(saved.empty());
    delete gui().view;
    gui().view = nullptr;
    clearVarelEngine();
    startOverWorld(-3500, -2000, 3500, 2000);
    gui().view->OpenModelFile("session.dat");
    frames(3);
    ASSERT_EQ(ENGNqvcountgiven(), 2);
    ASSERT_EQ(ENGNqvcountres(), 1);
    const EngineResVarel read = engineResVarel(1);
    EXPECT_EQ(read.position, engine.position);
    EXPECT_EQ(read.thickness, 7.5);
    EXPECT_EQ(read.head, 12.5);
    EXPECT_EQ(read.resistance, 250.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(engineGivenVarel(i + 1).strength, std::stod(strengths[i])) << i;
    }
    ASSERT_TRUE(gui().arrays->WriteModelFile("again.dat").ok);
    expectSameScript(fileLines("again.dat"), saved);
}

// A given-strength varel and its polygon. Input mode draws them from the window's objects;
// Results mode shows what the engine draws, and the VAREL module's DRAW switches, off at start,
// govern that: nothing there until "draw give all on" is typed in the module, then the same
// outline and markers. F2 and the typed lines are real key events.
TEST_F(VarelTest, ResultsModeShowsAGivenVarelOnceTheEngineDrawsGivenVarels) {
    // The switches outlive the view: they are off again whatever this test leaves.
    struct SwitchesOff {
        ~SwitchesOff() { typeVarelLines({"varel", "draw off", "return"}); }
    } off;
    typeVarelLines({"aquifer",  "perm 10",         "thic 20",       "base 0",    "poro 0.3",
                    "return",   "reference",       "3000 1500 30",  "return",    "polygon",
                    "input P2", "-1000 -1000",     "1000 -1000",    "1000 1000", "-1000 1000",
                    "return",   "varel",           "layer 1",       "top",       "polygon P2",
                    "given",    "-500 -500 0.001", "500 500 0.002", "return"});
    frames(3);
    // Drawn pixels round the middle of the polygon's lower side, round a point and at the empty
    // middle of the polygon.
    const auto drawn = [this](const Capture& capture) {
        std::vector<int> counts;
        for (const VarelPoint at :
             {VarelPoint(0.0, -1000.0), VarelPoint(-500.0, -500.0), VarelPoint(0.0, 0.0)}) {
            const auto [px, py] = pixelOf(at);
            counts.push_back(capture.drawnPixels(px - 6, py - 6, 13, 13));
        }
        return counts;
    };
    const std::vector<int> input = drawn(capturedFrame());
    EXPECT_GT(input[0], 0);
    EXPECT_GT(input[1], 0);
    EXPECT_EQ(input[2], 0);

    pressKey(SDLK_F2, SDL_SCANCODE_F2);
    frames(2);
    ASSERT_TRUE(gui().view->IsResultsMode());
    gui().view->CloseAllWindows();
    frames(2);
    EXPECT_THAT(drawn(capturedFrame()), ElementsAre(0, 0, 0));

    pressKey(SDLK_F5, SDL_SCANCODE_F5);
    for (const char* line : {"varel", "draw give all on", "return"}) {
        ASSERT_TRUE(typeInto("Command Console", "##input", line)) << line;
        eventFrames(4);
    }
    EXPECT_TRUE(consoleHas("DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED"));
    pressKey(SDLK_F5, SDL_SCANCODE_F5);
    frames(2);
    EXPECT_EQ(drawn(capturedFrame()), input);
}

}  // namespace
}  // namespace aem::test
