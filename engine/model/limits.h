// Limits of the aquifer model shared by its modules and by the families that read its records.
#pragma once

namespace zyfon {

inline constexpr int kMaxLayers = 6;                    // aquifer layers
inline constexpr int kMaxBoundaries = kMaxLayers - 1;   // separating beds between layers
inline constexpr int kMaxAquiferEntries = 300;          // polygon entries of the aquifer
inline constexpr int kMaxAquiferPoints = 4000;          // aquifer points
inline constexpr int kMaxAquiferEntrySides = 5000;      // nodes of one entry's polygon
inline constexpr int kAquiferPointKinds = 4;            // conductivity, thickness, base, porosity
inline constexpr int kMaxMeasuredHeads = 4000;          // measured-head points
inline constexpr int kMaxMeasuredHeadSets = 100;        // measured-head sets
inline constexpr int kMaxMeasuredHeadEquations = 1251;  // unknowns of one measured-head set
// Doublets, also those placed along the polygon entries with AUTO on: strengths (the order) and
// control points (order x overspecification) that one doublet holds.
inline constexpr int kDoubletMaxOrder = 6;
inline constexpr int kDoubletMaxControlPoints = 24;

// A layer number the model's per-layer records hold (1..6), whether or not the layer is in use.
constexpr bool validLayer(int layer) {
    return layer >= 1 && layer <= kMaxLayers;
}

}  // namespace zyfon
