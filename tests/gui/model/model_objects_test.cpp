// The model objects without a window: labels, layers and moves of elements, keys of geometries,
// the kind table, the growable array, the plane-geometry helpers, the bounding polygon and the
// error set's membership.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <deque>
#include <numbers>
#include <set>
#include <string>

#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/families/container_families.h"
#include "gui/model/geometry.h"
#include "gui/model/inf_array.h"
#include "gui/polygon/bounding_polygon.h"
#include "gui/reference/reference_objects.h"

namespace aem::test {
namespace {

// A point element of the leaky VAREL kind, with nothing of its family.
class FakeLeakyElement : public Kind<PolyElement_c, kinds::kQvLeaky> {
  public:
    // The empty bodies draw, write and refresh nothing. The tests that use this class look only at
    // side names, overspecification, kind codes and membership of the error set, so no window or
    // engine call is needed.
    void WriteInput(std::FILE*) override {}
    void DrawShape() override {}
    void Draw() override {}
    void DrawStatus() override {}
    void DrawWithStatusPen() override {}
    int IsOnLayer(int, int) const override { return 0; }
    void PutInZYFON() override {}
    void RefreshOnLayer(int, int) override {}
    int GetLayerPlacement() const override { return 1; }
    const char* GetKeyword() const override { return ""; }
    // The bare pointer is kept in the inherited m_polygon and is not owned. The error-set test
    // depends on it: MarkError and ClearError on the element also reach the polygon stored here.
    void PutPolygon(Polygon_c* polygon) override { m_polygon = polygon; }
    int PutPolygonInZYFON(int, int, int, int) override { return 0; }
    int IsTop() const override { return 1; }
};

// A model polygon with nothing of its family.
class FakePolygon : public Polygon_c {
  public:
    void WriteInput(std::FILE*) override {}
};

// Engine text holds one character per int and has no terminator, so the caller gives the count.
// Trailing blanks are kept, which lets a comparison check the padding as well.
std::string engineText(const int* chars, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>(chars[i]));
    return text;
}

// A container that is the global one for the length of a test.
class ContainerScope {
  public:
    // container_ is declared before previous_, so it is fully built by the time its address
    // becomes the global one.
    ContainerScope() : previous_(gui().arrays) { gui().arrays = &container_; }
    // The destructor's body runs before the members are destroyed, so the previous container is
    // the global one again while container_ deletes its objects.
    ~ContainerScope() { gui().arrays = previous_; }
    // A copy would put the previous pointer back a second time, possibly while another scope is
    // still in use.
    ContainerScope(const ContainerScope&) = delete;
    ContainerScope& operator=(const ContainerScope&) = delete;
    ArrayContainer_c& operator*() { return container_; }

  private:
    ArrayContainer_c container_;
    ArrayContainer_c* previous_;
};

TEST(ElementLabelTest, TheShownLabelIsBracketedAndTheEngineCopyBlankPadded) {
    ReferencePoint point;
    // The flag is cleared before each edit, so the value read afterwards comes from that edit
    // alone.
    point.SetModified(0);
    point.SetLabel("abc");
    EXPECT_STREQ(point.GetLabel(), "[abc]");
    EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), "[abc]           ");
    EXPECT_EQ(point.IsModified(), 1);
    point.SetModified(0);
    point.SetLabel("abc");
    EXPECT_EQ(point.IsModified(), 0) << "the same text again is no edit";
    std::string copy;
    // The copy for a dialog comes without the brackets that GetLabel shows, so it can be passed to
    // SetLabel again as it is.
    point.CopyLabelToBuffer(&copy);
    EXPECT_EQ(copy, "abc");
}

