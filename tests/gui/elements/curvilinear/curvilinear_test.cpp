// Curvilinear strings in a started window: the push of strings and their String Data to the
// engine, the "string" and "curel" blocks and their round trip through a fresh view, strings
// typed in the console read back as objects, joining, merging and cutting strings with every
// element and String Data point kept, the engine's limits, the keys and the dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/curvilinear/curvilinear_tools.h"
#include "gui/families/array_container.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using CurviZ = std::complex<double>;
using CurviPoints = std::array<CurviZ, 3>;  // node 1, anchor, node 2
using ::testing::Contains;
using ::testing::ElementsAre;

// One engine curvilinear string and its data points (position and the nine values).
struct EngineCurviString {
    int geometry = 0, kind = 0, layer = 0, dataPoints = 0, controlPoints = 0;
    double value = 0.0;
    std::vector<CurviZ> positions;
    std::vector<std::array<double, 8>> values;

    static EngineCurviString read(int c) {
        EngineCurviString s;
        ENGNCUSENDSTR(&c, &s.geometry, &s.kind, &s.layer, &s.value, &s.dataPoints,
                      &s.controlPoints);
        for (int d = 1; d <= s.dataPoints; ++d) {
            CurviZ z;
            std::array<double, 8> v{};
            std::array<int, kLabelLength> label{};
            int labelLength = 0;
            ENGNcusendbc(&c, &d, &z, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                         label.data(), &labelLength);
            s.positions.push_back(z);
            s.values.push_back(v);
        }
        return s;
    }
};

struct EngineGeometry {
    std::string key;
    int open = 0;
    int segments = 0;
    static EngineGeometry read(int g) {
        EngineGeometry e;
        int codes[kKeyLength + 1]{};
        int length = 0;
        double tolerance = 0.0;
        ENGNstsendstring(&g, codes, &length, &e.open, &tolerance, &e.segments);
        for (int i = 0; i < length; ++i) e.key.push_back(static_cast<char>(codes[i]));
        while (!e.key.empty() && e.key.back() == ' ') e.key.pop_back();
        return e;
    }
};

int engineGeometryCount() {
    int n = 0;
    ENGNstsendnumstr(&n);
    return n;
}

int engineCurviCount() {
    int n = 0;
    ENGNCUSENDNUMSTR(&n);
    return n;
}

class CurviTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        startView();
    }
    // The engine outlives the view: every run starts without strings, and with the engine's
    // straight-line tolerance taken up (its STRING menu does that on entry).
    void startView() {
        ENGNcureset();
        ENGNstclear();
        int off = 0;
        ENGNcusetsync(&off);
        ENGNstsetsync(&off);
        startOverWorld(-1000, -750, 1000, 750);
        type({"string", "return"});
        frames(1);
    }
    void restart() {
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
    static CurviElement_c* curviElement(const CurviPoints& p) {
        auto* e = new CurviElement_c(p[0], &gui().arrays->Curvilinear().Host());
        e->SetPoints(p[0], p[1], p[2], 1.0);
        return e;
    }
    // A string of the container made of the elements in order; the next frame pushes it.
    static CurviString_c* addString(std::initializer_list<CurviPoints> elements) {
        CurviString_c* s = gui().arrays->Curvilinear().NewCurviString();
        for (const CurviPoints& p : elements) s->AppendElement(curviElement(p));
        gui().view->Values()->SetChanged(kind::kCurvilinear);
        return s;
    }
    // The engine's count of curvilinear strings, or of those of a kind in layer 1, as its check
    // menu's summary reports them in the console.
    int engineStringsInSummary(const char* typeLine = nullptr) {
        const std::vector<std::string> replies =
            engineReplies({"check", "curel", "summary", "return", "return"});
        return countAfter(replies,
                          typeLine != nullptr
                              ? std::string("   TYPE ") + typeLine
                              : std::string("TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS"));
    }
    static CU_c* addData(CurviElement_c* e, int kind, CurviZ at, int layer = 1) {
        CU_c* cu = CU_c::Create(kind);
        cu->SetLayer(layer);
        cu->SetPosition(at);
        e->AddStringData(cu);
        return cu;
    }
};

// A string of two straight elements with two head points and a closed string of three arcs with
// leaky-wall points reach the engine on the next frame: two geometries with their keys, segments
// and closure, and one curvilinear string each with its kind, layer and data points.
TEST_F(CurviTest, StringsAndTheirStringDataReachTheEngine) {
    CurviString_c* open = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                     {CurviZ(100, 0), CurviZ(150, 25), CurviZ(200, 50)}});
    static_cast<CUHead_c*>(addData(open->GetElement(0), 6, {50, 0}))->SetHead(15.0);
    static_cast<CUHead_c*>(addData(open->GetElement(1), 6, {150, 25}))->SetHead(25.0);
    CurviString_c* ring = addString({{CurviZ(300, 0), CurviZ(400, 0), CurviZ(400, 100)},
                                     {CurviZ(400, 100), CurviZ(400, 200), CurviZ(300, 200)},
                                     {CurviZ(300, 200), CurviZ(250, 100), CurviZ(300, 0)}});
    ring->Merge(ring, 1.0);
    ASSERT_EQ(ring->IsClosed(), 1);
    ASSERT_EQ(ring->NumElements(), 3);
    addData(ring->GetElement(0), 1, ring->GetElement(0)->HandlePoint());
    frames(2);

    ASSERT_EQ(engineGeometryCount(), 2);
    const EngineGeometry g1 = EngineGeometry::read(1), g2 = EngineGeometry::read(2);
    EXPECT_EQ(g1.key, "STRING_#1");
    EXPECT_NE(g1.open, 0);
    EXPECT_EQ(g1.segments, 2);
    EXPECT_EQ(g2.key, "STRING_#2");
    EXPECT_EQ(g2.open, 0);
    EXPECT_EQ(g2.segments, 3);
    ASSERT_EQ(engineCurviCount(), 2);
    const EngineCurviString heads = EngineCurviString::read(1);
    EXPECT_EQ(heads.geometry, 1);
    EXPECT_EQ(heads.kind, 6);
    EXPECT_EQ(heads.layer, 1);
    ASSERT_EQ(heads.dataPoints, 2);
    EXPECT_NEAR(std::abs(heads.positions[0] - CurviZ(50, 0)), 0.0, 1e-9);
    EXPECT_EQ(heads.values[0][6], 15.0);
    EXPECT_EQ(heads.values[1][6], 25.0);
    EXPECT_EQ(heads.values[0][2], 1.0);
    const EngineCurviString leaky = EngineCurviString::read(2);
    EXPECT_EQ(leaky.geometry, 2);
    EXPECT_EQ(leaky.kind, 1);
    ASSERT_EQ(leaky.dataPoints, 1);
    EXPECT_EQ(leaky.values[0][0], 1000.0);
    EXPECT_EQ(leaky.values[0][3], double(0.3f));
    EXPECT_EQ(gui().view->Values()->CuChanged(), 0);
}

