// The aquitard family's state record QvAt: data points of five kinds in polygons of the shared
// polygon store, attached to one side of a layer (or, for leaky data, to a separating boundary),
// and the multiquadric interpolants fitted through them.
//
// Kinds (AquitardKind): RRES resistivity of a resisting layer, LRES resistivity of the leaky layer
// between two layers, MRES resistivity by separating head (table), FHEA fixed head behind the
// resisting layer, MFHE head by separating head (table). For each kind, layer and side (or
// boundary) and aquitard polygon k the interpolant is
//   v_k(z) = c + sum_i a_i sqrt(|z - z_i|^2 + delta_i),   sum_i a_i = 0,
// exact at its data points. Each list keeps its own constant c per polygon (listconst), so a
// polygon holding points of several lists evaluates every list with its own fit; `atpolycoef`
// holds the constant of the last fit of the polygon, as listings and the file show it.
// Points are numbered 1..nat in the order of entry, polygons 1..natpoly; entry 0 is unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/kind_numbers.h"
#include "engine/base/types.h"
#include "engine/command/readers.h"

namespace zyfon {

// The kinds of an aquitard data point, numbered as the record (jatpointkind), the solution file,
// the check menu's RANGE and the front end carry them.
enum class AquitardKind : std::int32_t {
    kResistance = 1,       // RRES
    kLeaky = 2,            // LRES
    kMultiResistance = 3,  // MRES
    kFixedHead = 4,        // FHEA
    kMultiHead = 5,        // MFHE
};

// Every kind, in kind order, numbered 1 .. 5: the order of the drawing and of the menus' kind
// keywords.
inline constexpr KindNumbers kAtKindNumbers{
    std::array{AquitardKind::kResistance, AquitardKind::kLeaky, AquitardKind::kMultiResistance,
               AquitardKind::kFixedHead, AquitardKind::kMultiHead}};
inline constexpr const auto& kAtKinds = kAtKindNumbers.kinds();
constexpr int atkindnumber(AquitardKind kind) {
    return kAtKindNumbers.number(kind);
}
constexpr AquitardKind atkindof(int number) {
    return kAtKindNumbers.of(number);
}
// How many kinds there are: the kinds are numbered 1 .. kAtKindCount.
inline constexpr int kAtKindCount = static_cast<int>(kAtKindNumbers.count());
constexpr bool isatkind(int number) {
    return kAtKindNumbers.holds(number);
}
constexpr std::size_t atkindindex(AquitardKind kind) {
    return kAtKindNumbers.index(kind);
}
// One value for each kind, each entry written beside its kind (ByKind).
template <class T>
using AtByKind = ByKind<kAtKindNumbers, T>;
// The kinds listed by layer and side, in the order of their lists (atlistindex); the leaky kind is
// listed by boundary, after them.
inline constexpr std::array kAtSideKinds{AquitardKind::kResistance, AquitardKind::kMultiResistance,
                                         AquitardKind::kFixedHead, AquitardKind::kMultiHead};
static_assert(static_cast<int>(kAtSideKinds.size()) + 1 == kAtKindCount,
              "every kind but the leaky one is listed by layer and side");

// The record's arrays carry no initialiser: the one record is a static object and so all zero
// before the program runs, and an initialiser would have every program start write them again.
// A record made otherwise must be value-initialised (`{}`), which zeroes them.
struct QvAtRecord {
    static constexpr int kMaxPoints = 1000;
    static constexpr int kMaxPolygons = 300;
    static constexpr int kMaxNodes = 100;
    static constexpr int kMaxRows = 5000;
    static constexpr int kLayers = 6;
    static constexpr int kBoundaries = 5;
    // Lists: the side kinds by (layer, side), the leaky kind by boundary.
    static constexpr int kListCount =
        static_cast<int>(kAtSideKinds.size()) * kLayers * 2 + kBoundaries;

    template <typename T>
    using PerPoint = std::array<T, kMaxPoints + 1>;
    template <typename T>
    using PerPolygon = std::array<T, kMaxPolygons + 1>;
    using PointList = std::vector<int>;  // point numbers in order of entry