// The label kept is the one the engine reads for the text, in a model script and when the
// element is handed over: "_" stands for a blank, the last "[" starts the label and the first
// "]" after it ends it. What a dialog shows once more is what the engine holds.
TEST(ElementLabelTest, TheLabelIsTheOneTheEngineReadsForTheText) {
    struct Case {
        const char* typed;
        const char* label;
    };
    // With the outer brackets added, "a]b" becomes "[a]b]" and ends at the first "]", while "a[b"
    // becomes "[a[b]" and starts at the last "[". The last case has 14 characters, which fill the
    // 16 places exactly once bracketed.
    for (const Case& c : {Case{"my_well x", "[my well x]"}, Case{"__", "[  ]"}, Case{"a]b", "[a]"},
                          Case{"a[b", "[b]"}, Case{"12345678901_34", "[12345678901 34]"}}) {
        SCOPED_TRACE(c.typed);
        ReferencePoint point;
        point.SetLabel(c.typed);
        EXPECT_STREQ(point.GetLabel(), c.label);
        std::string engineCopy(c.label);
        // The engine's copy has a fixed length, so the expected text is filled with blanks up to
        // kLabelLength.
        engineCopy.resize(kLabelLength, ' ');
        EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), engineCopy);
        point.SetModified(0);
        std::string shown;
        // This is the round trip of a dialog opened and closed without a change: the text shown
        // must lead back to the same label, or merely looking at an element would mark it as
        // edited.
        point.CopyLabelToBuffer(&shown);
        point.SetLabel(shown.c_str());
        EXPECT_EQ(point.IsModified(), 0) << "the label shown again is no edit";
    }
}

TEST(ElementLabelTest, LongTextsAreCutAndNumbersCapped) {
    ReferencePoint point;
    // Of the 16 places two go to the brackets, so 14 of these 20 characters stay, "a" to "n", and
    // the closing bracket is never cut off.
    point.SetLabel("abcdefghijklmnopqrst");
    EXPECT_STREQ(point.GetLabel(), "[abcdefghijklmn]");
    EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), "[abcdefghijklmn]");
    // Nine digits are over the cap, so the label shows the largest eight-digit number instead of a
    // cut-off one that would look like a different valid number.
    const int big = 123456789;
    point.SetLabelNumber(&big);
    EXPECT_STREQ(point.GetLabel(), "[#99999999]");
    const int small = 42;
    point.SetLabelNumber(&small);
    EXPECT_STREQ(point.GetLabel(), "[#42]");
}

TEST(ElementLabelTest, EngineLabelsAreTakenWhenTheyDiffer) {
    ReferencePoint point;
    const std::string text = "[PW1]           ";
    int chars[kLabelLength];
    for (int i = 0; i < kLabelLength; ++i) chars[i] = text[i];
    point.SetModified(0);
    // The length 5 covers just "[PW1]", so the blanks behind it in the array are not part of this
    // transfer.
    point.SetLabelFromZYFON(chars, 5);
    EXPECT_STREQ(point.GetLabel(), "[PW1]");
    EXPECT_EQ(point.IsModified(), 1);
    point.SetModified(0);
    // Taking over the same label once more must leave the flag alone; otherwise each repeated
    // transfer from the engine would count as an edit.
    point.SetLabelFromZYFON(chars, 5);
    EXPECT_EQ(point.IsModified(), 0);

    // The engine's whole blank-padded copy, as its send routines give it (length 16): the label
    // ends with its bracket, so that it is written into a model script as it was read.
    const std::string padded = "[QW2]           ";
    for (int i = 0; i < kLabelLength; ++i) chars[i] = padded[i];
    point.SetLabelFromZYFON(chars, kLabelLength);
    EXPECT_STREQ(point.GetLabel(), "[QW2]");
    EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), padded);

    // Sixteen characters without a closing bracket: nothing shown, the engine copy kept.
    const std::string open = "[abcdefghijklmno";
    for (int i = 0; i < kLabelLength; ++i) chars[i] = open[i];
    point.SetLabelFromZYFON(chars, kLabelLength);
    EXPECT_STREQ(point.GetLabel(), "");
    EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), open);

    // More than sixteen: refused, the label stays, the element counts as modified.
    int longer[20];
    for (int& c : longer) c = 'z';
    point.SetModified(0);
    point.SetLabelFromZYFON(longer, 20);
    EXPECT_EQ(engineText(point.GetZYFONLabel(), kLabelLength), open);
    EXPECT_EQ(point.IsModified(), 1);
}

TEST(ElementLabelTest, BracketsAreStrippedInPlace) {
    // The brackets are removed in the caller's own buffer, so it has to be a writable array and
    // not a string literal. Text without brackets comes back unchanged.
    char label[kLabelLength + 1] = "[abc]";
    Element_c::StripLabelBrackets(label);
    EXPECT_STREQ(label, "abc");
    char plain[kLabelLength + 1] = "abc";
    Element_c::StripLabelBrackets(plain);
    EXPECT_STREQ(plain, "abc");
}

