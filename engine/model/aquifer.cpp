/*
 * Holds the layer system with its local polygon entries and points, and answers which properties,
 * head, potential or layer apply at a place. Point queries go down through aqproperties, which
 * takes one entry's effective values, or through pointProperty, which reads the filed points of
 * one kind; both fall back on the layer's own values. The double forms do the lookups, and many
 * single-precision forms just convert around them. All state sits in QvAq, while two small
 * per-thread caches remember the last geometric answers. Code that changes data those answers
 * depend on must call aqdatachanged afterwards, or the queries may return old results.
 */
#include "engine/model/aquifer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/range.h"
#include "engine/model/density_queries.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"

namespace zyfon {

// Other code can write to this record directly. After changing entries, layer count, bases,
// thicknesses or the node tolerance it must call aqdatachanged, since the remembered answers
// depend on them.
QvAqRecord QvAq;

namespace {

// These five values equal the member initialisers of QvAqRecord, so a fresh record and a reset one
// agree on them; change both together.
constexpr double kDefaultK = 1.0;
constexpr double kDefaultThickness = 10.0;
constexpr double kDefaultPorosity = 0.3;
constexpr double kDefaultBedThickness = 1.0;
constexpr double kDefaultNodeTolerance = 1e-5;

// Remembered answers, valid until the aquifer data (aqdatachanged) or the polygons change. Each
// thread keeps its own (point evaluation runs on several threads at once); a change of the
// aquifer data, made while no loop runs, advances the data generation, which retires the answers
// of every thread.
int aquiferData = 0;

// One remembered answer, with everything it depended on. The data number starts at -1 while
// aquiferData starts at 0 and counts up, so an unused cache cannot match.
struct InEntryCache {
    Complex point{1e15, 1e15};
    int entry = 100000;
    int polygons = -1;  // bngeneration() of the answer
    int data = -1;      // aquiferData of the answer
    Logical inside = kFalse;
};
thread_local InEntryCache inEntryCache;

// Works like InEntryCache, but for the layer code of a 3-D point. It needs the polygon generation
// too, because the base and thickness at (x, y) depend on which entry contains the point.
struct FindLayerCache {
    float x = 1e25f, y = 1e25f, z = 1e25f;
    int polygons = -1;  // bngeneration() of the answer
    int data = -1;      // aquiferData of the answer
    int layer = 0;
};
thread_local FindLayerCache findLayerCache;

// z lies inside the polygon of the entry (a point on a node within the node tolerance counts).
Logical lfaqinentry(Complex z, int entry) {
    // The comparison is exact: a point that differs in the last bit is tested afresh. Both
    // generation numbers must match as well, so a changed polygon or changed aquifer data forces a
    // new test even for the same point and entry.
    if (z == inEntryCache.point && entry == inEntryCache.entry &&
        bngeneration() == inEntryCache.polygons && aquiferData == inEntryCache.data) {
        return inEntryCache.inside;
    }
    // An entry number outside 1..entryCount, or an entry whose polygon is not in the store,
    // answers kFalse instead of indexing out of range. That answer is remembered like the others.
    Logical inside = kFalse;
    if (entry >= 1 && entry <= QvAq.entryCount) {
        const int polygon = QvAq.entries[static_cast<std::size_t>(entry)].polygon;
        if (polygon >= 1 && polygon <= bnnpolygons()) {
            inside = lfbninsidepoly(z, polygon, QvAq.nodeTolerance);
        }
    }
    inEntryCache = {z, entry, bngeneration(), aquiferData, inside};
    return inside;
}

const AquiferEntry& entryOf(int entry) {
    return QvAq.entries[static_cast<std::size_t>(entry)];
}

// Does no range check. The callers here ask for the area only after lfaqinentry has returned true,
// which proves that both the entry and its polygon number are in range.
double polygonArea(int entry) {
    return bnarea(entryOf(entry).polygon);
}

// A layer number out of range reads as 0.0, so the query functions built on this give zeros for an
// unknown layer and do not fail.
double layerValue(const PerLayer<double>& values, int layer) {
    return validLayer(layer) ? values[static_cast<std::size_t>(layer)] : 0.0;
}

// The value of the aquifer point of the kind whose polygon is the smallest that contains z
// (the earliest among equal areas), else the layer's own value.
double pointProperty(int kind, int layer, Complex z) {
    // Starts from the layer value, so it stands when no point of this kind has an entry containing
    // z. The kind must be 1..4: aqlayervalues clamps it, but the kindList index below does not.
    double value = layerValue(aqlayervalues(kind), layer);
    if (!validLayer(layer)) return value;
    bool found = false;
    double foundArea = 0.0;
    for (int i : QvAq.kindList[static_cast<std::size_t>(kind)][static_cast<std::size_t>(layer)]) {
        const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
        if (!isTrue(lfaqinentry(z, p.entry))) continue;
        const double area = polygonArea(p.entry);
        // The strict comparison keeps the first of equal areas. With areas 50, 20 and 20 in list
        // order, the second point's value is returned. Several points of one kind in the same
        // entry also tie, so the first one filed counts.
        if (!found || area < foundArea) {
            found = true;
            foundArea = area;
            value = p.value;
        }
    }
    return value;
}

// The saturated thickness at z and the base there, in single precision.
void saturatedThickness(int layer, ComplexF z, float& base, float& thickness) {
    float k = 0.0f;
    float h = 0.0f;
    float porosity = 0.0f;
    aqpropertiessp(layer, z, base, k, h, porosity);
    const float phi = mnphisp(layer, z);
    const float head = aqheadofphisp(phi, k, base, h);
    thickness = h;
    // Takes the smaller of the layer thickness and the water depth. With base 0 and thickness 10,
    // a head of 4 gives 4 and a head of 15 gives 10.
    if (head - base < h) thickness = head - base;
    // A dry point reports the small positive thickness 0.01, not 0.
    if (thickness < 1e15f * rtiny()) thickness = 0.01f;
}

// The fields of the property kinds kPointConductivity .. kPointPorosity (a kind outside them
// reads as porosity).
constexpr std::array kLayerFields{&QvAqRecord::k, &QvAqRecord::thickness, &QvAqRecord::base,
                                  &QvAqRecord::porosity};
// Must list its fields in the same order as kLayerFields and the kind numbers, because kindIndex
// selects from both arrays.
constexpr std::array kEntryFields{&AquiferEntry::k, &AquiferEntry::thickness, &AquiferEntry::base,
                                  &AquiferEntry::porosity};
// Turns the 1-based kind into a 0-based index. Conductivity 1 becomes 0 and porosity 4 becomes 3;
// the clamp keeps any other number inside the arrays, so 7 also becomes 3.
std::size_t kindIndex(int kind) {
    return static_cast<std::size_t>(std::clamp(kind, kPointConductivity, kPointPorosity) - 1);
}

// A conversion between head and potential with the layer's properties at z: its plain form, or
// its variable-density form (which also takes the point and the top) while density is on.
using PlainConversion = double (*)(double value, double k, double thickness, double base);
using DensityConversion = double (*)(int layer, double x, double y, double top, double value,
                                     double k, double thickness, double base);
double withLocalProperties(int layer, double value, Complex z, PlainConversion plain,
                           DensityConversion density) {
    double k = 0.0, h = 0.0, b = 0.0, n = 0.0;
    // The order here is k, thickness, base, porosity, whereas aqpropertiessp puts the base first.
    // As the arguments share one type, the compiler will not catch a swap.
    aqproperties(layer, z, k, h, b, n);
    if (isTrue(lfvqactive(layer))) return density(layer, z.real(), z.imag(), b + h, value, k, h, b);
    return plain(value, k, h, b);
}

// The head of a discharge potential and the transmissivity at a head, in the precision of the
// caller (the single-precision forms stay single throughout).
template <class Real>
Real headOfPhi(Real phi, Real k, Real thickness, Real base) {
    // Inverts aqphiofhead. The potential c at d = thickness separates the unconfined square root
    // from the confined straight line. With k = 1, thickness 10 and base 0, c is 50: phi = 50
    // gives sqrt(100) = 10, and phi = 100 gives 150 / 10 = 15.
    if (phi <= Real(0)) return base;
    const Real c = Real(0.5) * k * thickness * thickness;
    // Guards the divisions below against a zero conductivity or thickness. Written as a negated
    // comparison, it also catches a NaN.
    if (!(c > Real(0))) return base;
    if (phi <= c) return std::sqrt(Real(2) * phi / k) + base;
    return (phi + c) / (k * thickness) + base;
}

// Only the wetted part of the layer conducts. With k = 2, thickness 10 and base 0, a head of 4
// gives 8, a head of 15 gives the full 20, and a head at or below the base gives 0.
template <class Real>
Real transmissivityOfHead(Real head, Real k, Real thickness, Real base) {
    const Real d = head - base;
    if (d > thickness) return k * thickness;
    if (d > Real(0)) return k * d;
    return Real(0);
}

// Stores the layer's defaults and forgets the local data.
void clearLocalData() {
    // Setting the counts to 0 is what hides the old points; their kind, layer, value and location
    // stay in the slots until aqaddpoint overwrites them. Entry and label are reset here, and
    // aqaddpoint does not set the label.
    QvAq.entryCount = 0;
    QvAq.pointCount = 0;
    QvAq.kindCount.fill(0);
    for (AquiferEntry& e : QvAq.entries) e = AquiferEntry{};
    for (AquiferPoint& p : QvAq.points) {
        p.entry = 1;
        p.label.blank();
    }
    for (auto& perLayer : QvAq.kindList) {
        for (auto& list : perLayer) list.clear();
    }
    // The layer bases are left alone here; aqreset derives them afterwards from the thicknesses
    // set in these loops.
    for (int l = 1; l <= kMaxLayers; ++l) {
        const auto i = static_cast<std::size_t>(l);
        QvAq.k[i] = kDefaultK;
        QvAq.thickness[i] = kDefaultThickness;
        QvAq.porosity[i] = kDefaultPorosity;
    }
    for (int b = 1; b <= kMaxBoundaries; ++b) {
        QvAq.bedThickness[static_cast<std::size_t>(b)] = kDefaultBedThickness;
    }
}

}  // namespace

// --- Head and potential -------------------------------------------------------------------------

double aqphiofhead(double head, double k, double thickness, double base) {
    // The two wet branches meet at d = thickness. With k = 1 and thickness 10 both give 50 there,
    // and d = 15 gives 150 - 50 = 100.
    const double d = head - base;
    if (d <= 0.0) return 0.0;
    if (d <= thickness) return 0.5 * k * d * d;
    return k * thickness * d - 0.5 * k * thickness * thickness;
}

double aqheadofphi(double phi, double k, double thickness, double base) {
    return headOfPhi(phi, k, thickness, base);
}

// Takes the base before the thickness, the reverse of aqheadofphi, and swaps them for headOfPhi.
// Both are floats, so a caller mixing up the two orders gets no compile error.
float aqheadofphisp(float phi, float k, float base, float thickness) {
    return headOfPhi(phi, k, thickness, base);
}

double aqphifromhead(int layer, double head, Complex z) {
    return withLocalProperties(layer, head, z, aqphiofhead, vqphifromhead);
}

// Only the arguments and the result are single precision; the property lookup and the conversion
// run in double.
float aqphifromheadsp(int layer, float head, ComplexF z) {
    return static_cast<float>(aqphifromhead(layer, static_cast<double>(head), Complex(z)));
}

double aqheadfromphi(int layer, double phi, Complex z) {
    return withLocalProperties(layer, phi, z, aqheadofphi, vqheadfromphi);
}

float aqheadfromphisp(int layer, float phi, ComplexF z) {
    return static_cast<float>(aqheadfromphi(layer, static_cast<double>(phi), Complex(z)));
}

// --- Properties at a point ----------------------------------------------------------------------

int aqzoneentry(int layer, Complex z) {
    // Looks at every entry of the layer, because nested polygons can contain the same point and
    // the smallest must win whatever the order they were added in. Entry numbers start at 1, which
    // leaves 0 free to mean none.
    int chosen = 0;
    double chosenArea = 0.0;
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        if (entryOf(e).layer != layer || !isTrue(lfaqinentry(z, e))) continue;
        const double area = polygonArea(e);
        if (chosen == 0 || area < chosenArea) {
            chosen = e;
            chosenArea = area;
        }
    }
    return chosen;
}

