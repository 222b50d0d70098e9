/*
 * Builds curvilinear strings in the shared store, working on the string with the highest number.
 * LFCUSETSTR opens the record, LFCUSETELEMENT copies the segments of a geometry string into it,
 * LFCUSETSTRENGTHFLAGS marks the free strengths and lfcusetbc adds the data points.
 * LFCUGENERATECON then spreads control points over the elements and interpolates the data points
 * to them. A given-strength string has its strengths computed directly by lfcusetgivenstrength,
 * which needs the flags step and the data points first. Elements, data points and control points
 * are contiguous runs starting at the string's pointers, so one string must be complete before the
 * next is opened.
 */
#include "engine/elements/curvilinear/curvilinear_construction.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr int kCuWalkSteps = 200;  // t from -1 to 1 in steps of 0.01
constexpr double kCuWalkStep = 0.01;

std::int32_t lastString() {
    return custgetnstr();
}

Complex pointAt(double t, std::int32_t e) {
    Complex parameter(t, 0.0);
    return cupointatparameter(parameter, e);
}

// Sums the stored element lengths, so e may also be one past the string's last element;
// stringLength uses that to get the full length.
double arcBefore(std::int32_t n, std::int32_t e) {
    double sum = 0.0;
    for (std::int32_t k = custgetstrelptr(n); k < e; ++k) sum += custgetelarclength(k);
    return sum;
}

double stringLength(std::int32_t n) {
    return arcBefore(n, custgetstrelptr(n) + custgetstrnel(n));
}

// The point of element e nearest to the projection of pc (tips: onto the chord).
Complex ontoElement(Complex pc, std::int32_t e) {
    const Complex z1 = custgetelz(e);
    const Complex z2 = custgetelz(e + 1);
    const Complex local = zlocal(pc, z1, z2);
    if (isTrue(custgeteltip(e))) return zglobal(Complex(local.real(), 0.0), z1, z2);
    return pointAt(culambda(local, e).real(), e);
}

CuBoundaryValues dataPoint(std::int32_t d) {
    return {custgetdpres(d, 1), custgetdpres(d, 2),    custgetdpwidth(d), custgetdpporosity(d),
            custgetdptrans(d),  custgetdpdischarge(d), custgetdphead(d),  custgetdpsephead(d)};
}

void storeControlValues(std::int32_t c, const CuBoundaryValues& v) {
    lfcustputcpres(c, 1, v.resistance1);
    lfcustputcpres(c, 2, v.resistance2);
    lfcustputcpwidth(c, v.width);
    lfcustputcpporosity(c, v.porosity);
    lfcustputcptrans(c, v.transmissivity);
    lfcustputcpdischarge(c, v.discharge);
    lfcustputcphead(c, v.head);
    lfcustputcpsephead(c, v.sepHead);
}

// Appends a control point of the last string at z on element e, at arc position `arc`.
void appendControlPoint(Complex z, std::int32_t e, double arc) {
    const std::int32_t n = lastString();
    // The count goes up before the slot is computed, hence the -1 below: with pointer 11 and 4
    // points present the count becomes 5 and the new point takes slot 15.
    lfcustputstrncp(n, custgetstrncp(n) + 1);
    const std::int32_t c = custgetstrcpptr(n) + custgetstrncp(n) - 1;
    lfcustputcpz(c, z);
    lfcustputcpel(c, e);
    lfcustputcparclength(c, arc);
    // Must come last, because the interpolation reads the arc length stored just above.
    cuinterpolatebc(n, c);
}

// For a point already known to lie on element e: its arc position is the length of the elements
// before e plus the walk along e itself.
void lfcuaddcontrolpoints(Complex z, std::int32_t e) {
    appendControlPoint(z, e, arcBefore(lastString(), e) + cuarclength(z, e));
}

