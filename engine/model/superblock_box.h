// What a family's box builder is told about one superblock box.
//
// The superblock module lays out the boxes, decides what is far from a box and evaluates the
// series; the families only list their near elements and add the expansions of the far ones.
// The far tests stay with the superblock module and are handed in with the box.
#pragma once

#include <functional>

#include "engine/base/types.h"

namespace zyfon {

struct SuperblockBox {
    int number = 0;              // box number; the outside pseudo-box is the number of boxes + 1
    bool outside = false;        // this is the outside pseudo-box
    ComplexF centre;             // box centre (window centre for the outside pseudo-box)
    float radius = 0.0f;         // box radius R: Taylor series in (z - centre)/R
    float outsideRadius = 0.0f;  // R2: outside series in R2/(z - centre)
    // Far test of a point element with reach factor x size (lfsbfarpoint of the superblock module).
    std::function<bool(ComplexF z, float factor, float size)> farPoint;
    // Far test of a segment z1-z2 with reach factor x size (lfsbfarline).
    std::function<bool(ComplexF z1, ComplexF z2, float factor, float size)> farLine;
};

// Limits the families share with the superblock module: 100 boxes and the outside pseudo-box,
// at most 10 near elements per box over all layers (the outside pseudo-box excepted), at most
// 50 series terms per box and layer.
inline constexpr int kMaxBoxSlots = 101;
inline constexpr int kMaxNearPerBox = 10;
inline constexpr int kMaxBoxTerms = 50;

}  // namespace zyfon
