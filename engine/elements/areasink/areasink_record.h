// The area-sink family's state record QvAr, the storing of an area sink and the preparation of
// its local geometry (arsetup), with the corner ordering and convexity tests.
//
// An area sink is a quadrilateral on the top (side 1) or bottom (side 2) of a layer, or on a
// boundary between two layers (leaky kind: boundary b lies between layer b and layer b + 1),
// that extracts `arsigma` per unit area. Elements are numbered 1..nar in the order of entry; the
// per-kind lists hold those numbers; entry 0 of every array is unused.
//
// Local coordinates: Z = (z - z1)/(z2 - z1), so corner 1 is 0 and corner 2 is 1; the corners are
// stored counter-clockwise with the longest side from corner 1 to corner 2. Everything is single
// precision; complex divisions are formed in double from the single operands and rounded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/kind_numbers.h"
#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/model/superblock_box.h"
#include "engine/numerics/polygon_shape.h"

namespace zyfon {

// The kinds of an area sink, numbered as the record (arkind), the solution file, the check menu's
// RANGE and the front end carry them.
enum class AreaSinkKind : std::int32_t {
    kGiven = 1,            // strength given
    kResistance = 2,       // resistance layer to a given head
    kMultiResistance = 3,  // two resistances chosen by a separating head
    kLeaky = 4,            // resistance between the layers of a boundary
};

// Every kind, in kind order, numbered 1 .. 4: the order of the drawing, of the drawing switches
// and of the menus' kind keywords.
inline constexpr KindNumbers kArKindNumbers{
    std::array{AreaSinkKind::kGiven, AreaSinkKind::kResistance, AreaSinkKind::kMultiResistance,
               AreaSinkKind::kLeaky}};
inline constexpr const auto& kArKinds = kArKindNumbers.kinds();
constexpr int arkindnumber(AreaSinkKind kind) {
    return kArKindNumbers.number(kind);
}
constexpr AreaSinkKind arkindof(int number) {
    return kArKindNumbers.of(number);
}
// How many kinds there are: the kinds are numbered 1 .. kArKindCount.
inline constexpr int kArKindCount = static_cast<int>(kArKindNumbers.count());
constexpr bool isarkind(int number) {
    return kArKindNumbers.holds(number);
}
constexpr std::size_t arkindindex(AreaSinkKind kind) {
    return kArKindNumbers.index(kind);
}
// One value for each kind, each entry written beside its kind (ByKind).
template <class T>
using ArByKind = ByKind<kArKindNumbers, T>;

// The record is constant-initialised: the one record, QvAr, starts as the fresh image the program
// file holds, so that no program start writes its megabytes, and a reset writes back only the
// parts that differ from that image (areasink_exchange).
struct QvArRecord {
    static constexpr int kMaxElements = 3000;
    static constexpr int kLayers = 6;
    static constexpr int kBoundaries = 5;
    static constexpr int kFarTerms = 10;
    static constexpr int kDrawSwitches = 2 * kArKindCount;  // kind, side
    static constexpr int kSideNearTerms = 5;                // near-field coefficients of a side
    static constexpr int kSideFarTerms = 12;                // far-series coefficients of a side
    static constexpr int kPieces = 5;                       // sides 1-4 and the logarithmic term

    template <typename T>
    using PerElement = std::array<T, kMaxElements + 1>;
    // [box][entry]: the entries of a superblock box (boxes 1..kMaxBoxSlots).
    template <typename T>
    using PerBoxEntry = std::array<std::array<T, kMaxNearPerBox + 1>, kMaxBoxSlots + 1>;
    // [side][layer][k]: the k-th element of a kind on that side of the layer.
    using SideLists = std::array<std::array<PerElement<int>, kLayers + 1>, 3>;
    using SideCounts = std::array<std::array<int, kLayers + 1>, 3>;
    // [boundary][k]
    using BoundaryLists = std::array<PerElement<int>, kBoundaries + 1>;
    using BoundaryCounts = std::array<int, kBoundaries + 1>;

