// The keyed polygon store ("bn" module): every polygon of the model that an area family refers
// to by number (aquifer inhomogeneities, aquitards, varels, well areas, area sinks).
//
// Numbering: polygons k = 1..bnnpolygons(), nodes and sides j = 1..bnnsides(k), pool entries
// 1..250000, side lists g = 1..6; every array of the records below is indexed the same way.
// Side j runs from node j to node j+1 (node n+1 is node 1).
//
// Life of a polygon: it is appended (POLYGON INPUT, bnputpolygon), prepared at once by bnprepare
// (counter-clockwise order with the first node kept, side lengths, node angles, perimeter,
// tolerances and box) and removed only as a whole (bnremovelast, bnclear, bnreset). The stored
// signed area is refreshed by bnrecompute, which the POLYGON menu runs on RETURN and the front end
// after pushing its polygons: read bnarea only after that.
//
// Local coordinate of a point z for the segment a-b: Z = (2z - a - b)/(b - a): -1 at a, +1 at b,
// Im Z > 0 on the left of a->b, |Im Z| = 2d/L for a point at distance d from the segment's line.
// Node tolerances given to the inside tests are in these local units (a fraction of half a side).
//
// Not re-entrant: the work nodes, caches and marks are shared state of the single engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kMaxPolygons = 2500;
inline constexpr int kMaxPolygonNodes = 100;
inline constexpr int kMaxPolygonPoolNodes = 250000;
inline constexpr int kMaxPolygonKeyLength = 32;
inline constexpr int kPolygonKeyCapacity = 82500;
inline constexpr int kPolygonLabelLength = 16;
inline constexpr int kMaxSideLists = 6;
inline constexpr int kMaxPolygonSides = 5000;
inline constexpr int kMaxCutPoints = 100;

// A key buffer of blanks, as the store holds it when empty.
constexpr std::array<char, kPolygonKeyCapacity> blankPolygonKeys() {
    std::array<char, kPolygonKeyCapacity> keys{};
    for (char& c : keys) c = ' ';
    return keys;
}

// Fixed-size array indexed from 1, as the polygon, node and side numbers are.
template <class T, int N>
struct OneBased {
    std::array<T, N> items{};
    T& operator[](int i) { return items[static_cast<std::size_t>(i - 1)]; }
    const T& operator[](int i) const { return items[static_cast<std::size_t>(i - 1)]; }
};

// A node label: 16 characters, blank when none (a never-used pool entry holds NULs, which
// bnnodelabel hands out as blanks).
using PolygonLabel = std::array<char, kPolygonLabelLength>;

struct PolygonBox {
    double xmin = 0.0;  // smallest x of the nodes
    double ymin = 0.0;  // smallest y of the nodes
    double xmax = 0.0;  // largest x of the nodes
    double ymax = 0.0;  // largest y of the nodes
};

// Points of one piece of the intersection of two polygons (bnintersect).
struct PolygonCutList {
    OneBased<Complex, kMaxCutPoints> points;  // the piece's points in order; written by bnintersect
    int count = 0;                            // points in use
    OneBased<Logical, kMaxCutPoints> visited;  // per node of the first polygon: the walk passed it
    // Crossings where the first polygon enters the second that a traced piece holds (or that a
    // search from a crossing already started from); written by bnintersect.
    std::vector<Complex> entries;
};

// Side lists: sides of several polygons as separate elements, grouped in numbered lists.
struct PolygonSideTable {
    int listCount = 0;                          // lists in use (bninitsides)
    int total = 0;                              // global number of the side added last
    OneBased<int, kMaxSideLists> count;         // sides in list g
    OneBased<Complex, kMaxPolygonSides> start;  // first end point of global side i
    OneBased<Complex, kMaxPolygonSides> end;    // second end point of global side i
    OneBased<OneBased<int, kMaxPolygonSides>, kMaxSideLists> index;  // global number of side j of g
};

