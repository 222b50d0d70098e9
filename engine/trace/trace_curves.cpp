/*
 * Relates a pathline step to a curvilinear element and adjusts the step's end, mapping points into
 * the straightened coordinate lambda so that segments and arcs share the same tests. trculambda
 * takes a world point to lambda, and LABTOBZ goes back to the chord-local plane. On these rest the
 * search (lftrnearcurv, which hands its tests to trnearelement), the crossing (lftrcupass) and the
 * band edge (TRCUMOVE). Distances are compared in half-chord units, so world lengths are first
 * divided by halfChord. The two caches outlive a call, so trcurvepassagereset must run whenever
 * the curve lists change.
 */
#include "engine/trace/trace_curves.h"

#include <cmath>

#include "engine/command/linegate.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

std::size_t curveIndex(int i) {
    return static_cast<std::size_t>(i);
}
ComplexF curveStart(int i) {
    return {QvTr.curves.curvx1[curveIndex(i)], QvTr.curves.curvy1[curveIndex(i)]};
}
ComplexF curveEnd(int i) {
    return {QvTr.curves.curvx2[curveIndex(i)], QvTr.curves.curvy2[curveIndex(i)]};
}
bool isStraight(int i) {
    return QvTr.curves.curvshape[curveIndex(i)] == kTraceCurveStraight;
}
// Half the chord length: one element unit in world units.
float halfChord(int i) {
    return 0.5f * QvTr.curves.curvlength[curveIndex(i)];
}
ComplexF lambdaOf(int i, const TracePoint& p) {
    ComplexF lambda;
    trculambda(lambda, i, p.xy());
    return lambda;
}
ComplexF chordOfCurve(int i, const TracePoint& p) {
    return trchordlocal(p.xy(), curveStart(i), curveEnd(i));
}

// Band half-width of element i at p in element units.
float bandWidthAt(int i, const TracePoint& p) {
    // A width of zero or less falls back to the neighbourhood. With width 5 and chord 20 the
    // result is 5 / 10 = 0.5.
    const float w = trcuwidth(i, p);
    return (w <= 0.0f ? QvTr.settings.neighborhood : w) / halfChord(i);
}

// Crossing abscissa in lambda of the step start -> end; 100 when the end lies beyond the circle
// of radius 1 + neighbourhood around the element or the step does not change sides.
float curveCrossing(int i, const TracePoint& start, const TracePoint& end) {
    const float epsn = QvTr.settings.neighborhood / halfChord(i);
    if (std::abs(chordOfCurve(i, end)) > 1.0f + epsn) return 100.0f;
    const ComplexF l1 = lambdaOf(i, start);
    const ComplexF l2 = lambdaOf(i, end);
    const float y1 = l1.imag();
    const float y2 = l2.imag();
    // Equal ordinates are refused before the division. A start exactly on the element gives
    // product 0 and counts as a crossing at its own abscissa. From Im 0.2 to -0.3 the fraction is
    // 0.2 / 0.5 = 0.4 of the step.
    if (y2 == y1 || y1 * y2 > 0.0f) return 100.0f;
    return l1.real() + (l2.real() - l1.real()) * std::abs(y1 / (y2 - y1));
}

// Point of element i at Re lambda of p, in chord-local coordinates.
ComplexF curvePointAt(int i, float re) {
    ComplexF zon;
    ComplexF zp;
    ComplexF zm;
    // Only zon is used here; the offset h affects zp and zm alone.
    LABTOBZ(i, ComplexF(re, 0.0f), QvTr.settings.minstep / halfChord(i), zon, zp, zm);
    return zon;
}

// The value of a start-middle-end triple at the straightened abscissa x.
float alongElement(const std::array<float, 4>& v, float x) {
    // Slots 1, 2 and 3 hold start, middle and end; slot 0 is not read. With 2, 4 and 8, x = -0.5
    // gives 3 and x = 0.25 gives 5; beyond the nodes the end values hold.
    if (x < -1.0f) return v[1];
    if (x < 0.0f) return v[1] * -x + v[2] * (x + 1.0f);
    if (x < 1.0f) return v[2] * (1.0f - x) + v[3] * x;
    return v[3];
}

