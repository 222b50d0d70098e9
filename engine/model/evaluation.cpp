#include "engine/model/evaluation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/grid.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/density_queries.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/registry.h"
#include "engine/model/superblock.h"
#include "engine/model/zone_points.h"
#include "engine/numerics/polygon_shape.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {
namespace {

// Counted from every thread that evaluates (grids and equation rows evaluate in parallel).
std::atomic<std::int32_t> evaluationCount{0};

// The hooks a sum of Omega or W reads.
struct Quantity {
    PointHook PointHooks::*layerPart;
    PointHook PointHooks::*directPart;
    BoxPointHook PointHooks::*boxPart;
};
constexpr Quantity kPotential{&PointHooks::potentialLayer, &PointHooks::potentialDirect,
                              &PointHooks::potentialBox};
constexpr Quantity kDischarge{&PointHooks::dischargeLayer, &PointHooks::dischargeDirect,
                              &PointHooks::dischargeBox};

// Adds the terms to total in their order and precision (registry.h, PointTerm).
template <std::size_t N>
Complex sumTerms(const std::array<PointTerm, N>& terms, const Quantity& quantity, int box,
                 int layer, Complex z, Complex total) {
    const ComplexF zs(z);
    ComplexF single{};
    bool pending = false;
    for (const PointTerm& term : terms) {
        const FamilyEntry* f = family(term.family);
        if (f == nullptr) continue;
        const bool singleSum = term.summation == Summation::kSingle;
        if (!singleSum && pending) {
            total += Complex(single);
            single = {};
            pending = false;
        }
        if (term.part == PointPart::kBox) {
            const BoxPointHook& hook = f->point.*quantity.boxPart;
            if (!hook.present()) continue;
            if (singleSum) {
                single += inSingle(hook, box, layer, zs);
                pending = true;
            } else {
                total += inDouble(hook, box, layer, z, zs);
            }
            continue;
        }
        const PointHook& hook =
            f->point.*(term.part == PointPart::kLayer ? quantity.layerPart : quantity.directPart);
        if (!hook.present()) continue;
        if (singleSum) {
            single += inSingle(hook, layer, zs);
            pending = true;
        } else {
            total += inDouble(hook, layer, z, zs);
        }
    }
    if (pending) total += Complex(single);
    return total;
}

template <std::size_t N>
double sumLeakage(const std::array<PointTerm, N>& terms, int layer, int boundary, Complex z,
                  double& value, double total) {
    const ComplexF zs(z);
    float single = 0.0f;
    bool pending = false;
    for (const PointTerm& term : terms) {
        const FamilyEntry* f = family(term.family);
        if (f == nullptr) continue;
        const LeakageHook& hook =
            term.part == PointPart::kLeakage ? f->point.leakage : f->point.leakageHeadDependent;
        if (term.summation == Summation::kSingle) {
            if (!hook.present()) continue;
            single += inSingle(hook, layer, boundary, zs, value);
            pending = true;
            continue;
        }
        if (pending) {
            total += static_cast<double>(single);
            single = 0.0f;
            pending = false;
        }
        if (hook.present()) total += inDouble(hook, layer, boundary, z, zs, value);
    }
    if (pending) total += static_cast<double>(single);
    return total;
}

// The aquitard family's quantity of the boundary, 0 when no family gives one.
template <class R, class... A, class... Args>
R boundaryValue(Hook<R (*)(A...)> BoundaryHooks::*slot, Args... args) {
    R value{};
    forEachFamily(orders::kBoundary, [&](const FamilyEntry& f) {
        const auto& hook = f.boundary.*slot;
        if (hook.present()) value = hook(args...);
    });
    return value;
}

// A sample of mnndischarge's integrand: the normal discharge times the segment length, and the
// discharge's magnitude times it (the flow if all of it crossed the segment), the scale against
// which single precision rounds the first.
struct FlowSample {
    double normal = 0.0;
    double magnitude = 0.0;
};

FlowSample flowSample(Complex w, Complex d) {
    return {-(w * d).imag(), std::abs(w) * std::abs(d)};
}

FlowSample crossingFlow(int layer, Complex z, Complex d) {
    return flowSample(Complex(mndischargesp(layer, ComplexF(z))), d);
}

// The integrand at an end point z of the segment, which the segment leaves along u. Off the
// zones' sides and nodes it is taken at z. On a side or node the discharge at z mixes the two
// sides: it is taken at the first point of the path from z along u (a billionth of the side
// beyond a side, twice the node tolerance beyond a node), the limit from the segment's own side.
// Where the segment runs along a side of a zone that point lies on the side too, and the
// discharge there is its limit from the zone: the integrand, its normal part, is the same from
// both sides.
FlowSample endFlow(int layer, Complex z, Complex d, Complex u) {
    const ZoneApproach a = aqzoneapproach(layer, z);
    if (a.where == ZoneApproach::Where::kPlain) return crossingFlow(layer, z, d);
    const Complex p = a.from + a.reach * u;
    const std::optional<Complex> limit = mnzonedischarge(layer, p);
    return flowSample(limit ? *limit : mndischarge(layer, p), d);
}

// Whether the disk of `radius` about c reaches the band between the segment a -> a + d and the
// segment moved by `shift` (a multiple of i d), on which mnndischarge's interior samples lie.
bool reachesBand(Complex c, double radius, Complex a, Complex d, Complex shift) {
    const Complex w = (c - a) / d;
    const double across = (shift / d).imag();
    if (w.real() >= 0.0 && w.real() <= 1.0 && w.imag() >= std::min(0.0, across) &&
        w.imag() <= std::max(0.0, across)) {
        return true;
    }
    const std::array<Complex, 4> corners{a, a + d, a + d + shift, a + shift};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        if (segmentdistance(c, corners[k], corners[(k + 1) % corners.size()]) < radius) return true;
    }
    return false;
}