// A drain string whose total discharge the engine refuses (beyond 1e15) is left out whole, into the
// error set, with the engine's message in the console; the string pushed before it keeps its
// elements, data points and control points (the refused string's elements and data points went
// onto it).
TEST_F(CurviTest, AStringTheEngineRefusesLeavesTheStringBeforeItAlone) {
    CurviString_c* heads = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                      {CurviZ(100, 0), CurviZ(150, 25), CurviZ(200, 50)}});
    static_cast<CUHead_c*>(addData(heads->GetElement(0), 6, {50, 0}))->SetHead(15.0);
    frames(2);
    ASSERT_EQ(engineCurviCount(), 1);
    const EngineCurviString before = EngineCurviString::read(1);

    CurviString_c* drain = addString({{CurviZ(0, 300), CurviZ(50, 300), CurviZ(100, 300)},
                                      {CurviZ(100, 300), CurviZ(150, 325), CurviZ(200, 350)}});
    static_cast<CUQDrain_c*>(addData(drain->GetElement(0), 5, {30, 300}))->SetTotalDischarge(2e15);
    frames(2);
    EXPECT_THAT(consoleLines(),
                Contains("+++OUT OF RANGE: A DISCHARGE MUST LIE BETWEEN -1E15 AND 1E15;"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(drain), 1);
    EXPECT_EQ(engineGeometryCount(), 1);
    ASSERT_EQ(engineCurviCount(), 1);
    const EngineCurviString after = EngineCurviString::read(1);
    EXPECT_EQ(after.geometry, 1);
    EXPECT_EQ(after.kind, 6);
    EXPECT_EQ(after.dataPoints, before.dataPoints);
    EXPECT_EQ(after.controlPoints, before.controlPoints);
    EXPECT_EQ(after.positions, before.positions);
}

// The "string" and "curel" blocks of a saved model rebuild the same strings in a fresh view, and
// saving that view again gives the same script.
TEST_F(CurviTest, TheScriptBlocksRoundTrip) {
    CurviString_c* open = addString({{CurviZ(0.1, 0.2), CurviZ(50.3, 0.2), CurviZ(100.7, 0.2)},
                                     {CurviZ(100.7, 0.2), CurviZ(150, 40), CurviZ(190, 33.3)}});
    static_cast<CURes_c*>(addData(open->GetElement(1), 9, open->GetElement(1)->HandlePoint()))
        ->SetHead(12.345678901234);
    CU_c* q1 = addData(open->GetElement(0), 5, {30, 0}, 2);
    addData(open->GetElement(1), 5, open->GetElement(1)->HandlePoint(), 2);
    static_cast<CUQDrain_c*>(q1)->SetTotalDischarge(7.5);
    type({"aquifer", "layer 2", "return"});
    frames(3);
    ASSERT_TRUE(gui().arrays->WriteModelFile("first.dat").ok);
    const std::vector<std::string> first = fileLines("first.dat");
    EXPECT_THAT(first, Contains("string"));
    EXPECT_THAT(first, Contains("  input STRING_#1"));
    EXPECT_THAT(first, Contains("  resistance"));
    EXPECT_THAT(first, Contains("  qdrain 7.50000e+00"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 1 string geometries the file 'first.dat'"));
    EXPECT_THAT(consoleLines(), Contains("Wrote 2 curvilinear strings the file 'first.dat'"));

    restart();
    gui().view->OpenModelFile("first.dat");
    frames(3);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    const CurviString_c* back = gui().arrays->Curvilinear().GetCurviString(0);
    EXPECT_STREQ(back->GetKey(), "STRING_#1");
    ASSERT_EQ(back->NumElements(), 2);
    EXPECT_EQ(back->GetElement(0)->GetNode1(), CurviZ(0.1, 0.2));
    EXPECT_EQ(back->GetElement(1)->GetNode2(), CurviZ(190, 33.3));
    EXPECT_EQ(back->GetType(1), 9);
    EXPECT_EQ(back->GetType(2), 5);
    EXPECT_EQ(back->GetStringValue(2), 7.5);
    EXPECT_EQ(back->NumStringData(), 3);
    ASSERT_TRUE(gui().arrays->WriteModelFile("second.dat").ok);
    expectSameScript(fileLines("second.dat"), first);
}

// Strings typed in the console are objects after the next frame: the geometry with its key and
// elements, the String Data with their values, the discharge-specified drain's total discharge
// on every point of its layer.
TEST_F(CurviTest, StringsTypedInTheConsoleAppearAfterTheNextFrame) {
    type({"string",
          "open",
          "input ABC",
          "cu",
          "0 0",
          "50 0",
          "100 0",
          "cu",
          "150 50",
          "200 0",
          "return",
          "return",
          "curel",
          "layer 1",
          "string ABC",
          "qdrain 12.5",
          "boundary condition",
          "20 0 2",
          "180 10 3",
          "return",
          "return"});
    frames(1);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    EXPECT_STREQ(s->GetKey(), "ABC");
    EXPECT_EQ(s->IsClosed(), 0);
    ASSERT_EQ(s->NumElements(), 2);
    EXPECT_EQ(s->GetElement(1)->GetNode1(), CurviZ(100, 0));
    EXPECT_EQ(s->GetType(1), 5);
    ASSERT_EQ(s->NumStringData(5, 1), 2);
    const CU_c* a = s->GetElement(0)->GetStringData(0);
    const CU_c* b = s->GetElement(1)->GetStringData(0);
    EXPECT_EQ(a->GetWidth(), 2.0);
    EXPECT_EQ(b->GetWidth(), 3.0);
    EXPECT_EQ(static_cast<const CUQDrain_c*>(a)->GetTotalDischarge(), 12.5);
    EXPECT_EQ(static_cast<const CUQDrain_c*>(b)->GetTotalDischarge(), 12.5);
}

// Joining: an element that starts at the end of a string is appended with its start set onto
// that end; one whose end meets the start goes in front; one that meets both closes the ring,
// which then takes no more elements at its ends.
TEST_F(CurviTest, ElementsJoinAtTheEndsAndCloseTheString) {
    const double tol = 2.0;
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    CurviElement_c* after = curviElement({CurviZ(100.5, 0.5), CurviZ(150, 10), CurviZ(200, 40)});
    EXPECT_EQ(s->AddElement(after, tol), 1);
    EXPECT_EQ(s->GetElement(1), after);
    EXPECT_EQ(after->GetNode1(), CurviZ(100, 0));
    CurviElement_c* before = curviElement({CurviZ(-100, 40), CurviZ(-50, 10), CurviZ(0.5, 0)});
    EXPECT_EQ(s->AddElement(before, tol), 1);
    EXPECT_EQ(s->GetElement(0), before);
    EXPECT_EQ(before->GetNode2(), CurviZ(0, 0));
    CurviElement_c* closing = curviElement({CurviZ(200, 40), CurviZ(50, 100), CurviZ(-100, 40)});
    EXPECT_EQ(s->AddElement(closing, tol), 1);
    EXPECT_EQ(s->IsClosed(), 1);
    ASSERT_EQ(s->NumElements(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->GetElement(i)->GetNode2(), s->GetElement((i + 1) % 4)->GetNode1()) << i;
        EXPECT_EQ(s->GetElement(i)->GetString(), s);
    }
    CurviElement_c* extra = curviElement({CurviZ(-100, 40.5), CurviZ(-150, 40), CurviZ(-200, 40)});
    EXPECT_EQ(s->AddElement(extra, tol), 0);
    EXPECT_EQ(s->NumElements(), 4);
    delete extra;
}

// Merging a string keyed A into a string keyed B whose end meets A's last element gives B every
// element of both, each with its String Data, and the key MERGED_B_&_A; the emptied string leaves
// the container. Cutting an inner element of an open string leaves the elements before it and
// moves those after it, in order and with their String Data, to a new string.
TEST_F(CurviTest, MergingAndCuttingKeepEveryElementAndItsStringData) {
    const double tol = 2.0;
    CurviString_c* b = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                  {CurviZ(100, 0), CurviZ(150, 0), CurviZ(200, 0)}});
    b->ChangeKey("B");
    CurviString_c* a = addString({{CurviZ(400, 0), CurviZ(350, 0), CurviZ(300, 0)},
                                  {CurviZ(300, 0), CurviZ(250, 0), CurviZ(200, 0)}});
    a->ChangeKey("A");
    addData(b->GetElement(0), 6, {20, 0});
    addData(a->GetElement(0), 6, {390, 0});
    addData(a->GetElement(1), 6, {250, 0});
    EXPECT_EQ(b->Merge(a, tol), 1);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    EXPECT_EQ(gui().arrays->Curvilinear().GetCurviString(0), b);
    EXPECT_STREQ(b->GetKey(), "MERGED_B_&_A");
    ASSERT_EQ(b->NumElements(), 4);
    EXPECT_EQ(b->NumStringData(6, 1), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->GetElement(i)->GetNode2(), b->GetElement(i + 1)->GetNode1()) << i;
    }
    EXPECT_EQ(b->GetElement(3)->GetNode2(), CurviZ(400, 0));

    CurviElement_c* cut = b->GetElement(1);
    CurviElement_c* third = b->GetElement(2);
    CurviString_c* rest = b->DetachElement(cut);
    delete cut;
    ASSERT_NE(rest, b);
    EXPECT_STREQ(rest->GetKey(), "STRING_#2");
    EXPECT_EQ(b->NumElements(), 1);
    ASSERT_EQ(rest->NumElements(), 2);
    EXPECT_EQ(rest->GetElement(0), third);
    EXPECT_EQ(rest->GetElement(0)->GetString(), rest);
    EXPECT_EQ(b->NumStringData() + rest->NumStringData(), 3);

    // A merged key loses the "MERGED_" of either key before the new one is built.
    EXPECT_EQ(gui().arrays->Curvilinear().MergedStringKey("MERGED_A_&_B", "C"), "MERGED_A_&_B_&_C");
}