// m control points at the midpoints of m equal arc-length parts of element j of the last string.
void cuplacecontrolpoints(std::int32_t j, std::int32_t m) {
    const std::int32_t n = lastString();
    const std::int32_t e = custgetstrelptr(n) + j - 1;
    const double h = custgetelarclength(e) / m;
    const double offset = arcBefore(n, e);
    Complex previous = custgetelz(e);
    double sigma = 0.0;
    // The first target is half a part from the start node: length 10 and m = 2 give h = 5 and
    // targets at 2.5 and 7.5.
    double target = h / 2.0;
    std::int32_t placed = 0;
    for (int step = 1; step <= kCuWalkSteps && placed < m; ++step) {
        const Complex next = pointAt(-1.0 + step * kCuWalkStep, e);
        const double sigmaNext = sigma + std::abs(next - previous);
        // A loop and not a single test, since one walk step can pass several targets when m is
        // large. Passed targets are used up at once, so on an element of positive length the next
        // target lies beyond sigma and the division below has a positive divisor.
        while (placed < m && sigmaNext >= target) {
            const Complex pc =
                previous + (target - sigma) * (next - previous) / (sigmaNext - sigma);
            // The interpolated point lies on the chord of the walk step, slightly off a curved
            // element, so it is moved onto the element and its arc position is taken from the
            // moved point.
            const Complex point = ontoElement(pc, e);
            appendControlPoint(point, e, offset + sigma + std::abs(point - previous));
            ++placed;
            target += h;
        }
        previous = next;
        sigma = sigmaNext;
    }
    // Rounding may leave the last targets beyond the walk's end: they go to the end node.
    for (; placed < m; ++placed) {
        appendControlPoint(custgetelz(e + 1), e, offset + custgetelarclength(e));
    }
}

// On a curved element the anchor is replaced by the nearest of 39 points at t = -0.95, -0.90, ...,
// 0.95. The ends t = -1 and 1 are left out, so the result is not a node, where a control point of
// its own may stand.
Complex cuanchorpoint(Complex anchor, std::int32_t e) {
    if (isTrue(custgetelstraight(e))) return anchor;
    Complex best = pointAt(-0.95, e);
    for (int k = 2; k <= 39; ++k) {
        const Complex point = pointAt(-1.0 + 0.05 * k, e);
        if (std::abs(point - anchor) < std::abs(best - anchor)) best = point;
    }
    return best;
}

// The balance of a given-strength string at control point c between nodes a and b: the functions
// below solve it for the s1 of node b, or of node a, with the other strengths given.
struct GivenBalance {
    std::int32_t c = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Factor with which strength imu of the node enters the balance at c.
    double d(std::int32_t node, int imu) const {
        return cunodejumpd(custgetcpz(c), custgetcpel(c), node, imu);
    }
    // Right-hand side of the balance: the four products of strength and factor, two for each node,
    // must add up to minus the discharge interpolated to c.
    double rest() const { return -custgetcpdischarge(c); }
};

double strength(int imu, std::int32_t node) {
    return custgetnodestrength(imu, node);
}

void setStrength(int imu, std::int32_t node, double value) {
    lfcustputnodestrength(imu, node, value);
}

// s1(b) that satisfies the balance at c.
double s1EndFromBalance(const GivenBalance& g) {
    // With rest -4, the three known products adding up to 2 and a factor of 0.5 for s1(b), the
    // result is (-4 - 2) / 0.5 = -12.
    return (g.rest() - strength(1, g.a) * g.d(g.a, 1) - strength(2, g.a) * g.d(g.a, 2) -
            strength(2, g.b) * g.d(g.b, 2)) /
           g.d(g.b, 1);
}

// s1(a) that satisfies the balance at c with s1(b) = 0.
double s1StartFromBalance(const GivenBalance& g) {
    return (g.rest() - strength(2, g.a) * g.d(g.a, 2) - strength(2, g.b) * g.d(g.b, 2)) /
           g.d(g.a, 1);
}