TEST(ElementTest, SideNamesLayersAndMoves) {
    FakeLeakyElement leaky;
    // The kind decides the words for the two sides: the leaky kind answers with the state of its
    // "lkup", other elements such as the reference point with top and bottom.
    EXPECT_EQ(leaky.GetSideName(1), "lkup on");
    EXPECT_EQ(leaky.GetSideName(0), "lkup off");
    ReferencePoint point;
    EXPECT_EQ(point.GetSideName(1), "top");
    EXPECT_EQ(point.GetSideName(0), "bottom");

    EXPECT_EQ(point.GetLayer(), 1) << "without a view an element starts on layer 1";
    point.SetModified(0);
    point.SetLayer(1);
    EXPECT_EQ(point.IsModified(), 0);
    point.SetLayer(2);
    EXPECT_EQ(point.GetLayer(), 2);
    EXPECT_EQ(point.IsModified(), 1);

    point.SetModified(0);
    // A new element already stands at the origin, so this move changes nothing, and the position
    // still counts as not set. An element gets the set mark only through a move that really
    // changes its place.
    point.Move({0.0, 0.0});
    EXPECT_EQ(point.IsModified(), 0) << "a move to its own position is no edit";
    EXPECT_EQ(point.IsPositionSet(), 0);
    point.Move({3.0, -4.0});
    EXPECT_EQ(point.GetPosition(), std::complex<double>(3.0, -4.0));
    EXPECT_EQ(point.IsPositionSet(), 1);
    EXPECT_EQ(point.IsModified(), 1);
    // The distance from (3, -4) to (3, -3) is exactly 1, so the limit itself still counts as near;
    // (3, -2.9) is 1.1 away and does not.
    EXPECT_EQ(point.IsNear({3.0, -3.0}, 1.0), 1);
    EXPECT_EQ(point.IsNear({3.0, -2.9}, 1.0), 0);
}

TEST(ElementTest, SetOverspecificationMarksOnlyAChange) {
    FakeLeakyElement element;
    element.SetModified(0);
    // The value starts at 0, so setting 0 is no change and leaves the flag clear; the step to 1
    // below is the first real edit.
    element.SetOverspecification(0);
    EXPECT_EQ(element.IsModified(), 0);
    element.SetOverspecification(1);
    EXPECT_EQ(element.GetOverspecification(), 1);
    EXPECT_EQ(element.IsModified(), 1);
    EXPECT_EQ(element.GetBoundary(), element.GetLayer()) << "at the top of its layer";
}

TEST(KindTableTest, NamesAndCodesIdentifyTheKinds) {
    std::set<std::string> names;
    std::set<int> codes;
    for (const KindInfo* info : kinds::kAll) {
        // The second part of the result of insert is false for a duplicate, so a name or code used
        // twice fails here and is reported with its value.
        EXPECT_TRUE(names.insert(info->name).second) << info->name;
        EXPECT_TRUE(codes.insert(info->kind).second) << info->kind;
        // The pointers are compared, not the contents: the lookup has to return the table's own
        // entry.
        EXPECT_EQ(kinds::FindByName(info->name), info);
    }
    // The number of kinds is fixed here, so adding a kind to the table means raising it. The codes
    // 35, 36 and 37 must stay free.
    EXPECT_EQ(names.size(), 35u);
    for (int unused : {35, 36, 37}) EXPECT_EQ(codes.count(unused), 0u);
    EXPECT_EQ(kinds::FindByName("no such kind"), nullptr);

    ReferencePoint point;
    EXPECT_STREQ(point.GetName(), "Reference Point");
    // Kind, engine type and change kind are separate numbers: the reference point has 25, 0 and
    // 12. For the leaky kind below the last two are both 4, so a mix-up would show only with the
    // point.
    EXPECT_EQ(point.GetKind(), 25);
    EXPECT_STREQ(point.GetGroupName(), "Reference Point");
    EXPECT_EQ(point.GetZYFONType(), 0);
    EXPECT_EQ(point.GetChangeKind(), 12);
    EXPECT_STREQ(point.GetClassName(), "ReferencePoint");
    EXPECT_STREQ(point.GetKeyword(), "reference");
    FakeLeakyElement leaky;
    EXPECT_EQ(leaky.GetZYFONType(), 4);
    EXPECT_EQ(leaky.GetChangeKind(), 4);
}

