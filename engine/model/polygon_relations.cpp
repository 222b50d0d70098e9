#include "engine/model/polygon_relations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// Two segments whose local imaginary parts differ by less than this are parallel.
constexpr double kParallel = 1e-50;
// Start of the best-distance search of the nearest crossing.
constexpr double kHuge = 1e50;

double relationTolerance() {
    return qvbnstate().tolerance;
}

double nodeFraction() {
    return qvbnstate().nodeTolerance[0];
}

// Node j of polygon k, j taken cyclically over any range.
Complex cyclicNode(int j, int k) {
    const int n = bnnsides(k);
    return bnnode(((j - 1) % n + n) % n + 1, k);
}

// The crossing of the line through P and Q (local coordinates Z1, Z2 on A-B) with the line of
// A-B: false when P and Q lie beyond the same end of A-B, on the same side of its line, or on a
// line parallel to it (imaginary parts closer than `parallel`); else x, the local position of the
// crossing on A-B, and X, the crossing point.
bool lineCrossing(const Complex& Z1, const Complex& Z2, const Complex& A, const Complex& B,
                  double parallel, double& x, Complex& X) {
    if ((Z1.real() < -1.0 && Z2.real() < -1.0) || (Z1.real() > 1.0 && Z2.real() > 1.0)) {
        return false;
    }
    const bool sameSide =
        (Z1.imag() > 0.0 && Z2.imag() > 0.0) || (Z1.imag() < 0.0 && Z2.imag() < 0.0);
    if (sameSide || std::abs(Z2.imag() - Z1.imag()) < parallel) return false;
    x = Z1.real() - Z1.imag() * (Z2.real() - Z1.real()) / (Z2.imag() - Z1.imag());
    X = zglobal(Complex(x, 0.0), A, B);
    return true;
}

// Side j of polygon k with the local coordinates of the step's ends P and Q on it.
struct SideStep {
    Complex A;   // node j
    Complex B;   // node j+1
    Complex Z1;  // P
    Complex Z2;  // Q
};

SideStep sideStep(const Complex& P, const Complex& Q, int j, int k) {
    const Complex A = cyclicNode(j, k);
    const Complex B = cyclicNode(j + 1, k);
    return {A, B, zlocal(P, A, B), zlocal(Q, A, B)};
}

// A step end E on the side: the path passes through the side there when the points before and
// after it lie on opposite sides of the side's line (imaginary parts of their local coordinates).
Logical passesThrough(const Complex& E, double before, double after, Complex& X) {
    if (before * after >= 0.0) return kFalse;
    X = E;
    return kTrue;
}

// The crossing point X lies at P (-1) or at Q (+1) of the step, within t.
bool atStepEnd(const Complex& X, const Complex& P, const Complex& Q, double end, double t) {
    const Complex D = zlocal(X, P, Q);
    return std::abs(D.real() - end) <= t && std::abs(D.imag()) <= t;
}

// The step P->Q leaves polygon k somewhere, its boundary counted as inside: some piece of the
// step between two consecutive points where it meets the boundary lies outside. A step that runs
// along a side, or touches the boundary at a node, stays inside.
bool leavesPolygon(const Complex& P, const Complex& Q, int k) {
    const double t = relationTolerance();
    // Positions along the step (0 at P, 1 at Q) where it meets a side: the nodes on its line
    // and the crossings of its line by sides.
    std::vector<double> at = {0.0, 1.0};
    const auto add = [&at](double local) {
        const double position = (local + 1.0) / 2.0;
        if (position > 0.0 && position < 1.0) at.push_back(position);
    };
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) {
        const Complex a = zlocal(bnnode(j, k), P, Q);
        const Complex b = zlocal(bnnode(j + 1, k), P, Q);
        if (std::abs(a.imag()) < t) add(a.real());
        if (a.imag() * b.imag() < 0.0) {
            add(a.real() - a.imag() * (b.real() - a.real()) / (b.imag() - a.imag()));
        }
    }
    std::sort(at.begin(), at.end());
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        if (at[i + 1] - at[i] <= t) continue;
        const Complex middle = P + (at[i] + at[i + 1]) / 2.0 * (Q - P);
        if (isTrue(lfbnoutsidepoly(middle, k, t))) return true;
    }
    return false;
}

