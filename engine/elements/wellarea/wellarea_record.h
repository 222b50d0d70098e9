// The well-area record QvWa: the system being entered, the settings, the Bessel wells of all
// well area elements, the cut-off kernel, the series work and sides of the element being set up,
// the per-layer side lists, the drawing switches and the front end's sync marker; and the side
// storage of the fitted boundary sides.
//
// Arrays are numbered from 1 as the engine numbers them: entry 0 of every per-well, per-side,
// per-boundary and per-layer array is unused. Polynomial tables (7 or 14 coefficients) start at
// index 0 with the constant term.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/types.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_eigen.h"

namespace zyfon {

inline constexpr int kMaxWellAreaWells = 1000;      // Bessel wells of all well areas
inline constexpr int kMaxWellAreaSystem = 4;        // boundaries (elements) of one system
inline constexpr int kWellAreaBoundaries = 6;       // aquifer boundaries addressed
inline constexpr int kMaxWellAreaSides = 2000;      // sides of one polygon
inline constexpr int kMaxWellAreaListSides = 1000;  // sides of one layer's side list
inline constexpr int kMaxWellAreaOrder = 25;        // order of a side's polynomial
inline constexpr int kMaxWellAreaFarTerms = 50;     // far-field terms of a side
inline constexpr int kWellAreaSeries = 14;          // terms of a side series of one Bessel well

template <class T, int N>
using WaArray = std::array<T, static_cast<std::size_t>(N) + 1>;

struct QvWaRecord {
    // 1. The system being entered, per boundary b (the top of layer b).
    WaArray<std::int32_t, kWellAreaBoundaries> wapolyb{0, -1, -1, -1, -1, -1, -1};  // -1: none
    WaArray<double, kWellAreaBoundaries> wathickb{};  // thickness of layer b at the element
    WaArray<double, kWellAreaBoundaries> wapermb{};   // conductivity of layer b at the element
    WaArray<double, kWellAreaBoundaries> waresb{0.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    BsslVector waeigen{};                                 // 1/lambda of the modes (eigen-system)
    BsslMatrix waevec{};                                  // F of the eigen-system
    BsslMatrix waecoef{};                                 // G of the eigen-system
    Logical lwaresauto = kTrue;                           // boundaries take AUTO resistances
    WaArray<Logical, kWellAreaBoundaries> lwaresautob{};  // boundary b takes its AUTO resistance
    WaArray<double, kWellAreaBoundaries> waresgiven{};    // resistance given for boundary b

    // 2. Settings, and their values in a new session (the well-area reset gives the first five
    // again).
    static constexpr std::int32_t kOrderAtStart = 10;
    static constexpr std::int32_t kFarTermsAtStart = 15;
    static constexpr double kOverspecAtStart = 3.0;
    static constexpr double kFarRadiusAtStart = 2.5;
    static constexpr std::int32_t kFirstPowerAtStart = 6;
    static constexpr std::int32_t kSecondPowerAtStart = 5;
    static constexpr double kCutoffAtStart = 4.0;
    Logical lwaexact = kFalse;               // EXACT: elements go to the Bessel-well record
    std::int32_t waorder = kOrderAtStart;    // order n of a side's polynomial (n + 1 coefficients)
    std::int32_t wanfar = kFarTermsAtStart;  // far-field terms of a side
    double waoverspec = kOverspecAtStart;    // fit points per order

    // 3. The Bessel wells.
    std::int32_t nwawells = 0;
    WaArray<Logical, kMaxWellAreaWells> lwatopb{};     // on the first boundary of an open system
    double warfar = kFarRadiusAtStart;                 // far-field radius in a side's local units
    WaArray<double, kMaxWellAreaWells> waomega{};      // 1/lambda of the well's mode
    WaArray<Logical, kMaxWellAreaWells> lwainside{};   // centre inside its polygon
    WaArray<double, kMaxWellAreaWells> wastrength{};   // strength s
    WaArray<Complex, kMaxWellAreaWells> wazc{};        // centre
    WaArray<double, kMaxWellAreaWells> wadischarge{};  // discharge of the element
    WaArray<double, kMaxWellAreaWells> warw{};         // well radius of the element
    WaArray<std::int32_t, kMaxWellAreaWells> iwabound{};    // boundary b: acts on layers b, b-1
    WaArray<std::int32_t, kMaxWellAreaWells> iwapoly{};     // polygon it acts within
    WaArray<std::int32_t, kMaxWellAreaWells> iwaelement{};  // layer that holds the well
    WaArray<Logical, kMaxWellAreaWells> lwacross{};         // circle of influence cuts its polygon
    WaArray<double, kMaxWellAreaWells> waqnet{};            // net discharge (set-up)
    WaArray<std::array<std::int32_t, 4>, kMaxWellAreaWells> iwalabel{};  // packed label

    // 4. The cut-off kernel.
    BesselTable wak0tab = kBesselK0;  // K0 polynomial with the cut-off corrections
    BesselTable wak1tab = kBesselK1;  // x K1 polynomial with the cut-off corrections
    BesselTable wai0tab = kBesselI0;
    BesselTable wai1tab = kBesselI1;
    BesselTable wak0orig = kBesselK0;
    BesselTable wak1orig = kBesselK1;
    double watol = 1e-5;  // inside-test tolerance; end-point distance of a side
    std::int32_t wampower = kFirstPowerAtStart;   // power m of the first correction term
    std::int32_t wanpower = kSecondPowerAtStart;  // power n of the second correction term
    double war0 = kCutoffAtStart;                 // cut-off argument r0
    double wacm = 0.0, wacn = 0.0, wac0 = 0.0;    // corrections (wasetkernel)

    // 5. Series work of the element being set up.
    std::array<double, kWellAreaSeries> wasere{};      // imaginary parts of the first series
    std::array<double, kWellAreaSeries> waserf{};      // waserf(0..13)
    Complex waint{}, waintc{};                         // integrals at Zc and conj Zc
    std::array<double, kWellAreaSeries> watpi0{};      // I0 part along the side
    std::array<double, kWellAreaSeries> watpk0{};      // K0 part along the side
    std::array<double, kWellAreaSeries - 1> wadivd{};  // divided differences
    std::array<double, kWellAreaSeries - 1> watpi1{};  // I1 part along the side
    std::array<double, kWellAreaSeries - 1> watpk1{};  // K1 part along the side
    BesselTable wacoefi0{}, wacoefk0{}, wacoefi1{}, wacoefk1{};  // radial polynomials

    // 6. The sides of the element being set up, per side j of its polygon.
    std::int32_t nwasides = 0;
    std::int32_t iwalastside = 0;
    WaArray<Complex, kMaxWellAreaSides> wazloc{};  // centre in the cut part's local coordinate
    WaArray<double, kMaxWellAreaSides> wapsi{};    // stream-function constant carried over
    double watheta = 0.0;                          // stream function at the last cut side's end
    WaArray<Logical, kMaxWellAreaSides> lwacut{};
    WaArray<double, kMaxWellAreaSides> wahalf{};
    WaArray<double, kMaxWellAreaSides> waside0{};
    WaArray<std::array<Complex, kWellAreaSeries>, kMaxWellAreaSides> wasidep1{};
    WaArray<std::array<Complex, kWellAreaSeries>, kMaxWellAreaSides> wasidep2{};
    WaArray<double, kMaxWellAreaSides> wat1{}, wat2{};
    WaArray<Complex, kMaxWellAreaSides> wazs{}, waze{};
    std::int32_t iwacurside = 0, iwacurwell = 0;
    WaArray<std::int32_t, kWellAreaBoundaries> nwasidelist{};  // per layer
    WaArray<WaArray<std::int32_t, kMaxWellAreaListSides>, kWellAreaBoundaries> iwasidelist{};

    // 7. Drawing switches.
    Logical lwadrawtop = kFalse, lwadrawbottom = kFalse, lwadrawcircles = kFalse;
    Logical lwadraw = kFalse;

    // 8. Sync with the front end.
    Logical lwasync = kFalse;
    std::int32_t nwasyncwells = 0;
};

extern QvWaRecord QvWa;

// The side storage: per stored side h (1..ns), the fitted polynomial P (n + 1 coefficients), its
// companion Q (n), the far field (nfar) and the end-point sinks. Offsets are 0-based here.
struct WellAreaSideStore {
    bool allocated = false;
    int ns = 0, n = 0, nfar = 0;  // the lengths of the allocation
    std::vector<Complex> wastp, wastq, wastfar;
    std::vector<double> wastmstart, wastmend;
    std::vector<Logical> lwaststart, lwastend;
};
extern WellAreaSideStore WaStore;

}  // namespace zyfon