void aqproperties(int layer, Complex z, double& k, double& thickness, double& base,
                  double& porosity) {
    // All four values come from the same entry. They are its stored effective values, not its
    // points, so an entry just made by aqaddpolygon gives zeros here until those values are filled
    // in.
    if (const int e = aqzoneentry(layer, z); e > 0) {
        const AquiferEntry& entry = entryOf(e);
        k = entry.k;
        thickness = entry.thickness;
        base = entry.base;
        porosity = entry.porosity;
        return;
    }
    k = layerValue(QvAq.k, layer);
    thickness = layerValue(QvAq.thickness, layer);
    base = layerValue(QvAq.base, layer);
    porosity = layerValue(QvAq.porosity, layer);
}

void aqpropertiessp(int layer, ComplexF z, float& base, float& k, float& thickness,
                    float& porosity) {
    double kd = 0.0, hd = 0.0, bd = 0.0, nd = 0.0;
    aqproperties(layer, Complex(z), kd, hd, bd, nd);
    base = static_cast<float>(bd);
    k = static_cast<float>(kd);
    thickness = static_cast<float>(hd);
    porosity = static_cast<float>(nd);
}

double aqpermeability(int layer, Complex z) {
    return pointProperty(kPointConductivity, layer, z);
}

double aqthickness(int layer, Complex z) {
    return pointProperty(kPointThickness, layer, z);
}

