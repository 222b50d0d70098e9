/*
 * Stores polygons as runs of entries in one node pool and answers geometric questions about them.
 * bnputpolygon checks a polygon, writes its nodes to both the pool and the work array and appends
 * its key; bnprepare then orients it and derives lengths, angles, tolerances and box. Readers
 * reach a node through the pointer table, while a key is found by counting words in the key
 * buffer, so keys and polygons must stay in step. The inside tests add up the angles under which
 * the sides are seen. Caches and marks are separate for each thread, the rest is shared.
 */
#include "engine/model/polygon_store.h"
#include "engine/model/mainstate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/model/dispatchers.h"
#include "engine/model/input_bounds.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// constinit has these initialised before any dynamic initialiser runs, so start-up code elsewhere
// can already use the store.
constinit QvBn g_bn{};
constinit QvBnState g_state{};
thread_local constinit QvBnMarks g_marks{};

// Node angles are pi in single precision minus the turning angle: the stored angles sum to
// (n - 2) pi plus n times the difference of the two pi values.
constexpr double kPiSingle = static_cast<double>(static_cast<float>(std::numbers::pi));

// A winding-angle sum above this is a full turn (2 pi): the point is inside.
constexpr double kFullTurn = 6.2;

constexpr PolygonLabel kBlankLabel = [] {
    PolygonLabel label{};
    label.fill(' ');
    return label;
}();

// Position (from 0) of the key of polygon k in the key buffer, and its length; keys are the
// blank-separated words of the used part of the buffer. -1 when there is no k-th key.
int keyStart(int k, int& length) {
    // The word count serves as the polygon number, which holds as long as every key is one
    // non-empty word. In "A1 B2 C3 " key 2 starts at position 3 and has length 2.
    const auto& keys = g_state.keys;
    int word = 0;
    int i = 0;
    length = 0;
    while (i < g_state.keyUsed) {
        if (keys[i] == ' ') {
            ++i;
            continue;
        }
        int end = i;
        while (end < g_state.keyUsed && keys[end] != ' ') ++end;
        if (++word == k) {
            length = end - i;
            return i;
        }
        i = end;
    }
    return -1;
}

void emptyStore() {
    QvBn& bn = g_bn;
    ++g_state.generation;
    bn.polygonCount = 0;
    for (int k = 1; k <= kMaxPolygons; ++k) bn.sideCount[k] = 0;
    // Has to run before poolCount is zeroed, since that count tells which labels were in use.
    // bnputpolygon writes no labels, so an old one would reappear on the next polygon that takes
    // the entry.
    for (int i = 1; i <= bn.poolCount; ++i) bn.label[i] = kBlankLabel;
    bn.poolCount = 0;
    g_state.keyUsed = 0;
    g_state.lastKeyStart = 0;
    g_state.keyCapacity = kPolygonKeyCapacity;
    g_state.keys = blankPolygonKeys();
    for (int g = 1; g <= kMaxSideLists; ++g) bn.sides.count[g] = 0;
}

// Smallest and largest x and y of the nodes of polygon k.
PolygonBox nodeBox(int k) {
    const int n = bnnsides(k);
    PolygonBox box;
    for (int j = 1; j <= n; ++j) {
        const Complex z = bnnode(j, k);
        // Node 1 sets all four limits, so the zeros the box starts with do not mix in.
        if (j == 1 || z.real() < box.xmin) box.xmin = z.real();
        if (j == 1 || z.imag() < box.ymin) box.ymin = z.imag();
        if (j == 1 || z.real() > box.xmax) box.xmax = z.real();
        if (j == 1 || z.imag() > box.ymax) box.ymax = z.imag();
    }
    return box;
}

