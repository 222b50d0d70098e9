// The aquifer family: the layer system and the aquifer properties at a point.
//
// Each layer has global values of hydraulic conductivity k, thickness H, base elevation b and
// porosity n. Polygon entries tie a polygon of the polygon store to a layer; inside it local
// values apply. An aquifer point gives one value of one property (kind 1 k, 2 H, 3 b, 4 n) for
// one entry. The layer check of the AQUIFER menu orders the entries by nesting and derives each
// entry's effective values (inhomogeneity.h); the properties at a point are then those of the
// smallest entry of the layer that contains the point, else the layer's own.
//
// Head and discharge potential, with d = h - b:
//   Phi = 0                      for d <= 0 (dry; also exactly at the base),
//   Phi = k d^2 / 2              for 0 < d <= H (unconfined),
//   Phi = k H d - k H^2 / 2      for d > H (confined);
// both branches give k H^2 / 2 at d = H. The inverse gives the base for Phi <= 0.
//
// Numbering: layers 1..6, boundaries 1..5 (boundary i lies between layers i and i + 1), entries
// 1..300, points 1..4000; every array below is indexed by that number (slot 0 unused).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/model/limits.h"
#include "engine/model/trace_elements.h"

namespace zyfon {

// Kinds of aquifer points.
inline constexpr int kPointConductivity = 1;
inline constexpr int kPointThickness = 2;
inline constexpr int kPointBase = 3;
inline constexpr int kPointPorosity = 4;

struct AquiferEntry {
    int layer = 0;              // layer the entry belongs to
    int polygon = 0;            // polygon number in the polygon store
    double k = 0.0;             // effective conductivity (own point, else inherited)
    double thickness = 0.0;     // effective thickness
    double base = 0.0;          // effective base
    double porosity = 0.0;      // effective porosity
    int parent = 0;             // smallest enclosing entry of the layer; 0 none; -1 crossing
    int level = 0;              // nesting level, 1 for an outermost entry
    double constant = 0.0;      // potential constant added inside the entry (solver)
    Complex lastPointLocation;  // location of the last aquifer point applied to the entry
    std::vector<int> points;    // the entry's aquifer points in order (rebuilt by the check)
};

struct AquiferPoint {
    int kind = 0;         // kPointConductivity .. kPointPorosity
    int layer = 0;        // layer of the point
    int entry = 1;        // polygon entry of the point
    double value = 0.0;   // the property value
    Complex location;     // where the point was placed
    FixedText<16> label;  // element label (blank when none)
};

template <class T>
using PerLayer = std::array<T, kMaxLayers + 1>;
template <class T>
using PerBoundary = std::array<T, kMaxBoundaries + 1>;

struct QvAqRecord {
    // Layer system.
    int layers = 1;                                                        // layers in use, 1..6
    PerLayer<double> k{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};                 // layer conductivity
    PerLayer<double> thickness{10.0, 10.0, 10.0, 10.0, 10.0, 10.0, 10.0};  // layer thickness
    PerLayer<double> base{};  // layer base (aqderivebases at set-up)
    PerLayer<double> porosity{0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};  // layer porosity
    PerLayer<Logical> defined{};                                   // properties given for the layer
    PerBoundary<double> bedThickness{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};  // base i - top of i + 1
    double boundaryPorosity = 0.3;  // porosity of a separating bed no family gives one for
    double nodeTolerance = 1e-5;    // node tolerance of every aquifer point-in-polygon test
    Logical solve = kTrue;          // SOLVE ON/OFF: entries add their potential constants
    std::int32_t sync = 0;          // changed since the front end last synchronised
    int currentPolygon = 0;         // AQUIFER POLYGON choice; 0: commands set layer values
    int contourCount = 0;           // polygons accepted by AQUIFER POLYGON (limit 300)
    // AQUIFER menu: the system base of SYSBASE, once given, moves the lowest base on RETURN.
    double systemBase = 0.0;
    Logical systemBaseSet = kFalse;

    // Polygon entries.
    int entryCount = 0;
    std::array<AquiferEntry, kMaxAquiferEntries + 1> entries{};
    int maxLevel = 1;    // deepest nesting level (layer check)
    int totalSides = 0;  // node count of all entry polygons (layer check)