TEST(InfArrayTest, IndexAccessGrowsByTheIncrementAndFillsWithTheDefault) {
    InfArray<int> a(10, -1);
    // Access by index is enough to raise the count to the index plus one, here 6, and the slots
    // skipped hold the default -1.
    a[5] = 7;
    EXPECT_EQ(a.GetCapacity(), 10);
    EXPECT_EQ(a.GetCount(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], -1);
    InfArray<int> b(10, -1);
    // The capacity grows in steps of the increment until the index fits: 10 and 20 are too small
    // for index 25, 30 is enough.
    b[25] = 1;
    EXPECT_EQ(b.GetCapacity(), 30);
    EXPECT_EQ(b.GetCount(), 26);
    InfArray<int> c(4, 0);
    for (int i = 0; i < 4; ++i) c.Add(i + 1);
    EXPECT_EQ(c.GetCapacity(), 4);
    c.Add(5);
    EXPECT_EQ(c.GetCapacity(), 8);
    EXPECT_EQ(c.GetCount(), 5);
    // The slot is read through GetData because the index operator would raise the count from 5 to
    // 8.
    EXPECT_EQ(c.GetData()[7], 0) << "the grown tail holds the default";
}

TEST(InfArrayTest, RemoveAndInsertKeepTheOrder) {
    InfArray<int> a(10, 0);
    for (int v : {1, 2, 3}) a.Add(v);
    // With three items the valid indices are 0 to 2; 3 and -1 are ignored and the count stays.
    a.RemoveAt(3);
    a.RemoveAt(-1);
    EXPECT_EQ(a.GetCount(), 3);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], 3);
    // After the later items have moved down, the slot that became free is set back to the default,
    // so no old value stays behind the count.
    EXPECT_EQ(a.GetData()[2], 0);

    InfArray<int> empty(10, -1);
    // In an empty array the index is not used: the value goes to slot 0 and no gap is made.
    empty.InsertAt(9, 7);
    EXPECT_EQ(empty.GetCount(), 1);
    EXPECT_EQ(empty[0], 9);
    InfArray<int> two(10, -1);
    two.Add(1);
    two.Add(2);
    // In an array with items, an index past the end is kept: slots 2 to 6 are filled with the
    // default, and the count becomes 7 + 1 = 8.
    two.InsertAt(9, 7);
    EXPECT_EQ(two.GetCount(), 8);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(two[i], -1);
    EXPECT_EQ(two[7], 9);
    two.InsertAt(5, 0);
    EXPECT_EQ(two[0], 5);
    EXPECT_EQ(two[1], 1);
    EXPECT_EQ(two.GetCount(), 9);
    InfArray<int> one(10, -1);
    one.Add(1);
    one.InsertAt(0, 0);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], 1);
}

TEST(InfArrayTest, AssignmentCopiesCountCapacityAndSlots) {
    InfArray<double> source(20, 0.5);
    for (double v : {1.0, 2.0, 3.0}) source.Add(v);
    InfArray<double> destination(10, 0.0);
    destination = source;
    EXPECT_EQ(destination.GetCount(), 3);
    EXPECT_EQ(destination.GetCapacity(), 20);
    // All 20 slots are compared, not just the three in use: the unused ones must hold the source's
    // 0.5 and not the destination's own default 0.0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(destination.GetData()[i], source.GetData()[i]);
    // Assigning an array to itself must not release or reset the slots it is about to copy from.
    destination = destination;
    EXPECT_EQ(destination.GetCount(), 3);

    // Nested arrays copy deeply.
    InfArray<InfArray<int>> rows(6, InfArray<int>(10, 0));
    rows[0].Add(4);
    InfArray<InfArray<int>> copy(6, InfArray<int>(10, 0));
    copy = rows;
    // The source is changed after the copy; if the inner arrays shared their slots, the copy would
    // show 9 instead of 4.
    rows[0][0] = 9;
    EXPECT_EQ(copy[0][0], 4);
}