// The trapezoid sums of mnndischarge: of the normal discharge, of its absolute value and of the
// discharge's magnitude.
struct FlowSums {
    double normal = 0.0;
    double absolute = 0.0;
    double magnitude = 0.0;
    void add(const FlowSample& f, double weight) {
        normal += weight * f.normal;
        absolute += weight * std::abs(f.normal);
        magnitude += weight * f.magnitude;
    }
};

// A sample that is no finite number (at the tip of a wall, or where a refused solve left strengths
// that are none) ends the integration at once: no number of halvings makes the sum finite.
bool undefinedFlow(const FlowSample& f, Complex z, float& error) {
    if (std::isfinite(f.normal)) return false;
    luwrite(kErrors, {"+++DISCHARGE NOT FINITE AT" + format::e13(z.real()) + format::e13(z.imag()) +
                      "; NO FLOW+++"});
    error = std::numeric_limits<float>::quiet_NaN();
    return true;
}

// Omega or W at z: the per-layer part and the direct terms, or with superblocks on the terms of
// the point's box; where that box's series does not hold (near the window, within the reach of
// the outside series) or the boxes stored belong to another layout, the direct terms again.
template <std::size_t D, std::size_t B>
Complex superpose(const std::array<PointTerm, D>& direct, const std::array<PointTerm, B>& boxed,
                  const Quantity& quantity, Complex (*layerPart)(int, Complex), int layer,
                  Complex z) {
    if (!validLayer(layer)) return {};
    if (isTrue(lfsbactive()) && !isTrue(lfsbliststale())) {
        const ComplexF zs(z);
        const int box = sbfindbox(zs);
        if (isTrue(lfsbseriesholds(box, layer, zs))) {
            return sumTerms(boxed, quantity, box, layer, z, {});
        }
    }
    return sumTerms(direct, quantity, 0, layer, z, layerPart(layer, z));
}

// value(z) as a limit from the zone of z: at the path's point on a side, extrapolated linearly
// from its two points at a node.
template <class Value>
auto zoneLimit(int layer, Complex z, Value value) -> decltype(value(z)) {
    const ZoneApproach a = aqzoneapproach(layer, z);
    const Complex first = a.from + a.reach * a.direction;
    switch (a.where) {
        case ZoneApproach::Where::kSide:
            return value(first);
        case ZoneApproach::Where::kNode: {
            const auto near = value(first);
            return near + (near - value(a.from + 2.0 * a.reach * a.direction));
        }
        case ZoneApproach::Where::kPlain:
            break;
    }
    return value(z);
}

// A discharge that changes by more than this fraction of its size between the path's two points
// has no limit at the node.
constexpr double kLimitChange = 1e-3;
// Its size near the node: the largest of the two and of the discharge this many path steps out,
// where a singular term at the node has faded against the flow around it.
constexpr double kNodeSurroundings = 1e4;

}  // namespace

