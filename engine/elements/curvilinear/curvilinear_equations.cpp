#include "engine/elements/curvilinear/curvilinear_equations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_leftside.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/enclosure_geometry.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/registry.h"
#include "engine/numerics/gauss.h"
#include "engine/numerics/polygon_shape.h"
#include "engine/numerics/polynomial.h"
#include "engine/solver/condition_accuracy.h"
#include "engine/solver/enclosure_check.h"
#include "engine/solver/equations.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// The family's control points of the current pass.
int cuFirstCp = 0;
int cuLastCp = 0;
// Per string, for the current pass: its level is pinned (read through cuIsPinned).
std::vector<char> cuPinned;
// Sample points per element of a wall's line.
constexpr int kCuWallSamples = 16;

std::size_t cuAt(int i) {
    return static_cast<std::size_t>(i);
}

bool cuIsResistance(int kind) {
    const CurvilinearKind of = cukindof(kind);
    return of == CurvilinearKind::kResistance || of == CurvilinearKind::kMultiResistance;
}

bool cuIsGiven(std::int32_t s) {
    return cukindof(custgetstrkind(s)) == CurvilinearKind::kGiven;
}

bool cuTakesPart(std::int32_t s, int layers) {
    return custgetstrlayer(s) <= layers && !cuIsGiven(s);
}

// The number of strengths the solution finds for string s: its unknowns (node strengths, the
// total discharge, the elements' orders).
int cuStrengths(std::int32_t s) {
    const std::int32_t first = custgetstrelptr(s);
    int strengths = isTrue(custgetstrqunknown(s)) ? 1 : 0;
    for (std::int32_t n = first; n < first + custgetstrnnode(s); ++n) {
        for (int imu = 1; imu <= 2; ++imu) {
            if (isTrue(custgetnodestrengthflags(imu, n))) ++strengths;
        }
    }
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        strengths += std::max(0, static_cast<int>(custgeteldof(e)));
    }
    return std::max(1, strengths);
}

bool cuIsPinned(std::int32_t s) {
    return cuAt(s) < cuPinned.size() && cuPinned[cuAt(s)] != 0;
}

// Walks the blocks of string s: point(cp) for each curvilinear control point of a block, and
// point(0) for the condition that pins the level of a pinned string in its first node's block;
// then close(u) with the block's number of unknowns.
template <typename Point, typename Close>
void cuForBlocks(std::int32_t s, Point point, Close close) {
    const std::int32_t firstCp = custgetstrcpptr(s);
    const std::int32_t lastCp = firstCp + custgetstrncp(s) - 1;
    const auto pointsOn = [&](auto onElement) {
        for (std::int32_t c = firstCp; c <= lastCp; ++c) {
            if (onElement(custgetcpel(c))) point(c);
        }
    };
    const std::int32_t first = custgetstrelptr(s);
    const std::int32_t nodes = custgetstrnnode(s);
    const bool open = isTrue(custgetstropen(s));
    for (std::int32_t p = 1; p <= nodes; ++p) {
        const std::int32_t n = first + p - 1;
        const int u = (isTrue(custgetnodestrengthflags(1, n)) ? 1 : 0) +
                      (isTrue(custgetnodestrengthflags(2, n)) ? 1 : 0);
        if (u == 0 || (!open && p == nodes)) continue;
        const std::int32_t before = custgeticueltprev(n);
        const std::int32_t after = custgeticueltnext(n);
        pointsOn([&](std::int32_t el) { return el != 0 && (el == before || el == after); });
        if (p == 1 && cuIsPinned(s)) point(0);
        close(u);
    }
    if (isTrue(custgetstrqunknown(s))) {
        const std::int32_t start = custgetstrstartnode(s);
        pointsOn([&](std::int32_t el) { return el == start; });
        close(1);
    }
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        const int dof = custgeteldof(e);
        if (dof <= 0) continue;
        pointsOn([&](std::int32_t el) { return el == e; });
        close(dof);
    }
}

// Drains take their first control point as the reference of their conditions.
bool cuRegisters(std::int32_t s, std::int32_t c) {
    const std::int32_t number = custgetstrkind(s);
    const CurvilinearKind kind = cukindof(number);
    if (kind == CurvilinearKind::kDrain || kind == CurvilinearKind::kQuickDrain) {
        return c != custgetstrcpptr(s);
    }
    return iscukind(number) && kind != CurvilinearKind::kGiven;
}

