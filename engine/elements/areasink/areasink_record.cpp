/*
 * Keeps the area sinks in the shared record QvAr: it tests and orders their corners, appends
 * accepted elements and derives the local geometry from the stored corners. Corners pass through
 * arcorners first, because the convexity test and the stored form both rely on a counter-clockwise
 * order with the longest side first. arstore then checks the input, takes the next element number
 * and enters it in the list of its kind, but computes no local coefficients. arsetup must follow
 * for the new elements, and arkindlist reads the lists back.
 */
#include "engine/elements/areasink/areasink_record.h"

#include <cmath>
#include <complex>

#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polygon_shape.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

constinit QvArRecord QvAr;

namespace {

float arModulus(ComplexF z) {
    return static_cast<float>(std::abs(Complex(z)));
}

std::array<Complex, 4> arCornersDouble(const std::array<ComplexF, 4>& z) {
    return {Complex(z[0]), Complex(z[1]), Complex(z[2]), Complex(z[3])};
}

// Increments before writing, so the first element lands at position 1 and entry 0 stays unused.
// There is no capacity test here: arstore enters each element in one list and stops at
// kMaxElements, which is also the room in each list.
template <typename List, typename Counts>
void arAppend(List& list, Counts& count, int element) {
    list[static_cast<std::size_t>(++count)] = element;
}

}  // namespace

// The result points into QvAr but copies the count, so a list fetched before a later arstore does
// not show the added element.
ArList arkindlist(AreaSinkKind kind, int layer, int sideOrBoundary) {
    const QvArRecord& s = QvAr;
    if (kind == AreaSinkKind::kLeaky) {
        if (sideOrBoundary < 1 || sideOrBoundary > QvArRecord::kBoundaries) return {};
        const auto b = static_cast<std::size_t>(sideOrBoundary);
        return {&s.arlistleak[b], s.arnumleak[b]};
    }
    const ArSideListing* listing = arsidelisting(kind);
    if (listing == nullptr || layer < 1 || layer > QvArRecord::kLayers || sideOrBoundary < 1 ||
        sideOrBoundary > 2) {
        return {};
    }
    const auto l = static_cast<std::size_t>(layer);
    const auto sd = static_cast<std::size_t>(sideOrBoundary);
    return {&(s.*listing->lists)[sd][l], (s.*listing->counts)[sd][l]};
}

void arcorners(std::array<ComplexF, 4>& z) {
    // The sense of the corners by the signed area: the winding about the corners' mean, which
    // lies outside a dart, would give a dart the opposite sense and so the opposite sign.
    if (polygonsignedarea(arCornersDouble(z)) < 0.0) z = {z[1], z[0], z[3], z[2]};
    std::array<float, 4> length{};
    for (std::size_t k = 0; k < 4; ++k) length[k] = arModulus(z[(k + 1) % 4] - z[k]);
    // Picks the longest side, the lowest index winning a tie, then rotates the corners without
    // changing their sense. For (0,0), (50,0), (50,100), (0,100) the lengths are 50, 100, 50, 100,
    // so first is 1 and the order becomes (50,0), (50,100), (0,100), (0,0).
    std::size_t first = 3;
    if (length[0] >= length[1] && length[0] >= length[2] && length[0] >= length[3]) {
        first = 0;
    } else if (length[1] >= length[2] && length[1] >= length[3]) {
        first = 1;
    } else if (length[2] >= length[3]) {
        first = 2;
    }
    const std::array<ComplexF, 4> old = z;
    for (std::size_t k = 0; k < 4; ++k) z[k] = old[(first + k) % 4];
}

// Expresses the corner after each side in that side's local coordinates; a negative imaginary part
// puts it to the right, which means a reflex corner. Clockwise corners fail as well, so arcorners
// has to run first.
bool lfarconvexcorners(const std::array<ComplexF, 4>& z) {
    for (std::size_t b = 0; b < 4; ++b) {
        const ComplexF local = zlocals(z[(b + 2) % 4], z[b], z[(b + 1) % 4]);
        if (local.imag() < -QvAr.artol) return false;
    }
    return true;
}

bool arcornersdegenerate(const std::array<ComplexF, 4>& z) {
    return polygonshape(arCornersDouble(z), kArShapeTolerance) != PolygonShape::kSimple;
}