Complex mnpotential(int layer, Complex z) {
    mncountevaluation();
    return superpose(orders::kPotentialDirect, orders::kPotentialBoxed, kPotential,
                     mnpotentiallayer, layer, z);
}

ComplexF mnpotentialsp(int layer, ComplexF z) {
    return ComplexF(mnpotential(layer, Complex(z)));
}

double mnphi(int layer, Complex z) {
    return mnpotential(layer, z).real();
}

float mnphisp(int layer, ComplexF z) {
    return mnpotentialsp(layer, z).real();
}

float mnpsisp(int layer, ComplexF z) {
    return mnpotentialsp(layer, z).imag();
}

Complex mndischarge(int layer, Complex z) {
    return superpose(orders::kDischargeDirect, orders::kDischargeBoxed, kDischarge,
                     mndischargelayer, layer, z);
}

ComplexF mndischargesp(int layer, ComplexF z) {
    return ComplexF(mndischarge(layer, Complex(z)));
}

Complex mnpotentiallayer(int layer, Complex z) {
    if (!validLayer(layer)) return {};
    return sumTerms(orders::kPotentialLayer, kPotential, 0, layer, z, {});
}

ComplexF mnpotentiallayersp(int layer, ComplexF z) {
    return ComplexF(mnpotentiallayer(layer, Complex(z)));
}

Complex mndischargelayer(int layer, Complex z) {
    if (!validLayer(layer)) return {};
    return sumTerms(orders::kDischargeLayer, kDischarge, 0, layer, z, {});
}

double mnhead(int layer, Complex z) {
    const double phi = mnpotential(layer, z).real();
    double head = 0.0;
    if (isTrue(lfvqactive(layer))) {
        head = mnheadatz(layer, z, aqtop(layer, z));
    } else {
        head = aqheadfromphi(layer, phi, z);
    }
    return head + mnheadcorrection(layer, z);
}

float mnheadsp(int layer, ComplexF z) {
    return static_cast<float>(mnhead(layer, Complex(z)));
}

Complex mnzonepotential(int layer, Complex z) {
    return zoneLimit(layer, z, [&](Complex at) { return mnpotential(layer, at); });
}

ComplexF mnzonepotentialsp(int layer, ComplexF z) {
    return ComplexF(mnzonepotential(layer, Complex(z)));
}

double mnzonehead(int layer, Complex z) {
    return zoneLimit(layer, z, [&](Complex at) { return mnhead(layer, at); });
}

float mnzoneheadsp(int layer, ComplexF z) {
    return static_cast<float>(mnzonehead(layer, Complex(z)));
}

std::optional<Complex> mnzonedischarge(int layer, Complex z) {
    const ZoneApproach a = aqzoneapproach(layer, z);
    const auto along = [&](double steps) {
        return mndischarge(layer, a.from + steps * a.reach * a.direction);
    };
    switch (a.where) {
        case ZoneApproach::Where::kSide:
            return along(1.0);
        case ZoneApproach::Where::kNode: {
            const Complex near = along(1.0);
            const Complex far = along(2.0);
            const double size =
                std::max({std::abs(near), std::abs(far), std::abs(along(kNodeSurroundings))});
            if (!(std::abs(near - far) <= kLimitChange * size)) return std::nullopt;
            return near + (near - far);
        }
        case ZoneApproach::Where::kPlain:
            break;
    }
    return mndischarge(layer, z);
}

std::optional<ComplexF> mnzonedischargesp(int layer, ComplexF z) {
    const std::optional<Complex> w = mnzonedischarge(layer, Complex(z));
    if (!w) return std::nullopt;
    return ComplexF(*w);
}

float mnzonesurfacesp(int layer, ComplexF z) {
    const float head = mnzoneheadsp(layer, z);
    const float top = aqtopsp(layer, z);
    return head < top ? head : top;
}

double mnheadatz(int layer, Complex z, double elevation) {
    return vqheadatelevation(layer, z, elevation, mnpotential(layer, z).real());
}

double mnsurface(int layer, Complex z) {
    const double head = mnhead(layer, z);
    const double top = aqtop(layer, z);
    return head > top ? top : head;
}

float mnsurfacesp(int layer, ComplexF z) {
    const float head = mnheadsp(layer, z);
    const float top = aqtopsp(layer, z);
    return head > top ? top : head;
}