    float arrtwopi = 0.159154937f;  // 1/(2 pi)
    int nar = 0;                    // elements in use
    SideLists arlistgiven{};
    SideCounts arnumgiven{};
    SideLists arlistres{};
    SideCounts arnumres{};
    SideLists arlistmres{};
    SideCounts arnummres{};
    BoundaryLists arlistleak{};
    BoundaryCounts arnumleak{};
    PerElement<ComplexF> arzc{};                          // centre: the mean of the corners
    PerElement<std::array<ComplexF, 4>> arz{};            // corners z1..z4 (index 0..3)
    PerElement<ComplexF> arzlc{};                         // local centre (1 + Z3 + Z4)/4
    PerElement<ComplexF> arzl3{};                         // local corner 3
    PerElement<ComplexF> arzl4{};                         // local corner 4
    PerElement<ComplexF> arcs2{}, arcs3{}, arcs4{};       // side factors of sides 2, 3, 4
    PerElement<std::array<ComplexF, kFarTerms>> arfar{};  // far-field coefficients 1..10
    PerElement<float> artrap1{}, artrap2{};               // their sum: twice the local area
    static constexpr float kToleranceAtStart = 0.001f;
    static constexpr float kFarFactorAtStart = 1.5f;
    float artol = kToleranceAtStart;                // corner tolerance (model units)
    float arfarfac = kFarFactorAtStart;             // far-form radius (local units)
    PerElement<float> arsigma{};                    // strength: extraction per unit area
    PerElement<float> arscale{};                    // L^2/(4 pi), L = |z2 - z1|
    PerElement<std::array<float, 2>> arres{};       // resistance; or RES1, RES2
    PerElement<float> arsephead{};                  // separating head (multi-resistance)
    PerElement<std::array<float, 2>> arhead{};      // given head twice; or HD1, HD2
    PerElement<std::array<float, 2>> arheadlast{};  // heads of the last head factors
    PerElement<float> arthick{};                    // thickness of the resistance layer
    PerElement<float> arpor{};                      // porosity (leaky kind)
    Logical ariterate = kFalse;                     // head factors use the computed heads
    PerElement<LabelText> arlabel{};
    Logical arleakup = kFalse;  // leaky elements go to the upper boundary of the active layer
    Logical artop = kTrue;      // other kinds go to the top of the active layer
    std::array<Logical, kDrawSwitches> ardrawon{};  // by kind, upper then lower (ardrawswitch)
    float arsbfar = 1.0f;                           // half the superblock far factor
    int arsbterms = 9;                              // terms of a side's far series
    PerElement<int> arlayer{};
    PerElement<std::array<float, 4>> arsidelen{};  // |z2-z1|, |z3-z2|, |z4-z3|, |z1-z4|
    PerElement<int> arkind{};                      // the kind's number (arelementkind)
    PerElement<int> arside{};                      // side, or the boundary of a leaky element
    PerElement<Logical> arconvex{};
    // Superblock coefficients and box lists, written by the box builder (areasink_boxes.h) and
    // valid until the next build; the solution file carries them as they stand.
    PerElement<std::array<std::array<ComplexF, kSideNearTerms>, 4>> arsbcoef{};  // [side][term]
    PerElement<std::array<std::array<ComplexF, kSideFarTerms>, 4>> arsbfarcoef{};
    PerBoxEntry<int> arboxentry{};  // signed element numbers, negative on a layer's bottom
    std::array<int, kMaxBoxSlots + 1> arboxtotal{};                           // entries of a box
    std::array<std::array<int, kLayers + 1>, kMaxBoxSlots + 1> arboxcount{};  // [box][layer]
    PerBoxEntry<int> arboxnpiece{};
    std::array<PerBoxEntry<int>, kPieces + 1> arboxpiece{};  // [piece][box][entry]
    PerBoxEntry<Logical> arboxnear{};
    PerBoxEntry<Logical> arboxcheck{};
    PerElement<int> aroutentry{};  // entries of the outside pseudo-box
    PerElement<int> aroutnpiece{};
    PerElement<std::array<int, kPieces + 1>> aroutpiece{};  // [entry][piece]
    PerElement<Logical> aroutcheck{};
    // The box number the last build (or read) took as the outside pseudo-box (not part of the
    // stored record), so that the sums read the list that build filled.
    int aroutsidebox = 0;
    PerElement<int> arsign{};    // +1 on the top of the listed layer, -1 on its bottom
    PerElement<float> arrin{};   // centre to the nearest side line
    PerElement<float> arrout{};  // centre to the farthest corner
};

extern QvArRecord QvAr;

// The kind of element i.
inline AreaSinkKind arelementkind(int i) {
    return arkindof(QvAr.arkind[static_cast<std::size_t>(i)]);
}

// Where a kind that lies on a side of a layer keeps its lists ([side][layer][k]) and their counts
// ([side][layer]). The leaky kind lies on a boundary and is listed by boundary (arlistleak,
// arnumleak).
struct ArSideListing {
    AreaSinkKind kind;
    QvArRecord::SideLists QvArRecord::*lists;
    QvArRecord::SideCounts QvArRecord::*counts;
};
inline constexpr std::array<ArSideListing, 3> kArSideListings{{
    {AreaSinkKind::kGiven, &QvArRecord::arlistgiven, &QvArRecord::arnumgiven},
    {AreaSinkKind::kResistance, &QvArRecord::arlistres, &QvArRecord::arnumres},
    {AreaSinkKind::kMultiResistance, &QvArRecord::arlistmres, &QvArRecord::arnummres},
}};
static_assert(
    [] {
        for (std::size_t k = 0; k < kArSideListings.size(); ++k) {
            if (kArSideListings[k].kind != kArKinds[k]) return false;
        }
        return static_cast<int>(kArSideListings.size()) + 1 == kArKindCount &&
               kArKinds.back() == AreaSinkKind::kLeaky;
    }(),
    "every kind but the leaky one, the last, has its side lists, in kind order");
// The side listing of a kind; nullptr for the leaky kind and for a number that is no kind.
constexpr const ArSideListing* arsidelisting(AreaSinkKind kind) {
    for (const ArSideListing& listing : kArSideListings) {
        if (listing.kind == kind) return &listing;
    }
    return nullptr;
}

// One list of area sinks: the element numbers at positions 1 .. count.
struct ArList {
    const QvArRecord::PerElement<int>* elements = nullptr;
    int count = 0;