// One element of a string, or one of its String Data points, is a selection: "Delete Selected
// Objects" asks, and deletes just that.
TEST_F(CurviTest, ASelectedElementOrDataPointIsASelectionToDelete) {
    ArrayContainer_c& arrays = *gui().arrays;
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                  {CurviZ(100, 0), CurviZ(150, 0), CurviZ(200, 0)}});
    CU_c* cu = addData(s->GetElement(1), 6, {150, 0});
    frames(1);
    EXPECT_FALSE(arrays.HoldsSelection());
    cu->ToggleSelected();
    EXPECT_TRUE(arrays.HoldsSelection());
    arrays.DeleteSelected();
    EXPECT_EQ(s->NumStringData(), 0);
    EXPECT_FALSE(arrays.HoldsSelection());
    s->GetElement(0)->ToggleSelected();
    EXPECT_TRUE(arrays.HoldsSelection());
    arrays.DeleteSelected();
    ASSERT_EQ(arrays.Curvilinear().NumCurviStrings(), 1);
    EXPECT_EQ(arrays.Curvilinear().GetCurviString(0)->NumElements(), 1);
    EXPECT_FALSE(arrays.HoldsSelection());
}

// Cutting an inner element of a closed ring opens it there: the elements after it come first.
TEST_F(CurviTest, CuttingARingOpensIt) {
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                  {CurviZ(100, 0), CurviZ(100, 50), CurviZ(100, 100)},
                                  {CurviZ(100, 100), CurviZ(50, 100), CurviZ(0, 100)},
                                  {CurviZ(0, 100), CurviZ(0, 50), CurviZ(0, 0)}});
    s->Merge(s, 1.0);
    ASSERT_EQ(s->IsClosed(), 1);
    std::vector<CurviElement_c*> e;
    for (int i = 0; i < 4; ++i) e.push_back(s->GetElement(i));
    EXPECT_EQ(s->RemoveElement(e[1]), 1);
    EXPECT_EQ(s->IsClosed(), 0);
    ASSERT_EQ(s->NumElements(), 3);
    EXPECT_EQ(s->GetElement(0), e[2]);
    EXPECT_EQ(s->GetElement(1), e[3]);
    EXPECT_EQ(s->GetElement(2), e[0]);
}

// The engine's limits: 250 strings pass, a 251st is put in the error set with the message and
// left out of the push; once the model fits again no string stays in the error set.
TEST_F(CurviTest, AStringBeyondTheLimitIsLeftOut) {
    for (int i = 0; i < 251; ++i) {
        const double y = 2.0 * i;
        addString({{CurviZ(0, y), CurviZ(0.5, y), CurviZ(1, y)}});
    }
    CurviString_c* last = gui().arrays->Curvilinear().GetCurviString(250);
    EXPECT_EQ(gui().arrays->Curvilinear().CheckCurviLimits(1), 0);
    EXPECT_EQ(gui().arrays->IsInErrorSet(last), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(gui().arrays->Curvilinear().GetCurviString(249)), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("The maximum number of string geometries has been reached."));
    gui().arrays->Curvilinear().PutCurviStrings();
    EXPECT_EQ(engineGeometryCount(), 250);

    gui().arrays->Curvilinear().DeleteCurviString(gui().arrays->Curvilinear().GetCurviString(0));
    EXPECT_EQ(gui().arrays->Curvilinear().CheckCurviLimits(0), 1);
    EXPECT_EQ(gui().arrays->IsInErrorSet(last), 0);
}

// A string with String Data on two layers counts twice toward the curvilinear strings and
// nodes; the data point limit counts all of its points.
TEST_F(CurviTest, StringDataCountTowardTheCurvilinearLimits) {
    type({"aquifer", "layer 2", "return"});
    frames(1);
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    addData(s->GetElement(0), 4, {10, 0}, 1);
    addData(s->GetElement(0), 6, {20, 0}, 2);
    CurviString_c* plain = addString({{CurviZ(0, 10), CurviZ(50, 10), CurviZ(100, 10)}});
    EXPECT_EQ(gui().arrays->Curvilinear().NumCurviStringsOnLayer(1), 1);
    EXPECT_EQ(gui().arrays->Curvilinear().NumCurviStringsOnLayer(2), 1);
    EXPECT_EQ(s->GetType(1), 4);
    EXPECT_EQ(s->GetType(2), 6);
    EXPECT_EQ(plain->GetType(1), 0);
    EXPECT_EQ(gui().arrays->Curvilinear().CheckCurviLimits(1), 1);
    frames(2);
    EXPECT_EQ(engineCurviCount(), 2);
}