// The row of the condition that pins string s's level: a condition of the family's own at its
// first node, marked by the string's number negated.
void cueqregisterpin(std::int32_t s, ControlPointTable& t) {
    const int layer = custgetstrlayer(s);
    const int i = t.add();
    t.zCp[cuAt(i)] = custgetelz(custgetstrelptr(s));
    t.iCpLayer[cuAt(i)] = layer;
    t.rCpFactor[cuAt(i)] = 1.0;
    t.iCpLayer2[cuAt(i)] = layer;
    t.rCpFactor2[cuAt(i)] = 1.0;
    t.iCpAux[cuAt(i)] = -s;
    t.iCpKind[cuAt(i)] = kCodeOwn;
}

void cueqregister(std::int32_t s, std::int32_t c, ControlPointTable& t) {
    if (c == 0) {
        cueqregisterpin(s, t);
        return;
    }
    if (!cuRegisters(s, c)) return;
    const CurvilinearKind kind = cukindof(custgetstrkind(s));
    const int layer = custgetstrlayer(s);
    const Complex z = custgetcpz(c);
    const int i = t.add();
    t.zCp[cuAt(i)] = z;
    t.iCpLayer[cuAt(i)] = layer;
    t.rCpFactor[cuAt(i)] = 1.0;
    t.iCpLayer2[cuAt(i)] = layer;
    t.rCpFactor2[cuAt(i)] = 1.0;
    t.iCpAux[cuAt(i)] = c;
    switch (kind) {
        case CurvilinearKind::kDrain:
        case CurvilinearKind::kQuickDrain:
            t.zCp2[cuAt(i)] = custgetcpz(custgetstrcpptr(s));
            t.iCpKind[cuAt(i)] = -kCodePotential;
            break;
        case CurvilinearKind::kHead:
        case CurvilinearKind::kResistance:
        case CurvilinearKind::kMultiResistance:
            t.iCpKind[cuAt(i)] = kCodePotential;
            break;
        default:
            t.zCp2[cuAt(i)] = cuztolocal(z, custgetcpel(c));
            t.iCpKind[cuAt(i)] =
                kind == CurvilinearKind::kCrack ? kCodeDischargeRe : kCodeDischargeIm;
    }
}

// Resistance of a multi-resistance point: the second above the separating head (or when the
// comparison is undefined), else the first.
double cuMultiResistance(std::int32_t c, double head) {
    return head <= custgetcpsephead(c) ? custgetcpres(c, 1) : custgetcpres(c, 2);
}

double cuLeakageAt(int layer, Complex z) {
    double surface = mnsurface(layer, z);
    return mnleakagesum(layer, layer, z, surface);
}

double cueqknownpoint(std::int32_t s, std::int32_t c) {
    const std::int32_t number = custgetstrkind(s);
    const CurvilinearKind kind = cukindof(number);
    const int layer = custgetstrlayer(s);
    const Complex z = custgetcpz(c);
    const double phiKnown = mnpotentiallayer(layer, z).real();
    switch (kind) {
        case CurvilinearKind::kDrain:
        case CurvilinearKind::kQuickDrain:
            return mnpotentiallayer(layer, custgetcpz(custgetstrcpptr(s))).real() - phiKnown;
        case CurvilinearKind::kHead:
            return aqphifromhead(layer, custgetcphead(c), z) - phiKnown;
        case CurvilinearKind::kResistance:
        case CurvilinearKind::kMultiResistance: {
            const double r = curesrhs(z, layer, number, c, 1);
            const double used = custgetcpheadused(c);
            const double head = custgetcphead(c);
            double resistance = custgetcpres(c, 1);
            if (kind == CurvilinearKind::kMultiResistance) {
                resistance = cuMultiResistance(c, isTrue(QvCu.solved) ? mnhead(layer, z) : head);
            }
            return aqphifromhead(layer, used, z) - phiKnown + r * (head - used) / resistance +
                   r * cuLeakageAt(layer, z);
        }
        default: {
            const Complex dw = cuztolocal(z, custgetcpel(c)) * mndischargelayer(layer, z);
            if (kind == CurvilinearKind::kCrack) return -dw.real();
            // A left-discharge string's condition: the discharge towards its left is q.
            if (kind == CurvilinearKind::kLeftDischarge) return -custgetcpdischarge(c) - dw.imag();
            return -dw.imag();
        }
    }
}