double aqbase(int layer, Complex z) {
    return pointProperty(kPointBase, layer, z);
}

double aqporosity(int layer, Complex z) {
    return pointProperty(kPointPorosity, layer, z);
}

float aqpermeabilitysp(int layer, ComplexF z) {
    return static_cast<float>(aqpermeability(layer, Complex(z)));
}

float aqbasesp(int layer, ComplexF z) {
    return static_cast<float>(aqbase(layer, Complex(z)));
}

float aqbase2sp(int layer, ComplexF z) {
    return aqbasesp(layer, z);
}

double aqlayerthickness(int n, Complex z) {
    if (n >= 1) return aqthickness(n, z);
    // A negative n names the layer under the bed, so -2 is the bed between layers 1 and 2. With
    // the base of layer 1 at 0 and layer 2 from -11 to -1, the result is 0 - (-11 + 10) = 1.
    const int m = -n;
    if (m == 1) return 1.0;
    double k = 0.0, h = 0.0, b = 0.0, porosity = 0.0;
    aqproperties(m, z, k, h, b, porosity);
    return aqbase(m - 1, z) - (b + h);
}

float aqlayerthicknesssp(int n, ComplexF z) {
    return static_cast<float>(aqlayerthickness(n, Complex(z)));
}

float aqporositysp(int n, ComplexF z) {
    if (n > 0) return static_cast<float>(aqporosity(n, Complex(z)));
    float porosity = 0.0f;
    // The boundary number is passed on with its sign. The first family to give a nonzero porosity
    // wins and later ones are not asked; 0 means no answer, and if it stays 0 the common boundary
    // porosity is used.
    forEachFamily(orders::kBoundaryPorosity, [&](const FamilyEntry& f) {
        if (porosity == 0.0f && f.boundary.porosity.present()) porosity = f.boundary.porosity(n, z);
    });
    if (porosity != 0.0f) return porosity;
    return static_cast<float>(QvAq.boundaryPorosity);
}

