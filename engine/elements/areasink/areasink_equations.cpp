/*
 * Turns the conditions of the head-dependent area sinks into equations for their strengths and
 * judges the result. areqcount makes one control point per element and, through arheadfactor,
 * stores the head to linearise about in arheadlast; areqknown and areqrow build the known terms
 * and coefficients from that head, and areqstore writes the solved strengths to arsigma. These
 * steps walk the elements through arForUnknowns, so rows and unknowns match only while that order
 * and the lists stay unchanged. araccuracy then measures the remaining mismatch and lets
 * arheadfactor take later heads from the potential.
 */
#include "engine/elements/areasink/areasink_equations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "engine/numerics/polygon_shape.h"
#include "engine/solver/condition_accuracy.h"
#include "engine/solver/equations.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// First control point and first unknown of this block, set by areqcount. areqrow uses them to find
// the row in which an element meets its own condition.
int arFirstCp = 0;
int arFirstUnknown = 0;

// Calls f(layer, side, element, kind) for each head-dependent element in the order of the rows,
// over layers first..last and the boundaries given; side is the boundary for leaky elements.
template <typename F>
void arForUnknowns(int firstLayer, int lastLayer, int firstBoundary, int lastBoundary, F f) {
    // The kind is the outermost loop, so all resistance elements of all layers come before the
    // first multi-resistance one, and leaky elements come last. Changing this nesting renumbers
    // the unknowns.
    for (const AreaSinkKind kind : {AreaSinkKind::kResistance, AreaSinkKind::kMultiResistance}) {
        for (int layer = std::max(firstLayer, 1);
             layer <= lastLayer && layer <= QvArRecord::kLayers; ++layer) {
            for (int side = 1; side <= 2; ++side) {
                const ArList list = arkindlist(kind, layer, side);
                for (int k = 1; k <= list.count; ++k) f(layer, side, list.at(k), kind);
            }
        }
    }
    for (int b = std::max(firstBoundary, 1); b <= lastBoundary && b <= QvArRecord::kBoundaries;
         ++b) {
        const ArList list = arkindlist(AreaSinkKind::kLeaky, b, b);
        for (int k = 1; k <= list.count; ++k) f(b, b, list.at(k), AreaSinkKind::kLeaky);
    }
}

// All head-dependent elements of the layers in use, in the order of the unknowns.
template <typename F>
void arForAll(int layers, F f) {
    // The last boundary is layers - 1, so a single layer yields no leaky elements.
    arForUnknowns(1, layers, 1, layers - 1, f);
}

// The resistance and head of a multi-resistance element at head h: RES2 and HD2 above its
// separating head (or when the comparison is undefined), else RES1 and HD1.
bool arUpperBranch(int i, float h) {
    // With a separating head of 10, h = 10 still takes the first pair and h = 10.1 the second. The
    // negation sends an undefined head to the second pair.
    return !(h <= QvAr.arsephead[i]);
}

// Within one equation this and arHeadAt must get the same h, or the resistance of one branch would
// be combined with the head of the other.
float arResistanceAt(int i, AreaSinkKind kind, float h) {
    if (kind == AreaSinkKind::kMultiResistance && arUpperBranch(i, h)) return QvAr.arres[i][1];
    return QvAr.arres[i][0];
}

float arHeadAt(int i, AreaSinkKind kind, float h) {
    if (kind == AreaSinkKind::kMultiResistance && arUpperBranch(i, h)) return QvAr.arhead[i][1];
    return QvAr.arhead[i][0];
}

// 1/F, or false after the message when F is 0 (no saturated thickness at the centre): the
// solution stops then.
bool arReciprocal(int layer, int i, AreaSinkKind kind, int side, double& value) {
    // Besides returning the factor, this call stores the head used in arheadlast, which the later
    // steps depend on.
    const float f = arheadfactor(layer, i, arkindnumber(kind), side);
    // Tested before the division, since a zero or undefined factor would spread through the whole
    // system. value is left untouched in that case.
    if (f == 0.0f || std::isnan(f)) {
        luwrite(kErrors, {"+++AREA-SINK NR" + format::integer(i, 5) + " IN LAYER" +
                          format::integer(layer, 2) + ": NO SATURATED THICKNESS; NO SOLUTION+++"});
        QvSo.lSolutError = kTrue;
        return false;
    }
    value = 1.0 / static_cast<double>(f);
    return true;
}