// The curvilinear control point of row i and its element, when the row is one of the family's
// and its element lies next to node (or element) n.
bool lfcueqnearnode(int aux, int i, std::int32_t n, std::int32_t& cp, std::int32_t& el) {
    if (i < cuFirstCp || i > cuLastCp) return false;
    cp = aux;
    el = custgetcpel(cp);
    return el == custgeticueltprev(n) || el == custgeticueltnext(n);
}

// The line along string s through its nodes and, on arcs, kCuWallSamples points per element;
// fuzz becomes the largest distance of the arcs from it.
std::vector<Complex> cuWallLine(std::int32_t s, double& fuzz) {
    const std::int32_t first = custgetstrelptr(s);
    std::vector<Complex> line{custgetelz(first)};
    fuzz = 0.0;
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        const int samples = isTrue(custgetelstraight(e)) ? 1 : kCuWallSamples;
        for (int k = 1; k <= samples; ++k) {
            Complex middle(-1.0 + (2.0 * k - 1.0) / samples, 0.0);
            const Complex between = cupointatparameter(middle, e);
            Complex t(-1.0 + 2.0 * k / samples, 0.0);
            const Complex z = k == samples ? custgetelz(e + 1) : cupointatparameter(t, e);
            fuzz = std::max(fuzz, segmentdistance(between, line.back(), z));
            line.push_back(z);
        }
    }
    return line;
}

Wall cuWall(std::int32_t s) {
    FixedText<QvCuStorRecord::kKeyLength> key;
    custgetstrkey(s, key);
    Wall wall{.name = elementsite("CURVILINEAR STRING", s, key.view()),
              .layer = custgetstrlayer(s),
              .points = {},
              .fuzz = 0.0,
              .leaky = false,
              .closed = !isTrue(custgetstropen(s))};
    wall.points = cuWallLine(s, wall.fuzz);
    return wall;
}

// The integral along element e of f(z) over arc length, by Gauss-Legendre in the element's
// parameter t, with ds/dt = L / (2 |1 + 2 G Z|) (L the chord, G its BIG G, Z the chord
// coordinate at the point).
template <class F>
double cuArcIntegral(std::int32_t e, F f) {
    constexpr std::size_t kCuPinGauss = 12;
    const GaussRule<kCuPinGauss>& rule = gausslegendre<kCuPinGauss>();
    const Complex z1 = custgetelz(e);
    const Complex z2 = custgetelz(e + 1);
    const Complex g = custgetelbigg(e);
    const double half = 0.5 * custgetelstraightlength(e);
    double sum = 0.0;
    for (std::size_t i = 0; i < kCuPinGauss; ++i) {
        Complex t(rule.x[i], 0.0);
        const Complex z = cupointatparameter(t, e);
        sum += rule.w[i] * f(z) * half / std::abs(1.0 + 2.0 * g * zlocal(z, z1, z2));
    }
    return sum;
}

// Decides, for the strings of the layers, which closed impermeable strings have their level
// pinned: those whose inside or outside has nothing that fixes the level of the head. Their
// conditions (no discharge across the string) hold for any constant jump added all along it, so
// without a condition of its own the level inside would be left to the rounding of the system.
// The condition taken is the one that a leaky wall of uniform resistance tends to as its
// resistance grows: the jump's mean along the string is zero, so the level inside is the mean of
// the level outside along it. The level inside a string is that of the area between it and the
// closed impermeable strings inside it, which add jumps of their own: a condition inside one of
// those fixes the level there, not between.
void cuSetPins(int firstLayer, int lastLayer) {
    cuPinned.assign(cuAt(custgetnstr() + 1), 0);
    std::vector<std::int32_t> strings;
    std::vector<Enclosure> between;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const int layer = custgetstrlayer(s);
        if (cukindof(custgetstrkind(s)) != CurvilinearKind::kImpermeable ||
            isTrue(custgetstropen(s)) || layer < firstLayer || layer > lastLayer) {
            continue;
        }
        std::optional<Enclosure> enclosure = soclosedwall(cuWall(s));
        if (!enclosure) continue;
        strings.push_back(s);
        between.push_back(std::move(*enclosure));
    }
    const std::vector<Enclosure> whole = between;
    soleaveoutinner(between);
    for (std::size_t k = 0; k < strings.size(); ++k) {
        const bool inside = socontents(between[k]).levelInside;
        const bool outside = socontents(whole[k]).levelOutside;
        cuPinned[cuAt(strings[k])] = inside && outside ? 0 : 1;
    }
}