// The polygon record: polygons, node pool and derived geometry. Zero at start.
struct QvBn {
    int poolCount = 0;     // pool entries in use; every stored node takes the next one
    int selected = 0;      // polygon chosen in the POLYGON menu (RETURN and SELECT write it)
    int polygonCount = 0;  // polygons stored
    OneBased<int, kMaxPolygons> sideCount;               // nodes (= sides) of polygon k
    OneBased<Complex, kMaxPolygonPoolNodes> node;        // node coordinates, by pool index
    OneBased<PolygonLabel, kMaxPolygonPoolNodes> label;  // node labels, by pool index
    OneBased<double, kMaxPolygonPoolNodes> angle;        // interior angle at the node
    PolygonCutList cut;                                  // intersection work list
    OneBased<Complex, kMaxPolygonNodes + 1> work;        // nodes of the polygon being prepared
    OneBased<double, kMaxPolygonPoolNodes> sideLength;   // side starting at the node
    OneBased<double, kMaxPolygons> perimeter;            // sum of the side lengths
    OneBased<double, kMaxPolygons> area;                 // signed area (bnrecompute)
    OneBased<OneBased<int, kMaxPolygonNodes>, kMaxPolygons> pointer;  // pool index of node j of k
    OneBased<PolygonBox, kMaxPolygons> box;  // node extent (bnprepare, bnrecompute)
    Logical draw = kFalse;                   // bndrawall draws the outlines
    PolygonSideTable sides;                  // side lists
};

// The caches and marks of the store. Each thread has its own (point evaluation and the equation
// rows run on several threads at once), so a thread sees the marks it set.
struct QvBnMarks {
    OneBased<int, kMaxPolygons> cacheValue;      // cache A: the integer stored for polygon k
    OneBased<Complex, kMaxPolygons> cachePoint;  // cache A: the point the entry belongs to
    OneBased<Complex, kMaxPolygons> markPoint;   // cache B: the point the mark belongs to
    OneBased<Logical, kMaxPolygons> mark;        // cache B: the mark
    OneBased<Logical, kMaxPolygons> cacheLock;   // cache A set by bnmarkpoint: kept by bncacheclear
    OneBased<Logical, kMaxPolygons> markLock;    // cache B set by bnmarkpoint: kept by bnmarkclear
    OneBased<int, kMaxPolygons> markKey;         // cache B: side the mark belongs to
    OneBased<int, kMaxPolygons> cacheKey;        // cache A: node or side the entry belongs to
};

// The store's tolerances and the polygon keys.
struct QvBnState {
    // The menu's tolerances in a new session.
    static constexpr double kToleranceAtStart = 1e-8;
    static constexpr double kNodeFractionAtStart = 1e-7;
    static constexpr double kSideFractionAtStart = 0.0;
    // General tolerance: lfbninsidelist nodes, polygon relations (TOL).
    double tolerance = kToleranceAtStart;
    float singleTolerance = 0.001f;  // node tolerance of lfbninsidenodes
    // [0] the fraction of TSIDE and of TNODE; [k] a length.
    std::array<double, kMaxPolygons + 1> sideTolerance{kSideFractionAtStart};
    std::array<double, kMaxPolygons + 1> nodeTolerance{kNodeFractionAtStart};
    std::array<char, kPolygonKeyCapacity> keys =
        blankPolygonKeys();                 // keys of 1, 2, ..., each + blank
    int keyCapacity = kPolygonKeyCapacity;  // length of the key buffer
    int keyUsed = 0;                        // characters of the key buffer in use
    int lastKeyStart = 0;                   // keyUsed before the last key was appended
    Logical sync = kFalse;                  // the engine changed the polygons (front end)
    int syncCount = 0;                      // polygon count when the marker was set
    int generation = 0;                     // advanced by every change of the stored polygons
};

QvBn& qvbn();
QvBnState& qvbnstate();

// Receives the lines of a layout record, one text line per call (the layout export writes them).
using LayoutWriter = std::function<void(std::string_view line)>;

// The plot primitive outlines are drawn with: pen 0 moves to the point, pen 1 draws a line to it.
using PlotPen = std::function<void(const ComplexF& point, int pen)>;

// --- Store access -------------------------------------------------------------------------------
int bnnpolygons();
int bncountpolygons();
int bnmaxpolygons();
int bnmaxnodes();
int bnnsides(int k);
Complex bnnode(int j, int k);         // j above n taken as j - n, j <= 0 as j + n (one wrap)
ComplexF bnnodesp(int j, int k);      // single precision; j above n gives node 1, j <= 0 as bnnode
std::vector<Complex> bnnodes(int k);  // nodes 1..n in order; none when k names no polygon
double bnsidelength(int j, int k);
double bnnodeangle(int j, int k);
double bnperimeter(int k);
double bnarea(int k);        // stored signed area (valid after bnrecompute)
double bnsignedarea(int k);  // signed area computed now; positive counter-clockwise
Complex bnaverage(int k);    // mean of the nodes; 0 for a polygon without nodes
PolygonLabel bnnodelabel(int j, int k);
int bnwrapside(int j, int k);  // 1 for j = n + 1, else j
// Advanced by every change of the stored polygons (a polygon prepared, removed, the store
// emptied): answers remembered for a point stay valid while it is unchanged.
int bngeneration();
// Mean of the nodes, distance from it to the nearest side line and to the farthest node.
void bnnodecircles(ComplexF& centre, float& inner, float& outer, int n,
                   std::span<const ComplexF> nodes);