using SideCross = Logical (*)(const Complex&, const Complex&, const Complex&, const Complex&, int,
                              int, Complex&);

Logical firstCross(SideCross cross, const Complex& P, const Complex& Q, const Complex& R,
                   const Complex& S, Complex& X, int& side, int k) {
    double best = kHuge;
    Logical found = kFalse;
    X = Complex(0.0, 0.0);
    side = 0;
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) {
        Complex crossing;
        if (!isTrue(cross(P, Q, R, S, j, k, crossing))) continue;
        const double distance = std::abs(P - crossing);
        if (distance < best) {
            best = distance;
            X = crossing;
            side = j;
            found = kTrue;
        }
    }
    return found;
}

}  // namespace

Logical lfbnsegcross(const Complex& P, const Complex& Q, const Complex& A, const Complex& B,
                     Complex& X) {
    const double t = relationTolerance();
    X = Complex(0.0, 0.0);
    const Complex Z1 = zlocal(P, A, B);
    const Complex Z2 = zlocal(Q, A, B);
    const double u = 1.0 + t;
    if (std::abs(Z1.imag()) < t && std::abs(Z2.imag()) < t) {
        if ((Z1.real() > u && Z2.real() > u) || (Z1.real() < -u && Z2.real() < -u)) return kFalse;
        return toLogical((Z2.real() > u && Z1.real() > -u) || (Z1.real() < -u && Z2.real() < u));
    }
    double x = 0.0;
    if (!lineCrossing(Z1, Z2, A, B, kParallel, x, X)) return kFalse;
    if (std::abs(x + 1.0) <= t || std::abs(x - 1.0) <= t) return kFalse;
    if (atStepEnd(X, P, Q, -1.0, t) || atStepEnd(X, P, Q, 1.0, t)) return kFalse;
    return toLogical(std::abs(x) <= 1.0);
}

Logical lfbnsegcrosspoly(const Complex& P, const Complex& Q, int k) {
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) {
        Complex X;
        if (isTrue(lfbnsegcross(P, Q, bnnode(j, k), bnnode(j + 1, k), X))) return kTrue;
    }
    return kFalse;
}

Logical lfbnsidecross(const Complex& P, const Complex& Q, const Complex& R, const Complex& S, int j,
                      int k, Complex& X) {
    const double t = relationTolerance();
    const auto [A, B, Z1, Z2] = sideStep(P, Q, j, k);
    X = Complex(0.0, 0.0);
    if (P == A && Q == B) return kFalse;
    if (std::abs(Z1.imag()) < t && std::abs(Z2.imag()) < t) return kFalse;
    if (std::abs(Z1.imag()) < t && std::abs(Z1.real()) < 1.0) {
        // The step starts on the side.
        return passesThrough(P, zlocal(R, A, B).imag(), Z2.imag(), X);
    }
    double x = 0.0;
    if (!lineCrossing(Z1, Z2, A, B, t, x, X)) return kFalse;
    Logical result = toLogical(std::abs(x) <= 1.0);
    const bool atA = std::abs(x + 1.0) <= t;
    const bool atB = std::abs(x - 1.0) <= t;
    if (atA || atB) {
        // Through a node: the two sides that meet there must lie on opposite sides of the path,
        // else the path only touches the boundary.
        const Complex U = atA ? cyclicNode(j - 1, k) : A;
        const Complex V = atA ? B : cyclicNode(j + 2, k);
        if (zlocal(U, P, Q).imag() * zlocal(V, P, Q).imag() > 0.0) result = kFalse;
        if (atA && S == B) result = kFalse;
    }
    const bool atP = atStepEnd(X, P, Q, -1.0, t);
    const bool atQ = atStepEnd(X, P, Q, 1.0, t);
    if (atP || atQ) {
        // The path just inside the step must not lie on the right of the side.
        const Complex T = atP ? zglobal(Complex(-1.0 + 100.0 * t, 100.0 * t), P, Q)
                              : zglobal(Complex(1.0 - 100.0 * t, 100.0 * t), P, Q);
        if (zlocal(T, A, B).imag() < 0.0) result = kFalse;
    }
    return result;
}