TEST(GeometryKeyTest, KeysAreUpperCaseAndArelMarksNothing) {
    FakePolygon polygon;
    polygon.SetModified(0);
    polygon.SetKey("ab");
    EXPECT_STREQ(polygon.GetKey(), "AB");
    EXPECT_EQ(polygon.GetKeyLength(), 2);
    EXPECT_EQ(engineText(polygon.GetZYFONKey(), 4), "AB  ");
    EXPECT_EQ(polygon.IsModified(), 1);
    FakePolygon arel;
    arel.SetModified(0);
    arel.SetKey("arel");
    EXPECT_STREQ(arel.GetKey(), "AREL");
    EXPECT_TRUE(arel.IsAREL());
    // SetKey marks other keys as an edit, as "ab" shows above, but the key "arel" leaves the flag
    // clear, whatever the case it is typed in.
    EXPECT_EQ(arel.IsModified(), 0);

    int chars[40];
    // The letters start again after "z", so the 32 characters that are kept are the 26 letters
    // followed by "a" to "f", in upper case. The remaining 8 of the 40 are dropped.
    for (int i = 0; i < 40; ++i) chars[i] = 'a' + i % 26;
    FakePolygon fromEngine;
    fromEngine.SetKeyFromZYFON(chars, 40);
    EXPECT_EQ(fromEngine.GetKeyLength(), 32);
    EXPECT_EQ(std::string(fromEngine.GetKey()), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF");
    EXPECT_EQ(fromEngine.GetZYFONKey()[31], 'F');
}

TEST(PlaneGeometryTest, SegmentsCrossOnlyStrictlyInsideBoth) {
    // The value 99 lies on none of the segments, so the check further down proves that z is
    // written only when a crossing is found.
    std::complex<double> z(99.0, 99.0);
    EXPECT_EQ(SegmentsCross({0, 0}, {2, 2}, {0, 2}, {2, 0}, &z), 1);
    EXPECT_EQ(z, std::complex<double>(1.0, 1.0));
    z = {99.0, 99.0};
    EXPECT_EQ(SegmentsCross({0, 0}, {1, 1}, {1, 1}, {2, 0}, &z), 0) << "a common end";
    EXPECT_EQ(SegmentsCross({0, 0}, {2, 0}, {1, 0}, {3, 0}, &z), 0) << "collinear overlap";
    EXPECT_EQ(SegmentsCross({0, 0}, {2, 2}, {0, 1}, {2, 3}, &z), 0) << "parallel";
    EXPECT_EQ(z, std::complex<double>(99.0, 99.0));
    // A vertical segment crossing a sloped one.
    EXPECT_EQ(SegmentsCross({1, -1}, {1, 3}, {0, 0}, {2, 2}, &z), 1);
    EXPECT_EQ(z, std::complex<double>(1.0, 1.0));
    // The same pair in reverse order: a vertical segment has no finite slope, so it has to work
    // both as the first and as the second argument.
    EXPECT_EQ(SegmentsCross({0, 0}, {2, 2}, {1, -1}, {1, 3}, &z), 1);
    EXPECT_EQ(z, std::complex<double>(1.0, 1.0));
}

TEST(PlaneGeometryTest, LinesIntersectBeyondTheirPoints) {
    std::complex<double> z;
    // The lines y = x and y = 10 - x meet at (5, 5), well outside the pairs of points that define
    // them; as segments these would not cross.
    EXPECT_EQ(LineIntersection({0, 0}, {1, 1}, {10, 0}, {9, 1}, &z), 1);
    EXPECT_EQ(z, std::complex<double>(5.0, 5.0));
    // The vertical line x = 4 meets y = x + 1 at (4, 5).
    EXPECT_EQ(LineIntersection({4, 0}, {4, 1}, {0, 1}, {1, 2}, &z), 1);
    EXPECT_EQ(z, std::complex<double>(4.0, 5.0));
    EXPECT_EQ(LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, &z), 0);
    // The distance is 5 by the 3-4-5 triangle, and a distance equal to the limit counts as near.
    EXPECT_EQ(IsPointNearPoint({0, 0}, {3, 4}, 5.0), 1);
    EXPECT_EQ(IsPointNearPoint({0, 0}, {3, 4}, 4.99), 0);
}