double aqtransmissivity(int layer, double head, Complex z) {
    double k = 0.0, h = 0.0, b = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, h, b, porosity);
    return aqtransmissivityofhead(head, k, h, b);
}

float aqtransmissivitysp(int layer, float head, ComplexF z) {
    return static_cast<float>(aqtransmissivity(layer, static_cast<double>(head), Complex(z)));
}

double aqtransmissivityofhead(double head, double k, double thickness, double base) {
    return transmissivityOfHead(head, k, thickness, base);
}

float aqtransmissivityofheadsp(float head, float k, float thickness, float base) {
    return transmissivityOfHead(head, k, thickness, base);
}

double aqtop(int layer, Complex z) {
    double k = 0.0, h = 0.0, b = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, h, b, porosity);
    return b + h;
}

float aqtopsp(int layer, ComplexF z) {
    return static_cast<float>(aqtop(layer, Complex(z)));
}

float aqsatthicknesssp(int layer, ComplexF z) {
    float base = 0.0f;
    float thickness = 0.0f;
    saturatedThickness(layer, z, base, thickness);
    return thickness;
}

float aqsurfacesp(int layer, ComplexF z) {
    float base = 0.0f;
    float thickness = 0.0f;
    saturatedThickness(layer, z, base, thickness);
    return base + thickness;
}