Logical lfbnsidecross2(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                       int j, int k, Complex& X) {
    const double t = relationTolerance();
    const auto [A, B, Z1, Z2] = sideStep(P, Q, j, k);
    X = Complex(0.0, 0.0);
    if (P == A && Q == B) return kFalse;
    if (std::abs(Z1.imag()) < t && std::abs(Z2.imag()) < t) {
        // The step runs along the side's line.
        if ((Z1.real() > 1.0 && Z2.real() > 1.0) || (Z1.real() < -1.0 && Z2.real() < -1.0)) {
            return kFalse;
        }
        Logical result;
        if (Z2.real() <= 1.0) {
            result = toLogical(!(zlocal(S, P, Q).imag() > 0.0));
        } else {
            result = toLogical(zlocal(cyclicNode(j + 2, k), A, B).imag() > 0.0);
        }
        if (isTrue(result)) X = Z1.real() >= -1.0 ? (P + B) / 2.0 : A;
        return result;
    }
    if (std::abs(Z2.imag()) < t && std::abs(Z2.real()) < 1.0) {
        // The step ends on the side.
        return passesThrough(Q, zlocal(P, A, B).imag(), zlocal(S, A, B).imag(), X);
    }
    double x = 0.0;
    if (!lineCrossing(Z1, Z2, A, B, t, x, X)) return kFalse;
    Logical result = toLogical(std::abs(x) <= 1.0);
    if (std::abs(x - 1.0) <= t) {
        // A node is counted once, as the start of its next side.
        result = kFalse;
    } else if (std::abs(x + 1.0) <= t) {
        result = kTrue;
        const double w1 = zlocal(cyclicNode(j - 1, k), P, Q).imag();
        const double w2 = zlocal(B, P, Q).imag();
        if (w1 * w2 > 0.0) result = kFalse;
        if (w1 >= t && w2 >= t) {
            if (S == B) result = kFalse;
        } else if (w2 < 0.0) {
            result = kFalse;
        }
    }
    const bool atP = atStepEnd(X, P, Q, -1.0, t);
    const bool atQ = atStepEnd(X, P, Q, 1.0, t);
    if (atP || atQ) {
        const Complex U = atP ? R : P;
        const Complex V = atP ? Q : S;
        if (zlocal(U, A, B).imag() * zlocal(V, A, B).imag() > 0.0) result = kFalse;
    }
    return result;
}

Logical bnfirstcross(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                     Complex& X, int& side, int k) {
    return firstCross(lfbnsidecross, P, Q, R, S, X, side, k);
}

Logical bnfirstcross2(const Complex& P, const Complex& Q, const Complex& R, const Complex& S,
                      Complex& X, int& side, int k) {
    return firstCross(lfbnsidecross2, P, Q, R, S, X, side, k);
}

Logical lfbninpoly(int p, int q, Logical& crossing) {
    crossing = kFalse;
    if (p == q) return kFalse;
    const int n = bnnsides(p);
    if (isTrue(lfbninsidepoly(bnnode(1, p), q, nodeFraction()))) {
        for (int j = 1; j <= n; ++j) {
            if (isTrue(lfbnoutsidepoly(bnnode(j, p), q, relationTolerance()))) return kFalse;
            if (leavesPolygon(bnnode(j, p), bnnode(j + 1, p), q)) {
                crossing = kTrue;
                return kFalse;
            }
        }
        return kTrue;
    }
    for (int j = 1; j <= n; ++j) {
        if (isTrue(lfbnsegcrosspoly(bnnode(j, p), bnnode(j + 1, p), q))) {
            crossing = kTrue;
            break;
        }
    }
    return kFalse;
}

