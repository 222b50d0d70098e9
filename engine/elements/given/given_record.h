// The given-flow family's state record QvGv: uniform flow per layer, one rain (infiltration over
// the whole layer, with elliptical head contours) and up to 20 circular ponds (rain and ponds act
// on layer 1). Layers are numbered 1..kLayers and ponds 1..kMaxPonds; entry 0 of each array is
// unused.
#pragma once

#include <array>

#include "engine/base/types.h"
#include "engine/model/mainstate.h"

namespace zyfon {

struct QvGvRecord {
    static constexpr int kLayers = kMaxLayers;
    static constexpr int kMaxPonds = 20;
    // Degrees to radians, in the single precision the family works in.
    static constexpr float kDegree = 0.017453292f;

    template <typename T>
    using PerLayer = std::array<T, kLayers + 1>;
    template <typename T>
    using PerPond = std::array<T, kMaxPonds + 1>;

    float rainrate = 0.0f;               // rain rate N (infiltration positive)
    ComplexF raincentre;                 // centre of the rain's elliptical contours
    float rainasq = 1.0f;                // A^2, A the contours' axis along the local x axis
    float rainbsq = 1.0f;                // B^2, B the contours' axis along the local y axis
    float rainangle = 0.0f;              // angle of the local x axis, radians
    PerLayer<float> uniangle{};          // uniform-flow angle per layer, degrees
    PerLayer<ComplexF> unidir = ones();  // exp(-i alpha) per layer
    PerLayer<float> unirate{};           // uniform-flow rate Q0 per layer
    PerPond<ComplexF> pondcentre{};      // pond centres
    PerPond<float> pondradius{};         // pond radii
    PerPond<float> pondrate{};           // pond rates (extraction positive)
    int npond = 0;                       // ponds in use

    static PerLayer<ComplexF> ones() {
        PerLayer<ComplexF> values;
        values.fill(ComplexF(1.0f, 0.0f));
        return values;
    }
};

extern QvGvRecord QvGv;

// The family's reset: no rain, no uniform flow, no ponds. Pond centres and radii keep their
// values; the solution stays valid (given flow only enters the known parts of the equations).
void gvreset();

}  // namespace zyfon