    int at(int position) const { return (*elements)[static_cast<std::size_t>(position)]; }
};
// The list of a kind on a side of a layer or, for the leaky kind, on boundary `sideOrBoundary` (the
// layer is not used then); empty outside the record's layers, sides and boundaries.
ArList arkindlist(AreaSinkKind kind, int layer, int sideOrBoundary);

// One area sink as it is entered; the values a kind does not use are ignored.
struct AreaSinkInput {
    AreaSinkKind kind = AreaSinkKind::kGiven;
    int layer = 1;
    int side = 1;      // all kinds but the leaky one
    int boundary = 1;  // the leaky kind
    std::array<ComplexF, 4> corners{};
    float sigma = 0.0f;
    float resistance = 0.0f;   // resistance and leaky kinds; RES1 of multi-resistance
    float resistance2 = 0.0f;  // RES2
    float sepHead = 0.0f;      // S.HEAD
    float head = 0.0f;         // resistance kind; HD1 of multi-resistance
    float head2 = 0.0f;        // HD2
    float thickness = 0.0f;    // resistance and multi-resistance kinds
    float porosity = 0.0f;     // leaky kind
};

// a/b formed in double from the single-precision operands and rounded to single: the divisions
// of every area-sink form.
inline ComplexF arquotient(ComplexF a, ComplexF b) {
    return ComplexF(Complex(a) / Complex(b));
}

// Reorders the corners counter-clockwise (by their signed area) with the longest side first.
void arcorners(std::array<ComplexF, 4>& z);
// Convex and counter-clockwise within the relative tolerance artol.
bool lfarconvexcorners(const std::array<ComplexF, 4>& z);
// Relative to the longest side L: a corner closer than this times L to a side it does not end,
// or an area of at most this times L^2, leaves no quadrilateral. Below it the single-precision
// forms lose their digits: a 100 by 0.001 strip (area 1e-5 L^2) already misses its discharge by
// about 2 % of its own effect, one ten times thinner by 20 %.
inline constexpr double kArShapeTolerance = 1e-5;
// The corners bound no quadrilateral: two corners coincide, two sides cross or touch (a bow tie,
// whose two halves cancel), or the area vanishes (kArShapeTolerance).
bool arcornersdegenerate(const std::array<ComplexF, 4>& z);
// The shape of the corners as a polygon, for a front end that tells why they are refused.
PolygonShape arcornersshape(const std::array<Complex, 4>& corners);
// Whether the front end may use the quadrilateral: convex, or its centroid inside; c receives the
// centroid when it may. Degenerate corners are refused.
bool lfarconvex(std::array<Complex, 4> corners, Complex& c);

// Whether the corners and the values of the kind lie within their input bounds; the first one
// outside is reported.
bool arwithinbounds(const AreaSinkInput& in);
// Appends an area sink with already reordered corners: element number, or 0 when 3000 are in
// use, a layer or boundary is out of range, a value lies outside its input bound (reported by
// arwithinbounds) or the corners are degenerate (nothing stored).
// The given kind leaves the model unchanged; the others mark it changed. `thickOther` is the
// thickness a given or leaky element keeps (1 from the menu, 0 from the front end).
int arstore(const AreaSinkInput& in, bool convex, float thickOther, const LabelText* label);

// Prepares the local geometry of elements first..nar.
void arsetup(int first);

}  // namespace zyfon