// One unknown's influence and the terms of its jump on the row's own string.
struct CuColumn {
    Complex potential;
    Complex discharge;
    enum class Kind { kNode, kTotal, kOrder } kind;
    std::int32_t n;  // node, start node or element
    int index;       // IMU or order
};

// The coefficient of unknown u of string s in the condition that pins the string's level: the
// mean of u's jump along the string, scaled by the number of elements over their mean length so
// that it weighs about as much as a discharge condition in the least-squares block it joins.
double cuPinEntry(std::int32_t s, const CuColumn& u) {
    const std::int32_t first = custgetstrelptr(s);
    const std::int32_t nel = custgetstrnel(s);
    double length = 0.0;
    for (std::int32_t e = first; e < first + nel; ++e) length += custgetelarclength(e);
    const double scale = static_cast<double>(nel) * nel / (length * length);
    switch (u.kind) {
        case CuColumn::Kind::kNode: {
            const std::int32_t before = custgeticueltprev(u.n);
            const std::int32_t after = custgeticueltnext(u.n);
            const auto on = [&](std::int32_t e) {
                return cuArcIntegral(e, [&](Complex z) { return cunodejump(z, e, u.n, u.index); });
            };
            double sum = before != 0 ? on(before) : 0.0;
            if (after != 0 && after != before) sum += on(after);
            return scale * sum;
        }
        case CuColumn::Kind::kOrder:
            return scale *
                   cuArcIntegral(u.n, [&](Complex z) { return cuorderjump(z, u.n, u.n, u.index); });
        case CuColumn::Kind::kTotal:
            break;
    }
    return 0.0;
}

// The entry of unknown u of string `owner` in row i.
double cuRowEntry(std::int32_t owner, const CuColumn& u, int i, const ControlPointTable& t) {
    if (custgetstrlayer(owner) != t.iCpLayer[cuAt(i)]) return 0.0;
    const int code = t.iCpKind[cuAt(i)];
    if (code == kCodeOwn) return t.iCpAux[cuAt(i)] == -owner ? cuPinEntry(owner, u) : 0.0;
    const Complex z = t.zCp[cuAt(i)];
    const Complex d = t.zCp2[cuAt(i)];
    double entry = 0.0;
    switch (code) {
        case kCodePotential:
        case -kCodePotential:
            entry = u.potential.real();
            break;
        case kCodeStreamFunction:
        case -kCodeStreamFunction:
            entry = u.potential.imag();
            break;
        case kCodeDischargeIm:
            entry = (d * u.discharge).imag();
            break;
        case kCodeDischargeRe:
            entry = (d * u.discharge).real();
            break;
        default:
            return 0.0;
    }
    std::int32_t cp = 0;
    std::int32_t el = 0;
    if (!lfcueqnearnode(t.iCpAux[cuAt(i)], i, u.n, cp, el)) return entry;
    const std::int32_t s = custgetelistring(el);
    const int kind = custgetstrkind(s);
    const int layer = custgetstrlayer(s);
    const bool total = u.kind == CuColumn::Kind::kTotal;
    const auto jump = [&] {
        return u.kind == CuColumn::Kind::kNode ? cunodejump(z, el, u.n, u.index)
                                               : cuorderjump(z, el, u.n, u.index);
    };
    if (std::abs(code) == kCodePotential && cuIsResistance(kind)) {
        double f = 0.0;
        if (u.kind == CuColumn::Kind::kNode) f = curesfactor(z, el, u.n, u.index, cp);
        if (total) f = curesfactortotal(z, el, u.n, 1, cp);
        if (u.kind == CuColumn::Kind::kOrder) f = curesfactororder(z, el, u.n, u.index, cp);
        entry -= f * curesrhs(z, layer, kind, cp, 0);
    } else if (code == kCodeDischargeIm && cukindof(kind) == CurvilinearKind::kLeaky && !total) {
        entry -= jump() / (custgetcpres(cp, 1) * aqpermeability(layer, custgetcpz(cp)));
    } else if (code == kCodeDischargeRe && cukindof(kind) == CurvilinearKind::kCrack && !total) {
        entry += jump() * aqpermeability(layer, custgetcpz(cp)) / custgetcptrans(cp);
    } else if (code == kCodeDischargeIm && cukindof(kind) == CurvilinearKind::kLeftDischarge) {
        bool nearSide = false;
        double left = 0.0;
        if (u.kind == CuColumn::Kind::kNode) left = cucoefnode(z, el, u.n, u.index, nearSide);
        if (total) left = cucoeftotal(z, el, u.n, 1, nearSide);
        if (u.kind == CuColumn::Kind::kOrder) left = cucoeforder(z, el, u.n, u.index, nearSide);
        if (nearSide) entry = left;
    }
    return entry;
}