TEST(PlaneGeometryTest, ProjectionDropsThePerpendicularPart) {
    std::complex<double> z(3.0, 4.0);
    ProjectOntoLine(&z, {0, 0}, {10, 0});
    EXPECT_NEAR(std::abs(z - std::complex<double>(3.0, 0.0)), 0.0, 1e-12);
    // Onto a sloped line: the foot of (0, 2) on y = x is (1, 1).
    z = {0.0, 2.0};
    ProjectOntoLine(&z, {-1, -1}, {5, 5});
    EXPECT_NEAR(std::abs(z - std::complex<double>(1.0, 1.0)), 0.0, 1e-12);
    z = {7.0, 7.0};
    // Two equal points give no direction, and the length to divide by would be zero; the result is
    // then the point itself.
    ProjectOntoLine(&z, {2, 2}, {2, 2});
    EXPECT_EQ(z, std::complex<double>(2.0, 2.0));
}

TEST(BoundingPolygonTest, ImagePointsAreTheSquaredLogarithm) {
    const double pi = std::numbers::pi;
    struct Case {
        std::complex<double> node;
        std::complex<double> image;
    };
    const Case cases[] = {
        {{1.0, 0.0}, {0.0, 0.0}},
        {{std::numbers::e, 0.0}, {1.0, 0.0}},
        {{0.0, 1.0}, {-pi * pi / 4.0, 0.0}},
        // ln(2) + i pi/4 squared.
        {{std::sqrt(2.0), std::sqrt(2.0)},
         {std::log(2.0) * std::log(2.0) - pi * pi / 16.0, 2.0 * std::log(2.0) * pi / 4.0}},
    };
    for (const Case& c : cases) {
        // The node i has the logarithm i pi/2, whose square is -pi * pi / 4. The last node has
        // modulus 2 and angle pi/4, so both parts of its image differ from zero.
        const std::complex<double> image = BoundingPolygon_c::ImagePoint(c.node);
        EXPECT_NEAR(image.real(), c.image.real(), 1e-14) << c.node;
        EXPECT_NEAR(image.imag(), c.image.imag(), 1e-14) << c.node;
    }
}