// The two chord-local points of an arc whose lambda is `target`: -g/2 + S/2 and -g/2 - S/2.
std::pair<ComplexF, ComplexF> arcRoots(ComplexF g, ComplexF target) {
    // Solves Z + G(Z^2 - 1) = target for Z after dividing by G, with g = 1/G: Z^2 + gZ - 1 -
    // target * g = 0.
    const ComplexF root = std::sqrt(g * g + 4.0f + 4.0f * target * g);
    return {-0.5f * g + 0.5f * root, -0.5f * g - 0.5f * root};
}

ComplexF nearerRoot(std::pair<ComplexF, ComplexF> roots, ComplexF to) {
    return std::abs(roots.first - to) < std::abs(roots.second - to) ? roots.first : roots.second;
}

// The key is the exact point and the element number. The element's geometry is not part of it, so
// a refilled list needs the reset.
struct CurveLambdaCache {
    bool valid = false;
    ComplexF z;
    int element = 0;
    ComplexF lambda;
};

CurveLambdaCache lambdaCache;
TraceNearCache curveCache;

}  // namespace

void trcurvepassagereset() {
    lambdaCache.valid = false;
    curveCache.valid = false;
}

void trculambda(ComplexF& lambda, int i, ComplexF z) {
    if (lambdaCache.valid && lambdaCache.z == z && lambdaCache.element == i) {
        lambda = lambdaCache.lambda;
        return;
    }
    const auto k = curveIndex(i);
    const float s = QvTr.curves.curvslope[k];
    // Dividing by zb - za is done as a turn by minus the chord slope and a division by the chord
    // length, so both must agree with the stored nodes. For a chord from 0 to 10, z = 7.5 gives
    // (15 - 10) / 10 = 0.5.
    const ComplexF bigZ = (2.0f * z - curveStart(i) - curveEnd(i)) *
                          ComplexF(std::cos(s), -std::sin(s)) / QvTr.curves.curvlength[k];
    lambda = isStraight(i) ? bigZ : bigZ + QvTr.curves.curvbigg[k] * (bigZ * bigZ - 1.0f);
    lambdaCache = {true, z, i, lambda};
}

void LABTOBZ(int i, ComplexF lambda, float h, ComplexF& zon, ComplexF& zp, ComplexF& zm) {
    float r = lambda.real();
    const bool straight = isStraight(i);
    const auto k = curveIndex(i);
    const ComplexF g = straight ? ComplexF() : ComplexF(1.0 / Complex(QvTr.curves.curvbigg[k]));
    // The nodes Z = -1 and Z = 1 map to lambda -1 and 1 for arcs too, because Z^2 - 1 vanishes
    // there, so clamping needs no root.
    if (r <= -1.0f) {
        r = -1.0f;
        zon = -1.0f;
    } else if (r >= 1.0f) {
        r = 1.0f;
        zon = 1.0f;
    } else if (straight) {
        zon = r;
    } else {
        const auto [first, second] = arcRoots(g, ComplexF(r, 0.0f));
        const float maxy = QvTr.curves.curvmaxy[k];
        // Two points share each lambda, and the arc's extreme ordinate tells which lies on the
        // element. For G = 0.25i and r = 0 the roots are 3.732i and 0.268i; with curvmaxy 0.268 a
        // first root of 3.732i is beyond it and the second is taken.
        const bool beyond = (maxy > 0.0f && first.imag() > maxy + 1.0e-5f) ||
                            (maxy < 0.0f && first.imag() < maxy - 1.0e-5f);
        zon = beyond ? second : first;
    }
    if (straight) {
        zp = ComplexF(r, h);
        zm = ComplexF(r, -h);
        return;
    }
    // Choosing the root nearer to zon keeps the offset points on the same branch as the element.
    zp = nearerRoot(arcRoots(g, ComplexF(r, h)), zon);
    zm = nearerRoot(arcRoots(g, ComplexF(r, -h)), zon);
}