// The key rules, in their order, and unique keys for new strings.
TEST_F(CurviTest, StringKeysAreValidatedAndMadeUnique) {
    CurviString_c* s1 = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    CurviString_c* s2 = addString({{CurviZ(0, 9), CurviZ(50, 9), CurviZ(100, 9)}});
    EXPECT_STREQ(s2->GetKey(), "STRING_#2");
    struct Case {
        const char* key;
        const char* message;
    };
    for (const Case& c :
         {Case{"", "No string key has been entered."},
          Case{"2ABC", "The first character in the string key cannot be numeric."},
          Case{".X", "The first character in the string key cannot be numeric."},
          Case{" AB", "No spaces may be included in string keys."},
          Case{"A=B",
               "String keys may not contain any of the following characters: '=' or '*' "
               "or '(' or ')'."},
          Case{"string_#1", "The string key entered has already been used."}}) {
        SCOPED_TRACE(c.key);
        std::string key = c.key;
        std::string message;
        EXPECT_EQ(gui().arrays->Curvilinear().ValidateStringKey(&key, s2, &message), 0);
        EXPECT_EQ(message, c.message);
    }
    std::string own = "string_#2";
    std::string message;
    EXPECT_EQ(gui().arrays->Curvilinear().ValidateStringKey(&own, s2, &message), 1);
    EXPECT_EQ(own, "STRING_#2");

    s1->ChangeKey("STRING_#3");
    EXPECT_EQ(gui().arrays->Curvilinear().NewStringKey(), "STRING_#2-1");
    CurviString_c* s3 = gui().arrays->Curvilinear().NewCurviString();
    EXPECT_STREQ(s3->GetKey(), "STRING_#3-1");
}

// The "String Key" dialog refuses a key that begins with a digit and keeps the old key; a valid
// key is stored in upper case and the string leaves the error set.
TEST_F(CurviTest, TheStringKeyDialogRefusesABadKey) {
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    s->OpenDialog();
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(s), 1);
    typeFields({"2ABC"});
    clickLastRow("String Key", 0.5f);
    frames(2);
    EXPECT_TRUE(popupActive("String Error"));
    EXPECT_EQ(s->KeyError(), "The first character in the string key cannot be numeric.");
    EXPECT_STREQ(s->GetKey(), "STRING_#1");
    clickLastRow("String Error", 0.5f);
    frames(2);
    EXPECT_FALSE(popupActive("String Error"));
    EXPECT_TRUE(popupActive("String Key"));
    EXPECT_TRUE(s->IsDialogOpen());
    s->EditKeyField("river");
    clickLastRow("String Key", 0.5f);
    frames(2);
    EXPECT_FALSE(popupActive("String Key"));
    EXPECT_STREQ(s->GetKey(), "RIVER");
    EXPECT_EQ(gui().arrays->IsInErrorSet(s), 0);
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
}

// Keys are unique as they are stored, cut to 32 characters: two merges whose keys agree in their
// first 32 characters give two keys, and a typed key that agrees with another in them is used.
TEST_F(CurviTest, KeysStayUniqueWithinTheirStoredLength) {
    CurviString_c* s1 = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    s1->ChangeKey("NORTH_RIVER_CANAL_SECTION1");
    addString({{CurviZ(100, 0), CurviZ(150, 0), CurviZ(200, 0)}});
    CurviString_c* s3 = addString({{CurviZ(0, 50), CurviZ(50, 50), CurviZ(100, 50)}});
    s3->ChangeKey("NORTH_RIVER_CANAL_SECTION2");
    addString({{CurviZ(100, 50), CurviZ(150, 50), CurviZ(200, 50)}});
    ASSERT_EQ(s1->Merge(gui().arrays->Curvilinear().GetCurviString(1), 2.0), 1);
    ASSERT_EQ(s3->Merge(gui().arrays->Curvilinear().GetCurviString(2), 2.0), 1);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 2);
    EXPECT_STREQ(s1->GetKey(), "MERGED_NORTH_RIVER_CANAL_SECTION");
    EXPECT_STREQ(s3->GetKey(), "MERGED_NORTH_RIVER_CANAL_SECTI-1");
    std::string typed = "merged_north_river_canal_sectionZ";
    std::string message;
    EXPECT_EQ(gui().arrays->Curvilinear().ValidateStringKey(&typed, s3, &message), 0);
    EXPECT_EQ(message, "The string key entered has already been used.");
}

// The total discharge of a discharge-specified drain string stays with its points when the
// string is cut and when another string is merged into it.
TEST_F(CurviTest, CuttingAndMergingKeepTheTotalDischarge) {
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)},
                                  {CurviZ(100, 0), CurviZ(150, 0), CurviZ(200, 0)},
                                  {CurviZ(200, 0), CurviZ(250, 0), CurviZ(300, 0)}});
    CU_c* first = addData(s->GetElement(0), 5, {50, 0});
    CU_c* last = addData(s->GetElement(2), 5, {250, 0});
    static_cast<CUQDrain_c*>(first)->SetTotalDischarge(7.5);
    ASSERT_EQ(s->GetStringValue(1), 7.5);
    ASSERT_EQ(static_cast<CUQDrain_c*>(last)->GetTotalDischarge(), 7.5);
    CurviElement_c* inner = s->GetElement(1);
    CurviString_c* rest = s->DetachElement(inner);
    delete inner;
    ASSERT_NE(rest, s);
    EXPECT_EQ(rest->GetStringValue(1), 7.5);
    EXPECT_EQ(s->GetStringValue(1), 7.5);

    CurviString_c* plain = addString({{CurviZ(300, 0), CurviZ(350, 0), CurviZ(400, 0)}});
    ASSERT_EQ(plain->Merge(rest, 2.0), 1);
    EXPECT_EQ(plain->GetType(1), 5);
    EXPECT_EQ(plain->GetStringValue(1), 7.5);
    ASSERT_TRUE(gui().arrays->WriteModelFile("cut.dat").ok);
    const std::vector<std::string> lines = fileLines("cut.dat");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  qdrain 7.50000e+00"), 2);
}

// A String Data dialog's fields typed and its "OK" clicked take the values as typed, in the double
// precision the engine keeps them in; the total discharge of one discharge-specified drain point
// becomes the string's on that layer and every point of the string on it follows.
TEST_F(CurviTest, TheStringDataDialogSetsTheValues) {
    CurviString_c* s = addString({{CurviZ(0, 0), CurviZ(50, 0), CurviZ(100, 0)}});
    CU_c* q1 = addData(s->GetElement(0), 5, {20, 0});
    CU_c* q2 = addData(s->GetElement(0), 5, {70, 0});
    q1->OpenDialog();
    frames(2);
    EXPECT_EQ(gui().arrays->IsInErrorSet(q1), 1);
    typeFields({"drain", "2.5", "33.3"});
    clickLastRow("Discharge (Q) Drain String Data", 0.5f);
    EXPECT_FALSE(popupActive("Discharge (Q) Drain String Data"));
    EXPECT_EQ(gui().arrays->IsInErrorSet(q1), 0);
    EXPECT_STREQ(q1->GetLabel(), "[drain]");
    EXPECT_EQ(q1->GetWidth(), 2.5);
    EXPECT_EQ(static_cast<CUQDrain_c*>(q1)->GetTotalDischarge(), 33.3);
    EXPECT_EQ(static_cast<CUQDrain_c*>(q2)->GetTotalDischarge(), 33.3);
    EXPECT_EQ(s->GetStringValue(1), 33.3);
    frames(2);
    ASSERT_EQ(engineCurviCount(), 1);
    EXPECT_EQ(EngineCurviString::read(1).value, 33.3);
}

