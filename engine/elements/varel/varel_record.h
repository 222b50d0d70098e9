// The varel family's state record QvQv: counts, integer index tables, module settings, the
// expansion-coefficient blocks, parameter-estimation data and the storage varels; with the
// accessors of its index tables and counts and the limits the front end asks.
//
// A varel polygon spreads a discharge per unit area over one keyed polygon, on the top (boundary
// 1) or bottom (boundary 2) of a layer or, leaky, on the separating boundary s between layers s
// and s + 1. Inside it the strength is the polygon's constant plus a cone term per varel point.
// All indices are 1-based, entry 0 of every table unused except where a cumulative table reads
// its entry 0 as 0 (`iqvpointerendcont`, `jqvsumofsides`, `jqvsumofpoints`).
//
// The real and complex values of points, polygons, sides and control points are not here: they
// live in the front end's varel store, reached through engine/bridge/varel_stubs.h.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/bridge/varel_stubs.h"
#include "engine/command/readers.h"

namespace zyfon {

// Point kinds (`jqvtype`); the front end hands a constant-strength element as -1.
enum class VarelKind : std::int32_t {
    kGiven = 1,
    kResistance = 2,
    kMultiResistance = 3,
    kLeaky = 4,
    kStorage = 5,
};
inline constexpr std::int32_t kVarelConstantKind = -1;

// A label word of four blanks (character 1 in the lowest byte, as matchpack4 packs).
inline constexpr std::int32_t kVarelBlankWord = 0x20202020;

// N values of one value: the record's default member initializers cannot call a member function
// of the record, whose class is not complete there.
template <class T, std::size_t N>
constexpr std::array<T, N> qvfilled(const T& value) {
    std::array<T, N> values{};
    for (auto& v : values) v = value;
    return values;
}

struct QvQvRecord {
    static constexpr int kMaxPoints = 2000;
    static constexpr int kMaxPolygons = 300;
    static constexpr int kMaxConstants = 300;
    static constexpr int kMaxNodes = 100;  // nodes (sides) of one varel polygon
    static constexpr int kMaxSides = 4500;
    static constexpr int kMaxControlPoints = 45000;
    static constexpr int kMaxEstimationPoints = 500;
    static constexpr int kMaxStorageEntries = 1000;
    static constexpr int kMaxTimeLevel = 75;  // time levels 0 .. 75
    static constexpr int kMaxFarTerms = 50;
    // The constant component's series of a side holds the first two terms of its segment integral
    // (both zero) before those it keeps: fewer far-field terms would have it written past its end.
    static constexpr int kMinFarTerms = 2;
    static constexpr int kMaxApproximateTerms = 10;  // terms per side, approximate mode
    static constexpr int kLayers = 6;
    static constexpr int kBoundaries = 5;  // separating boundaries
    static constexpr int kSideCoef1Length = 49500;
    static constexpr int kSideCoefLength = 45000;
    static constexpr int kFarCoefLength = kMaxFarTerms * kMaxSides;
    static constexpr int kSegmentWork = 256;  // complex work of the side segment integrals
    static constexpr int kDrawSwitches = 8;
    static constexpr int kCheckSelections = 5;

    template <class T, int N>
    using Table = std::array<T, N + 1>;  // indexed 1 .. N
    // [boundary][layer]
    template <class T>
    using PerSide = std::array<Table<T, kLayers>, 3>;
    // [boundary][layer][slot]
    template <int N>
    using SlotTable = std::array<std::array<Table<std::int32_t, N>, kLayers + 1>, 3>;
    using Series = Table<double, kMaxTimeLevel + 1>;  // time level t at index t + 1

    static constexpr PackedLabel kBlankLabel{kVarelBlankWord, kVarelBlankWord, kVarelBlankWord,
                                             kVarelBlankWord};
    template <int N>
    static constexpr Table<PackedLabel, N> blankLabels() {
        return qvfilled<PackedLabel, N + 1>(kBlankLabel);
    }
    template <int N>
    static constexpr Table<std::int32_t, N> ones() {
        return qvfilled<std::int32_t, N + 1>(1);
    }