// The box pre-test of the inside tests: only the two diagonal corner regions are rejected.
bool outsideBoxCorners(const Complex& z, int k) {
    const PolygonBox& box = g_bn.box[k];
    // A point left of the box but level with it is not rejected here and goes on to the full test,
    // so false does not mean that the point is in the box.
    return (z.real() < box.xmin && z.imag() < box.ymin) ||
           (z.real() > box.xmax && z.imag() > box.ymax);
}

}  // namespace

QvBn& qvbn() {
    return g_bn;
}

QvBnState& qvbnstate() {
    return g_state;
}

int bnnpolygons() {
    return g_bn.polygonCount;
}

int bncountpolygons() {
    return g_bn.polygonCount;
}

int bnmaxpolygons() {
    return kMaxPolygons;
}

int bnmaxnodes() {
    return kMaxPolygonNodes;
}

int bnnsides(int k) {
    return g_bn.sideCount[k];
}

namespace {
int wrapNode(int j, int k) {
    // With 4 nodes, 5 gives 1, 0 gives 4 and -1 gives 3. bnprepare relies on both ends when it
    // asks for nodes 0 and n + 1.
    const int n = g_bn.sideCount[k];
    if (j > n) return j - n;
    if (j <= 0) return j + n;
    return j;
}
}  // namespace

Complex bnnode(int j, int k) {
    return g_bn.node[g_bn.pointer[k][wrapNode(j, k)]];
}

std::vector<Complex> bnnodes(int k) {
    std::vector<Complex> nodes;
    if (k < 1 || k > bnnpolygons()) return nodes;
    for (int j = 1; j <= bnnsides(k); ++j) nodes.push_back(bnnode(j, k));
    return nodes;
}

ComplexF bnnodesp(int j, int k) {
    // Everything above n closes the outline at node 1, so n + 2 gives node 1 where bnnode gives
    // node 2.
    const int node = j > g_bn.sideCount[k] ? 1 : wrapNode(j, k);
    return ComplexF(g_bn.node[g_bn.pointer[k][node]]);
}

double bnsidelength(int j, int k) {
    return g_bn.sideLength[g_bn.pointer[k][wrapNode(j, k)]];
}

double bnnodeangle(int j, int k) {
    return g_bn.angle[g_bn.pointer[k][wrapNode(j, k)]];
}

double bnperimeter(int k) {
    return g_bn.perimeter[k];
}

double bnarea(int k) {
    return g_bn.area[k];
}

double bnsignedarea(int k) {
    // Sum of the signed triangle areas (centre, node j, node j+1): with Z the local coordinate of
    // the centre, Im Z L^2 / 4 is the area of the triangle on the side of length L.
    const Complex c = bnaverage(k);
    // In a counter-clockwise unit square the centre has Im Z = 1 for each side, so four areas of
    // 0.25 add up to 1; clockwise the result is -1. The stored side lengths must be current.
    const int n = bnnsides(k);
    double area = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double length = bnsidelength(j, k);
        area += 0.25 * zlocal(c, bnnode(j, k), bnnode(j + 1, k)).imag() * length * length;
    }
    return area;
}

Complex bnaverage(int k) {
    const int n = bnnsides(k);
    if (n <= 0) return Complex(0.0, 0.0);
    Complex sum(0.0, 0.0);
    for (int j = 1; j <= n; ++j) sum += bnnode(j, k);
    return sum / static_cast<double>(n);
}

PolygonLabel bnnodelabel(int j, int k) {
    // j is used as given, without the wrap of bnnode, so it has to be within 1 to n.
    PolygonLabel label = g_bn.label[g_bn.pointer[k][j]];
    std::replace(label.begin(), label.end(), '\0', ' ');
    return label;
}

int bngeneration() {
    return g_state.generation;
}

int bnwrapside(int j, int k) {
    return j == bnnsides(k) + 1 ? 1 : j;
}

