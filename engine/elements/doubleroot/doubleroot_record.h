// The double-root family's state record QvDr.
//
// A double-root element is a straight line element z1-z2 in one layer whose complex potential is
// a series in the mapped plane zeta (outside the circle |zeta| = R, the cut along the element)
// plus expansions about poles inside that circle and their images. Five kinds share the form:
// crack, canal, leaky wall, drain and impermeable wall. The family works in single precision.
//
// Slots 1..kMaxSlots hold the elements; after every RETURN of the DOUBLE-ROOT menu (drsort) they
// stand sorted by layer, then kind, and the group tables say where each (kind, layer) group
// starts. The coefficients live in two shared stores: the polynomial store (reals) and the pole
// store (complex), each element owning a run that starts at its start index. The record is a
// plain record: what it holds is written to and read from the solution file as it stands, and
// drafterread makes the derived tables agree with the table read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/kind_numbers.h"
#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/common/slot_arrays.h"
#include "engine/model/limits.h"

namespace zyfon {

// The kinds of a double-root element, numbered as the record (the element's kind), the group
// tables, the solution file and the check menu's RANGE carry them.
enum class DoubleRootKind : std::int32_t {
    kCrack = 1,
    kCanal = 2,
    kLeakyWall = 3,
    kDrain = 4,
    kImpermeableWall = 5,
};

// Every kind, in kind order, numbered 1 .. 5: the order of the groups within a layer, of the
// menus' kind keywords and of the check's listings.
inline constexpr KindNumbers kDrKindNumbers{
    std::array{DoubleRootKind::kCrack, DoubleRootKind::kCanal, DoubleRootKind::kLeakyWall,
               DoubleRootKind::kDrain, DoubleRootKind::kImpermeableWall}};
inline constexpr const auto& kDrKinds = kDrKindNumbers.kinds();
constexpr int drkindnumber(DoubleRootKind kind) {
    return kDrKindNumbers.number(kind);
}
constexpr DoubleRootKind drkindof(int number) {
    return kDrKindNumbers.of(number);
}
// How many kinds there are: the kinds are numbered 1 .. kDrKindCount.
inline constexpr int kDrKindCount = static_cast<int>(kDrKindNumbers.count());
constexpr std::size_t drkindindex(DoubleRootKind kind) {
    return kDrKindNumbers.index(kind);
}
// One value for each kind, each entry written beside its kind (ByKind).
template <class T>
using DrByKind = ByKind<kDrKindNumbers, T>;

inline constexpr int kDoubleRootMaxSlots = 10;
inline constexpr int kDoubleRootMaxPolynomialOrder = 9;  // n: polynomial coefficients per element
inline constexpr int kDoubleRootMaxPoleOrder = 10;       // m: terms per pole
inline constexpr int kDoubleRootStoreLimit = 99;         // entries an element may reach in a store
inline constexpr int kDoubleRootStoreSize = 100;         // entries the file may carry per store

// One element; every field is swapped as a whole when the table is sorted.
struct DoubleRootElement {
    std::array<ComplexF, 2> ends{};                   // first and second end point
    int kind = drkindnumber(DoubleRootKind::kCrack);  // the kind's number (drelementkind)
    int layer = 1;                                    // 1..6
    int controlPoints = 0;                            // C, also the element's number of unknowns
    int polynomialOrder = 0;                          // n, 1..9
    int poles = 0;                                    // P: 0 or at least 2
    int poleOrder = 1;                                // m, 1..10
    float poleRadius = 0.0f;                          // rho = R (1 - delta) at entry
    float transmissivity = 0.0f;                      // crack: k times width
    float parameter2 = 0.0f;                          // a second canal value; always 0
    float head = 0.0f;                                // canal: the given head
    float resistance = 0.0f;                          // leaky wall: width over k
    float width = 1.0f;                               // crack and leaky wall
    float porosity = 0.3f;                            // crack and leaky wall
    LabelText label{};                                // blank when none
};

struct QvDrRecord : SlotArrays<kDoubleRootMaxSlots, kMaxLayers> {
    // [kind's number][layer]
    using KindLayer = std::array<std::array<int, kMaxLayers + 1>, kDrKindCount + 1>;