// Rounds to single precision before testing, so that the verdict agrees with the one arstore
// reaches on its single-precision corners.
PolygonShape arcornersshape(const std::array<Complex, 4>& corners) {
    std::array<ComplexF, 4> z{};
    for (std::size_t k = 0; k < 4; ++k) z[k] = ComplexF(corners[k]);
    return polygonshape(arCornersDouble(z), kArShapeTolerance);
}

// Works on its own copy, so the caller's corner order stays, and c is written only on success. A
// dart passes if the mean of its corners is inside: (0,0), (4,0), (1,1), (0,4) has mean
// (1.25,1.25), beyond the notch, and is refused; with the notch at (1.8,1.8) the mean (1.45,1.45)
// is inside and it is accepted.
bool lfarconvex(std::array<Complex, 4> corners, Complex& c) {
    std::array<ComplexF, 4> z{};
    for (std::size_t k = 0; k < 4; ++k) z[k] = ComplexF(corners[k]);
    if (arcornersdegenerate(z)) return false;
    arcorners(z);
    const bool convex = lfarconvexcorners(z);
    const ComplexF centre = 0.25f * (z[0] + z[1] + z[2] + z[3]);
    const bool inside = isTrue(lfbninsidenodes(centre, 4, z));
    if (!convex && !inside) return false;
    c = Complex(centre);
    return true;
}

bool arwithinbounds(const AreaSinkInput& in) {
    BoundsCheck check;
    for (const ComplexF& z : in.corners) check.point(z);
    switch (in.kind) {
        case AreaSinkKind::kGiven:
            check.value(kStrengthBound, in.sigma);
            break;
        case AreaSinkKind::kResistance:
            check.value(kResistanceBound, in.resistance)
                .value(kHeadBound, in.head)
                .value(kThicknessBound, in.thickness);
            break;
        case AreaSinkKind::kMultiResistance:
            check.value(kResistanceBound, in.resistance)
                .value(kResistanceBound, in.resistance2)
                .value(kHeadBound, in.sepHead)
                .value(kHeadBound, in.head)
                .value(kHeadBound, in.head2)
                .value(kThicknessBound, in.thickness);
            break;
        case AreaSinkKind::kLeaky:
            check.value(kResistanceBound, in.resistance).value(kPorosityBound, in.porosity);
            break;
    }
    return check.passed();
}

int arstore(const AreaSinkInput& in, bool convex, float thickOther, const LabelText* label) {
    QvArRecord& s = QvAr;
    const bool leaky = in.kind == AreaSinkKind::kLeaky;
    // All refusals come before nar is raised, so a refused element leaves the record as it was.
    // The layer must be valid for a leaky element too, although its list goes by boundary.
    if (s.nar >= QvArRecord::kMaxElements || in.layer < 1 || in.layer > QvArRecord::kLayers ||
        !arwithinbounds(in) || arcornersdegenerate(in.corners)) {
        return 0;
    }
    if (leaky ? (in.boundary < 1 || in.boundary > QvArRecord::kBoundaries)
              : (in.side < 1 || in.side > 2)) {
        return 0;
    }
    const int i = ++s.nar;
    const auto side = static_cast<std::size_t>(in.side);
    const auto layer = static_cast<std::size_t>(in.layer);
    s.arconvex[i] = toLogical(convex);
    s.arlayer[i] = in.layer;
    s.arkind[i] = arkindnumber(in.kind);
    s.arside[i] = leaky ? in.boundary : in.side;
    s.arz[i] = in.corners;
    s.arzc[i] = 0.25f * (in.corners[0] + in.corners[1] + in.corners[2] + in.corners[3]);
    for (std::size_t k = 0; k < 4; ++k) {
        s.arsidelen[i][k] = arModulus(in.corners[(k + 1) % 4] - in.corners[k]);
    }
    // Clears the values first, so that those the kind does not use read zero whatever the slot
    // held before.
    s.arsigma[i] = 0.0f;
    s.arres[i] = {0.0f, 0.0f};
    s.arsephead[i] = 0.0f;
    s.arhead[i] = {0.0f, 0.0f};
    s.arpor[i] = 0.0f;
    s.arthick[i] = thickOther;
    // Only this branch indexes by side, which was not range-checked for a leaky element.
    if (const ArSideListing* listing = arsidelisting(in.kind)) {
        arAppend((s.*listing->lists)[side][layer], (s.*listing->counts)[side][layer], i);
    } else if (leaky) {
        const auto b = static_cast<std::size_t>(in.boundary);
        arAppend(s.arlistleak[b], s.arnumleak[b], i);
    }
    switch (in.kind) {
        case AreaSinkKind::kGiven:
            s.arsigma[i] = in.sigma;
            break;
        case AreaSinkKind::kResistance:
            s.arres[i][0] = in.resistance;
            s.arhead[i] = {in.head, in.head};
            s.arthick[i] = in.thickness;
            somodelchanged();
            break;
        case AreaSinkKind::kMultiResistance:
            s.arres[i] = {in.resistance, in.resistance2};
            s.arsephead[i] = in.sepHead;
            s.arhead[i] = {in.head, in.head2};
            s.arthick[i] = in.thickness;
            somodelchanged();
            break;
        case AreaSinkKind::kLeaky:
            s.arres[i][0] = in.resistance;
            s.arpor[i] = in.porosity;
            somodelchanged();
            break;
    }
    if (label != nullptr) s.arlabel[i] = *label;
    mnmodeledited();
    return i;
}