void bnnodecircles(ComplexF& centre, float& inner, float& outer, int n,
                   std::span<const ComplexF> nodes) {
    // n must be at least 1: the sum is divided by it, and inner gets its first value at i = 0.
    ComplexF sum(0.0f, 0.0f);
    for (int i = 0; i < n; ++i) sum += nodes[i];
    centre = sum / static_cast<float>(n);
    outer = 0.0f;
    for (int i = 0; i < n; ++i) outer = std::max(outer, std::abs(nodes[i] - centre));
    for (int i = 0; i < n; ++i) {
        const ComplexF& a = nodes[i];
        const ComplexF& b = nodes[(i + 1) % n];
        // |Im Z| is 2d/L, so half the length times it gives d: for a square of side 2 this is 0.5
        // * 2 * 1 = 1, while outer is about 1.414.
        const float distance = 0.5f * std::abs(b - a) * std::abs(zlocals(centre, a, b).imag());
        if (i == 0 || distance < inner) inner = distance;
    }
}

Logical lfbninsidepoly(const Complex& z, int k, double tol) {
    if (outsideBoxCorners(z, k)) return kFalse;
    const int n = bnnsides(k);
    std::array<Complex, kMaxPolygonNodes> local{};
    bool allLeft = true;
    for (int j = 1; j <= n; ++j) {
        local[j - 1] = zlocal(z, bnnode(j, k), bnnode(j + 1, k));
        if (local[j - 1].imag() < 0.0) allLeft = false;
    }
    // A point to the left of every side, or on its line, is inside a counter-clockwise polygon,
    // which settles it without logarithms. Points in a polygon with inward corners may still need
    // the sum below.
    if (allLeft) return kTrue;
    Complex sum(0.0, 0.0);
    for (int j = 0; j < n; ++j) {
        const Complex& Z = local[j];
        // At a node Z is 1 or -1 and the logarithm below is not finite, so nodes are answered
        // first.
        if (std::abs(Z - 1.0) <= tol || std::abs(Z + 1.0) <= tol) return kTrue;
        // The imaginary part is the angle under which the side is seen from z. From the centre of
        // a square each side gives pi/2, together 6.283 and above kFullTurn; from outside the
        // angles cancel to about 0.
        sum += std::log((Z - 1.0) / (Z + 1.0));
    }
    return toLogical(std::abs(sum.imag()) > kFullTurn);
}

Logical lfbnoutsidepoly(const Complex& z, int k, double tol) {
    if (outsideBoxCorners(z, k)) return kTrue;
    const int n = bnnsides(k);
    // Each side sees the point moved slightly to its left, into the polygon: a point on the
    // boundary then counts as inside.
    const Complex shift(0.0, 10.0 * tol);
    Complex sum(0.0, 0.0);
    for (int j = 1; j <= n; ++j) {
        // At an end of the side Z is 1 or -1 and only the shift keeps the logarithm finite, so tol
        // must be above zero.
        const Complex Z = zlocal(z, bnnode(j, k), bnnode(j + 1, k)) + shift;
        sum += std::log((Z - 1.0) / (Z + 1.0));
    }
    // A sum between 0.1 and kFullTurn is not outside here, nor inside by the sum in
    // lfbninsidepoly, so neither test can be replaced by negating the other.
    return toLogical(std::abs(sum.imag()) < 0.1);
}

Logical lfbninsidenodes(const ComplexF& z, int n, std::span<const ComplexF> nodes) {
    const float tol = g_state.singleTolerance;
    ComplexF sum(0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        const ComplexF Z = zlocals(z, nodes[i], nodes[(i + 1) % n]);
        if (std::abs(Z - 1.0f) < tol || std::abs(Z + 1.0f) < tol) return kTrue;
        sum += std::log((Z - 1.0f) / (Z + 1.0f));
    }
    // The absolute value makes the direction of the node list irrelevant.
    return toLogical(std::abs(sum.imag()) > static_cast<float>(kFullTurn));
}