float trcuangle(int i, ComplexF bigZ) {
    const auto k = curveIndex(i);
    const TraceCurveList& c = QvTr.curves;
    if (isStraight(i)) return c.curvslope[k];
    if (bigZ.real() <= -1.0f) return c.curvendslope[k][1];
    if (bigZ.real() >= 1.0f) return c.curvendslope[k][2];
    // d is the derivative of lambda by Z. A real step in lambda therefore turns by -arg(d) in Z,
    // hence the negated imaginary part. For G = 0.25i at Z = 0.268i, d = 0.866 and the tangent is
    // parallel to the chord.
    const ComplexF d = 1.0f + 2.0f * c.curvbigg[k] * bigZ;
    return c.curvslope[k] + std::atan2(-d.imag(), d.real());
}

float trcuwidth(int i, const TracePoint& p) {
    return alongElement(QvTr.curves.curvwidth[curveIndex(i)], lambdaOf(i, p).real());
}

float trcuporosity(int i, const TracePoint& p) {
    return alongElement(QvTr.curves.curvporosity[curveIndex(i)], lambdaOf(i, p).real());
}

Logical lftrcurvdist(int i, const TracePoint& p, float& d) {
    d = 0.0f;
    // In another layer d stays 0, so the result, not d, tells this case from a point on the
    // element.
    if (trlayerof(p) != QvTr.curves.curvlayer[curveIndex(i)]) return kFalse;
    const ComplexF lambda = lambdaOf(i, p);
    if (lambda.real() < -1.0f) {
        d = std::abs(lambda + 1.0f);
    } else if (lambda.real() > 1.0f) {
        d = std::abs(lambda - 1.0f);
    } else {
        d = std::abs(lambda.imag());
    }
    return kTrue;
}

Logical lftrnearcurv(Logical initial, const TracePoint& start, const TracePoint& end,
                     std::int32_t& i, Logical& sink) {
    static constexpr TraceNearTests kCurveTests{
        .count = 0,
        .layer = [](int j) { return QvTr.curves.curvlayer[curveIndex(j)]; },
        .crosses =
            [](int j, const TracePoint& start, const TracePoint& end) {
                return std::abs(curveCrossing(j, start, end)) <= 1.0f;
            },
        .inBand =
            [](int j, const TracePoint& p, float& d) {
                lftrcurvdist(j, p, d);
                // A small lambda distance alone is not enough for an arc: with G = 0.25i, the
                // remote point 3.732i also has lambda 0. The chord-local distance to the element's
                // own point rules it out.
                const float wl = bandWidthAt(j, p);
                return d <= wl &&
                       std::abs(chordOfCurve(j, p) - curvePointAt(j, lambdaOf(j, p).real())) <= wl;
            },
        .kind = [](int j) { return QvTr.curves.curvkind[curveIndex(j)]; },
        .captures =
            [](int j, const TracePoint& start, const TracePoint& end) {
                const float angle = trcuangle(j, curvePointAt(j, lambdaOf(j, start).real()));
                return trfluxcaptures(angle, start, end);
            },
    };
    // The constant table cannot know the number of elements, so a copy receives the current count
    // on each call.
    TraceNearTests tests = kCurveTests;
    tests.count = QvTr.curves.ncurvel;
    return trnearelement(curveCache, tests, initial, start, end, i, sink);
}

Logical lftrcupass(int i, const TracePoint& start, TracePoint& end) {
    const ComplexF l1 = lambdaOf(i, start);
    const ComplexF l2 = lambdaOf(i, end);
    const float epsn = QvTr.settings.neighborhood / halfChord(i);
    float xc = 100.0f;
    if (std::abs(chordOfCurve(i, end)) <= 1.0f + epsn) {
        // A step parallel to the element in lambda has no crossing abscissa; it is refused before
        // the division and end stays as it was.
        if (l2.imag() == l1.imag()) return kFalse;
        xc = l1.real() + (l2.real() - l1.real()) * std::abs(l1.imag() / (l2.imag() - l1.imag()));
    }
    const float minstep = QvTr.settings.minstep;
    const auto far = [&](ComplexF z) {
        return std::abs(z - curveStart(i)) > minstep && std::abs(z - curveEnd(i)) > minstep;
    };
    // xc marks a crossing only if the ordinates do not share a sign, so both are tested. A miss
    // still counts as a passage when either end of the step is within minstep of a node.
    const bool missed = l1.imag() * l2.imag() > 0.0f || std::abs(xc) > 1.0f;
    if (missed && far(start.xy()) && far(end.xy())) return kFalse;
    // After a near-node miss xc can be 100 or otherwise outside -1 to 1; curvePointAt clamps it to
    // a node, where an arc takes its stored end slope.
    const float angle = trcuangle(i, curvePointAt(i, xc));
    trcarryelevation(QvTr.curves.curvkind[curveIndex(i)], angle, start, end);
    return kTrue;
}