// The tools, driven by mouse events through SDL on the canvas.
class CurviToolTest : public CurviTest {
  protected:
    void SetUp() override {
        CurviTest::SetUp();
        gui().view->CloseAllWindows();
        frames(2);
    }
    ImVec2 pixelOf(CurviZ z) const {
        return ImVec2(float((z.real() - wx1_) / upp_), float((wy2_ - z.imag()) / upp_));
    }
    CurviZ worldOf(ImVec2 at) const { return {wx1_ + at.x * upp_, wy2_ - at.y * upp_}; }
    Tool_c* select(const char* label) {
        EXPECT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(label));
        Tool_c* tool = gui().view->InputToolkit()->GetCurrentTool();
        tool->ShowOptions() = false;
        frames(1);
        return tool;
    }
    // Three clicks of "+S": node 1, anchor, node 2.
    void drawElement(ImVec2 node1, ImVec2 anchor, ImVec2 node2) {
        for (ImVec2 at : {node1, anchor, node2}) clickAt(at);
    }
    // A test's own tool in the Input palette; it outlives the view, which keeps it listed.
    std::unique_ptr<Tool_c> m_overlay;
};

// "+S" makes an element of three clicks and a string for it; a second element begun at the
// string's free end continues it (mode 0): it joins at the end node and starts along the first
// element's end tangent. The next frame pushes the string of two segments.
TEST_F(CurviToolTest, NewStringToolDrawsAndContinuesAString) {
    Tool_c* tool = select("+S");
    EXPECT_EQ(tool->Tooltip(),
              "Create a String of curvilinear elements\n - Right-click when active for dialog");
    drawElement(ImVec2(300, 500), ImVec2(400, 440), ImVec2(500, 500));
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->NumElements(), 1);
    CurviElement_c* first = s->GetElement(0);
    EXPECT_NEAR(std::abs(first->GetNode1() - worldOf(ImVec2(300, 500))), 0.0, upp_);
    EXPECT_NEAR(std::abs(first->GetNode2() - worldOf(ImVec2(500, 500))), 0.0, upp_);
    EXPECT_EQ(first->IsStraight(), 0);

    drawElement(ImVec2(501, 501), ImVec2(600, 560), ImVec2(700, 520));
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    ASSERT_EQ(s->NumElements(), 2);
    CurviElement_c* second = s->GetElement(1);
    EXPECT_EQ(second->GetNode1(), first->GetNode2());
    // The second element's first tangent continues the first's last: its anchor lies on the line
    // from the first element's anchor through the joint.
    const CurviZ along =
        (second->GetAnchor() - second->GetNode1()) / (first->GetNode2() - first->GetAnchor());
    EXPECT_NEAR(along.imag(), 0.0, 1e-9);
    EXPECT_GT(along.real(), 0.0);
    frames(2);
    ASSERT_EQ(engineGeometryCount(), 1);
    EXPECT_EQ(EngineGeometry::read(1).segments, 2);
}

// "S" in mode 1 drags the node two elements share: both end exactly at the released point (a
// kink); in mode 0 the node slides along the common tangent and the two stay tangent.
TEST_F(CurviToolTest, EditStringToolMovesASharedNode) {
    CurviString_c* s = addString({{CurviZ(-400, 0), CurviZ(-200, 50), CurviZ(0, 0)},
                                  {CurviZ(0, 0), CurviZ(200, -50), CurviZ(400, 0)}});
    frames(2);
    select("S");
    MoveCurviTool_c::s_editMode = 1;
    dragThrough(pixelOf({0, 0}), {pixelOf({5, 20}), pixelOf({10, 40}), pixelOf({10, 60})});
    const CurviZ released = worldOf(pixelOf({10, 60}));
    EXPECT_EQ(s->GetElement(0)->GetNode2(), s->GetElement(1)->GetNode1());
    EXPECT_NEAR(std::abs(s->GetElement(0)->GetNode2() - released), 0.0, 1.5 * upp_);
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);

    MoveCurviTool_c::s_editMode = 0;
    const CurviZ start = s->GetElement(0)->GetNode2();
    const CurviZ direction = s->GetElement(1)->GetAnchor() - s->GetElement(0)->GetAnchor();
    dragThrough(pixelOf(start),
                {pixelOf(start + 0.05 * direction), pixelOf(start + 0.1 * direction)});
    const CurviZ node = s->GetElement(0)->GetNode2();
    EXPECT_EQ(node, s->GetElement(1)->GetNode1());
    const CurviZ onTangent =
        (node - s->GetElement(0)->GetAnchor()) / (s->GetElement(1)->GetAnchor() - node);
    EXPECT_NEAR(onTangent.imag(), 0.0, 1e-9);
    EXPECT_NE(node, start);
    MoveCurviTool_c::s_editMode = 0;
}