int aqfindlayer(float x, float y, float z) {
    if (x == findLayerCache.x && y == findLayerCache.y && z == findLayerCache.z &&
        bngeneration() == findLayerCache.polygons && aquiferData == findLayerCache.data) {
        return findLayerCache.layer;
    }
    int code = 0;
    // Goes from the top layer down and stops at the first base at or below z, which relies on the
    // bases descending with the layer number. With layer 1 from 0 to 10 and layer 2 from -11 to
    // -1, z = 5 gives 1, z = -0.5 gives 1 - 2 = -1, z = 12 gives 0 and z = -5 gives 2.
    for (int l = 1; l <= QvAq.layers; ++l) {
        float b = 0.0f, k = 0.0f, h = 0.0f, porosity = 0.0f;
        aqpropertiessp(l, ComplexF(x, y), b, k, h, porosity);
        if (z >= b) {
            code = z > b + h ? 1 - l : l;
            break;
        }
    }
    findLayerCache = {x, y, z, bngeneration(), aquiferData, code};
    return code;
}

double aqboundaryporosity() {
    return QvAq.boundaryPorosity;
}

float aqzerosp(float) {
    return 0.0f;
}

float aqzero2sp(float) {
    return 0.0f;
}

// --- Counts and checks --------------------------------------------------------------------------

int aqnlayers() {
    return QvAq.layers;
}

int aqnboundaries() {
    return QvAq.layers - 1;
}

int aqmaxlayers() {
    return kMaxLayers;
}

namespace {

// The layers in use grow to n, with a note that names the layers added: the solve refuses each
// until it has its properties and its reference point, and none of the menus whose LAYER adds
// one asks first (the main menu's LAYER asks, and the note follows its answer).
void addLayers(int n) {
    // The layer count never shrinks here, so checking a lower layer number changes nothing and
    // prints no note.
    if (n <= QvAq.layers) return;
    // Must be taken before the count changes. Growing from 1 to 3 gives first = 2 and the plural
    // note for layers 2 to 3; growing from 1 to 2 gives the singular one.
    const int first = QvAq.layers + 1;
    QvAq.layers = n;
    mnmodeledited();
    if (first == n) {
        luwrite(kOutput, {"LAYER " + format::integer(n, 2) +
                              " IS ADDED TO THE MODEL; SOLVE NEEDS ITS PROPERTIES AND ITS",
                          "REFERENCE POINT, GIVEN IN THE AQUIFER AND REFERENCE MODULES"});
    } else {
        luwrite(kOutput,
                {"LAYERS " + format::integer(first, 2) + " TO " + format::integer(n, 2) +
                     " ARE ADDED TO THE MODEL; SOLVE NEEDS THE PROPERTIES AND",
                 "THE REFERENCE POINT OF EACH, GIVEN IN THE AQUIFER AND REFERENCE MODULES"});
    }
}

}  // namespace