bool TRCUMOVE(int i, const TracePoint& start, TracePoint& end) {
    float d1 = 0.0f;
    float d2 = 0.0f;
    if (!isTrue(lftrcurvdist(i, start, d1)) || !isTrue(lftrcurvdist(i, end, d2))) return true;
    const float wl = bandWidthAt(i, end);
    // Only a step with one end inside the band and one outside is cut; otherwise end is left
    // alone. The band width at end serves for both points.
    if ((d1 <= wl && d2 <= wl) || (d1 >= wl && d2 >= wl)) return true;
    const float s = std::hypot(end.x - start.x, end.y - start.y);
    if (s == 0.0f) return true;
    const ComplexF l1 = lambdaOf(i, start);
    const ComplexF l2 = lambdaOf(i, end);
    const ComplexF dl = l2 - l1;
    const float sl = std::abs(dl);
    const float eps = trsmallstep();
    const bool entering = d1 > wl;
    // The target lies just past the edge, so that the shortened step ends clearly on the new side.
    // With wl = 0.5 and eps = 0.001 it is 0.4995 when entering and 0.5005 when leaving.
    const float wp = entering ? (1.0f - eps) * wl : (1.0f + eps) * wl;
    float xa = 100.0f;
    float xb = 100.0f;
    // xa and xb are the abscissas where the step's line meets the upper and lower edge. A parallel
    // step keeps 100 in both and goes to the node circles below.
    if (dl.imag() != 0.0f) {
        xa = l1.real() + dl.real() * (wp - l1.imag()) / dl.imag();
        xb = l1.real() + dl.real() * (-wp - l1.imag()) / dl.imag();
    }
    // An edge counts only if it is met between the nodes and the point outside the band lies on
    // that edge's side.
    const bool left =
        std::abs(xa) <= 1.0f && ((d1 > wl && l1.imag() > wl) || (d2 > wl && l2.imag() > wl));
    const bool right = !left && std::abs(xb) <= 1.0f &&
                       ((d1 > wl && l1.imag() < -wl) || (d2 > wl && l2.imag() < -wl));
    float t = 0.0f;
    if (left || right) {
        const float sn = std::sin(std::atan2(dl.imag(), dl.real()));
        // Guards the divisions below against a sine that rounds to zero on an almost parallel
        // step.
        if (sn == 0.0f) {
            luwrite(kErrors, {"INTERNAL ERROR: RSIN = 0 IN TRCUMOVE IN TRACING"});
            return false;
        }
        const float side = left ? 1.0f : -1.0f;
        t = entering ? std::abs((l1.imag() - side * (1.0f - eps) * wl) / sn)
                     : std::abs((l2.imag() - side * (1.0f + eps) * wl) / sn);
    } else {
        const ComplexF inside = entering ? l2 : l1;
        // The band ends in a circle of radius wl around each node. The point inside the band picks
        // the circle, the start node being tried first.
        const ComplexF c = std::abs(inside + 1.0f) <= wl ? ComplexF(-1.0f) : ComplexF(1.0f);
        t = trcirclecrossing(c, l1, l2, d1, d2, wl, sl, entering);
    }
    // t is in lambda units; half the chord scales it to world units, and minstep caps it. With t =
    // 0.3, half chord 10 and minstep 2, the distance passed on is 2, not 3.
    trmovealong(start, end, std::min(t * halfChord(i), QvTr.settings.minstep), s);
    return true;
}

}  // namespace zyfon
