// The aquitard family's state record QvAt: data points of five kinds in polygons of the shared
// polygon store, attached to one side of a layer (or, for leaky data, to a separating boundary),
// and the multiquadric interpolants fitted through them.
//
// Kinds: 1 RRES resistivity of a resisting layer, 2 LRES resistivity of the leaky layer between
// two layers, 3 MRES resistivity by separating head (table), 4 FHEA fixed head behind the
// resisting layer, 5 MFHE head by separating head (table). For each kind, layer and side (or
// boundary) and aquitard polygon k the interpolant is
//   v_k(z) = c + sum_i a_i sqrt(|z - z_i|^2 + delta_i),   sum_i a_i = 0,
// exact at its data points. Each list keeps its own constant c per polygon (listconst), so a
// polygon holding points of several lists evaluates every list with its own fit; `atpolycoef`
// holds the constant of the last fit of the polygon, as listings and the file show it.
// Points are numbered 1..nat in the order of entry, polygons 1..natpoly; entry 0 is unused.
#pragma once

#include <array>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/readers.h"

namespace zyfon {

enum class AquitardKind {
    kResistance = 1,       // RRES
    kLeaky = 2,            // LRES
    kMultiResistance = 3,  // MRES
    kFixedHead = 4,        // FHEA
    kMultiHead = 5,        // MFHE
};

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
    // Lists: kinds 1, 3, 4, 5 by (layer, side), kind 2 by boundary.
    static constexpr int kListCount = 4 * kLayers * 2 + kBoundaries;

    template <typename T>
    using PerPoint = std::array<T, kMaxPoints + 1>;
    template <typename T>
    using PerPolygon = std::array<T, kMaxPolygons + 1>;
    using PointList = std::vector<int>;  // point numbers in order of entry

    double attolnode = 1e-5;
    int nat = 0;
    std::array<int, 6> natkind;  // points per kind code 1..5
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
    std::array<std::array<Logical, 6>, 3> latdraw;  // [side][kind]
    Logical latsync = kFalse;
};

extern QvAtRecord QvAt;

// The list of a kind: layer and side for kinds 1, 3, 4, 5; the boundary (1..5) for kind 2.
int atlistindex(int kind, int layer, int sideOrBoundary);

// The basis function of point i at z: sqrt(|z - z_i|^2 + delta_i).
double atmultiquadric(Complex z, int i);
// z inside aquitard polygon k (its polygon of the store, node tolerance attolnode).
bool lfatinside(Complex z, int k);

// A point as it is entered; the table rows for kinds 3 and 5.
struct AquitardPointInput {
    int kind = 1;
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