double mnheadcorrection(int layer, Complex z) {
    return aqmhcorrection(layer, z);
}

double mnheaduncorrected(int layer, Complex z) {
    return mnhead(layer, z) - mnheadcorrection(layer, z);
}

double mnleakagesum(int layer, int boundary, Complex z, double& value) {
    if (!validLayer(layer)) return 0.0;
    return sumLeakage(orders::kLeakageKnown, layer, boundary, z, value, 0.0);
}

float mnleakagesumsp(int layer, int boundary, ComplexF z, float value) {
    double passed = value;
    return static_cast<float>(mnleakagesum(layer, boundary, Complex(z), passed));
}

double mnleakage(int layer, int boundary, Complex z, double& value) {
    if (!validLayer(layer)) return 0.0;
    return sumLeakage(orders::kLeakageHeadDependent, layer, boundary, z, value,
                      mnleakagesum(layer, boundary, z, value));
}

float mnleakagesp(int layer, int boundary, ComplexF z, float value) {
    double passed = value;
    return static_cast<float>(mnleakage(layer, boundary, Complex(z), passed));
}

double mnleakageerror(int layer, int boundary, Complex z, double& value) {
    const bool upper = boundary == layer;
    double q = 0.0;
    if (const double r = mnrresistance(layer, boundary, z); r != 0.0) {
        const double fixed = mnfixedhead(layer, boundary, z);
        const double head = mnhead(layer, z);
        q = upper ? (head - fixed) / r : (fixed - head) / r;
    } else {
        const double leaky = mnlresistance(layer, boundary, z);
        if (leaky == 0.0) return 0.0;
        // A leaky boundary has a layer on its other side; where the model has none, no flow
        // crosses it.
        const int other = upper ? layer - 1 : layer + 1;
        if (validLayer(other) && other <= aqnlayers()) {
            q = upper ? (mnhead(layer, z) - mnhead(other, z)) / leaky
                      : (mnhead(other, z) - mnhead(layer, z)) / leaky;
        }
    }
    return mnleakage(layer, boundary, z, value) - q;
}

double mnrresistance(int layer, int boundary, Complex z) {
    return boundaryValue(&BoundaryHooks::resistivity, layer, boundary, z);
}

double mnlresistance(int layer, int boundary, Complex z) {
    return boundaryValue(&BoundaryHooks::leakyResistivity, layer, boundary, z);
}

double mnfixedhead(int layer, int boundary, Complex z) {
    return boundaryValue(&BoundaryHooks::fixedHead, layer, boundary, z);
}

double mnmresistance(int layer, int boundary, Complex z) {
    return boundaryValue(&BoundaryHooks::multiResistivity, layer, boundary, z, 0.0f);
}

double mnmhead(int layer, int boundary, Complex z) {
    return boundaryValue(&BoundaryHooks::multiHead, layer, boundary, z, 0.0f);
}

float mnrresistancesp(int layer, int boundary, ComplexF z, float value) {
    return boundaryValue(&BoundaryHooks::resistivitySp, layer, boundary, z, value);
}

float mnlresistancesp(int layer, int boundary, ComplexF z, float value) {
    return boundaryValue(&BoundaryHooks::leakyResistivitySp, layer, boundary, z, value);
}

float mnfixedheadsp(int layer, int boundary, ComplexF z, float value) {
    return boundaryValue(&BoundaryHooks::fixedHeadSp, layer, boundary, z, value);
}

float mnndischarge(int layer, ComplexF z1, ComplexF z2, float offset, float tolerance, float& error,
                   int passLimit) {
    const Complex a(z1);
    const Complex b(z2);
    const double tol = tolerance;
    const Complex d = b - a;
    const Complex shift = static_cast<double>(offset) * Complex(0.0, 1.0) * d;
    const Complex u = d == Complex(0.0, 0.0) ? d : d / std::abs(d);
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    FlowSums s;
    for (const auto& [z, along] : {std::pair{a, u}, std::pair{b, -u}}) {
        const FlowSample f = endFlow(layer, z, d, along);
        if (undefinedFlow(f, z, error)) return kNone;
        s.add(f, 0.5);
    }
    double q = s.normal;
    double err = 0.0;
    const int halvings = std::min(passLimit, kMaxFlowHalvings);
    int n = 2;
    int pass = 1;
    while (true) {
        const Complex h = d / static_cast<double>(n);
        ++pass;
        for (int k = 1; k <= n / 2; ++k) {
            const Complex z = a + h + shift + 2.0 * static_cast<double>(k - 1) * h;
            const FlowSample f = crossingFlow(layer, z, d);
            if (undefinedFlow(f, z, error)) return kNone;
            s.add(f, 1.0);
        }
        const double previous = q;
        q = s.normal / n;
        // The change against the flow of the absolute normal discharge, floored at what single
        // precision resolves of the discharge along the segment: across a wall the flow is about
        // none, and relative to it the rounding of the normal discharge would never settle.
        err = resolvedratio(std::abs(q - previous), s.absolute / n,
                            singleresolution(s.magnitude / n), tol);
        if (std::abs(q) <= 1e-50) break;
        if (err < tol && pass > 2) break;
        if (pass > halvings) break;
        n *= 2;
    }
    error = static_cast<float>(err);
    return static_cast<float>(q);
}

