// The Bessel-well record QvBw: the polynomial tables of the modified Bessel functions, the
// cut-off of the Bessel-well function and the Bessel-well elements (built by hand on the manual
// level, or by EXACT mode from a well area's system) with their settings.
//
// Arrays are numbered as the engine numbers them: entry 0 of every table is the coefficient of
// t^0; elements i, sides k and layers l use index i - 1, k - 1 and l - 1.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

inline constexpr int kBesselCoefficients = 7;  // coefficients of every Bessel table
// Elements the record holds: as many as EXACT mode adds for the largest system the WELL-AREL
// module accepts, four leaky boundaries on a system open at its top. Its four aquifers have seven
// faces (every top, every bottom but the last), each with one element per mode: 7 x 4 = 28 (a
// closed top allows three leaky boundaries: four aquifers, six faces, 6 x 3 = 18).
inline constexpr int kMaxBesselWells = 28;
// Sides (= corners) of an element: those of a polygon of the store, which EXACT mode copies.
inline constexpr int kMaxBesselSides = kMaxPolygonNodes;
// Corners of a boundary at least: fewer enclose no area.
inline constexpr int kMinBesselCorners = 3;
inline constexpr int kBesselLayers = 6;          // layers the input state covers
inline constexpr int kBesselSeries = 14;         // coefficients of a side series
inline constexpr int kBesselRegular = 13;        // coefficients of the regular part of a side
inline constexpr int kBesselMaxFar = 13;         // far-field terms used at most (FAR)
inline constexpr int kBesselRecipSquares = 300;  // entries of the 1/k^2 table (TERM at most)

using BesselTable = std::array<double, kBesselCoefficients>;
using BesselSeries = std::array<Complex, kBesselSeries>;
// One value per side of the element: [element - 1][side - 1].
template <class T>
using BesselPerSide = std::array<std::array<T, kMaxBesselSides>, kMaxBesselWells>;
template <class T>
constexpr BesselPerSide<T> besselPerSideFilled(T value) {
    BesselPerSide<T> table{};
    for (auto& sides : table) sides.fill(value);
    return table;
}

// Abramowitz and Stegun 9.8.1 (I0 in (x/3.75)^2), 9.8.3 (I1/x), 9.8.5 (K0 part in (x/2)^2) and
// 9.8.7 (x K1 part), as printed.
inline constexpr BesselTable kBesselI0{1.0,       3.5156229, 3.0899424, 1.2067492,
                                       0.2659732, 0.0360768, 0.0045813};
inline constexpr BesselTable kBesselI1{0.5,        0.87890594, 0.51498869, 0.15084934,
                                       0.02658733, 0.00301532, 0.00032411};
inline constexpr BesselTable kBesselK0{-0.57721566, 0.42278420, 0.23069756, 0.03488590,
                                       0.00262698,  0.00010750, 0.00000740};
inline constexpr BesselTable kBesselK1{1.0,         0.15443144,  -0.67278579, -0.18156897,
                                       -0.01919402, -0.00110404, -0.00004686};

struct QvBwRecord {
    // Bessel tables and the cut-off of W(x) = K0(x) + cm (x/2)^2m + cn (x/2)^2n + c0.
    BesselTable ai0 = kBesselI0;  // I0, fixed
    BesselTable ai1 = kBesselI1;  // I1/x, fixed
    BesselTable ak0 = kBesselK0;  // K0, fixed
    BesselTable ak1 = kBesselK1;  // x K1, fixed
    BesselTable aw0 = kBesselK0;  // W: ak0 with the cut-off corrections (coefficient set-up)
    BesselTable aw1 = kBesselK1;  // -W': ak1 with the cut-off corrections (coefficient set-up)
    std::int32_t ncoef = kBesselCoefficients;  // coefficients per table
    std::int32_t mpow = 6;                     // power m of the first cut-off term (POWE)
    std::int32_t npow = 5;                     // power n of the second cut-off term (POWE)
    double rcut = 4.0;                         // cut-off argument omega r of W (R0)
    double cm = 0.0;                           // cut-off corrections (coefficient set-up)
    double cn = 0.0;
    double c0 = 0.0;

    // The elements.
    std::array<std::int32_t, kMaxBesselWells> nside{};  // sides (= corners) of each element
    std::int32_t nbw = 0;                               // elements, 0..kMaxBesselWells
    std::array<std::array<std::int32_t, 4>, kMaxBesselWells> bwlabel{};            // packed label
    std::array<double, kMaxBesselWells> omega{};                                   // 1/lambda
    std::array<std::array<Complex, kMaxBesselSides + 1>, kMaxBesselWells> node{};  // corners
    std::array<Complex, kMaxBesselWells> zbw{};                                    // well position
    std::array<float, kMaxBesselWells> qbw{};       // well discharge (GIVE)
    std::array<float, kMaxBesselWells> rbw{};       // well radius
    std::array<double, kMaxBesselWells> sbw{};      // strength coefficient (coefficient set-up)
    std::array<Logical, kMaxBesselWells> wellin{};  // the well lies inside its own boundary
    double bwtol = 1e-10;                           // kept with the record; read by nothing