// "+SD" adds a head point (its default kind) on the element under the click, labelled "#1", with
// its dialog open; after "OK" the engine holds the string's head points. A leaky-wall point on
// that string, or a click far from any element, is refused with its message.
TEST_F(CurviToolTest, AddStringDataToolPutsPointsOnElements) {
    CurviString_c* s = addString({{CurviZ(-400, 0), CurviZ(0, 0), CurviZ(400, 0)}});
    frames(2);
    auto* tool = dynamic_cast<AddCUTool_c*>(select("+SD"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->StringDataType(), 6);
    clickAt(pixelOf({100, 3}));
    CurviElement_c* e = s->GetElement(0);
    ASSERT_EQ(e->GetStringDataCount(), 1);
    CU_c* cu = e->GetStringData(0);
    EXPECT_EQ(cu->GetKind(), 6);
    EXPECT_STREQ(cu->GetLabel(), "[#1]");
    EXPECT_NEAR(cu->GetPosition().imag(), 0.0, 1e-9);
    EXPECT_NEAR(cu->GetPosition().real(), 100.0, 1.5 * upp_);
    ASSERT_EQ(gui().view->ModalDialogs().size(), 1u);
    clickLastRow("Head-Specified String Data", 0.5f);
    frames(2);
    ASSERT_EQ(engineCurviCount(), 1);
    EXPECT_EQ(EngineCurviString::read(1).kind, 6);
    EXPECT_EQ(EngineCurviString::read(1).values[0][6], 20.0);

    tool->SetStringDataType(1);
    clickAt(pixelOf({-100, 0}));
    EXPECT_EQ(e->GetStringDataCount(), 1);
    EXPECT_THAT(gui().view->PendingMessageTexts(),
                Contains("The curvilinear element clicked on is not of the same type as the "
                         "current tool."));
    clickLastRow("Error", 0.1f);
    clickAt(pixelOf({-100, 300}));
    EXPECT_THAT(gui().view->PendingMessageTexts(), Contains("No curvilinear element was found."));
}

// The String Data dialog refuses what the engine's curvilinear menu refuses, for each kind that
// divides by a value: typed values with a resistance, a transmissivity or a width not above 0
// show the reason on "OK" and leave the point as it was, with its dialog open: the engine never
// holds the refused value. The same dialog with values the engine takes closes and the point
// reaches the engine with them.
TEST_F(CurviToolTest, TheStringDataDialogRefusesWhatTheEngineRefuses) {
    struct Case {
        int kind;
        const char* dialog;
        const char* summaryLine;  // the kind's line in the check summary
        std::vector<std::string> refused;
        std::vector<std::string> taken;
        const char* message;
        const char* field;  // the refused field, as the message names it
        CuSlot checked;     // the engine value the taken fields set
        double expected;
    };
    const Case cases[] = {
        {1,
         "Leaky Wall String Data",
         "LEAKY ",
         {"a", "1", "0", "0.3"},
         {"a", "1", "500", "0.3"},
         "The resistance of a leaky wall must be greater than 0.",
         "\"Resistance\"",
         CuSlot::Resistance1,
         500.0},
        {3,
         "Crack String Data",
         "CRACK ",
         {"c", "1", "0.3", "-1"},
         {"c", "1", "0.3", "50"},
         "The transmissivity of a crack must be greater than 0.",
         "\"Transmissivity\"",
         CuSlot::Transmissivity,
         50.0},
        {9,
         "Resistance String Data",
         "RESISTANCE ",
         {"r", "0", "12", "100"},
         {"r", "2.5", "12", "100"},
         "The resistance and the width of a resistance string must be greater than 0.",
         "\"Width\"",
         CuSlot::Width,
         2.5},
        {10,
         "Multi-Resistance String Data",
         "MULTI",
         {"m", "1", "12", "10", "100", "0"},
         {"m", "1", "12", "10", "100", "200"},
         "The resistances and the width of a multi-resistance string must be greater than 0.",
         "\"Reistance2\"",
         CuSlot::Resistance2,
         200.0},
    };
    auto* tool = dynamic_cast<AddCUTool_c*>(select("+SD"));
    ASSERT_NE(tool, nullptr);
    int accepted = 0;
    double y = -500.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        y += 200.0;
        CurviString_c* s = addString({{CurviZ(-400, y), CurviZ(0, y), CurviZ(400, y)}});
        frames(2);
        tool->SetStringDataType(c.kind);
        clickAt(pixelOf({100, y}));
        ASSERT_EQ(s->GetElement(0)->GetStringDataCount(), 1);
        CU_c* cu = s->GetElement(0)->GetStringData(0);
        const double width = cu->GetWidth();
        std::vector<double> values;
        double valueBefore = width;
        for (int i = 0; i < cu->Table().valueCount; ++i) {
            values.push_back(cu->Value(i));
            if (cu->Table().slots[static_cast<std::size_t>(i)] == c.checked) {
                valueBefore = cu->Value(i);
            }
        }

        frames(2);
        typeFields(c.refused);
        clickLastRow(c.dialog, 0.5f);
        EXPECT_THAT(gui().view->PendingMessageTexts(),
                    ElementsAre(std::string(c.message) + "\n\nThe field " + c.field +
                                " holds the refused value; the dialog keeps what was typed."));
        EXPECT_STREQ(cu->GetLabel(), "[#1]");
        EXPECT_EQ(cu->GetWidth(), width);
        for (int i = 0; i < cu->Table().valueCount; ++i) EXPECT_EQ(cu->Value(i), values[i]) << i;
        EXPECT_EQ(gui().arrays->IsInErrorSet(cu), 1);
        clickLastRow("Error", 0.1f);
        frames(2);
        EXPECT_TRUE(popupActive(c.dialog));
        // The new point reached the engine with the defaults before its dialog opened; the
        // refused value never did.
        for (int n = 1; n <= engineCurviCount(); ++n) {
            const EngineCurviString engine = EngineCurviString::read(n);
            if (engine.kind != c.kind) continue;
            for (const auto& point : engine.values) {
                EXPECT_EQ(point[static_cast<std::size_t>(c.checked)], valueBefore);
            }
        }

        typeFields(c.taken);
        clickLastRow(c.dialog, 0.5f);
        EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
        EXPECT_FALSE(popupActive(c.dialog));
        frames(2);
        ++accepted;
        EXPECT_EQ(engineStringsInSummary(), accepted);
        EXPECT_EQ(engineStringsInSummary(c.summaryLine), 1);
        ASSERT_EQ(engineCurviCount(), accepted);
        const EngineCurviString engine = EngineCurviString::read(accepted);
        EXPECT_EQ(engine.kind, c.kind);
        ASSERT_EQ(engine.dataPoints, 1);
        EXPECT_EQ(engine.values[0][static_cast<std::size_t>(c.checked)], c.expected);
    }
}

// The "+SD" window's defaults refuse what the engine refuses for the kind they feed: with
// resistance points chosen, a "Default Resistance" of 0 and then a "Default Width" of 0 are each
// refused with their message and the value before comes back; with head points chosen a width
// of 0 is taken, as the engine takes it for them. A click on an element while the defaults hold
// values refused for the chosen kind adds nothing, and nothing reaches the engine.
TEST_F(CurviToolTest, TheStringDataDefaultsRefuseWhatTheEngineRefuses) {
    // The defaults live as long as the program: they are put back whatever happens here.
    struct KeepDefaults {
        StringDataDefaults kept = g_stringDataDefaults;
        ~KeepDefaults() { g_stringDataDefaults = kept; }
    } keep;
    CurviString_c* s = addString({{CurviZ(-400, 0), CurviZ(0, 0), CurviZ(400, 0)}});
    frames(2);
    auto* tool = dynamic_cast<AddCUTool_c*>(select("+SD"));
    ASSERT_NE(tool, nullptr);
    tool->ShowOptions() = true;
    frames(3);
    const char* window = "Add String Data Points (SDs)";
    const ImGuiID tabBar = itemId(shownWindow(window)->ID, "String Data Types");
    auto tab = [&](const char* name) { return itemId(tabBar, name); };
    // The defaults of a kind lie in a scope of the kind's number inside its tab.
    auto kindScope = [&](const char* name, int kind) {
        return ImHashData(&kind, sizeof kind, tab(name));
    };
    const char* refusal =
        "The resistance and the width of a resistance string must be greater than 0.";
    ASSERT_TRUE(clickItem(window, "Leakage", tabBar));
    ASSERT_TRUE(clickItem(window, "Add Resistance SD point", tab("Leakage")));
    ASSERT_EQ(tool->StringDataType(), 9);

    ASSERT_TRUE(typeInto(window, "Default Resistance", "0", kindScope("Leakage", 9)));
    EXPECT_THAT(gui().view->PendingMessageTexts(), ElementsAre(refusal));
    EXPECT_EQ(g_stringDataDefaults.resResistance, 1000.0f);
    clickLastRow("Error", 0.1f);
    ASSERT_TRUE(typeInto(window, "Default Width", "0"));
    EXPECT_THAT(gui().view->PendingMessageTexts(), ElementsAre(refusal));
    EXPECT_EQ(g_stringDataDefaults.width, 1.0f);
    clickLastRow("Error", 0.1f);

    ASSERT_TRUE(clickItem(window, "General", tabBar));
    ASSERT_TRUE(clickItem(window, "Add Head-Specified SD Point", tab("General")));
    ASSERT_EQ(tool->StringDataType(), 6);
    ASSERT_TRUE(typeInto(window, "Default Width", "0"));
    EXPECT_TRUE(gui().view->PendingMessageTexts().empty());
    EXPECT_EQ(g_stringDataDefaults.width, 0.0f);

    // Resistance points with the width taken for head points.
    ASSERT_TRUE(clickItem(window, "Leakage", tabBar));
    ASSERT_TRUE(clickItem(window, "Add Resistance SD point", tab("Leakage")));
    tool->ShowOptions() = false;
    frames(2);
    clickAt(pixelOf({100, 0}));
    EXPECT_EQ(s->GetElement(0)->GetStringDataCount(), 0);
    EXPECT_THAT(gui().view->PendingMessageTexts(), ElementsAre(refusal));
    EXPECT_TRUE(gui().view->ModalDialogs().empty());
    clickLastRow("Error", 0.1f);
    frames(2);
    EXPECT_EQ(engineStringsInSummary(), 0);
}