bool mnndischargetolerance(float tolerance, std::string_view name, std::string_view what) {
    if (tolerance >= kMinFlowTolerance) return true;
    luwrite(kErrors,
            {"+++" + std::string(name) + " MUST BE AT LEAST" + format::e13(kMinFlowTolerance) +
             "; NO " + std::string(what) + " COMPUTED+++"});
    return false;
}

int mnndischargepasses(int asked, std::string_view name) {
    const int kept = std::clamp(asked, 1, kMaxFlowHalvings);
    if (kept != asked) {
        luwrite(kErrors,
                {"+++" + std::string(name) + " MUST LIE BETWEEN 1 AND " +
                 std::to_string(kMaxFlowHalvings) + "; " + std::to_string(kept) + " IS USED+++"});
    }
    return kept;
}

std::vector<std::string> mnndischargenotes(int layer, ComplexF z1, ComplexF z2, float offset) {
    std::vector<std::string> notes;
    if (!mnzonedischargesp(layer, z1).has_value() || !mnzonedischargesp(layer, z2).has_value()) {
        notes.emplace_back(kNoDischargeLimitNote);
    }
    const Complex a(z1);
    const Complex d = Complex(z2) - a;
    if (d == Complex(0.0, 0.0)) return notes;
    const Complex shift = static_cast<double>(offset) * Complex(0.0, 1.0) * d;
    forEachFamily(orders::kWellBores, [&](const FamilyEntry& f) {
        if (!f.model.wellBores.present()) return;
        f.model.wellBores(layer, [&](const WellBore& well) {
            if (!reachesBand(well.centre, well.radius, a, d, shift)) return;
            notes.push_back("+++THE LINE PASSES WITHIN THE RADIUS OF " +
                            elementsite(well.family, well.number, well.label) + ",");
            notes.emplace_back("   WHERE THE FLUX IS NOT DEFINED+++");
        });
    });
    return notes;
}

std::int32_t mnevalcount() {
    return evaluationCount.load(std::memory_order_relaxed);
}

void mncountevaluation() {
    evaluationCount.fetch_add(1, std::memory_order_relaxed);
}

double mnpotentialdry(int, Complex) {
    return 0.0;
}

float mnpotentialdrysp(int, ComplexF) {
    return 0.0f;
}

// --- Grid value functions -----------------------------------------------------------------------

float mngridphi(ComplexF p) {
    return mnzonepotentialsp(mngetlayer(), p).real();
}

float mngridpsi(ComplexF p) {
    return mnzonepotentialsp(mngetlayer(), p).imag();
}

float mngridhead(ComplexF p) {
    const int layer = mngetlayer();
    return zoneLimit(layer, Complex(p), [&](Complex z) {
        if (isTrue(lfvqactive(layer))) {
            return static_cast<float>(mnheadatz(layer, z, mnevallevel(layer, p)) +
                                      mnheadcorrection(layer, z));
        }
        const auto phi = static_cast<float>(mnpotential(layer, z).real());
        return aqheadfromphisp(layer, phi, ComplexF(z)) +
               static_cast<float>(mnheadcorrection(layer, z));
    });
}

float mngridsurface(ComplexF p) {
    return mnzonesurfacesp(mngetlayer(), p);
}

float mngridbase(ComplexF p) {
    return aqbasesp(mngetlayer(), p);
}

float mngridleakage(ComplexF p) {
    return mnleakagesp(mngetlayer(), mnleaklayer(), p, 0.0f);
}