// Node strengths and total discharge of the last (given-strength) string from its control
// points: closed string node 1, anchor 1, ..., node k, anchor k; open string anchor 1, node 2,
// anchor 2, ..., node k, anchor k.
void solveGivenStrengths(std::int32_t n) {
    const std::int32_t k = custgetstrnel(n);
    const std::int32_t first = custgetstrelptr(n);
    const bool open = isTrue(custgetstropen(n));
    std::int32_t c = custgetstrcpptr(n) - 1;
    const auto q = [](std::int32_t cp) { return custgetcpdischarge(cp); };
    double total = 0.0;
    for (std::int32_t j = 1; j <= k; ++j) {
        const std::int32_t a = first + j - 1;
        const std::int32_t b = a + 1;
        if (j == 1) {
            setStrength(1, a, 0.0);
            const bool tipStart = isTrue(custgeteltip(a));
            if (!open) {
                setStrength(2, a, -q(++c));
            }
            const std::int32_t anchor = ++c;
            // An open string has no control point at node 1, so the discharge at the first anchor
            // serves for the start node; at a tip the second strength is zero.
            if (open) setStrength(2, a, tipStart ? 0.0 : -q(anchor));
            // With a single open element there is no control point at node 2 either, so both ends
            // take the anchor's discharge.
            if (open && k == 1) {
                setStrength(2, b, tipStart ? 0.0 : -q(anchor));
            } else {
                setStrength(2, b, -q(++c));
            }
            setStrength(1, b, s1EndFromBalance({anchor, a, b}));
            // The one balance gives s1 at the end node; the total is its negative and the node
            // itself returns to 0. No inner nodes exist, so the shift at the end is skipped.
            if (open && k == 1) {
                total = -strength(1, b);
                setStrength(1, b, 0.0);
            }
            continue;
        }
        if (j < k) {
            const std::int32_t anchor = ++c;
            setStrength(2, b, -q(++c));
            setStrength(1, b, s1EndFromBalance({anchor, a, b}));
            continue;
        }
        const std::int32_t anchor = ++c;
        const GivenBalance g{anchor, a, b};
        if (!open) {
            setStrength(1, b, 0.0);
            // The end node of a closed string coincides with node 1, so it takes the discharge of
            // the string's first control point.
            setStrength(2, b, -q(custgetstrcpptr(n)));
            // The balance with s1(b) = 0 says what s1(a) must be, and the total is the difference
            // from the value reached so far. If the chain gave 5 and the balance asks for 2, the
            // total is -3 and the shift below brings node a to 2.
            total = s1StartFromBalance(g) - strength(1, a);
        } else if (!isTrue(custgeteltip(a))) {
            setStrength(2, b, -q(anchor));
            // Here the chain is carried to the end node and the total cancels it: a value of 4
            // gives a total of -4 and leaves the end node at 0.
            total = -s1EndFromBalance(g);
            setStrength(1, b, 0.0);
        } else {
            setStrength(1, b, 0.0);
            setStrength(2, b, 0.0);
            // The last element is a tip, both strengths of its end node are zero, and only the
            // terms of node a remain in the balance.
            total = (g.rest() - strength(2, a) * g.d(a, 2)) / g.d(a, 1) - strength(1, a);
        }
    }
    if (!(open && k == 1)) {
        // Position of the node after the start node: 2 normally, 3 when the string starts with a
        // tip. The start node and the end node k + 1 are not shifted.
        const std::int32_t from = custgetstrstartnode(n) - first + 2;
        for (std::int32_t p = from; p <= k; ++p) {
            const std::int32_t node = first + p - 1;
            setStrength(1, node, strength(1, node) + total);
        }
    }
    lfcustputstrtotaldischarge(n, total);
}

}  // namespace

// The values that a kind uses. Both the bounds check and cuunusablevalue go through this list, so
// a value added here is checked by both, and its order decides which unusable value is reported
// first.
std::vector<CuValueSlot> cuvalueslots(std::int32_t kind) {
    using B = CuBoundaryValues;
    switch (cukindof(kind)) {
        case CurvilinearKind::kLeaky:
            return {&B::resistance1, &B::width, &B::porosity};
        case CurvilinearKind::kCrack:
            return {&B::transmissivity, &B::width, &B::porosity};
        case CurvilinearKind::kHead:
            return {&B::head, &B::width};
        case CurvilinearKind::kGiven:
        case CurvilinearKind::kLeftDischarge:
            return {&B::discharge, &B::width};
        case CurvilinearKind::kResistance:
            return {&B::resistance1, &B::head, &B::width};
        case CurvilinearKind::kMultiResistance:
            return {&B::resistance1, &B::resistance2, &B::sepHead, &B::head, &B::width};
        default:
            return {&B::width};
    }
}

Logical lfcuwithinbounds(std::int32_t kind, Complex position, const CuBoundaryValues& values) {
    using B = CuBoundaryValues;
    // The last return serves head and sepHead together; a new field of another nature needs its
    // own branch before it.
    const auto boundOf = [](CuValueSlot slot) -> const InputBound& {
        if (slot == &B::resistance1 || slot == &B::resistance2) return kResistanceBound;
        if (slot == &B::width) return kWidthBound;
        if (slot == &B::porosity) return kPorosityBound;
        if (slot == &B::transmissivity) return kTransmissivityBound;
        if (slot == &B::discharge) return kDischargeBound;
        return kHeadBound;
    };
    BoundsCheck check;
    check.point(position);
    for (const CuValueSlot slot : cuvalueslots(kind)) check.value(boundOf(slot), values.*slot);
    return toLogical(check.passed());
}