    // Group 1: points and their index tables.
    std::int32_t nel = 0;       // varel points
    std::int32_t ngiven = 0;    // given-strength points
    std::int32_t nunknown = 0;  // head-dependent points (the point input counts storage points)
    SlotTable<kMaxPoints> jqvptrs{};   // given-strength points per (slot, layer, boundary)
    PerSide<std::int32_t> nptrs{};     // used slots of jqvptrs
    SlotTable<kMaxPoints> jqvptrr{};   // resistance points
    PerSide<std::int32_t> nptrr{};     //
    SlotTable<kMaxPoints> jqvptrmr{};  // multi-resistance points
    PerSide<std::int32_t> nptrmr{};    //
    std::array<Table<std::int32_t, kMaxPoints>, kBoundaries + 1> jqvptrl{};  // [s][slot] leaky
    Table<std::int32_t, kMaxPolygons> jqvbnptrcont{};  // keyed polygon of each varel polygon
    Table<std::int32_t, kBoundaries> nptrl{};          // used slots of jqvptrl
    Table<std::int32_t, kMaxPolygons> nextra{};        // EXTRA-marked points (set-up)
    Table<Logical, kMaxPoints> ptflag{};               // EXTRA mark of each point
    Table<std::int32_t, kMaxPoints> jqvtype{};         // kind of each point (VarelKind)
    // Four packed words per point.
    Table<PackedLabel, kMaxPoints> label = qvfilled<PackedLabel, kMaxPoints + 1>(kBlankLabel);
    Table<Logical, kMaxPoints> useat{};  // resistivity (and head) from the aquitard data
    Table<std::int32_t, kMaxPoints> jqvcont = qvfilled<std::int32_t, kMaxPoints + 1>(1);  // polygon
    std::int32_t ncont = 0;                          // varel polygons
    Table<std::int32_t, kMaxPolygons> jqvcontlay{};  // layer of each polygon
    Table<std::int32_t, kMaxPoints> jqvcontrow{};    // polygon of each row of the solver's block
    Table<Logical, kMaxPoints> single{};             // the point is alone in its polygon (set-up)

    // Group 2: settings.
    // Their values in a new session; the varel reset gives them again.
    static constexpr double kToleranceAtStart = 0.001;
    static constexpr double kFarFactorAtStart = 1.2;
    static constexpr double kRootY1AtStart = 1.0;
    static constexpr double kRootY2AtStart = 5.0;
    static constexpr double kSeriesTolAtStart = 1.0e-5;
    static constexpr std::int32_t kFarTermsAtStart = 50;
    static constexpr std::int32_t kPointTermsAtStart = 50;
    static constexpr std::int32_t kSeriesTermsAtStart = 500;
    static constexpr double kPointFarFactorAtStart = 1.2;
    static constexpr std::int32_t kConstantTermsAtStart = 15;
    static constexpr double kConstantFarFactorAtStart = 2.0;
    static constexpr std::int32_t kApproximateTermsAtStart = 10;
    double qvtolerance = kToleranceAtStart;        // tolerance of the polygon inside test
    double qvfarfactor = kFarFactorAtStart;        // far radius of the side integrals
    Logical lqvheadflag = kFalse;                  // an iteration sequence has a solution
    std::int32_t qvrowfirst = 0;                   // first row of the varel block (solver)
    std::int32_t qvrowsecond = 0;                  // second row counter of the block (solver)
    std::array<std::int32_t, 2> reserved{};        // carried only by the solution file
    std::int32_t qvinputstate = 0;                 // the current polygon (keyed polygon number)
    double qvrooty1 = kRootY1AtStart;              // lower bound of the root band
    double qvrooty2 = kRootY2AtStart;              // upper bound of the root band
    double qvseriestol = kSeriesTolAtStart;        // node tolerance of the side integrals
    std::int32_t qvfterms = kFarTermsAtStart;      // far-field terms, at most 50
    std::int32_t qvfzmterms = kPointTermsAtStart;  // terms of the point expansion
    std::int32_t qvmaxseriesterms = kSeriesTermsAtStart;  // dilogarithm series terms
    double qvfarfactor2 = kPointFarFactorAtStart;         // point-far radius
    std::int32_t qvfcterms = kConstantTermsAtStart;   // far-field terms of the constant component
    double qvcfarfactor = kConstantFarFactorAtStart;  // far radius of the constant component
    std::array<Complex, kSegmentWork> qvsegwork{};    // work of the side segment integrals
    Logical lqvleakyup = kFalse;                      // leaky elements above the current layer
    Logical lqvtop = kTrue;                           // new elements on the top boundary
    std::array<std::int32_t, kCheckSelections> checkSelections{};  // kept by the check report
    double qvsbfactor = 0.0;                                       // half the SBFA value; not reset
    std::int32_t qvapterms = kApproximateTermsAtStart;  // terms per side, approximate mode
    double qvapfactor = 2.0;                            // factor of the approximate set-up
    Logical lqvapprox = kTrue;                          // approximate mode