    // Sides (coefficient set-up): the part of each side within the cut-off circle.
    BesselPerSide<double> sidelen{};  // length of the side; after the set-up of its active part
    BesselPerSide<Complex> wloc{};    // the well in the local coordinate of the (active) side
    BesselPerSide<double> wdist{};    // signed distance of the well from the side's line
    BesselPerSide<Complex> za{};      // start of the active part
    BesselPerSide<Complex> zb{};      // end of the active part
    BesselPerSide<double> ta = besselPerSideFilled(-1.0);  // local start, -1 <= ta < tb <= 1
    BesselPerSide<double> tb = besselPerSideFilled(1.0);   // local end
    BesselPerSide<double> psijump{};                       // stream-function constant of the side
    std::array<double, kMaxBesselWells> psiend{};  // stream function at the end of the last side
    BesselPerSide<Logical> active{};               // the cut-off circle reaches the side

    // Far field and side series settings.
    double rfar = 2.5;                     // local radius beyond which the far field is used (FAR)
    std::int32_t nfar = 13;                // far-field terms, at most 13 (FAR)
    std::int32_t nsing = 14;               // coefficients of the end expansions
    double rsing = 0.1;                    // local radius of the end expansions (SING)
    Logical nearstart = kFalse;            // the point evaluated lies near the start of the side
    Logical nearend = kFalse;              // ... near its end
    std::int32_t nterm = 100;              // term factor of the dilogarithm series (TERM)
    double rrefl = 0.5;                    // reflection below this |1 - z| (TERM, second value)
    BesselPerSide<BesselSeries> cstart{};  // expansion about the start, in powers of Z + 1
    BesselPerSide<BesselSeries> cend{};    // expansion about the end, in powers of Z - 1
    BesselPerSide<Complex> lhalf{};        // ln((zb - za)/2)

    // Well and line-term coefficients (coefficient set-up).
    BesselPerSide<Complex> lnwa{};   // ln(-1 - w), w = wloc
    BesselPerSide<Complex> lnwb{};   // ln(1 - w)
    BesselPerSide<Complex> lnwc{};   // ln(w + 1)
    BesselPerSide<Complex> lnwd{};   // ln(w - 1)
    BesselPerSide<Complex> lncwa{};  // the same four for conj(w)
    BesselPerSide<Complex> lncwb{};
    BesselPerSide<Complex> lncwc{};
    BesselPerSide<Complex> lncwd{};
    BesselPerSide<double> cangle{};      // coefficient of the angle term
    BesselPerSide<BesselSeries> cdip{};  // part of the strength multiplying ln|t - w|^2
    BesselPerSide<BesselSeries> cpol{};  // polynomial part of the strength
    BesselPerSide<std::array<Complex, kBesselRegular>> creg{};  // regular part near the side
    BesselPerSide<BesselSeries> cfar{};                         // far-field coefficients
    std::array<double, kBesselRecipSquares> rk2{};              // 1/k^2, k = 1..300
    Complex c2pii{};                                            // 1/(2 pi i)

    // Input state of the manual level, per element and layer.
    std::array<std::array<std::int32_t, kBesselLayers>, kMaxBesselWells>
        bwattach{};  // 1 top, 2 bottom
    std::array<std::array<Logical, kBesselLayers>, kMaxBesselWells> bwinlayer{};
    std::array<std::array<std::int32_t, 2>, kBesselLayers> bwcount{};  // per layer, top and bottom
    std::int32_t ncorner = 0;                            // corners entered, at most kMaxBesselSides
    std::array<ComplexF, kMaxBesselSides + 1> corner{};  // corners, with the closing copy
    double omegain = 0.0;                               // 1/lambda of the last LAMB (0 until given)
    std::int32_t nbound = 0;                            // element the last boundary belongs to
    Logical drawcircle = kFalse;                        // draw the cut-off circle (DRAW)
    std::array<Logical, kMaxBesselWells> bwhasbound{};  // element given after a boundary
    Logical boundmode = kFalse;  // a complete boundary stands: GIVE takes wells for it
    std::int32_t ncornerin = 0;  // corners of the current boundary input
    Logical nok0 = kFalse;       // leave out the Bessel-well term (check)
};

// Megabytes: its fresh state is its load image (constinit), which a reset copies back block by
// block (freshRecordFrom).
extern QvBwRecord QvBw;

}  // namespace zyfon