int aqchecklayer(int n) {
    int checked = n;
    if (n < 1) {
        luwrite(kErrors, {"+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"});
        checked = 1;
    } else if (n > kMaxLayers) {
        luwrite(kErrors, {"+++LAYER NUMBER MUST BE LESS THAN " + format::integer(kMaxLayers + 1, 2),
                          ": IT IS SET TO " + format::integer(kMaxLayers, 2) + " NOW+++"});
        checked = kMaxLayers;
    }
    // Uses the clamped number, so a request above the maximum brings all layers up to kMaxLayers
    // into use.
    addLayers(checked);
    return checked;
}

int aqcheckboundary(int n) {
    if (n <= 0) {
        luwrite(kErrors, {"+++seperating boundary number must be greater than 1; it is set to 1 "
                          "now+++"});
        return 1;
    }
    if (n > kMaxBoundaries) {
        luwrite(kErrors, {"+++seperating boundary number must be less than " +
                          format::integer(kMaxBoundaries + 1, 3) + "  ;it is set to " +
                          format::integer(kMaxBoundaries, 3) + " now+++"});
        return kMaxBoundaries;
    }
    // Boundary n lies between layers n and n + 1, so both must exist: boundary 2 needs three
    // layers. The clamped returns above leave the layer count as it is.
    addLayers(n + 1);
    return n;
}

int aqchecklayeronly(int n) {
    if (n < 1) {
        luwrite(kErrors, {"+++layer number must be greater than 1; it is set to 1now+++"});
        return 1;
    }
    if (n > kMaxLayers) {
        luwrite(kErrors, {"+++layer number must be less than " + format::integer(kMaxLayers, 3) +
                          "; it is set to " + format::integer(kMaxLayers, 3) + " now+++"});
        return kMaxLayers;
    }
    return n;
}

Logical lfaqdefined(int layer) {
    return validLayer(layer) ? QvAq.defined[static_cast<std::size_t>(layer)] : kFalse;
}

Logical lfaqnocontours() {
    return toLogical(QvAq.contourCount == 0);
}

// Returns the first match, so if a polygon serves several entries, only the lowest entry number is
// found.
int aqfindentry(int polygon) {
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        if (entryOf(e).polygon == polygon) return e;
    }
    return 0;
}

// --- Dispatcher hooks ---------------------------------------------------------------------------

void aqreset() {
    QvAq.layers = 1;
    QvAq.nodeTolerance = kDefaultNodeTolerance;
    QvAq.currentPolygon = 0;
    clearLocalData();
    QvAq.defined.fill(kFalse);
    QvAq.base[1] = 0.0;
    // Must follow clearLocalData and the assignment of base[1], because each lower base is
    // computed from the default thicknesses and beds. With those defaults the bases become 0, -11,
    // -22 and so on.
    aqderivebases();
    // A new model starts without the old one's polygons, system base and measured heads.
    QvAq.contourCount = 0;
    QvAq.systemBase = 0.0;
    QvAq.systemBaseSet = kFalse;
    aqmhreset();
    QvAq.sync = kTrue;
    aqdatachanged();
    mninvalidate();
}

void aqclear() {
    clearLocalData();
    QvAq.sync = kTrue;
    aqdatachanged();
    mninvalidate();
}