    // Group 3: constant elements and per-polygon tables.
    std::int32_t nconst = 0;              // constant-strength elements
    PerSide<std::int32_t> nptrsc{};       // used slots of jqvptrsc
    SlotTable<kMaxConstants> jqvptrsc{};  // constant elements per (slot, layer, bnd)
    Table<std::int32_t, kMaxConstants> jqvcontc =
        qvfilled<std::int32_t, kMaxConstants + 1>(1);    // its polygon
    Table<std::int32_t, kMaxPolygons> jqvadconstcont{};  // constant element of a polygon, or 0
    Table<PackedLabel, kMaxConstants> labelc{};          // label of each constant element
    Table<std::int32_t, kMaxPolygons> nctrl{};   // points of each polygon (0 with a constant)
    Table<std::int32_t, kMaxPolygons> nsides{};  // sides of each polygon
    Table<std::int32_t, kMaxPolygons> iqvpointerendcont{};  // control points of polygons 1..k
    Table<std::int32_t, kMaxControlPoints> jqvsplit{};      // root terms of opposite sign (exact)
    Table<std::int32_t, kMaxControlPoints> jqvrootplus{};   // point inside the root band (exact)
    Table<std::int32_t, kMaxPoints> jqvaddelcont{};         // point numbers in polygon order
    Table<std::int32_t, kMaxPoints> jqvzmptrptr{};          // position of a point in its polygon
    Table<std::int32_t, kMaxPolygons> jqvsumofsides{};      // sides of polygons 1..k
    Table<std::int32_t, kMaxPolygons> jqvsumofpoints{};     // points of polygons 1..k

    // Group 4: drawing switches, running counts and expansion coefficients.
    std::array<Logical, kDrawSwitches> drawSwitches{};  // all off at program start
    Logical drawStorage = kFalse;                       // draw storage elements
    std::int32_t nctrlpts = 0;                          // running number of control points
    std::int32_t qvpointstate = 0;   // the key polygon of the last keyed point line
    Logical lqvcoefloaded = kFalse;  // the solution file moved the coefficient blocks
    std::int32_t qvnsidecoef1 = 0;   // lengths, in complex values, of the three blocks
    std::int32_t qvnsidecoef = 0;    //
    std::int32_t qvnfarcoef = 0;     //
    Table<Complex, kSideCoef1Length> qvsidecoef1{};
    Table<Complex, kSideCoefLength> qvsidecoef{};
    Table<Complex, kFarCoefLength> qvfarcoef{};
    Table<double, kMaxPolygons> qvcontcoef{};         // one value per polygon, kept with the blocks
    Table<std::int32_t, kMaxPolygons> jqvconttype{};  // kind of each polygon
    Table<std::int32_t, kMaxPolygons> jqvcontbnd{};   // boundary (leaky: separating boundary)
    Logical lqvsync = kTrue;                          // changed since the front end synchronised
    std::array<std::int32_t, 3> qvworklengths{};  // the solver's three varel work arrays (complex)

    // Group 5: parameter estimation.
    std::int32_t npa = 0;                   // parameter-estimation points
    Table<Logical, kMaxPolygons> pepoly{};  // polygon takes part
    std::array<Table<std::int32_t, kMaxEstimationPoints>, kMaxPolygons + 1>
        jqvpaptr{};                                         // [k][slot]
    PerSide<std::int32_t> npaptr{};                         // per layer and boundary
    Table<Complex, kMaxEstimationPoints> papos{};           // position
    Table<double, kMaxEstimationPoints> pavalue{};          // measured head
    Table<std::int32_t, kMaxEstimationPoints> palayer{};    // layer
    Table<std::int32_t, kMaxEstimationPoints> jqvpacont{};  // polygon
    Table<std::int32_t, kMaxPolygons> paaux{};              // points inside each polygon (set-up)