// --- Inside tests -------------------------------------------------------------------------------
// z inside stored polygon k or within tol (local units) of one of its nodes.
Logical lfbninsidepoly(const Complex& z, int k, double tol);
// z outside polygon k, its boundary counted as inside.
Logical lfbnoutsidepoly(const Complex& z, int k, double tol);
// z inside the closed node list, or within the single tolerance of a node; single precision.
Logical lfbninsidenodes(const ComplexF& z, int n, std::span<const ComplexF> nodes);
// z inside a closed node list that is not stored (front end); general tolerance at the nodes.
Logical lfbninsidelist(const Complex& z, int n, std::span<const Complex> nodes);

// --- Store changes ------------------------------------------------------------------------------
void bnprepare(int k);  // work nodes 1..n must hold the nodes of polygon k
void bnrecompute();
// Appends a polygon pushed by the front end. Refused (kFalse, nothing stored) beyond the store's
// limits, with fewer than 3 nodes, with a node equal to the next one (the first counting as next
// to the last), with a key that is empty, longer than 32 characters or holds a blank, or with a
// node outside the coordinate bound (with its message).
Logical bnputpolygon(std::span<const Complex> nodes, int n, std::span<const std::int32_t> key,
                     int keyLength);
// Copies polygon k out: its nodes, their number, its key as character codes and the key length.
void bngetpolygon(std::span<Complex> nodes, int& n, std::span<std::int32_t> key, int& keyLength,
                  int k);
void bnremovelast();
void bnclear();
void bnreset();

// --- Keys ---------------------------------------------------------------------------------------
// The polygon whose key is word n of the current command line (exact match; a capital in a key
// also matches the small letter): its number, with the matcher's error flag clear. Unknown: the
// error flag stays set and result is 0 when the word's characters 2-4 are "inf" (the infinite
// outer domain, as in "Xinf"), else -1.
void bnfindkey(int n, int& result);
// Writes "+++POLYGON WITH KEY <word n, at most 32 characters> NOT FOUND+++" to the error stream
// (the word read as a string into the matcher's file name).
void bnkeynotfound(int n);
// Appends a key to the key buffer, followed by one blank; the last key start remembers where.
void bnappendkey(std::string_view key);
// Key of polygon k into buffer (blanked to min(maxLength, 32) first); its length, 0 when none.
void bngetkey(int maxLength, int& length, std::string& buffer, int k);

// --- Caches and marks ---------------------------------------------------------------------------
// Cache A: a one-entry memo per polygon (point, node or side) -> integer; cache B: a mark per
// polygon that a point lies on one of its sides. Points compare by exact equality.
void bncachestore(const Complex& point, int value, int j, int k);
int bncachefetch(const Complex& point, int j, int k);
int bncachefetchpt(const Complex& point, int k);
void bncacheclear();  // no effect while any polygon's entry is locked by bnmarkpoint
void bnmarkstore(const Complex& point, int j, int k);
Logical lfbnmarked(const Complex& point, int j, int k);
Logical lfbnmarkedpt(const Complex& point, int k);
void bnmarkclear();  // no effect while any polygon's mark is locked by bnmarkpoint
// Marks and locks, for every polygon, whether z lies at a node or on a side (solver control
// points).
void bnmarkpoint(const Complex& z);
void bnunmarkall();

// --- Family hooks -------------------------------------------------------------------------------
void bndrawall(const PlotPen& pen);  // every outline, when the draw switch is on
void bndrawpoly(int k, const PlotPen& pen);
// The "polygon" layout record of polygon k: a header line with the key and the point count n + 1,
// then the nodes 1..n and node 1 again, x and y in 1PD23.15.
void bnlayoutrecord(int k, const LayoutWriter& write);
void bnsetsync(Logical flag);
Logical bngetsync();

// A point of a layout record: x and y, each in 1PD23.15.
std::string bnlayoutpoint(const Complex& z);

// The check node the bounding-polygon form pairs with a node z: the square of the principal
// logarithm, (ln|z| + i arg z)^2. The front end's writer of the bounding polygon uses the same.
Complex bnboundingcheck(const Complex& z);

}  // namespace zyfon