    float pi = 3.1415927f;             // angle span of the poles
    float oneOverTwoPi = 0.15915494f;  // factor of the canal's logarithm
    float tolerance = 0.001f;    // end-point pull-in of cracks and leaky walls, fraction of element
    float radius = 2.0f;         // R: radius of the image circle
    Logical drawPoles = kFalse;  // PDRAW: draw and export the poles
    int count = 0;               // elements stored, 0..kMaxSlots
    PerSlot<DoubleRootElement> element{};
    PerSlot<int> polynomialStart = ones();  // first index of the element's polynomial coefficients
    PerSlot<int> poleStart = ones();        // first index of the element's pole coefficients
    KindLayer groupCount{};                // [kind][layer]: elements of the group (drstore, drsort)
    KindLayer groupFirst = emptyGroups();  // [kind][layer]: first slot of the group (drgroups)
    int polynomialTotal = 0;               // polynomial coefficients in use (drsort)
    int poleTotal = 0;                     // pole coefficients in use (drsort)
    std::array<float, kDoubleRootStoreSize + 1> polynomial{};  // shared store, 1-based
    std::array<ComplexF, kDoubleRootStoreSize + 1> pole{};     // shared store, 1-based

    // The group starts of an empty table: every group starts at slot 1.
    static KindLayer emptyGroups() {
        KindLayer first;
        for (auto& layers : first) layers.fill(1);
        return first;
    }
    static PerSlot<int> ones() {
        PerSlot<int> values;
        values.fill(1);
        return values;
    }
};

extern QvDrRecord QvDr;

// The kind of the element in slot i.
inline DoubleRootKind drelementkind(int i) {
    return drkindof(QvDr.element[static_cast<std::size_t>(i)].kind);
}
// The number of elements of a (kind, layer) group, and the slot the group starts at.
inline int& drgroupcount(DoubleRootKind kind, int layer) {
    return QvDr
        .groupCount[static_cast<std::size_t>(drkindnumber(kind))][static_cast<std::size_t>(layer)];
}
inline int& drgroupfirst(DoubleRootKind kind, int layer) {
    return QvDr
        .groupFirst[static_cast<std::size_t>(drkindnumber(kind))][static_cast<std::size_t>(layer)];
}

// Pole unknowns of an element with P poles of order m: 2 m (P - 1), none without poles.
long long drpoleunknowns(int poles, int poleOrder);

// Polynomial and pole entries the stored elements use: the next element's runs start after them.
int drpolynomialused();
int drpoleused();

// Rebuilds the group first indices, the coefficient start indices and both totals from the table
// as it stands (sorted by layer and kind); the coefficients are left alone.
void drgroups();

// Sorts the table by layer, then kind, rebuilds the groups (drgroups) and zeroes both stores:
// every sort discards the solved strengths.
void drsort();

// Calls f(slot) for the elements of the (kind, layer) group, in table order.
template <class F>
void drforgroup(DoubleRootKind kind, int layer, F f) {
    const int first = drgroupfirst(kind, layer);
    for (int i = first; i < first + drgroupcount(kind, layer); ++i) f(i);
}

// Calls f(slot) for every element of layers 1..layers in the order of the solver: layer by
// layer, the kinds in kind order, the groups in table order.
template <class F>
void drforelements(int layers, F f) {
    if (QvDr.count == 0) return;
    for (int layer = 1; layer <= layers && layer <= kMaxLayers; ++layer) {
        for (const DoubleRootKind kind : kDrKinds) drforgroup(kind, layer, f);
    }
}

}  // namespace zyfon