// Calls f(s, column) for each unknown in column order.
template <typename F>
void cuForUnknowns(int layers, bool withInfluence, Complex z, F f) {
    using Kind = CuColumn::Kind;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (!cuTakesPart(s, layers)) continue;
        const std::int32_t first = custgetstrelptr(s);
        for (std::int32_t n = first; n < first + custgetstrnnode(s); ++n) {
            for (int imu = 1; imu <= 2; ++imu) {
                if (!isTrue(custgetnodestrengthflags(imu, n))) continue;
                CuColumn u{{}, {}, Kind::kNode, n, imu};
                if (withInfluence) {
                    u.potential = cupotnodecoefs(z, n, imu, false);
                    u.discharge = cudisnodecoefs(z, n, imu, false);
                }
                f(s, u);
            }
        }
        if (isTrue(custgetstrqunknown(s))) {
            CuColumn u{{}, {}, Kind::kTotal, custgetstrstartnode(s), 1};
            if (withInfluence) {
                u.potential = cupotnodecoefs(z, u.n, 1, true);
                u.discharge = cudisnodecoefs(z, u.n, 1, true);
            }
            f(s, u);
        }
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            for (int r = 1; r <= custgeteldof(e); ++r) {
                CuColumn u{{}, {}, Kind::kOrder, e, r};
                if (withInfluence) {
                    u.potential = cupotordercoef(z, e, r);
                    u.discharge = cudisordercoef(z, e, r);
                }
                f(s, u);
            }
        }
    }
}

// Records the head at which the rows of resistance strings take their resistance terms, at each
// control point whose row takes one: the rows read it and record nothing, so that they may be
// built on several threads at once, and the model is not evaluated again for each of their
// entries. The rows of the same solution follow this pass, with the same strengths.
void cuRecordHeadsUsed(int layers, const ControlPointTable& t) {
    // Only rows the table holds: a count past its capacity is refused by the solver.
    const int last = std::min({cuLastCp, t.nCp, static_cast<int>(t.iCpAux.size()) - 1});
    for (int i = std::max(cuFirstCp, 1); i <= last; ++i) {
        const std::int32_t aux = t.iCpAux[cuAt(i)];
        if (std::abs(t.iCpKind[cuAt(i)]) != kCodePotential || aux <= 0) continue;
        const std::int32_t s = custgetelistring(custgetcpel(aux));
        const int kind = custgetstrkind(s);
        if (!cuIsResistance(kind)) continue;
        bool taken = false;
        cuForUnknowns(layers, false, Complex{}, [&](std::int32_t owner, const CuColumn& u) {
            if (taken || custgetstrlayer(owner) != t.iCpLayer[cuAt(i)]) return;
            std::int32_t cp = 0;
            std::int32_t el = 0;
            taken = lfcueqnearnode(aux, i, u.n, cp, el);
        });
        if (taken) curesrhs(t.zCp[cuAt(i)], custgetstrlayer(s), kind, aux, 2);
    }
}

}  // namespace

double curesfactor(Complex z, std::int32_t e, std::int32_t i, int imu, std::int32_t c) {
    return -cunodejumpd(z, e, i, imu) / custgetcpwidth(c);
}

double curesfactortotal(Complex z, std::int32_t e, std::int32_t j, int /*imu*/, std::int32_t c) {
    if (e != j) return 0.0;
    return -cunodejumpd(z, e, j, 1) / custgetcpwidth(c);
}

double curesfactororder(Complex z, std::int32_t e, std::int32_t j, int r, std::int32_t c) {
    return -cuorderjumpd(z, e, j, r) / custgetcpwidth(c);
}