namespace {

// z lies on a side of polygon k: within the tolerance t (local units) of the side's line and
// between its ends.
bool onBoundary(const Complex& z, int k, double t) {
    for (int j = 1; j <= bnnsides(k); ++j) {
        const Complex Z = zlocal(z, bnnode(j, k), bnnode(j + 1, k));
        if (std::abs(Z.imag()) <= t && std::abs(Z.real()) <= 1.0 + t) return true;
    }
    return false;
}

// The positions (0 at a, 1 at b) on the segment a-b where polygon k's boundary meets it: its
// crossings with k's sides and k's nodes on it, with both ends.
std::vector<double> boundaryMeetings(const Complex& a, const Complex& b, int k, double t) {
    std::vector<double> at = {0.0, 1.0};
    const auto add = [&](double x) {
        if (x > -1.0 && x < 1.0) at.push_back((x + 1.0) / 2.0);
    };
    for (int j = 1; j <= bnnsides(k); ++j) {
        const Complex C = zlocal(bnnode(j, k), a, b);
        const Complex E = zlocal(bnnode(j + 1, k), a, b);
        if (std::abs(C.imag()) <= t) add(C.real());
        const bool apart = (C.imag() > t && E.imag() < -t) || (C.imag() < -t && E.imag() > t);
        if (apart) add(C.real() - C.imag() * (E.real() - C.real()) / (E.imag() - C.imag()));
    }
    std::sort(at.begin(), at.end());
    return at;
}

}  // namespace

Logical lfbnboundariescross(int p, int q) {
    if (p == q) return kFalse;
    const double t = relationTolerance();
    bool inside = false;
    bool outside = false;
    for (int j = 1; j <= bnnsides(p); ++j) {
        const Complex a = bnnode(j, p);
        const Complex b = bnnode(j + 1, p);
        const std::vector<double> at = boundaryMeetings(a, b, q, t);
        // Each stretch between two meetings lies wholly inside q, outside it or along its side:
        // its middle tells which.
        for (std::size_t i = 1; i < at.size(); ++i) {
            if (at[i] - at[i - 1] <= t) continue;
            const Complex middle = a + (b - a) * (0.5 * (at[i - 1] + at[i]));
            if (onBoundary(middle, q, t)) continue;
            (isTrue(lfbninsidepoly(middle, q, 0.0)) ? inside : outside) = true;
            if (inside && outside) return kTrue;
        }
    }
    return kFalse;
}

Logical lfbnsegonside(const Complex& P, const Complex& Q, int& side, int k, Logical& same,
                      Logical& opposite, double& length, double& area) {
    const double t = relationTolerance();
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) {
        const Complex Z1 = zlocal(P, bnnode(j, k), bnnode(j + 1, k));
        const Complex Z2 = zlocal(Q, bnnode(j, k), bnnode(j + 1, k));
        same = toLogical(Z2.real() > Z1.real());
        opposite = toLogical(Z1.real() > Z2.real());
        const bool onLine = std::abs(Z1.imag() - Z2.imag()) <= t && std::abs(Z1.imag()) <= t &&
                            std::abs(Z2.imag()) <= t;
        if (!onLine) continue;
        double overlap = 0.0;
        if (isTrue(same)) {
            if (Z1.real() >= 1.0 || (Z1.real() <= -1.0 && Z2.real() <= -1.0)) continue;
            overlap = std::min(Z2.real(), 1.0) - std::max(Z1.real(), -1.0);
        } else if (isTrue(opposite)) {
            if (Z1.real() <= -1.0 || (Z1.real() >= 1.0 && Z2.real() >= 1.0)) continue;
            overlap = std::min(Z1.real(), 1.0) - std::max(Z2.real(), -1.0);
        }
        if (overlap > t) {
            side = j;
            length = overlap * bnsidelength(j, k) / 2.0;
            area = bnsignedarea(k);
            return kTrue;
        }
    }
    return kFalse;
}