// The value is checked before anything is stored, so on kFalse the store is as it was.
Logical LFCUSETSTR(std::int32_t geometry, std::int32_t kind, std::int32_t layer, double value) {
    if (!BoundsCheck().value(kDischargeBound, value).passed()) return kFalse;
    mnmodeledited();
    const std::int32_t n = custgetnstr() + 1;
    lfcustputnstr(n);
    const std::int32_t position = custgetnstrlk(layer, kind) + 1;
    lfcustputnstrlk(layer, kind, position);
    // The string goes to the end of its layer and kind list; curemovelast relies on this and only
    // shortens that list by one.
    lfcustputstrlk(position, layer, kind, n);
    lfcustputstrgeom(n, geometry);
    lfcustputstrkind(n, kind);
    lfcustputstrlayer(n, layer);
    lfcustputstropen(n, ststgetopen(geometry));
    lfcustputstrtotaldischarge(n, value);
    StringKey key;
    ststgetkey(geometry, key);
    lfcustputstrkey(n, key);
    const CurvilinearKind of = cukindof(kind);
    lfcustputstrtypeflags(
        n, 1, toLogical(of == CurvilinearKind::kLeaky || of == CurvilinearKind::kImpermeable));
    // Depends on the order of the enumeration: kQuickDrain and every kind after it get this flag.
    lfcustputstrtypeflags(n, 2, toLogical(of >= CurvilinearKind::kQuickDrain));
    lfcustputstrnnode(n, 0);
    lfcustputstrnel(n, 0);
    lfcustputstrndp(n, 0);
    lfcustputstrncp(n, 0);
    if (n == 1) {
        lfcustputstrelptr(n, 1);
        lfcustputstrdpptr(n, 1);
        lfcustputstrcpptr(n, 1);
    } else {
        // Elements and nodes share one index, and a string has one node more than elements, so the
        // next string starts after the nodes. Three elements from slot 1 use nodes 1 to 4, and the
        // next string begins at 5.
        lfcustputstrelptr(n, custgetstrelptr(n - 1) + custgetstrnnode(n - 1));
        lfcustputstrdpptr(n, custgetstrdpptr(n - 1) + custgetstrndp(n - 1));
        lfcustputstrcpptr(n, custgetstrcpptr(n - 1) + custgetstrncp(n - 1));
    }
    // First free slots of the real and complex stores; curemovelast and lfcusetgivenstrength
    // return to these marks to release what the string has taken since.
    lfcustputstrrealptr(n, custgetnreal() + 1);
    lfcustputstrcomplexptr(n, custgetncomplex() + 1);
    return kTrue;
}

Logical LFCUSETELEMENT(std::int32_t dof, double factor) {
    const std::int32_t n = lastString();
    const std::int32_t g = custgetstrgeom(n);
    const std::int32_t firstSegment = ststgetptr(g);
    const std::int32_t segments = ststgetnseg(g);
    // All arcs are tested before the first element is stored, so an arc that bends too much leaves
    // the string without elements. Straight and tip segments have no arc to test.
    for (std::int32_t s = firstSegment; s < firstSegment + segments; ++s) {
        if (isTrue(ststgetstraight(s)) || isTrue(ststgettip(s))) continue;
        if (!cuarcusable(cuarcofanchor(ststgetz(s), ststgetanchor(s), ststgetz(s + 1)).bigG)) {
            luwrite(kErrors, {"MODULUS OF GAMMA TO LARGE"});
            return kFalse;
        }
    }
    const bool open = isTrue(custgetstropen(n));
    for (std::int32_t s = firstSegment; s < firstSegment + segments; ++s) {
        const std::int32_t first = custgetstrelptr(n);
        const std::int32_t e = first + custgetstrnel(n);
        const std::int32_t e1 = e + 1;
        // Node e + 1 is the highest slot this pass writes, so testing it first covers all the
        // writes below.
        if (e1 > QvCuStorRecord::kMaxNodes) custallocerror();
        // Links from a node to the element that ends there and the one that starts there, 0 for
        // none.
        lfcustputicueltprev(e, custgetstrnnode(n) == 0 ? 0 : e - 1);
        lfcustputicueltprev(e1, e);
        lfcustputicueltnext(e, e);
        lfcustputicueltnext(e1, 0);
        // Closes the ring at the element added last. Each further pass moves the closure on, and
        // the temporary link of the former end node is overwritten because that node then starts
        // an element.
        if (!open) {
            lfcustputicueltprev(first, e);
            lfcustputicueltnext(e1, first);
        }
        lfcustputelistring(e, n);
        lfcustputelstraight(e, ststgetstraight(s));
        // Only the first segment brings its start node; later ones share the end node of the
        // element before.
        if (custgetstrnnode(n) == 0) {
            lfcustputelz(e, ststgetz(s));
            lfcustputstrnnode(n, custgetstrnnode(n) + 1);
        }
        lfcustputelanchor(e, ststgetanchor(s));
        lfcustputstrnel(n, custgetstrnel(n) + 1);
        lfcustputelz(e1, ststgetz(s + 1));
        lfcustputstrnnode(n, custgetstrnnode(n) + 1);
        if (isTrue(ststgettip(s))) {
            cusetstraightelement(e);
        } else {
            cusetarcelement(e);
        }
        lfcustputeldof(e, dof);
        lfcustputeloverspec(e, factor);
        // Comes after the nodes and the element's shape are stored, since cuarclength reads them.
        lfcustputelarclength(e, cuarclength(ststgetz(s + 1), e));
    }
    // The total discharge of a sink-type string is spread by the node function of its first CU
    // element: the first element, or the second after a starting tip.
    if (isTrue(custgetstrtypeflags(n, 2))) {
        const std::int32_t first = custgetstrelptr(n);
        const std::int32_t start = isTrue(custgeteltip(first)) ? first + 1 : first;
        if (start >= first + custgetstrnel(n) || isTrue(custgeteltip(start))) {
            luwrite(kErrors,
                    {"+++A STRING OF THIS TYPE MUST START WITH A CU SEGMENT OR A TIP AND A CU+++"});
            return kFalse;
        }
    }
    return kTrue;
}