// Visits every slot, not just those in use, and tests each constant before zeroing it. The
// remembered answers do not depend on these constants, so aqdatachanged is not needed.
bool aqresetstrengths() {
    bool cleared = false;
    for (AquiferEntry& e : QvAq.entries) {
        cleared = cleared || e.constant != 0.0;
        e.constant = 0.0;
    }
    return cleared;
}

void aqderivebases() {
    // Has to run upward from layer 2, since each base uses the one just computed above it. The
    // step down is the bed above the layer plus the layer's own thickness. Layer 1's base is the
    // fixed starting point.
    for (int i = 2; i <= kMaxLayers; ++i) {
        const auto l = static_cast<std::size_t>(i);
        QvAq.base[l] = QvAq.base[l - 1] - (QvAq.thickness[l] + QvAq.bedThickness[l - 1]);
    }
}

std::int32_t aqgetsync() {
    return QvAq.sync;
}

void aqsetsync(Logical flag) {
    QvAq.sync = flag;
}

// Counts the same sides that aqtrsend hands over, one per polygon side of each entry in use; keep
// the two loops in step.
int aqcountsides() {
    int sides = 0;
    for (int e = 1; e <= QvAq.entryCount; ++e) sides += bnnsides(entryOf(e).polygon);
    return sides;
}

void aqtrsend(int& n, const TraceLineArrays& arrays) {
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        const AquiferEntry& entry = entryOf(e);
        const int sides = bnnsides(entry.polygon);
        for (int j = 1; j <= sides; ++j) {
            const ComplexF z1(bnnode(j, entry.polygon));
            // For the last side, j + 1 is one past the node count, and bnnode is relied on to wrap
            // to the first node and close the outline.
            const ComplexF z2(bnnode(j + 1, entry.polygon));
            traddline(n, arrays, z1, z2, kTracePermeable, entry.layer, 0.0f, 0.0f);
        }
    }
}

// --- Front-end entries --------------------------------------------------------------------------

const InputBound& aqpropertybound(int kind) {
    switch (kind) {
        case kPointConductivity:
            return kConductivityBound;
        case kPointThickness:
            return kThicknessBound;
        case kPointBase:
            return kElevationBound;
        default:
            return kPorosityBound;
    }
}

void aqputlayer(int layer, double base, double k, double thickness, double porosity,
                Logical defined) {
    // The values are checked before aqchecklayer runs, so a refused call neither stores anything
    // nor brings new layers into use.
    if (!BoundsCheck()
             .value(kElevationBound, base)
             .value(kConductivityBound, k)
             .value(kThicknessBound, thickness)
             .value(kPorosityBound, porosity)
             .passed()) {
        return;
    }
    // The number returned may differ from the one passed in: layer 0 is reported and the values
    // then go to layer 1.
    const auto l = static_cast<std::size_t>(aqchecklayer(layer));
    QvAq.base[l] = base;
    QvAq.k[l] = k;
    QvAq.thickness[l] = thickness;
    QvAq.porosity[l] = porosity;
    QvAq.defined[l] = defined;
    aqdatachanged();
    mnmodeledited();
}

void aqgetlayer(int layer, double& base, double& k, double& thickness, double& porosity,
                Logical& defined) {
    // For an invalid layer the output arguments keep whatever the caller had in them, so set them
    // beforehand.
    if (!validLayer(layer)) return;
    const auto l = static_cast<std::size_t>(layer);
    base = QvAq.base[l];
    k = QvAq.k[l];
    thickness = QvAq.thickness[l];
    porosity = QvAq.porosity[l];
    defined = QvAq.defined[l];
}

float aqgetk(int layer) {
    return static_cast<float>(layerValue(QvAq.k, layer));
}

float aqgetthickness(int layer) {
    return static_cast<float>(layerValue(QvAq.thickness, layer));
}

float aqgetbase(int layer) {
    return static_cast<float>(layerValue(QvAq.base, layer));
}

float aqgetporosity(int layer) {
    return static_cast<float>(layerValue(QvAq.porosity, layer));
}