// The element's sign in a layer: +1 or -1 where it applies, 0 elsewhere.
int arSignIn(int i, int layer) {
    // The sign tells through which face the element acts: positive at the top of a layer, negative
    // at its base. A leaky element on boundary 2 is therefore +1 in layer 3 and -1 in layer 2.
    const QvArRecord& s = QvAr;
    if (arelementkind(i) == AreaSinkKind::kLeaky) {
        const int b = s.arside[i];
        if (layer == b + 1) return 1;
        if (layer == b) return -1;
        return 0;
    }
    if (layer != s.arlayer[i]) return 0;
    return s.arside[i] == 1 ? 1 : -1;
}

// Linearised head of layer L at z: g (Phi_known - Phi(hu)) + hu. With variable density on for
// the layer the potential of the head used is taken at the face whose head the condition compares
// (face 1 the top of the layer, 2 its base), so that the linearised head is the head there.
float arLinearisedHead(int layer, ComplexF z, double g, float hu, int face) {
    const float known = mnpotentiallayersp(layer, z).real();
    const auto phiUsed = static_cast<float>(vqphiatface(layer, Complex(z), face, hu));
    // g is the slope of head against potential, the reciprocal of arheadfactor, so this is the
    // tangent at hu. With g = 0.1, hu = 20 and a potential 5 above the one belonging to hu, the
    // result is 20.5; with equal potentials it is hu itself.
    return static_cast<float>(g * static_cast<double>(known - phiUsed) + static_cast<double>(hu));
}

float arDensityCorrection(int i) {
    return static_cast<float>(ardensitycorrection(i));
}

}  // namespace

double ardensitycorrection(int i) {
    const QvArRecord& s = QvAr;
    const Complex z(s.arzc[i]);
    // A leaky element compares the heads of two layers and takes the correction of the separating
    // layer; the others compare with a given head and need the element's thickness.
    if (arelementkind(i) == AreaSinkKind::kLeaky) return vqseparatingcorrection(s.arside[i], z);
    return vqresistancecorrection(s.arlayer[i], z, s.arside[i], static_cast<double>(s.arthick[i]));
}

float arheadfactor(int layer, int i, int kind, int side) {
    QvArRecord& s = QvAr;
    const bool leaky = arkindof(kind) == AreaSinkKind::kLeaky;
    // A leaky element keeps two heads, column 0 for the layer above the boundary and column 1 for
    // the one below; the other kinds use column 0 only.
    const auto column = static_cast<std::size_t>(leaky ? side - 1 : 0);
    // Switched on here and in araccuracy, and not switched off in these functions. Until then the
    // linearisation starts from a fixed head, as there may be no solution to take one from.
    if (soiteration() > 0) s.ariterate = kTrue;
    const ComplexF zc = s.arzc[i];
    // Starting head: the top of the layer for a leaky element, the first given head for the
    // others, also for multi-resistance elements.
    const float given = leaky ? aqtopsp(layer, zc) : s.arhead[i][0];
    const double phi = mnphi(layer, Complex(zc));
    const auto phis = static_cast<float>(phi);
    if (isTrue(lfvqactive(layer))) {
        // With density the head always comes from the potential, at the top or base of the
        // layer: for a leaky element side 1 is the base and 2 the top, for the others the reverse.
        // The potential then grows by kH per unit of head at any head: with a saturated thickness
        // below H the linearised head would miss the head at the element's face for good.
        const bool top = leaky ? side == 2 : side == 1;
        s.arheadlast[i][column] =
            static_cast<float>(vqheadatface(layer, Complex(zc), top ? 1 : 2, phi));
        return static_cast<float>(vqtransmissivity(layer, Complex(zc)));
    }
    float h = given;
    // A potential of zero or less is not turned into a head; the starting head stays in use, so
    // the factor is still evaluated at a definite head.
    if (isTrue(s.ariterate) && phis > 0.0f) h = aqheadfromphisp(layer, phis, zc);
    s.arheadlast[i][column] = h;
    return aqtransmissivitysp(layer, h, zc);
}