// "SD" slides a point along its element: dragged far off, it stays on the element (at its end
// node past the end) and takes its new place along it.
TEST_F(CurviToolTest, MoveStringDataToolKeepsThePointOnItsElement) {
    CurviString_c* s = addString({{CurviZ(-400, 0), CurviZ(0, 150), CurviZ(400, 0)}});
    CurviElement_c* e = s->GetElement(0);
    CU_c* cu = addData(e, 6, e->HandlePoint());
    frames(2);
    select("SD");
    const CurviZ target = e->ArcPoint(0.5);
    dragThrough(pixelOf(cu->GetPosition()),
                {pixelOf(target + CurviZ(0, 200)), pixelOf(target + CurviZ(0, 150))});
    const CurviZ local = e->LocalLambda(cu->GetPosition());
    EXPECT_NEAR(local.imag(), 0.0, 1e-9);
    EXPECT_GT(local.real(), 0.2);
    EXPECT_NEAR(cu->GetRelativePosition(),
                e->ArcLengthTo(cu->GetPosition(), 0.01) / e->ArcLengthTo(e->GetNode2(), 0.01),
                1e-12);
    EXPECT_EQ(gui().arrays->IsInErrorSet(cu), 0);

    dragThrough(pixelOf(cu->GetPosition()), {pixelOf({700, -50}), pixelOf({800, -60})});
    EXPECT_NEAR(std::abs(cu->GetPosition() - e->GetNode2()), 0.0, 1e-9);
    frames(2);
    ASSERT_EQ(engineCurviCount(), 1);
    EXPECT_NEAR(std::abs(EngineCurviString::read(1).positions[0] - e->GetNode2()), 0.0, 1e-6);
}

// The Settings items decide whether the tools open their options windows when chosen.
TEST_F(CurviToolTest, TheSettingsItemsChooseTheOptionsWindows) {
    ASSERT_NE(GetCurviToolChoices().showNewCurviToolDialog, nullptr);
    ASSERT_NE(GetCurviToolChoices().showMoveCurviToolDialog, nullptr);
    ASSERT_NE(GetCurviToolChoices().showAddCUToolDialog, nullptr);
    struct Case {
        const char* label;
        bool* flag;
    };
    for (const Case& c : {Case{"+S", GetCurviToolChoices().showNewCurviToolDialog},
                          Case{"S", GetCurviToolChoices().showMoveCurviToolDialog},
                          Case{"+SD", GetCurviToolChoices().showAddCUToolDialog}}) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(*c.flag);
        ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(c.label));
        EXPECT_TRUE(gui().view->InputToolkit()->GetCurrentTool()->ShowOptions());
        gui().view->InputToolkit()->ClearCurrentTool();
        *c.flag = false;
        ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(c.label));
        EXPECT_FALSE(gui().view->InputToolkit()->GetCurrentTool()->ShowOptions());
        gui().view->InputToolkit()->ClearCurrentTool();
        *c.flag = true;
    }
}

// A session: a layer and a reference point typed in the console, a string of two elements drawn
// with "+S", two head points put on it with "+SD" and their dialogs' "OK" clicked, solved, saved,
// opened in a new run to the same strings and engine data, and saved again to the same script.
// A frame captured after the drawing shows the string where a frame captured before shows
// nothing.
TEST_F(CurviToolTest, ASessionPlacesStringsSolvesSavesAndReopens) {
    // The engine's aquifers as a new model has them, whatever layers an earlier test of the
    // process left: the typed layer 1 must not meet a layer 2 above its base.
    type({"aquifer", "reset", "yes", "return"});
    gui().view->Values()->PutILayer(1);
    type({"aquifer", "layer 1", "base -5", "perm 7.5", "thick 20", "por 0.25", "return",
          "reference", "-800 0 30", "return"});
    frames(2);
    const ImVec2 middle = pixelOf({0, 0});
    captureSettledFrame();

    select("+S");
    drawElement(pixelOf({-300, 0}), pixelOf({-150, 60}), pixelOf({0, 0}));
    drawElement(pixelOf({0, 0}), pixelOf({150, -60}), pixelOf({300, 0}));
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(0);
    ASSERT_EQ(s->NumElements(), 2);
    select("+SD");
    for (int i = 0; i < 2; ++i) {
        clickAt(pixelOf(s->GetElement(i)->HandlePoint()));
        clickLastRow("Head-Specified String Data", 0.5f);
    }
    ASSERT_EQ(s->NumStringData(6, 1), 2);
    select("E");
    frames(2);
    captureSettledFrame();
    // The images are written as at the end of a run.
    gui().view->Renderer().writeCapturedImages("capture");

    ASSERT_TRUE(gui().view->Dialogs().m_solveDialog->StartSolve());
    frames(6);
    EXPECT_TRUE(consoleHas("ITERATION"));
    ASSERT_TRUE(gui().arrays->WriteModelFile("session.dat").ok);
    const std::vector<std::string> first = fileLines("session.dat");
    ASSERT_EQ(engineCurviCount(), 1);
    const EngineCurviString built = EngineCurviString::read(1);

    restart();
    ASSERT_EQ(engineCurviCount(), 0);
    gui().view->OpenModelFile("session.dat");
    frames(3);
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    EXPECT_EQ(gui().arrays->Curvilinear().GetCurviString(0)->NumElements(), 2);
    ASSERT_EQ(engineCurviCount(), 1);
    const EngineCurviString opened = EngineCurviString::read(1);
    EXPECT_EQ(opened.kind, built.kind);
    EXPECT_EQ(opened.positions, built.positions);
    EXPECT_EQ(opened.values, built.values);
    ASSERT_TRUE(gui().arrays->WriteModelFile("again.dat").ok);
    expectSameScript(fileLines("again.dat"), first);

    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    const int x = int(middle.x) - 100, y = int(middle.y) - 40;
    EXPECT_EQ(before.drawnPixels(x, y, 200, 80), 0);
    EXPECT_GT(after.drawnPixels(x, y, 200, 80), 100);
}

// While a curvilinear tool is current every complete element shows its handle, a plus marker at
// its midpoint: a frame captured with "S" current has the marker's vertical stroke above the
// midpoint of a horizontal element, one captured with "E" current has nothing there.
TEST_F(CurviToolTest, TheCurvilinearToolsShowTheHandles) {
    CurviString_c* s = addString({{CurviZ(-300, 0), CurviZ(0, 0), CurviZ(300, 0)}});
    frames(2);
    const ImVec2 handle = pixelOf(s->GetElement(0)->HandlePoint());
    select("S");
    EXPECT_EQ(gui().view->Values()->ShowCurviHandles(), 1);
    frames(2);
    captureSettledFrame();
    select("E");
    EXPECT_EQ(gui().view->Values()->ShowCurviHandles(), 0);
    frames(2);
    captureSettledFrame();
    gui().view->Renderer().writeCapturedImages("capture");
    const Capture withHandles = Capture::load("capture1.png");
    const Capture without = Capture::load("capture2.png");
    ASSERT_GT(withHandles.width, 0);
    ASSERT_GT(without.width, 0);
    const int x = int(handle.x) - 1, y = int(handle.y) - 4;
    EXPECT_GT(withHandles.drawnPixels(x, y, 3, 2), 0);
    EXPECT_EQ(without.drawnPixels(x, y, 3, 2), 0);
}