    // Group 6: storage varels.
    std::int32_t nstor = 0;                    // storage entries
    Table<std::int32_t, kLayers> storcount{};  // storage points of each layer
    std::array<Table<std::int32_t, kMaxPoints>, kLayers + 1> storpoints{};  // [layer][j]
    Table<Series, kMaxStorageEntries> storyield{};                          // specific yield
    Table<Series, kMaxStorageEntries> storrate{};                           // extraction rate
    Table<Series, kMaxStorageEntries> storcomputed{};  // computed by the solver
    Table<double, kMaxStorageEntries> storstrength{};  // entry strengths
    Table<double, kMaxPolygons> storconst{};           // storage constant strengths
    Table<Series, kMaxStorageEntries> storhead{};      // heads at the entries
    std::array<Table<std::int32_t, kMaxStorageEntries>, kLayers + 1> storentries{};  // [layer][j]
    std::array<std::int32_t, 2> storstate{};  // state of the storage solution
};

extern QvQvRecord QvQv;

// Limits the front end asks before it calls the entry points.
inline std::int32_t qvmaxpoints() {
    return QvQvRecord::kMaxPoints;
}
inline std::int32_t qvmaxpolygons() {
    return QvQvRecord::kMaxPolygons;
}
inline std::int32_t qvmaxnodes() {
    return QvQvRecord::kMaxNodes;
}
inline std::int32_t qvmaxsides() {
    return QvQvRecord::kMaxSides;
}
inline std::int32_t qvmaxctrlsides() {
    return QvQvRecord::kMaxControlPoints;
}

// Counts.
std::int32_t qvgetnel();
std::int32_t qvgetngiven();
std::int32_t qvgetnunknown();
std::int32_t qvgetncont();
std::int32_t qvgetnconst();
Logical lfqvputnel(std::int32_t value);
Logical lfqvputngiven(std::int32_t value);
Logical lfqvputnunknown(std::int32_t value);
Logical lfqvputncont(std::int32_t value);
Logical lfqvputnconst(std::int32_t value);

// Pointer tables by (slot, layer, boundary) and their counts by (layer, boundary). The setters of
// the pointer tables keep the 32767 rule: a larger value ends the program with
// "+++Maximum size for variable "<table>" exceeded+++".
std::int32_t qvgetjqvptrs(std::int32_t slot, std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetjqvptrr(std::int32_t slot, std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetjqvptrmr(std::int32_t slot, std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetjqvptrsc(std::int32_t slot, std::int32_t layer, std::int32_t boundary);
Logical lfqvputjqvptrs(std::int32_t slot, std::int32_t layer, std::int32_t boundary,
                       std::int32_t value);
Logical lfqvputjqvptrr(std::int32_t slot, std::int32_t layer, std::int32_t boundary,
                       std::int32_t value);
Logical lfqvputjqvptrmr(std::int32_t slot, std::int32_t layer, std::int32_t boundary,
                        std::int32_t value);
Logical lfqvputjqvptrsc(std::int32_t slot, std::int32_t layer, std::int32_t boundary,
                        std::int32_t value);
std::int32_t qvgetnptrs(std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetnptrr(std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetnptrmr(std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetnptrsc(std::int32_t layer, std::int32_t boundary);
std::int32_t qvgetnpaptr(std::int32_t layer, std::int32_t boundary);
Logical lfqvputnptrs(std::int32_t layer, std::int32_t boundary, std::int32_t value);
Logical lfqvputnptrr(std::int32_t layer, std::int32_t boundary, std::int32_t value);
Logical lfqvputnptrmr(std::int32_t layer, std::int32_t boundary, std::int32_t value);
Logical lfqvputnptrsc(std::int32_t layer, std::int32_t boundary, std::int32_t value);
Logical lfqvputnpaptr(std::int32_t layer, std::int32_t boundary, std::int32_t value);
// Leaky points by (slot, separating boundary) and their counts.
std::int32_t qvgetjqvptrl(std::int32_t slot, std::int32_t boundary);
Logical lfqvputjqvptrl(std::int32_t slot, std::int32_t boundary, std::int32_t value);
std::int32_t qvgetnptrl(std::int32_t boundary);
Logical lfqvputnptrl(std::int32_t boundary, std::int32_t value);

// Tables with one index; those marked (rule) keep the 32767 rule.
#define ZYFON_QV_INDEX_TABLES(X)          \
    X(jqvbnptrcont, std::int32_t, 1)      \
    X(jqvcont, std::int32_t, 1)           \
    X(jqvcontlay, std::int32_t, 1)        \
    X(jqvcontrow, std::int32_t, 1)        \
    X(jqvcontc, std::int32_t, 1)          \
    X(jqvadconstcont, std::int32_t, 1)    \
    X(nctrl, std::int32_t, 0)             \
    X(nsides, std::int32_t, 0)            \
    X(iqvpointerendcont, std::int32_t, 0) \
    X(jqvsplit, std::int32_t, 1)          \
    X(jqvrootplus, std::int32_t, 1)       \
    X(jqvaddelcont, std::int32_t, 1)      \
    X(jqvzmptrptr, std::int32_t, 1)       \
    X(jqvsumofsides, std::int32_t, 1)     \
    X(jqvsumofpoints, std::int32_t, 1)
#define ZYFON_QV_INDEX_DECLARE(table, Type, rule) \
    Type qvget##table(std::int32_t i);            \
    Logical lfqvput##table(std::int32_t i, Type value);
ZYFON_QV_INDEX_TABLES(ZYFON_QV_INDEX_DECLARE)
#undef ZYFON_QV_INDEX_DECLARE

// Tables without a getter of this form.
Logical lfqvputnextra(std::int32_t polygon, std::int32_t value);
Logical lfqvputjqvtype(std::int32_t point, std::int32_t value);  // (rule)
Logical lfqvptflag(std::int32_t point);
Logical lfqvputptflag(std::int32_t point, Logical value);
Logical lfqvuseat(std::int32_t point);
Logical lfqvputuseat(std::int32_t point, Logical value);
Logical lfqvsingle(std::int32_t point);
Logical lfqvputsingle(std::int32_t point, Logical value);
Logical lfqvpepoly(std::int32_t polygon);
Logical lfqvputpepoly(std::int32_t polygon, Logical value);

// Labels: word 1..4 of a point's or constant element's label.
std::int32_t qvgetlabelword(std::int32_t word, std::int32_t point);
Logical lfqvputlabel(std::int32_t word, std::int32_t point, std::int32_t value);
std::int32_t qvgetlabelcword(std::int32_t word, std::int32_t element);
Logical lfqvputlabelc(std::int32_t word, std::int32_t element, std::int32_t value);
// Copy the four words of the label into words(1..4, n) of a (4, n) table held first index
// fastest: words[4 (n - 1) + w - 1].
void qvgetlabel(std::int32_t point, std::int32_t* words);
void qvgetlabelc(std::int32_t element, std::int32_t* words);

// Parameter estimation, with the argument orders of the original accessors.
std::int32_t qvgetjqvpaptr(std::int32_t slot, std::int32_t polygon);
Logical lfqvputjqvpaptr(std::int32_t slot, std::int32_t value, std::int32_t polygon);
Complex qvgetpapos(std::int32_t point);
Logical lfqvputpapos(Complex value, std::int32_t point);
double qvgetpavalue(std::int32_t point);
Logical lfqvputpavalue(double value, std::int32_t point);
std::int32_t qvgetpalayer(std::int32_t point);
Logical lfqvputpalayer(std::int32_t value, std::int32_t point);
std::int32_t qvgetjqvpacont(std::int32_t point);
Logical lfqvputjqvpacont(std::int32_t point, std::int32_t value);
std::int32_t qvgetpaaux(std::int32_t polygon);
Logical lfqvputpaaux(std::int32_t value, std::int32_t polygon);

// Strength parameters of a polygon for the solver's rows: 1 for a single point; nctrl + 1 when
// the polygon takes part in parameter estimation; else nctrl - nextra + 1.
std::int32_t qvnparam(std::int32_t polygon);

}  // namespace zyfon