// Must run before areqknown and areqrow in each solution: it records the block's start, fills the
// factors and refreshes arheadlast.
void areqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    // Both starts are taken before the first control point is added, and also when there are no
    // elements.
    arFirstCp = table.nCp + 1;
    arFirstUnknown = table.iBlkEq[static_cast<std::size_t>(table.nBlk)];
    if (QvAr.nar == 0) return;
    const auto [firstBoundary, lastBoundary] = eqboundaryrange(firstLayer, lastLayer, aqnlayers());
    bool ok = true;
    arForUnknowns(firstLayer, lastLayer, firstBoundary, lastBoundary,
                  [&](int layer, int side, int i, AreaSinkKind kind) {
                      // After the first failure no more control points are added; the loop runs on
                      // without effect and the block is still closed.
                      if (!ok) return;
                      const int c = table.add();
                      const Complex zc(QvAr.arzc[i]);
                      table.zCp[c] = zc;
                      table.iCpKind[c] = kCodePotential;
                      double factor = 0.0;
                      if (kind == AreaSinkKind::kLeaky) {
                          // One row compares two heads: the first part is the layer below the
                          // boundary, the second the layer above it. Boundary 2 fills iCpLayer
                          // with 3 and iCpLayer2 with 2.
                          double factor2 = 0.0;
                          ok = arReciprocal(side + 1, i, kind, 2, factor) &&
                               arReciprocal(side, i, kind, 1, factor2);
                          table.iCpLayer[c] = side + 1;
                          table.rCpFactor[c] = factor;
                          table.zCp2[c] = zc;
                          table.iCpLayer2[c] = side;
                          table.rCpFactor2[c] = factor2;
                          // The negative code marks a row of two parts; areqrow fills rRow2 only
                          // when it sees it.
                          table.iCpKind[c] = -kCodePotential;
                          return;
                      }
                      ok = arReciprocal(layer, i, kind, 3 - side, factor);
                      table.iCpLayer[c] = layer;
                      // Carries the sign of the condition: the head enters positively for an
                      // element on top and negatively at the base. areqknown needs the plain slope
                      // and takes the absolute value.
                      table.rCpFactor[c] = side == 1 ? factor : -factor;
                  });
    table.closeBlock();
}

void areqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter) {
    if (QvAr.nar == 0) return;
    const QvArRecord& s = QvAr;
    arForAll(layers, [&](int layer, int side, int i, AreaSinkKind kind) {
        // counter is the number of rows already filled. The table counts from 1 and known from 0,
        // so with counter = 4 the factors come from control point 5 and the value goes to
        // known[4].
        const auto cp = static_cast<std::size_t>(counter + 1);
        const ComplexF z = s.arzc[i];
        const float c = s.arres[i][0];
        double value = 0.0;
        if (kind == AreaSinkKind::kLeaky) {
            const int b = side;
            const float h1 = arLinearisedHead(b, z, table.rCpFactor2[cp], s.arheadlast[i][0], 2);
            const float h2 = arLinearisedHead(b + 1, z, table.rCpFactor[cp], s.arheadlast[i][1], 1);
            const float lkAbove = mnleakagesumsp(b, b + 1, z, 0.0f);
            const float lkBelow = mnleakagesumsp(b + 1, b + 1, z, 0.0f);
            value = static_cast<double>(h1 - h2 + 0.5f * c * (lkAbove + lkBelow) +
                                        arDensityCorrection(i));
        } else {
            // Head, resistance and given head are all taken at the stored head, the same one that
            // areqrow uses for the diagonal, so both sides of the equation stay on one branch.
            const float hu = s.arheadlast[i][0];
            const double g = std::abs(table.rCpFactor[cp]);
            const float ha = arLinearisedHead(layer, z, g, hu, side);
            const float hs = arHeadAt(i, kind, hu);
            const float res = arResistanceAt(i, kind, hu);
            const int face = layer + side - 1;
            const float lk = mnleakagesumsp(layer, face, z, 0.0f);
            // The linearised condition with everything but the unknown strengths moved to this
            // side. On top, with hs = 10, ha = 12, resistance 100, leakage 0.01 and no correction,
            // the value is 10 - 12 + 1 = -1.
            value = static_cast<double>((side == 1 ? hs - ha : ha - hs) + arDensityCorrection(i) +
                                        res * lk);
        }
        known[static_cast<std::size_t>(counter++)] = value;
    });
}

void areqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    if (QvAr.nar == 0) return;
    const auto p = static_cast<std::size_t>(cp);
    table.lCpFlag[p] = kFalse;
    const int code = table.iCpKind[p];
    const int kind = std::abs(code);
    const ComplexF z(table.zCp[p]);
    const ComplexF d(table.zCp2[p]);
    arForAll(layers, [&](int, int, int i, AreaSinkKind elementKind) {
        // The column is added before any test, so an element without influence in the row's layers
        // still keeps its place and the following columns stay aligned.
        const int c = rows.add(column);
        const auto j = static_cast<std::size_t>(c);
        const int sign1 = arSignIn(i, table.iCpLayer[p]);
        const int sign2 = arSignIn(i, table.iCpLayer2[p]);
        if (sign1 == 0 && sign2 == 0) return;
        if (kind == kCodePotential || kind == kCodeStreamFunction) {
            // The real part of the complex potential is the potential, the imaginary part the
            // stream function; both rows share the rest of the code.
            const auto part = [&](ComplexF omega) {
                return static_cast<double>(kind == kCodePotential ? omega.real() : omega.imag());
            };
            if (sign1 != 0) rows.rRow1[j] = sign1 * part(arpotentialunit(z, i));
            if (code < 0 && sign2 != 0) rows.rRow2[j] = sign2 * part(arpotentialunit(d, i));
            // True where column and row lie equally far from the start of the block, which is the
            // element's own condition. With arFirstCp = 11, control point 13 pairs with the column
            // two past arFirstUnknown.
            if (c - arFirstUnknown == cp - arFirstCp) {
                // The element's own leakage times its resistance, moved to the side of the
                // unknowns: a resistance of 50 gives -50. It is kept apart from rRow1, which holds
                // only the influence through the potential.
                rows.rDiag =
                    -static_cast<double>(arResistanceAt(i, elementKind, QvAr.arheadlast[i][0]));
            }
        } else if (kind == kCodeDischargeIm || kind == kCodeDischargeRe) {
            // For discharge rows zCp2 is not a second point but a complex factor that turns the
            // discharge before its real or imaginary part is taken.
            const ComplexF w = d * ardischargeunit(z, i);
            const double value =
                static_cast<double>(kind == kCodeDischargeIm ? w.imag() : w.real());
            rows.rRow1[j] = sign1 < 0 ? -value : value;
        }
    });
}

// Replaces the strengths, it does not add to them. counter moves on by one per unknown, so it is
// left at the first value after this block.
void areqstore(int layers, std::span<const double> solution, int& counter) {
    if (QvAr.nar == 0) return;
    arForAll(layers, [&](int, int, int i, AreaSinkKind) {
        QvAr.arsigma[i] = static_cast<float>(solution[static_cast<std::size_t>(counter++)]);
    });
}