double curesrhs(Complex z, int layer, int kind, std::int32_t c, int mode) {
    const double specified = custgetcphead(c);
    double rho = 0.0;
    if (cukindof(kind) == CurvilinearKind::kResistance) rho = custgetcpres(c, 1);
    if (cukindof(kind) == CurvilinearKind::kMultiResistance) {
        const double h = isTrue(QvCu.solved) ? mnhead(layer, z) : specified;
        rho = h > custgetcpsephead(c) ? custgetcpres(c, 2) : custgetcpres(c, 1);
    }
    // The rows take the head that the pass before them recorded for c.
    if (mode == 0) return rho * aqtransmissivity(layer, custgetcpheadused(c), z);
    if (soiteration() == -1) QvCu.solved = kTrue;
    const double phi = mnphi(layer, z);
    if (isTrue(QvCu.solved) && phi > mnpotentialdry(layer, z)) {
        const double h = aqheadfromphi(layer, phi, z);
        if (mode == 2) lfcustputcpheadused(c, h);
        return rho * aqtransmissivity(layer, h, z);
    }
    lfcustputcpheadused(c, specified);
    return rho * aqtransmissivity(layer, specified, z);
}

double curessum(Complex z, std::int32_t e, int layer, std::int32_t c) {
    double sum = 0.0;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (custgetstrlayer(s) != layer || !cuIsResistance(custgetstrkind(s))) continue;
        const std::int32_t first = custgetstrelptr(s);
        const std::int32_t nel = custgetstrnel(s);
        const std::int32_t nodes = isTrue(custgetstropen(s)) ? custgetstrnnode(s) : nel;
        for (std::int32_t k = 1; k <= nodes; ++k) {
            const std::int32_t i = first + k - 1;
            const bool freeEnd = (k == 1 && isTrue(custgeteltip(i))) ||
                                 (k == nodes && isTrue(custgeteltip(first + nel - 1)));
            if (!freeEnd) sum += custgetnodestrength(1, i) * curesfactor(z, e, i, 1, c);
            sum += custgetnodestrength(2, i) * curesfactor(z, e, i, freeEnd ? 1 : 2, c);
        }
        const std::int32_t start = custgetstrstartnode(s);
        sum += custgetstrtotaldischarge(s) * curesfactortotal(z, e, start, 1, c);
        for (std::int32_t el = first; el < first + nel; ++el) {
            for (int r = 1; r <= custgeteldof(el); ++r) {
                sum += custgetelcoef(r, el) * curesfactororder(z, e, el, r, c);
            }
        }
    }
    return sum;
}

void cueqcount(int firstLayer, int lastLayer, ControlPointTable& table) {
    // The family's rows of this pass, none until its strings add them: a range of an earlier
    // model's rows would be walked in this model's table.
    cuFirstCp = table.iBlkCp[cuAt(table.nBlk)];
    cuLastCp = cuFirstCp - 1;
    if (custgetnstr() == 0) return;
    cuSetPins(firstLayer, lastLayer);
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const int layer = custgetstrlayer(s);
        if (layer < firstLayer || layer > lastLayer || cuIsGiven(s)) continue;
        if (cuIsResistance(custgetstrkind(s))) {
            for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s);
                 ++c) {
                if (custgetcpwidth(c) > 0.0) continue;
                luwrite(kErrors, {"RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO"});
                QvSo.lSolutError = kTrue;
                return;
            }
        }
        cuForBlocks(
            s, [&](std::int32_t c) { cueqregister(s, c, table); },
            [&](int u) {
                ++table.nBlk;
                table.iBlkCp[cuAt(table.nBlk)] = table.nCp + 1;
                table.iBlkEq[cuAt(table.nBlk)] = table.iBlkEq[cuAt(table.nBlk - 1)] + u;
            });
    }
    cuLastCp = table.iBlkCp[cuAt(table.nBlk)] - 1;
}

void cueqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (!cuTakesPart(s, layers)) continue;
        cuForBlocks(
            s,
            [&](std::int32_t c) {
                // The pinning condition: the mean jump is zero.
                if (c == 0) {
                    known[cuAt(counter++)] = 0.0;
                    return;
                }
                if (!cuRegisters(s, c)) return;
                known[cuAt(counter++)] = cueqknownpoint(s, c);
            },
            [](int) {});
    }
    cuRecordHeadsUsed(layers, table);
}

void cueqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows) {
    if (custgetnstr() == 0) return;
    table.lCpFlag[cuAt(cp)] = kFalse;
    const int code = table.iCpKind[cuAt(cp)];
    cuForUnknowns(layers, true, table.zCp[cuAt(cp)], [&](std::int32_t s, const CuColumn& u) {
        const int slot = rows.add(column);
        rows.rRow1[cuAt(slot)] = cuRowEntry(s, u, cp, table);
        if (code >= 0 || custgetstrlayer(s) != table.iCpLayer2[cuAt(cp)]) return;
        const Complex z2 = table.zCp2[cuAt(cp)];
        Complex g;
        if (u.kind == CuColumn::Kind::kOrder) {
            g = cupotordercoef(z2, u.n, u.index);
        } else {
            g = cupotnodecoefs(z2, u.n, u.index, u.kind == CuColumn::Kind::kTotal);
        }
        rows.rRow2[cuAt(slot)] = code == -kCodePotential ? g.real() : g.imag();
    });
}

void cueqstore(int layers, std::span<const double> solution, int& counter) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (!cuTakesPart(s, layers)) continue;
        const std::int32_t first = custgetstrelptr(s);
        const std::int32_t nodes = custgetstrnnode(s);
        for (std::int32_t n = first; n < first + nodes; ++n) {
            for (int imu = 1; imu <= 2; ++imu) {
                const bool unknown = isTrue(custgetnodestrengthflags(imu, n));
                lfcustputnodestrength(imu, n, unknown ? solution[cuAt(counter++)] : 0.0);
            }
        }
        if (!isTrue(custgetstropen(s))) {
            for (int imu = 1; imu <= 2; ++imu) {
                lfcustputnodestrength(imu, first + nodes - 1, custgetnodestrength(imu, first));
            }
        }
        if (isTrue(custgetstrqunknown(s))) {
            lfcustputstrtotaldischarge(s, solution[cuAt(counter++)]);
        }
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            for (int r = 1; r <= custgeteldof(e); ++r) {
                lfcustputelcoef(r, e, solution[cuAt(counter++)]);
            }
        }
    }
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (cuTakesPart(s, layers)) cusumseries(s);
    }
}

double cuaccuracy(Logical& converged, double accuracy) {
    QvCu.solved = kTrue;
    converged = kTrue;
    bool any = false;
    double largest = 0.0;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const int kind = custgetstrkind(s);
        if (!cuIsResistance(kind)) continue;
        any = true;
        const int layer = custgetstrlayer(s);
        const std::int32_t firstCp = custgetstrcpptr(s);
        const std::int32_t count = custgetstrncp(s);
        if (count <= 0) continue;
        ConditionMismatch mismatch;
        for (std::int32_t c = firstCp; c < firstCp + count; ++c) {
            const Complex z = custgetcpz(c);
            const double leakage = curessum(z, custgetcpel(c), layer, c) + cuLeakageAt(layer, z);
            const double h = aqheadfromphi(layer, mnphi(layer, z), z);
            const double resistance = cukindof(kind) == CurvilinearKind::kMultiResistance
                                          ? cuMultiResistance(c, h)
                                          : custgetcpres(c, 1);
            const double head = custgetcphead(c);
            mismatch.add(std::abs((h - head) / resistance - leakage), leakage, resistance, h, head);
        }
        const std::optional<double> reported = mismatch.reported(accuracy);
        if (!reported) continue;
        const double e = *reported;
        // An undefined error never reads as converged.
        largest = std::isnan(e) || std::isnan(largest) ? std::numeric_limits<double>::quiet_NaN()
                                                       : std::max(largest, e);
    }
    if (!any) return 0.0;
    converged = largest <= accuracy ? kTrue : kFalse;
    luwrite(kOutput, {"CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH" + format::e13(accuracy) +
                      format::e13(largest)});
    return largest;
}

void cuwalls(const WallVisitor& visit) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        if (kind != CurvilinearKind::kImpermeable && kind != CurvilinearKind::kLeaky) continue;
        Wall wall = cuWall(s);
        wall.leaky = kind == CurvilinearKind::kLeaky;
        visit(wall);
    }
}

void cucontents(const Enclosure& enclosure, EnclosureContents& contents) {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (custgetstrlayer(s) != enclosure.layer()) continue;
        const CurvilinearKind kind = cukindof(custgetstrkind(s));
        const bool given = kind == CurvilinearKind::kQuickDrain || kind == CurvilinearKind::kGiven;
        const bool sink = isTrue(custgetstrtypeflags(s, 2));
        if (!given && !sink && kind != CurvilinearKind::kDrain) continue;
        double fuzz = 0.0;
        const Place place = enclosure.polyline(cuWallLine(s, fuzz));
        const auto site = [&] {
            FixedText<QvCuStorRecord::kKeyLength> key;
            custgetstrkey(s, key);
            return elementsite("CURVILINEAR STRING", s, key.view());
        };
        if (kind == CurvilinearKind::kDrain) {
            if (place == Place::kAcross) contents.level(place);
        } else if (!given) {
            contents.balancing(place, site(), cuStrengths(s));
        } else if (place == Place::kInside) {
            contents.take(custgetstrtotaldischarge(s));
        } else if (place != Place::kOutside) {
            contents.unknown(site());
            // A quick drain's one head ties the levels of the two sides.
            if (kind == CurvilinearKind::kQuickDrain) contents.level(place);
        }
    }
}