// Replaces, for the j-th element counted from 1, the values that LFCUSETELEMENT gave to all
// elements. It has to precede LFCUSETSTRENGTHFLAGS, which passes the stored dof on.
Logical lfcusetelementdof(std::int32_t j, std::int32_t dof, double factor) {
    const std::int32_t n = lastString();
    if (j < 1 || j > custgetstrnel(n)) {
        luwrite(kErrors,
                {"ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED"});
        return kFalse;
    }
    const std::int32_t e = custgetstrelptr(n) + j - 1;
    lfcustputeldof(e, dof);
    lfcustputeloverspec(e, factor);
    return kTrue;
}

Logical LFCUSETSTRENGTHFLAGS() {
    const std::int32_t n = lastString();
    const std::int32_t first = custgetstrelptr(n);
    const std::int32_t elements = custgetstrnel(n);
    for (std::int32_t e = first; e < first + elements; ++e) {
        std::int32_t dof = custgeteldof(e);
        if (isTrue(custgeteltip(e))) {
            lfcusetdoftip(e, dof);
        } else {
            lfcusetdof(e, dof);
        }
    }
    using K = CurvilinearKind;
    const CurvilinearKind kind = cukindof(custgetstrkind(n));
    const bool open = isTrue(custgetstropen(n));
    const bool tipAtEnds =
        kind == K::kLeftDischarge || kind == K::kResistance || kind == K::kMultiResistance;
    const bool firstTip = elements > 0 && isTrue(custgeteltip(first));
    const bool lastTip = elements > 0 && isTrue(custgeteltip(first + elements - 1));
    const std::int32_t nodes = custgetstrnnode(n);
    // Inner nodes keep both flags; the ends depend on kind, closure and tips. An open head string
    // of three elements gets value flags off, on, on, off and all four slope flags on.
    for (std::int32_t j = 1; j <= nodes; ++j) {
        const std::int32_t i = first + j - 1;
        bool value = true;
        bool slope = true;
        if (kind == K::kGiven) {
            // Neither strength is free at these nodes; lfcusetgivenstrength computes them.
            value = slope = false;
        } else if (j == 1) {
            value = !open &&
                    !(kind == K::kDrain || kind == K::kQuickDrain || kind == K::kHead || tipAtEnds);
            slope = !open || !(firstTip && tipAtEnds);
        } else if (j == nodes) {
            // The last node of a closed string repeats the first one, so it gets no flag of its
            // own.
            value = false;
            slope = open && !(lastTip && tipAtEnds);
        }
        lfcustputnodestrengthflags(1, i, toLogical(value));
        lfcustputnodestrengthflags(2, i, toLogical(slope));
        lfcustputnodestrength(1, i, 0.0);
        lfcustputnodestrength(2, i, 0.0);
        // Clears up to kCuMaxDof and not just the element's own dof: a removed string leaves its
        // numbers in the slots that are used again here.
        for (int r = 1; r <= kCuMaxDof; ++r) lfcustputelcoef(r, i, 0.0);
    }
    lfcustputstrqunknown(n, toLogical(isTrue(custgetstrtypeflags(n, 2)) && kind != K::kQuickDrain &&
                                      kind != K::kGiven));
    // The same choice as in LFCUSETELEMENT: after a starting tip the second node takes the role of
    // the start node.
    lfcustputstrstartnode(n, firstTip ? first + 1 : first);
    return kTrue;
}