double araccuracy(Logical& converged, double accuracy) {
    converged = kTrue;
    QvArRecord& s = QvAr;
    if (s.nar == 0) return 0.0;
    // From here on arheadfactor may take its head from the potential instead of the starting head.
    s.ariterate = kTrue;
    std::array<ConditionMismatch, kArKindCount> mismatches{};  // at arkindindex
    const int layers = aqnlayers();
    arForAll(layers, [&](int layer, int side, int i, AreaSinkKind kind) {
        const ComplexF z = s.arzc[i];
        const float correction = arDensityCorrection(i);
        ConditionMismatch& k = mismatches[arkindindex(kind)];
        if (kind == AreaSinkKind::kLeaky) {
            const int b = side;
            // Unlike the equations, this uses the heads of the solution itself, not the linearised
            // ones, so it also shows the error left by the linearisation.
            const auto h1 = static_cast<float>(vqfacehead(b, Complex(z), 2));
            const auto h2 = static_cast<float>(vqfacehead(b + 1, Complex(z), 1));
            const float q =
                mnleakagesp(b, b + 1, z, 0.0f) + mnleakagesp(b + 1, b + 1, z, 0.0f) - s.arsigma[i];
            const float c = s.arres[i][0];
            k.add(std::abs((h2 - h1 - correction) / c - q), s.arsigma[i], c, h1, h2);
        } else {
            const auto h = static_cast<float>(vqfacehead(layer, Complex(z), side));
            // The branch is chosen at the present head, so an element whose head has crossed its
            // separating head since the last linearisation shows up as a mismatch.
            const float hs = arHeadAt(i, kind, h);
            const float c = arResistanceAt(i, kind, h);
            const float delta = side == 1 ? h - hs : hs - h;
            const float q = mnleakagesp(layer, layer + side - 1, z, 0.0f);
            // The flow the heads ask for less the flow present: with h = 12, hs = 10, resistance
            // 100 and leakage 0.015 on top, the mismatch is 0.02 - 0.015 = 0.005.
            k.add(std::abs((delta - correction) / c - q), s.arsigma[i], c, h, hs);
        }
    });
    // The head-dependent kinds, in the order of their reports.
    struct ArAccuracyKind {
        AreaSinkKind kind;
        const char* title;
    };
    static constexpr std::array<ArAccuracyKind, 3> kArAccuracyKinds{{
        {AreaSinkKind::kResistance, "RESISTANCE ELEMENTS WITH GIVEN HEAD:"},
        {AreaSinkKind::kMultiResistance, "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD:"},
        {AreaSinkKind::kLeaky, "LEAKY ELEMENTS :"},
    }};
    double largest = 0.0;
    bool undefined = false;
    for (const auto& [kind, title] : kArAccuracyKinds) {
        const std::optional<double> reported = mismatches[arkindindex(kind)].reported(accuracy);
        if (!reported) continue;
        const double relative = *reported;
        luwrite(kOutput, {title, "(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=" +
                                     format::e13(relative)});
        // Recorded separately because std::max keeps largest when its second argument is
        // undefined; without the flag such a kind would pass as converged.
        if (std::isnan(relative)) undefined = true;
        largest = std::max(largest, relative);
    }
    if (undefined || largest > accuracy) converged = kFalse;
    return undefined ? std::numeric_limits<double>::quiet_NaN() : largest;
}

std::optional<std::string> arnonfinite() {
    // Runs over all elements, given ones included, and names the first with an infinite or
    // undefined strength.
    for (int i = 1; i <= QvAr.nar; ++i) {
        if (!std::isfinite(QvAr.arsigma[i])) return elementsite("AREL", i, QvAr.arlabel[i].view());
    }
    return std::nullopt;
}

void arcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvArRecord& s = QvAr;
    for (int i = 1; i <= s.nar; ++i) {
        const int sign = arSignIn(i, enclosure.layer());
        // The element does not touch the enclosure's layer.
        if (sign == 0) continue;
        std::array<Complex, 4> corners;
        for (std::size_t k = 0; k < corners.size(); ++k) corners[k] = Complex(s.arz[i][k]);
        const Place place = enclosure.polygon(corners);
        // A leaky one has one strength in both of its layers, and its condition at the centre
        // reads the heads of both.
        if (arelementkind(i) != AreaSinkKind::kGiven) {
            // The strength follows from the heads, so the element is passed on as balancing
            // instead of with a fixed amount.
            const std::array condition{enclosure.point(Complex(s.arzc[i]))};
            contents.balancing(place, elementsite("AREL", i, s.arlabel[i].view()), condition);
            continue;
        }
        const double strength = sign * static_cast<double>(s.arsigma[i]);
        // The area is taken without its sign, so the direction in which the corners run does not
        // matter. A strength of 0.001 over an area of 5000 counts 5 on top of the layer and -5 at
        // its base.
        if (place == Place::kInside) contents.take(strength * std::abs(polygonsignedarea(corners)));
        // Here the element covers the whole enclosure, so only the enclosure's own area receives
        // its strength.
        if (place == Place::kAround) contents.take(strength * enclosure.area());
        // The overlap is not computed for an element that crosses the edge; it is reported by name
        // as unknown.
        if (place == Place::kAcross) contents.unknown(elementsite("AREL", i, s.arlabel[i].view()));
    }
}

}  // namespace zyfon