namespace {

template <class T>
bool cuSeriesHeld(std::span<const T> values) {
    return std::all_of(values.begin(), values.end(), [](T v) { return lfseriescoefficient(v); });
}

// The node functions of node n (F and G, each for both strengths): their near, correction and
// far-field series.
bool cuNodeSeriesHeld(std::int32_t n) {
    for (int imu = 1; imu <= 2; ++imu) {
        for (auto near : {custgetelfnearvec, custgetelgnearvec}) {
            std::array<double, kCuNodeNearTerms> values{};
            near(kCuNodeNearTerms, imu, n, values);
            if (!cuSeriesHeld<double>(values)) return false;
        }
        for (auto correction : {custgetelffcorrvec, custgetelgfcorrvec}) {
            std::array<Complex, kCuNodeCorrectionTerms> values{};
            correction(kCuNodeCorrectionTerms, imu, n, values);
            if (!cuSeriesHeld<Complex>(values)) return false;
        }
        for (auto expansion : {custgetelffexpvec, custgetelgfexpvec}) {
            std::array<Complex, kCuExpansionTerms> values{};
            expansion(kCuExpansionTerms, imu, n, values);
            if (!cuSeriesHeld<Complex>(values)) return false;
        }
    }
    return true;
}

// The first entry of a series pool (of `count`) that a series may not hold, 0 when none.
template <class T>
std::int32_t cuPoolOutside(std::int32_t count,
                           void (*get)(std::int32_t, std::int32_t, std::span<T>)) {
    constexpr std::int32_t kChunk = 1000;
    std::array<T, kChunk> values{};
    for (std::int32_t start = 1; start <= count; start += kChunk) {
        const std::int32_t n = std::min(kChunk, count - start + 1);
        get(n, start, values);
        for (std::int32_t k = 0; k < n; ++k) {
            if (!lfseriescoefficient(values[static_cast<std::size_t>(k)])) return start + k;
        }
    }
    return 0;
}

// The string whose part of a pool holds its entry: the one whose part begins last at or before it.
std::int32_t cuPoolOwner(std::int32_t entry, std::int32_t (*first)(std::int32_t)) {
    std::int32_t owner = 1;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        if (first(s) <= entry && first(s) >= first(owner)) owner = s;
    }
    return owner;
}

std::string cuStringSite(std::int32_t s) {
    FixedText<QvCuStorRecord::kKeyLength> key;
    custgetstrkey(s, key);
    return elementsite("CURVILINEAR STRING", s, key.view());
}

}  // namespace

// Every string's strengths, and the series its influence is stored in (its nodes' functions, its
// part of the pools), as the solve leaves them.
std::optional<std::string> cunonfinite() {
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const std::int32_t first = custgetstrelptr(s);
        bool finite = std::isfinite(custgetstrtotaldischarge(s));
        for (std::int32_t n = first; n < first + custgetstrnnode(s); ++n) {
            for (int imu = 1; imu <= 2; ++imu) {
                finite = finite && std::isfinite(custgetnodestrength(imu, n));
            }
            finite = finite && cuNodeSeriesHeld(n);
        }
        for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
            for (int r = 1; r <= custgeteldof(e); ++r) {
                finite = finite && std::isfinite(custgetelcoef(r, e));
            }
        }
        if (!finite) return cuStringSite(s);
    }
    if (const std::int32_t entry = cuPoolOutside<double>(custgetnreal(), custgetrealpoolvec)) {
        return cuStringSite(cuPoolOwner(entry, custgetstrrealptr));
    }
    if (const std::int32_t entry =
            cuPoolOutside<Complex>(custgetncomplex(), custgetcomplexpoolvec)) {
        return cuStringSite(cuPoolOwner(entry, custgetstrcomplexptr));
    }
    return std::nullopt;
}

}  // namespace zyfon