// The values record's arc-marker switch: nothing in the program sets it. Set, every arc element
// draws a triangle marker of 9 pixels at its arc's point of parameter 0; a straight element draws
// none; unset, no element draws one. Around the point of a flat arc bulging upwards (horizontal
// there), a capture with the switch set has more drawn at the triangle's top corner (4.5 pixels
// above, where a capture without has nothing) and along its lower edge near its two lower
// corners (2.25 pixels below, 3.9 to either side, at the edge of the arc's line) than one
// without; 4 to 5 pixels below the point, where a plus marker's lower arm would end, both have
// nothing.
TEST_F(CurviToolTest, TheArcMarkerSwitchDrawsATriangleOnArcElements) {
    CurviString_c* arc = addString({{CurviZ(-800, 100), CurviZ(-450, 200), CurviZ(-100, 100)}});
    CurviString_c* straight = addString({{CurviZ(100, 100), CurviZ(250, 100), CurviZ(400, 100)}});
    frames(2);
    ASSERT_EQ(arc->GetElement(0)->IsStraight(), 0);
    ASSERT_NE(straight->GetElement(0)->IsStraight(), 0);
    ASSERT_EQ(gui().view->Values()->CurviDrawExtra(), 0);
    ASSERT_EQ(gui().view->Values()->ShowCurviHandles(), 0);
    const ImVec2 arcMiddle = pixelOf(arc->GetElement(0)->ArcPoint(0.0));
    const ImVec2 chordMiddle = pixelOf({250, 100});
    captureSettledFrame();
    gui().view->Values()->SetCurviDrawExtra(1);
    frames(2);
    captureSettledFrame();
    gui().view->Values()->SetCurviDrawExtra(0);
    gui().view->Renderer().writeCapturedImages("capture");
    const Capture without = Capture::load("capture1.png");
    const Capture with = Capture::load("capture2.png");
    ASSERT_GT(with.width, 0);
    // Pixels of the box (dx, dy, w, h) placed relative to the point that differ from the canvas's
    // background, taken 30 pixels above the point, where nothing is drawn.
    const auto box = [](const Capture& c, ImVec2 at, int dx, int dy, int w, int h) {
        const int x = int(std::lround(at.x));
        const int y = int(std::lround(at.y));
        const auto pixel = [&c](int px, int py) {
            return &c.rgba[(std::size_t(py) * c.width + px) * 4];
        };
        const unsigned char* background = pixel(x, y - 30);
        int count = 0;
        for (int py = y + dy; py < y + dy + h; ++py) {
            for (int px = x + dx; px < x + dx + w; ++px) {
                if (!std::equal(background, background + 3, pixel(px, py))) ++count;
            }
        }
        return count;
    };
    struct Part {
        const char* name;
        int dx, dy, w, h;
    };
    for (const Part& part : {Part{"top corner", -1, -6, 3, 3}, Part{"lower left", -5, 2, 3, 2},
                             Part{"lower right", 3, 2, 3, 2}}) {
        SCOPED_TRACE(part.name);
        EXPECT_GT(box(with, arcMiddle, part.dx, part.dy, part.w, part.h),
                  box(without, arcMiddle, part.dx, part.dy, part.w, part.h));
        EXPECT_EQ(box(with, chordMiddle, part.dx, part.dy, part.w, part.h),
                  box(without, chordMiddle, part.dx, part.dy, part.w, part.h));
    }
    EXPECT_EQ(box(without, arcMiddle, -1, -6, 3, 3), 0);
    EXPECT_EQ(box(without, arcMiddle, -1, 4, 3, 2), 0);
    EXPECT_EQ(box(with, arcMiddle, -1, 4, 3, 2), 0);
    // Besides the marker the two frames are alike: the arc and the chord are drawn in both.
    const ImVec2 arcNode = pixelOf(arc->GetElement(0)->GetNode1());
    EXPECT_GT(without.drawnPixels(int(arcNode.x) - 4, int(arcNode.y) - 4, 9, 9), 0);
}

// A tool that draws a curvilinear element's node markers and its handle over the canvas through
// their framed variants. The element is in no string, so the model's drawing leaves it out.
class FramedCurviOverlay : public Tool_c {
  public:
    FramedCurviOverlay(Toolkit_c* toolkit, CurviElement_c* element)
        : Tool_c("##framed", "circle", toolkit), m_element(element) {}
    bool MouseDown(float, float) override { return true; }
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
    void DrawOverlay() override {
        if (nodes) m_element->DrawNodesFramed();
        if (handle) m_element->DrawHandleFramed();
    }
    bool nodes = false;
    bool handle = false;

  private:
    CurviElement_c* m_element;
};

// The framed variants draw what their unframed forms draw: `DrawNodesFramed` the two bold node
// circles and no handle, `DrawHandleFramed` the handle's plus at the arc's apex and no node.
TEST_F(CurviToolTest, TheFramedNodeAndHandleDrawingsDrawTheirMarkers) {
    std::unique_ptr<CurviElement_c> element(
        curviElement({CurviZ(-300, -100), CurviZ(0, 100), CurviZ(300, -100)}));
    auto tool = std::make_unique<FramedCurviOverlay>(gui().view->InputToolkit(), element.get());
    FramedCurviOverlay* overlay = tool.get();
    m_overlay = std::move(tool);
    gui().view->InputToolkit()->SetCurrentTool(overlay);
    gui().view->CloseAllWindows();
    frames(2);
    for (int pass = 0; pass < 3; ++pass) {
        overlay->nodes = pass == 1;
        overlay->handle = pass == 2;
        frames(2);
        captureSettledFrame();
    }
    gui().view->InputToolkit()->ClearCurrentTool();
    gui().view->Renderer().writeCapturedImages("capture");
    const ImVec2 node1 = pixelOf(element->GetNode1());
    const ImVec2 node2 = pixelOf(element->GetNode2());
    const ImVec2 handle = pixelOf(element->HandlePoint());
    const auto around = [](const Capture& c, ImVec2 at) {
        return c.drawnPixels(int(std::lround(at.x)) - 4, int(std::lround(at.y)) - 4, 9, 9);
    };
    const Capture none = Capture::load("capture1.png");
    const Capture nodes = Capture::load("capture2.png");
    const Capture handles = Capture::load("capture3.png");
    ASSERT_GT(handles.width, 0);
    for (const ImVec2 at : {node1, node2, handle}) EXPECT_EQ(around(none, at), 0);
    EXPECT_GT(around(nodes, node1), 4);
    EXPECT_GT(around(nodes, node2), 4);
    EXPECT_EQ(around(nodes, handle), 0);
    EXPECT_GT(around(handles, handle), 4);
    EXPECT_EQ(around(handles, node1), 0);
    EXPECT_EQ(around(handles, node2), 0);
}

}  // namespace
}  // namespace aem::test