    // Aquifer points.
    int pointCount = 0;
    std::array<int, kAquiferPointKinds + 1> kindCount{};  // points of each kind, all layers
    std::array<AquiferPoint, kMaxAquiferPoints + 1> points{};
    // Point numbers of each kind in each layer, in order of entry.
    std::array<PerLayer<std::vector<int>>, kAquiferPointKinds + 1> kindList{};
};

extern QvAqRecord QvAq;

// --- Head and potential -------------------------------------------------------------------------
double aqphiofhead(double head, double k, double thickness, double base);
// The base for Phi <= 0, and also where k H^2 / 2 is not positive (no conductivity or thickness:
// no saturated aquifer to hold a potential).
double aqheadofphi(double phi, double k, double thickness, double base);
float aqheadofphisp(float phi, float k, float base, float thickness);
// With the local properties of the layer at z (variable-density form when that is on).
double aqphifromhead(int layer, double head, Complex z);
float aqphifromheadsp(int layer, float head, ComplexF z);
double aqheadfromphi(int layer, double phi, Complex z);
float aqheadfromphisp(int layer, float phi, ComplexF z);

// --- Properties at a point ----------------------------------------------------------------------
// The polygon entry whose properties hold at z: the smallest entry of the layer containing z (a
// point on a node within the node tolerance counts), the earliest among equal areas; 0 when none.
int aqzoneentry(int layer, Complex z);
// The properties of that entry, or the layer's.
void aqproperties(int layer, Complex z, double& k, double& thickness, double& base,
                  double& porosity);
// Note the order: base first.
void aqpropertiessp(int layer, ComplexF z, float& base, float& k, float& thickness,
                    float& porosity);
// One property from the aquifer points of its kind, else the layer value.
double aqpermeability(int layer, Complex z);
double aqthickness(int layer, Complex z);
double aqbase(int layer, Complex z);
double aqporosity(int layer, Complex z);
float aqpermeabilitysp(int layer, ComplexF z);
float aqbasesp(int layer, ComplexF z);
float aqbase2sp(int layer, ComplexF z);
// Thickness of layer n (n >= 1) or of the separating bed above layer -n (n < 0; 1 above layer 1).
double aqlayerthickness(int n, Complex z);
float aqlayerthicknesssp(int n, ComplexF z);
// Porosity of layer n (n > 0) or of separating boundary -n (n <= 0).
float aqporositysp(int n, ComplexF z);
double aqtransmissivity(int layer, double head, Complex z);
float aqtransmissivitysp(int layer, float head, ComplexF z);
double aqtransmissivityofhead(double head, double k, double thickness, double base);
float aqtransmissivityofheadsp(float head, float k, float thickness, float base);
double aqtop(int layer, Complex z);
float aqtopsp(int layer, ComplexF z);
// Saturated thickness min(H, h - b) at z; 0.01 where it is below 1e-10 (a dry point).
float aqsatthicknesssp(int layer, ComplexF z);
// Top of the saturated zone, b + the saturated thickness.
float aqsurfacesp(int layer, ComplexF z);
// Layer code of a 3-D point: L inside layer L, 1 - L in the bed above layer L (0 also above the
// whole system), 0 below every base.
int aqfindlayer(float x, float y, float z);
double aqboundaryporosity();
float aqzerosp(float unused);
float aqzero2sp(float unused);

// --- Counts and checks --------------------------------------------------------------------------
int aqnlayers();
int aqnboundaries();
int aqmaxlayers();
// Layer number clamped to 1..6 with a message; the layers in use grow to it, with a note on the
// OUTPUT stream that names the layers added and asks for their properties and reference points.
int aqchecklayer(int n);
// Separating-boundary number clamped to 1..5 with a message; a valid one brings layer n + 1 into
// use, with the same note.
int aqcheckboundary(int n);
// Layer number clamped to 1..6 with a message; the layer count is left alone.
int aqchecklayeronly(int n);
Logical lfaqdefined(int layer);
Logical lfaqnocontours();
int aqfindentry(int polygon);

// --- Dispatcher hooks ---------------------------------------------------------------------------
void aqreset();
void aqclear();
// Every entry's potential constant := 0; true when one of them was not 0.
bool aqresetstrengths();
void aqderivebases();
std::int32_t aqgetsync();
void aqsetsync(Logical flag);
// Sides of all entry polygons (line elements handed to the tracer).
int aqcountsides();
// Those sides appended to the tracer's line list (trace_elements.h): for each entry in entry
// order, node j to node j + 1 of its polygon (the last back to the first), permeable, in the
// entry's layer, without width or porosity.
void aqtrsend(int& n, const TraceLineArrays& arrays);
// The layer's layout records on an open formatted unit: each kind's aquifer points with the
// polygon of their entry before the first point of each entry, then the measured-head points with
// the polygon of each set.
void aqlayout(int layer, int unit);
// The same walk on the plot: the outline of each entry's (and measured-head set's) polygon, then
// a marker (type 8) at each point.
void aqdraw(int layer);
// The layer lines along a section from (x1, y1) to (x2, y2), for the layers from `highest` down
// to `lowest`, each line whose switch is on: the base, the top, the top of the saturated zone
// (the head, at most the top) and the base again from the aquifer points of its kind
// (`lookupBase`). The section's points and their horizontal plot coordinates, and the vertical
// factor, are those of the grid record's cross-section block (count NSEC1, abscissae in the first
// array, VFAC); with `reverse` the points are visited from (x2, y2) back to (x1, y1) against the
// same abscissae.
void aqsectionlines(int lowest, int highest, float x1, float y1, float x2, float y2, Logical base,
                    Logical lookupBase, Logical top, Logical surface, Logical reverse);

struct InputBound;
// The input bound of a property kind: the base is an elevation, the thickness a length (its sign
// is the menu's own test), conductivity and porosity coefficients (see input_bounds.h).
const InputBound& aqpropertybound(int kind);

// --- Front-end entries --------------------------------------------------------------------------
// aqputlayer stores nothing, and aqaddpoint no point, when a value or the location lies outside
// its input bound (reported on the error stream).
void aqputlayer(int layer, double base, double k, double thickness, double porosity,
                Logical defined);
void aqgetlayer(int layer, double& base, double& k, double& thickness, double& porosity,
                Logical& defined);
float aqgetk(int layer);
float aqgetthickness(int layer);
float aqgetbase(int layer);
float aqgetporosity(int layer);
int aqaddpolygon(int layer, int polygon);
void aqaddpoint(int kind, int layer, int entry, double value, Complex location);
void aqgetpoint(int& kind, int& layer, int& polygon, int i, double& value, Complex& location);
int aqnpoints();
Complex aqpointxy(int i);
int aqpointlayer(int i);
int aqpointpolygon(int i);
int aqmaxpoints();
int aqmaxpolygons();

// The layer values of a property kind (kPointConductivity .. kPointPorosity), and an entry's
// effective value of it.
PerLayer<double>& aqlayervalues(int kind);
double& aqentryvalue(AquiferEntry& entry, int kind);
// Files a stored point in the per-kind list of its layer (kinds 1..4; others stay unfiled).
void aqfilepoint(int i);
// The aquifer data changed: forget the remembered answers of the point-in-entry and
// layer-of-point tests.
void aqdatachanged();

}  // namespace zyfon