Logical lfbninsidelist(const Complex& z, int n, std::span<const Complex> nodes) {
    const auto localOf = [&](int i) {
        const Complex& a = nodes[i];
        const Complex& b = nodes[(i + 1) % n];
        return a != b ? zlocal(z, a, b) : Complex(std::abs(z - a), 0.0);
    };
    bool allLeft = true;
    // The list may run either way round: this shortcut catches points left of every side, and the
    // absolute winding sum decides the rest.
    for (int i = 0; i < n && allLeft; ++i) allLeft = localOf(i).imag() >= 0.0;
    if (allLeft) return kTrue;
    const double tol = g_state.tolerance;
    Complex sum(0.0, 0.0);
    for (int i = 0; i < n; ++i) {
        const Complex Z = localOf(i);
        if (std::abs(Z - 1.0) < tol || std::abs(Z + 1.0) < tol) return kTrue;
        sum += std::log((Z - 1.0) / (Z + 1.0));
    }
    return toLogical(std::abs(sum.imag()) > kFullTurn);
}

void bnprepare(int k) {
    QvBn& bn = g_bn;
    ++g_state.generation;
    mnmodeledited();
    const int n = bn.sideCount[k];
    auto& work = bn.work;
    auto& pointer = bn.pointer[k];
    // The closing copy of node 1 gives side n its end point; the reversal below leaves both copies
    // in place.
    work[n + 1] = work[1];
    for (int j = 1; j <= n; ++j) bn.sideLength[pointer[j]] = std::abs(work[j + 1] - work[j]);
    // bnsignedarea reads the node pool and the lengths just stored, not the work nodes, so the
    // pool must already hold the same nodes in the same order.
    if (bnsignedarea(k) < 0.0) {
        // Clockwise: keep node 1 and run the others backwards; the labels move with their nodes.
        std::reverse(&work[2], &work[n] + 1);
        // This needs the pool entries of a polygon to follow one another, as bnputpolygon assigns
        // them. Nodes 1 2 3 4 become 1 4 3 2.
        std::reverse(&bn.label[pointer[2]], &bn.label[pointer[n]] + 1);
    }
    // After a reversal side j joins other nodes, so the lengths are taken again.
    double perimeter = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double length = std::abs(work[j + 1] - work[j]);
        bn.sideLength[pointer[j]] = length;
        perimeter += length;
    }
    bn.perimeter[k] = perimeter;
    // The pool gets the final order before the angles are computed, because bnnode reads the pool.
    for (int j = 1; j <= n; ++j) bn.node[pointer[j]] = work[j];
    // Z - 1 equals 2 (next - node)/(node - previous), and the factor 2 leaves the argument
    // unchanged. At a left-hand square corner the quotient is i, so the turn is pi/2 and the
    // stored angle about pi/2.
    for (int j = 1; j <= n; ++j) {
        // The turning angle at node j is the argument of (next - node)/(node - previous).
        const Complex Z = zlocal(bnnode(j + 1, k), bnnode(j - 1, k), bnnode(j, k));
        bn.angle[pointer[j]] = kPiSingle - std::log(Z - 1.0).imag();
    }
    // Element 0 holds the fraction: with 1e-7 and a mean side of 10 the node tolerance becomes the
    // length 1e-6.
    const double meanSide = perimeter / n;
    g_state.nodeTolerance[k] = g_state.nodeTolerance[0] * meanSide;
    g_state.sideTolerance[k] = g_state.sideTolerance[0] * meanSide;
    // The box is set here too, so that inside tests on a polygon just entered (before the next
    // bnrecompute) do not use the box the slot held before.
    bn.box[k] = nodeBox(k);
}

void bnrecompute() {
    // Uses the side lengths left by bnprepare, which stores a box but no area.
    for (int k = 1; k <= g_bn.polygonCount; ++k) g_bn.area[k] = bnsignedarea(k);
    for (int k = 1; k <= g_bn.polygonCount; ++k) g_bn.box[k] = nodeBox(k);
}