Logical lfbnsamenodes(int p, int q) {
    const int n = bnnsides(p);
    if (n != bnnsides(q)) return kFalse;
    for (int shift = 0; shift < n; ++shift) {
        bool equal = true;
        for (int j = 1; j <= n && equal; ++j) equal = bnnode(j, p) == cyclicNode(j + shift, q);
        if (equal) return kTrue;
    }
    return kFalse;
}

Logical lfbnsiderange(int i, int n, int first, int last) {
    const auto within = [&](int value) { return value >= first - 1 && value <= last + 1; };
    return toLogical(within(i) || within(i - n) || within(i + n));
}

void bncutclear() {
    PolygonCutList& cut = qvbn().cut;
    cut.count = 0;
    for (int j = 1; j <= kMaxCutPoints; ++j) cut.visited[j] = kFalse;
    cut.entries.clear();
}

int bncutcount() {
    return qvbn().cut.count;
}

Complex bncutpoint(int j) {
    const PolygonCutList& cut = qvbn().cut;
    if (j > cut.count) j -= cut.count;
    if (j <= 0) j += cut.count;
    return cut.points[j];
}

void bndrawcut(const PlotPen& pen) {
    const PolygonCutList& cut = qvbn().cut;
    pen(ComplexF(cut.points[1]), 0);
    for (int j = 2; j <= cut.count; ++j) pen(ComplexF(cut.points[j]), 1);
    pen(ComplexF(cut.points[1]), 1);
}

namespace {

int wrapIndex(int j, int n) {
    return ((j - 1) % n + n) % n + 1;
}

// Failed ends the search (a list overflow or a repeated point); Abandoned leaves a walk that ran
// into sides of A outside the run it started from.
enum class PieceEnd { Closed, Open, Failed, Abandoned };

// Traces one piece of the intersection of polygons p (A) and q (B) from the cut list's first
// point: along A from side `side`, switching to B at each crossing and back to A at the next.
class PieceWalk {
  public:
    PieceWalk(int piece, int p, int q, int first, int last, bool startedAtNode)
        : piece_(piece),
          p_(p),
          q_(q),
          nA_(bnnsides(p)),
          nB_(bnnsides(q)),
          first_(first),
          last_(last),
          startedAtNode_(startedAtNode),
          t_(relationTolerance()),
          cut_(qvbn().cut) {}

    // The crossings where A enters B that the piece holds (its start when that is one).
    const std::vector<Complex>& entries() const { return entries_; }

    PieceEnd trace(int side, const Complex& current) {
        current_ = current;
        if (!startedAtNode_) entries_.push_back(cut_.points[1]);
        int aSide = side;
        for (;;) {
            int bSide = 0;
            const PieceEnd alongA = walkA(aSide, bSide);
            if (alongA != PieceEnd::Open) return alongA;
            const PieceEnd alongB = walkB(bSide, aSide);
            if (alongB != PieceEnd::Open || aSide == 0) return alongB;
        }
    }

  private:
    // Along A from side j until the piece closes, fails or crosses B (Open, bSide the side of B).
    PieceEnd walkA(int j, int& bSide) {
        const Complex start = cut_.points[1];
        const double closing = (startedAtNode_ ? 10.0 : 1.0) * nodeFraction();
        for (;; j = wrapIndex(j + 1, nA_)) {
            if (piece_ > 1 && !isTrue(lfbnsiderange(j, nA_, first_, last_))) {
                return PieceEnd::Abandoned;
            }
            const Complex N = cyclicNode(j + 1, p_);
            if (N == current_ || (!startedAtNode_ && std::abs(N - start) < t_)) continue;
            const Complex from = current_ + t_ * bnsidelength(j, p_) * (N - current_);
            cut_.visited[j] = kTrue;
            Complex X;
            if (!isTrue(bnfirstcross2(from, N, cyclicNode(j - 1, p_), cyclicNode(j + 2, p_), X,
                                      bSide, q_))) {
                if (std::abs(N - start) < closing) return PieceEnd::Closed;
                if (!append(N)) return PieceEnd::Failed;
                continue;
            }
            if (std::abs(X - start) < nodeFraction()) return PieceEnd::Closed;
            return append(X) ? PieceEnd::Open : PieceEnd::Failed;
        }
    }