int aqaddpolygon(int layer, int polygon) {
    // Returns 0 when the table is full, which no real entry uses, so callers can test for it.
    if (QvAq.entryCount >= kMaxAquiferEntries) return 0;
    const int e = ++QvAq.entryCount;
    AquiferEntry& entry = QvAq.entries[static_cast<std::size_t>(e)];
    // Clears whatever the slot held before, including its constant, nesting data and point list.
    entry = AquiferEntry{};
    entry.layer = layer;
    entry.polygon = polygon;
    aqdatachanged();
    mnmodeledited();
    return e;
}

void aqaddpoint(int kind, int layer, int entry, double value, Complex location) {
    if (QvAq.pointCount >= kMaxAquiferPoints) return;
    // Checked before the count grows, so a refused point takes no slot. A full table is refused
    // without a message.
    if (!BoundsCheck().point(location).value(aqpropertybound(kind), value).passed()) return;
    const int i = ++QvAq.pointCount;
    AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
    p.location = location;
    p.value = value;
    p.layer = layer;
    p.kind = kind;
    p.entry = entry;
    // Files the point by its stored kind and layer, so both must be set first. Until it is filed,
    // pointProperty does not see it.
    aqfilepoint(i);
    aqdatachanged();
    mnmodeledited();
}

// Returns a reference into QvAq, so writing through it changes the layer at once. The caller must
// then call aqdatachanged, because the layer found by aqfindlayer depends on base and thickness.
PerLayer<double>& aqlayervalues(int kind) {
    return QvAq.*kLayerFields[kindIndex(kind)];
}

double& aqentryvalue(AquiferEntry& entry, int kind) {
    return entry.*kEntryFields[kindIndex(kind)];
}

void aqfilepoint(int i) {
    const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
    if (p.kind < 1 || p.kind > kAquiferPointKinds || !validLayer(p.layer)) return;
    // Call this once per stored point: a second call counts and lists it again. The lists keep the
    // order of filing, which decides ties in pointProperty.
    ++QvAq.kindCount[static_cast<std::size_t>(p.kind)];
    QvAq.kindList[static_cast<std::size_t>(p.kind)][static_cast<std::size_t>(p.layer)].push_back(i);
}

void aqgetpoint(int& kind, int& layer, int& polygon, int i, double& value, Complex& location) {
    if (i < 1 || i > QvAq.pointCount) return;
    const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
    kind = p.kind;
    // The kind is already written at this stage, so for a kind out of range the caller receives it
    // while the other outputs stay unchanged.
    if (kind < 1 || kind > kAquiferPointKinds) return;
    layer = p.layer;
    polygon = aqpointpolygon(i);
    value = p.value;
    location = p.location;
}

int aqnpoints() {
    return QvAq.pointCount;
}

Complex aqpointxy(int i) {
    if (i < 1 || i > QvAq.pointCount) return {};
    return QvAq.points[static_cast<std::size_t>(i)].location;
}

int aqpointlayer(int i) {
    if (i < 1 || i > QvAq.pointCount) return 0;
    return QvAq.points[static_cast<std::size_t>(i)].layer;
}

int aqpointpolygon(int i) {
    if (i < 1 || i > QvAq.pointCount) return 0;
    const int e = QvAq.points[static_cast<std::size_t>(i)].entry;
    if (e < 1 || e > kMaxAquiferEntries) return 0;
    return entryOf(e).polygon;
}

int aqmaxpoints() {
    return kMaxAquiferPoints;
}

int aqmaxpolygons() {
    return kMaxAquiferEntries;
}

void aqdatachanged() {
    // Advancing the number retires the answers of the other threads, whose caches cannot be
    // reached from here; the two resets clear only the calling thread's own. Polygon changes do
    // not need this call, as bngeneration is compared separately.
    ++aquiferData;
    inEntryCache = InEntryCache{};
    findLayerCache = FindLayerCache{};
}

}  // namespace zyfon