Logical bnputpolygon(std::span<const Complex> nodes, int n, std::span<const std::int32_t> key,
                     int keyLength) {
    QvBn& bn = g_bn;
    // Every refusal comes before the first write, so a refused polygon leaves the counts, pool and
    // keys as they were.
    if (n < 3 || n > kMaxPolygonNodes || n > static_cast<int>(nodes.size())) return kFalse;
    if (bn.polygonCount >= kMaxPolygons || bn.poolCount + n > kMaxPolygonPoolNodes) return kFalse;
    // The extra 1 is the blank that bnappendkey adds; 2500 keys of 32 characters with their blanks
    // fill the 82500 exactly.
    if (keyLength < 1 || keyLength > kMaxPolygonKeyLength ||
        keyLength > static_cast<int>(key.size()) ||
        g_state.keyUsed + keyLength + 1 > g_state.keyCapacity) {
        return kFalse;
    }
    std::string text(static_cast<std::size_t>(keyLength), ' ');
    for (int i = 0; i < keyLength; ++i) text[i] = static_cast<char>(key[i] & 0xff);
    // The test sees the codes cut to 8 bits, so 288 becomes 32, a blank, and is refused. A blank
    // inside a key would make two words of it and shift the number of every later key in keyStart.
    if (text.find(' ') != std::string::npos) return kFalse;
    // A node equal to the next one makes a side of length zero, which has no local coordinates.
    for (int j = 0; j < n; ++j) {
        if (nodes[j] == nodes[(j + 1) % n]) return kFalse;
    }
    BoundsCheck bounds;
    for (int j = 0; j < n; ++j) bounds.point(nodes[j]);
    if (!bounds.passed()) return kFalse;
    const int k = ++bn.polygonCount;
    bn.sideCount[k] = n;
    for (int j = 1; j <= n; ++j) {
        bn.pointer[k][j] = ++bn.poolCount;
        bn.node[bn.poolCount] = nodes[j - 1];
        bn.work[j] = nodes[j - 1];
    }
    bnappendkey(text);
    bnprepare(k);
    return kTrue;
}