    // Along B from side `side`, once round; on a crossing of A, aSide is the side of A to go on
    // from (Open); aSide 0 with Open: B was walked round without closing.
    PieceEnd walkB(int side, int& aSide) {
        const Complex start = cut_.points[1];
        aSide = 0;
        for (int i = side; i <= side + nB_; ++i) {
            const Complex T = cyclicNode(i + 1, q_);
            if (T == current_) continue;
            const Complex from =
                current_ + t_ * bnsidelength(wrapIndex(i, nB_), q_) * (T - current_);
            Complex Y;
            int r = 0;
            if (isTrue(bnfirstcross2(from, T, cyclicNode(i - 1, q_), cyclicNode(i + 2, q_), Y, r,
                                     p_))) {
                if (std::abs(Y - start) < nodeFraction()) return PieceEnd::Closed;
                if (!append(Y)) return PieceEnd::Failed;
                entries_.push_back(Y);
                aSide = r;
                return PieceEnd::Open;
            }
            if (std::abs(T - start) < nodeFraction()) return PieceEnd::Closed;
            if (!append(T)) return PieceEnd::Failed;
        }
        return PieceEnd::Open;
    }

    // Appends a point and makes it the current one; false when the list would overflow (then
    // reported) or the point repeats the one before it.
    bool append(const Complex& point) {
        if (cut_.count >= 1 && cut_.points[cut_.count] == point) return false;
        if (cut_.count + 1 > kMaxCutPoints) {
            bncutfail();
            return false;
        }
        cut_.points[++cut_.count] = point;
        current_ = point;
        return true;
    }

    int piece_;
    int p_;
    int q_;
    int nA_;
    int nB_;
    int first_;
    int last_;
    bool startedAtNode_;
    double t_;
    PolygonCutList& cut_;
    Complex current_;
    std::vector<Complex> entries_;
};

bool allVisited(int n) {
    const PolygonCutList& cut = qvbn().cut;
    for (int j = 1; j <= n; ++j) {
        if (!isTrue(cut.visited[j])) return false;
    }
    return true;
}

// A crossing where a side of A (polygon p) enters B (polygon q) that no traced piece holds: X and
// the side of A. Where B is not convex, one side of A can enter B more than once, and a piece
// may hold no node of A at all; the node marks of the walk then do not show that it is missing.
bool unusedEntry(int p, int q, Complex& X, int& side) {
    const PolygonCutList& cut = qvbn().cut;
    const int nA = bnnsides(p);
    const int nB = bnnsides(q);
    for (int j = 1; j <= nA; ++j) {
        const Complex a1 = bnnode(j, p);
        const Complex a2 = cyclicNode(j + 1, p);
        for (int r = 1; r <= nB; ++r) {
            const Complex b1 = bnnode(r, q);
            const Complex b2 = cyclicNode(r + 1, q);
            if (!isTrue(lfbnsegcross(a1, a2, b1, b2, X))) continue;
            if (zlocal(a2, b1, b2).imag() <= 0.0) continue;  // leaves B (B lies on the left)
            const bool used =
                std::any_of(cut.entries.begin(), cut.entries.end(),
                            [&X](const Complex& e) { return std::abs(e - X) < nodeFraction(); });
            if (used) continue;
            side = j;
            return true;
        }
    }
    return false;
}

// The walk's piece: found when it closed, its entries then counted as used.
void finishPiece(const PieceWalk& walk, PieceEnd end, Logical& found) {
    found = toLogical(end == PieceEnd::Closed);
    if (!isTrue(found)) return;
    std::vector<Complex>& entries = qvbn().cut.entries;
    entries.insert(entries.end(), walk.entries().begin(), walk.entries().end());
}

// Once every node of A is visited: the next piece from an entry no piece holds yet. The entry
// counts as used whatever the walk finds, so the search ends.
void traceFromUnusedEntry(int piece, int p, int q, Logical& found, Logical& done) {
    Complex X;
    int side = 0;
    if (!unusedEntry(p, q, X, side)) return;
    PolygonCutList& cut = qvbn().cut;
    cut.entries.push_back(X);
    cut.count = 1;
    cut.points[1] = X;
    PieceWalk walk(piece, p, q, 1, bnnsides(p), false);
    const PieceEnd end = walk.trace(side, X);
    if (end == PieceEnd::Failed) return;
    finishPiece(walk, end, found);
    done = toLogical(!unusedEntry(p, q, X, side));
}

}  // namespace

