// The variable-density record: the measured density points of every layer, the settings of each
// layer's representation and the module state around them.
//
// Points are stored once, numbered 1..1000 in order of entry over all layers; each layer has an
// index list of the point numbers that belong to it. A point is "lost" when it takes no part in
// the representation (its convection pathline ended at an element or outside the aquifer, or the
// front end handed it over as lost); it stays in the arrays and in saved data.
//
// Logical values are the engine's (-1 true, 0 false).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/model/limits.h"

namespace zyfon {

inline constexpr int kVqMaxPoints = 1000;  // points of all layers together

namespace vq_detail {
template <class T>
constexpr std::array<T, kMaxLayers + 1> perLayer(T value) {
    std::array<T, kMaxLayers + 1> a{};
    a.fill(value);
    return a;
}
}  // namespace vq_detail

struct QvVqRecord {
    using PointValues = std::array<double, kVqMaxPoints + 1>;  // [1..1000]
    using LayerValues = std::array<double, kMaxLayers + 1>;    // [1..6]

    Logical linear = kTrue;    // radial terms of the linear form (false: the cubic form)
    std::int32_t npoints = 0;  // points stored in the arrays (all layers)
    double dbletol = -1.0e-4;  // double-point tolerance; negative: fraction of the window diagonal
    std::array<std::int32_t, kMaxLayers + 1> count{};  // length of each layer's index list
    using Lists = std::array<std::array<std::int32_t, kVqMaxPoints + 1>, kMaxLayers + 1>;
    Lists list{};            // point numbers
    PointValues density{};   // measured density of the point
    PointValues relative{};  // (density - reference density) / reference density
    PointValues x{};         // position of the point
    PointValues y{};
    PointValues z{};                               // elevation of the point
    std::array<Logical, kVqMaxPoints + 1> lost{};  // takes no part in the representation
    PointValues coefficient{};                     // of the point's radial term (solve, MANU, CMAN)
    LayerValues hscale = vq_detail::perLayer(-1.0);  // entered HSCALE; -1 not given
    LayerValues hscale2 = vq_detail::perLayer(1.0);  // HSCALE squared, as used
    LayerValues delta = vq_detail::perLayer(-1.0);   // entered DELTA; -1 not given
    LayerValues delta2 = vq_detail::perLayer(1.0);   // DELTA squared, as used
    LayerValues base{};                              // base relative density E of the layer
    double accuracy = 0.005;  // tolerance of the streamline-crossing root search (ACCU)
    std::int32_t maxit = 20;  // iteration limit of that search (MAXI)
    Logical farcor = kFalse;  // far-field correction switch (FARC); read by no computation
    std::array<Logical, kMaxLayers + 1> on{};              // the layer uses the density forms
    LayerValues refdensity = vq_detail::perLayer(1000.0);  // reference density (files set it)
};

extern QvVqRecord QvVq;

// A layer or point number as an index of the record's arrays.
inline std::size_t vqindex(int i) {
    return static_cast<std::size_t>(i);
}

// What the module keeps beside the record for the whole process.
struct QvVqState {
    std::array<bool, kMaxLayers + 1> changed{};  // data changed since the layer was last solved
    bool suspend = false;                        // SUSP: the next leave-time solve skips all layers
    bool convectionPlot = false;                 // CVPL; nothing reads it
    std::int32_t sync = 0;       // the front end's marker: points changed in the engine
    std::int32_t syncCount = 0;  // the point count recorded with the marker
    // The layer's representation was given by MANU or CMAN, and no point or fit has replaced it.
    std::array<bool, kMaxLayers + 1> manual{};
};

extern QvVqState QvVqMn;

// --- Front-end entries and shared queries
// ---------------------------------------------------------

// Stores the point as the next of the arrays in the layer's list; density on and changed become
// true for the layer. At the limit the point is refused with the limit line on the ERROR stream,
// and so is a point whose position, elevation z or density lies outside its input bound, with
// the bound's message. True when stored.
bool vqaddpoint(int layer, Complex point, double density, double z, Logical lost);
// i in: counted over all layers in layer order; out: the number within its layer.
void vqgetpoint(int& i, int& layer, Complex& point, double& density, double& z, Logical& lost);
int vqmaxpoints();
int vqnpoints();
// The points that belong to a layer, over all layers: MANU and CMAN leave the layer's earlier
// points in the arrays, in no layer's list.
int vqnlisted();
std::int32_t vqgetsync();
// Stores the marker with the point count beside it; returns the point count.
int vqsetsync(std::int32_t value);
// The registry's sync hook.
void vqsetsyncflag(Logical flag);
// Empties the point data: no points, nothing lost, HSCALE and DELTA not given, nothing changed,
// reference densities 1000; density is off for every layer until a point is stored in it.
void vqclear();
// The module's reset: as vqclear, and the whole representation back to a new model's (density
// off, E and coefficients 0, default tolerance, accuracy and iteration limit); the linear or
// cubic form and the far-field switch stay.
void vqreset();
// The double-point tolerance as a length (a negative stored value becomes that fraction of the
// window diagonal, stored).
double vqdbletol();
// A point of the layer's list that is not lost lies closer than the tolerance to (x, y, z).
Logical lfvqduplicate(int layer, double x, double y, double z);
// Points of the layer that are not lost; summed over the layers in use.
int vqnactivelayer(int layer);
int vqnactiveall();
// The number of the layer's k-th point (1-based).
int vqpoint(int layer, int k);
// Points beyond the limit: the line on the ERROR stream.
void vqlimitmessage();

}  // namespace zyfon