void bngetpolygon(std::span<Complex> nodes, int& n, std::span<std::int32_t> key, int& keyLength,
                  int k) {
    // n is the full node count even when the span is shorter and fewer nodes are copied, so the
    // caller has to compare the two.
    n = bnnsides(k);
    for (int j = 1; j <= n && j <= static_cast<int>(nodes.size()); ++j) nodes[j - 1] = bnnode(j, k);
    std::string text;
    bngetkey(static_cast<int>(key.size()), keyLength, text, k);
    // The text is padded with blanks, so up to 32 elements are written even for a short key. The
    // cast keeps codes above 127 positive.
    for (std::size_t i = 0; i < text.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
}

void bnremovelast() {
    QvBn& bn = g_bn;
    if (bn.polygonCount <= 0) return;
    // The start of the last key is found again from the buffer, so that a second removal takes
    // the key of the polygon it removes and not one remembered from an earlier append.
    int length = 0;
    // Looked up while polygonCount still names the polygon to remove. With "A B C " and 3 polygons
    // the start is 4, which leaves "A B ".
    const int start = keyStart(bn.polygonCount, length);
    --bn.polygonCount;
    ++g_state.generation;
    mnmodeledited();
    if (start >= 0) {
        std::fill(g_state.keys.begin() + start, g_state.keys.end(), ' ');
        g_state.keyUsed = start;
        g_state.lastKeyStart = start;
    }
}

void bnclear() {
    emptyStore();
    mninvalidate();
}

void bnreset() {
    g_state.singleTolerance = 0.001f;
    g_state.tolerance = QvBnState::kToleranceAtStart;
    for (int k = 1; k <= kMaxPolygons; ++k) g_bn.area[k] = 0.0;
    emptyStore();
    // The side lists as a new session has them: none, whatever number of layers they served.
    freshRecord(g_bn.sides);
    // Comes after emptyStore because it records the polygon count, which is then 0.
    bnsetsync(kTrue);
    mninvalidate();
}

void bnappendkey(std::string_view key) {
    // Room is not checked here, so the caller must have done it, as bnputpolygon does. "A1" takes
    // 3 characters with its blank.
    g_state.lastKeyStart = g_state.keyUsed;
    std::copy(key.begin(), key.end(), g_state.keys.begin() + g_state.keyUsed);
    g_state.keyUsed += static_cast<int>(key.size());
    g_state.keys[g_state.keyUsed++] = ' ';
}

void bnkeynotfound(int n) {
    matchstring(n);
    luwrite(kErrors, {"+++POLYGON WITH KEY " + std::string(Match.AFILE.view().substr(0, 32)) +
                      " NOT FOUND+++"});
}

void bnfindkey(int n, int& result) {
    matchkeylist(kMaxPolygonKeyLength, g_state.keyUsed,
                 std::string_view(g_state.keys.data(), g_state.keyUsed), n, result);
    if (!isTrue(Match.LERROR)) return;
    matchstring(n);
    const std::string_view word = Match.AFILE.view().substr(0, kMaxPolygonKeyLength);
    // Characters after the fourth are not looked at, so an unknown "Xinfty" gives 0 too.
    result = word.substr(1, 3) == "inf" ? 0 : -1;
}

void bngetkey(int maxLength, int& length, std::string& buffer, int k) {
    const int room = std::clamp(maxLength, 0, kMaxPolygonKeyLength);
    // The buffer has the full room whatever the key, and length tells how much of it is key:
    // "WELL7" with a maximum of 3 gives "WEL" and 3.
    buffer.assign(static_cast<std::size_t>(room), ' ');
    int keyLength = 0;
    const int start = keyStart(k, keyLength);
    length = start < 0 ? 0 : std::min(keyLength, room);
    if (length > 0) std::copy_n(g_state.keys.begin() + start, length, buffer.begin());
}

void bncachestore(const Complex& point, int value, int j, int k) {
    g_marks.cachePoint[k] = point;
    g_marks.cacheValue[k] = value;
    // The wrap makes side n + 1 and side 1 the same entry for storing and fetching.
    g_marks.cacheKey[k] = bnwrapside(j, k);
}

int bncachefetch(const Complex& point, int j, int k) {
    if (g_marks.cachePoint[k] == point && g_marks.cacheKey[k] == bnwrapside(j, k)) {
        return g_marks.cacheValue[k];
    }
    // 0 stands for no entry, so a stored 0 cannot be told from a miss.
    return 0;
}

int bncachefetchpt(const Complex& point, int k) {
    return g_marks.cachePoint[k] == point ? g_marks.cacheValue[k] : 0;
}

namespace {
bool anyLocked(const OneBased<Logical, kMaxPolygons>& locks) {
    // One locked polygon is enough to keep the entries of all of them.
    for (int k = 1; k <= g_bn.polygonCount; ++k) {
        if (isTrue(locks[k])) return true;
    }
    return false;
}
}  // namespace

void bncacheclear() {
    if (anyLocked(g_marks.cacheLock)) return;
    // The point and key may stay, since a value of 0 already reads as nothing stored.
    for (int k = 1; k <= g_bn.polygonCount; ++k) g_marks.cacheValue[k] = 0;
}

void bnmarkstore(const Complex& point, int j, int k) {
    g_marks.markPoint[k] = point;
    // The side number is kept as given, so n + 1 and 1 differ here, unlike in bncachestore.
    g_marks.markKey[k] = j;
    g_marks.mark[k] = kTrue;
}

Logical lfbnmarked(const Complex& point, int j, int k) {
    if (g_marks.markPoint[k] == point && g_marks.markKey[k] == j) return g_marks.mark[k];
    return kFalse;
}

Logical lfbnmarkedpt(const Complex& point, int k) {
    return g_marks.markPoint[k] == point ? g_marks.mark[k] : kFalse;
}

void bnmarkclear() {
    if (anyLocked(g_marks.markLock)) return;
    for (int k = 1; k <= g_bn.polygonCount; ++k) g_marks.mark[k] = kFalse;
}

void bnmarkpoint(const Complex& z) {
    const QvBnState& s = g_state;
    QvBnMarks& m = g_marks;
    for (int k = 1; k <= g_bn.polygonCount; ++k) {
        m.cacheLock[k] = kFalse;
        m.markLock[k] = kFalse;
        m.cacheValue[k] = 0;
        m.mark[k] = kFalse;
        const int n = bnnsides(k);
        for (int j = 1; j <= n; ++j) {
            // The node tolerance is a length and is compared with the plain distance. The loop
            // goes on after a hit, so the last matching node is the one kept.
            if (std::abs(z - bnnode(j, k)) < s.nodeTolerance[k]) {
                m.cacheValue[k] = kTrue;
                m.cacheLock[k] = kTrue;
                m.cachePoint[k] = z;
                m.cacheKey[k] = j;
            }
        }
        for (int j = 1; j <= n; ++j) {
            const Complex Z = zlocal(z, bnnode(j, k), bnnode(j + 1, k));
            // An end point has |Re Z| = 1 and does not count as on the side. The comparison is
            // strict, so a tolerance of 0 marks nothing.
            if (std::abs(Z.real()) < 1.0 && std::abs(Z.imag()) < s.sideTolerance[k]) {
                m.mark[k] = kTrue;
                m.markLock[k] = kTrue;
                m.markPoint[k] = z;
                m.markKey[k] = j;
            }
        }
    }
}

void bnunmarkall() {
    // Releases the locks too, after which bncacheclear and bnmarkclear take effect again on this
    // thread.
    for (int k = 1; k <= g_bn.polygonCount; ++k) {
        g_marks.cacheValue[k] = 0;
        g_marks.mark[k] = kFalse;
        g_marks.cacheLock[k] = kFalse;
        g_marks.markLock[k] = kFalse;
    }
}

void bndrawall(const PlotPen& pen) {
    if (!isTrue(g_bn.draw)) return;
    for (int k = 1; k <= g_bn.polygonCount; ++k) bndrawpoly(k, pen);
}

void bndrawpoly(int k, const PlotPen& pen) {
    const int n = bnnsides(k);
    pen(bnnodesp(1, k), 0);
    for (int j = 2; j <= n; ++j) pen(bnnodesp(j, k), 1);
    // Closes the outline, so a triangle takes four pen calls.
    pen(bnnodesp(1, k), 1);
}

std::string bnlayoutpoint(const Complex& z) {
    return format::exponent(z.real(), 23, 15, {'D', 1}) +
           format::exponent(z.imag(), 23, 15, {'D', 1});
}

void bnlayoutrecord(int k, const LayoutWriter& write) {
    const int n = bnnsides(k);
    int length = 0;
    std::string key;
    bngetkey(kMaxPolygonKeyLength, length, key, k);
    const std::string count = format::integer(n + 1, 8);
    // A key goes out with its padding to 32 characters inside the quotes. A triangle is announced
    // with 4 points, the last being node 1 by the wrap in bnnode.
    write(length > 0 ? "\"polygon\" \"" + key + "\"" + count : "\"polygon\" \"\" " + count);
    for (int j = 1; j <= n + 1; ++j) write(bnlayoutpoint(bnnode(j, k)));
}

void bnsetsync(Logical flag) {
    g_state.sync = flag;
    g_state.syncCount = g_bn.polygonCount;
}

Logical bngetsync() {
    return g_state.sync;
}

Complex bnboundingcheck(const Complex& z) {
    // For z = -1 the logarithm is i pi and the result about -9.87. At z = 0 the logarithm is not
    // finite.
    const Complex w = std::log(z);
    return w * w;
}

}  // namespace zyfon