void bnintersect(int& piece, int p, int q, Logical& found, Logical& done) {
    PolygonCutList& cut = qvbn().cut;
    done = kTrue;
    found = kFalse;
    if (p == q || isTrue(lfbnsamenodes(p, q))) {
        cut.count = bnnsides(p);
        for (int j = 1; j <= cut.count; ++j) cut.points[j] = bnnode(j, p);
        found = kTrue;
        return;
    }
    const int nA = bnnsides(p);
    int m = 1;
    while (m <= nA && isTrue(cut.visited[m])) ++m;
    if (m > nA) {
        traceFromUnusedEntry(piece, p, q, found, done);
        return;
    }
    int last = nA;
    for (int j = m + 1; j <= nA; ++j) {
        if (isTrue(cut.visited[j])) {
            last = j - 1;
            break;
        }
    }
    const double t = relationTolerance();
    const Complex nodeM = bnnode(m, p);
    const Complex trial = nodeM + 10.0 * t * bnsidelength(1, p) * (bnnode(m + 1, p) - nodeM);
    bool startedAtNode = true;
    int side = m;
    Complex current = trial;
    if (isTrue(lfbninsidepoly(trial, q, nodeFraction()))) {
        cut.count = 1;
        cut.points[1] = nodeM;
    } else {
        startedAtNode = false;
        current = nodeM;
        bool crossed = false;
        for (int j = m; j <= last && !crossed; ++j) {
            cut.visited[j] = kTrue;
            Complex X;
            int r = 0;
            crossed = isTrue(bnfirstcross(current, bnnode(j + 1, p), bnnode(j - 1, p),
                                          cyclicNode(j + 2, p), X, r, q));
            if (crossed) {
                cut.count = 1;
                cut.points[1] = X;
                current = X;
                side = j;
            } else {
                current = bnnode(j + 1, p);
            }
        }
        if (!crossed) {
            if (piece == 1) {
                // No crossing anywhere: B lies wholly inside A or the two are apart.
                const Complex middle = zglobal(Complex(0.0, t), bnnode(1, q), bnnode(2, q));
                if (isTrue(lfbninsidepoly(middle, p, nodeFraction()))) {
                    cut.count = bnnsides(q);
                    for (int j = 1; j <= cut.count; ++j) cut.points[j] = bnnode(j, q);
                    found = kTrue;
                }
            } else if (!allVisited(nA)) {
                // This run of A's nodes holds no crossing, but a later run may: the search goes
                // on with the next call (otherwise further pieces would be lost).
                done = kFalse;
                return;
            } else {
                piece = 1;
                traceFromUnusedEntry(piece, p, q, found, done);
                return;
            }
            piece = 1;
            return;
        }
    }
    PieceWalk walk(piece, p, q, m, last, startedAtNode);
    const PieceEnd end = walk.trace(side, current);
    if (end == PieceEnd::Failed) return;
    finishPiece(walk, end, found);
    // A walk abandoned in another run, or a piece found, leaves the rest to later calls: nodes
    // not yet visited, or entries no piece holds.
    Complex X;
    int entrySide = 0;
    done = toLogical(allVisited(nA) && !unusedEntry(p, q, X, entrySide));
}

void bncutfail() {
    luwrite(kErrors, {"+++intersecting polygon could not be determined+++"});
}

}  // namespace zyfon