// Can be rerun from any element, since it derives everything from arz. It divides by side
// differences, so it needs the distinct corners that arstore insists on.
void arsetup(int first) {
    QvArRecord& s = QvAr;
    for (int i = std::max(first, 1); i <= s.nar; ++i) {
        const auto& z = s.arz[i];
        const ComplexF w = arquotient(ComplexF(1.0f, 0.0f), z[1] - z[0]);
        s.arzc[i] = 0.25f * (z[0] + z[1] + z[2] + z[3]);
        const ComplexF z3 = (z[2] - z[0]) * w;
        const ComplexF z4 = (z[3] - z[0]) * w;
        s.arzl3[i] = z3;
        s.arzl4[i] = z4;
        const ComplexF zc = 0.25f * (1.0f + z3 + z4);
        s.arzlc[i] = zc;
        const float x3 = z3.real(), y3 = z3.imag(), x4 = z4.real(), y4 = z4.imag();
        s.arcs2[i] = arquotient(ComplexF(x3 - 1.0f), z3 - 1.0f);
        s.arcs3[i] = arquotient(ComplexF(x3 - x4), z3 - z4);
        s.arcs4[i] = arquotient(ComplexF(x4), z4);
        // For a 100 by 50 rectangle Z3 = 1 + 0.5i and Z4 = 0.5i, giving 0 and 1: twice the local
        // area of 0.5.
        s.artrap1[i] = (1.0f - x3) * y3;
        s.artrap2[i] = (x3 - x4) * (y3 + y4) + x4 * y4;
        const float length = arModulus(z[1] - z[0]);
        s.arscale[i] = 0.5f * length * length * s.arrtwopi;
        const ComplexF s2 = arquotient(ComplexF(y3), z3 - 1.0f);
        const ComplexF s3 = arquotient(ComplexF(y3 - y4), z3 - z4);
        const ComplexF s4 = arquotient(ComplexF(y4), z4);
        // Each corner gets the difference of the factors of its two adjoining sides, side 1
        // contributing zero because it lies on the real axis. The four weights therefore sum to
        // zero.
        const std::array<ComplexF, 4> weight = {s4, -s2, s2 - s3, s3 - s4};
        const std::array<ComplexF, 4> local = {ComplexF(), ComplexF(1.0f, 0.0f), z3, z4};
        std::array<ComplexF, 4> power{};
        std::array<ComplexF, 4> distance{};
        for (std::size_t k = 0; k < 4; ++k) {
            distance[k] = zc - local[k];
            power[k] = distance[k] * distance[k];
        }
        // The powers start at the square and are multiplied before use, so term n takes the
        // distances to the power n + 2. The bracket in c equals 2/(n(n+1)(n+2)), giving 1/3 for n
        // = 1 and, with the alternating sign, -1/12 for n = 2.
        for (int n = 1; n <= QvArRecord::kFarTerms; ++n) {
            const auto fn = static_cast<float>(n);
            const float sign = n % 2 == 1 ? 1.0f : -1.0f;
            const float c = sign * (1.0f / fn - 2.0f / (fn + 1.0f) + 1.0f / (fn + 2.0f));
            ComplexF sum;
            for (std::size_t k = 0; k < 4; ++k) {
                power[k] *= distance[k];
                sum += weight[k] * power[k];
            }
            s.arfar[i][static_cast<std::size_t>(n - 1)] = c * sum;
        }
    }
}

}  // namespace zyfon