    double attolnode = 1e-5;
    int nat = 0;
    std::array<int, kAtKindCount + 1> natkind;  // points per kind, by the kind's number
    int natpoly = 0;
    std::array<PointList, kListCount> lists;  // by list index (atlistindex)
    PerPolygon<int> jatpolybn;
    PerPolygon<int> jatpolylay;
    PerPoint<int> jatpointpoly;
    PerPoint<int> jatpointlay;
    PerPoint<int> jatpointkind;
    PerPoint<int> jatpointside;  // side 1/2, or the boundary of a leaky point
    PerPolygon<int> natpolypoints;
    PerPoint<ComplexF> zatpoints;
    PerPoint<Complex> zatpointd;
    PerPoint<std::array<double, 2>> atvalue;
    PerPoint<double> atfhead;
    PerPoint<double> atcoef;
    PerPolygon<double> atpolycoef;
    // The constant of each list's fit per polygon.
    std::array<PerPolygon<double>, kListCount> listconst;
    PerPoint<double> atdelta;
    PerPoint<LabelText> atlabel;
    Logical latlkup = kFalse;
    Logical lattop = kTrue;
    // Table rows 1..kMaxRows; row kMaxRows + 1 is the next free row once all are in use, which
    // the solution file carries as well (always 0).
    using TableColumn = std::array<double, kMaxRows + 2>;
    TableColumn atmresval;
    TableColumn atmressep;
    int natmresnext = 1;
    PerPoint<int> natmrespairs;
    PerPoint<int> jatmresstart;
    TableColumn atmheadval;
    TableColumn atmheadsep;
    int natmheadnext = 1;
    PerPoint<int> natmheadpairs;
    PerPoint<int> jatmheadstart;
    // [side][kind's number]: the drawing switches (atdrawswitch).
    std::array<std::array<Logical, kAtKindCount + 1>, 3> latdraw;
    Logical latsync = kFalse;
};

extern QvAtRecord QvAt;

// The number of points of a kind (natkind).
inline int& atkindtotal(AquitardKind kind) {
    return QvAt.natkind[static_cast<std::size_t>(atkindnumber(kind))];
}
// The drawing switch of a kind on a side (1 upper, 2 lower).
inline Logical& atdrawswitch(AquitardKind kind, int side) {
    return QvAt
        .latdraw[static_cast<std::size_t>(side)][static_cast<std::size_t>(atkindnumber(kind))];
}

// The list of a kind: layer and side for the side kinds (kAtSideKinds); the boundary (1..5) for
// the leaky kind.
int atlistindex(AquitardKind kind, int layer, int sideOrBoundary);

// The basis function of point i at z: sqrt(|z - z_i|^2 + delta_i).
double atmultiquadric(Complex z, int i);
// z inside aquitard polygon k (its polygon of the store, node tolerance attolnode).
bool lfatinside(Complex z, int k);

// A point as it is entered; the table rows for the multi kinds.
struct AquitardPointInput {
    AquitardKind kind = AquitardKind::kResistance;
    int layer = 1;
    int sideOrBoundary = 1;
    int polygon = 0;  // aquitard polygon
    Complex z;
    double delta = 0.0;
    double value = 0.0;
    std::vector<std::array<double, 2>> rows;  // (value, separating head), ascending heads
};

// Stores a point: its number, or 0 (nothing stored) when 1000 points are in use, the kind, layer,
// side or boundary is out of range, the polygon is no aquitard polygon, the table would run past
// 5000 rows or its separating heads descend.
int atstorepoint(const AquitardPointInput& in, const LabelText* label);
// Whether a point entered by the menu or the front end lies within the input bounds: its position,
// its resistivity (0: no resistance) or head, and its table rows. The first value
// outside is reported. The data points the varels hand over are computed, not entered.
bool atwithinbounds(const AquitardPointInput& in);
// A new aquitard polygon over polygon `polygon` of the store: its number, or 0 at 300.
int atputpolygon(int layer, int polygon);

// Table values of a multi-resistance (multi-head) point at separating head h; 0 without rows.
double atmrestable(int i, double h);
double atmheadtable(int i, double h);

}  // namespace zyfon