// Projects z onto each element of string n and keeps the nearest candidate; on equal distances the
// earlier element stays.
void culocatebc(std::int32_t n, Complex z, Complex& point, std::int32_t& e, double& arc) {
    const std::int32_t first = custgetstrelptr(n);
    const std::int32_t last = first + custgetstrnel(n) - 1;
    double bestDistance = 0.0;
    e = first;
    for (std::int32_t k = first; k <= last; ++k) {
        const Complex z1 = custgetelz(k);
        const Complex z2 = custgetelz(k + 1);
        const double r = 10.0 * kCuNodeTolerance * std::abs(z2 - z1);
        const Complex local = zlocal(z, z1, z2);
        const bool tip = isTrue(custgeteltip(k));
        double x = std::clamp(tip ? local.real() : culambda(local, k).real(), -1.0, 1.0);
        // Close to a node the parameter is set to exactly -1 or 1, so that a point entered at a
        // node with rounding errors lands on that node.
        if (std::abs(z - z1) <= r) x = -1.0;
        if (std::abs(z - z2) <= r) x = 1.0;
        const Complex candidate =
            cuonsegment(z, tip ? zglobal(Complex(x, 0.0), z1, z2) : pointAt(x, k), z1, z2);
        if (k == first || std::abs(z - candidate) < bestDistance) {
            bestDistance = std::abs(z - candidate);
            point = candidate;
            e = k;
        }
    }
    const Complex end = custgetelz(e + 1);
    // A point at an inner node is assigned to the element that starts there. Between elements 2
    // and 3 it belongs to element 3, at an arc position equal to the lengths of 1 and 2.
    if (e != last && std::abs(z - end) <= 10.0 * kCuNodeTolerance * std::abs(end - custgetelz(e))) {
        point = end;
        ++e;
    }
    arc = arcBefore(n, e) + cuarclength(point, e);
}

// Length from the start node of e to z, which must lie on e. A curved element is measured as a
// chain of short chords, with the same steps as cuplacecontrolpoints, so both agree on lengths.
double cuarclength(Complex z, std::int32_t e) {
    const Complex z1 = custgetelz(e);
    if (isTrue(custgetelstraight(e))) return std::abs(z - z1);
    Complex last = z1;
    double sum = 0.0;
    for (int step = 1; step <= kCuWalkSteps; ++step) {
        const Complex next = pointAt(-1.0 + step * kCuWalkStep, e);
        // Stops when the next walk point is no nearer to z, then adds the remaining distance. For
        // z at t = -0.5 this happens after 50 chords with a remainder of 0. The negated comparison
        // also stops on NaN.
        if (!(std::abs(z - last) > std::abs(z - next))) return sum + std::abs(z - last);
        sum += std::abs(next - last);
        last = next;
    }
    return sum;
}

// Mixes the values of two data points by arc length. A single data point applies to the whole
// string, and an open string keeps its first or last values beyond the outer data points.
void cuinterpolatebc(std::int32_t n, std::int32_t c) {
    const std::int32_t count = custgetstrndp(n);
    const std::int32_t d1 = custgetstrdpptr(n);
    const std::int32_t dN = d1 + count - 1;
    const double s = custgetcparclength(c);
    const double a1 = custgetdparclength(d1);
    const double aN = custgetdparclength(dN);
    const bool open = isTrue(custgetstropen(n));
    std::int32_t lo = d1;
    std::int32_t hi = d1;
    double wlo = 1.0;
    double whi = 0.0;
    if (count == 1) {
        lo = hi = d1;
    } else if (s > a1 && s < aN) {
        for (std::int32_t d = d1; d < dN; ++d) {
            const double ak = custgetdparclength(d);
            const double ak1 = custgetdparclength(d + 1);
            // The divisors are positive because lfcusetbc keeps only data points with strictly
            // rising arc positions.
            if (ak <= s && s <= ak1) {
                lo = d;
                hi = d + 1;
                wlo = (ak1 - s) / (ak1 - ak);
                whi = (s - ak) / (ak1 - ak);
            }
        }
    } else if (s > a1) {
        lo = hi = dN;
        if (!open) {
            // Past the last data point a closed string interpolates across its joint to the first
            // one. With length 100 and data at 10 and 80 the span is 30, and s = 90 gets 2/3 of
            // the last and 1/3 of the first.
            const double span = stringLength(n) + a1 - aN;
            hi = d1;
            wlo = (stringLength(n) + a1 - s) / span;
            whi = (s - aN) / span;
        }
    } else if (!open) {
        // The same gap seen from the other side of the joint: in that example s = 4 gets 6/30 =
        // 0.2 of the last data point and 24/30 = 0.8 of the first.
        const double span = stringLength(n) + a1 - aN;
        lo = dN;
        hi = d1;
        wlo = (a1 - s) / span;
        whi = (stringLength(n) + s - aN) / span;
    }
    const CuBoundaryValues l = dataPoint(lo);
    const CuBoundaryValues h = dataPoint(hi);
    const auto mix = [&](double CuBoundaryValues::*field) {
        return wlo * (l.*field) + whi * (h.*field);
    };
    storeControlValues(c,
                       {mix(&CuBoundaryValues::resistance1), mix(&CuBoundaryValues::resistance2),
                        mix(&CuBoundaryValues::width), mix(&CuBoundaryValues::porosity),
                        mix(&CuBoundaryValues::transmissivity), mix(&CuBoundaryValues::discharge),
                        mix(&CuBoundaryValues::head), mix(&CuBoundaryValues::sepHead)});
}

