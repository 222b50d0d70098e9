/*
 * Moves polygons between the front end's bare arrays and the engine's store, wrapping each array
 * in a span of the size the engine expects. The store itself, its limits and its sync flag stay in
 * the engine.
 */
#include "gui/bridge/polygon_routines.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/model/polygon_store.h"

using namespace zyfon;

extern "C" {

void ENGNbnputpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength) {
    // The count must not be negative: cast to std::size_t, -1 would become a huge span length. The
    // same holds for the key length.
    bnputpolygon(std::span<const Complex>(nodes, static_cast<std::size_t>(*count)), *count,
                 std::span<const std::int32_t>(key, static_cast<std::size_t>(*keyLength)),
                 *keyLength);
}

void ENGNbngetpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                      int* polygon) {
    // The spans claim full capacity, not the polygon's own size. Even for a triangle the caller's
    // arrays must hold bnmaxnodes() nodes and kMaxPolygonKeyLength key codes.
    bngetpolygon(std::span<Complex>(nodes, static_cast<std::size_t>(bnmaxnodes())), *count,
                 std::span<std::int32_t>(key, kMaxPolygonKeyLength), *keyLength, *polygon);
}

int ENGNbnnpolygons() {
    return bnnpolygons();
}

int ENGNbncountpolygons() {
    return bncountpolygons();
}

int ENGNbnmaxpolygons() {
    return bnmaxpolygons();
}

int ENGNbnmaxnodes() {
    return bnmaxnodes();
}

void ENGNbnclear() {
    bnclear();
}

void ENGNbnrecompute() {
    bnrecompute();
}

void ENGNbnremovelast() {
    bnremovelast();
}

bool ENGNbngetsync() {
    return bngetsync() != 0;
}

void ENGNbnsetsync(int* flag) {
    bnsetsync(*flag);
}

bool ENGNlfbninsidelist(std::complex<double>* point, int* count, std::complex<double>* nodes) {
    // The nodes are the caller's own list, so a polygon can be tested that was never put in the
    // store.
    return lfbninsidelist(*point, *count,
                          std::span<const Complex>(nodes, static_cast<std::size_t>(*count))) != 0;
}

}  // extern "C"