float mngriderleak(ComplexF p) {
    double value = 0.0;
    return static_cast<float>(mnleakageerror(mngetlayer(), mnleaklayer(), Complex(p), value));
}

float mngridrres(ComplexF p) {
    return mnrresistancesp(mngetlayer(), mnleaklayer(), p, 0.0f);
}

float mngridlres(ComplexF p) {
    return mnlresistancesp(mngetlayer(), mnleaklayer(), p, 0.0f);
}

float mngridfhead(ComplexF p) {
    return mnfixedheadsp(mngetlayer(), mnleaklayer(), p, 0.0f);
}

float mngridmres(ComplexF p) {
    return static_cast<float>(mnmresistance(mngetlayer(), mnleaklayer(), Complex(p)));
}

float mngridmfhead(ComplexF p) {
    return static_cast<float>(
        boundaryValue(&BoundaryHooks::multiHead, mngetlayer(), mnleaklayer(), Complex(p), 0.0f));
}

float mngridmhead(ComplexF p) {
    return static_cast<float>(mnheadcorrection(mngetlayer(), Complex(p)));
}

float mngriderhead(ComplexF p) {
    const int layer = mngetlayer();
    return static_cast<float>(
        zoneLimit(layer, Complex(p), [&](Complex z) { return mnheaduncorrected(layer, z); }));
}

float mngridfwhead(ComplexF p) {
    const int layer = mngetlayer();
    float level = 0.0f;
    Logical atTop = kFalse;
    Logical atBase = kFalse;
    const float elevation =
        isTrue(lfmnuserlevel(level, atTop, atBase)) ? mnevallevel(layer, p) : level;
    return static_cast<float>(
        zoneLimit(layer, Complex(p), [&](Complex z) { return mnheadatz(layer, z, elevation); }));
}

float mngriddensity(ComplexF p) {
    const int layer = mngetlayer();
    if (!isTrue(lfvqactive(layer))) return static_cast<float>(vqrefdensity(layer));
    float level = 0.0f;
    Logical atTop = kFalse;
    Logical atBase = kFalse;
    float elevation = 0.0f;
    if (!isTrue(lfmnuserlevel(level, atTop, atBase)) || isTrue(atTop)) {
        elevation = aqtopsp(layer, p);
    } else if (isTrue(atBase)) {
        elevation = aqbasesp(layer, p);
    } else {
        // The grid is filled on several threads: the flags are only ever set, and the elevation
        // is that of some node, whichever thread stores last.
        const float top = aqtopsp(layer, p);
        const float base = aqbasesp(layer, p);
        elevation = level;
        if (level > top) {
            elevation = top;
            std::atomic_ref<Logical>(Grid.LCLIPTOP).store(kTrue, std::memory_order_relaxed);
        } else if (level < base) {
            elevation = base;
            std::atomic_ref<Logical>(Grid.LCLIPBASE).store(kTrue, std::memory_order_relaxed);
        }
    }
    std::atomic_ref<float>(Grid.ZUSED).store(elevation, std::memory_order_relaxed);
    return static_cast<float>(vqdensity(layer, p.real(), p.imag(), elevation));
}

namespace {
// The specific discharge at the evaluation level.
std::array<double, 3> vqgriddischarge(ComplexF p) {
    const int layer = mngetlayer();
    std::array<double, 3> q{};
    vqdischarge3d(layer, p.real(), p.imag(), mnevallevel(layer, p), q[0], q[1], q[2]);
    return q;
}
}  // namespace

float mngridqx(ComplexF p) {
    return static_cast<float>(vqgriddischarge(p)[0]);
}

float mngridqy(ComplexF p) {
    return static_cast<float>(vqgriddischarge(p)[1]);
}

float mngridqz(ComplexF p) {
    return static_cast<float>(vqgriddischarge(p)[2]);
}

float mnevallevel(int layer, ComplexF p) {
    float level = 0.0f;
    Logical atTop = kFalse;
    Logical atBase = kFalse;
    if (!isTrue(lfmnuserlevel(level, atTop, atBase)) || isTrue(atTop)) return aqtopsp(layer, p);
    if (isTrue(atBase)) return aqbasesp(layer, p);
    const float top = aqtopsp(layer, p);
    if (level > top) return top;
    const float base = aqbasesp(layer, p);
    if (level < base) return base;
    return level;
}

}  // namespace zyfon