// Returns the first value of the kind that must be positive and is not, or nothing when all are
// usable. A width of 0 is returned for resistance strings but passes for a leaky one.
std::optional<CuValueSlot> cuunusablevalue(std::int32_t kind, const CuBoundaryValues& v) {
    using B = CuBoundaryValues;
    using K = CurvilinearKind;
    const CurvilinearKind of = cukindof(kind);
    const bool resistance = of == K::kResistance || of == K::kMultiResistance;
    const auto divisor = [of, resistance](CuValueSlot slot) {
        if (slot == &B::width) return resistance;
        if (slot == &B::resistance1) return of == K::kLeaky || resistance;
        if (slot == &B::resistance2) return of == K::kMultiResistance;
        return slot == &B::transmissivity && of == K::kCrack;
    };
    for (const CuValueSlot slot : cuvalueslots(kind)) {
        // Written as a negation so that NaN counts as unusable too.
        if (divisor(slot) && !(v.*slot > 0.0)) return slot;
    }
    return std::nullopt;
}

Logical lfcuusablevalues(std::int32_t kind, const CuBoundaryValues& v) {
    return toLogical(!cuunusablevalue(kind, v));
}

// kFalse means a value or the position is out of bounds, and nothing is stored then. A data point
// dropped for its order still returns kTrue, with only the message to tell.
Logical lfcusetbc(Complex position, const CuBoundaryValues& v, const LabelText& label) {
    const std::int32_t n = lastString();
    if (!isTrue(lfcuwithinbounds(custgetstrkind(n), position, v))) return kFalse;
    mnmodeledited();
    const std::int32_t count = custgetstrndp(n) + 1;
    lfcustputstrndp(n, count);
    const std::int32_t d = custgetstrdpptr(n) + count - 1;
    Complex point;
    std::int32_t e = 0;
    double arc = 0.0;
    culocatebc(n, position, point, e, arc);
    lfcustputdpz(d, point);
    lfcustputdpel(d, e);
    lfcustputdplabel(d, label);
    lfcustputdparclength(d, arc);
    lfcustputdpres(d, 1, v.resistance1);
    lfcustputdpres(d, 2, v.resistance2);
    lfcustputdpwidth(d, v.width);
    lfcustputdpporosity(d, v.porosity);
    lfcustputdptrans(d, v.transmissivity);
    lfcustputdpdischarge(d, v.discharge);
    lfcustputdphead(d, v.head);
    lfcustputdpsephead(d, v.sepHead);
    // The point is already written at this stage; lowering the count again drops it, and the next
    // data point overwrites the slot. Equal arc positions are dropped as well, since they would
    // give cuinterpolatebc a zero divisor.
    if (count > 1 && !(arc > custgetdparclength(d - 1))) {
        luwrite(kErrors, {"+++CURVILINEAR ELEMENT BOUNDARY CONDITION, " +
                              format::integer(count, 4) + ", IS IGNORED;",
                          "   THIS BOUNDARY CONDITION IS CLOSER TO THE START' OF THE STRING",
                          "   THAN A PREVIOUS BOUNDARY CONDITION FOR THIS STRING+++"});
        lfcustputstrndp(n, count - 1);
    }
    return kTrue;
}

std::int32_t cucontrolpointcount(std::int32_t j) {
    const std::int32_t n = lastString();
    const std::int32_t e = custgetstrelptr(n) + j - 1;
    // Adding 0.5 before the cut to an integer rounds to the nearest: 4 unknowns with factor 1.4
    // give 5.6 and so 6 control points.
    const auto m = static_cast<std::int32_t>(custgeteloverspec(e) * cuelementunknowns(n, j) + 0.5);
    return std::min(m, kCuMaxControlPointsPerElement);
}

