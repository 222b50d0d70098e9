// The pathline store: one pathline point by point, the pathline the TRACE module picked from a
// pathline file for its section view, drawn in section coordinates and written at the head of a
// section-streamline file.
//
// The store is an array of its own, n x n REAL values addressed as one flat sequence S(1) ..
// S(n^2) (n = kStoreSide), so that picking a pathline leaves the current grid alone. Point k
// occupies S(8k-7) .. S(8k): pen code, x, y, s (horizontal distance travelled, the abscissa in
// the section view), z, t, c and the layer (integers stored as REAL and read back rounded). A
// point is stored only while its first position p satisfies p <= n^2 - 8, which gives room for
// n^2 / 8 points. While a section-streamline file is displayed the same array holds the file's
// stored pathline as triples S(3j-2), S(3j-1), S(3j) = pen code, s, z.
//
// The point count is kept by the TRACE module (TrSession::storecount) and passed by reference.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/types.h"
#include "engine/command/workspace.h"

namespace zyfon {

inline constexpr std::int32_t kStoreSide = kGridSide;  // n = 1769
inline constexpr std::int32_t kStorePointValues = 8;   // values per stored point
inline constexpr std::int32_t kStoreTripleValues = 3;  // values per triple

// Pen codes of pathline points in the store and in the files.
inline constexpr std::int32_t kPathPenMove = 0;
inline constexpr std::int32_t kPathPenDraw = 1;
inline constexpr std::int32_t kPathPenMark = 3;

// Offsets within one stored point, from its first position.
enum StoreItem : std::int32_t {
    kStorePen = 0,
    kStoreX = 1,
    kStoreY = 2,
    kStoreS = 3,
    kStoreZ = 4,
    kStoreT = 5,
    kStoreC = 6,
    kStoreLayer = 7,
};

// The store and the map points of the picked pathline that the section view starts pathlines
// from (xs, ys, capacity kWorkLength each, as the halves of the work vector they replace).
struct PathlineStore {
    std::vector<float> values;  // S(p) at values[p - 1], n^2 values
    std::vector<float> xs, ys;  // xs(k) at xs[k - 1]
    std::int32_t side = kStoreSide;
};

// The one store of the engine, allocated at its first use.
PathlineStore& trpathstore();

// S(p), 1-based.
inline float& storeAt(std::span<float> s, std::int32_t p) {
    return s[static_cast<std::size_t>(p - 1)];
}
inline float storeAt(std::span<const float> s, std::int32_t p) {
    return s[static_cast<std::size_t>(p - 1)];
}

// Draws one pathline point with its pen code (0 move, 1 draw, 3 a cross mark of size x the
// window width across the last segment; any other code moves). Keeps the previous point.
void trdrawpoint(ComplexF p, std::int32_t pen, float size);
// Draws the stored pathline at (s, z x VFAC), mirrored to x2 - s when flip is true, and records
// per layer the section bounds sectionlow and sectionhigh where the pathline changes layer.
void trdrawstoredpath(std::span<const float> s, std::int32_t count, Logical flip);
// The smallest and largest positive layer numbers of the stored points (0 and 0 when none).
void trlayerrange(std::span<const float> s, std::int32_t count, std::int32_t& lmin,
                  std::int32_t& lmax);
// The map point at distance s along the picked pathline, from the section abscissae (first
// cross-section array) and its map points xs, ys of capacity m; sused the distance used.
// error -1, with its message, when no abscissa reaches s or the arrays run out.
void trsectionstart(ComplexF& p, std::span<const float> xs, std::span<const float> ys,
                    std::int32_t m, float s, float& sused, std::int32_t& error);

// Back to the program-start state (engine reset for tests): the previous point of trdrawpoint.
void trstorestartstate();

}  // namespace zyfon