TEST(BoundingPolygonTest, TheEngineGetsItsNodesBackWithTheirImages) {
    ContainerScope container;
    // Nodes stand at the even places and their images at the odd ones. The (9, 9) entries are
    // fillers that the reader must skip, so six points give three nodes.
    const std::complex<double> points[] = {{1, 1}, {9, 9}, {4, 1}, {9, 9}, {4, 3}, {9, 9}};
    const int key[] = {'b', 'n', 'd'};
    (*container).Polygons().ReadBoundingPolygon(points, 6, key, 3, 0);
    ASSERT_NE((*container).Polygons().GetBoundingPolygon(), nullptr);
    EXPECT_EQ((*container).Polygons().GetBoundingPolygon()->GetNumNodes(), 3);
    EXPECT_STREQ((*container).Polygons().GetBoundingPolygon()->GetKey(), "BND");

    std::complex<double> back[8];
    int backKey[33];
    int count = 0;
    int keyLength = 0;
    // The start value 7 shows that the call really writes the flag, since the expected result is
    // 0.
    int flag = 7;
    (*container).Polygons().GetBoundingPolygonData(back, &count, backKey, &keyLength, &flag);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(engineText(backKey, keyLength), "BND");
    for (int i = 0; i < 3; ++i) {
        // The nodes come back unchanged, while the fillers are replaced by images computed from
        // the nodes.
        EXPECT_EQ(back[2 * i], points[2 * i]);
        EXPECT_EQ(back[2 * i + 1], BoundingPolygon_c::ImagePoint(points[2 * i]));
    }

    // An odd count keeps the last point as a node; a second transfer replaces the first.
    (*container).Polygons().ReadBoundingPolygon(points, 5, key, 3, 0);
    // Five points have their nodes at places 0, 2 and 4, so the last one counts although no image
    // follows it.
    EXPECT_EQ((*container).Polygons().GetBoundingPolygon()->GetNumNodes(), 3);
    EXPECT_EQ((*container).Polygons().GetBoundingPolygon()->GetNode(2), points[4]);
    (*container).Polygons().ReadBoundingPolygon(points, 0, key, 3, 0);
    // A transfer of zero points removes the polygon, and asking for its data then gives zero
    // counts instead of failing.
    EXPECT_EQ((*container).Polygons().GetBoundingPolygon(), nullptr);
    (*container).Polygons().GetBoundingPolygonData(back, &count, backKey, &keyLength, &flag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(keyLength, 0);
}

TEST(ErrorSetTest, MembersAreKeptOnceAndPolygonElementsBringTheirPolygon) {
    // The container is declared first so that it is destroyed last: the objects below leave its
    // error set when they go, which needs the set to be there still.
    ContainerScope container;
    ReferencePoint point;
    FakeLeakyElement element;
    FakePolygon polygon;
    element.PutPolygon(&polygon);
    // The host tells an object which container's error set MarkError and ClearError work on.
    point.SetHost(&*container);
    element.SetHost(&*container);

    EXPECT_FALSE(point.HasError());
    (*container).AddToErrorSet(&point);
    (*container).AddToErrorSet(&point);
    (*container).AddToErrorSet(nullptr);
    EXPECT_EQ((*container).ErrorSetCount(), 1);
    EXPECT_TRUE(point.HasError());

    element.MarkError();
    // The three members are the point, the element and the element's polygon, which was never
    // marked by itself.
    EXPECT_EQ((*container).ErrorSetCount(), 3);
    EXPECT_EQ((*container).IsInErrorSet(&polygon), 1);
    element.ClearError();
    EXPECT_EQ((*container).IsInErrorSet(&element), 0);
    EXPECT_EQ((*container).IsInErrorSet(&polygon), 0);
    // An element without a polygon marks itself alone.
    FakeLeakyElement loose;
    loose.SetHost(&*container);
    loose.MarkError();
    // The point is still a member from the start of the test, so the loose element makes two.
    EXPECT_EQ((*container).ErrorSetCount(), 2);
    loose.ClearError();
    point.ClearError();
    EXPECT_EQ((*container).ErrorSetCount(), 0);
    (*container).RemoveFromErrorSet(&point);
    EXPECT_EQ((*container).ErrorSetCount(), 0);
}

TEST(ErrorSetTest, ObjectsLeaveTheSetWhenTheyGo) {
    ContainerScope container;
    {
        ReferencePoint point;
        point.SetHost(&*container);
        point.MarkError();
        FakePolygon polygon;
        polygon.SetHost(&*container);
        polygon.MarkError();
        EXPECT_EQ((*container).ErrorSetCount(), 2);
    }
    EXPECT_EQ((*container).ErrorSetCount(), 0);
}

// The container owns its objects: they go with it (and an object that goes leaves the view's
// queue of dialogs).
TEST(ContainerTest, DeletingTheContainerDeletesItsObjects) {
    // The queue is declared outside the block and so outlives the container, whose objects take
    // themselves out of it when they are deleted.
    ModalDialogQueue queue;
    {
        ContainerScope container;
        (*container).AttachWindow({.dialogs = &queue});
        ReferencePoint* point = (*container).ReferencePoints().NewReferencePoint();
        EXPECT_EQ((*container).ReferencePoints().NumReferencePoints(), 1);
        EXPECT_EQ((*container).ReferencePoints().GetReferencePointOfLayer(1), point);
        EXPECT_FALSE((*container).ReferencePoints().HasReferencePointOnLayer(2));
        SetupStandardModalDialog(queue, point);
        ASSERT_EQ(queue.size(), 1u);
    }
    EXPECT_TRUE(queue.empty()) << "the container deleted its point";
}

TEST(ContainerTest, DeleteElementFindsAReferencePointByIdentity) {
    ContainerScope container;
    ReferencePoint* first = (*container).ReferencePoints().NewReferencePoint();
    ReferencePoint* second = (*container).ReferencePoints().NewReferencePoint();
    // The stranger is a point in the same default state as the others, but it was never put into
    // the container; only the address counts, so nothing is deleted for it.
    ReferencePoint stranger;
    EXPECT_EQ((*container).DeleteElement(&stranger), 0);
    EXPECT_EQ((*container).DeleteElement(first), 1);
    EXPECT_EQ((*container).ReferencePoints().NumReferencePoints(), 1);
    // The remaining point moves down to index 0, so an index kept from before a deletion may point
    // to another element.
    EXPECT_EQ((*container).ReferencePoints().GetReferencePoint(0), second);
    FakePolygon polygon;
    EXPECT_EQ((*container).DeleteElement(&polygon), 0) << "polygons have no family yet";
    EXPECT_EQ((*container).ReferencePoints().RemoveReferencePoint(second), 0);
    // RemoveReferencePoint takes the point out of the container without deleting it, so the caller
    // owns it from then on. DeleteElement above had already freed the first point itself.
    delete second;
}

}  // namespace
}  // namespace aem::test