Logical LFCUGENERATECON() {
    const std::int32_t n = lastString();
    // Starting from zero lets the control points be generated again after a change, replacing the
    // former ones.
    lfcustputstrncp(n, 0);
    for (std::int32_t j = 1; j <= custgetstrnel(n); ++j) {
        const std::int32_t m = cucontrolpointcount(j);
        if (m > 0) cuplacecontrolpoints(j, m);
    }
    return kTrue;
}

void lfcusetgivenstrength() {
    const std::int32_t n = lastString();
    if (cukindof(custgetstrkind(n)) != CurvilinearKind::kGiven) return;
    // Releases the real and complex slots taken since the string was opened, before every element
    // is set again with dof 0. With a real pointer of 41 the count returns to 40.
    lfcustputnreal(custgetstrrealptr(n) - 1);
    lfcustputncomplex(custgetstrcomplexptr(n) - 1);
    const std::int32_t first = custgetstrelptr(n);
    const std::int32_t k = custgetstrnel(n);
    for (std::int32_t e = first; e < first + k; ++e) {
        std::int32_t dof = 0;
        if (isTrue(custgeteltip(e))) {
            lfcusetdoftip(e, dof);
        } else {
            lfcusetdof(e, dof);
        }
        lfcustputeloverspec(e, 1.0);
    }
    const bool open = isTrue(custgetstropen(n));
    // One control point per node and one per anchor, without the first node of an open string:
    // three elements need 5 when open and 6 when closed.
    const std::int32_t needed = open ? 2 * k - 1 : 2 * k;
    if (custgetstrcpptr(n) + needed - 1 > QvCuStorRecord::kMaxControlPoints) {
        // Without room for all of them the whole string is removed; a caller can see this only
        // from the number of strings.
        curemovelast();
        return;
    }
    lfcustputstrncp(n, 0);
    for (std::int32_t j = 1; j <= k; ++j) {
        const std::int32_t e = first + j - 1;
        // The order node, then anchor, element by element, is the one solveGivenStrengths counts
        // on.
        if (!(open && j == 1)) lfcuaddcontrolpoints(custgetelz(e), e);
        lfcuaddcontrolpoints(cuanchorpoint(custgetelanchor(e), e), e);
    }
    solveGivenStrengths(n);
    cusumseries(n);
}

// Takes back the last string by lowering counts alone; its data stay in the slots until the next
// string overwrites them. With no string present the count is just set to 0.
void curemovelast() {
    mnmodeledited();
    const std::int32_t n = custgetnstr();
    if (n <= 0) {
        lfcustputnstr(0);
        return;
    }
    lfcustputnreal(custgetstrrealptr(n) - 1);
    lfcustputncomplex(custgetstrcomplexptr(n) - 1);
    const std::int32_t layer = custgetstrlayer(n);
    const std::int32_t kind = custgetstrkind(n);
    lfcustputnstrlk(layer, kind, custgetnstrlk(layer, kind) - 1);
    lfcustputnstr(n - 1);
}

void CUSENDNUMSTR(std::int32_t& count) {
    count = custgetnstr();
}

void CUSENDSTR(std::int32_t s, std::int32_t& geometry, std::int32_t& kind, std::int32_t& layer,
               double& value, std::int32_t& dataPoints, std::int32_t& controlPoints) {
    geometry = custgetstrgeom(s);
    kind = custgetstrkind(s);
    layer = custgetstrlayer(s);
    // For a given-strength string this is the total computed by solveGivenStrengths, which
    // replaced the value passed to LFCUSETSTR.
    value = custgetstrtotaldischarge(s);
    dataPoints = custgetstrndp(s);
    controlPoints = custgetstrncp(s);
}

// j counts from 1 within string s and is not range-checked here, unlike in lfcusetelementdof.
void CUSENDELEMENT(std::int32_t s, std::int32_t j, std::int32_t& dof, double& factor) {
    const std::int32_t e = custgetstrelptr(s) + j - 1;
    dof = custgeteldof(e);
    factor = custgeteloverspec(e);
}

// d counts from 1 within the string. The position is the one moved onto the string by culocatebc,
// not the one entered.
void cusendbc(std::int32_t s, std::int32_t d, Complex& position, CuBoundaryValues& values,
              LabelText& label) {
    const std::int32_t point = custgetstrdpptr(s) + d - 1;
    position = custgetdpz(point);
    values = dataPoint(point);
    label = custgetdplabel(point);
}

}  // namespace zyfon
